#pragma once
// The render library's selection set of one document: the ids in the order they entered, the
// reactors told when a selection starts and ends, and a cached id array for callers that want
// the ids as one array.
//
// Selections look at the entities of one space of a drawing (the document's model space unless
// set otherwise) as a view shows them: through the view's eye plane, or the world XY plane
// without a view. What a selection finds is added to the set, taken out of it in remove mode, or
// swapped in toggle mode; GetFound counts what the last selection found. Object filters keep only
// entities whose DXF groups 0 (kind), 8 (layer) and 62 (colour index) equal the filter's values;
// other groups are not filtered on. Erased objects leave the set as they are erased, and stale
// ids are skipped wherever ids come in.

#include "CFxPointerIndex.h"
#include "CFxSelectionSet.h"
#include "CFxSubentPath.h"

#include "OdDbDatabaseReactor.h"
#include "OdRxObjectImpl.h"
#include "OdString.h"

#include <map>
#include <set>
#include <unordered_set>
#include <vector>

class CFxDocument;
class CFxKVTDocumentLink;
class CFxView;
class OdDbDatabase;
class OdDbEntity;
class OdResBuf;
class CFxString;
class OdGePoint2d;

class CFxSelectionSetImplPrivate : public CFxSelectionSet {
public:
    // Bits of the remove flags. Selections leave out what bits 0x2 and 0x4 of the set's own flags
    // name; RemoveByFlags prunes what the given bits name. Other bits mean nothing.
    enum RemoveFlag {
        kRemoveErased = 0x1,       // erased or stale ids
        kRemoveLockedLayers = 0x2, // entities on locked layers
        kRemoveFrozenLayers = 0x4, // entities on frozen layers
        kRemoveNested = 0x8,       // entities outside the space (picked inside block references)
        kRemoveAtEnd = 0x10,       // the set's own flags, and erased ids, at the end of a request
    };
    // How what a selection finds combines with the set.
    enum Mode { kAdd, kRemove, kToggle };

    // flag: the set belongs to the document's own selection (main or working set) rather than
    // to one command.
    CFxSelectionSetImplPrivate(CFxDocument* document, bool flag);
    ~CFxSelectionSetImplPrivate() override;

    // Selection sets come from the library's own pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    bool Append(const OdDbObjectId& id, bool flag) override;
    bool Remove(const OdDbObjectId& id) override;
    void Clear() override;
    bool IsMember(const OdDbObjectId& id) const override;
    unsigned GetCount() const override { return static_cast<unsigned>(m_members.size()); }
    const std::vector<OdDbObjectId>& GetIdArray() override;

    void AddReactor(CFxSelectionSetReactor* reactor) override;
    void RemoveReactor(CFxSelectionSetReactor* reactor) override;
    void OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points, CFxView* view) override;
    // Also keeps the set, when it holds objects, as its drawing's previous selection.
    void OnSelectionEnded() override;

    // Bookkeeping of the base when an object enters or leaves; subclasses call it.
    void OnObjectAppended(const OdDbObjectId& id) override;
    void OnObjectRemoved(const OdDbObjectId& id) override;
    // An object of the set changed: it is drawn again with its highlight.
    virtual void OnObjectModified(const OdDbObjectId& id);
    void Update(const OdDbObjectId& id) override { OnObjectModified(id); }

    CFxDocument* GetDocument() const { return m_document; }
    CFxDocument* GetFxDocument() const override { return m_document; }
    bool GetFlag() const { return m_flag; }
    // Whether a pick selects the entity nested in a block reference rather than the reference.
    void SetNestedEntitySelection(bool nested) { m_nested = nested; }
    bool IsNestedEntitySelection() const { return m_nested; }
    void SetNestedEntSelect(bool nested) override { m_nested = nested; }
    bool IsNestedEntSelect() const override { return m_nested; }
    // The cached id array is built again on the next GetIdArray.
    void InvalidateIdArray() { m_idArrayValid = false; }
    bool IsIdArrayValid() const { return m_idArrayValid; }

    // Where selections look: a drawing and one of its block table records. Without a space the
    // space worked in (model space, or a sheet's paper while no viewport of it is worked in
    // through), and for picks and outlines the space their view shows; without a drawing the
    // document's.
    void SetSpace(OdDbDatabase* database, const OdDbObjectId& spaceId = OdDbObjectId());
    OdDbDatabase* GetDatabase() const;
    OdDbObjectId GetSpaceId() const;
    OdDbObjectId GetSpaceId(const CFxView* view) const;

    // Selections. The view (may be null) gives the plane the entities are seen in; the filter
    // (may be null) replaces the object filters for the selection. Each answers how many
    // entities it found. Polygons of fewer than 3 points, fences of fewer than 2 and windows
    // whose corners coincide find nothing.
    //
    // The nearest entity within pickbox (half the side of the pick square, in drawing units) of
    // the point. In nested mode the nearest entity inside block references, with its path.
    int SelectByPoint(const OdGePoint3d& point, double pickbox, const CFxView* view, const OdResBuf* filter,
                      bool single = true) override;
    // A window when the second corner lies right of the first, else a crossing window.
    int SelectByBox(const OdGePoint3d& first, const OdGePoint3d& second, const CFxView* view,
                    const OdResBuf* filter) override;
    int SelectByWindow(const OdGePoint3d& a, const OdGePoint3d& b, const CFxView* view,
                       const OdResBuf* filter) override;
    int SelectByCrossingWindow(const OdGePoint3d& a, const OdGePoint3d& b, const CFxView* view,
                               const OdResBuf* filter) override;
    int SelectByPolygon(const std::vector<OdGePoint3d>& points, const CFxView* view,
                        const OdResBuf* filter) override;
    int SelectByCrossingPolygon(const std::vector<OdGePoint3d>& points, const CFxView* view,
                                const OdResBuf* filter) override;
    int SelectByFence(const std::vector<OdGePoint3d>& points, const CFxView* view,
                      const OdResBuf* filter) override;
    int SelectAll(const OdResBuf* filter) override;
    // The newest entity of the space that is not erased; for another document, of its model space.
    int SelectLast(CFxDocument* document) override;
    // The members of a group of the drawing.
    int SelectGroup(const OdDbObjectId& groupId, const OdResBuf* filter) override;
    // The previous selection of the document's drawing (null: this set's); 0 when there is none.
    int SelectPrevious(CFxDocument* document, const OdResBuf* filter) override;

    // Filters from a result-buffer chain of (group, value) pairs; unknown groups are ignored.
    void SetObjectFilters(const OdResBuf* filter);
    void ClearObjectFilters() override;
    void SetEntityFilter(EntityFilter filter) override { m_entityFilter = std::move(filter); }
    // Whether an entity passes the object filters.
    bool PassesFilters(const OdDbEntity* entity) const;

    // The path of a picked entity: with nested selection the chain through block references and
    // the transform of the innermost entity; else the entity alone. Null when not held.
    CFxSubentPathPtr GetEntityData(const OdDbObjectId& id) const override;

    // The ids of another set, or an id array, in place of this set's. merge keeps what the set
    // holds and adds to it; highlight draws the new members highlighted. Stale ids are skipped.
    void SetIdArray(CFxSelectionSet* source, bool merge, bool highlight) override;
    void SetIdArray_obsolete(const std::vector<OdDbObjectId>& ids, bool merge, bool highlight) override;
    void SetIdArrayImpl(const std::vector<OdDbObjectId>& ids, bool merge, bool highlight);

    unsigned GetTotal() const override { return GetCount(); }
    int GetFound() const override { return m_found; }

    bool IsRemoveMode() const override { return m_mode == kRemove; }
    void SetRemoveMode(bool remove) override { m_mode = remove ? kRemove : kAdd; }
    bool IsToggleMode() const { return m_mode == kToggle; }
    // Leaving toggle mode keeps remove mode: a selection loop turns Shift toggling off on every
    // pass, also while objects are being removed.
    void SetToggleMode(bool toggle) override {
        if (toggle)
            m_mode = kToggle;
        else if (m_mode == kToggle)
            m_mode = kAdd;
    }

    int GetRemoveFlags() const override { return m_removeFlags; }
    void SetRemoveFlags(int flags) override { m_removeFlags = flags; }
    // Prunes the members the flags name; redraw draws the views again afterwards.
    void RemoveByFlags(int flags, CFxUserIO* userIO, bool redraw) override;
    void Remove(int flags, CFxUserIO* userIO, bool redraw) { RemoveByFlags(flags, userIO, redraw); }

    // While redraw is disabled, members are not highlighted as they enter or leave; enabling it
    // again highlights the set as it is.
    void SetDisableRedraw(bool disable) override;
    bool IsRedrawDisabled() const { return m_redrawDisabled; }
    bool IsHighlightEnabled() const override { return !m_redrawDisabled; }
    // Draws every member highlighted.
    void Highlight() override;
    void UnHighlight() override;
    bool IsHighlighted(const OdDbObjectId& id) const;

    // Writes "<n> found" for the last selection to the user's command line.
    void PrintResults(CFxUserIO* userIO) const override;
    static CFxString FormatResults(int found);

protected:
    // Adds the ids that are not held yet, in order, reporting each through OnObjectAppended.
    void AddIds(const std::vector<OdDbObjectId>& ids);
    // Whether what enters the set is offered to the selection hooks extensions registered in the
    // document: every selection's set, not a set the program keeps for its own work.
    void SetAsksSelectHooks(bool asks) { m_asksSelectHooks = asks; }
    // The document's selection hooks when the set asks them and there are any, else null.
    CFxKVTDocumentLink* SelectHooks() const;
    // Leaves out of ids, in order, those the selection hooks refuse; answers how many it left out.
    size_t KeepOffered(std::vector<OdDbObjectId>& ids) const;

private:
    friend class CFxTemporarySet;
    class Watcher : public OdDbDatabaseReactor {
    public:
        CFxSelectionSetImplPrivate* owner = nullptr;
        void objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased) override;
        void objectModified(const OdDbDatabase*, const OdDbObject* object) override;
        void goodbye(const OdDbDatabase*) override;
    };
    struct Filter {
        int group;
        OdString text;
        int number;
    };

    void Watch(OdDbDatabase* database);
    // Applies the found ids by the mode and remembers the count; those that would join are offered
    // to the selection hooks unless the selection offered them already.
    int Take(const std::vector<OdDbObjectId>& found, bool offered = false);
    // Whether an entity passes the object filters and the remove flags (locked, frozen layers).
    bool Takes(const OdDbEntity* entity) const;
    // Every entity of the space that passes the filters and the test, in order.
    template <class Test>
    std::vector<OdDbObjectId> Scan(const CFxView* view, const OdResBuf* filter, Test test);
    // A walk of the pointer index over the space as the view shows it, taking the entities that
    // pass the filters (the filter, when given, replaces them).
    CFxPointerIndex::Walk WalkOf(const CFxView* view, const OdResBuf* filter);
    void SetHighlight(const OdDbObjectId& id, bool on);
    // The same for many at once: one request to redraw them (a window round a whole drawing).
    void SetHighlights(const std::vector<OdDbObjectId>& ids, bool on);
    // How an outline selects: wholly inside a window (the entity's box decides) or a polygon, touching
    // or inside a crossing outline, or cut by a fence line.
    enum class Outline { kWindow, kPolygon, kCrossing, kFence };
    int SelectByOutline(const std::vector<OdGePoint3d>& points, const CFxView* view, const OdResBuf* filter,
                        Outline outline);
    CFxDocument* m_document;
    bool m_flag;
    bool m_nested = false;
    // The ids in selection order. An id that leaves the set stays here until it is read again
    // (m_stale counts them): a set of a million whose objects are erased one by one would move
    // the rest of the list at each.
    std::vector<OdDbObjectId> m_ids;
    size_t m_stale = 0;
    // The ids without those that left.
    std::vector<OdDbObjectId>& Ids();
    // The ids that are members, for quick membership tests.
    struct IdHash {
        size_t operator()(const OdDbObjectId& id) const { return std::hash<OdDbStub*>()(id.stub()); }
    };
    std::unordered_set<OdDbObjectId, IdHash> m_members;
    std::vector<OdDbObjectId> m_idArray;
    bool m_idArrayValid = false;
    std::vector<CFxSelectionSetReactor*> m_reactors;
    OdDbDatabase* m_database = nullptr;
    OdDbObjectId m_spaceId;
    OdStaticRxObject<Watcher> m_watcher;
    OdDbDatabase* m_watched = nullptr;
    std::vector<Filter> m_filters;
    EntityFilter m_entityFilter;
    std::map<OdDbObjectId, CFxSubentPathPtr> m_paths;
    std::unordered_set<OdDbObjectId, IdHash> m_highlighted;
    Mode m_mode = kAdd;
    int m_found = 0;
    int m_removeFlags = 0;
    bool m_redrawDisabled = false;
    bool m_asksSelectHooks = true;
};

// A set of objects gathered for one selection step, merged into its target set at the end.
class CFxTemporarySet {
public:
    explicit CFxTemporarySet(CFxSelectionSetImplPrivate* target) : m_target(target) {}

    // Adds an entity with its graphics markers (kept for the sub-entity paths of a later step).
    void AddEntity(const OdDbObjectId& id, const std::vector<long>& markers);
    // Moves the gathered objects into the target; those it holds already are skipped.
    void Merge(CFxSelectionSetImplPrivate* target);
    const std::vector<OdDbObjectId>& GetIds() const { return m_ids; }

private:
    CFxSelectionSetImplPrivate* m_target;
    std::vector<OdDbObjectId> m_ids;
};
