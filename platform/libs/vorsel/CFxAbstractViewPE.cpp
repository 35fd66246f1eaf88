/*
 * Answers extents, eye-to-world and zoom queries for drawing views, viewport entities, viewport
 * records and named views. Drawing views do the work themselves. For the other kinds the camera
 * fields are copied into a Camera, a temporary CFxView is built from it, and that view computes
 * the extents or the matrix. Zooming fits a box to the camera with FitBox and writes the result
 * back to the object. An object of the wrong class gives false or a default matrix.
 */
#include "CFxAbstractViewPE.h"

#include "CFxView.h"

#include "OdDbDatabase.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdRxClass.h"

#include <algorithm>
#include <cmath>

// The second argument is the parent in the runtime class tree; it has to follow the C++ base class
// of each extension.
ODRX_NO_CONS_DEFINE_MEMBERS(CFxAbstractViewPE, OdDbAbstractViewportData)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxAbstractViewportPE, CFxAbstractViewPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxAbstractViewportTableRecordPE, CFxAbstractViewportPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxAbstractViewTableRecordPE, CFxAbstractViewportPE)

namespace {

// The camera of a viewport entity or record: eye coordinates have their origin at the target;
// the centre of what it shows lies in the eye plane.
struct Camera {
    // ViewportCamera and RecordCamera fill these fields by position, so their order must not
    // change without changing both.
    OdDbDatabase* database = nullptr;
    OdGePoint3d target;
    OdGeVector3d direction = OdGeVector3d::kZAxis;
    OdGePoint2d centre;
    double height = 1.0;
    double aspect = 1.0;
    double twist = 0.0; // radians
};

// A model-space view at the camera's target (not its centre), for extents and frames.
CFxView ViewAtTarget(const Camera& camera) {
    CFxView view;
    // A zero or negative height would give the temporary view an empty field. The aspect needs no
    // such check here, because Ratio has already made it positive.
    const double height = camera.height > 0.0 ? camera.height : 1.0;
    view.SetCamera(camera.target, camera.direction, CFxView::TwistedUp(camera.direction, camera.twist),
                   height * camera.aspect, height);
    // Extents need the content, while the matrix depends only on the camera, so an object outside
    // a database can still answer eyeToWorld.
    if (camera.database)
        view.SetContent(camera.database, camera.database->getModelSpaceId());
    return view;
}

// The centre and height that show the box with the margin at the camera's aspect; false for
// an empty box.
bool FitBox(const Camera& camera, const OdGeExtents3d* given, double margin, OdGePoint2d& centre,
            double& height) {
    // The box starts out invalid, so if no extents are found it fails the validity check below. A
    // given box must be in eye coordinates from the target, since its middle is used directly as
    // the view centre.
    OdGeExtents3d box;
    if (given)
        box = *given;
    else
        ViewAtTarget(camera).GetExtents(box);
    if (!box.isValidExtents())
        return false;
    const double factor = margin > 0.0 && std::isfinite(margin) ? margin : 1.0;
    const double w = box.maxPoint().x - box.minPoint().x, h = box.maxPoint().y - box.minPoint().y;
    const double aspect = camera.aspect > 0.0 ? camera.aspect : 1.0;
    // The height must hold the box both ways, so its width is converted through the aspect. A box
    // 10 wide and 4 high at aspect 2 needs max(4, 10 / 2) = 5, and a margin of 1.1 makes it 5.5,
    // if that lies within the field limits.
    height = std::clamp(std::max(h, w / aspect) * factor, CFxView::kMinField, CFxView::kMaxField);
    // A single point has no size and is clamped to the minimum field; the current height, at least
    // 1, is used instead, so the view only moves. The negated comparison also catches a NaN
    // height.
    if (!(height > CFxView::kMinField))
        height = std::max(camera.height, 1.0);
    centre =
        OdGePoint2d((box.minPoint().x + box.maxPoint().x) / 2, (box.minPoint().y + box.maxPoint().y) / 2);
    // The outputs are already written at this point, so callers may use them only when the result
    // is true.
    return std::isfinite(centre.x) && std::isfinite(centre.y);
}

// Falls back to a square when either side is not positive, which keeps later divisions by the
// aspect valid.
double Ratio(double width, double height) {
    return width > 0.0 && height > 0.0 ? width / height : 1.0;
}

Camera ViewportCamera(const OdDbViewport& v) {
    return {v.database(),   v.viewTarget(), v.viewDirection(),
            v.viewCenter(), v.viewHeight(), Ratio(v.width(), v.height()),
            v.twistAngle()};
}

// Viewport records and named views carry their camera in the same fields.
template <class Record> Camera RecordCamera(const Record& r) {
    return {r.database(),    r.target(), r.viewDirection(),
            r.centerPoint(), r.height(), Ratio(r.width(), r.height())};
}

template <class Record> bool RecordExtents(const OdRxObject* view, OdGeExtents3d& extents) {
    const auto* record = dynamic_cast<const Record*>(view);
    return record && ViewAtTarget(RecordCamera(*record)).GetExtents(extents);
}

template <class Record> OdGeMatrix3d RecordEyeToWorld(const OdRxObject* view) {
    const auto* record = dynamic_cast<const Record*>(view);
    return record ? ViewAtTarget(RecordCamera(*record)).eyeToWorld() : OdGeMatrix3d();
}

template <class Record>
bool ZoomRecordExtents(OdRxObject* view, const OdGeExtents3d* extents, double marginFactor) {
    auto* record = dynamic_cast<Record*>(view);
    OdGePoint2d centre;
    double height = 0.0;
    if (!record)
        return false;
    // The camera is copied before the setters run, so the width below uses the old aspect.
    const Camera camera = RecordCamera(*record);
    if (!FitBox(camera, extents, marginFactor, centre, height))
        return false;
    record->setCenterPoint(centre);
    record->setHeight(height);
    // Width follows height to keep the record's proportions: a height of 5.5 at aspect 2 gives a
    // width of 11.
    record->setWidth(height * camera.aspect);
    return true;
}

} // namespace

bool CFxAbstractViewPE::viewExtents(const OdRxObject* view, OdGeExtents3d& extents) const {
    const CFxView* fxView = dynamic_cast<const CFxView*>(view);
    return fxView && fxView->GetExtents(extents);
}

OdGeMatrix3d CFxAbstractViewPE::eyeToWorld(const OdRxObject* view) const {
    const CFxView* fxView = dynamic_cast<const CFxView*>(view);
    return fxView ? fxView->eyeToWorld() : OdGeMatrix3d();
}

bool CFxAbstractViewPE::zoomExtents(OdRxObject* view, const OdGeExtents3d* extents,
                                    double marginFactor) const {
    CFxView* fxView = dynamic_cast<CFxView*>(view);
    if (!fxView)
        return false;
    OdGeExtents3d box;
    // A given box is used as it is; the view's own extents are computed only without one, and
    // finding none leaves the view unchanged.
    if (extents)
        box = *extents;
    else if (!fxView->GetExtents(box))
        return false;
    return fxView->ZoomExtents(box, marginFactor);
}

void CFxAbstractViewPE::setRenderMode(OdRxObject* view, int mode) const {
    if (CFxView* fxView = dynamic_cast<CFxView*>(view))
        fxView->SetRenderMode(mode);
}

// Anything that is not a CFxView reports mode 0, and setRenderMode ignores it.
int CFxAbstractViewPE::renderMode(const OdRxObject* view) const {
    const CFxView* fxView = dynamic_cast<const CFxView*>(view);
    return fxView ? fxView->GetRenderMode() : 0;
}

bool CFxAbstractViewportPE::viewExtents(const OdRxObject* view, OdGeExtents3d& extents) const {
    const OdDbViewport* viewport = dynamic_cast<const OdDbViewport*>(view);
    return viewport && ViewAtTarget(ViewportCamera(*viewport)).GetExtents(extents);
}

OdGeMatrix3d CFxAbstractViewportPE::eyeToWorld(const OdRxObject* view) const {
    const OdDbViewport* viewport = dynamic_cast<const OdDbViewport*>(view);
    return viewport ? ViewAtTarget(ViewportCamera(*viewport)).eyeToWorld() : OdGeMatrix3d();
}

bool CFxAbstractViewportPE::zoomExtents(OdRxObject* view, const OdGeExtents3d* extents,
                                        double marginFactor) const {
    OdDbViewport* viewport = dynamic_cast<OdDbViewport*>(view);
    OdGePoint2d centre;
    double height = 0.0;
    if (!viewport || !FitBox(ViewportCamera(*viewport), extents, marginFactor, centre, height))
        return false;
    // Only the view centre and height change. The entity's width and height are its frame on the
    // sheet, which a zoom must leave alone.
    viewport->setViewCenter(centre);
    viewport->setViewHeight(height);
    return true;
}

bool CFxAbstractViewportTableRecordPE::viewExtents(const OdRxObject* view, OdGeExtents3d& extents) const {
    return RecordExtents<OdDbViewportTableRecord>(view, extents);
}

OdGeMatrix3d CFxAbstractViewportTableRecordPE::eyeToWorld(const OdRxObject* view) const {
    return RecordEyeToWorld<OdDbViewportTableRecord>(view);
}

bool CFxAbstractViewportTableRecordPE::zoomExtents(OdRxObject* view, const OdGeExtents3d* extents,
                                                   double marginFactor) const {
    return ZoomRecordExtents<OdDbViewportTableRecord>(view, extents, marginFactor);
}

bool CFxAbstractViewTableRecordPE::viewExtents(const OdRxObject* view, OdGeExtents3d& extents) const {
    return RecordExtents<OdDbViewTableRecord>(view, extents);
}

OdGeMatrix3d CFxAbstractViewTableRecordPE::eyeToWorld(const OdRxObject* view) const {
    return RecordEyeToWorld<OdDbViewTableRecord>(view);
}

bool CFxAbstractViewTableRecordPE::zoomExtents(OdRxObject* view, const OdGeExtents3d* extents,
                                               double marginFactor) const {
    return ZoomRecordExtents<OdDbViewTableRecord>(view, extents, marginFactor);
}

bool CFxAbstractViewTableRecordPE::getUcs(const OdRxObject* view, OdGePoint3d& origin, OdGeVector3d& xAxis,
                                          OdGeVector3d& yAxis) const {
    const OdDbViewTableRecord* record = OdDbViewTableRecord::cast(view).get();
    if (!record || !record->isUcsAssociatedToView())
        return false;
    // A view can have a UCS that is not a named record; then nothing opens here and the result is
    // false. The three outputs are written only after every check has passed.
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(record->ucsName().openObject());
    if (!ucs)
        return false;
    origin = ucs->origin();
    xAxis = ucs->xAxis();
    yAxis = ucs->yAxis();
    return true;
}
