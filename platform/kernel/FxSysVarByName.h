// Reading a system variable by name through the SDK's system-variable dictionary, for code that
// needs a variable's value without knowing who keeps it.
#pragma once

#include "OdResBuf.h"
#include "OdString.h"
#include "OdSysVarInfo.h"

class OdDbDatabase;

// The dictionary's entry of the name; null when the SDK is not running or no entry stands there.
OdSysVarInfoPtr FxSysVarEntry(const OdString& name);
// The variable's value in the drawing (null for variables of the program), in the form by-name
// callers see (mapped through the entry's map function when it has one); null when the SDK is not
// running, the name is not bound or its getter fails.
OdResBufPtr FxGetSysVarByName(const OdString& name, const OdDbDatabase* db = nullptr);
// The integer the variable holds, whatever its width; the fallback when it holds none.
long long FxSysVarInteger(const OdString& name, long long fallback, const OdDbDatabase* db = nullptr);
// Sets the variable through its by-name setter, the value first mapped to its stored form when the
// entry has a map function; false when the SDK is not running, the name is not bound, the variable
// cannot be set by name or its setter or the mapping fails. A value the variable refuses is no
// failure: the setter leaves it unchanged and answers nothing.
bool FxSetSysVarByName(const OdString& name, const OdResBuf* value, OdDbDatabase* db = nullptr);
// Whether the dictionary has an entry of the name, and whether that entry can be set by name.
bool FxIsSysVarBound(const OdString& name);
bool FxIsSysVarWritable(const OdString& name);
// Variables that hold unsigned 32-bit values travel by name as signed 32-bit buffers of the same
// bits; the binding marks them so that a value can be shown unsigned.
void FxMarkSysVarUnsigned(const OdString& name);
bool FxIsSysVarUnsigned(const OdString& name);
