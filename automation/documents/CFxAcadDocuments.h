// The open drawings for automation clients. The collection hears the document manager and keeps
// exactly one document object for every kernel document, from the document's creation to its
// destruction, so that a drawing opened by the user, a script or a client is always reached
// through the same object. Each application object owns one collection. It also links every
// drawing database the SDK constructs to a database object of the SDK's automation module, which
// serves the drawing object model of the document objects.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxAcadDocumentLookup.h"
#include "CFxDocumentManagerReactor.h"
#include "FxAcadSdkMemory.h"
#include "FxAtlCom.h"
#include "OdEditorReactor.h"
#include "OdRxObjectImpl.h"
#include "OdString.h"
#include "QDAR_AC_X.h"

#include <map>
#include <vector>

class CFxAcadDocument;
class CFxDocument;

class CFxAcadDocuments : public IDispatchImpl<IAcadDocuments, &IID_IAcadDocuments, &LIBID_QDAR_AC_X,
                                              kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                         public OdStaticRxObject<CFxDocumentManagerReactor>,
                         public OdStaticRxObject<OdEditorReactor>,
                         public CComObjectRootEx<CComMultiThreadModel>,
                         public CFxAcadDocumentLookup,
                         public FxAcadSdkMemory {
public:
    BEGIN_COM_MAP(CFxAcadDocuments)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadDocuments)
    COM_INTERFACE_ENTRY(IAcadDocuments)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    // A new collection with one reference for the caller: the application objects' factory.
    static HRESULT Create(IAcadDocuments** documents);

    // The document object of the kernel document, or null.
    CFxAcadDocument* FindDocumentObject(CFxDocument* document) const;
    // The kernel document behind a document object the collection made (compared by COM
    // identity), or null.
    CFxDocument* FindKernelDocument(IUnknown* object) const override;
    IAcadDocument* DocumentObjectOf(CFxDocument* document) const override;

    // The file name by which the SDK's automation module is loaded for every drawing database
    // ("OdaX_3.05_9.tx" by default); a name that loads nothing leaves the drawings unlinked.
    static void SetDatabaseModuleName(const OdString& name);
    static OdString GetDatabaseModuleName();

    // IAcadDocuments
    HRESULT Item(VARIANT Index, IAcadDocument** pItem) override;
    HRESULT get__NewEnum(IUnknown** pVal) override;
    HRESULT get_Count(LONG* pVal) override;
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT Add(VARIANT TemplateName, IAcadDocument** pDocObj) override;
    HRESULT Open(BSTR Name, VARIANT ReadOnly, VARIANT Password, IAcadDocument** pDocObj) override;
    HRESULT Close() override;

    // CFxDocumentManagerReactor
    void DocumentCreated(CFxDocument* document) override;
    void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;

    // OdEditorReactor
    void databaseConstructed(OdDbDatabase* database) override;
    void databaseToBeDestroyed(OdDbDatabase* database) override;

    // Made in the SDK's memory, as every reactor is.
    using FxAcadSdkMemory::operator new;
    using FxAcadSdkMemory::operator delete;

private:
    // The cached object of the document as IAcadDocument; E_FAIL when there is none.
    HRESULT HandOut(CFxDocument* document, IAcadDocument** out) const;
    // The manager's documents that hold a drawing, in its order: one whose drawing is still being
    // read (or failed to be) is left out.
    std::vector<CFxDocument*> OpenDocuments() const;

    std::map<CFxDocument*, CComObject<CFxAcadDocument>*> m_cache;
    bool m_registered = false;
    bool m_editorRegistered = false;
};
