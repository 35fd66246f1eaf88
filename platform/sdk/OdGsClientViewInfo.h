#pragma once
// What a view tells about the client object it shows: the viewport entity or table record it was
// made from, and that viewport's number.

#include "OdaCommon.h"

class OdDbStub;

struct OdGsClientViewInfo {
    // The viewport object the view was made from; null for a view of its own.
    OdDbStub* viewportObjectId = nullptr;
    // The viewport number (1 for the paper-space view of a sheet, 2 and up for its viewports).
    long viewportId = -1;
};
