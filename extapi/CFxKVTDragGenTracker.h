#pragma once
// Drags a selection set under the cursor for an extension: at every input event the extension's
// callback gets the cursor point and an identity matrix and may change both; the set's entities
// are drawn through the matrix it leaves. DRAGMODE 0 draws nothing.

#include "CFxTracker.h"
#include "FxApiOperations.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint3d.h"
#include "OdGiDrawable.h"
#include "OdRxObjectImpl.h"

class CFxSelectionSet;

class CFxKVTDragGenTracker : public CFxTracker, public OdStaticRxObject<OdGiDrawableImpl<OdGiDrawable>> {
public:
    CFxKVTDragGenTracker(CFxSelectionSet* set, kvt_drag_callback callback);

    // Regenerates the view before each call of the callback (the cursor kind 1 of the drag).
    void RequestRegen() { m_regen = true; }
    // The callback's last result; 5000 before the first call.
    int GetResult() const { return m_result; }
    const OdGePoint3d& GetPoint() const { return m_point; }
    const OdGeMatrix3d& GetMatrix() const { return m_matrix; }

    void Update(CFxTrackerContext* context, CFxHitTestInfo* event) override;
    void DrawTracker(CFxTrackerContext*, const CFxHitTestInfo*) const override {}
    void DrawDDTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;

    // The drawable: the set's members through the matrix.
    OdUInt32 setAttributes(OdGiDrawableTraits* traits) const override;
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    CFxSelectionSet* m_set;
    kvt_drag_callback m_callback;
    bool m_regen = false;
    OdGePoint3d m_point;
    OdGeMatrix3d m_matrix;
    int m_result = 5000;
};
