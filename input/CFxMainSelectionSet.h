#pragma once
// The main selection set of a document: the objects selected at the idle prompt (the pick-first
// set). Made when a drawing is attached. Its objects show grips in the document's views.

#include "CFxSelectionSetImplPrivate.h"

class CFxGripPointsImpl;

class CFxMainSelectionSet : public CFxSelectionSetImplPrivate {
public:
    explicit CFxMainSelectionSet(CFxDocument* document) : CFxSelectionSetImplPrivate(document, true) {}

    void OnObjectAppended(const OdDbObjectId& id) override;
    void OnObjectRemoved(const OdDbObjectId& id) override;

private:
    // The grips of the document's input point manager; null without drawing views.
    CFxGripPointsImpl* Grips() const;
};
