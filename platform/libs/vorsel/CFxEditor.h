// The program's editor. While the program runs it stands in the system registry in place of the
// SDK's own editor: it sends the SDK's editor, command and LISP events, and the program's
// main-window and selection-set events, to the reactors registered with it.
#pragma once

#include "OdEditorImpl.h"

class CFxSelectionSet;
class QWidget;

class CFxEditor : public OdEditorImpl {
    ODRX_DECLARE_MEMBERS(CFxEditor);

public:
    // Takes over the reactor list of another editor, in its order, in place of this one's, and
    // leaves that editor without reactors until CopyTo gives them back: a reactor that goes away
    // meanwhile then leaves nothing behind in an editor that does not send events. A null editor
    // changes nothing; an editor that is not an OdEditorImpl raises OdError_NotThatKindOfClass.
    void CopyFrom(OdEditor* source);
    // Gives this editor's reactor list, in its order, to another editor in place of its own.
    void CopyTo(OdEditor* target) const;
    // Removes every reactor.
    void Clear();

    // Main-window and selection-set events reach the reactors that are CFxEditorReactors.
    void fire_mainFrameCreated(QWidget* mainWindow);
    void fire_mainFrameDestroyed(QWidget* mainWindow);
    void fire_selectionSetCreated(CFxSelectionSet* selectionSet);
    void fire_selectionSetDestroyed(CFxSelectionSet* selectionSet);

private:
    template <class Callback> void walkEditorReactors(Callback callback);
};

typedef OdSmartPtr<CFxEditor> CFxEditorPtr;
