#pragma once
// A view of a document's display device, as the drawing database looks for the view that shows a
// viewport.

#include "OdaCommon.h"

// Four 32-bit fields a view fills in about itself; the third names the viewport it shows.
struct FxClientViewRecord {
    OdInt32 fields[4] = {-1, 0, 0, 0};
};

class CFxDocumentView {
public:
    virtual ~CFxDocumentView() = default;
    virtual void GetClientViewRecord(FxClientViewRecord& record) const = 0;
};
