#pragma once
// A per-drawing variable whose live value the SDK computes from the drawing's current view. The
// stored value serves only when the SDK offered no getter or setter for the name.

#include "CFxVariable.h"

template <int ID, class T> class CFxQuasiVariable : public CFxVariable<ID, T> {
public:
    ~CFxQuasiVariable() override = default;
};
