// The OLE server: the class object through which OLE containers create embedded
// drawings. It keeps the drawings it serves, closes one towards its container
// when the program closes its document, owns the clipboard converter while
// registered, and puts a copied drawing on the clipboard as an embedded object.
// The other subsystems see it through the kernel's CFxOleServer.
#pragma once

#include "CFxDocumentManagerReactor.h"
#include "CFxOleObject.h"
#include "CFxOleServer.h"
#include "CFxString.h"
#include "FxComTypes.h"
#include "OdSmartPtr.h"

#include <QMutex>

#include <vector>

class CFxDatabase;
class CFxOleMime;
class QMimeData;

class CFxOleServerImpl : public IClassFactory, public CFxDocumentManagerReactor, public CFxOleServer {
public:
    CFxOleServerImpl();
    ~CFxOleServerImpl() override;
    CFxOleServerImpl(const CFxOleServerImpl&) = delete;
    CFxOleServerImpl& operator=(const CFxOleServerImpl&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

    // COM's count alone decides the class object's life.
    void addRef() override {}
    void release() override {}

    void DocumentToBeDestroyed(CFxDocument* document) override;

    // Watches the document manager and enters the clipboard converter.
    void Initialize();
    // The reverse of Initialize; also lets go of every served drawing.
    void Uninitialize();

    void AddObject(CFxOleObject* object);
    // Lets go of a served drawing; one that is not listed is only detached.
    void RemoveObject(CFxOleServedObject* object) override;
    // The first served drawing whose database is the one given, or null.
    CFxOleObject* FindObject(OdDbDatabase* database) const override;
    bool HasObjects() const override;
    // Fills the MIME data with the drawing as an embedded object and its
    // pictures.
    bool FillMimeData(QMimeData* mimeData, OdSmartPtr<CFxDatabase> database, int width, int height);

    // The clipboard converter while registered, else null.
    CFxOleMime* GetMime() const { return m_mime; }
    int GetObjectCount() const { return int(m_objects.size()); }

private:
    CFxOleMime* m_mime = nullptr;
    QMutex m_lock;
    LONG m_count = 0;
    std::vector<CFxOleObject*> m_objects;
};

// Creates the class object and registers it with COM, in every run of the
// program; the registered object, or null when registration failed.
CFxOleServerImpl* RegisterOleServer();
// Renders what the clipboard holds, lets go of the served drawings and revokes
// the class object.
void RevokeOleServer();
