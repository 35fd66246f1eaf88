// The links between drawing databases and their automation objects: for each database the
// automation database object that answers the drawing object model, and the document object of
// the drawing. The manager stores plain pointers: whoever links an object keeps the reference it
// was given and releases it when it unlinks the object.
#pragma once

#include "FxComTypes.h"

#include <map>

class IDispatch;
class OdDbDatabase;

class OdOxOleLinkManager {
public:
    // Links the automation database object to the database; null unlinks it.
    void SetLinkedObject(OdDbDatabase* database, IUnknown* object);
    // The object linked to the database, without a reference; null when none is.
    IUnknown* GetLinkedObject(OdDbDatabase* database) const;
    // Links the document object of the drawing to the database; null unlinks it.
    void SetDocumentObject(OdDbDatabase* database, IDispatch* document);
    IDispatch* GetDocumentObject(OdDbDatabase* database) const;

private:
    struct Links {
        IUnknown* object = nullptr;
        IDispatch* document = nullptr;
    };
    void Forget(OdDbDatabase* database);

    std::map<OdDbDatabase*, Links> m_links;
};

// The process's one link manager.
OdOxOleLinkManager* OdOxGetOleLinkManager();
