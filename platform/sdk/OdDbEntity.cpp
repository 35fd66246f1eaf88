/*
 * Carries the properties that entities have in common (layer, colour, linetype, visibility,
 * hyperlink) through DXF filing, audit and drawing, and answers snap, intersection and extents
 * queries for them. The geometry comes from virtual hooks: a kind supplies pieces through
 * getCurveSegments and, where those pieces are chords, the curves behind them through
 * getSmoothCurve or getSmoothCurves. Snapping and intersecting search the pieces first and use the
 * smooth curve to move the result off the chords. The base hooks give nothing or eNotApplicable,
 * so a kind overrides just what it supports.
 */
#include "OdDbEntity.h"

#include "OdDbTransformOverrule.h"

#include "OdDbAuditInfo.h"
#include "OdDbDatabase.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTables.h"
#include "OdGePlane.h"
#include "OdGeSamplingBudget.h"
#include "OdGeSmoothCurve.h"
#include "OdGiExtentsSink.h"
#include "OdGiSinkWorldDraw.h"
#include "OdWorkAnswer.h"

#include <cmath>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbEntity, OdDbObject)

void OdDbEntity::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbEntity"));
    // The layer has a field macro of its own so that its group goes out before the colour, with
    // the remaining fields after it.
    ODDB_ENTITY_LAYER_FIELD(ODDB_FIELD_OUT)
    filer->wrInt16(62, m_colorIndex);
    // Zero stands for no true colour, and then group 420 is left out. The mask files the low 24
    // bits alone: a stored 0xC2FF8000 goes out as 0xFF8000, or 16744448.
    if (m_trueColor != 0)
        filer->wrInt32(420, OdInt32(m_trueColor & 0xFFFFFF));
    ODDB_ENTITY_FIELDS(ODDB_FIELD_OUT)
    if (m_visibility == OdDb::kInvisible)
        filer->wrInt16(60, OdInt16(OdDb::kInvisible));
}

OdResult OdDbEntity::dxfInFields(OdDbDxfFiler* filer) {
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    // The answer is ignored on purpose of reading both forms: a marker that is there gets
    // consumed, and groups that come without one are read by the same loop.
    filer->atSubclassData(ODDB_MARKER("AcDbEntity"));
    // Read back into a kept object (undo), a missing group 60 makes it visible again, and a
    // missing group 420 takes the true colour away.
    m_visibility = OdDb::kVisible;
    m_trueColor = 0;
    // The loop ends ahead of the next subclass marker, object or extended data, which leaves those
    // groups for the derived class or the caller. Codes not handled here are dropped by the
    // default case, since nextItem has already stepped onto them.
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
            ODDB_ENTITY_LAYER_FIELD(ODDB_FIELD_IN)
            ODDB_ENTITY_FIELDS(ODDB_FIELD_IN)
        case 62:
            // Unlike the two members reset above, the index keeps its present value when group 62
            // is missing; dxfOutFields writes that group unconditionally.
            m_colorIndex = filer->rdInt16();
            break;
        case 420:
            m_trueColor = odCmTrueColor(filer->rdInt32());
            break;
        case 60:
            // Any value other than the invisible one reads as visible, so an unexpected number
            // can't put a third state into the member.
            m_visibility = filer->rdInt16() == OdDb::kInvisible ? OdDb::kInvisible : OdDb::kVisible;
            break;
        default:
            break;
        }
    }
    return eOk;
}

namespace {
// Erased records are opened too, so an entity on an erased layer still gives that layer's name.
// The result is empty when the id opens to no symbol table record.
OdString recordName(const OdDbObjectId& id) {
    OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
    return rec ? rec->getName() : OdString();
}

// The reverse of recordName, but strict: a missing database or an unknown name throws instead of
// giving a null id. The callers pass a null table id when they have no database, so that test must
// stay ahead of opening the table.
OdDbObjectId recordId(OdDbDatabase* db, const OdDbObjectId& tableId, const OdString& name) {
    if (!db)
        throw OdError(eNoDatabase);
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.safeOpenObject());
    OdDbObjectId id = table->getAt(name);
    if (id.isNull())
        throw OdError(eKeyNotFound);
    return id;
}
} // namespace

// A true colour, when set, wins over the index; the index alone counts when m_trueColor is 0.
OdCmColor OdDbEntity::color() const {
    assertReadEnabled();
    OdCmColor color;
    if (m_trueColor != 0)
        color.setColor(m_trueColor);
    else
        color.setColorIndex(m_colorIndex);
    return color;
}

// Both members are written together. Clearing the true colour for an indexed colour is what lets
// color() fall back to the new index; a leftover value would hide it.
void OdDbEntity::setColor(const OdCmColor& color) {
    assertWriteEnabled();
    m_colorIndex = static_cast<OdInt16>(color.colorIndex());
    m_trueColor = color.isByColor() ? color.color() : 0;
}

OdString OdDbEntity::layer() const {
    return recordName(layerId());
}

// The name is resolved before the overload that takes an id is called, so an unknown name throws
// while the entity still has its old layer.
void OdDbEntity::setLayer(const OdString& name) {
    setLayer(recordId(database(), database() ? database()->getLayerTableId() : OdDbObjectId(), name));
}

OdString OdDbEntity::linetype() const {
    return recordName(linetypeId());
}

void OdDbEntity::setLinetype(const OdString& name) {
    setLinetype(recordId(database(), database() ? database()->getLinetypeTableId() : OdDbObjectId(), name));
}

// A null argument means the entity's own database. With neither, it throws before anything is
// changed.
void OdDbEntity::setDatabaseDefaults(OdDbDatabase* db) {
    if (!db)
        db = database();
    if (!db)
        throw OdError(eNoDatabase);
    assertWriteEnabled();
    m_layerId = db->getCLAYER();
    m_linetypeId = db->getCELTYPE();
    // Colour and line weight are set to ByLayer rather than read from the database, while layer,
    // linetype and linetype scale are its current ones. Visibility is not touched.
    m_colorIndex = kOdColorByLayer;
    m_trueColor = 0;
    m_linetypeScale = db->getCELTSCALE();
    m_lineWeight = OdDb::kLnWtByLayer;
}

// The layer and linetype ids are taken over as they are, with no lookup by name, so both entities
// should belong to the same database. Visibility is copied as well: an invisible source makes this
// entity invisible.
void OdDbEntity::setPropertiesFrom(const OdDbEntity* other) {
    other->assertReadEnabled();
    assertWriteEnabled();
    m_layerId = other->m_layerId;
    m_colorIndex = other->m_colorIndex;
    m_trueColor = other->m_trueColor;
    m_linetypeId = other->m_linetypeId;
    m_linetypeScale = other->m_linetypeScale;
    m_lineWeight = other->m_lineWeight;
    m_visibility = other->m_visibility;
}

namespace {
const char* const kHyperlinkApp = "PE_URL";

// Does nothing without a database or when the name is registered already, so it can be called
// before each write of extended data.
void registerApp(OdDbDatabase* db, const OdString& name) {
    if (!db || db->isRegAppRegistered(name))
        return;
    OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
    record->setName(name);
    OdDbSymbolTable::cast(db->getRegAppTableId().safeOpenObject(OdDb::kForWrite))->add(record);
}
} // namespace

// The section starts with the application name, so the address is the item after it. A missing
// section, an empty one or a first item that is not text gives an empty string.
OdString OdDbEntity::hyperlink() const {
    const OdResBufPtr section = xData(OdString(kHyperlinkApp));
    const OdResBufPtr first = section ? section->next() : OdResBufPtr();
    return first && first->restype() == OdResBuf::kDxfXdAsciiString ? first->getString() : OdString();
}

// Rebuilds the whole section and hands it to setXData in one go. With old items PE_URL, "a",
// "note" and the new address "b", the chain becomes PE_URL, "b", "note". An empty address leaves
// the application name standing alone, with no values after it.
void OdDbEntity::setHyperlink(const OdString& url) {
    const OdString app(kHyperlinkApp);
    assertWriteEnabled();
    // With no address to set and no section present there is nothing to change, so the extended
    // data is left alone.
    if (url.isEmpty() && xData(app).isNull())
        return;
    OdResBufPtr head = OdResBuf::newRb(OdResBuf::kDxfRegAppName, app);
    if (!url.isEmpty()) {
        // The address replaces the first text of the section; the rest of it stays.
        const OdResBufPtr old = xData(app);
        // Steps past the application name, then past the old address if the next item is text.
        // What remains, possibly null, is linked behind the new address.
        OdResBufPtr rest = old ? old->next() : OdResBufPtr();
        if (rest && rest->restype() == OdResBuf::kDxfXdAsciiString)
            rest = rest->next();
        OdResBufPtr address = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, url);
        address->setNext(rest);
        head->setNext(address);
        registerApp(database(), app);
    }
    setXData(head.get());
}

// Faults are reported through the info object, not through the result: the return value is eOk
// even when some were found. A failed base audit, a missing database or a null info ends the check
// early.
OdResult OdDbEntity::audit(OdDbAuditInfo* info) {
    OdResult res = OdDbObject::audit(info);
    OdDbDatabase* db = database();
    if (res != eOk || !db || !info)
        return res;
    // An id must be valid and its object not erased to count as a usable reference.
    auto live = [](const OdDbObjectId& id) { return id.isValid() && !id.isErased(); };
    // Counts and prints the fault in all cases, but repairs it only when fixing is asked for and
    // the entity is open for write. The count of fixed errors can therefore stay below the count
    // of found ones.
    auto fault = [&](const char* what, const char* fix, auto repair) {
        info->errorsFound(1);
        info->printError(this, OdString(what), OdString("Invalid"), OdString(fix));
        if (info->fixErrors() && isWriteEnabled()) {
            repair();
            info->errorsFixed(1);
        }
    };
    // A null layer id is a fault, as it fails the test for a live one.
    if (!live(m_layerId)) {
        OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
        OdDbObjectId layer0 = layers ? layers->getAt(OdString("0")) : OdDbObjectId();
        fault("Layer", "0", [&] { setLayer(layer0); });
    }
    // A null linetype is accepted here, in contrast to the layer; just an id that is set but dead
    // is replaced by ByLayer.
    if (!m_linetypeId.isNull() && !live(m_linetypeId))
        fault("Line type", "ByLayer", [&] { setLinetype(db->getLinetypeByLayerId()); });
    return eOk;
}

// ---------------------------------------------------------------------------------------------
// Geometry shared by every kind

namespace {
const double kHalfPi = 1.57079632679489661923;

// Snap points closer than this are one.
const double kSamePoint = 1e-9;

// The view direction of a world-to-eye matrix: the eye's z axis in world coordinates.
OdGeVector3d viewDirection(const OdGeMatrix3d& worldToEye) {
    // The third row of the matrix gives a point's eye z, so as a vector it is that axis in world
    // terms; the identity gives (0, 0, 1). A zero row falls back to the world z axis, since it
    // can't be normalised.
    OdGeVector3d dir(worldToEye.entry[2][0], worldToEye.entry[2][1], worldToEye.entry[2][2]);
    return dir.isZeroLength() ? OdGeVector3d::kZAxis : dir.normal();
}

// Adds the feet of the perpendiculars from a point: at most one on a line, at most two on an arc.
void perpendicularPoints(const OdGeCurveSegment& s, const OdGePoint3d& from, OdGeUniquePoints& out) {
    if (s.kind == OdGeCurveSegment::kLine) {
        // The closest point is sought on the line extended beyond its ends and then tested. Were
        // it held to the piece, an end would pass for a foot: for a piece from x = 0 to 10 and a
        // point at x = 15, u is 1.5 and is rejected.
        double u = s.closestU(from, true);
        if (u >= -1e-12 && u <= 1.0 + 1e-12)
            out.add(s.pointAt(u));
        return;
    }
    OdGeVector3d v = from - s.center;
    // Drops the part of the vector along the normal, so that the angle is measured in the circle's
    // own plane.
    v -= s.normal * s.normal.dotProduct(v);
    // A point on the circle's axis is equally far from the whole circle and gives no direction, so
    // no foot is added.
    if (v.isZeroLength())
        return;
    double a = s.angleOf(s.center + v);
    // The near foot and the one half a turn on are both perpendicular. A negative uAtAngle means
    // that the angle lies off the arc.
    for (double angle : {a, a + 2 * kHalfPi})
        if (s.uAtAngle(angle) >= 0.0)
            out.add(s.pointAtAngle(angle));
}

// The work a snap may spend on a smooth curve, in steps of a few arithmetic operations: searching
// it whole for perpendicular and tangent points (about a millisecond; a longer curve is searched
// along the chords near the pointer), and measuring it for its middle (about what drawing it once
// costs, done once per placement).
const double kWholeCurveWork = 65536;
const double kMeasureWork = OdGeSamplingBudget::kMaxWork;

// The parameter intervals of a smooth curve's chords.
OdGeSmoothCurve::Intervals chordIntervals(const OdGeCurveSegments& chords) {
    OdGeSmoothCurve::Intervals intervals;
    intervals.reserve(chords.size());
    // The bounds are sorted because a chord may run against the parameter: one from 3 to 2 gives
    // the interval (2, 3).
    for (const OdGeCurveSegment& chord : chords)
        intervals.emplace_back(std::min(chord.param0, chord.param1), std::max(chord.param0, chord.param1));
    return intervals;
}

// Where a smooth curve crosses itself, in space or seen along a direction: the crossings of its
// chords, moved onto the curve.
void smoothSelfCrossings(const OdGeSmoothCurve& curve, const OdGeCurveSegments& chords,
                         const OdGeVector3d* direction, OdGeUniquePoints& out) {
    // The plane is handed on only when there is a direction; otherwise the z axis here is just a
    // filler.
    const OdGePlane view(OdGePoint3d::kOrigin, direction ? *direction : OdGeVector3d::kZAxis);
    OdGePoint3dArray found;
    OdGeCurveSegmentOps::selfIntersections(chords, direction ? &view : nullptr, found);
    // Flattens a point along the view by removing its component in that direction, which has to be
    // of unit length. Seen along z, (3, 4, 5) becomes (3, 4, 0).
    auto seen = [&](const OdGePoint3d& p) {
        return direction ? p - *direction * direction->dotProduct(p.asVector()) : p;
    };
    for (unsigned k = 0; k < found.size(); ++k) {
        // The two chords that pass through the crossing as it is seen, not next to each other.
        const OdGePoint3d at = seen(found[k]);
        std::vector<double> params;
        size_t last = 0;
        for (size_t i = 0; i < chords.size() && params.size() < 2; ++i) {
            const OdGeCurveSegment chord = OdGeCurveSegment::line(seen(chords[i].p0), seen(chords[i].p1));
            const double u = chord.closestU(at);
            // The tolerance grows with the distance from the origin: 1000 units out it is about
            // 1e-6. The second chord must be at least two places after the first, because
            // neighbours share an end point and would look like a crossing there.
            if (chord.pointAt(u).distanceTo(at) <= 1e-9 * (1.0 + at.asVector().length()) &&
                (params.empty() || i > last + 1)) {
                params.push_back(chords[i].paramAt(u));
                last = i;
            }
        }
        if (params.size() < 2)
            continue;
        // The chord parameters are starting values; refineCrossing takes both and moves them onto
        // the crossing of the curve with itself.
        double s = params[0], t = params[1];
        // Both ends of a crossing must stay apart: one point of the curve meets itself anywhere.
        const double apart = 1e-9 * (curve.endParam() - curve.startParam());
        if (OdGeSmoothCurve::refineCrossing(curve, s, curve, t, direction) && std::fabs(s - t) > apart)
            out.add(curve.pointAt(s));
    }
}

void smoothSnapPoints(const OdGeSmoothCurve& curve, const OdGeCurveSegments& chords, OdDb::OsnapMode mode,
                      const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint, const OdGeMatrix3d& toEye,
                      OdGeUniquePoints& out) {
    // Two search ranges are prepared: the stretches under the chords passed in, and the whole
    // curve if its intervals fit the work limit. With an evaluation work of 64, for instance, the
    // limit is 65536 / 64 = 1024 intervals. Beyond it the search stays with the chords.
    const OdGeSmoothCurve::Intervals near = chordIntervals(chords);
    OdGeSmoothCurve::Intervals whole;
    const OdGeSmoothCurve::Intervals& searched =
        curve.wholeIntervals(size_t(kWholeCurveWork / curve.evaluationWork()), whole) ? whole : near;
    std::vector<double> params;
    OdGePoint3d point;
    switch (mode) {
    case OdDb::kOsModeEnd:
        if (!curve.isClosed()) {
            out.add(curve.pointAt(curve.startParam()));
            out.add(curve.pointAt(curve.endParam()));
        }
        break;
    // This call fills the same list that searched may refer to. That does no harm in this mode,
    // which doesn't use searched, but a mode that needs both must keep them apart.
    case OdDb::kOsModeMid:
        // Eight points of each interval measure its length.
        if (curve.wholeIntervals(size_t(kMeasureWork / (8 * curve.evaluationWork())), whole) &&
            curve.midPoint(point))
            out.add(point);
        break;
    case OdDb::kOsModeCen:
        if (curve.center(point))
            out.add(point);
        break;
    case OdDb::kOsModeQuad: {
        std::vector<OdGePoint3d> quadrants;
        curve.quadrants(quadrants);
        for (const OdGePoint3d& q : quadrants)
            out.add(q);
        break;
    }
    // This mode and the tangent one just collect parameters; the loop after the switch turns them
    // into points.
    case OdDb::kOsModePerp:
        curve.perpendicularParams(lastPoint, searched, params);
        break;
    case OdDb::kOsModeTan: {
        // Seen along the normal of the curve's plane, or along the view for a curve in none.
        const OdGeVector3d normal = curve.normal();
        curve.tangentParams(lastPoint, normal.isZeroLength() ? viewDirection(toEye) : normal, searched,
                            params);
        break;
    }
    case OdDb::kOsModeNear: {
        double t = 0.0;
        // Uses the stretches under the chords, not the whole curve, so the nearest point stays on
        // the part that was passed in.
        if (curve.closestParam(pickPoint, near, t))
            out.add(curve.pointAt(t));
        break;
    }
    case OdDb::kOsModeIntersec:
        smoothSelfCrossings(curve, chords, nullptr, out);
        break;
    case OdDb::kOsModeApint: {
        const OdGeVector3d direction = viewDirection(toEye);
        smoothSelfCrossings(curve, chords, &direction, out);
        break;
    }
    default:
        break;
    }
    for (const double t : params)
        out.add(curve.pointAt(t));
}

void tangentPoints(const OdGeCurveSegment& s, const OdGePoint3d& from, OdGeUniquePoints& out) {
    if (s.kind != OdGeCurveSegment::kArc)
        return;
    // As for perpendiculars, the point is first brought into the circle's plane.
    OdGeVector3d v = from - s.center;
    v -= s.normal * s.normal.dotProduct(v);
    double d = v.length();
    if (d <= s.radius * (1.0 + 1e-12))
        return; // from inside the circle there is no tangent
    // The tangent points lie symmetrically about the direction to the point, at the angle whose
    // cosine is radius / distance. With radius 5 and distance 10 the spread is 60 degrees to
    // either side. The test above keeps the quotient below 1, within the range of acos.
    double a = s.angleOf(s.center + v), spread = std::acos(s.radius / d);
    for (double angle : {a + spread, a - spread})
        if (s.uAtAngle(angle) >= 0.0)
            out.add(s.pointAtAngle(angle));
}
} // namespace

// Draws the entity into a sink that gathers extents, so the answer follows what the entity draws.
// Invisible drawing is switched on so that a hidden entity has extents too. When nothing valid was
// drawn, the caller's extents stay as they were.
OdResult OdDbEntity::getGeomExtents(OdGeExtents3d& extents) const {
    assertReadEnabled();
    OdGiExtentsSink sink;
    OdGiSinkWorldDraw draw(&sink);
    draw.setDrawInvisible(true);
    draw.drawAll(this);
    if (!sink.extents().isValidExtents())
        return eInvalidExtents;
    extents = sink.extents();
    return eOk;
}

// The first applicable transform overrule takes the call over and no later one is asked. Without
// one, the kind's own subExplode does the work.
OdResult OdDbEntity::explode(OdRxObjectPtrArray& entitySet) const {
    assertReadEnabled();
    if (OdRxOverrule::isOverruling())
        for (const OdRxOverrulePtr& overrule : OdRxOverrule::overrulesFor(isA()))
            if (OdDbTransformOverrule* transform = dynamic_cast<OdDbTransformOverrule*>(overrule.get()))
                if (transform->isApplicable(this))
                    return transform->explode(this, entitySet);
    return subExplode(entitySet);
}

OdResult OdDbEntity::subExplode(OdRxObjectPtrArray&) const {
    return eNotApplicable;
}

OdResult OdDbEntity::transformBy(const OdGeMatrix3d&) {
    return eNotApplicable;
}

// Transforms a clone and leaves this entity alone. The output pointer is set only on eOk, so after
// a failure it still holds what the caller had in it.
OdResult OdDbEntity::getTransformedCopy(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const {
    OdDbEntityPtr c = OdDbEntity::cast(clone());
    if (!c)
        return eNotApplicable;
    OdResult res = c->transformBy(xform);
    if (res == eOk)
        copy = c;
    return res;
}

OdResult OdDbEntity::getGripPoints(OdGePoint3dArray&) const {
    return eNotApplicable;
}

OdResult OdDbEntity::moveGripPointsAt(const OdIntArray&, const OdGeVector3d&) {
    return eNotApplicable;
}

// Without an override there are no pieces, so curve snaps and intersectWith find nothing on the
// entity.
void OdDbEntity::getCurveSegments(OdGeCurveSegments&, OdGsMarker) const {}

void OdDbEntity::getInsertionPoints(OdGePoint3dArray&) const {}

void OdDbEntity::getNodePoints(OdGePoint3dArray&) const {}

bool OdDbEntity::getSmoothCurve(OdGeSmoothCurve&) const {
    return false;
}

// For kinds with several smooth curves: a piece's curve number is an index into this list, so the
// two overrides must agree on the order.
void OdDbEntity::getSmoothCurves(std::vector<OdGeSmoothCurve>&) const {}

OdResult OdDbEntity::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                                    const OdGePoint3d& lastPoint, const OdGeMatrix3d& xWorldToEye,
                                    OdGePoint3dArray& snapPoints) const {
    assertReadEnabled();
    // Insertion points and nodes come from hooks of their own and need no curve pieces; the marker
    // and the view play no part in them.
    if (mode == OdDb::kOsModeIns || mode == OdDb::kOsModeNode) {
        OdGePoint3dArray own;
        if (mode == OdDb::kOsModeIns)
            getInsertionPoints(own);
        else
            getNodePoints(own);
        OdGeUniquePoints unique(snapPoints, kSamePoint);
        for (unsigned i = 0; i < own.size(); ++i)
            unique.add(own[i]);
        return eOk;
    }
    OdGeCurveSegments segs;
    getCurveSegments(segs, marker);
    OdGeSmoothCurve smooth;
    if (getSmoothCurve(smooth)) {
        curveSnapPoints(segs, mode, pickPoint, lastPoint, xWorldToEye, snapPoints, &smooth);
        return eOk;
    }
    // A run of pieces for each smooth curve they are chords of, and for those of their own; the
    // nearest point is the one of the run nearest the pick point.
    std::vector<OdGeSmoothCurve> curves;
    getSmoothCurves(curves);
    const unsigned first = snapPoints.size();
    // Groups neighbouring pieces with the same curve number. Numbers -1, -1, 0, 0, 1 give the runs
    // [0, 2), [2, 4) and [4, 5). The pieces of a curve must be next to each other, or it is
    // handled as separate runs.
    for (size_t from = 0, to = 0; from < segs.size(); from = to) {
        while (to < segs.size() && segs[to].curve == segs[from].curve)
            ++to;
        const int32_t curve = segs[from].curve;
        // A negative number, or one beyond the list, marks pieces that stand for themselves; they
        // are snapped to without a smooth curve.
        const bool chords = curve >= 0 && size_t(curve) < curves.size();
        curveSnapPoints(
            OdGeCurveSegments(segs.begin() + std::ptrdiff_t(from), segs.begin() + std::ptrdiff_t(to)), mode,
            pickPoint, lastPoint, xWorldToEye, snapPoints, chords ? &curves[size_t(curve)] : nullptr);
    }
    // Each run may have added its own nearest point, so the closest of them is kept. Counting from
    // first protects the points the caller already had in the array.
    if (mode == OdDb::kOsModeNear && snapPoints.size() > first + 1) {
        unsigned best = first;
        for (unsigned k = first + 1; k < snapPoints.size(); ++k)
            if (snapPoints[k].distanceTo(pickPoint) < snapPoints[best].distanceTo(pickPoint))
                best = k;
        // Copied out before the resize, which cuts off the element it comes from.
        const OdGePoint3d nearest = snapPoints[best];
        snapPoints.resize(first);
        snapPoints.append(nearest);
    }
    return eOk;
}

void OdDbEntity::curveSnapPoints(const OdGeCurveSegments& segs, OdDb::OsnapMode mode,
                                 const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                 const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints,
                                 const OdGeSmoothCurve* smooth) {
    OdGeUniquePoints unique(snapPoints, kSamePoint);
    // With a smooth curve the pieces are merely its chords, whose ends and middles mean nothing to
    // the user, so this path never goes on to the piece search below. Without any chords the curve
    // is not searched.
    if (smooth && !smooth->isNull()) {
        if (!segs.empty())
            smoothSnapPoints(*smooth, segs, mode, pickPoint, lastPoint, xWorldToEye, unique);
        return;
    }
    switch (mode) {
    case OdDb::kOsModeEnd:
        // A full circle closes on itself, so its formal start and end are not offered.
        for (const OdGeCurveSegment& s : segs)
            if (!s.isFullCircle()) {
                unique.add(s.startPoint());
                unique.add(s.endPoint());
            }
        break;
    case OdDb::kOsModeMid:
        for (const OdGeCurveSegment& s : segs)
            if (!s.isFullCircle() && !s.isDegenerate())
                unique.add(s.midPoint());
        break;
    case OdDb::kOsModeCen:
        for (const OdGeCurveSegment& s : segs)
            if (s.kind == OdGeCurveSegment::kArc && !s.isDegenerate())
                unique.add(s.center);
        break;
    case OdDb::kOsModeQuad:
        // Tries the angles 0, 90, 180 and 270 degrees and keeps those on the arc: an arc covering
        // 0 to 100 degrees gives two points.
        for (const OdGeCurveSegment& s : segs)
            if (s.kind == OdGeCurveSegment::kArc && !s.isDegenerate())
                for (int k = 0; k < 4; ++k)
                    if (s.uAtAngle(k * kHalfPi) >= 0.0)
                        unique.add(s.pointAtAngle(k * kHalfPi));
        break;
    // Crossings in this mode and the next are appended straight to snapPoints instead of going
    // through unique.
    case OdDb::kOsModeIntersec:
        OdGeCurveSegmentOps::selfIntersections(segs, nullptr, snapPoints);
        break;
    case OdDb::kOsModeApint: {
        OdGePlane view(OdGePoint3d::kOrigin, viewDirection(xWorldToEye));
        OdGeCurveSegmentOps::selfIntersections(segs, &view, snapPoints);
        break;
    }
    case OdDb::kOsModePerp:
        for (const OdGeCurveSegment& s : segs)
            if (!s.isDegenerate())
                perpendicularPoints(s, lastPoint, unique);
        break;
    case OdDb::kOsModeTan:
        for (const OdGeCurveSegment& s : segs)
            if (!s.isDegenerate())
                tangentPoints(s, lastPoint, unique);
        break;
    case OdDb::kOsModeNear: {
        bool found = false;
        OdGePoint3d best;
        // Compares the nearest point of each piece and keeps one for the whole run. The strict
        // comparison lets the earlier piece win a tie.
        for (const OdGeCurveSegment& s : segs) {
            OdGePoint3d p = s.pointAt(s.closestU(pickPoint));
            if (!found || p.distanceTo(pickPoint) < best.distanceTo(pickPoint))
                best = p;
            found = true;
        }
        if (found)
            snapPoints.append(best);
        break;
    }
    default:
        break; // node, parallel, extension: nothing on these kinds
    }
}

namespace {
// The curve a chain stands for near a point on it (seen along the direction, where one is given):
// the smooth curve the chain's chords are of, at the parameter of the chord through the point; or
// the chain's piece there as a curve of its own, a line running on beyond its ends and an arc round
// its whole circle, as an extended crossing may lie there.
bool curveAt(const OdGeCurveSegments& chain, const OdGeSmoothCurve* smooth, const OdGePoint3d& at,
             const OdGeVector3d* along, OdGeSmoothCurve& curve, double& param) {
    auto seen = [&](const OdGePoint3d& p) {
        return along ? p - *along * along->dotProduct(p.asVector()) : p;
    };
    const OdGeCurveSegment* nearest = nullptr;
    double best = HUGE_VAL, u = 0.0;
    for (const OdGeCurveSegment& s : chain) {
        // A line is flattened before its closest point is sought, because the nearest place as
        // seen can differ from the nearest in space. Extension beyond the ends is allowed only
        // without a smooth curve, since a chord's extension is no part of that curve.
        const double su = s.kind == OdGeCurveSegment::kLine
                              ? OdGeCurveSegment::line(seen(s.p0), seen(s.p1)).closestU(seen(at), !smooth)
                              : s.closestU(at, !smooth);
        const double distance = seen(s.pointAt(su)).distanceTo(seen(at));
        if (distance < best) {
            best = distance;
            nearest = &s;
            u = su;
        }
    }
    if (!nearest || nearest->isDegenerate())
        return false;
    // The position along the chord is translated to the curve's own parameter, which is close
    // enough to start refining from.
    if (smooth) {
        curve = *smooth;
        param = nearest->paramAt(u);
        return true;
    }
    OdGeCurveSegment piece = *nearest;
    if (piece.kind == OdGeCurveSegment::kLine) {
        // Rebuilds the line one piece length to either side of the crossing, which puts it at the
        // middle, parameter 0.5. A crossing at u = 1.5, beyond the end, gives a line from 0.5 to
        // 2.5.
        piece = OdGeCurveSegment::line(nearest->pointAt(u - 1.0), nearest->pointAt(u + 1.0));
        param = 0.5;
    } else {
        piece.sweep = 4.0 * kHalfPi; // the whole circle
        // Measured after the sweep is widened, because the parameter is a fraction of the sweep.
        param = piece.uAtAngle(piece.angleOf(nearest->pointAt(u)));
    }
    curve = OdGeSmoothCurve::segment(piece);
    return true;
}

// Both forms of intersectWith: the curve pieces of the two entities crossed, extended as asked
// and, with a plane, projected onto it first. Where one of them is an ellipse or a spline, whose
// pieces are chords, each crossing is moved onto the curves themselves.
OdResult intersectEntities(const OdDbEntity& self, const OdDbEntity* other, OdDb::Intersect intType,
                           const OdGePlane* projPlane, OdGePoint3dArray& points, OdGsMarker thisGsMarker,
                           OdGsMarker otherGsMarker) {
    if (!other)
        return eNullObjectPointer;
    OdGeCurveSegments a, b;
    self.getCurveSegments(a, thisGsMarker);
    other->getCurveSegments(b, otherGsMarker);
    bool extendThis = intType == OdDb::kExtendThis || intType == OdDb::kExtendBoth;
    bool extendArg = intType == OdDb::kExtendArg || intType == OdDb::kExtendBoth;
    OdGeSmoothCurve smoothA, smoothB;
    const bool hasA = self.getSmoothCurve(smoothA), hasB = other->getSmoothCurve(smoothB);
    // Remembers where the new crossings start, so that points already in the caller's array are
    // not refined.
    const unsigned first = points.size();
    OdGeCurveSegmentOps::intersectChains(a, b, extendThis, extendArg, projPlane, points);
    // When neither entity has a smooth curve, the crossings of the pieces are final.
    if (!hasA && !hasB)
        return eOk;
    const OdGeVector3d along = projPlane ? projPlane->normal() : OdGeVector3d();
    for (unsigned k = first; k < points.size(); ++k) {
        OdGeSmoothCurve curveA, curveB;
        double s = 0.0, t = 0.0;
        // The point is looked up on this entity in space, but on the other one as seen along the
        // plane's normal, where the two may lie at different depths. If any of the three steps
        // fails, the crossing of the chords stays in place.
        if (curveAt(a, hasA ? &smoothA : nullptr, points[k], nullptr, curveA, s) &&
            curveAt(b, hasB ? &smoothB : nullptr, points[k], projPlane ? &along : nullptr, curveB, t) &&
            OdGeSmoothCurve::refineCrossing(curveA, s, curveB, t, projPlane ? &along : nullptr))
            points[k] = curveA.pointAt(s);
    }
    return eOk;
}
} // namespace

OdResult OdDbEntity::intersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                   OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const {
    // A null argument skips the access check, so the caller gets eNullObjectPointer whatever state
    // this entity is in.
    if (other)
        assertReadEnabled();
    return intersectEntities(*this, other, intType, nullptr, points, thisGsMarker, otherGsMarker);
}

OdResult OdDbEntity::intersectWith(const OdDbEntity* other, OdDb::Intersect intType,
                                   const OdGePlane& projPlane, OdGePoint3dArray& points,
                                   OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const {
    if (other)
        assertReadEnabled();
    return intersectEntities(*this, other, intType, &projPlane, points, thisGsMarker, otherGsMarker);
}

OdDbEntityPtr OdDbEntity::subentPtr(const OdDbFullSubentPath&) const {
    return OdDbEntityPtr();
}

OdUInt32 OdDbEntity::setAttributes(OdGiDrawableTraits* traits) const {
    assertReadEnabled();
    // The traits may be null; the flags are returned all the same. Index and true colour are both
    // passed on, without the choice that color() makes between them.
    if (traits) {
        traits->setColor(static_cast<OdUInt16>(m_colorIndex));
        traits->setTrueColor(m_trueColor);
        traits->setLayer(m_layerId);
        traits->setLineType(m_linetypeId);
    }
    // An invisible entity is flagged, not held back here, which leaves the decision to the drawing
    // side; getGeomExtents relies on that.
    return m_visibility == OdDb::kInvisible ? kDrawableIsAnEntity | kDrawableIsInvisible
                                            : kDrawableIsAnEntity;
}

void OdDbEntity::eraseOwnedEntities(const std::vector<OdDbObjectId>& owned, bool erasing) {
    // A million vertices take a while: the work answers between two (odWorkStep). Should the one
    // who answers end the work there, those done so far are put back before it ends, so that the
    // entity and what it owns stay as they were.
    std::vector<OdDbObjectId> done;
    try {
        for (const OdDbObjectId& id : owned) {
            // Objects already in the wanted state are passed over and never enter done. If A is
            // live, B erased and C live, and the work ends at C while erasing, only A is put back
            // and B stays erased.
            if (id.isNull() || id.isErased() == erasing)
                continue;
            // Stands before the object is opened, so an exception thrown here finds no object half
            // changed.
            odWorkStep();
            // Erased objects have to be opened too, or bringing them back would find nothing to
            // open.
            if (OdDbObjectPtr sub = id.openObject(OdDb::kForWrite, true)) {
                sub->erase(erasing);
                done.push_back(id);
            }
        }
    } catch (...) {
        for (const OdDbObjectId& id : done)
            if (OdDbObjectPtr sub = id.openObject(OdDb::kForWrite, true))
                sub->erase(!erasing);
        // The exception goes on to the caller once the objects are restored, so ended work is not
        // mistaken for finished work.
        throw;
    }
}
