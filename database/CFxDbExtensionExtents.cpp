// The extents operations of the database extension: the box of an entity, from the cheapest
// source first (the kept record, the graphics node, then the geometry), kept for the next call
// for the curve kinds whose geometry is costly to measure.

#include "CFxDbExtensionImpl.h"
#include "CFxObjectRegistration.h"

#include "CFxObjectCtx.h"
#include "FxSelectionSetHelper.h"
#include "PrenleyHelper.h"

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdWorkAnswer.h"
#include "OdDbEllipse.h"
#include "OdDbGeConversion.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbXline.h"
#include "OdGeContext.h"
#include "OdGeEllipArc3d.h"
#include "OdGiContextForDbDatabase.h"
#include "OdGiFastExtCalc.h"
#include "OdRxObjectImpl.h"

#include <memory>
#include <optional>

namespace {

// The kernel's type codes of the kinds measured here.
enum ObjectType {
    kLine = 2,
    kXline = 3,
    kRay = 4,
    kArc = 5,
    kCircle = 6,
    kEllipse = 7,
    kPolyline = 8,
    k2dPolyline = 9,
    k3dPolyline = 10,
    kSpline = 11,
    kBlockReference = 28,
};

// Built on the first call and kept for the rest of the run, so the class descriptors are read then
// and not while the program loads. A kind needs both a row here and a case in GetEntityExtents;
// with either one absent, its entities fall through to the graphics node and the fast calculator.
const PrenleyHelper::OdRxClassMapToObjectType& typeTable() {
    static const std::unique_ptr<PrenleyHelper::OdRxClassMapToObjectType> table = [] {
        auto t = std::make_unique<PrenleyHelper::OdRxClassMapToObjectType>();
        const std::pair<OdRxClass*, int> rows[] = {
            {OdDbLine::desc(), kLine},
            {OdDbXline::desc(), kXline},
            {OdDbRay::desc(), kRay},
            {OdDbArc::desc(), kArc},
            {OdDbCircle::desc(), kCircle},
            {OdDbEllipse::desc(), kEllipse},
            {OdDbPolyline::desc(), kPolyline},
            {OdDb2dPolyline::desc(), k2dPolyline},
            {OdDb3dPolyline::desc(), k3dPolyline},
            {OdDbSpline::desc(), kSpline},
            {OdDbBlockReference::desc(), kBlockReference},
        };
        for (const auto& row : rows)
            t->InsertRxClass(row.first, row.second);
        return t;
    }();
    return *table;
}

// A change to the data or to the graphics alone counts, since either can make a kept box or a
// node's box stale.
bool isModified(const OdDbObject* object) {
    return object->isModified() || object->isModifiedGraphics();
}

// The extrusion of an entity with a thickness: the box grows to hold its own copy moved along
// the normal by the thickness. A thickness within the tolerance of the box's size adds nothing.
void addThickness(OdGeExtents3d& box, double thickness, const OdGeVector3d& normal) {
    // The common case leaves before the tolerance is worked out.
    if (thickness == 0.0)
        return;
    const OdGeTol tol = PrenleyHelper::NormalizeGeometricTolerance(OdGeContext::gTol, box);
    // Written as a negated test so that a thickness that is not a number also leaves here instead
    // of spoiling the box. A negative thickness passes and extrudes against the normal.
    if (!(thickness > tol.equalPoint() || thickness < -tol.equalPoint()))
        return;
    const OdGeVector3d v = normal * thickness;
    // Both corners are copied before the box grows; read later, the upper corner could already
    // include the first moved point. A box from (0,0,0) to (2,1,0) with thickness 3 along (0,0,1)
    // gains (0,0,3) and (2,1,3) and ends at (2,1,3).
    const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    box.addPoint(lo + v);
    box.addPoint(hi + v);
}

// The polyline's pieces measured: arcs and lines; other pieces (points) add nothing.
template <class Polyline> bool polylineBox(const Polyline* polyline, OdGeExtents3d& box) {
    // The box is grown piece by piece, so after a false return it may hold the pieces measured
    // before the failure and must not be used.
    PrenleyHelper::CFxGeSegmentArray segments;
    if (!PrenleyHelper::ExplodePolylineToGeCurves(polyline, segments, OdGeTol(0.0, 0.0), nullptr, 55, nullptr,
                                                  nullptr))
        return false;
    for (const PrenleyHelper::CFxGeSegment& s : segments) {
        odWorkStep();
        // A fresh box for each piece keeps a failed measurement out of the total.
        OdGeExtents3d part;
        bool ok = true;
        if (s.type == PrenleyHelper::CFxGeSegment::kCircularArc)
            ok = PrenleyHelper::GetGeObjectExtents(s.arc, part, false);
        else if (s.type == PrenleyHelper::CFxGeSegment::kLinear)
            ok = PrenleyHelper::GetGeObjectExtents(s.line, part, false);
        else
            continue;
        if (!ok)
            return false;
        box.addExt(part);
    }
    return true;
}

// A flat polyline's pieces, then its thickness along its normal.
template <class Polyline> bool thickPolylineBox(const Polyline* polyline, OdGeExtents3d& box) {
    if (!polylineBox(polyline, box))
        return false;
    // A polyline whose pieces are all points leaves the box empty, and an empty box has no corners
    // to move. cachedCurveExtents then answers eInvalidExtents.
    if (box.isValidExtents())
        addThickness(box, polyline->thickness(), polyline->normal());
    return true;
}

// Block references nest; a block that holds itself must end somewhere.
const int kMaxNesting = 64;
// One count for the block walks in progress, raised by NestingGuard in GetComplexEntityExtents.
// With 64 walks open the next one is refused with eNotApplicable, and each enclosing walk passes
// that code up, so a block that holds itself gets no box instead of exhausting the stack.
int g_nesting = 0;

// Lowering the count in the destructor covers the early returns of the walk and exceptions too; a
// missed decrement would use up the nesting limit for later calls.
struct NestingGuard {
    NestingGuard() { ++g_nesting; }
    ~NestingGuard() { --g_nesting; }
};

} // namespace

// Tries the kept record, then the graphics node, then compute, and stores only what compute
// measured. With the cache off, the record is neither read nor written. A failed compute gives
// eNotApplicable and an empty result eInvalidExtents.
OdResult CFxDbExtensionImpl::cachedCurveExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                                bool useCache, bool testModified,
                                                const std::function<bool(OdGeExtents3d&)>& compute) {
    extents = OdGeExtents3d();
    // Switching the cache off here also stops the new box from being stored, so a box measured in
    // the middle of a change is not kept.
    if (testModified && isModified(object))
        useCache = false;
    // Declared outside the block below because keep() is called on it at the end, after the
    // measurement. It stays empty when the cache is off.
    std::optional<CFxObjectRegistration> registration;
    CFxObjectCtx* context = nullptr;
    if (useCache) {
        registration.emplace(object);
        context = registration->context();
        // The plain and the extended box have separate bits, as one may be stored without the
        // other. After a plain call on an ellipse only kPlainStored is set, so an extended call
        // finds no box here and goes on to the node.
        if (context && (context->GetFlags() & CFxObjectCtx::kHasExtentsCache)) {
            const CFxExtentsCacheRecord& record = *context->GetExtentsCache();
            const uint32_t bit =
                extended ? CFxExtentsCacheRecord::kExtendedStored : CFxExtentsCacheRecord::kPlainStored;
            if (record.flags & bit) {
                extents = CFxExtentsCacheRecord::toExtents(extended ? record.extended : record.plain);
                // A stored box that does not come back valid is passed over, and the search goes
                // on with the node.
                if (extents.isValidExtents())
                    return eOk;
            }
        }
        // A good box and a known empty one are both final. A node that is absent or out of date
        // leads on to the measurement.
        const OdResult node = GetGsNodeExtents(object, extents);
        if (node == eOk || node == eNullExtents)
            return node;
        // What the record or the node left in the box is not a measurement to build on.
        extents = OdGeExtents3d();
    }
    if (!compute(extents))
        return eNotApplicable;
    // Tested before the store below, so that an empty box does not enter the record.
    if (!extents.isValidExtents())
        return eInvalidExtents;
    // The context is null when the cache was not used or the registration gave none; the measured
    // box is then returned without being kept.
    if (context) {
        CFxExtentsCacheRecord& record = *context->GetExtentsCache();
        if (extended) {
            CFxExtentsCacheRecord::fromExtents(extents, record.extended);
            record.flags |= CFxExtentsCacheRecord::kExtendedStored;
        } else {
            CFxExtentsCacheRecord::fromExtents(extents, record.plain);
            record.flags |= CFxExtentsCacheRecord::kPlainStored;
        }
        // Set after the box and its own bit are written, since the lookup above reads the record
        // only when this flag is present.
        context->SetFlags(context->GetFlags() | CFxObjectCtx::kHasExtentsCache);
        // Reached only when a box was stored; on the other paths the registration ends without
        // keep().
        registration->keep();
    }
    return eOk;
}

// Sends the object to the method for its kind. Lines, circles and polylines take no extended
// argument because they are measured in one way only.
OdResult CFxDbExtensionImpl::GetEntityExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                              bool useCache) {
    // For a block reference this does more than skip kept boxes: with the cache off,
    // GetComplexEntityExtents walks the parts even for a plain box.
    if (isModified(object))
        useCache = false;
    switch (PrenleyHelper::GetDbObjectType(object, PrenleyHelper::kDbObjectTypeGroup, typeTable(), false)) {
    case kLine:
        return GetLineExtents(object, extents);
    case kXline:
        return GetXlineExtents(object, extents, extended);
    case kRay:
        return GetRayExtents(object, extents, extended);
    case kArc:
        return GetArcExtents(object, extents, extended, useCache);
    case kCircle:
        return GetCircleExtents(object, extents, useCache);
    case kEllipse:
        return GetEllipseExtents(object, extents, extended, useCache);
    case kPolyline:
        return GetPolylineExtents(object, extents, useCache);
    case k2dPolyline:
        return Get2dPolylineExtents(object, extents, useCache);
    case k3dPolyline:
        return Get3dPolylineExtents(object, extents, useCache);
    case kSpline:
        return GetSplineExtents(object, extents, extended, useCache);
    case kBlockReference:
        return GetComplexEntityExtents(object, extents, extended, useCache);
    default:
        break;
    }
    // Here every node answer but eNotApplicable is final. A node that is out of date ends the call
    // with eInvalidExtents, where cachedCurveExtents would go on to measure.
    if (useCache) {
        const OdResult node = GetGsNodeExtents(object, extents);
        if (node != eNotApplicable)
            return node;
    }
    return fastExtents(object, extents);
}

// Works for a kind without a method of its own, because the object is drawn into a calculator that
// gathers the bounds of what it draws. The object must be open for reading.
OdResult CFxDbExtensionImpl::fastExtents(OdDbObject* object, OdGeExtents3d& extents) {
    object->assertReadEnabled();
    OdSmartPtr<OdGiContextForDbDatabase> context = OdRxObjectImpl<OdGiContextForDbDatabase>::createObject();
    // The drawing context needs the object's database before draw(), since drawing looks up
    // layers, styles and blocks through it.
    context->setDatabase(object->database());
    OdGiFastExtCalcPtr calculator = OdRxObjectImpl<OdGiFastExtCalc>::createObject();
    calculator->setContext(context);
    calculator->draw(object);
    calculator->getExtents(extents);
    return extents.isValidExtents() ? eOk : eInvalidExtents;
}

// The codes keep three cases apart for the callers: eNotApplicable for no stored box, eNullExtents
// for an object known to draw nothing, and eInvalidExtents for a box that is stale or not valid.
// In these early returns the caller's box is left untouched.
OdResult CFxDbExtensionImpl::GetGsNodeExtents(OdDbObject* object, OdGeExtents3d& extents) {
    const OdGsCache* node = object->gsNode();
    if (!node || !node->hasExtents())
        return eNotApplicable;
    // Tested before the check for staleness, so a node marked empty answers eNullExtents even when
    // it is not up to date.
    if (node->isExtentsEmpty())
        return eNullExtents;
    if (!node->isExtentsUpToDate())
        return eInvalidExtents;
    node->extents(extents);
    return extents.isValidExtents() ? eOk : eInvalidExtents;
}

// The box is emptied first, so an object of another kind returns eNotApplicable with an empty box
// and not with the caller's old values.
OdResult CFxDbExtensionImpl::GetArcExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                           bool useCache) {
    extents = OdGeExtents3d();
    const OdDbArc* arc = dynamic_cast<const OdDbArc*>(object);
    if (!arc)
        return eNotApplicable;
    return cachedCurveExtents(object, extents, extended, useCache, false, [&](OdGeExtents3d& box) {
        OdGeCircArc3d geArc;
        if (geConvertToGeObject(arc, geArc, false) != eOk ||
            !PrenleyHelper::GetGeObjectExtents(geArc, box, extended))
            return false;
        // The thickness is applied inside the measurement, so the kept box already includes it and
        // must not be extruded again on a later call.
        if (box.isValidExtents())
            addThickness(box, arc->thickness(), arc->normal());
        return true;
    });
}

// Asks for the plain box throughout, so only the plain half of the record is used.
OdResult CFxDbExtensionImpl::GetCircleExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) {
    extents = OdGeExtents3d();
    const OdDbCircle* circle = dynamic_cast<const OdDbCircle*>(object);
    if (!circle)
        return eNotApplicable;
    return cachedCurveExtents(object, extents, false, useCache, false, [&](OdGeExtents3d& box) {
        OdGeCircArc3d geArc;
        if (geConvertToGeObject(circle, geArc, false) != eOk ||
            !PrenleyHelper::GetGeObjectExtents(geArc, box, false))
            return false;
        if (box.isValidExtents())
            addThickness(box, circle->thickness(), circle->normal());
        return true;
    });
}

OdResult CFxDbExtensionImpl::GetEllipseExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                               bool useCache) {
    extents = OdGeExtents3d();
    const OdDbEllipse* ellipse = dynamic_cast<const OdDbEllipse*>(object);
    if (!ellipse)
        return eNotApplicable;
    // The change test is on here, which matters for direct calls; GetEntityExtents has already
    // made it for calls that come through the dispatcher.
    return cachedCurveExtents(object, extents, extended, useCache, true, [&](OdGeExtents3d& box) {
        OdGeEllipArc3d geArc;
        return geConvertToGeObject(ellipse, geArc, false) == eOk &&
               PrenleyHelper::GetGeObjectExtents(geArc, box, extended);
    });
}

OdResult CFxDbExtensionImpl::GetSplineExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                              bool useCache) {
    extents = OdGeExtents3d();
    // The cast only checks the kind; the curve to measure is made from the object itself.
    if (!dynamic_cast<const OdDbSpline*>(object))
        return eNotApplicable;
    return cachedCurveExtents(object, extents, extended, useCache, true, [&](OdGeExtents3d& box) {
        // The auto pointer releases the temporary curve on each way out. A null curve makes the
        // measurement fail, which reaches the caller as eNotApplicable.
        CFxSislCurveAutoPtr curve(PrenleyHelper::CreateSislObjectFromDbObject(object, false));
        return curve && PrenleyHelper::GetSislObjectExtents(curve.get(), box, extended);
    });
}

OdResult CFxDbExtensionImpl::GetPolylineExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) {
    extents = OdGeExtents3d();
    const OdDbPolyline* polyline = dynamic_cast<const OdDbPolyline*>(object);
    if (!polyline)
        return eNotApplicable;
    return cachedCurveExtents(object, extents, false, useCache, true,
                              [&](OdGeExtents3d& box) { return thickPolylineBox(polyline, box); });
}

OdResult CFxDbExtensionImpl::Get2dPolylineExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) {
    extents = OdGeExtents3d();
    const OdDb2dPolyline* polyline = dynamic_cast<const OdDb2dPolyline*>(object);
    if (!polyline)
        return eNotApplicable;
    return cachedCurveExtents(object, extents, false, useCache, true,
                              [&](OdGeExtents3d& box) { return thickPolylineBox(polyline, box); });
}

OdResult CFxDbExtensionImpl::Get3dPolylineExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) {
    extents = OdGeExtents3d();
    const OdDb3dPolyline* polyline = dynamic_cast<const OdDb3dPolyline*>(object);
    if (!polyline)
        return eNotApplicable;
    // Measured without the extrusion step, as a 3D polyline has neither a thickness nor a single
    // normal.
    return cachedCurveExtents(object, extents, false, useCache, true,
                              [&](OdGeExtents3d& box) { return polylineBox(polyline, box); });
}

// No cache takes part, because two end points cost less than a lookup. A line from (0,0,0) to
// (4,0,0) with thickness 2 along (0,0,1) gives a box up to (4,0,2). A line of zero length still
// gives a valid box of one point.
OdResult CFxDbExtensionImpl::GetLineExtents(OdDbObject* object, OdGeExtents3d& extents) {
    extents = OdGeExtents3d();
    const OdDbLine* line = dynamic_cast<const OdDbLine*>(object);
    if (!line)
        return eNotApplicable;
    extents.addPoint(line->startPoint());
    extents.addPoint(line->endPoint());
    addThickness(extents, line->thickness(), line->normal());
    return eOk;
}

// Rays and xlines are unbounded: their plain box does not exist, and their extended box is the
// piece from the base point one unit along the direction.
template <class Unbounded>
static OdResult unboundedExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended) {
    extents = OdGeExtents3d();
    const Unbounded* line = dynamic_cast<const Unbounded*>(object);
    if (!line)
        return eNotApplicable;
    // Inside a block whose parts are walked for a plain box, this code stops the walk, so the
    // whole reference then has no plain box.
    if (!extended)
        return eInvalidExtents;
    extents.addPoint(line->basePoint());
    // Normalized so that the piece is one unit long: base (1,1,0) with direction (0,1,0) gives the
    // box from (1,1,0) to (1,2,0).
    extents.addPoint(line->basePoint() + line->unitDir().normal());
    return eOk;
}

OdResult CFxDbExtensionImpl::GetRayExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended) {
    return unboundedExtents<OdDbRay>(object, extents, extended);
}

OdResult CFxDbExtensionImpl::GetXlineExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended) {
    return unboundedExtents<OdDbXline>(object, extents, extended);
}

// Returns the filter's count; the caller takes 0 to mean a reference that has nothing to measure.
int CFxDbExtensionImpl::collectParts(const CFxDetailedSubentPath& path, CFxSubentPaths& parts) {
    return FxSelectionSetHelper::FilterObjectByAperture(
        0, nullptr, path, FxSelectionSetHelper::kCollectBlockParts, parts, OdGePoint3d::kOrigin,
        OdGeTol(0.0, 0.0), 0.0, false, true);
}

OdResult CFxDbExtensionImpl::GetComplexEntityExtents(OdDbObject* object, OdGeExtents3d& extents,
                                                     bool extended, bool useCache) {
    OdDbEntity* entity = dynamic_cast<OdDbEntity*>(object);
    if (!entity)
        return eNotApplicable;
    // A plain box with the cache allowed is left to the kernel. This comes before the change test
    // below, so a direct caller gets the kernel's answer for a changed object too.
    if (!extended && useCache)
        return entity->getGeomExtents(extents);
    extents = OdGeExtents3d();
    if (isModified(object))
        useCache = false;
    // Tested before the guard raises the count, so a refused call leaves the count as it was.
    if (g_nesting >= kMaxNesting)
        return eNotApplicable;
    NestingGuard nesting;

    CFxDetailedSubentPath path;
    // An object in a database is named by its id. One not yet added has a null id, so the path
    // must carry the object itself.
    if (!object->objectId().isNull()) {
        CFxSubentPathPtr ids = OdRxObjectImpl<CFxSubentPath>::createObject();
        ids->set(OdDbFullSubentPath(object->objectId(), OdDb::kNullSubentType, 0), nullptr, nullptr, 0);
        path = CFxDetailedSubentPath(ids.get());
    } else {
        CFxSubentRxPathPtr objects = OdRxObjectImpl<CFxSubentRxPath>::createObject();
        OdArray<OdRxObjectPtr> list;
        list.append(OdRxObjectPtr(object));
        OdArray<int> indices;
        indices.append(-1);
        objects->set(list, indices, nullptr);
        path = CFxDetailedSubentPath(objects.get());
    }
    CFxSubentPaths parts;
    // An empty block is not a failure: an enclosing walk skips the eNullExtents and goes on with
    // its other parts.
    if (collectParts(path, parts) == 0 || parts.isEmpty())
        return eNullExtents;

    bool measured = false, missing = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        OdDbEntityPtr part = OdDbEntity::cast(parts.at(i)->objectId(2).openObject(OdDb::kForRead));
        // A part that cannot be opened as an entity does not stop the loop, but it decides the
        // result afterwards.
        if (part.isNull()) {
            missing = true;
            continue;
        }
        OdGeExtents3d partBox;
        // A part that is itself a block reference comes back into this method through the
        // dispatcher, one nesting level deeper.
        const OdResult res = GetEntityExtents(part.get(), partBox, extended, useCache);
        if (res == eNullExtents)
            continue;
        // The first part that fails ends the walk with its own code, since a box without that part
        // would be too small.
        if (res != eOk)
            return res;
        // Parts are measured in their block's coordinates.
        if (const OdGeMatrix3d* xform = parts.at(i)->subentPathTransform())
            partBox.transformBy(*xform);
        // It is the box that was transformed, not the part, so a rotation can make it larger than
        // the part needs: a 1 by 1 box turned by 45 degrees becomes about 1.41 by 1.41.
        extents.addExt(partBox);
        measured = true;
    }
    // Comes before the test for measured parts: with one part missing, the union of the others
    // does not describe the whole reference and is not reported as good.
    if (missing)
        return eNotApplicable;
    if (measured)
        return extents.isValidExtents() ? eOk : eInvalidExtents;
    // Reached when the parts all answered eNullExtents, so the reference as a whole draws nothing.
    return eNullExtents;
}
