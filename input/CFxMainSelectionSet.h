#pragma once
// The main selection set of a document: the objects selected at the idle prompt (the pick-first
// set). Made when a drawing is attached.

#include "CFxSelectionSetImplPrivate.h"

class CFxMainSelectionSet : public CFxSelectionSetImplPrivate {
public:
    explicit CFxMainSelectionSet(CFxDocument* document) : CFxSelectionSetImplPrivate(document, true) {}
};
