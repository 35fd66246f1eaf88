#include "CFxInputPointManagerImpl.h"

#include "CFxCustomEvent.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxHostAppServices.h"
#include "CFxUtils.h"
#include "CFxInputContextReactor.h"
#include "CFxLayoutViews.h"
#include "CFxOverallWindow.h"
#include "CFxSelectionSet.h"
#include "CFxTracker.h"
#include "CFxTrackerContextImpl.h"
#include "CFxUserIO.h"
#include "CFxView.h"
#include "CFxViewPainter.h"
#include "CFxPointerIndex.h"
#include "FxViewCursor.h"

#include "OdError.h"
#include "OdGePoint2d.h"
#include "OdResBuf.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

template <class T> void addOnce(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <class T> void removeAll(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Runs tracker code started by a timer or a repaint: an error it raises is written to the
// command line, as nothing above could catch it before the event loop.
template <class F> void Guarded(F run) {
    try {
        run();
    } catch (const OdError& error) {
        CFxUserIO::WriteToCommandLine(CFxString("Error: ") + CFxString(error.description()));
    } catch (const std::exception& error) {
        CFxUserIO::WriteToCommandLine(CFxString("Error: ") + CFxString(error.what()));
    }
}

// A snap spacing that cannot be used leaves that direction unsnapped.
double SnapTo(double value, double unit) {
    if (!(unit > 0.0) || !std::isfinite(unit))
        return value;
    return std::round(value / unit) * unit;
}

// The working plane's origin and unit axes, and the axes turned by the snap angle.
struct SnapFrame {
    OdGePoint3d origin;
    OdGeVector3d u, v;
    OdGeVector3d su, sv;
};

SnapFrame snapFrameOf(const OdGePlane& plane, double snapAngle) {
    SnapFrame frame;
    plane.getCoordSystem(frame.origin, frame.u, frame.v);
    frame.u.normalize();
    frame.v = plane.normal().crossProduct(frame.u);
    const double c = std::cos(snapAngle), s = std::sin(snapAngle);
    frame.su = frame.u * c + frame.v * s;
    frame.sv = frame.v * c - frame.u * s;
    return frame;
}

// An optional point kept as a flag and a value, read and written the way the pointer calls of the
// interface hand it over.
bool readOptionalPoint(bool has, const OdGePoint3d& value, OdGePoint3d& out) {
    if (has)
        out = value;
    return has;
}

void writeOptionalPoint(const OdGePoint3d* point, bool& has, OdGePoint3d& value) {
    has = point != nullptr;
    if (point)
        value = *point;
}

} // namespace

// The drawing's drafting modes that shape the cursor point, read afresh for each point.
struct CFxInputPointManagerImpl::DrawingModes {
    bool snap = false;
    bool ortho = false;
    OdGePoint2d snapBase;
    OdGePoint2d snapUnit{0.5, 0.5};
    double snapAngle = 0.0;
};

CFxInputPointManagerImpl::CFxInputPointManagerImpl(CFxDocument* document)
    : m_document(document), m_holdTimer(CFxHoldTimer::CreateQtTimer()) {
    m_hitTest.SetDocument(document);
}

CFxInputPointManagerImpl::~CFxInputPointManagerImpl() = default;

void CFxInputPointManagerImpl::Uninit() {
    StopContinuousEventTimer();
    m_hitTest.Uninit();
}

void CFxInputPointManagerImpl::AddTracker(CFxTracker* tracker) {
    addOnce(m_trackers, tracker);
}

void CFxInputPointManagerImpl::RemoveTracker(CFxTracker* tracker) {
    removeAll(m_trackers, tracker);
}

void CFxInputPointManagerImpl::AddInputContextReactor(CFxInputContextReactor* reactor) {
    addOnce(m_reactors, reactor);
}

void CFxInputPointManagerImpl::RemoveInputContextReactor(CFxInputContextReactor* reactor) {
    removeAll(m_reactors, reactor);
}

bool CFxInputPointManagerImpl::IsRegistered(const CFxTracker* tracker) const {
    return std::find(m_trackers.begin(), m_trackers.end(), tracker) != m_trackers.end();
}

CFxInputPointManagerImpl::DrawingModes CFxInputPointManagerImpl::ReadDrawingModes() const {
    DrawingModes modes;
    CFxDocument* document = m_hitTest.GetDocument();
    OdDbDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!database)
        return modes;
    try {
        modes.snap = database->getSysVar(OD_T("SNAPMODE"))->getBool();
        modes.ortho = database->getSysVar(OD_T("ORTHOMODE"))->getBool();
        if (modes.snap || modes.ortho)
            modes.snapAngle = database->getSysVar(OD_T("SNAPANG"))->getDouble();
        if (modes.snap) {
            modes.snapBase = database->getSysVar(OD_T("SNAPBASE"))->getPoint2d();
            modes.snapUnit = database->getSysVar(OD_T("SNAPUNIT"))->getPoint2d();
        }
    } catch (const OdError&) {
        // A drawing without these settings is drawn without snap and ortho.
        return DrawingModes();
    }
    return modes;
}

bool CFxInputPointManagerImpl::AcceptsEvents() const {
    CFxDocument* document = m_hitTest.GetDocument();
    return document && document->IsValid();
}

CFxOverallWindow* CFxInputPointManagerImpl::Window() const {
    return CFxOverallWindow::FromWidget(m_viewWidget.data());
}

// The pointer's points are taken through the view worked in: on a sheet the paper view, or the
// viewport model space is worked in through, wherever the pointer is.
CFxView* CFxInputPointManagerImpl::CurrentView(const CFxLayoutViews& views) const {
    return views.GetActiveView();
}

OdGePoint3d CFxInputPointManagerImpl::PlanePoint(const CFxView& view, int x, int y) const {
    const OdGePoint3d world = view.ScreenToWorld(x, y);
    OdGePoint3d onPlane;
    if (!m_workingPlane.project(world, view.GetViewDirection(), onPlane))
        onPlane = m_workingPlane.closestPointTo(world);
    return onPlane;
}

OdGePoint3d CFxInputPointManagerImpl::CursorPoint(const CFxView& view, int x, int y) const {
    const OdGePoint3d onPlane = PlanePoint(view, x, y);
    const DrawingModes modes = ReadDrawingModes();
    if (!modes.snap)
        return onPlane;
    // Snapped in the plane's own axes, turned by the snap angle about the snap base.
    const SnapFrame frame = snapFrameOf(m_workingPlane, modes.snapAngle);
    const OdGePoint3d base = frame.origin + frame.u * modes.snapBase.x + frame.v * modes.snapBase.y;
    const OdGeVector3d d = onPlane - base;
    return base + frame.su * SnapTo(d.dotProduct(frame.su), modes.snapUnit.x) +
           frame.sv * SnapTo(d.dotProduct(frame.sv), modes.snapUnit.y);
}

bool CFxInputPointManagerImpl::ProcessViewEvent(CFxOverallWindow* window, QEvent* event) {
    if (FollowCursorInView(window, event) || !AcceptsEvents() || !m_hitTest.SetFromEvent(event))
        return false;
    // The views are brought up to date once per event.
    const CFxLayoutViews* views = window ? &window->GetLayoutViews() : nullptr;
    if (window)
        m_viewWidget = window->GetWidget();
    if (views && m_hitTest.HasPosition()) {
        const bool click =
            event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
        if (CFxView* view = CurrentView(*views))
            PointAt(*view, m_hitTest.GetScreenX(), m_hitTest.GetScreenY(), click);
    }
    FollowButtons();
    Dispatch(views);
    if (window && m_hitTest.HasPosition())
        window->ScheduleRepaint();
    return m_hitTest.IsAcknowledged();
}

void CFxInputPointManagerImpl::PointAt(const CFxView& view, int x, int y, bool click) {
    m_primaryPoint = CursorPoint(view, x, y);
    m_pickPoint = PlanePoint(view, x, y);
    // The drawn cursor shows where a click lands: on the snap grid under SNAPMODE.
    const OdGePoint3d pixel = view.WorldToScreen(m_primaryPoint);
    m_cursorPixel = QPointF(pixel.x, pixel.y);
    // Snaps serve a request that waits for a point; at the idle prompt there are none.
    if (m_pending) {
        UpdateOsnap(view, click);
        UpdatePolarTrack(view);
    } else {
        m_hasOsnap = false;
        m_hasPolar = false;
    }
    UpdateHotGrip(view);
}

bool CFxInputPointManagerImpl::FollowPointer(const CFxLayoutViews& views) {
    if (!m_cursorInView || !AcceptsEvents())
        return false;
    CFxView* view = CurrentView(views);
    if (!view)
        return false;
    PointAt(*view, m_hitTest.GetScreenX(), m_hitTest.GetScreenY());
    m_hitTest.RefreshCoordinates();
    return true;
}

bool CFxInputPointManagerImpl::FollowPointer() {
    CFxOverallWindow* window = Window();
    if (!window || !m_cursorInView || !FollowPointer(window->GetLayoutViews()))
        return false;
    window->ScheduleRepaint();
    return true;
}

// A press starts the hold timer at the press point; a release of the last button or Escape
// stops it.
void CFxInputPointManagerImpl::FollowButtons() {
    if (!m_holdTimer)
        return;
    if (m_hitTest.IsCancelKey() || (m_hitTest.IsPointerEvent() && m_hitTest.GetHeldButtons() == 0)) {
        m_holdTimer->Stop();
        return;
    }
    const bool pressed = m_hitTest.IsButtonPressed(CFxHitTestInfo::kLeftButton) ||
                         m_hitTest.IsButtonPressed(CFxHitTestInfo::kRightButton) ||
                         m_hitTest.IsButtonPressed(CFxHitTestInfo::kMiddleButton);
    if (pressed) {
        m_hitTest.SetContinuousEventPoint(m_primaryPoint);
        m_holdTimer->Start(kHoldMilliseconds, [this] { OnHold(); });
    }
}

void CFxInputPointManagerImpl::OnHold() {
    if (!AcceptsEvents() || m_hitTest.GetHeldButtons() == 0)
        return;
    m_hitTest.SetContinuousEvent();
    CFxOverallWindow* window = Window();
    Guarded([&] { Dispatch(window ? &window->GetLayoutViews() : nullptr); });
    if (window)
        window->ScheduleRepaint();
}

void CFxInputPointManagerImpl::Dispatch(const CFxLayoutViews* views) {
    CFxTrackerContextImpl context(this, views, views ? CurrentView(*views) : nullptr, nullptr);
    // The walk goes over a copy: a tracker may add or remove trackers, itself included. A tracker
    // removed during the walk is not called any more; one added joins at the next event.
    const std::vector<CFxTracker*> trackers = m_trackers;
    for (CFxTracker* tracker : trackers)
        if (IsRegistered(tracker))
            tracker->Update(&context, &m_hitTest);
    for (CFxTracker* tracker : trackers)
        if (IsRegistered(tracker))
            tracker->FinalUpdate(&context, &m_hitTest);
}

void CFxInputPointManagerImpl::InitializeHitTestInfo(CFxDrawContext* displayContext, QEvent* event) {
    if (!event || !AcceptsEvents())
        return;
    CFxOverallWindow* window = CFxOverallWindow::FromContext(displayContext);
    const int type = event->type();
    if (type >= CFxCustomEvent::kInputTextReady && type <= 5378) {
        // Only this document's program events count; one naming a closed document is dropped.
        // Plain Qt events of this range carry no document and are dropped as well.
        auto* custom = dynamic_cast<CFxCustomEvent*>(event);
        if (!custom || custom->GetDocument() != m_hitTest.GetDocument())
            return;
        if (window)
            m_viewWidget = window->GetWidget();
        StopContinuousEventTimer();
        m_hitTest.SetProgramEvent();
        return;
    }
    ProcessViewEvent(window, event);
}

void CFxInputPointManagerImpl::RecalculateTrackers(CFxDrawContext* displayContext) {
    CFxOverallWindow* window = CFxOverallWindow::FromContext(displayContext);
    if (!window)
        window = Window();
    if (window)
        window->ScheduleRepaint();
}

void CFxInputPointManagerImpl::DrawTrackers(CFxOverallWindow* window, QPainter& painter) {
    if (!window || !AcceptsEvents())
        return;
    const CFxLayoutViews& views = window->GetLayoutViews();
    DrawTemporaryGraphics(painter, views, window->GetForeground());
    for (const auto& view : views.GetViews())
        DrawGrips(painter, *view);
    if (CFxView* view = CurrentView(views)) {
        DrawOsnapMarker(painter, *view);
        // The tracking line shows while the polar ray holds the point, not over an object snap.
        if (m_hasPolar && !m_hasOsnap && m_hasBasePoint)
            CFxPolarTracking::Draw(painter, *view, m_basePoint, m_polar);
        // Inside an active viewport's frame only: elsewhere the pointer cannot work in it.
        const QRect area = views.IsViewportActive() ? view->GetScreenRect() : window->GetWidget()->rect();
        DrawCursor(painter, area, window->GetForeground());
    }
    if (m_trackers.empty())
        return;
    CFxTrackerContextImpl context(this, &views, CurrentView(views), &painter, window->GetForeground());
    const std::vector<CFxTracker*> trackers = m_trackers;
    Guarded([&] {
        for (CFxTracker* tracker : trackers)
            if (IsRegistered(tracker))
                tracker->DrawTracker(&context, &m_hitTest);
        for (CFxTracker* tracker : trackers)
            if (IsRegistered(tracker))
                tracker->DrawDDTracker(&context, &m_hitTest);
    });
}

// ---- temporary graphics ----

void CFxInputPointManagerImpl::AddGrVecsVector(CFxView* view, int color, const OdGePoint3d& from,
                                               const OdGePoint3d& to, int highlight) {
    // At the cap the older half goes at once, so that a long stream of vectors stays cheap.
    if (m_grVecs.size() >= kMaxGrVecs)
        m_grVecs.erase(m_grVecs.begin(), m_grVecs.begin() + static_cast<std::ptrdiff_t>(kMaxGrVecs / 2));
    m_grVecs.push_back(GrVector{view, color, from, to, highlight});
    RecalculateTrackers(nullptr);
}

void CFxInputPointManagerImpl::ClearGrVecs() {
    if (m_grVecs.empty())
        return;
    m_grVecs.clear();
    RecalculateTrackers(nullptr);
}

int CFxInputPointManagerImpl::SetDragMode(int mode, const OdGePoint3d* first, const OdGePoint3d* second) {
    if (mode < -1 || mode > 2)
        return -5001;
    m_dragMode = mode;
    m_hasDragFirst = first != nullptr;
    m_hasDragSecond = second != nullptr;
    m_dragFirst = first ? *first : OdGePoint3d();
    m_dragSecond = second ? *second : OdGePoint3d();
    if (mode == -1)
        m_grVecs.clear();
    RecalculateTrackers(nullptr);
    return 5100;
}

void CFxInputPointManagerImpl::DrawTemporaryGraphics(QPainter& painter, const CFxLayoutViews& views,
                                                     const QColor& foreground) const {
    CFxView* current = CurrentView(views);
    auto line = [&](const CFxView& view, const OdGePoint3d& from, const OdGePoint3d& to, int color,
                    bool dashed) {
        QPen pen(CFxViewPainter::IndexColor(color, foreground));
        pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.setClipRect(view.GetScreenRect());
        const OdGePoint3d a = view.WorldToScreen(from), b = view.WorldToScreen(to);
        painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    };
    painter.save();
    for (const GrVector& vector : m_grVecs) {
        const CFxView* view = current;
        for (const auto& shown : views.GetViews())
            if (shown.get() == vector.view)
                view = shown.get();
        if (view)
            line(*view, vector.from, vector.to, vector.color, vector.highlight != 0);
    }
    if (current && m_dragMode > 0 && m_hasDragFirst) {
        const OdGePoint3d to = m_hasDragSecond ? m_dragSecond : m_primaryPoint;
        if (m_dragMode == 1) {
            line(*current, m_dragFirst, to, 7, false);
        } else {
            const OdGePoint3d corners[4] = {m_dragFirst, OdGePoint3d(to.x, m_dragFirst.y, m_dragFirst.z), to,
                                            OdGePoint3d(m_dragFirst.x, to.y, m_dragFirst.z)};
            for (int i = 0; i < 4; ++i)
                line(*current, corners[i], corners[(i + 1) % 4], 7, false);
        }
    }
    painter.restore();
}

void CFxInputPointManagerImpl::SetPrimaryPoint(const OdGePoint3d& point, bool notify) {
    m_primaryPoint = point;
    m_pickPoint = point;
    m_hasPolar = false;
    if (notify)
        RecalculateTrackers(nullptr);
}

bool CFxInputPointManagerImpl::GetBasePoint(OdGePoint3d& point) const {
    return readOptionalPoint(m_hasBasePoint, m_basePoint, point);
}

void CFxInputPointManagerImpl::SetBasePoint(const OdGePoint3d* point) {
    writeOptionalPoint(point, m_hasBasePoint, m_basePoint);
    m_hasPolar = false;
}

OdGePoint3d CFxInputPointManagerImpl::GetRubberLinePoint() const {
    if (!m_hasBasePoint)
        return m_primaryPoint;
    const DrawingModes modes = ReadDrawingModes();
    if (!modes.ortho)
        return m_hasPolar ? m_polar.point : m_primaryPoint;
    // Held to the snap-angle axes of the working plane through the base point, along the axis
    // on which the cursor has gone further.
    const SnapFrame frame = snapFrameOf(m_workingPlane, modes.snapAngle);
    const OdGeVector3d d = m_primaryPoint - m_basePoint;
    const double along = d.dotProduct(frame.su), across = d.dotProduct(frame.sv);
    return std::fabs(along) >= std::fabs(across) ? m_basePoint + frame.su * along
                                                 : m_basePoint + frame.sv * across;
}

void CFxInputPointManagerImpl::SetWorkingPlane(const OdGePlane& plane) {
    // A plane without two independent axes cannot hold points; the old plane stays.
    OdGePoint3d origin;
    OdGeVector3d u, v;
    plane.getCoordSystem(origin, u, v);
    if (u.crossProduct(v).length() <= 1e-12)
        return;
    m_workingPlane = plane;
}

OdGeMatrix3d CFxInputPointManagerImpl::WorldToWorkingPlaneMatrix() const {
    OdGePoint3d origin;
    OdGeVector3d xAxis, normal;
    GetWorkingPlaneSystem(origin, xAxis, normal);
    OdGeMatrix3d planeToWorld;
    planeToWorld.setCoordSystem(origin, xAxis, normal.crossProduct(xAxis), normal);
    return planeToWorld.inverse();
}

void CFxInputPointManagerImpl::GetWorkingPlaneSystem(OdGePoint3d& origin, OdGeVector3d& xAxis,
                                                     OdGeVector3d& normal) const {
    OdGeVector3d u, v;
    m_workingPlane.getCoordSystem(origin, u, v);
    xAxis = u.normal();
    normal = m_workingPlane.normal();
}

bool CFxInputPointManagerImpl::CheckRegenAbort() const {
    const std::vector<CFxTracker*> trackers = m_trackers;
    for (CFxTracker* tracker : trackers)
        if (IsRegistered(tracker) && tracker->CheckRegenAbort(this))
            return true;
    return false;
}

void CFxInputPointManagerImpl::SetHoldTimer(std::unique_ptr<CFxHoldTimer> timer) {
    if (m_holdTimer)
        m_holdTimer->Stop();
    m_holdTimer = std::move(timer);
}

void CFxInputPointManagerImpl::StopContinuousEventTimer() {
    if (m_holdTimer)
        m_holdTimer->Stop();
}

// ---- object snaps and tracking ----

void CFxInputPointManagerImpl::EnableOsnapCalculation(bool enable) {
    m_osnapEnabled = enable;
    if (!enable && m_modifierType != 1)
        m_hasOsnap = false;
}

void CFxInputPointManagerImpl::EnableOtrackCalculation(bool enable) {
    m_otrackEnabled = enable;
}

void CFxInputPointManagerImpl::SetInputModifier(int type, int mode) {
    m_modifierType = type;
    m_modifierMode = mode;
    if (type == 0)
        m_hasOsnap = false;
}

int CFxInputPointManagerImpl::GetCurrentOSMODE() const {
    if (m_osmode >= 0)
        return m_osmode;
    CFxDocument* document = m_hitTest.GetDocument();
    OdDbDatabase* database = document ? document->GetFxDatabase() : nullptr;
    return database && database->appServices() ? database->appServices()->getOSMODE() : 0;
}

CFxHostAppServices* CFxInputPointManagerImpl::HostServices() const {
    CFxDocument* document = m_hitTest.GetDocument();
    OdDbDatabase* database = document ? document->GetFxDatabase() : nullptr;
    return database ? dynamic_cast<CFxHostAppServices*>(database->appServices()) : nullptr;
}

int CFxInputPointManagerImpl::GetAperture() const {
    if (m_aperture > 0)
        return m_aperture;
    CFxHostAppServices* services = HostServices();
    const int aperture = services ? services->getAPERTURE() : 0;
    return aperture > 0 ? aperture : 10;
}

bool CFxInputPointManagerImpl::SnapsToHatches() const {
    if (m_snapsToHatches >= 0)
        return m_snapsToHatches > 0;
    // The first bit of OSOPTIONS (set by default) passes hatches by.
    CFxHostAppServices* services = HostServices();
    return services && !(services->getOSOPTIONS() & 1);
}

bool CFxInputPointManagerImpl::GetOsnapPoint(OdGePoint3d& point) const {
    if (m_hasOsnap)
        point = m_osnap.GetPoint();
    return m_hasOsnap;
}

void CFxInputPointManagerImpl::SetOsnapPoint(const OdGePoint3d* point, int mode) {
    m_hasOsnap = point != nullptr;
    if (point)
        m_osnap = CFxOsnapPointImpl(*point, mode, OdDbObjectId());
}

void CFxInputPointManagerImpl::SetOsnapPoint(int mode, const OdGePoint3d& point,
                                             const CFxDetailedSubentPathPair& paths) {
    m_osnap = CFxOsnapPointImpl(mode, point, paths);
    m_hasOsnap = true;
}

void CFxInputPointManagerImpl::CollectUnderAperture(const CFxView& view, const OdGePoint3d& cursor,
                                                    CFxSubentPaths& paths) const {
    OdDbObjectId space = view.GetBlockId();
    if (space.isNull() && view.GetDatabase())
        space = view.GetDatabase()->getModelSpaceId();
    const CFxOsnapPointImpl::Query query{
        space, view.worldToEye(), cursor, nullptr, GetAperture() * view.GetPixelSize(), 0, false};
    CFxSubentPaths found;
    CFxOsnapPointImpl::FindUnderAperture(query, found);
    for (size_t i = 0; i < found.size(); ++i) {
        CFxSubentPath* path = found.at(i);
        path->set(path->subentPath(), nullptr, nullptr, static_cast<int>(view.GetViewportNumber()));
        paths.append(path);
    }
}

CFxSubentPaths CFxInputPointManagerImpl::GetSelectionSet(int mode, const CFxView& view) const {
    CFxSubentPaths paths;
    if (mode == 1)
        CollectUnderAperture(view, m_primaryPoint, paths);
    return paths;
}

CFxSubentPaths CFxInputPointManagerImpl::GetSelectionSet(int mode, const CFxLayoutViews& views, int x,
                                                         int y) const {
    CFxSubentPaths paths;
    if (mode != 1)
        return paths;
    for (const auto& view : views.GetViews())
        if (view->IsPointInView(x, y))
            CollectUnderAperture(*view, view->ScreenToWorld(x, y), paths);
    return paths;
}

CFxSubentPaths CFxInputPointManagerImpl::GetSelectionSet(int mode) const {
    CFxOverallWindow* window = Window();
    if (!window)
        return CFxSubentPaths();
    return GetSelectionSet(mode, window->GetLayoutViews(), m_hitTest.GetScreenX(), m_hitTest.GetScreenY());
}

void CFxInputPointManagerImpl::AddOtrackBasePoint(const OdGePoint3d& point) {
    m_otrackPoints.erase(std::remove(m_otrackPoints.begin(), m_otrackPoints.end(), point),
                         m_otrackPoints.end());
    m_otrackPoints.push_back(point);
    if (m_otrackPoints.size() > static_cast<size_t>(kOtrackPoints))
        m_otrackPoints.erase(m_otrackPoints.begin());
}

void CFxInputPointManagerImpl::UpdateOsnap(const CFxView& view, bool complete) {
    m_hasOsnap = false;
    const bool forced = m_modifierType == 1;
    const int osmode = forced ? CFxUtils::ConvertToOSMODE(m_modifierMode) : GetCurrentOSMODE();
    const bool runningOff = !forced && (!m_osnapEnabled || (osmode & 16384));
    const double aperture = GetAperture() * view.GetPixelSize();
    OdDbObjectId space = view.GetBlockId();
    if (space.isNull() && view.GetDatabase())
        space = view.GetDatabase()->getModelSpaceId();
    if (!runningOff && osmode > 0) {
        OdGePoint3d last;
        const bool hasLast = GetBasePoint(last);
        const OdGePoint3d* lastPoint = hasLast ? &last : nullptr;
        // A move's look is cut short where it costs too much; the point a click or a typed
        // entry gives is worth the whole look.
        CFxPointerBudget budget = complete ? CFxPointerBudget::ForPick() : CFxPointerBudget::ForMove();
        const CFxOsnapPointImpl::Query query{space,     view.worldToEye(), m_primaryPoint,
                                             lastPoint, aperture,          osmode & 16383,
                                             forced,    &budget,           SnapsToHatches()};
        m_hasOsnap = CFxOsnapPointImpl::Find(query, m_osnap);
        if (!complete)
            LookAgainLater(view, budget);
    }
    if (m_hasOsnap || forced || !m_otrackEnabled || !m_osnapEnabled || m_otrackPoints.empty())
        return;
    // Alignment through the tracking points, in the view's plane.
    const OdGeMatrix3d toEye = view.worldToEye();
    const OdGePoint3d cursor = toEye * m_primaryPoint;
    OdGePoint3d aligned = cursor;
    bool horizontal = false, vertical = false;
    double bestH = aperture, bestV = aperture;
    for (const OdGePoint3d& base : m_otrackPoints) {
        const OdGePoint3d p = toEye * base;
        if (std::fabs(p.y - cursor.y) <= bestH) {
            bestH = std::fabs(p.y - cursor.y);
            aligned.y = p.y;
            horizontal = true;
        }
        if (std::fabs(p.x - cursor.x) <= bestV) {
            bestV = std::fabs(p.x - cursor.x);
            aligned.x = p.x;
            vertical = true;
        }
    }
    if (horizontal || vertical) {
        const OdGePoint3d world = view.eyeToWorld() * aligned;
        SetOsnapPoint(&world, 0);
    }
}

void CFxInputPointManagerImpl::LookAgainLater(const CFxView& view, const CFxPointerBudget& budget) {
    const bool unfinished = view.GetDatabase() && CFxPointerIndex::Of(view.GetDatabase()).LeftUnfinished();
    // The look that ends the work may have been cut before it found the snap: a few more looks
    // after it, each within a move's budget.
    if (unfinished)
        m_looksAfterWork = kLooksAfterWork;
    else if (m_looksAfterWork > 0 && budget.IsCut() && !m_hasOsnap)
        --m_looksAfterWork;
    else
        m_looksAfterWork = 0;
    if (m_lookAgain || (!unfinished && m_looksAfterWork == 0))
        return;
    m_lookAgain = true;
    QTimer::singleShot(0, this, [this] {
        m_lookAgain = false;
        if (m_pending)
            FollowPointer();
    });
}

void CFxInputPointManagerImpl::UpdatePolarTrack(const CFxView& view) {
    m_hasPolar = false;
    CFxDocument* document = m_hitTest.GetDocument();
    if (!m_hasBasePoint || !document)
        return;
    const CFxPolarTracking::Settings settings = CFxPolarTracking::Read(document->GetFxDatabase());
    const SnapFrame frame = snapFrameOf(m_workingPlane, 0.0);
    m_hasPolar = CFxPolarTracking::Find(settings, m_basePoint, m_primaryPoint, frame.u, frame.v,
                                        GetAperture() * view.GetPixelSize(), m_polar);
}

CFxView* CFxInputPointManagerImpl::GetAnswerView() const {
    CFxDocument* document = m_hitTest.GetDocument() ? m_hitTest.GetDocument() : m_document;
    if (CFxView* view = document ? document->GetActiveFxView() : nullptr)
        return view;
    CFxOverallWindow* window = Window();
    return window ? window->GetLayoutViews().GetMainView() : nullptr;
}

bool CFxInputPointManagerImpl::UpdateOsnapAt(const OdGePoint3d& point) {
    CFxView* view = GetAnswerView();
    if (!view)
        return false;
    m_primaryPoint = point;
    UpdateOsnap(*view, true);
    return m_hasOsnap;
}

// The marker of a request that waits for a point: once it has ended (Escape at the prompt), the
// idle prompt shows none, although the snap it found stays for whoever asks for it after.
void CFxInputPointManagerImpl::DrawOsnapMarker(QPainter& painter, const CFxView& view) const {
    if (!m_hasOsnap || !m_pending)
        return;
    const OdGePoint3d at = view.WorldToScreen(m_osnap.GetPoint());
    const int size = m_osnap.GetOsnapSize();
    painter.save();
    painter.setPen(QPen(QColor(255, 200, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(at.x - size, at.y - size, 2.0 * size, 2.0 * size));
    painter.restore();
}

// ---- grips ----

void CFxInputPointManagerImpl::UpdateOnMainSelectionChanged(CFxSelectionSet* set) {
    CFxDocument* document = m_hitTest.GetDocument() ? m_hitTest.GetDocument() : m_document;
    if (!set && document)
        set = document->GetFxSelectionSet();
    if (set)
        m_grips.UpdateAll(set->GetIdArray(), false);
    else
        m_grips.Clear();
    // A hot grip that no longer belongs to a selected object goes cold.
    if (m_hasHotGrip) {
        const auto& grips = m_grips.GetGrips();
        m_hasHotGrip = std::any_of(grips.begin(), grips.end(),
                                   [&](const auto& grip) { return grip.point == m_hotGrip; });
    }
    RecalculateTrackers(nullptr);
}

bool CFxInputPointManagerImpl::GetGripPoint(OdGePoint3d& point) const {
    return readOptionalPoint(m_hasHotGrip, m_hotGrip, point);
}

void CFxInputPointManagerImpl::SetGripPoint(const OdGePoint3d* point) {
    writeOptionalPoint(point, m_hasHotGrip, m_hotGrip);
}

void CFxInputPointManagerImpl::UpdateHotGrip(const CFxView& view) {
    const OdGePoint3d cursor = view.WorldToScreen(m_primaryPoint);
    m_hasHotGrip = false;
    double best = kGripSize;
    for (const auto& shown : m_grips.Shown(view)) {
        const double distance = std::max(std::fabs(shown.at.x - cursor.x), std::fabs(shown.at.y - cursor.y));
        if (distance <= best) {
            best = distance;
            m_hotGrip = shown.grip.point;
            m_hasHotGrip = true;
        }
    }
}

// The grips of the view's own space within its frame: on a sheet the paper view draws those of the
// sheet, each viewport those of the model it shows, none past its frame.
void CFxInputPointManagerImpl::DrawGrips(QPainter& painter, const CFxView& view) const {
    if (!CFxGripPointsImpl::ShowsGrips(view))
        return;
    const auto& shown = m_grips.Shown(view);
    if (shown.empty())
        return;
    painter.save();
    painter.setClipRect(view.GetScreenRect(), Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    for (const auto& [grip, at] : shown) {
        const bool hot = m_hasHotGrip && grip.point == m_hotGrip;
        painter.setBrush(hot ? QColor(255, 0, 0) : QColor(0, 0, 255));
        painter.drawRect(QRectF(at.x - kGripSize, at.y - kGripSize, 2.0 * kGripSize, 2.0 * kGripSize));
    }
    painter.restore();
}

// ---- the drawing cursor ----

// Whether the pointer is over the view: the drawing cursor is hidden once it has left. True
// when the event was the leave.
bool CFxInputPointManagerImpl::FollowCursorInView(CFxOverallWindow* window, const QEvent* event) {
    if (event->type() == QEvent::Leave) {
        m_cursorInView = false;
        if (window)
            window->ScheduleRepaint();
        return true;
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)
        m_cursorInView = true;
    return false;
}

// Crosshairs of CURSORSIZE at the idle prompt and at point prompts, with the pickbox of PICKBOX
// at the idle prompt, where a click selects. An object prompt draws its own pickbox or cross.
void CFxInputPointManagerImpl::DrawCursor(QPainter& painter, const QRect& area, const QColor& colour) const {
    if (!m_cursorInView)
        return;
    for (const CFxTracker* tracker : m_trackers) {
        const CFxString name = tracker->GetName();
        if (IsRegistered(tracker) &&
            (name == CFxString("CFxPickboxCursor") || name == CFxString("CFxBigCrossCursor")))
            return;
    }
    CFxDocument* document = m_hitTest.GetDocument() ? m_hitTest.GetDocument() : m_document;
    OdDbDatabase* database = document ? document->GetFxDatabase() : nullptr;
    auto* services = database ? dynamic_cast<CFxHostAppServices*>(database->appServices()) : nullptr;
    FxViewCursor cursor;
    cursor.at = m_cursorPixel;
    if (services)
        cursor.sizePercent = services->getCURSORSIZE();
    if (!m_pending)
        cursor.pickboxHalfSize = services ? std::clamp<int>(services->getPICKBOX(), 0, 50) : 3;
    FxDrawViewCursor(painter, area, cursor, colour);
}
