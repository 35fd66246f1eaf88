#include "CFxAcadDocuments.h"

#include "CFxAcadApplication.h"
#include "CFxAcadDocument.h"
#include "CFxDatabase.h"
#include "CFxDisplayDevice.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxSystemServices.h"
#include "FxAcadApplicationRegistration.h"
#include "FxAtlEnum.h"
#include "FxErrorDescription.h"
#include "FxItemLookup.h"
#include "FxOpenFailure.h"
#include "FxWinProcess.h"
#include "OdDbClassId.h"
#include "OdDbDatabase.h"
#include "OdEditor.h"
#include "OdError.h"
#include "OdOxOleLinkManager.h"
#include "OdRxDynamicLinker.h"
#include "OdRxInit.h"

#include <QFileInfo>

namespace {

template <class Body> HRESULT Guarded(Body body) {
    try {
        return body();
    } catch (const OdError&) {
        return E_FAIL;
    }
}

CFxDocumentManager* DocumentManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

// The name of the drawing's file as the document object's Name gives it.
QString NameOf(CFxDocument* document) {
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    CFxFileData* file = database ? database->GetFileData() : nullptr;
    return file ? QFileInfo(QString(file->GetFilename())).fileName() : QString();
}

IDispatch* DispatchOf(CComObject<CFxAcadDocument>* object) {
    return static_cast<IDispatch*>(static_cast<IAcadDocument*>(object));
}

OdString& DatabaseModuleName() {
    static OdString name("OdaX_3.05_9.tx");
    return name;
}

// The interface's first own method of IAcadBaseDatabase and IRetrieveApplication.
using FxDllGetClassObject = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);

// A new database object of the SDK's automation module for the database's class, with one
// reference for the caller; null when the module, its export, its class object or the object
// cannot be had.
IUnknown* CreateDatabaseObject(OdDbDatabase* database) {
    CLSID clsid;
    if (oddbGetClassID(database, &clsid) != eOk)
        return nullptr;
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    OdRxModulePtr module = linker ? linker->loadModule(DatabaseModuleName(), true) : OdRxModulePtr();
    if (module.isNull())
        return nullptr;
    auto getClassObject = reinterpret_cast<FxDllGetClassObject>(
        GetProcAddress(static_cast<HMODULE>(module->libraryHandle()), "DllGetClassObject"));
    if (!getClassObject)
        return nullptr;
    CComPtr<IClassFactory> factory;
    if (FAILED(getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory.p))) || !factory)
        return nullptr;
    IUnknown* object = nullptr;
    if (factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)) != S_OK)
        return nullptr;
    return object;
}

} // namespace

HRESULT CFxAcadDocuments::Create(IAcadDocuments** documents) {
    CComObject<CFxAcadDocuments>* made = nullptr;
    const HRESULT hr = CComObject<CFxAcadDocuments>::CreateInstance(&made);
    if (FAILED(hr))
        return hr;
    return made->QueryInterface(IID_IAcadDocuments, reinterpret_cast<void**>(documents));
}

void CFxAcadDocuments::SetDatabaseModuleName(const OdString& name) {
    DatabaseModuleName() = name;
}

OdString CFxAcadDocuments::GetDatabaseModuleName() {
    return DatabaseModuleName();
}

HRESULT CFxAcadDocuments::FinalConstruct() {
    if (CFxDocumentManager* manager = DocumentManager()) {
        manager->AddReactor(this);
        m_registered = true;
        Guarded([&] {
            if (OdEditor* editor = odedEditor()) {
                editor->addReactor(static_cast<OdStaticRxObject<OdEditorReactor>*>(this));
                m_editorRegistered = true;
            }
            return S_OK;
        });
    }
    return S_OK;
}

void CFxAcadDocuments::FinalRelease() {
    if (m_registered)
        if (CFxDocumentManager* manager = DocumentManager())
            manager->RemoveReactor(this);
    m_registered = false;
    if (m_editorRegistered)
        Guarded([&] {
            if (OdEditor* editor = odIsInitialized() ? odedEditor() : nullptr)
                editor->removeReactor(static_cast<OdStaticRxObject<OdEditorReactor>*>(this));
            return S_OK;
        });
    m_editorRegistered = false;
    // Document objects still cached are detached and given up, so none outlives its collection
    // bound to a document that nobody will announce the destruction of.
    for (auto& entry : m_cache) {
        entry.second->SetDocument(nullptr);
        if (CFxDatabase* database = entry.first->GetFxDatabase())
            OdOxGetOleLinkManager()->SetDocumentObject(database, nullptr);
        entry.second->Release();
    }
    m_cache.clear();
}

CFxAcadDocument* CFxAcadDocuments::FindDocumentObject(CFxDocument* document) const {
    const auto found = m_cache.find(document);
    return found == m_cache.end() ? nullptr : found->second;
}

IAcadDocument* CFxAcadDocuments::DocumentObjectOf(CFxDocument* document) const {
    IAcadDocument* object = nullptr;
    return SUCCEEDED(HandOut(document, &object)) ? object : nullptr;
}

// Every drawing database gets the module's database object, which attaches the drawing and the
// application. Each application object's collection hears the same database: the first one
// links it, so no object is made twice and none is lost.
void CFxAcadDocuments::databaseConstructed(OdDbDatabase* database) {
    if (!database || OdOxGetOleLinkManager()->GetLinkedObject(database))
        return;
    Guarded([&] {
        IUnknown* object = CreateDatabaseObject(database);
        if (!object)
            return S_OK;
        OdOxGetOleLinkManager()->SetLinkedObject(database, object);
        CComPtr<IAcadBaseDatabase> base;
        if (SUCCEEDED(object->QueryInterface(IID_IAcadBaseDatabase, reinterpret_cast<void**>(&base.p))) &&
            base)
            base->SetDatabase(database);
        CComPtr<IRetrieveApplication> retrieve;
        if (SUCCEEDED(
                object->QueryInterface(IID_IRetrieveApplication, reinterpret_cast<void**>(&retrieve.p))) &&
            retrieve) {
            CFxAcadApplication* application = GetFxAcadApplication();
            CComPtr<IDispatch> dispatch;
            if (application)
                application->GetUnknown()->QueryInterface(IID_IDispatch,
                                                          reinterpret_cast<void**>(&dispatch.p));
            retrieve->SetApplicationObject(dispatch);
        }
        return S_OK;
    });
}

void CFxAcadDocuments::databaseToBeDestroyed(OdDbDatabase* database) {
    IUnknown* object = database ? OdOxGetOleLinkManager()->GetLinkedObject(database) : nullptr;
    if (!object)
        return;
    OdOxGetOleLinkManager()->SetLinkedObject(database, nullptr);
    // The object may live on in a client's hands: it must not keep the drawing that goes.
    CComPtr<IAcadBaseDatabase> base;
    if (SUCCEEDED(object->QueryInterface(IID_IAcadBaseDatabase, reinterpret_cast<void**>(&base.p))) && base)
        base->SetDatabase(nullptr);
    object->Release();
}

CFxDocument* CFxAcadDocuments::FindKernelDocument(IUnknown* object) const {
    if (!object)
        return nullptr;
    CComPtr<IUnknown> identity;
    object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity.p));
    for (const auto& entry : m_cache) {
        CComPtr<IAcadDocument> document;
        entry.second->QueryInterface(IID_IAcadDocument, reinterpret_cast<void**>(&document.p));
        CComPtr<IUnknown> own;
        if (document)
            document->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&own.p));
        if (own && own.p == identity.p)
            return entry.first;
    }
    return nullptr;
}

void CFxAcadDocuments::DocumentCreated(CFxDocument* document) {
    if (!document || FindDocumentObject(document))
        return;
    CComObject<CFxAcadDocument>* object = nullptr;
    if (FAILED(CComObject<CFxAcadDocument>::CreateInstance(&object)))
        return;
    object->AddRef();
    object->SetDocument(document);
    if (CFxDatabase* database = document->GetFxDatabase())
        OdOxGetOleLinkManager()->SetDocumentObject(database, DispatchOf(object));
    m_cache[document] = object;
}

void CFxAcadDocuments::DocumentDestroyed(CFxDocument* document, const CFxString&) {
    const auto found = m_cache.find(document);
    if (found == m_cache.end())
        return;
    CComObject<CFxAcadDocument>* object = found->second;
    // The database may already have gone with the document; the link is dropped by the object.
    CFxDatabase* database = document->GetFxDatabase();
    object->SetDocument(nullptr);
    if (database && OdOxGetOleLinkManager()->GetDocumentObject(database) == DispatchOf(object))
        OdOxGetOleLinkManager()->SetDocumentObject(database, nullptr);
    m_cache.erase(found);
    object->Release();
}

HRESULT CFxAcadDocuments::HandOut(CFxDocument* document, IAcadDocument** out) const {
    CFxAcadDocument* object = document ? FindDocumentObject(document) : nullptr;
    if (!object)
        return E_FAIL;
    return object->GetUnknown()->QueryInterface(IID_IAcadDocument, reinterpret_cast<void**>(out));
}

std::vector<CFxDocument*> CFxAcadDocuments::OpenDocuments() const {
    std::vector<CFxDocument*> open;
    CFxDocumentManager* manager = DocumentManager();
    const int count = manager ? manager->GetDocumentCount() : 0;
    for (int i = 0; i < count; ++i)
        if (CFxDocument* document = manager->GetDocument(static_cast<std::uint16_t>(i)))
            if (document->GetFxDatabase())
                open.push_back(document);
    return open;
}

// An open drawing by its name ("plan.dxf", as Name gives it) or its position.
HRESULT CFxAcadDocuments::Item(VARIANT Index, IAcadDocument** pItem) {
    if (!pItem)
        return E_INVALIDARG;
    *pItem = nullptr;
    return Guarded([&] {
        const std::vector<CFxDocument*> open = OpenDocuments();
        CFxDocument* found = nullptr;
        const HRESULT hr = FxLookUpItemIn(Index, open, &found, [&](const std::u16string& name) {
            const QString wanted = QString::fromStdU16String(name);
            for (CFxDocument* document : open)
                if (NameOf(document) == wanted) {
                    found = document;
                    return true;
                }
            return false;
        });
        return FAILED(hr) ? hr : HandOut(found, pItem);
    });
}

HRESULT CFxAcadDocuments::get__NewEnum(IUnknown** pVal) {
    if (!pVal)
        return E_POINTER;
    *pVal = nullptr;
    // The snapshot holds a reference to each object, so a document closed while a client
    // enumerates leaves a live (detached) object behind, never a dangling one.
    using Snapshot = std::map<CFxDocument*, IDispatch*>;
    Snapshot snapshot;
    for (auto& entry : m_cache)
        snapshot[entry.first] = DispatchOf(entry.second);
    return FxEnumerateHeldCopy(snapshot, pVal);
}

HRESULT CFxAcadDocuments::get_Count(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    *pVal = 0;
    // A document whose drawing is still being read, or failed to be, is not counted.
    return Guarded([&] {
        *pVal = static_cast<LONG>(OpenDocuments().size());
        return S_OK;
    });
}

HRESULT CFxAcadDocuments::get_Application(IAcadApplication** pAppObj) {
    if (!pAppObj)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

HRESULT CFxAcadDocuments::Add(VARIANT TemplateName, IAcadDocument** pDocObj) {
    if (!pDocObj)
        return E_INVALIDARG;
    *pDocObj = nullptr;
    return Guarded([&] {
        CComVariant name;
        if (!FxIsOmittedOrEmpty(TemplateName)) {
            const HRESULT hr = VariantChangeType(&name, &TemplateName, 0, VT_BSTR);
            if (FAILED(hr))
                return hr;
        }
        CFxDocumentManager* manager = DocumentManager();
        const CFxString templatePath =
            name.vt == VT_BSTR && name.bstrVal
                ? CFxString(name.bstrVal, static_cast<int>(SysStringLen(name.bstrVal)))
                : CFxString();
        if (!manager)
            return E_FAIL;
        FxTakeOpenFailure();
        CFxDocument* document = manager->NewDocument(templatePath, 0, OdString(), CFxString());
        // A template that cannot be read would give a blank drawing: the client asked for its
        // template's, so the call fails with the reader's words and leaves no drawing behind.
        const QString failure = FxTakeOpenFailure();
        if (!failure.isEmpty()) {
            if (document)
                manager->CloseDocument(document);
            return FxReportError(E_FAIL, failure.toStdU16String());
        }
        return HandOut(document, pDocObj);
    });
}

HRESULT CFxAcadDocuments::Open(BSTR Name, VARIANT ReadOnly, VARIANT Password, IAcadDocument** pDocObj) {
    if (!pDocObj)
        return E_INVALIDARG;
    *pDocObj = nullptr;
    return Guarded([&] {
        bool readOnly = false;
        if (!FxIsOmittedOrEmpty(ReadOnly)) {
            CComVariant flag;
            const HRESULT hr = VariantChangeType(&flag, &ReadOnly, 0, VT_BOOL);
            if (FAILED(hr))
                return hr;
            readOnly = flag.boolVal != 0;
        }
        CComVariant password;
        if (!FxIsOmittedOrEmpty(Password)) {
            const HRESULT hr = VariantChangeType(&password, &Password, 0, VT_BSTR);
            if (FAILED(hr))
                return hr;
        }
        CFxDocumentManager* manager = DocumentManager();
        if (!manager)
            return E_FAIL;
        const CFxString fileName = Name ? CFxString(Name, static_cast<int>(SysStringLen(Name))) : CFxString();
        if (fileName.isEmpty())
            return FxReportError(E_INVALIDARG, u"no file name was given");
        // A file that cannot be opened says why in a box, whose words come back with the failure.
        const OdString secret =
            password.vt == VT_BSTR && password.bstrVal
                ? CFxString(password.bstrVal, static_cast<int>(SysStringLen(password.bstrVal))).toOdString()
                : OdString();
        CFxDocument* document = manager->OpenDocument(fileName, nullptr, readOnly ? 2 : 0, secret);
        const HRESULT hr = HandOut(document, pDocObj);
        if (SUCCEEDED(hr))
            if (CFxDisplayDevice* device = document->GetFxDisplayDevice())
                device->Redraw();
        // A damaged file opened by recovering it is not the file itself: the call says so, with
        // which file, why and what was kept, and gives no document that a client might save
        // over the damaged file unawares. The recovered drawing stays open as the active one.
        const QString recovered = FxTakeOpenRecovery();
        if (SUCCEEDED(hr) && !recovered.isEmpty()) {
            if (*pDocObj) {
                (*pDocObj)->Release();
                *pDocObj = nullptr;
            }
            return FxReportError(E_FAIL, recovered.toStdU16String());
        }
        return hr;
    });
}

HRESULT CFxAcadDocuments::Close() {
    return Guarded([&] {
        CFxDocumentManager* manager = DocumentManager();
        while (CFxDocument* document = manager ? manager->GetActiveDocument() : nullptr) {
            CFxDocumentPtr keep(document);
            manager->CloseDocument(document);
            // A document the manager could not close would otherwise be taken again forever.
            if (manager->GetActiveDocument() == document)
                return E_FAIL;
        }
        return S_OK;
    });
}
