#pragma once
// The ids of the objects that the last erasing command of a drawing removed, for an undelete
// command to bring back. Each drawing database keeps one; commands may switch recording on and
// off themselves.

#include "OdArray.h"
#include "OdDbObjectId.h"

class CFxRecentlyErased {
public:
    virtual ~CFxRecentlyErased() = default;
    // The ids erased by the last recorded command that ended normally.
    virtual const OdArray<OdDbObjectId>& GetErasedObjects() const = 0;
    virtual void SetRecording(bool recording) = 0;
};
