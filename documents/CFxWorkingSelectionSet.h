#pragma once
// The working selection set of a document, which the command libraries fill through the document.
// Its objects are drawn with highlight flag 4 and marked as in the working set in the object
// cache; an append to an empty set is announced as one selection of its own.

#include "CFxSelectionSetImplPrivate.h"

class CFxWorkingSelectionSet : public CFxSelectionSetImplPrivate {
public:
    explicit CFxWorkingSelectionSet(CFxDocument* document);

    // Always true; the flag is not used.
    bool Append(const OdDbObjectId& id, bool flag) override;
    void OnObjectAppended(const OdDbObjectId& id) override;
    void OnObjectRemoved(const OdDbObjectId& id) override;

    // The highlight flag of working-set objects.
    static const int kHighlightFlag = 4;

private:
    void Mark(const OdDbObjectId& id, bool in);
};
