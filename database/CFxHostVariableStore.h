#pragma once
// The values of the variables the host services keep, by id, until the host services' own
// setters take them over. A change follows the rule of every host setter: an equal value changes
// nothing; otherwise the replaced value is recorded in the given drawing's undo data (none without
// a drawing) and the new value is stored.

#include "CFxResBufVariant.h"

#include <map>

class OdDbDatabase;

class CFxHostVariableStore {
public:
    // The process-wide store.
    static CFxHostVariableStore& Get();

    // The stored value; a variable never set reads as the zero of the value's type.
    CFxResBufVariant Value(OdInt16 id, CFxResBufVariant::Type type) const;
    bool Set(OdInt16 id, const CFxResBufVariant& value, OdDbDatabase* undoDatabase);
    void Clear() { m_values.clear(); }

private:
    std::map<OdInt16, CFxResBufVariant> m_values;
};

// Whether two typed values are equal when both are read as the type of the first.
bool FxVariantsEqual(const CFxResBufVariant& a, const CFxResBufVariant& b);
// The typed value of the type that zero converts to.
CFxResBufVariant FxZeroOfType(CFxResBufVariant::Type type);
