#include "CFxAcadApplication.h"

#include "CFxAppInfo.h"
#include "CFxApplications.h"
#include "CFxDisplayDevice.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServices.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "FxAcadApplicationRegistration.h"
#include "FxClassObjects.h"
#include "FxRunningObjects.h"
#include "FxSafeArray.h"
#include "FxWinWindows.h"
#include "OdEditor.h"
#include "OdError.h"
#include "OdRxDynamicLinker.h"
#include "OdRxInit.h"
#include "OdRxModule.h"

#include <QMainWindow>

#include <vector>

namespace {

// The type library's version, appended to ProgIDs of the program's own library.
constexpr int kLibraryMajor = 3;
constexpr int kLibraryMinor = 5;
// Room for a window title, terminator included; one more is kept free.
constexpr int kCaptionBuffer = 1024;
// In-process server and handler, local and remote server.
constexpr DWORD kCreateContext = 23;

CFxAcadApplication::ProgIdLookup& ProgIdLookupHook() {
    static CFxAcadApplication::ProgIdLookup lookup;
    return lookup;
}

HRESULT LookUpProgId(const QString& progId, CLSID* clsid) {
    if (ProgIdLookupHook())
        return ProgIdLookupHook()(progId, clsid);
    return CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(progId.utf16()), clsid);
}

// Runs a member body, turning an error of the kernel or the drawing SDK into E_FAIL.
template <class Body> HRESULT Guarded(Body body) {
    try {
        return body();
    } catch (const OdError&) {
        return E_FAIL;
    }
}

// The main window's handle, or null while there is none.
HWND MainWindowHandle() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetWindowHandle() : nullptr;
}

// Runs `body` with the main window's handle; E_FAIL before the main window exists.
template <class Body> HRESULT WithWindow(Body body) {
    return Guarded([&] {
        HWND window = MainWindowHandle();
        return window ? body(window) : E_FAIL;
    });
}

// Runs `body` with the main window's rectangle.
template <class Body> HRESULT WithWindowRect(Body body) {
    return WithWindow([&](HWND window) {
        RECT rect;
        if (!GetWindowRect(window, &rect))
            return E_FAIL;
        body(window, rect);
        return S_OK;
    });
}

// Runs `body` with the add-on application registry and the active document
// when the registry exists; S_OK whatever it did.
template <class Body> HRESULT WithApplications(Body body) {
    return Guarded([&] {
        CFxSystemServices* services = GetFxSystemServices();
        CFxApplications* applications = services ? services->GetApplications() : nullptr;
        CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
        if (applications)
            body(applications, documents ? documents->GetActiveDocument() : nullptr);
        return S_OK;
    });
}

BSTR ToBstr(const QString& text) {
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
}

BSTR ToBstr(const OdString& text) {
    return SysAllocStringLen(text.c_str(), static_cast<UINT>(text.getLength()));
}

QString FromBstr(BSTR text) {
    return text ? QString::fromUtf16(text, static_cast<int>(SysStringLen(text))) : QString();
}

// A one-dimensional string array from 0; E_FAIL when it cannot be allocated,
// else the result of the first failing store.
HRESULT MakeStringArray(const std::vector<QString>& items, VARIANT* out) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(items.size()));
    if (!array)
        return E_FAIL;
    for (size_t i = 0; i < items.size(); ++i) {
        const LONG index = static_cast<LONG>(i);
        BSTR item = ToBstr(items[i]);
        const HRESULT hr = SafeArrayPutElement(array, &index, item);
        SysFreeString(item);
        if (FAILED(hr)) {
            SafeArrayDestroy(array);
            return hr;
        }
    }
    VariantClear(out);
    out->vt = VT_ARRAY | VT_BSTR;
    out->parray = array;
    return S_OK;
}

// Two ProgIDs of the program's library or the SDK's ActiveX layer for one name:
// the versioned name and the same with the other prefix.
QStringList VersionedProgIds(const QString& progId) {
    const QString prefix = progId.section(QLatin1Char('.'), 0, 0);
    if (prefix != QLatin1String("QDAR_DB_X") && prefix != QLatin1String("QDAR_AC_X"))
        return {};
    const int second = progId.indexOf(QLatin1Char('.'), progId.indexOf(QLatin1Char('.')) + 1);
    const QString base = second >= 0 ? progId.left(second) : progId;
    const QString versioned = QStringLiteral("%1.%2.%3").arg(base).arg(kLibraryMajor).arg(kLibraryMinor);
    const QString swapped =
        (prefix == QLatin1String("QDAR_DB_X") ? QStringLiteral("QDAR_AC_X") : QStringLiteral("QDAR_DB_X")) +
        versioned.mid(prefix.size());
    return {versioned, swapped};
}

// The class of a ProgID: the versioned names first for the program's own
// prefixes, then the ProgID as given (a creatable class registers only its
// plain and ".1" names, which the versioned forms never match).
HRESULT ClassOfProgId(const QString& progId, CLSID* clsid) {
    HRESULT hr = E_FAIL;
    for (const QString& candidate : VersionedProgIds(progId)) {
        hr = LookUpProgId(candidate, clsid);
        if (SUCCEEDED(hr))
            return hr;
    }
    return LookUpProgId(progId, clsid);
}

HRESULT CreateRunningDispatch(REFCLSID clsid, IDispatch** out) {
    IUnknown* unknown = nullptr;
    HRESULT hr =
        CoCreateInstance(clsid, nullptr, kCreateContext, IID_IUnknown, reinterpret_cast<void**>(&unknown));
    if (FAILED(hr))
        return hr;
    hr = OleRun(unknown);
    if (SUCCEEDED(hr))
        hr = unknown->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(out));
    unknown->Release();
    return hr;
}

} // namespace

void CFxAcadApplication::SetProgIdLookup(ProgIdLookup lookup) {
    ProgIdLookupHook() = std::move(lookup);
}

HRESULT CFxAcadApplication::FinalConstruct() {
    // The documents collection; the other children (preferences, menu bar, menu groups) arrive
    // with the members that reach them.
    if (FxAcadDocumentsFactory makeDocuments = GetFxAcadDocumentsFactory()) {
        const HRESULT hr = makeDocuments(&m_documents.p);
        if (FAILED(hr))
            return hr;
    }
    if (GetFxSystemServices())
        Guarded([&] {
            if (OdEditor* editor = odedEditor()) {
                editor->addReactor(AsEditorReactor());
                m_reactorAttached = true;
            }
            return S_OK;
        });
    return S_OK;
}

void CFxAcadApplication::FinalRelease() {
    m_documents.Release();
    if (!m_reactorAttached)
        return;
    Guarded([&] {
        if (OdEditor* editor = odedEditor())
            editor->removeReactor(AsEditorReactor());
        return S_OK;
    });
    m_reactorAttached = false;
}

HRESULT CFxAcadApplication::get_Visible(VARIANT_BOOL* visible) {
    if (!visible)
        return E_INVALIDARG;
    return WithWindow([&](HWND window) {
        *visible = IsWindowVisible(window) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT CFxAcadApplication::put_Visible(VARIANT_BOOL visible) {
    return WithWindow([&](HWND window) {
        ShowWindow(window, visible == VARIANT_TRUE ? SW_SHOW : SW_HIDE);
        return S_OK;
    });
}

HRESULT CFxAcadApplication::get_Caption(BSTR* caption) {
    if (!caption)
        return E_INVALIDARG;
    return WithWindow([&](HWND window) {
        char16_t buffer[kCaptionBuffer];
        const int length = GetWindowTextW(window, buffer, kCaptionBuffer - 1);
        *caption = SysAllocStringLen(buffer, static_cast<UINT>(length));
        return S_OK;
    });
}

HRESULT CFxAcadApplication::get_Application(IAcadApplication** application) {
    if (!application)
        return E_POINTER;
    *application = nullptr;
    CFxAcadApplication* processWide = GetFxAcadApplication();
    if (!processWide)
        return E_FAIL;
    return processWide->GetUnknown()->QueryInterface(uuidof<IAcadApplication>(),
                                                     reinterpret_cast<void**>(application));
}

HRESULT CFxAcadApplication::get_Height(int* height) {
    if (!height)
        return E_INVALIDARG;
    return WithWindowRect([&](HWND, const RECT& rect) { *height = rect.bottom - rect.top; });
}

HRESULT CFxAcadApplication::put_Height(int height) {
    return WithWindowRect([&](HWND window, const RECT& rect) {
        MoveWindow(window, rect.left, rect.top, rect.right - rect.left, height, TRUE);
    });
}

HRESULT CFxAcadApplication::get_WindowLeft(int* left) {
    if (!left)
        return E_INVALIDARG;
    return WithWindowRect([&](HWND, const RECT& rect) { *left = rect.left; });
}

HRESULT CFxAcadApplication::put_WindowLeft(int left) {
    return WithWindowRect([&](HWND window, const RECT& rect) {
        MoveWindow(window, left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    });
}

HRESULT CFxAcadApplication::get_LocaleId(LONG* lcid) {
    if (!lcid)
        return E_INVALIDARG;
    *lcid = static_cast<LONG>(GetThreadLocale());
    return S_OK;
}

HRESULT CFxAcadApplication::get_WindowTop(int* top) {
    if (!top)
        return E_INVALIDARG;
    return WithWindowRect([&](HWND, const RECT& rect) { *top = rect.top; });
}

HRESULT CFxAcadApplication::put_WindowTop(int top) {
    return WithWindowRect([&](HWND window, const RECT& rect) {
        MoveWindow(window, rect.left, top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    });
}

HRESULT CFxAcadApplication::get_Version(BSTR* version) {
    if (!version)
        return E_INVALIDARG;
    return Guarded([&] {
        CFxSystemServices* services = GetFxSystemServices();
        auto* host = services ? dynamic_cast<CFxHostAppServices*>(services->GetDbHostAppServices()) : nullptr;
        if (!host)
            return E_FAIL;
        *version = ToBstr(host->getACADVER());
        return S_OK;
    });
}

HRESULT CFxAcadApplication::get_Width(int* width) {
    if (!width)
        return E_INVALIDARG;
    return WithWindowRect([&](HWND, const RECT& rect) { *width = rect.right - rect.left; });
}

HRESULT CFxAcadApplication::put_Width(int width) {
    return WithWindowRect([&](HWND window, const RECT& rect) {
        MoveWindow(window, rect.left, rect.top, width, rect.bottom - rect.top, TRUE);
    });
}

HRESULT CFxAcadApplication::ListArx(VARIANT* list) {
    if (!list)
        return E_INVALIDARG;
    return Guarded([&] {
        std::vector<CFxAppInfo*> records;
        CFxSystemServices* services = GetFxSystemServices();
        if (CFxApplications* applications = services ? services->GetApplications() : nullptr)
            applications->GetUntypedApplications(records);
        std::vector<QString> files;
        for (CFxAppInfo* record : records)
            if (record && record->GetType() == 1)
                files.push_back(record->GetFile().toQString());
        return MakeStringArray(files, list);
    });
}

HRESULT CFxAcadApplication::LoadArx(BSTR name) {
    return WithApplications([&](CFxApplications* applications, CFxDocument* document) {
        applications->LoadApplication(document, CFxString(FromBstr(name)));
    });
}

HRESULT CFxAcadApplication::UnloadArx(BSTR name) {
    return WithApplications([&](CFxApplications* applications, CFxDocument* document) {
        applications->UnloadApplication(document, CFxString(FromBstr(name)));
    });
}

HRESULT CFxAcadApplication::GetInterfaceObject(BSTR progId, IDispatch** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return Guarded([&] {
        CLSID clsid;
        const HRESULT hr = ClassOfProgId(FromBstr(progId), &clsid);
        return FAILED(hr) ? hr : CreateRunningDispatch(clsid, object);
    });
}

HRESULT CFxAcadApplication::Update() {
    return Guarded([&] {
        CFxSystemServices* services = GetFxSystemServices();
        CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
        const int count = documents ? documents->GetDocumentCount() : 0;
        for (int i = 0; i < count; ++i)
            if (CFxDocument* document = documents->GetDocument(static_cast<std::uint16_t>(i)))
                if (CFxDisplayDevice* device = document->GetFxDisplayDevice())
                    device->Regen(nullptr);
        return S_OK;
    });
}

HRESULT CFxAcadApplication::Quit() {
    return Guarded([&] {
        CFxSystemServices* services = GetFxSystemServices();
        CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
        QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
        if (!window)
            return E_FAIL;
        // Closed from the event loop, as a click on the close button is: the
        // caller (possibly in another process) gets its answer before the
        // documents close and the program ends.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        return S_OK;
    });
}

HRESULT CFxAcadApplication::get_WindowState(AcWindowState* state) {
    if (!state)
        return E_INVALIDARG;
    return WithWindow([&](HWND window) {
        WINDOWPLACEMENT placement;
        if (!GetWindowPlacement(window, &placement))
            return E_FAIL;
        switch (placement.showCmd) {
        case SW_HIDE:
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            *state = acMin;
            break;
        case SW_SHOWMAXIMIZED:
            *state = acMax;
            break;
        default:
            *state = acNorm;
            break;
        }
        return S_OK;
    });
}

HRESULT CFxAcadApplication::put_WindowState(AcWindowState state) {
    return WithWindow([&](HWND window) {
        ShowWindow(window, static_cast<int>(state));
        return S_OK;
    });
}

HRESULT CFxAcadApplication::get_HWND(LONG* hwnd) {
    if (!hwnd)
        return E_INVALIDARG;
    return WithWindow([&](HWND window) {
        *hwnd = static_cast<LONG>(reinterpret_cast<uintptr_t>(window));
        return S_OK;
    });
}

HRESULT CFxAcadApplication::ListDrx(VARIANT* list) {
    if (!list)
        return E_INVALIDARG;
    return Guarded([&] {
        std::vector<QString> names;
        if (OdRxDynamicLinker* linker = odrxDynamicLinker())
            for (OdUInt32 i = 0; i < linker->numModules(); ++i) {
                OdRxModulePtr module = linker->getModuleAt(i);
                if (module.isNull())
                    continue;
                const OdString name = module->moduleName();
                const QString text = QString::fromUtf16(name.c_str(), name.getLength());
                if (text.endsWith(QLatin1String(".tx"), Qt::CaseInsensitive))
                    names.push_back(text);
            }
        return MakeStringArray(names, list);
    });
}

HRESULT CFxAcadApplication::GetHostAppServices(void** services) {
    if (!services)
        return E_INVALIDARG;
    return Guarded([&] {
        CFxSystemServices* system = GetFxSystemServices();
        *services = system ? static_cast<void*>(system->GetHostAppServices()) : nullptr;
        return S_OK;
    });
}

// Members that the documents, preferences, menus and views of the application
// serve; they arrive with those objects.
HRESULT CFxAcadApplication::get_Name(BSTR*) {
    return E_NOTIMPL;
}
int CFxAcadApplication::PositionOf(CFxDocument* document) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    const int count = manager ? manager->GetDocumentCount() : 0;
    for (int i = 0; document && i < count; ++i)
        if (manager->GetDocument(static_cast<std::uint16_t>(i)) == document)
            return i;
    return -1;
}

// The documents collection's object at the active document's position.
HRESULT CFxAcadApplication::get_ActiveDocument(IAcadDocument** document) {
    if (!document)
        return E_INVALIDARG;
    *document = nullptr;
    return Guarded([&] {
        const int position = PositionOf(ACTIVE_DOCUMENT());
        if (!m_documents || position < 0)
            return S_OK;
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = position;
        return m_documents->Item(index, document);
    });
}

// Activates the kernel document whose object is the one passed; a foreign object changes nothing.
HRESULT CFxAcadApplication::put_ActiveDocument(IAcadDocument* document) {
    if (!document)
        return E_INVALIDARG;
    return Guarded([&] {
        CFxSystemServices* services = GetFxSystemServices();
        CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
        if (!m_documents || !manager)
            return E_FAIL;
        CComPtr<IUnknown> wanted;
        document->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&wanted.p));
        const int count = manager->GetDocumentCount();
        for (int i = 0; i < count; ++i) {
            VARIANT index;
            VariantInit(&index);
            index.vt = VT_I4;
            index.lVal = i;
            CComPtr<IAcadDocument> item;
            CComPtr<IUnknown> identity;
            if (SUCCEEDED(m_documents->Item(index, &item.p)))
                item->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity.p));
            if (identity && identity.p == wanted.p) {
                manager->SetActiveDocument(manager->GetDocument(static_cast<std::uint16_t>(i)));
                return S_OK;
            }
        }
        return E_FAIL;
    });
}
HRESULT CFxAcadApplication::get_FullName(BSTR*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::get_Path(BSTR*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::get_Preferences(IAcadPreferences**) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::get_StatusId(IDispatch*, VARIANT_BOOL*) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::get_MenuGroups(IAcadMenuGroups**) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::get_MenuBar(IAcadMenuBar**) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::get_Documents(IAcadDocuments** documents) {
    if (!documents)
        return E_INVALIDARG;
    *documents = nullptr;
    if (!m_documents)
        return E_FAIL;
    return m_documents->QueryInterface(IID_IAcadDocuments, reinterpret_cast<void**>(documents));
}
HRESULT CFxAcadApplication::ZoomExtents() {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::ZoomAll() {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::ZoomCenter(VARIANT, double) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::ZoomScaled(double, AcZoomScaleType) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::ZoomWindow(VARIANT, VARIANT) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::ZoomPickWindow() {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::ZoomPrevious() {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::SetShadeMode(AcShadeMode) {
    return E_NOTIMPL;
}

// Members the program does not serve.
HRESULT CFxAcadApplication::Zoom(int, VARIANT) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::get_VBE(IDispatch**) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::LoadDVB(BSTR) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::UnloadDVB(BSTR) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::Eval(BSTR) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::RunMacro(BSTR) {
    return E_NOTIMPL;
}
HRESULT CFxAcadApplication::GetAcadState(IDispatch**) {
    return E_NOTIMPL;
}
