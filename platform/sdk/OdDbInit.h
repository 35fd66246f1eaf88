#pragma once
// Start-up of the drawing database layer, which odInitialize runs: registers the classes of the
// database objects (so that they can be made by name) and fills the system-variable dictionary.

#include "OdRxClass.h"

class OdRxDictionary;

void odDbInitialize(OdRxDictionary* sysVarDictionary);
// The class of the objects whose DXF name that is ("LINE", "LAYER" ...); null for a name no
// class has.
OdRxClass* odDbClassByDxfName(const OdString& dxfName);
// The class of an object read from a file, where its kind also depends on its flags (group 70):
// polylines and vertices.
OdRxClass* odDbClassForFile(const OdString& dxfName, int flags);
