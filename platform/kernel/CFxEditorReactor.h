// The kernel's editor reactor: one object that hears the editor's events, the command stack's
// events and the LISP engine's events, plus the program's own main-window and selection-set
// events. Every notification does nothing unless overridden.
#pragma once

#include "OdEdCommandStackReactor.h"
#include "OdEdLispEngineReactor.h"
#include "OdEditorReactor.h"

class CFxSelectionSet;
class QWidget;

class CFxEditorReactor : public OdEditorReactor,
                         public OdEdCommandStackReactor,
                         public OdEdLispEngineReactor {
    ODRX_DECLARE_MEMBERS(CFxEditorReactor);

public:
    virtual void mainFrameCreated(QWidget* /*mainWindow*/) {}
    virtual void mainFrameDestroyed(QWidget* /*mainWindow*/) {}
    virtual void selectionSetCreated(CFxSelectionSet* /*selectionSet*/) {}
    virtual void selectionSetDestroyed(CFxSelectionSet* /*selectionSet*/) {}
};

typedef OdSmartPtr<CFxEditorReactor> CFxEditorReactorPtr;
