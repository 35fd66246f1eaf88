#include "CFxOsnapPointImpl.h"

#include "CFxPointerIndex.h"

#include "OdDbBlockReference.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdGePlane.h"
#include "OdGeSmoothCurve.h"
#include "OdRxObjectImpl.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <vector>

using FxPlaneGeometry::Box;
using FxPlaneGeometry::Flatten;

namespace {

const int kIntersectionBit = 32;
const int kApparentBit = 2048;

// The path of an entity: its id, or for one inside block references the ids from the space's
// entity down to it.
CFxDetailedSubentPath pathOf(const OdDbObjectIdArray& chain) {
    if (chain.isEmpty() || chain[0].isNull())
        return CFxDetailedSubentPath();
    CFxSubentPathPtr path = OdRxObjectImpl<CFxSubentPath>::createObject();
    path->set(OdDbFullSubentPath(chain, OdDbSubentId()), nullptr, nullptr, 0);
    return CFxDetailedSubentPath(path.get());
}
CFxDetailedSubentPath pathOf(const OdDbObjectId& id) {
    OdDbObjectIdArray chain;
    chain.append(id);
    return pathOf(chain);
}

// An entity under the aperture as the walk placed it, with the order it was met in: the entity
// of the space first, those its references nest after it.
struct Candidate {
    CFxPointerIndex::Placed placed;
    size_t order;
    bool reference;
    double distance; // of what it draws from the cursor
    OdDbObjectId Top() const { return placed.chain[0]; }
};

const size_t kNoCurve = size_t(-1);

// A piece of a candidate's curve near the cursor, in world coordinates: its number in the
// candidate's chain of pieces, its box in the view's plane, and the smooth curve it is a chord
// of (an ellipse, a spline, an arc stretched by a reference), as an index into the look's curves.
struct NearPiece {
    size_t candidate;
    uint32_t index;
    OdGeCurveSegment segment;
    Box box;
    double distance;
    size_t curve;
};

// An arc placed by a reference: an arc again (true), or, where the reference stretches it, the
// ellipse it becomes, with the arc's chords placed, each with the arc's angles at its ends as
// its parameters on the ellipse, whose parameter is the arc's angle.
bool placeArc(const OdGeCurveSegment& arc, const OdGeMatrix3d& xform, std::vector<OdGeCurveSegment>& placed,
              OdGeSmoothCurve& ellipse) {
    OdGeCurveSegment byAngle = arc;
    byAngle.param0 = arc.startAngle;
    byAngle.param1 = arc.startAngle + arc.sweep;
    const size_t first = placed.size();
    if (byAngle.transformBy(xform, placed)) {
        placed[first].param0 = arc.param0;
        placed[first].param1 = arc.param1;
        return true;
    }
    ellipse = OdGeSmoothCurve::ellipse(OdGeEllipArc3d(arc.center, arc.xAxis, arc.yAxis(), arc.radius,
                                                      arc.radius, byAngle.param0, byAngle.param1))
                  .placedBy(xform);
    return false;
}

// The entities whose drawings pass within the aperture, in drawing order; each reference with
// something of its own or of what it nests there among them.
std::vector<Candidate> candidatesOf(CFxPointerIndex& index, const CFxOsnapPointImpl::Query& query,
                                    CFxPointerBudget& budget) {
    const OdGePoint2d cursor = Flatten(query.toPlane, query.cursor);
    std::vector<Candidate> found;
    // The references the walk is in, by depth, as candidates to be (the walk goes depth first).
    std::vector<std::pair<Candidate, bool>> references;
    std::vector<size_t> open;
    std::priority_queue<std::pair<double, size_t>> shaped;
    size_t order = 0;
    CFxPointerIndex::Walk walk;
    walk.spaceId = query.spaceId;
    walk.toPlane = query.toPlane;
    walk.accept = [&](const Box& box) { return box.DistanceTo(cursor) <= query.aperture; };
    walk.visit = [&](const CFxPointerIndex::Placed& placed) {
        open.resize(std::min(open.size(), size_t(placed.chain.size() - 1)));
        const double distance = placed.shape->DistanceTo(query.toPlane * placed.xform, cursor, query.aperture,
                                                         index.ShownOn(placed), budget);
        const bool under = distance <= query.aperture;
        const Candidate candidate{placed, order++, placed.shape->HasReferences(), distance};
        if (under)
            for (const size_t outer : open)
                references[outer].second = true;
        if (candidate.reference) {
            references.emplace_back(candidate, under);
            references.back().first.placed.shape = nullptr;
            open.push_back(references.size() - 1);
        } else if (under) {
            found.push_back(candidate);
            // Only the nearest keep their shapes for the pieces: copies by the hundred over
            // one another hold no more memory than the cap on shapes allows.
            shaped.emplace(distance, found.size() - 1);
            if (shaped.size() > CFxOsnapPointImpl::kNearCandidates) {
                found[shaped.top().second].placed.shape = nullptr;
                shaped.pop();
            }
        }
        return true;
    };
    index.Run(walk, budget);
    for (const auto& reference : references)
        if (reference.second)
            found.push_back(reference.first);
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.placed.position != b.placed.position ? a.placed.position < b.placed.position
                                                      : a.order < b.order;
    });
    return found;
}

// The pieces of the candidate's curves nearest the cursor, within reach, in world coordinates;
// the ellipses its arcs become where a reference stretches them go to `curves`.
void nearPieces(CFxPointerIndex& index, const CFxOsnapPointImpl::Query& query, const Candidate& candidate,
                size_t which, double reach, size_t count, CFxPointerBudget& budget,
                std::vector<NearPiece>& pieces, std::vector<OdGeSmoothCurve>& curves) {
    const OdGePoint2d cursor = Flatten(query.toPlane, query.cursor);
    const CFxPointerIndex::Placed& placed = candidate.placed;
    std::vector<std::pair<uint32_t, OdGeCurveSegment>> found;
    index.NearPieces(placed, query.toPlane * placed.xform, cursor, reach, count, budget, found);
    for (const auto& piece : found) {
        std::vector<OdGeCurveSegment> world;
        size_t curve = kNoCurve;
        OdGeSmoothCurve ellipse;
        if (!placed.IsNested())
            world.push_back(piece.second);
        else if (piece.second.kind == OdGeCurveSegment::kLine)
            piece.second.transformBy(placed.xform, world);
        else if (!placeArc(piece.second, placed.xform, world, ellipse)) {
            curve = curves.size();
            curves.push_back(ellipse);
        }
        for (OdGeCurveSegment& segment : world) {
            // An arc placed by a reference measures its angles, quadrants among them, from the
            // x axis of its plane, as the arc does once it is moved there.
            if (segment.kind == OdGeCurveSegment::kArc && placed.IsNested()) {
                const OdGePoint3d start = segment.startPoint();
                segment.xAxis = OdGeMatrix3d::arbitraryXAxis(segment.normal);
                segment.startAngle = segment.angleOf(start);
            }
            OdGeExtents3d box;
            segment.addExtents(box);
            const Box flat = FxPlaneGeometry::BoxOf(query.toPlane, box);
            const double distance =
                segment.kind == OdGeCurveSegment::kLine
                    ? FxPlaneGeometry::DistanceToSegment(cursor, Flatten(query.toPlane, segment.p0),
                                                         Flatten(query.toPlane, segment.p1))
                    : flat.DistanceTo(cursor);
            pieces.push_back({which, piece.first, segment, flat, distance, curve});
        }
    }
}

// Whether the piece's curve, not only its box, passes within the aperture of the cursor.
bool CursorRestsOn(const NearPiece& piece, const CFxOsnapPointImpl::Query& query, const OdGePoint2d& cursor) {
    if (piece.segment.kind == OdGeCurveSegment::kLine)
        return piece.distance <= query.aperture;
    const OdGePoint2d nearest =
        Flatten(query.toPlane, piece.segment.pointAt(piece.segment.closestU(query.cursor)));
    return std::hypot(nearest.x - cursor.x, nearest.y - cursor.y) <= query.aperture;
}

// The snap points of a line without end placed so, as the line gives them.
void EndlessLinePoints(const CFxPointerIndex::Placed& placed, int mode, const OdGePoint3d& cursor,
                       const OdGePoint3d& last, const OdGeMatrix3d& toEye, OdGePoint3dArray& points) {
    OdDbEntityPtr line = OdDbEntity::cast(placed.Id().openObject());
    if (line.isNull() || (placed.IsNested() && placed.xform.isSingular()))
        return;
    const OdGeMatrix3d back = placed.IsNested() ? placed.xform.inverse() : OdGeMatrix3d();
    line->getOsnapPoints(static_cast<OdDb::OsnapMode>(mode), 0, back * cursor, back * last,
                         toEye * placed.xform, points);
    if (placed.IsNested())
        for (unsigned k = 0; k < points.size(); ++k)
            points[k].transformBy(placed.xform);
}

// Moves a crossing of two pieces onto the curves they stand for, where one of them is the chord of
// a smooth curve; false when the curves do not meet there. Pieces that are lines and arcs of their
// own meet where they cross already.
bool OnTheCurves(const NearPiece& a, const OdGeSmoothCurve* aCurve, const NearPiece& b,
                 const OdGeSmoothCurve* bCurve, const OdGeVector3d* direction, OdGePoint3d& point) {
    if (!aCurve && !bCurve)
        return true;
    auto start = [&](const NearPiece& piece, const OdGeSmoothCurve* curve, OdGeSmoothCurve& on,
                     double& param) {
        const double u = piece.segment.closestU(point);
        on = curve ? *curve : OdGeSmoothCurve::segment(piece.segment);
        param = curve ? piece.segment.paramAt(u) : u;
    };
    OdGeSmoothCurve first, second;
    double s = 0.0, t = 0.0;
    start(a, aCurve, first, s);
    start(b, bCurve, second, t);
    if (!OdGeSmoothCurve::refineCrossing(first, s, second, t, direction))
        return false;
    // A curve meets itself anywhere at one point: the two ends of its crossing stay apart.
    if (aCurve == bCurve && !(std::fabs(s - t) > 1e-9 * (aCurve->endParam() - aCurve->startParam())))
        return false;
    point = first.pointAt(s);
    return true;
}

} // namespace

CFxOsnapPointImpl::CFxOsnapPointImpl(int mode, const OdGePoint3d& point,
                                     const CFxDetailedSubentPathPair& paths)
    : m_point(point), m_mode(mode), m_paths(paths) {
    if (CFxSubentPath* first = paths.first().subentPath())
        m_id = first->objectId(0);
}

void CFxOsnapPointImpl::FindUnderAperture(const Query& query, CFxSubentPaths& paths) {
    OdDbDatabase* database = query.spaceId.database();
    if (!database || !(query.aperture > 0))
        return;
    CFxPointerBudget move = CFxPointerBudget::ForMove();
    CFxPointerBudget& budget = query.budget ? *query.budget : move;
    CFxPointerIndex& index = CFxPointerIndex::Of(database);
    std::vector<Candidate> candidates = candidatesOf(index, query, budget);
    OdDbObjectId last;
    for (const Candidate& candidate : candidates) {
        if (candidate.Top() != last) {
            last = candidate.Top();
            paths.append(pathOf(last).subentPath());
        }
        if (candidate.placed.IsNested())
            paths.append(pathOf(candidate.placed.chain).subentPath());
    }
}

int CFxOsnapPointImpl::ModeOfBit(int bit) {
    switch (bit) {
    case 2048:
        return OdDb::kOsModeApint;
    case 8192:
        return OdDb::kOsModePar;
    default:
        for (int mode = OdDb::kOsModeEnd; mode <= OdDb::kOsModeNear; ++mode)
            if (bit == 1 << (mode - 1))
                return mode;
        return 0;
    }
}

bool CFxOsnapPointImpl::Find(const Query& query, CFxOsnapPointImpl& result) {
    if (query.osmode <= 0 || !(query.aperture > 0))
        return false;
    OdDbDatabase* database = query.spaceId.database();
    if (!database)
        return false;
    CFxPointerBudget move = CFxPointerBudget::ForMove();
    CFxPointerBudget& budget = query.budget ? *query.budget : move;
    CFxPointerIndex& index = CFxPointerIndex::Of(database);
    const std::vector<Candidate> candidates = candidatesOf(index, query, budget);

    const OdGePoint2d cursor = Flatten(query.toPlane, query.cursor);
    bool found = false;
    bool foundIsNear = true;
    double best = HUGE_VAL;
    // Nearest-point snaps lose to any other mode in reach.
    auto consider = [&](const OdGePoint3d& point, int mode, const OdDbObjectId& id,
                        const OdDbObjectId& other = OdDbObjectId()) {
        const OdGePoint2d p = Flatten(query.toPlane, point);
        const double distance =
            std::sqrt((p.x - cursor.x) * (p.x - cursor.x) + (p.y - cursor.y) * (p.y - cursor.y));
        // A centre counts once its curve is under the aperture, wherever the centre lies; so do
        // the perpendicular and tangent points, found from the point before on the piece under
        // the cursor, running as well as typed; and under a one-shot override every point but an
        // intersection.
        const bool anywhere =
            mode == OdDb::kOsModeCen || mode == OdDb::kOsModePerp || mode == OdDb::kOsModeTan ||
            (query.wholeObjects && mode != OdDb::kOsModeIntersec && mode != OdDb::kOsModeApint);
        if (distance > query.aperture && !anywhere)
            return;
        const bool isNear = mode == OdDb::kOsModeNear;
        if (found && (isNear > foundIsNear || (isNear == foundIsNear && distance >= best)))
            return;
        found = true;
        foundIsNear = isNear;
        best = distance;
        const int size = result.m_size;
        result = CFxOsnapPointImpl(mode, point, CFxDetailedSubentPathPair(pathOf(id), pathOf(other)));
        result.m_size = size;
    };

    // The pieces nearest the cursor of the curves of the candidates nearest it, at most
    // kNearPieces of them: each mode takes its points there, and every crossing within reach
    // lies on two of them. Once that many are found, what lies farther is passed by: copies
    // over one another under the cursor add nothing nearer.
    std::vector<size_t> nearest;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].placed.shape && (query.hatches || !candidates[i].placed.shape->IsHatch()))
            nearest.push_back(i);
    std::stable_sort(nearest.begin(), nearest.end(),
                     [&](size_t a, size_t b) { return candidates[a].distance < candidates[b].distance; });
    if (nearest.size() > kNearCandidates)
        nearest.resize(kNearCandidates);
    std::vector<NearPiece> pieces;
    std::vector<OdGeSmoothCurve> curves;
    double reach = query.wholeObjects ? HUGE_VAL : query.aperture;
    const size_t keep = query.wholeObjects ? kOverridePieces : kNearPieces;
    // The nearest candidate is looked at also by a look cut short: it found what is under the
    // cursor, and its pieces cost no more than one entity's.
    CFxPointerBudget oneEntity(kOneEntityWork);
    for (size_t i = 0; i < nearest.size() && (i == 0 || !budget.IsCut()); ++i) {
        nearPieces(index, query, candidates[nearest[i]], nearest[i], reach, keep,
                   budget.IsCut() ? oneEntity : budget, pieces, curves);
        if (pieces.size() <= keep)
            continue;
        std::nth_element(pieces.begin(), pieces.begin() + (keep - 1), pieces.end(),
                         [](const NearPiece& a, const NearPiece& b) { return a.distance < b.distance; });
        pieces.resize(keep);
        reach = std::min(reach, pieces[keep - 1].distance);
    }
    // In the order of the candidates and their chains: the modes take each candidate's pieces
    // together, and of points equally near the first found wins.
    std::stable_sort(pieces.begin(), pieces.end(), [](const NearPiece& a, const NearPiece& b) {
        return a.candidate != b.candidate ? a.candidate < b.candidate : a.index < b.index;
    });

    // The smooth curves (ellipses, splines, a hatch's curved edges) whose chords the pieces are,
    // each placed in the world once, beside the ellipses stretched arcs became: their points are
    // found on the curves.
    std::map<std::pair<size_t, const OdGeSmoothCurve*>, size_t> placedCurves;
    for (NearPiece& piece : pieces) {
        const CFxPointerIndex::Placed& placed = candidates[piece.candidate].placed;
        const OdGeSmoothCurve* curve = placed.shape ? placed.shape->SmoothCurveOf(piece.segment) : nullptr;
        if (!curve || piece.curve != kNoCurve)
            continue;
        const auto made = placedCurves.emplace(std::make_pair(piece.candidate, curve), curves.size());
        if (made.second)
            curves.push_back(placed.IsNested() ? curve->placedBy(placed.xform) : *curve);
        piece.curve = made.first->second;
    }
    auto smoothOf = [&](const NearPiece& piece) {
        return piece.curve == kNoCurve ? nullptr : &curves[piece.curve];
    };

    const OdGePoint3d& last = query.lastPoint ? *query.lastPoint : query.cursor;
    const OdGeMatrix3d& toEye = query.toPlane;
    for (int bit = 1; bit <= 8192; bit <<= 1) {
        const int mode = (query.osmode & bit) ? ModeOfBit(bit) : 0;
        if (!mode || mode == OdDb::kOsModeIntersec || mode == OdDb::kOsModeApint)
            continue;
        if (mode == OdDb::kOsModeIns || mode == OdDb::kOsModeNode) {
            // A reference's own point is its insertion point, a text's its alignment point; a
            // point's node its position, a dimension's its definition points.
            for (const Candidate& candidate : candidates) {
                OdDbEntityPtr entity = OdDbEntity::cast(candidate.placed.Id().openObject());
                OdGePoint3dArray points;
                if (!entity.isNull() && mode == OdDb::kOsModeIns)
                    entity->getInsertionPoints(points);
                else if (!entity.isNull())
                    entity->getNodePoints(points);
                for (unsigned k = 0; k < points.size(); ++k)
                    consider(candidate.placed.xform * points[k], mode, candidate.Top());
            }
            continue;
        }
        // A perpendicular or tangent point is found on the pieces the cursor rests on, running as
        // well as typed; a typed one that finds none there takes the object's other pieces.
        const bool fromCursor = mode == OdDb::kOsModePerp || mode == OdDb::kOsModeTan;
        for (size_t begin = 0; begin < pieces.size();) {
            size_t end = begin;
            while (end < pieces.size() && pieces[end].candidate == pieces[begin].candidate)
                ++end;
            const size_t candidate = pieces[begin].candidate;
            OdGePoint3dArray points;
            if (candidates[candidate].placed.shape->IsEndless()) {
                // Its pieces end where the looks reach no more: the line gives its points itself.
                EndlessLinePoints(candidates[candidate].placed, mode, query.cursor, last, toEye, points);
            } else {
                for (const bool underCursor : {true, false}) {
                    if (!underCursor && (!fromCursor || !query.wholeObjects || !points.isEmpty()))
                        break;
                    // A run of the candidate's pieces for each smooth curve they are chords of.
                    for (size_t from = begin, to = begin; from < end; from = to) {
                        while (to < end && pieces[to].curve == pieces[from].curve)
                            ++to;
                        OdGeCurveSegments segments;
                        for (size_t i = from; i < to; ++i)
                            if (!fromCursor || !underCursor || CursorRestsOn(pieces[i], query, cursor))
                                segments.push_back(pieces[i].segment);
                        OdDbEntity::curveSnapPoints(segments, static_cast<OdDb::OsnapMode>(mode),
                                                    query.cursor, last, toEye, points,
                                                    smoothOf(pieces[from]));
                    }
                }
            }
            for (unsigned k = 0; k < points.size(); ++k)
                consider(points[k], mode, candidates[candidate].Top());
            begin = end;
        }
    }

    // Pairs of pieces meet in space for INT; for APP as the view shows them, projected along the
    // view direction onto the plane through the origin. Only the pieces nearest the cursor take
    // part: every crossing within reach lies on two of them.
    const bool intersections = (query.osmode & (kIntersectionBit | kApparentBit)) != 0;
    if (!intersections || pieces.size() < 2)
        return found;
    OdGeVector3d viewDirection(toEye.entry[2][0], toEye.entry[2][1], toEye.entry[2][2]);
    if (viewDirection.isZeroLength())
        viewDirection = OdGeVector3d::kZAxis;
    const OdGeVector3d seenAlong = viewDirection.normal();
    const OdGePlane viewPlane(OdGePoint3d::kOrigin, seenAlong);
    for (const int mode : {int(OdDb::kOsModeIntersec), int(OdDb::kOsModeApint)}) {
        if (!(query.osmode & (mode == OdDb::kOsModeIntersec ? kIntersectionBit : kApparentBit)))
            continue;
        for (size_t i = 0; i < pieces.size() && budget.Spend(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const NearPiece& a = pieces[i];
                const NearPiece& b = pieces[j];
                if (!a.box.Overlaps(b.box) ||
                    (a.candidate == b.candidate &&
                     candidates[a.candidate].placed.shape->AreNeighbours(a.index, b.index)))
                    continue;
                OdGePoint3dArray points;
                OdGeCurveSegmentOps::intersectChains({a.segment}, {b.segment}, false, false,
                                                     mode == OdDb::kOsModeApint ? &viewPlane : nullptr,
                                                     points);
                for (unsigned k = 0; k < points.size(); ++k)
                    if (OnTheCurves(a, smoothOf(a), b, smoothOf(b),
                                    mode == OdDb::kOsModeApint ? &seenAlong : nullptr, points[k]))
                        consider(points[k], mode, candidates[a.candidate].Top(),
                                 candidates[b.candidate].Top());
            }
    }
    return found;
}
