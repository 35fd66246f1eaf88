#include "CFxPaintCache.h"

#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbViewportTableRecord.h"
#include "OdGiSinkWorldDraw.h"

#include <algorithm>
#include <cmath>

namespace {

// Records what an entity draws into its entry.
class Recorder : public OdGiGeometrySink {
public:
    Recorder(CFxPaintCache::Entry& entry, double pixelSize) : m_entry(entry), m_pixelSize(pixelSize) {}

    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& traits) override {
        if (count == 0)
            return;
        m_entry.primitives.push_back({traits, false, OdUInt32(m_entry.points.size()), count});
        m_entry.points.insert(m_entry.points.end(), points, points + count);
    }
    void arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
             const OdGeVector3d& startVector, double sweep, const Traits& traits) override {
        if (!(radius > 0.0) || !std::isfinite(radius))
            return;
        m_entry.pixelSize = m_pixelSize;
        m_chords.clear();
        CFxPaintCache::ArcPoints(center, radius, normal, startVector, sweep, m_pixelSize, m_chords);
        polyline(m_chords.data(), OdUInt32(m_chords.size()), traits);
    }
    void text(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& normal,
              double height, double widthFactor, double oblique, const OdString& msg,
              const Traits& traits) override {
        m_entry.primitives.push_back({traits, true, OdUInt32(m_entry.texts.size()), 1});
        m_entry.texts.push_back({position, direction, normal, height, widthFactor, oblique, msg, nullptr});
    }

private:
    CFxPaintCache::Entry& m_entry;
    double m_pixelSize;
    std::vector<OdGePoint3d> m_chords;
};

} // namespace

CFxPaintCache::CFxPaintCache() {
    m_reactor.owner = this;
}

CFxPaintCache::~CFxPaintCache() {
    Watch(nullptr);
}

void CFxPaintCache::ArcPoints(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                              const OdGeVector3d& startVector, double sweep, double pixelSize,
                              std::vector<OdGePoint3d>& points) {
    const double radiusPixels = pixelSize > 0.0 ? radius / pixelSize : radius;
    const OdGeVector3d x = startVector.normal();
    const OdGeVector3d y = normal.normal().crossProduct(x);
    int chords = 1;
    if (radiusPixels > 0.5) {
        const double step = 2.0 * std::acos(std::max(-1.0, 1.0 - 0.25 / radiusPixels));
        chords = static_cast<int>(std::ceil(std::fabs(sweep) / std::max(step, 1e-3)));
    }
    chords = std::clamp(chords, 1, 2048);
    for (int i = 0; i <= chords; ++i) {
        const double a = sweep * i / chords;
        points.push_back(center + x * (radius * std::cos(a)) + y * (radius * std::sin(a)));
    }
}

const CFxPaintCache::Entry* CFxPaintCache::Get(const OdDbObjectId& id, double pixelSize) {
    const auto it = m_entries.find(id);
    if (it != m_entries.end())
        return &it->second;
    Entry entry;
    if (!Record(id, pixelSize, entry))
        return nullptr;
    return &m_entries.emplace(id, std::move(entry)).first->second;
}

const CFxPaintCache::Entry* CFxPaintCache::Refresh(const OdDbObjectId& id, double pixelSize) {
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return Get(id, pixelSize);
    if (it->second.pixelSize == 0 || it->second.pixelSize == pixelSize)
        return &it->second;
    Entry entry;
    if (!Record(id, pixelSize, entry)) {
        m_entries.erase(it);
        return nullptr;
    }
    it->second = std::move(entry);
    return &it->second;
}

CFxPaintCache::Entry* CFxPaintCache::Record(const OdDbObjectId& id, double pixelSize, Entry& entry) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (entity.isNull())
        return nullptr;
    Watch(id.database());
    ++m_recordings;
    entry.hasExtents = entity->getGeomExtents(entry.extents) == eOk && entry.extents.isValidExtents();
    Recorder recorder(entry, pixelSize);
    OdGiSinkWorldDraw draw(&recorder);
    draw.drawAll(entity.get());
    return &entry;
}

void CFxPaintCache::Watch(OdDbDatabase* database) {
    if (database == m_watched)
        return;
    if (m_watched)
        m_watched->removeReactor(&m_reactor);
    m_entries.clear();
    m_watched = database;
    if (m_watched)
        m_watched->addReactor(&m_reactor);
}

void CFxPaintCache::Changed(const OdDbObject* object) {
    if (m_entries.erase(object->objectId()))
        return;
    // Entities not painted yet and layers (looked up at every paint) and view records (written
    // at every zoom and pan) leave the cache as it is; anything else may be what entities draw
    // through: a block's entity, a block, a text style.
    if (object->isKindOf(OdDbLayerTableRecord::desc()) || object->isKindOf(OdDbViewportTableRecord::desc()))
        return;
    if (object->isKindOf(OdDbEntity::desc())) {
        const OdDbObjectId owner = object->ownerId();
        if (owner == m_watched->getModelSpaceId() || owner == m_watched->getPaperSpaceId())
            return;
    }
    m_entries.clear();
}

void CFxPaintCache::Reactor::objectModified(const OdDbDatabase*, const OdDbObject* object) {
    owner->Changed(object);
}

void CFxPaintCache::Reactor::objectErased(const OdDbDatabase*, const OdDbObject* object, bool) {
    owner->Changed(object);
}

void CFxPaintCache::Reactor::objectUnAppended(const OdDbDatabase*, const OdDbObject* object) {
    owner->Changed(object);
}

void CFxPaintCache::Reactor::objectReAppended(const OdDbDatabase*, const OdDbObject* object) {
    owner->Changed(object);
}

void CFxPaintCache::Reactor::goodbye(const OdDbDatabase* database) {
    if (database == owner->m_watched) {
        owner->m_entries.clear();
        owner->m_watched->removeReactor(this);
        owner->m_watched = nullptr;
    }
}
