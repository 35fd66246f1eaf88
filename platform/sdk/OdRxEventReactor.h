/*
 * Lets a subclass follow a database through opening, construction, saving, DXF transfer and deep
 * cloning by overriding just the callbacks it needs, since the bodies are empty rather than pure
 * virtual.
 */
#pragma once
// Receiver of the SDK's application events. Every notification does nothing unless overridden.

#include "OdRxObject.h"
#include "OdString.h"

// A forward declaration is enough because the callbacks pass the database by pointer; an override
// that uses the object needs its full header.
class OdDbDatabase;

class OdRxEventReactor : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdRxEventReactor);

public:
    virtual void dwgFileOpened(OdDbDatabase*, const OdString& /*fileName*/) {}
    virtual void initialDwgFileOpenComplete(OdDbDatabase*) {}
    virtual void databaseConstructed(OdDbDatabase*) {}
    virtual void databaseToBeDestroyed(OdDbDatabase*) {}
    virtual void beginSave(OdDbDatabase*, const OdString& /*intendedName*/) {}
    virtual void saveComplete(OdDbDatabase*, const OdString& /*actualName*/) {}
    virtual void abortSave(OdDbDatabase*) {}
    virtual void beginDxfIn(OdDbDatabase*) {}
    virtual void abortDxfIn(OdDbDatabase*) {}
    virtual void dxfInComplete(OdDbDatabase*) {}
    virtual void beginDxfOut(OdDbDatabase*) {}
    virtual void abortDxfOut(OdDbDatabase*) {}
    virtual void dxfOutComplete(OdDbDatabase*) {}
    virtual void beginDeepClone(OdDbDatabase*) {}
    virtual void endDeepClone(OdDbDatabase*) {}
};

typedef OdSmartPtr<OdRxEventReactor> OdRxEventReactorPtr;
