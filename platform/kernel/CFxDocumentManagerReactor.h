#pragma once
// Hears of documents being created, opened, activated and closed, and of drawings being attached
// to and detached from documents. Every notification does nothing unless overridden. The document
// manager holds reactors as plain pointers: a reactor removes itself before it is destroyed.

#include "CFxString.h"
#include "OdRxObject.h"

class CFxDocument;

class CFxDocumentManagerReactor : public OdRxObject {
public:
    virtual void DocumentCreateStarted(CFxDocument* /*document*/) {}
    virtual void DocumentCreated(CFxDocument* /*document*/) {}
    virtual void DocumentToBeDestroyed(CFxDocument* /*document*/) {}
    virtual void DocumentDestroyed(CFxDocument* /*document*/, const CFxString& /*fileName*/) {}
    virtual void DatabaseAttached(CFxDocument* /*document*/) {}
    virtual void DatabaseDetached(CFxDocument* /*document*/) {}
    virtual void DocumentToBeActivated(CFxDocument* /*document*/) {}
    virtual void DocumentToBeDeactivated(CFxDocument* /*document*/) {}
    virtual void DocumentActivated(CFxDocument* /*document*/) {}
    virtual void DocumentCreateCanceled(CFxDocument* /*document*/) {}
    virtual void DocumentBecameCurrent(CFxDocument* /*document*/) {}
    virtual void DocumentActivationModified(bool /*enabled*/) {}
    virtual void DocumentPreOpen(CFxDocument* /*document*/, const CFxString& /*fileName*/, int /*codePage*/,
                                 int /*openFlags*/) {}
};
