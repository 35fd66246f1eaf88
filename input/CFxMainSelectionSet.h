#pragma once
// The main selection set of a document: the objects selected at the idle prompt (the pick-first
// set). Made when a drawing is attached. Its objects show grips in the document's views, and the
// grips follow the set as it changes: when a selection ends, when a member leaves and when a
// member is modified outside a command.

#include "CFxSelectionSetImplPrivate.h"

class CFxGripPointsImpl;
class CFxInputPointManagerImpl;

class CFxMainSelectionSet : public CFxSelectionSetImplPrivate {
public:
    explicit CFxMainSelectionSet(CFxDocument* document);

    // Timed as "Selection Ended", its redraw and its grip refresh.
    void OnSelectionEnded() override;
    // The Properties palette follows every member that joins.
    void OnObjectAppended(const OdDbObjectId& id) override;
    // Drops the grips at once, then the members.
    void Clear() override;
    // A hot grip of the leaving object goes cold with its grips.
    void OnObjectRemoved(const OdDbObjectId& id) override;
    void OnObjectModified(const OdDbObjectId& id) override;

private:
    CFxInputPointManagerImpl* Manager() const;
    // The grips of the document's input point manager; null without drawing views.
    CFxGripPointsImpl* Grips() const;
};
