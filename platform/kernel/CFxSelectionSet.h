#pragma once
// A set of selected drawing objects, as the program's selections keep them. Objects enter through
// Append and leave through Remove or Clear; a set reports each object that enters through
// OnObjectAppended and each that leaves through OnObjectRemoved, and tells its reactors when a
// selection starts and ends.

#include "CFxSubentPath.h"

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

#include <cstdint>
#include <functional>
#include <vector>

class CFxAPI;
class CFxDocument;
class CFxSelectionSet;
struct kvt_resbufW;
class CFxUserIO;
class CFxView;
class OdResBuf;
class OdRxClass;

class CFxSelectionSetReactor {
public:
    virtual ~CFxSelectionSetReactor() = default;
    virtual void OnSelectionStarted(CFxSelectionSet* /*set*/, int /*method*/,
                                    const std::vector<OdGePoint3d>& /*points*/, CFxView* /*view*/) {}
    virtual void OnSelectionEnded(CFxSelectionSet* /*set*/) {}
};

class CFxSelectionSet {
public:
    CFxSelectionSet() = default;
    // A copy is another set: it gets its own name number when one is asked for.
    CFxSelectionSet(const CFxSelectionSet& other) : m_removeMode(other.m_removeMode) {}
    CFxSelectionSet& operator=(const CFxSelectionSet& other) {
        m_removeMode = other.m_removeMode;
        return *this;
    }
    // A set that was given a name number gives it up: its names no longer find it.
    virtual ~CFxSelectionSet();

    // The number that names the set to extension programs, given on first request (from 1 up,
    // never reused while the program runs), and the live set a number names (null for a number
    // that names no set, or names one that is gone).
    std::int64_t GetNameNumber();
    static CFxSelectionSet* FindByNameNumber(std::int64_t number);

    // Adds the object; false when it is null or already held.
    virtual bool Append(const OdDbObjectId& id, bool flag) = 0;
    // What the command parser prunes from the set of the current input after a dispatch that left a
    // command running: the set's own remove flags and the pruning that they ask for. Sets without
    // such rules keep everything.
    virtual int GetRemoveFlags() const { return 0; }
    virtual void RemoveByFlags(int /*flags*/, CFxUserIO* /*userIO*/, bool /*redraw*/) {}
    virtual bool Remove(const OdDbObjectId& id) = 0;
    // In remove mode, picked objects leave the set instead of entering it.
    virtual void SetRemoveMode(bool removeMode) { m_removeMode = removeMode; }
    virtual bool IsRemoveMode() const { return m_removeMode; }
    virtual void Clear() = 0;
    virtual bool IsMember(const OdDbObjectId& id) const = 0;
    virtual unsigned GetCount() const = 0;
    // The ids in the order they entered.
    virtual const std::vector<OdDbObjectId>& GetIdArray() = 0;
    // The id that entered first; null for an empty set.
    OdDbObjectId GetFirstObjectId() {
        const std::vector<OdDbObjectId>& ids = GetIdArray();
        return ids.empty() ? OdDbObjectId() : ids.front();
    }

    virtual void AddReactor(CFxSelectionSetReactor* reactor) = 0;
    virtual void RemoveReactor(CFxSelectionSetReactor* reactor) = 0;
    virtual void OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points, CFxView* view) = 0;
    virtual void OnSelectionEnded() = 0;

    // An object of the set changed, or a layer that objects of the set may be on.
    virtual void Update(const OdDbObjectId& /*id*/) {}
    virtual void LayerModified(const OdDbObjectId& /*layerId*/) {}

    virtual void OnObjectAppended(const OdDbObjectId& id) = 0;
    virtual void OnObjectRemoved(const OdDbObjectId& id) = 0;

    // Selections of the render library; a set without them finds nothing. Each answers how many
    // entities it found. The view gives the plane the drawing is seen in (null: the world XY
    // plane); the filter, a chain of (DXF group, value) pairs, replaces the object filters. A
    // pick that Escape stopped selects nothing and answers kPickEscaped.
    static constexpr int kPickEscaped = -1;
    virtual int SelectByPoint(const OdGePoint3d&, double /*pickbox*/, const CFxView*, const OdResBuf*,
                              bool /*single*/ = true) {
        return 0;
    }
    virtual int SelectByBox(const OdGePoint3d&, const OdGePoint3d&, const CFxView*, const OdResBuf*) {
        return 0;
    }
    virtual int SelectByWindow(const OdGePoint3d&, const OdGePoint3d&, const CFxView*, const OdResBuf*) {
        return 0;
    }
    virtual int SelectByCrossingWindow(const OdGePoint3d&, const OdGePoint3d&, const CFxView*,
                                       const OdResBuf*) {
        return 0;
    }
    virtual int SelectByPolygon(const std::vector<OdGePoint3d>&, const CFxView*, const OdResBuf*) {
        return 0;
    }
    virtual int SelectByCrossingPolygon(const std::vector<OdGePoint3d>&, const CFxView*, const OdResBuf*) {
        return 0;
    }
    virtual int SelectByFence(const std::vector<OdGePoint3d>&, const CFxView*, const OdResBuf*) { return 0; }
    virtual int SelectAll(const OdResBuf*) { return 0; }
    virtual int SelectLast(CFxDocument*) { return 0; }
    virtual int SelectGroup(const OdDbObjectId&, const OdResBuf*) { return 0; }
    virtual int SelectPrevious(CFxDocument*, const OdResBuf*) { return 0; }
    virtual void ClearObjectFilters() {}
    // A test every candidate of the selections must pass, in place of the object filters, until
    // ClearObjectFilters; an empty one tests nothing.
    using EntityFilter = std::function<bool(const OdDbObjectId&)>;
    virtual void SetEntityFilter(EntityFilter) {}
    // The path of a picked entity; null when the set does not hold it.
    virtual CFxSubentPathPtr GetEntityData(const OdDbObjectId&) const { return CFxSubentPathPtr(); }

    // Another set's ids, or an id array, in place of this set's (merge: added to them).
    virtual void SetIdArray(CFxSelectionSet*, bool /*merge*/, bool /*highlight*/) {}
    virtual void SetIdArray_obsolete(const std::vector<OdDbObjectId>&, bool /*merge*/, bool /*highlight*/) {}
    virtual unsigned GetTotal() const { return GetCount(); }
    // The nearest class that every member that opens derives from; null for an empty set.
    virtual const OdRxClass* GetCommonBaseClass();
    // The distinct classes of the members in the order they first appear, with how many members
    // each has. Members that do not open are left out.
    virtual void GetClassesFound(std::vector<const OdRxClass*>& classes, std::vector<int>& counts);
    // Replaces ids by the members of exactly that class, in the set's order.
    virtual void GetObjects(const OdRxClass* rxClass, std::vector<OdDbObjectId>& ids);
    // How many entities the last selection found.
    virtual int GetFound() const { return 0; }
    virtual void SetToggleMode(bool) {}
    virtual void SetRemoveFlags(int) {}
    virtual void SetDisableRedraw(bool) {}
    virtual bool IsHighlightEnabled() const { return false; }
    virtual void Highlight() {}
    // Draws every member without its highlight; enabling highlighting draws it again.
    virtual void UnHighlight() {}
    virtual void SetHighlightEnabled(bool enabled) { SetDisableRedraw(!enabled); }
    virtual void PrintResults(CFxUserIO*) const {}
    virtual bool IsNestedEntSelect() const { return false; }
    virtual void SetNestedEntSelect(bool) {}
    // The document the set was made for; null for a set of no document.
    virtual CFxDocument* GetFxDocument() const { return nullptr; }

    // The member at the index of the entry order, or the null id outside it.
    OdDbObjectId GetNTH(long index);
    // How the member at the index was selected, as a new chain made through the API object:
    // 5003 the number of block references it was picked through (0 for a member of the space),
    // 5006 the member's entity name, then 5006 the name of each reference from the outermost in.
    // 5100, or -5001 with chain null for an index outside the set, a member that has no name or
    // a chain that cannot be made.
    int GetNTHX(long index, CFxAPI& api, kvt_resbufW*& chain);

private:
    bool m_removeMode = false;
    std::int64_t m_nameNumber = 0;
};
