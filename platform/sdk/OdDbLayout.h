#pragma once
// A layout: a named tab (the model tab or a paper sheet) tied to the block that holds its
// entities, with its page set-up. Files name that block with a 330 group in the layout's own
// section (AcDbLayout), which follows the page set-up's section.

#include "OdDbObjectId.h"
#include "OdDbPlotSettings.h"

#include <functional>

class OdDbViewport;

#define ODDB_LAYOUT_FIELDS(X)                                                                                \
    X(OdString, getLayoutName, setLayoutName, 1, OdString())                                                 \
    X(OdInt16, getLayoutFlags, setLayoutFlags, 70, 1)                                                        \
    X(OdInt16, getTabOrder, setTabOrder, 71, 0)                                                              \
    X(OdGePoint2d, getLimMin, setLimMin, 10, (OdGePoint2d(0, 0)))                                            \
    X(OdGePoint2d, getLimMax, setLimMax, 11, (OdGePoint2d(12, 9)))                                           \
    X(OdGePoint3d, getInsBase, setInsBase, 12, (OdGePoint3d(0, 0, 0)))                                       \
    X(OdGePoint3d, getExtMin, setExtMin, 14, (OdGePoint3d(1e20, 1e20, 1e20)))                                \
    X(OdGePoint3d, getExtMax, setExtMax, 15, (OdGePoint3d(-1e20, -1e20, -1e20)))                             \
    X(double, getElevation, setElevation, 146, 0.0)                                                          \
    X(OdGePoint3d, getUcsOrigin, setUcsOrigin, 13, (OdGePoint3d(0, 0, 0)))                                   \
    X(OdGeVector3d, getUcsXAxis, setUcsXAxis, 16, (OdGeVector3d(1, 0, 0)))                                   \
    X(OdGeVector3d, getUcsYAxis, setUcsYAxis, 17, (OdGeVector3d(0, 1, 0)))                                   \
    X(OdInt16, getUcsOrthoType, setUcsOrthoType, 76, 0)                                                      \
    X(OdDbObjectId, getBlockTableRecordId, setBlockTableRecordId, 330, OdDbObjectId())                       \
    X(OdDbObjectId, activeViewportId, setActiveViewportId, 331, OdDbObjectId())

class OdDbLayout : public OdDbPlotSettings {
    ODRX_DECLARE_MEMBERS(OdDbLayout);
    ODDB_DECLARE_FIELDS(ODDB_LAYOUT_FIELDS)

    OdString dxfName() const override { return OdString("LAYOUT"); }

    // The viewports of the layout's block, in the block's order (the sheet's own viewport first
    // once it has one); erased ones are left out.
    OdDbObjectIdArray getViewportArray() const;
    // The sheet's own viewport, which shows the whole sheet: the first viewport of a paper
    // layout's block, unless a file numbered that one as a model viewport (above 1); null for the
    // model tab and for a sheet that has none.
    OdDbObjectId overallVportId() const;
    // The sheet's model viewports, those through which model space is seen: the viewports that
    // are on, other than the sheet's own and one a file numbers 1, in the block's order, each with
    // the number the views and CVPORT know it by: its own number when above 1, else the next above
    // those before it. `visit` returns false to stop. The model tab has none.
    void visitModelViewports(const std::function<bool(const OdDbViewport&, long number)>& visit) const;
    // The model viewport of that number; null for none.
    OdDbObjectId modelViewportNumbered(long number) const;
    // The active viewport when it is one of the sheet's model viewports (model space is worked in
    // through it), with its number; null, and the number 1, while the paper is worked on.
    OdDbObjectId activeModelViewport(long* number = nullptr) const;

protected:
    OdDbLayout() = default;
};

typedef OdSmartPtr<OdDbLayout> OdDbLayoutPtr;

class OdDbObjectIterator;
// The viewports of the layout in activity order: the active viewport, then the sheet's own
// viewport, then the others in the block's order. Stepping once from the start therefore leads
// from the sheet to a model viewport, and from a model viewport back to the sheet.
OdSmartPtr<OdDbObjectIterator> oddbNewViewportsActivityIterator(const OdDbLayout* layout);
