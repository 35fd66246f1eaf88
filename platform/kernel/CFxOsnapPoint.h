#pragma once
// An object-snap point the input point manager found for the cursor: where it lies, the snap mode
// that found it (an OdDb::OsnapMode, 0 for a tracking alignment), the entity it lies on, and the
// size of the marker drawn on it.

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

class CFxOsnapPoint {
public:
    virtual ~CFxOsnapPoint() = default;
    virtual OdGePoint3d GetPoint() const = 0;
    virtual int GetMode() const = 0;
    virtual OdDbObjectId GetObjectId() const = 0;
    // Half the side of the marker, in pixels.
    virtual int GetOsnapSize() const = 0;
};
