/*
 * Drives a two-step snap: one curve is fixed first, then crossed with a second one, both extended
 * past their ends. Update checks the view and the manager and hands over to UpdateInView, which
 * either looks for the first curve or, in the second phase, computes the crossing. The phases
 * share m_firstCurve, so it has to be found before SetSecondPhase(true) and stays untouched from
 * then on. The outcome lies in m_pointFound and m_resultPoint, and a computed crossing also goes
 * to the manager as its snap point. Drawing changes no state: it marks the first curve from what
 * the last update left.
 */
#include "CFxUserIOExtendedIntersectionTracker.h"

#include "CFxDetailedSubentPath.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxOsnapPointImpl.h"
#include "CFxTrackerContext.h"
#include "CFxUserIOTracker.h"
#include "CFxView.h"

#include "OdDbArc.h"
#include "OdDbCircle.h"
#include "OdDbCurve.h"
#include "OdDbEllipse.h"
#include "OdGePlane.h"
#include "OdRxObjectImpl.h"

#include <climits>
#include <cmath>

namespace {

const int kApparentMode = 12;
const double kTwoPi = 6.28318530717958647692;

// Null for a null context and also for a manager of another class; the callers then do without the
// snap.
CFxInputPointManagerImpl* ManagerOf(const CFxTrackerContext* context) {
    return context ? dynamic_cast<CFxInputPointManagerImpl*>(context->GetInputPointManager()) : nullptr;
}

// The context's view when it is the active one.
CFxView* ActiveView(const CFxTrackerContext* context) {
    CFxView* view = context ? context->GetView() : nullptr;
    return view && view->IsActive() ? view : nullptr;
}

// Judges the entity the path leads to, not the outermost one: a line inside a block reference
// counts as a curve, the reference itself does not.
bool IsCurve(const OdDbFullSubentPath& path) {
    OdDbEntityPtr entity = CFxUserIOExtendedIntersectionTracker::OpenPathAsEntity(path);
    return !entity.isNull() && !OdDbCurve::cast(entity).isNull();
}

// A circle or an arc as the ellipse of ratio 1 it is, outside the database: its parameters are
// the circle's angles. Null for other kinds.
OdDbEllipsePtr AsEllipse(const OdDbEntity& entity) {
    const OdDbCirclePtr circle = OdDbCircle::cast(&entity);
    const OdDbArcPtr arc = OdDbArc::cast(&entity);
    // Points into whichever of the two smart pointers above is set, so both must stay alive while
    // it is used.
    const OdDbCircularCurve* round =
        circle.isNull() ? static_cast<const OdDbCircularCurve*>(arc.get()) : circle.get();
    if (!round)
        return OdDbEllipsePtr();
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->setCenter(round->center());
    ellipse->setNormal(round->normal());
    // Circle angles are counted from the arbitrary X axis of the normal. With the major axis laid
    // there, and a ratio of 1, an arc from 0.5 to 2.0 keeps exactly these numbers as ellipse
    // parameters.
    ellipse->setMajorAxis(OdGeMatrix3d::arbitraryXAxis(round->normal()) * round->radius());
    ellipse->setRadiusRatio(1.0);
    ellipse->setStartParam(arc.isNull() ? 0.0 : arc->startAngle());
    ellipse->setEndParam(arc.isNull() ? kTwoPi : arc->endAngle());
    return ellipse;
}

// Pairs the path with its block transform, so that a nested curve is described where its
// references place it.
CFxDetailedSubentPath DetailedPath(const OdDbFullSubentPath& path) {
    CFxSubentPathPtr subent = OdRxObjectImpl<CFxSubentPath>::createObject();
    const OdGeMatrix3d xform = path.blockTransform();
    subent->set(path, nullptr, &xform, 0);
    return CFxDetailedSubentPath(subent.get());
}

} // namespace

CFxUserIOExtendedIntersectionTracker::CFxUserIOExtendedIntersectionTracker(CFxTracker* lineTracker,
                                                                           int snapMode)
    : CFxTracker(CFxString("CFxUserIOExtendedIntersectionTracker")), m_snapMode(snapMode),
      m_lineTracker(lineTracker) {}

OdDbEntityPtr CFxUserIOExtendedIntersectionTracker::OpenPathAsEntity(const OdDbFullSubentPath& path) {
    const OdDbObjectIdArray& ids = path.objectIds();
    if (ids.isEmpty())
        return OdDbEntityPtr();
    // The last id is the entity itself; those before it are the block references that lead to it.
    OdDbEntityPtr entity = OdDbEntity::cast(ids[ids.size() - 1].openObject());
    if (entity.isNull())
        return entity;
    // The sub-entity is taken out before the placing below, so a nested edge gets the block
    // transform like a whole entity.
    if (path.subentId().type() != OdDb::kNullSubentType)
        entity = entity->subentPtr(path);
    if (entity.isNull() || ids.size() < 2)
        return entity;
    // Inside block references the entity stands where the references put it; a circle or an arc
    // that a reference stretches stands there as the ellipse it is drawn as.
    OdDbEntityPtr placed;
    // A circle cannot hold an unequal scale and refuses the copy, which leads to the ellipse
    // below. Radius 2 under a scale of 3 in X and 1 in Y becomes a major radius of 6 with ratio
    // 1/3.
    if (entity->getTransformedCopy(path.blockTransform(), placed) == eOk)
        return placed;
    // Other kinds that refuse the transform give null here, and the path then counts as one that
    // cannot be opened.
    OdDbEllipsePtr ellipse = AsEllipse(*entity);
    if (ellipse.isNull() || ellipse->transformBy(path.blockTransform()) != eOk)
        return OdDbEntityPtr();
    return ellipse;
}

OdDbFullSubentPath
CFxUserIOExtendedIntersectionTracker::FirstCurveUnderCursor(const CFxInputPointManagerImpl& manager,
                                                            const CFxView& view) {
    const CFxSubentPaths paths = manager.GetSelectionSet(1, view);
    OdDbFullSubentPath found;
    for (size_t i = 0; i < paths.size(); ++i) {
        const OdDbFullSubentPath& path = paths.at(i)->subentPath();
        if (!IsCurve(path))
            continue;
        // A second curve makes the choice ambiguous: none is taken.
        if (!found.isEmpty())
            return OdDbFullSubentPath();
        found = path;
    }
    return found;
}

bool CFxUserIOExtendedIntersectionTracker::IntersectExtended(const OdDbFullSubentPath& first,
                                                             const OdDbFullSubentPath& second, int snapMode,
                                                             const OdGeVector3d& viewDirection,
                                                             OdGePoint3dArray& points) {
    OdDbEntityPtr a = OpenPathAsEntity(first);
    OdDbEntityPtr b = OpenPathAsEntity(second);
    if (a.isNull() || b.isNull())
        return false;
    OdResult result;
    if (snapMode == kApparentMode) {
        // A zero vector has no direction to normalize, so world Z stands in for it. Seen along Z,
        // two lines crossing in plan at heights 0 and 5 meet in this mode, though they never do in
        // space.
        const OdGeVector3d normal = viewDirection.isZeroLength() ? OdGeVector3d::kZAxis : viewDirection;
        result =
            a->intersectWith(b, OdDb::kExtendBoth, OdGePlane(OdGePoint3d::kOrigin, normal.normal()), points);
    } else {
        result = a->intersectWith(b, OdDb::kExtendBoth, points);
    }
    // Success without a point counts as no meeting, so a caller that gets true has at least one
    // point to choose from.
    return result == eOk && !points.isEmpty();
}

void CFxUserIOExtendedIntersectionTracker::Update(CFxTrackerContext* context, CFxHitTestInfo* event) {
    CFxView* view = ActiveView(context);
    CFxInputPointManagerImpl* manager = ManagerOf(context);
    if (!view || !manager)
        return;
    if (m_lineTracker)
        m_lineTracker->Update(context, event);
    UpdateInView(*manager, *view);
}

void CFxUserIOExtendedIntersectionTracker::UpdateInView(CFxInputPointManagerImpl& manager,
                                                        const CFxView& view) {
    if (m_secondPhase) {
        UpdateSecondPhase(manager, view);
        return;
    }
    // The first phase starts afresh on each update: once the cursor leaves a curve, that curve is
    // forgotten.
    m_firstCurve = OdDbFullSubentPath();
    m_pointFound = false;
    OdGePoint3d snapped;
    // This exit leaves m_firstCurve empty, so DrawTracker puts no mark on a curve while a ready
    // snap point answers.
    if (manager.GetOsnapPoint(snapped)) {
        // Two curves that already meet under the cursor answer at once.
        m_pointFound = true;
        m_resultPoint = snapped;
        return;
    }
    m_firstCurve = FirstCurveUnderCursor(manager, view);
}

void CFxUserIOExtendedIntersectionTracker::UpdateSecondPhase(CFxInputPointManagerImpl& manager,
                                                             const CFxView& view) {
    // Cleared before the early returns below, so a result from an earlier cursor position is not
    // reported as found.
    m_pointFound = false;
    const OdDbFullSubentPath second = FirstCurveUnderCursor(manager, view);
    // The fixed curve is often still under the cursor when this phase starts; it is not
    // intersected with itself.
    if (second.isEmpty() || second == m_firstCurve)
        return;
    OdGePoint3dArray points;
    if (!IntersectExtended(m_firstCurve, second, m_snapMode, view.GetViewDirection(), points))
        return;
    m_pointFound = true;
    // The intersection nearest the cursor on screen, measured as the Manhattan length.
    const OdGePoint3d cursor = view.WorldToScreen(manager.GetPrimaryPoint());
    double best = INT_MAX;
    for (unsigned i = 0; i < points.size(); ++i) {
        const OdGePoint3d at = view.WorldToScreen(points[i]);
        // Measured in screen units, so the choice follows what the user sees at the current zoom.
        // With the cursor at (100, 100), a point at (103, 104) scores 7 and beats one at (110,
        // 100) with 10; on a tie the earlier point stays.
        const double length = std::fabs(at.x - cursor.x) + std::fabs(at.y - cursor.y);
        if (length < best) {
            best = length;
            m_resultPoint = points[i];
        }
    }
    // Both curves go along with the point, the fixed one first.
    manager.SetOsnapPoint(m_snapMode, m_resultPoint,
                          CFxDetailedSubentPathPair(DetailedPath(m_firstCurve), DetailedPath(second)));
}

void CFxUserIOExtendedIntersectionTracker::DrawTracker(CFxTrackerContext* context,
                                                       const CFxHitTestInfo* event) const {
    if (m_lineTracker)
        m_lineTracker->DrawTracker(context, event);
    CFxView* view = ActiveView(context);
    CFxInputPointManagerImpl* manager = ManagerOf(context);
    // The mark belongs to the first phase and needs a single curve under the cursor.
    if (!view || !manager || m_secondPhase || m_firstCurve.isEmpty())
        return;
    OdDbEntityPtr curve = OpenPathAsEntity(m_firstCurve);
    if (curve.isNull())
        return;
    OdGePoint3dArray nearest;
    // The nearest point depends on the pick point alone, so the origin can fill the place of the
    // last point, which matters to modes such as perpendicular.
    curve->getOsnapPoints(OdDb::kOsModeNear, -1, manager->GetPrimaryPoint(), OdGePoint3d::kOrigin,
                          view->worldToEye(), nearest);
    if (nearest.isEmpty())
        return;
    // The boxed cross tells the user that the crossing will be apparent, not one in space.
    const int icon =
        m_snapMode == kApparentMode ? CFxUserIOTracker::kBoxedCrossIcon : CFxUserIOTracker::kCrossIcon;
    CFxUserIOTracker::DrawTrackIcon(context, nearest[0], icon, CFxOsnapPointImpl::kDefaultSize);
}

void CFxUserIOExtendedIntersectionTracker::DrawDDTracker(CFxTrackerContext* context,
                                                         const CFxHitTestInfo* event) const {
    if (m_lineTracker)
        m_lineTracker->DrawDDTracker(context, event);
}
