#include "CFxView.h"

#include "CFxDbExtension.h"
#include "OdDbArc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbEllipse.h"
#include "OdDbEntity.h"
#include "OdDbObjectIterator.h"
#include "OdDbPolyline.h"
#include "OdGiExtentsSink.h"
#include "OdGiSinkWorldDraw.h"
#include "OdRxClass.h"
#include "OdWorkAnswer.h"

#include <algorithm>
#include <cmath>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxView, OdGsView)

namespace {

bool IsFinite(const OdGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether a camera may look at the point: past this distance from the origin the view's matrices
// lose the precision to be turned round, and a drawing's farthest parts are not shown.
bool Reachable(const OdGePoint3d& p) {
    return std::fabs(p.x) <= CFxView::kMaxCoordinate && std::fabs(p.y) <= CFxView::kMaxCoordinate &&
           std::fabs(p.z) <= CFxView::kMaxCoordinate;
}

bool IsFinite(const OdGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

double ClampField(double value) {
    if (!std::isfinite(value))
        return CFxView::kMaxField;
    return std::clamp(std::fabs(value), CFxView::kMinField, CFxView::kMaxField);
}

} // namespace

OdGeVector3d CFxView::TwistedUp(const OdGeVector3d& direction, double twist) {
    if (!IsFinite(direction) || direction.isZeroLength() || !std::isfinite(twist) || twist == 0.0)
        return OdGeVector3d::kYAxis;
    const OdGeVector3d dir = direction.normal();
    OdGeVector3d up = OdGeVector3d::kYAxis - dir * dir.y;
    if (up.isZeroLength())
        up = dir.crossProduct(OdGeMatrix3d::arbitraryXAxis(dir));
    return up.normal().rotateBy(-twist, dir);
}

void CFxView::SetCamera(const OdGePoint3d& target, const OdGeVector3d& direction, const OdGeVector3d& up,
                        double fieldWidth, double fieldHeight) {
    if (!IsFinite(target) || !Reachable(target) || !IsFinite(direction) || !IsFinite(up) ||
        direction.isZeroLength())
        return;
    OdGeVector3d dir = direction.normal();
    // The up vector is made square to the direction; one along the direction is replaced.
    OdGeVector3d upInPlane = up - dir * dir.dotProduct(up);
    if (upInPlane.isZeroLength())
        upInPlane = dir.crossProduct(OdGeMatrix3d::arbitraryXAxis(dir));
    m_target = target;
    m_direction = dir;
    m_up = upInPlane.normal();
    m_fieldWidth = ClampField(fieldWidth);
    m_fieldHeight = ClampField(fieldHeight);
}

std::array<double, CFxView::kCameraKeySize> CFxView::CameraKey() const {
    const OdGePoint3d& t = m_target;
    const OdGeVector3d& d = m_direction;
    const OdGeVector3d& u = m_up;
    const QRect& r = m_screenRect;
    return {t.x,
            t.y,
            t.z,
            d.x,
            d.y,
            d.z,
            u.x,
            u.y,
            u.z,
            m_fieldWidth,
            m_fieldHeight,
            double(r.x()),
            double(r.y()),
            double(r.width()),
            double(r.height())};
}

double CFxView::GetPixelSize() const {
    const double w = std::max(1, m_screenRect.width());
    const double h = std::max(1, m_screenRect.height());
    return std::max(m_fieldWidth / w, m_fieldHeight / h);
}

OdGeMatrix3d CFxView::eyeToWorld() const {
    OdGeMatrix3d m;
    m.setCoordSystem(m_target, xAxis(), m_up, m_direction);
    return m;
}

OdGeMatrix3d CFxView::worldToEye() const {
    return eyeToWorld().inverse();
}

OdGeMatrix3d CFxView::eyeToScreenMatrix() const {
    const double scale = 1.0 / GetPixelSize();
    const QRectF rect(m_screenRect);
    OdGeMatrix3d m;
    m(0, 0) = scale;
    m(1, 1) = -scale;
    m(2, 2) = scale;
    m(0, 3) = rect.center().x();
    m(1, 3) = rect.center().y();
    return m;
}

OdGePoint3d CFxView::ScreenToWorld(double x, double y) const {
    OdGePoint3d eye(x, y, 0.0);
    eye.transformBy(eyeToScreenMatrix().inverse());
    eye.z = 0.0;
    return eye.transformBy(eyeToWorld());
}

OdGePoint3d CFxView::WorldToScreen(const OdGePoint3d& world) const {
    return OdGePoint3d(world).transformBy(worldToScreen());
}

void CFxView::Zoom(double factor) {
    ZoomAbout(factor, m_target);
}

void CFxView::ZoomAbout(double factor, const OdGePoint3d& world) {
    if (!(factor > 0.0) || !std::isfinite(factor) || !IsFinite(world))
        return;
    const double width = ClampField(m_fieldWidth / factor);
    const double height = ClampField(m_fieldHeight / factor);
    // The factor actually applied after clamping keeps the point fixed on screen.
    const double applied = m_fieldHeight / height;
    OdGeVector3d offset = m_target - world;
    offset -= m_direction * m_direction.dotProduct(offset);
    const OdGePoint3d target =
        world + m_direction * m_direction.dotProduct(m_target - world) + offset / applied;
    if (!Reachable(target))
        return;
    m_target = target;
    m_fieldWidth = width;
    m_fieldHeight = height;
}

void CFxView::Pan(const OdGeVector3d& eyeVector) {
    if (m_noPan || !IsFinite(eyeVector))
        return;
    const OdGePoint3d target =
        m_target + xAxis() * eyeVector.x + m_up * eyeVector.y + m_direction * eyeVector.z;
    if (Reachable(target))
        m_target = target;
}

bool CFxView::ZoomExtents(const OdGeExtents3d& givenBox, double marginFactor) {
    if (!givenBox.isValidExtents() || !IsFinite(givenBox.minPoint()) || !IsFinite(givenBox.maxPoint()))
        return false;
    // What lies beyond the coordinates a camera reaches is left out of the box.
    const auto clip = [](double v) { return std::clamp(v, -kMaxCoordinate / 2, kMaxCoordinate / 2); };
    const OdGePoint3d& low = givenBox.minPoint();
    const OdGePoint3d& high = givenBox.maxPoint();
    OdGeExtents3d eyeBox;
    eyeBox.addPoint(OdGePoint3d(clip(low.x), clip(low.y), clip(low.z)));
    eyeBox.addPoint(OdGePoint3d(clip(high.x), clip(high.y), clip(high.z)));
    const OdGePoint3d target =
        OdGePoint3d(eyeBox.center().x, eyeBox.center().y, 0.0).transformBy(eyeToWorld());
    if (!Reachable(target))
        return false;
    const double margin = marginFactor > 0.0 && std::isfinite(marginFactor) ? marginFactor : 1.0;
    const double width = (eyeBox.maxPoint().x - eyeBox.minPoint().x) * margin;
    const double height = (eyeBox.maxPoint().y - eyeBox.minPoint().y) * margin;
    // The field keeps the rectangle's aspect, large enough for the box both ways.
    const double aspect = m_screenRect.height() > 0 && m_screenRect.width() > 0
                              ? double(m_screenRect.width()) / m_screenRect.height()
                              : m_fieldWidth / m_fieldHeight;
    double fieldHeight = std::max(height, width / aspect);
    if (!(fieldHeight > kMinField))
        fieldHeight = std::max(m_fieldHeight, 1.0);
    m_target = target;
    m_fieldHeight = ClampField(fieldHeight);
    m_fieldWidth = ClampField(fieldHeight * aspect);
    return true;
}

bool CFxView::ZoomWindow(const OdGePoint3d& corner1, const OdGePoint3d& corner2) {
    const OdGeMatrix3d toEye = worldToEye();
    OdGeExtents3d box;
    box.addPoint(OdGePoint3d(corner1).transformBy(toEye));
    box.addPoint(OdGePoint3d(corner2).transformBy(toEye));
    return ZoomExtents(box, 1.0);
}

namespace {

// Polylines of up to this many vertices are measured as fast as their kept box is looked up.
constexpr unsigned kShortPolyline = 64;

// Whether an entity's box is worth keeping with the database extension after a measure: arcs,
// circles, ellipses and short polylines are measured by a formula faster than the look-up, and
// a kept record for each of them in a drawing of many costs more memory than its whole picture.
// Long polylines, splines and block references keep theirs for the next measure.
bool KeepsItsBox(const OdDbEntity& entity) {
    if (entity.isKindOf(OdDbArc::desc()) || entity.isKindOf(OdDbCircle::desc()) ||
        entity.isKindOf(OdDbEllipse::desc()))
        return false;
    const OdDbPolyline* polyline = OdDbPolyline::cast(&entity).get();
    return !polyline || polyline->numVerts() > kShortPolyline;
}

} // namespace

bool CFxView::GetExtents(OdGeExtents3d& eyeBox) const {
    eyeBox = OdGeExtents3d();
    if (!m_database || m_blockId.isNull())
        return false;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(m_blockId.openObject());
    if (block.isNull())
        return false;
    OdGiExtentsSink sink;
    OdGiSinkWorldDraw draw(&sink);
    // The database extension answers boxes from what it kept; entities it cannot measure, and
    // every entity without it, are drawn into the sink. Unbounded and empty ones add nothing.
    CFxDbExtension* extension = GetFxDbExtension();
    OdGeExtents3d world;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        odWorkLook();
        OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().openObject());
        if (entity.isNull())
            continue;
        OdGeExtents3d box;
        const OdResult res = extension
                                 ? extension->GetEntityExtents(entity.get(), box, false, KeepsItsBox(*entity))
                                 : eNotApplicable;
        if (res == eOk)
            world.addExt(box);
        else if (res == eNotApplicable)
            draw.drawAll(entity.get());
    }
    world.addExt(sink.extents());
    if (!world.isValidExtents())
        return false;
    const OdGeMatrix3d toEye = worldToEye();
    const OdGePoint3d& a = world.minPoint();
    const OdGePoint3d& b = world.maxPoint();
    for (int corner = 0; corner < 8; ++corner) {
        OdGePoint3d p((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z);
        eyeBox.addPoint(p.transformBy(toEye));
    }
    return true;
}

OdGeVector3d CFxView::GetReferenceVector() const {
    return xAxis();
}

void CFxView::clientViewInfo(OdGsClientViewInfo& info) const {
    info.viewportObjectId = m_viewportObject;
    info.viewportId = m_number;
}

void CFxView::BeginViewChange() {
    if (m_change.depth++ > 0)
        return;
    if (m_change.previous.size() >= ChangeState::kMaxPrevious)
        m_change.previous.erase(m_change.previous.begin());
    m_change.previous.push_back({m_target, m_direction, m_up, m_fieldWidth, m_fieldHeight});
}

void CFxView::EndViewChange() {
    if (m_change.depth == 0 || --m_change.depth > 0)
        return;
    if (m_change.sink)
        m_change.sink->ViewChanged(*this);
}

bool CFxView::ZoomPrevious() {
    if (m_change.previous.empty())
        return false;
    const Camera camera = m_change.previous.back();
    m_change.previous.pop_back();
    SetCamera(camera.target, camera.direction, camera.up, camera.fieldWidth, camera.fieldHeight);
    if (m_change.sink)
        m_change.sink->ViewChanged(*this);
    return true;
}
