#pragma once
// The grips of the selected objects: the grip points of each entity, kept in the order the
// entities were selected. The input point manager draws them as squares and tracks the hot grip.
//
// Grips are held per entity and indexed by its id, so that adding, dropping and replacing them
// cost the same for every member of a large selection. Above the grip object limit (the host's
// GRIPOBJLIMIT; 0 for none) no grips are held at all: the entities are not even opened.
//
// A view shows the grips of the entities of its own space (a sheet's paper view those on the
// sheet, a viewport's view those of the model), at most one in each cell of a few pixels of its
// screen rectangle, and none outside it: an entity of a million vertices shows as many squares as
// fit on the screen, and drawing them, or finding the hot grip under the pointer, costs the
// screen's size, not the number of grips. Each view's shown grips are found again only when the
// grips or that view change.

#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint3d.h"

#include <QRect>

#include <unordered_map>
#include <vector>

class CFxView;

class CFxGripPointsImpl {
public:
    // The side of the screen cells that show one grip each, in pixels: a grip square's size.
    static constexpr int kShownCell = 10;

    struct Grip {
        OdDbObjectId id;
        OdGePoint3d point;
        bool operator==(const Grip& other) const { return id == other.id && point == other.point; }
    };

    // The grips of these entities in place of the ones held; stale and erased ids have none.
    // refresh: the grip points of entities held already are computed again (they may have
    // changed); otherwise they are kept.
    void UpdateAll(const std::vector<OdDbObjectId>& ids, bool refresh = true);
    // Adds the grips of one more entity (none when it is held already, stale or erased).
    void Add(const OdDbObjectId& id);
    // Drops the grips of one entity.
    void Remove(const OdDbObjectId& id);
    void Clear();
    const std::vector<Grip>& GetGrips() const;
    // The grips the view shows, each with its point on the screen.
    struct ShownGrip {
        Grip grip;
        OdGePoint3d at;
    };
    const std::vector<ShownGrip>& Shown(const CFxView& view) const;
    // Whether the view is large enough on the screen to show grips: a viewport smaller than a
    // grip's cell shows none.
    static bool ShowsGrips(const CFxView& view);
    // The grips of one entity; empty when it has none.
    std::vector<OdGePoint3d> GetGripsOf(const OdDbObjectId& id) const;
    // The entities that have grips, each once, in the order they were added.
    std::vector<OdDbObjectId> GetIds() const;
    // Whether the selection the grips follow is larger than the grip object limit.
    bool IsOverLimit() const { return m_overLimit; }
    // The number of entities the grips follow (also those without grips, and above the limit).
    size_t GetObjectCount() const { return m_overLimit ? m_overCount : m_index.size(); }

    // The grip object limit for entities of this id's drawing: its host's GRIPOBJLIMIT, 0 (none)
    // without a host.
    static int ObjectLimit(const OdDbObjectId& id);

private:
    struct IdHash {
        size_t operator()(const OdDbObjectId& id) const { return std::hash<OdDbStub*>()(id.stub()); }
    };
    struct Entry {
        OdDbObjectId id;
        std::vector<OdGePoint3d> points;
        bool removed = false;
        bool paper = false; // on a sheet's paper space, shown in its paper view
    };
    // The grips one view shows, and the screen and transform they were found for.
    struct ShownCache {
        std::vector<ShownGrip> grips;
        QRect rect;
        OdGeMatrix3d transform;
    };
    // Views whose shown grips are kept at most; past it they are all found again.
    static constexpr size_t kMaxShownViews = 64;

    // The entity's grips and where it lies; no grips for a stale or erased id.
    static Entry EntryOf(const OdDbObjectId& id);
    void Append(Entry entry);
    // Drops the entries of removed entities once they are the larger part.
    void Compact();
    void Changed() {
        m_flatValid = false;
        m_shown.clear();
    }

    std::vector<Entry> m_entries;
    std::unordered_map<OdDbObjectId, size_t, IdHash> m_index;
    size_t m_removed = 0;
    // Above the limit only the number of entities is kept.
    size_t m_overCount = 0;
    bool m_overLimit = false;
    mutable std::vector<Grip> m_flat;
    mutable bool m_flatValid = true;
    // The grips each view showed last.
    mutable std::unordered_map<const CFxView*, ShownCache> m_shown;
};
