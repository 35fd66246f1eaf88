#pragma once
// A set of selected drawing objects, as the program's selections keep them. Objects enter through
// Append and leave through Remove or Clear; a set reports each object that enters through
// OnObjectAppended and each that leaves through OnObjectRemoved, and tells its reactors when a
// selection starts and ends.

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

#include <vector>

class CFxSelectionSet;
class CFxUserIO;
class CFxView;

class CFxSelectionSetReactor {
public:
    virtual ~CFxSelectionSetReactor() = default;
    virtual void OnSelectionStarted(CFxSelectionSet* /*set*/, int /*method*/,
                                    const std::vector<OdGePoint3d>& /*points*/, CFxView* /*view*/) {}
    virtual void OnSelectionEnded(CFxSelectionSet* /*set*/) {}
};

class CFxSelectionSet {
public:
    virtual ~CFxSelectionSet() = default;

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

    virtual void AddReactor(CFxSelectionSetReactor* reactor) = 0;
    virtual void RemoveReactor(CFxSelectionSetReactor* reactor) = 0;
    virtual void OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points, CFxView* view) = 0;
    virtual void OnSelectionEnded() = 0;

    // An object of the set changed, or a layer that objects of the set may be on.
    virtual void Update(const OdDbObjectId& /*id*/) {}
    virtual void LayerModified(const OdDbObjectId& /*layerId*/) {}

    virtual void OnObjectAppended(const OdDbObjectId& id) = 0;
    virtual void OnObjectRemoved(const OdDbObjectId& id) = 0;

private:
    bool m_removeMode = false;
};
