#pragma once
// The display device of a document: the views of the drawing's current layout, drawn through the
// document window's draw context.

#include "OdDbObjectId.h"

class CFxDeviceReactor;
class CFxDrawContext;
class CFxView;

class CFxDisplayDevice {
public:
    virtual ~CFxDisplayDevice() = default;
    // Sets the views up for the layout, drawn through the context.
    virtual void InitializeLayout(const OdDbObjectId& layoutId, CFxDrawContext* context) = 0;
    // Drops the views of the current layout.
    virtual void DestroyLayout() = 0;
    virtual void Update(int width, int height, bool invalidate, bool redraw) = 0;
    virtual void Redraw() = 0;
    // Regenerates one view, or every view of the device when `view` is null. A
    // device that keeps no regenerated geometry of its own redraws.
    virtual void Regen(CFxView* view) {
        (void)view;
        Redraw();
    }
    virtual CFxDrawContext* GetDrawContext() const = 0;
    virtual void AddReactor(CFxDeviceReactor* reactor) = 0;
    virtual void RemoveReactor(CFxDeviceReactor* reactor) = 0;
    // The view of the viewport that is maximized in the current layout; null when none is.
    virtual CFxView* GetMaximizedView() const { return nullptr; }
};
