#include "CFxOsnapPointImpl.h"

#include "CFxSelectionGeometry.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbObjectIterator.h"
#include "OdGePlane.h"
#include "OdGiSinkWorldDraw.h"
#include "OdRxObjectImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// An entity under the aperture, in world coordinates: nested entities are copies placed by
// their block references. id is the entity of the space that brought it.
struct Candidate {
    OdDbEntityPtr entity;
    OdDbObjectId id;
};

bool IsReference(const Candidate& candidate) {
    return candidate.entity->isKindOf(OdDbBlockReference::desc());
}

const int kIntersectionBit = 32;
const int kApparentBit = 2048;

class Collector {
public:
    explicit Collector(const CFxOsnapPointImpl::Query& query)
        : m_query(query), m_cursor(Flatten(query.toPlane, query.cursor)) {}

    static OdGePoint2d Flatten(const OdGeMatrix3d& toPlane, const OdGePoint3d& point) {
        const OdGePoint3d p = toPlane * point;
        return OdGePoint2d(p.x, p.y);
    }

    // Adds the entity when it passes within reach; block references add what they nest.
    // nested: also the entities block references nest. The pointer's moves ask for this: the
    // entities looked at and the primitives gathered for them are bounded, and nested references
    // away from the aperture are passed by.
    void Visit(const OdDbEntityPtr& entity, const OdDbObjectId& id, int depth, bool nested = true) {
        if (entity.isNull() || depth > OdGiSinkWorldDraw::kMaxNesting || m_primitivesLeft == 0 ||
            !NearBox(entity) || ++m_visits > kMaxVisits)
            return;
        CFxSelectionGeometry geometry(m_query.toPlane);
        geometry.SetPolling(false);
        geometry.SetBudget(m_primitivesLeft);
        geometry.SetNestedFilter(CFxSelectionGeometry::NearPoint(m_cursor, m_query.aperture));
        geometry.Collect(entity);
        m_primitivesLeft -= std::min(geometry.GetSpent(), m_primitivesLeft);
        if (geometry.IsEmpty() || geometry.DistanceTo(m_cursor) > m_query.aperture)
            return;
        m_found.push_back({entity, id});
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity);
        if (reference.isNull() || !nested)
            return;
        OdDbBlockTableRecordPtr block =
            OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
        if (block.isNull())
            return;
        const OdGeMatrix3d xform = reference->blockTransform();
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr part = it->entity();
            OdDbEntityPtr placed;
            if (!part.isNull() && part->getTransformedCopy(xform, placed) == eOk)
                Visit(placed, id, depth + 1);
        }
    }

    const std::vector<Candidate>& Found() const { return m_found; }

private:
    bool NearBox(const OdDbEntity* entity) const {
        OdGeExtents3d box;
        if (entity->getGeomExtents(box) != eOk || !box.isValidExtents())
            return false;
        double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
        for (int corner = 0; corner < 8; ++corner) {
            const OdGePoint3d& a = box.minPoint();
            const OdGePoint3d& b = box.maxPoint();
            const OdGePoint2d p =
                Flatten(m_query.toPlane,
                        OdGePoint3d(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z));
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        const double r = m_query.aperture;
        return m_cursor.x >= x0 - r && m_cursor.x <= x1 + r && m_cursor.y >= y0 - r && m_cursor.y <= y1 + r;
    }

    // Entities near the aperture looked at for one snap at most, and the primitives they may
    // bring together.
    static constexpr size_t kMaxVisits = 4096;
    static constexpr size_t kMaxPrimitives = 100000;

    const CFxOsnapPointImpl::Query& m_query;
    OdGePoint2d m_cursor;
    std::vector<Candidate> m_found;
    size_t m_visits = 0;
    size_t m_primitivesLeft = kMaxPrimitives;
};

} // namespace

namespace {
CFxDetailedSubentPath pathOf(const OdDbObjectId& id) {
    if (id.isNull())
        return CFxDetailedSubentPath();
    CFxSubentPathPtr path = OdRxObjectImpl<CFxSubentPath>::createObject();
    OdDbObjectIdArray chain;
    chain.append(id);
    path->set(OdDbFullSubentPath(chain, OdDbSubentId()), nullptr, nullptr, 0);
    return CFxDetailedSubentPath(path.get());
}
} // namespace

CFxOsnapPointImpl::CFxOsnapPointImpl(int mode, const OdGePoint3d& point,
                                     const CFxDetailedSubentPathPair& paths)
    : m_point(point), m_mode(mode), m_paths(paths) {
    if (CFxSubentPath* first = paths.first().subentPath())
        m_id = first->objectId(0);
}

void CFxOsnapPointImpl::FindUnderAperture(const Query& query, CFxSubentPaths& paths) {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(query.spaceId.openObject());
    if (space.isNull() || !(query.aperture > 0))
        return;
    Collector collector(query);
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        collector.Visit(it->entity(), it->objectId(), 0, false);
    for (const Candidate& candidate : collector.Found())
        paths.append(pathOf(candidate.id).subentPath());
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
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(query.spaceId.openObject());
    if (space.isNull())
        return false;
    Collector collector(query);
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        collector.Visit(it->entity(), it->objectId(), 0);
    const std::vector<Candidate>& candidates = collector.Found();

    const OdGePoint2d cursor = Collector::Flatten(query.toPlane, query.cursor);
    bool found = false;
    bool foundIsNear = true;
    double best = HUGE_VAL;
    // Nearest-point snaps lose to any other mode in reach.
    auto consider = [&](const OdGePoint3d& point, int mode, const OdDbObjectId& id,
                        const OdDbObjectId& other = OdDbObjectId()) {
        const OdGePoint2d p = Collector::Flatten(query.toPlane, point);
        const double distance = std::hypot(p.x - cursor.x, p.y - cursor.y);
        // A centre counts once its curve is under the aperture, wherever the centre lies; so does
        // every point but an intersection under a one-shot override.
        const bool anywhere =
            mode == OdDb::kOsModeCen ||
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

    const OdGePoint3d& last = query.lastPoint ? *query.lastPoint : query.cursor;
    const OdGeMatrix3d& toEye = query.toPlane;
    for (int bit = 1; bit <= 8192; bit <<= 1) {
        const int mode = (query.osmode & bit) ? ModeOfBit(bit) : 0;
        if (!mode)
            continue;
        for (const Candidate& candidate : candidates) {
            // A block reference's own point is its insertion point; the points of what it draws
            // come from its nested entities, which are candidates of their own. Asked for them, a
            // reference would list every entity its nested references expand to.
            if (mode != OdDb::kOsModeIns && IsReference(candidate))
                continue;
            OdGePoint3dArray points;
            if (candidate.entity->getOsnapPoints(static_cast<OdDb::OsnapMode>(mode), 0, query.cursor, last,
                                                 toEye, points) != eOk)
                continue;
            for (unsigned i = 0; i < points.size(); ++i)
                consider(points[i], mode, candidate.id);
        }
    }
    // Pairs meet in space for INT; for APP as the view shows them, projected along the view
    // direction onto the plane through the origin.
    OdGeVector3d viewDirection(toEye.entry[2][0], toEye.entry[2][1], toEye.entry[2][2]);
    if (viewDirection.isZeroLength())
        viewDirection = OdGeVector3d::kZAxis;
    const OdGePlane viewPlane(OdGePoint3d::kOrigin, viewDirection.normal());
    for (const int mode : {int(OdDb::kOsModeIntersec), int(OdDb::kOsModeApint)}) {
        if (!(query.osmode & (mode == OdDb::kOsModeIntersec ? kIntersectionBit : kApparentBit)))
            continue;
        for (size_t i = 0; i < candidates.size(); ++i)
            for (size_t j = i + 1; j < candidates.size(); ++j) {
                if (IsReference(candidates[i]) || IsReference(candidates[j]))
                    continue;
                OdGePoint3dArray points;
                const OdDbEntity* other = candidates[j].entity;
                const OdResult res =
                    mode == OdDb::kOsModeIntersec
                        ? candidates[i].entity->intersectWith(other, OdDb::kOnBothOperands, points)
                        : candidates[i].entity->intersectWith(other, OdDb::kOnBothOperands, viewPlane,
                                                              points);
                if (res != eOk)
                    continue;
                for (unsigned k = 0; k < points.size(); ++k)
                    consider(points[k], mode, candidates[i].id, candidates[j].id);
            }
    }
    return found;
}
