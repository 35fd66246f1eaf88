#pragma once
// One drawing view of a document window.

class CFxView {
public:
    virtual ~CFxView() = default;
};
