#pragma once
// Receiver of the editor's events: drawing opening, external-reference attaching and system
// variable changes, besides the application events. Every notification does nothing unless
// overridden.

#include "OdRxEventReactor.h"

class OdEditorReactor : public OdRxEventReactor {
    ODRX_DECLARE_MEMBERS(OdEditorReactor);

public:
    virtual void beginDwgOpen(const OdString& /*fileName*/) {}
    virtual void endDwgOpen(const OdString& /*fileName*/) {}
    virtual void beginAttach(OdDbDatabase* /*toDb*/, const OdString& /*fileName*/, OdDbDatabase* /*fromDb*/) {
    }
    virtual void otherAttach(OdDbDatabase* /*toDb*/, OdDbDatabase* /*fromDb*/) {}
    virtual void abortAttach(OdDbDatabase* /*fromDb*/) {}
    virtual void endAttach(OdDbDatabase* /*toDb*/) {}
    virtual void redirected(const OdString& /*newId*/, const OdString& /*oldId*/) {}
    // The database is null for variables that do not belong to a drawing.
    virtual void sysVarChanged(OdDbDatabase*, const OdString& /*varName*/) {}
    virtual void sysVarWillChange(OdDbDatabase*, const OdString& /*varName*/) {}
    // The drawing's document is about to close.
    virtual void beginClose(OdDbDatabase* /*db*/) {}
    // A change made outside any command (a value typed into a palette) begins and ends; the
    // context names the kind of change.
    virtual void modelessOperationWillStart(const OdString& /*contextStr*/) {}
    virtual void modelessOperationEnded(const OdString& /*contextStr*/) {}
};

typedef OdSmartPtr<OdEditorReactor> OdEditorReactorPtr;
