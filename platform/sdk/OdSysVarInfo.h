#pragma once
// Entry of the system-variable dictionary "ODDB_SYSVARDICT": the functions that read, write and
// map one variable by name. The class has no class description of its own: isA and queryX answer
// as OdRxObject does. The field order and the three-pointer shape are fixed.

#include "OdResBuf.h"
#include "OdRxObject.h"

class OdDbDatabase;

class OdSysVarInfo : public OdRxObject {
public:
    // Returns the variable's current value in the drawing as a new result buffer.
    typedef OdResBufPtr (*GetFn)(const OdDbDatabase* db);
    // Sets the variable in the drawing from a result buffer.
    typedef void (*SetFn)(OdDbDatabase* db, const OdResBuf* value);
    // Maps a value in place between its stored and its named form; the direction is handed on.
    typedef void (*MapFn)(const OdDbDatabase* db, OdResBuf* value, int direction);

    OdSysVarInfo() = default;
    ~OdSysVarInfo() override = default;

    GetFn getFn = nullptr;
    // Null for a variable that no by-name caller may set.
    SetFn setFn = nullptr;
    MapFn mapFn = nullptr;
};

typedef OdSmartPtr<OdSysVarInfo> OdSysVarInfoPtr;
