// Opening drawing objects the way an editing control needs it.
#pragma once

#include "OdDbObject.h"
#include "OdDbObjectId.h"
#include "OdResult.h"

// Opens the object of the id. Beyond what the id's own open refuses (null id, erased object,
// read-only drawing), an entity that lies on a locked layer does not open for writing:
// eLockViolation, and the object pointer stays null. eOk when the object is open.
OdResult fxOpenObject(OdDbObjectPtr& object, const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead,
                      bool openErased = false);
