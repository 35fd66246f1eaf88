#pragma once
// A system variable that the program keeps itself: one value of type T under the id ID. The id is
// the variable's number throughout the program and the opcode of its undo records. Variables are
// embedded in their owner as OdStaticRxObject<...> and live exactly as long as it; the three
// dictionary functions inherited from OdSysVarInfo stay null, since the dictionary's entries are
// separate objects.

#include "OdSysVarInfo.h"

template <int ID, class T> class CFxVariable : public OdSysVarInfo {
public:
    static_assert(ID >= 4096 && ID <= 32767, "variable ids are 16-bit opcodes above the SDK's own");
    static constexpr int kId = ID;
    typedef T ValueType;

    // The value starts value-initialised (zero, false, empty, the origin, a null id) so that a
    // variable whose owner assigns no default still reads a defined value.
    CFxVariable() : value() {}
    ~CFxVariable() override = default;

    // The default accessor: the stored value; the owner is not consulted.
    static T GetValue(const CFxVariable& variable) { return variable.value; }
    template <class Owner> static T GetValue(const CFxVariable& variable, const Owner*) {
        return variable.value;
    }

    T value;
};
