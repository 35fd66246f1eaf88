#pragma once
// Access to the variables of a database by name: every header variable, and the variables the
// database computes from its active viewport, current layout and file (BACKZ, CTAB, VIEWSIZE ...).
// Each name has a getter and, unless it is read-only, a setter that take the value as a result
// buffer. Record names stand for ids (CLAYER answers the layer's name and accepts a name); CTAB
// answers the layout's id and accepts an id or a layout name.

#include "OdResBuf.h"

#include <vector>

class OdDbDatabase;
class OdRxDictionary;

class OdDbSysVarTable {
public:
    typedef OdResBufPtr (*GetFn)(const OdDbDatabase* db);
    typedef void (*SetFn)(OdDbDatabase* db, const OdResBuf* value);

    struct Entry {
        const char* name;
        GetFn get;
        SetFn set; // null for a read-only variable
    };

    // Puts one OdSysVarInfo entry per variable into the system-variable dictionary.
    static void registerEntries(OdRxDictionary* sysVarDictionary);

    // By name through the system-variable dictionary while the runtime is initialised (so that
    // entries a host replaced are the ones used), else straight from this table. A value is read in
    // its stored form (callers map it for showing); a value to set is first mapped to the stored
    // form with the entry's map function (direction 1), on a copy.
    // Raises eKeyNotFound for an unknown name.
    static OdResBufPtr get(const OdDbDatabase* db, const OdString& name);
    // Raises eKeyNotFound for an unknown name, eNotApplicable for a read-only one and
    // eInvalidInput for a value that does not suit the variable.
    static void set(OdDbDatabase* db, const OdString& name, const OdResBuf* value);
    // All entries, header variables first, then the computed ones.
    static const std::vector<Entry>& entries();
    static const Entry* find(const OdString& name);
};
