/*
 * Keeps the grip points of a set of entities and picks those a view draws. UpdateAll replaces the
 * set, while Add and Remove change it by one id. Entries stay in a list in the order they came,
 * and m_index maps each live id to its position there, so the two must change together. Above the
 * host's GRIPOBJLIMIT the entries are dropped and only a count is held. GetGrips and Shown fill
 * their caches when asked.
 */
#include "CFxGripPointsImpl.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbHostAppServices.h"

#include "CFxView.h"

#include <cmath>

// Gives 0 for a null id or one without a database or host; callers take 0 as no limit.
int CFxGripPointsImpl::ObjectLimit(const OdDbObjectId& id) {
    OdDbDatabase* database = id.isNull() ? nullptr : id.database();
    OdDbHostAppServices* host = database ? database->appServices() : nullptr;
    return host ? host->getGRIPOBJLIMIT() : 0;
}

// An entity that cannot be opened or gives no grips still gets an entry, without points, so its id
// is indexed and counts towards the limit.
CFxGripPointsImpl::Entry CFxGripPointsImpl::EntryOf(const OdDbObjectId& id) {
    Entry entry{id, {}, false, false};
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdGePoint3dArray points;
    if (entity.isNull() || entity->getGripPoints(points) != eOk)
        return entry;
    entry.points.assign(points.begin(), points.end());
    // An entity of a sheet (its owner a layout's block other than the model's) lies on paper.
    OdDbDatabase* database = id.database();
    if (database && entity->ownerId() != database->getModelSpaceId()) {
        OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(entity->ownerId().openObject());
        entry.paper = !owner.isNull() && owner->isLayout();
    }
    return entry;
}

void CFxGripPointsImpl::UpdateAll(const std::vector<OdDbObjectId>& ids, bool refresh) {
    const int limit = ids.empty() ? 0 : ObjectLimit(ids.front());
    // Exactly the limit still shows grips: with a limit of 100, 100 ids pass and 101 leave only
    // the count.
    if (limit > 0 && ids.size() > size_t(limit)) {
        Clear();
        m_overLimit = true;
        m_overCount = ids.size();
        return;
    }
    // The old entries are swapped out before Clear, so that those still wanted can be moved back
    // instead of opening their entities again.
    std::vector<Entry> held;
    held.swap(m_entries);
    std::unordered_map<OdDbObjectId, size_t, IdHash> index;
    index.swap(m_index);
    Clear();
    m_entries.reserve(ids.size());
    m_index.reserve(ids.size());
    for (const OdDbObjectId& id : ids) {
        // Skipping a repeated id also keeps a held entry from being moved out twice, the second
        // time without its points.
        if (m_index.count(id))
            continue;
        const auto it = index.find(id);
        if (!refresh && it != index.end() && !held[it->second].removed)
            Append(std::move(held[it->second]));
        else
            Append(EntryOf(id));
    }
}

void CFxGripPointsImpl::Add(const OdDbObjectId& id) {
    if (id.isNull() || m_index.count(id))
        return;
    if (m_overLimit) {
        ++m_overCount;
        return;
    }
    const int limit = ObjectLimit(id);
    // m_index holds live entries only, so removed ones still in the list do not count. With a
    // limit of 3 and 3 live, one more gives 4 and drops them all.
    if (limit > 0 && m_index.size() + 1 > size_t(limit)) {
        // The selection outgrows the limit: no object shows grips any more.
        const size_t count = m_index.size() + 1;
        // Clear resets the count and the flag, so both are set after it.
        Clear();
        m_overLimit = true;
        m_overCount = count;
        return;
    }
    Append(EntryOf(id));
}

void CFxGripPointsImpl::Append(Entry entry) {
    // The size before the push is the new entry's position, and the id is read before the entry is
    // moved away.
    m_index.emplace(entry.id, m_entries.size());
    m_entries.push_back(std::move(entry));
    Changed();
}

void CFxGripPointsImpl::Remove(const OdDbObjectId& id) {
    if (m_overLimit) {
        // Only a count is kept above the limit; the grips come back with the next update.
        if (m_overCount > 0)
            --m_overCount;
        return;
    }
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return;
    // The entry is marked, not erased, since erasing would shift the positions m_index holds for
    // those after it.
    m_entries[it->second].removed = true;
    m_entries[it->second].points.clear();
    m_index.erase(it);
    ++m_removed;
    Changed();
    Compact();
}

void CFxGripPointsImpl::Compact() {
    // Waits until at least half the list is removed, so that removals seldom pay for a rebuild: of
    // 5 entries, the third removal compacts to 2. Order is kept, but positions change, so the
    // index is made anew.
    if (m_removed * 2 < m_entries.size())
        return;
    std::vector<Entry> kept;
    kept.reserve(m_entries.size() - m_removed);
    m_index.clear();
    for (Entry& entry : m_entries)
        if (!entry.removed) {
            m_index.emplace(entry.id, kept.size());
            kept.push_back(std::move(entry));
        }
    m_entries.swap(kept);
    m_removed = 0;
}

void CFxGripPointsImpl::Clear() {
    m_entries.clear();
    m_index.clear();
    m_removed = 0;
    m_overCount = 0;
    m_overLimit = false;
    Changed();
}

const std::vector<CFxGripPointsImpl::Grip>& CFxGripPointsImpl::GetGrips() const {
    if (!m_flatValid) {
        m_flat.clear();
        for (const Entry& entry : m_entries)
            for (const OdGePoint3d& point : entry.points)
                m_flat.push_back({entry.id, point});
        m_flatValid = true;
    }
    return m_flat;
}

// Returns a copy, empty for an unknown id and for every id while over the limit.
std::vector<OdGePoint3d> CFxGripPointsImpl::GetGripsOf(const OdDbObjectId& id) const {
    const auto it = m_index.find(id);
    return it == m_index.end() ? std::vector<OdGePoint3d>() : m_entries[it->second].points;
}

std::vector<OdDbObjectId> CFxGripPointsImpl::GetIds() const {
    std::vector<OdDbObjectId> ids;
    ids.reserve(m_entries.size() - m_removed);
    // Entities without grip points are left out here, though they are held.
    for (const Entry& entry : m_entries)
        if (!entry.removed && !entry.points.empty())
            ids.push_back(entry.id);
    return ids;
}

bool CFxGripPointsImpl::ShowsGrips(const CFxView& view) {
    const QRect& rect = view.GetScreenRect();
    return rect.width() >= kShownCell && rect.height() >= kShownCell;
}

const std::vector<CFxGripPointsImpl::ShownGrip>& CFxGripPointsImpl::Shown(const CFxView& view) const {
    const OdGeMatrix3d toScreen = view.worldToScreen();
    const QRect rect = view.GetScreenRect();
    auto kept = m_shown.find(&view);
    // The cached answer holds only while the view's rectangle and transform are both unchanged.
    if (kept != m_shown.end() && kept->second.rect == rect && kept->second.transform == toScreen)
        return kept->second.grips;
    if (kept == m_shown.end()) {
        if (m_shown.size() >= kMaxShownViews)
            m_shown.clear();
        kept = m_shown.emplace(&view, ShownCache()).first;
    }
    ShownCache& cache = kept->second;
    cache.grips.clear();
    cache.rect = rect;
    cache.transform = toScreen;
    if (m_entries.empty() || !ShowsGrips(view))
        return cache.grips;
    // A grip within a cell of the screen shows, so that a square half on the screen is drawn.
    const double left = rect.left() - kShownCell, top = rect.top() - kShownCell;
    const double right = rect.left() + rect.width() + kShownCell,
                 bottom = rect.top() + rect.height() + kShownCell;
    // Three extra cells cover the margin on both sides and the remainder: if a cell were 10
    // pixels, a width of 105 would span 125 with margins, needing 13 columns, and 105 / 10 + 3
    // gives 13.
    const int columns = rect.width() / kShownCell + 3, rows = rect.height() / kShownCell + 3;
    std::vector<bool> taken(size_t(std::max(columns, 0)) * size_t(std::max(rows, 0)));
    const bool paper = view.IsPaperSpace();
    for (const Entry& entry : m_entries) {
        if (entry.paper != paper)
            continue;
        for (const OdGePoint3d& point : entry.points) {
            const OdGePoint3d at = OdGePoint3d(point).transformBy(toScreen);
            // The test is negated because comparisons with NaN are false; asking whether the point
            // lies outside would let NaN reach the cast to size_t.
            if (!(at.x >= left && at.x < right && at.y >= top && at.y < bottom))
                continue; // off the screen, or not a number
            const size_t column = size_t((at.x - left) / kShownCell), row = size_t((at.y - top) / kShownCell);
            if (column >= size_t(columns) || row >= size_t(rows))
                continue;
            const size_t cell = row * size_t(columns) + column;
            // One grip per cell is kept, the first in entry order, which bounds the drawing by the
            // screen's size, not the selection's.
            if (taken[cell])
                continue;
            taken[cell] = true;
            cache.grips.push_back({{entry.id, point}, at});
        }
    }
    return cache.grips;
}
