#include "CFxAcadApplication.h"

#include "CFxAPI.h"
#include "CFxAppInfo.h"
#include "CFxApplications.h"
#include "CFxDatabase.h"
#include "CFxDisplayDevice.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServices.h"
#include "CFxMainFrame.h"
#include "CFxRectTracker.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "CFxView.h"
#include "FxAcadApplicationRegistration.h"
#include "FxAcadArgumentChecks.h"
#include "FxAcadGuarded.h"
#include "FxAcadPointConversions.h"
#include "FxClassObjects.h"
#include "FxCloseFailure.h"
#include "FxErrorDescription.h"
#include "FxOpenFailure.h"
#include "FxRunningObjects.h"
#include "FxSafeArray.h"
#include "FxWinWindows.h"
#include "OdAbstractViewPE.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayout.h"
#include "OdEditor.h"
#include "OdError.h"
#include "OdOxObject.h"
#include "OdRxDynamicLinker.h"
#include "OdRxInit.h"
#include "OdRxModule.h"
#include "kvt_types.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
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

// The main window's handle, or null while there is none.
HWND MainWindowHandle() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetWindowHandle() : nullptr;
}

// Runs `body` with the main window's handle; E_FAIL before the main window exists.
template <class Body> HRESULT WithWindow(Body body) {
    return FxAcadGuarded([&] {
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
    return FxAcadGuarded([&] {
        CFxSystemServices* services = GetFxSystemServices();
        CFxApplications* applications = services ? services->GetApplications() : nullptr;
        CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
        if (applications)
            body(applications, documents ? documents->GetActiveDocument() : nullptr);
        return S_OK;
    });
}

// A window's width or height in pixels: 1 to 65535.
HRESULT RefuseWindowSize(int pixels) {
    if (pixels >= 1 && pixels <= 0xFFFF)
        return S_OK;
    return FxReportError(E_INVALIDARG, u"a window's size is 1 to 65535 pixels");
}

// A window's position on the screens, in pixels from their origin: -65535 to 65535.
HRESULT RefuseWindowPosition(int pixels) {
    if (pixels >= -0xFFFF && pixels <= 0xFFFF)
        return S_OK;
    return FxReportError(E_INVALIDARG, u"a window's position is -65535 to 65535 pixels");
}

// A view's height or zoom factor: a finite number above 0.
HRESULT RefuseViewSize(double size) {
    if (std::isfinite(size) && size > 0.0)
        return S_OK;
    return FxReportError(E_INVALIDARG, u"a view's size or zoom factor is a finite number above 0");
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

// The extension libraries loaded into the active drawing's LISP, as its extension interface
// lists them (the engine's own applications only).
std::vector<QString> LoadedExtensions(CFxSystemServices* services) {
    constexpr int kEngineApplications = 1;
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
    CFxAPI* api = active ? active->GetFxAPI() : nullptr;
    kvt_resbufW* chain = nullptr;
    if (!api || api->GetLoadedAppsW(kEngineApplications, &chain) != KVT_NORM) {
        if (api)
            api->RelRbW(chain);
        return {};
    }
    std::vector<QString> files;
    for (const kvt_resbufW* item = chain; item; item = item->next)
        if (item->restype == KVT_RT_STRING && item->value.string)
            files.push_back(QString::fromUtf16(item->value.string));
    api->RelRbW(chain);
    return files;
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

// The margin every zoom of the views leaves around what it shows.
constexpr double kZoomMargin = 1.02;
constexpr int kRTNORM = 5100;
enum { kZoomScaledAbsolute = 0, kZoomScaledRelative = 1, kZoomScaledRelativePSpace = 2 };

// A change of a view from outside its window: begun and ended whatever way the zoom leaves.
class FxViewChangeBracket {
public:
    explicit FxViewChangeBracket(CFxView& view) : m_view(view) { m_view.BeginViewChange(); }
    // A destructor throws nothing: an error storing the camera leaves the record as it was.
    ~FxViewChangeBracket() {
        try {
            m_view.EndViewChange();
        } catch (const OdError&) {
        }
    }
    FxViewChangeBracket(const FxViewChangeBracket&) = delete;
    FxViewChangeBracket& operator=(const FxViewChangeBracket&) = delete;

private:
    CFxView& m_view;
};

// What the view shows, in eye coordinates, through the view's protocol extension (the view's own
// answer for views without one); false when it shows nothing.
bool ViewExtents(CFxView& view, OdGeExtents3d& extents) {
    if (OdAbstractViewPEPtr extension = OdAbstractViewPE::cast(&view))
        return extension->viewExtents(&view, extents);
    return view.GetExtents(extents);
}

// Fits the view to an eye-coordinate box with the zoom margin.
void ZoomViewTo(CFxView& view, const OdGeExtents3d& eyeBox) {
    if (OdAbstractViewPEPtr extension = OdAbstractViewPE::cast(&view))
        extension->zoomExtents(&view, &eyeBox, kZoomMargin);
    else
        view.ZoomExtents(eyeBox, kZoomMargin);
}

// Fits the view to the box that two world corners span.
void ZoomViewToWindow(CFxView& view, const OdGePoint3d& first, const OdGePoint3d& second) {
    const OdGeMatrix3d toEye = view.worldToEye();
    OdGeExtents3d box;
    box.addPoint(OdGePoint3d(first).transformBy(toEye));
    box.addPoint(OdGePoint3d(second).transformBy(toEye));
    FxViewChangeBracket bracket(view);
    ZoomViewTo(view, box);
}

// The application objects alive in the process, for a child's final release to find its owner.
std::set<CFxAcadApplication*>& LiveApplications() {
    static std::set<CFxAcadApplication*> live;
    return live;
}

} // namespace

void CFxAcadApplication::SetProgIdLookup(ProgIdLookup lookup) {
    ProgIdLookupHook() = std::move(lookup);
}

HRESULT CFxAcadApplication::FinalConstruct() {
    LiveApplications().insert(this);
    // The four children, in this order, before the events part; a failing creation fails the
    // object, and FinalRelease lets go of the children already made.
    if (FxAcadDocumentsFactory makeDocuments = GetFxAcadDocumentsFactory()) {
        const HRESULT hr = makeDocuments(&m_documents.p);
        if (FAILED(hr))
            return hr;
    }
    for (FxAcadChild child : {FxAcadChild::Preferences, FxAcadChild::MenuBar, FxAcadChild::MenuGroups})
        if (FxAcadChildFactory make = GetFxAcadChildFactory(child)) {
            const HRESULT hr = make(&ChildField(child).p);
            if (FAILED(hr))
                return hr;
        }
    if (GetFxSystemServices())
        FxAcadGuarded([&] {
            if (OdEditor* editor = odedEditor()) {
                editor->addReactor(AsEditorReactor());
                m_reactorAttached = true;
            }
            return S_OK;
        });
    return S_OK;
}

void CFxAcadApplication::FinalRelease() {
    if (m_reactorAttached)
        FxAcadGuarded([&] {
            if (OdEditor* editor = odedEditor())
                editor->removeReactor(AsEditorReactor());
            return S_OK;
        });
    m_reactorAttached = false;
    m_documents.Release();
    m_preferences.Release();
    m_menuBar.Release();
    m_menuGroups.Release();
    LiveApplications().erase(this);
}

HRESULT CFxAcadApplication::GetProcessApplication(IAcadApplication** application) {
    *application = nullptr;
    CFxAcadApplication* processWide = GetFxAcadApplication();
    if (!processWide)
        return E_FAIL;
    return processWide->GetUnknown()->QueryInterface(IID_IAcadApplication,
                                                     reinterpret_cast<void**>(application));
}

void CFxAcadApplication::ForgetChild(IDispatch* child) {
    for (CFxAcadApplication* application : LiveApplications())
        for (FxAcadChild kind : {FxAcadChild::Preferences, FxAcadChild::MenuBar, FxAcadChild::MenuGroups})
            if (application->ChildField(kind).p == child)
                application->ChildField(kind).p = nullptr;
}

CComPtr<IDispatch>& CFxAcadApplication::ChildField(FxAcadChild child) {
    switch (child) {
    case FxAcadChild::Preferences:
        return m_preferences;
    case FxAcadChild::MenuBar:
        return m_menuBar;
    default:
        return m_menuGroups;
    }
}

HRESULT CFxAcadApplication::GetChild(FxAcadChild child, REFIID iid, void** out) {
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    CComPtr<IDispatch>& field = ChildField(child);
    if (!field) {
        FxAcadChildFactory make = GetFxAcadChildFactory(child);
        if (!make)
            return E_FAIL;
        const HRESULT hr = make(&field.p);
        if (FAILED(hr))
            return hr;
    }
    return field->QueryInterface(iid, out);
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
    return GetProcessApplication(application);
}

HRESULT CFxAcadApplication::get_Height(int* height) {
    if (!height)
        return E_INVALIDARG;
    return WithWindowRect([&](HWND, const RECT& rect) { *height = rect.bottom - rect.top; });
}

HRESULT CFxAcadApplication::put_Height(int height) {
    if (const HRESULT refused = RefuseWindowSize(height); FAILED(refused))
        return refused;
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
    if (const HRESULT refused = RefuseWindowPosition(left); FAILED(refused))
        return refused;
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
    if (const HRESULT refused = RefuseWindowPosition(top); FAILED(refused))
        return refused;
    return WithWindowRect([&](HWND window, const RECT& rect) {
        MoveWindow(window, rect.left, top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    });
}

HRESULT CFxAcadApplication::get_Version(BSTR* version) {
    if (!version)
        return E_INVALIDARG;
    return FxAcadGuarded([&] {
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
    if (const HRESULT refused = RefuseWindowSize(width); FAILED(refused))
        return refused;
    return WithWindowRect([&](HWND window, const RECT& rect) {
        MoveWindow(window, rect.left, rect.top, width, rect.bottom - rect.top, TRUE);
    });
}

// The extensions loaded into the active drawing, however they were loaded (LoadArx, LOADEXT,
// (loadext) or the profile at the drawing's start), in their load order and by their full names,
// as the extension interface lists them; then the registry's untyped applications.
HRESULT CFxAcadApplication::ListArx(VARIANT* list) {
    if (!list)
        return E_INVALIDARG;
    return FxAcadGuarded([&] {
        CFxSystemServices* services = GetFxSystemServices();
        std::vector<QString> files = LoadedExtensions(services);
        std::vector<CFxAppInfo*> records;
        if (CFxApplications* applications = services ? services->GetApplications() : nullptr)
            applications->GetUntypedApplications(records);
        for (CFxAppInfo* record : records) {
            const QString file = record ? record->GetFile().toQString() : QString();
            if (record && record->GetType() == CFxAppInfo::kUntyped &&
                std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        }
        return MakeStringArray(files, list);
    });
}

// An application that does not load is a failure that names it, not a success. Loading runs the
// application's start-up code, which may ask for input or write at the command line: while
// another party's request waits there the call is refused before anything is loaded.
HRESULT CFxAcadApplication::LoadArx(BSTR name) {
    if (const HRESULT busy = FxAcadClaimCommandLine(); FAILED(busy))
        return busy;
    HRESULT loaded = S_OK;
    const HRESULT hr = WithApplications([&](CFxApplications* applications, CFxDocument* document) {
        const QString file = FromBstr(name);
        const CFxAppInfo* record = applications->LoadApplication(document, CFxString(file));
        if (record && record->GetState() == CFxAppInfo::kLoaded)
            return;
        const QString reason = FxFileOpenReason(file);
        loaded = FxReportError(
            E_FAIL,
            QCoreApplication::translate("CFxAcadApplication", "Unable to load the application %1: %2.")
                .arg(file, reason.isEmpty()
                               ? QCoreApplication::translate("CFxAcadApplication", "it did not load")
                               : reason)
                .toStdU16String());
    });
    return FAILED(hr) ? hr : loaded;
}

// An application that is not loaded (never was, or was unloaded) cannot be unloaded: the call
// says so rather than answer success for nothing done. Unloading runs the application's own code
// too, so it is refused alike while another party's request waits.
HRESULT CFxAcadApplication::UnloadArx(BSTR name) {
    if (const HRESULT busy = FxAcadClaimCommandLine(); FAILED(busy))
        return busy;
    HRESULT unloaded = S_OK;
    const HRESULT hr = WithApplications([&](CFxApplications* applications, CFxDocument* document) {
        const QString file = FromBstr(name);
        const CFxAppInfo* record = applications->FindApplication(CFxString(file));
        const bool wasLoaded = record && record->GetState() == CFxAppInfo::kLoaded;
        if (wasLoaded && applications->UnloadApplication(document, CFxString(file)))
            return;
        unloaded = FxReportError(
            E_FAIL,
            QCoreApplication::translate("CFxAcadApplication", "Unable to unload the application %1: %2.")
                .arg(file, wasLoaded
                               ? QCoreApplication::translate("CFxAcadApplication", "it refused to unload")
                               : QCoreApplication::translate("CFxAcadApplication", "it is not loaded"))
                .toStdU16String());
    });
    return FAILED(hr) ? hr : unloaded;
}

HRESULT CFxAcadApplication::GetInterfaceObject(BSTR progId, IDispatch** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return FxAcadGuarded([&] {
        CLSID clsid;
        const HRESULT hr = ClassOfProgId(FromBstr(progId), &clsid);
        return FAILED(hr) ? hr : CreateRunningDispatch(clsid, object);
    });
}

HRESULT CFxAcadApplication::Update() {
    return FxAcadGuarded([&] {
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

// The exit runs inside the call, as the EXIT command: its questions (save the changes of a
// drawing?) take their default answers at once, since nobody at the client's end can answer them,
// and the call answers whether the program quits. The program ends from the event loop, once the
// answer has gone to the caller.
HRESULT CFxAcadApplication::Quit() {
    if (const HRESULT busy = FxAcadClaimCommandLine(); FAILED(busy))
        return busy;
    return FxAcadGuarded([&] {
        CFxSystemServices* services = GetFxSystemServices();
        CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
        QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
        if (!window)
            return E_FAIL;
        // Without a drawing there is nothing to ask: the window closes from the event loop, once
        // the caller has its answer.
        CFxDocumentManager* documents = services->GetDocumentManager();
        if (!documents || documents->GetDocumentCount() == 0) {
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
            return S_OK;
        }
        FxTakeErrorDescription();
        FxTakeCloseFailure();
        const OdResBufPtr result = services->RunMacro(CFxString(u"_EXIT"), nullptr);
        if (!result.isNull() && result->restype() == OdResBuf::kRtNone)
            return S_OK;
        // Why a drawing was not closed says more than the last question the exit asked.
        const QString closeFailure = FxTakeCloseFailure();
        const QString asked = QString::fromStdU16String(FxTakeErrorDescription());
        const QString why =
            closeFailure.isEmpty()
                ? asked
                : closeFailure + QCoreApplication::translate(
                                     "CFxAcadApplication",
                                     ". Save its changes (SaveAs) or drop them (Close(false)) first.");
        const QString words = QCoreApplication::translate("CFxAcadApplication", "The program did not quit");
        return FxReportError(
            E_FAIL,
            (why.isEmpty() ? words + QLatin1Char('.') : words + QStringLiteral(": ") + why).toStdU16String());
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
    // The three states are the show commands of the same numbers. The window's other show
    // commands are no states: 0 would hide the main window with no way back for the person.
    const HRESULT checked = FxCheckArgument(FxAcadArgument::kWindowState, static_cast<int>(state));
    if (FAILED(checked))
        return checked;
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
    return FxAcadGuarded([&] {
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
    return FxAcadGuarded([&] {
        CFxSystemServices* system = GetFxSystemServices();
        *services = system ? static_cast<void*>(system->GetHostAppServices()) : nullptr;
        return S_OK;
    });
}

// --- Documents, children and views ---

CFxAcadDocumentLookup* CFxAcadApplication::DocumentLookup() const {
    return m_documents ? dynamic_cast<CFxAcadDocumentLookup*>(m_documents.p) : nullptr;
}

template <class Getter> HRESULT CFxAcadApplication::ActiveDocumentString(Getter getter, BSTR* out) {
    if (!out)
        return E_INVALIDARG;
    CComPtr<IAcadDocument> document;
    if (FAILED(get_ActiveDocument(&document.p)) || !document)
        return S_OK;
    return ((document.p)->*getter)(out);
}

HRESULT CFxAcadApplication::get_Name(BSTR* name) {
    return ActiveDocumentString(&IAcadDocument::get_Name, name);
}

HRESULT CFxAcadApplication::get_FullName(BSTR* fullName) {
    return ActiveDocumentString(&IAcadDocument::get_FullName, fullName);
}

HRESULT CFxAcadApplication::get_Path(BSTR* path) {
    return ActiveDocumentString(&IAcadDocument::get_Path, path);
}

template <class Body> HRESULT CFxAcadApplication::WithDocumentLookup(const void* argument, Body body) {
    if (!argument)
        return E_INVALIDARG;
    CFxAcadDocumentLookup* lookup = DocumentLookup();
    if (!lookup)
        return E_FAIL;
    return FxAcadGuarded([&] { return body(lookup); });
}

// The documents collection's object of the kernel's active document.
HRESULT CFxAcadApplication::get_ActiveDocument(IAcadDocument** document) {
    return WithDocumentLookup(document, [&](CFxAcadDocumentLookup* lookup) {
        *document = nullptr;
        if (CFxDocument* active = ACTIVE_DOCUMENT())
            *document = lookup->DocumentObjectOf(active);
        return S_OK;
    });
}

// Activates the kernel document whose object is the one passed; a foreign object changes nothing.
HRESULT CFxAcadApplication::put_ActiveDocument(IAcadDocument* document) {
    return WithDocumentLookup(document, [&](CFxAcadDocumentLookup* lookup) {
        CFxSystemServices* services = GetFxSystemServices();
        CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
        CFxDocument* kernel = lookup->FindKernelDocument(document);
        if (!manager || !kernel)
            return E_FAIL;
        manager->SetActiveDocument(kernel);
        return S_OK;
    });
}

HRESULT CFxAcadApplication::get_Preferences(IAcadPreferences** preferences) {
    return GetChild(FxAcadChild::Preferences, IID_IAcadPreferences, reinterpret_cast<void**>(preferences));
}

HRESULT CFxAcadApplication::get_MenuGroups(IAcadMenuGroups** menuGroups) {
    return GetChild(FxAcadChild::MenuGroups, IID_IAcadMenuGroups, reinterpret_cast<void**>(menuGroups));
}

HRESULT CFxAcadApplication::get_MenuBar(IAcadMenuBar** menuBar) {
    return GetChild(FxAcadChild::MenuBar, IID_IAcadMenuBar, reinterpret_cast<void**>(menuBar));
}

HRESULT CFxAcadApplication::get_Documents(IAcadDocuments** documents) {
    if (!documents)
        return E_INVALIDARG;
    *documents = nullptr;
    if (!m_documents)
        return E_FAIL;
    return m_documents->QueryInterface(IID_IAcadDocuments, reinterpret_cast<void**>(documents));
}

// -1 when the viewport object is the active viewport of the active drawing's current layout.
HRESULT CFxAcadApplication::get_StatusId(IDispatch* viewport, VARIANT_BOOL* status) {
    if (!viewport || !status)
        return E_INVALIDARG;
    CComPtr<IOdOxObjectIdentity> identity;
    HRESULT hr = viewport->QueryInterface(IOdOxObjectIdentity::kIid, reinterpret_cast<void**>(&identity.p));
    if (FAILED(hr))
        return hr;
    OdDbObjectId viewportId;
    hr = identity->GetObjectId(&viewportId);
    if (FAILED(hr))
        return hr;
    return FxAcadGuarded([&] {
        CFxDocument* document = ACTIVE_DOCUMENT();
        CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
        if (!database)
            return E_FAIL;
        const OdDbObjectId spaceId =
            database->getTILEMODE() ? database->getModelSpaceId() : database->getPaperSpaceId();
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
        OdDbLayoutPtr layout =
            space.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(space->getLayoutId().openObject());
        if (layout.isNull())
            return E_FAIL;
        *status = layout->activeViewportId() == viewportId ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT CFxAcadApplication::GetActiveView(CFxDocument** document, CFxView** view) {
    CComPtr<IAcadDocument> active;
    if (get_ActiveDocument(&active.p) != S_OK || !active)
        return S_FALSE;
    CFxAcadDocumentLookup* lookup = DocumentLookup();
    *document = lookup ? lookup->FindKernelDocument(active) : nullptr;
    *view = *document ? (*document)->GetActiveFxView() : nullptr;
    return *view ? S_OK : S_FALSE;
}

template <class Body> HRESULT CFxAcadApplication::WithActiveView(Body body) {
    return FxAcadGuarded([&] {
        CFxDocument* document = nullptr;
        CFxView* view = nullptr;
        if (GetActiveView(&document, &view) != S_OK)
            return S_FALSE;
        const HRESULT hr = body(*document, *view);
        if (SUCCEEDED(hr))
            document->Redraw();
        return hr;
    });
}

HRESULT CFxAcadApplication::ZoomExtents() {
    return WithActiveView([&](CFxDocument&, CFxView& view) {
        OdGeExtents3d extents;
        if (ViewExtents(view, extents)) {
            FxViewChangeBracket bracket(view);
            ZoomViewTo(view, extents);
        }
        return S_OK;
    });
}

HRESULT CFxAcadApplication::ZoomAll() {
    return WithActiveView([&](CFxDocument&, CFxView& view) {
        FxViewChangeBracket bracket(view);
        OdGeExtents3d extents;
        ViewExtents(view, extents);
        ZoomViewTo(view, extents);
        return S_OK;
    });
}

HRESULT CFxAcadApplication::ZoomCenter(VARIANT center, double magnify) {
    if (const HRESULT refused = RefuseViewSize(magnify); FAILED(refused))
        return refused;
    return WithActiveView([&](CFxDocument&, CFxView& view) {
        OdGePoint3d point;
        const HRESULT hr = VariantToPoint3d(center, point);
        if (FAILED(hr))
            return hr;
        // The box lies in the view plane about the centre (its depth is dropped); the centre is a
        // world point, taken into the view's eye coordinates first.
        const OdGePoint3d centre = OdGePoint3d(point).transformBy(view.worldToEye());
        const double height = magnify / kZoomMargin;
        const double width =
            view.GetFieldHeight() > 0.0 ? height * view.GetFieldWidth() / view.GetFieldHeight() : 0.0;
        const OdGeExtents3d box(OdGePoint3d(centre.x - width / 2, centre.y - height / 2, 0.0),
                                OdGePoint3d(centre.x + width / 2, centre.y + height / 2, 0.0));
        FxViewChangeBracket bracket(view);
        ZoomViewTo(view, box);
        return S_OK;
    });
}

HRESULT CFxAcadApplication::ZoomScaled(double scale, AcZoomScaleType scaleType) {
    if (const HRESULT refused = RefuseViewSize(scale); FAILED(refused))
        return refused;
    switch (static_cast<int>(scaleType)) {
    case kZoomScaledAbsolute:
        return WithActiveView([&](CFxDocument&, CFxView& view) {
            FxViewChangeBracket bracket(view);
            view.Zoom(scale);
            return S_OK;
        });
    case kZoomScaledRelative:
    case kZoomScaledRelativePSpace:
        return E_NOTIMPL;
    default:
        return E_INVALIDARG;
    }
}

HRESULT CFxAcadApplication::ZoomWindow(VARIANT lowerLeft, VARIANT upperRight) {
    return WithActiveView([&](CFxDocument&, CFxView& view) {
        OdGePoint3d first;
        OdGePoint3d second;
        HRESULT hr = VariantToPoint3d(lowerLeft, first);
        if (SUCCEEDED(hr))
            hr = VariantToPoint3d(upperRight, second);
        if (FAILED(hr))
            return hr;
        ZoomViewToWindow(view, first, second);
        return S_OK;
    });
}

// Two corners picked by the user; a request that does not end with a point ends the member (a
// cancel, but also an error or a keyword, whose "point" would be whatever the request left).
HRESULT CFxAcadApplication::ZoomPickWindow() {
    if (const HRESULT busy = FxAcadClaimCommandLine(); FAILED(busy))
        return busy;
    return WithActiveView([&](CFxDocument& document, CFxView& view) {
        const CFxDocumentPtr hold(&document);
        CFxUserIO* io = document.GetFxUserIO();
        if (!io)
            return S_OK;
        OdGePoint3d first;
        const CFxString firstPrompt(
            QCoreApplication::translate("QCoreApplication", "Specify first corner: "));
        if (io->GetPoint(firstPrompt, nullptr, nullptr, &first, nullptr, CFxString(), false, nullptr,
                         nullptr) != kRTNORM)
            return S_OK;
        CFxRectTracker rectangle(first);
        const std::vector<CFxTracker*> trackers{&rectangle};
        OdGePoint3d second;
        const CFxString secondPrompt(
            QCoreApplication::translate("QCoreApplication", "Specify opposite corner: "));
        if (io->GetPoint(secondPrompt, nullptr, nullptr, &second, nullptr, CFxString(), false, &trackers,
                         nullptr) != kRTNORM)
            return S_OK;
        // The request may have ended with the document gone.
        CFxDocument* stillActive = nullptr;
        CFxView* stillView = nullptr;
        if (GetActiveView(&stillActive, &stillView) != S_OK || stillView != &view)
            return S_OK;
        ZoomViewToWindow(view, first, second);
        return S_OK;
    });
}

HRESULT CFxAcadApplication::ZoomPrevious() {
    return WithActiveView([&](CFxDocument&, CFxView& view) {
        view.ZoomPrevious();
        return S_OK;
    });
}

HRESULT CFxAcadApplication::SetShadeMode(AcShadeMode shadeMode) {
    return WithActiveView([&](CFxDocument&, CFxView& view) {
        FxViewChangeBracket bracket(view);
        if (OdAbstractViewPEPtr extension = OdAbstractViewPE::cast(&view))
            extension->setRenderMode(&view, static_cast<int>(shadeMode));
        else
            view.SetRenderMode(static_cast<int>(shadeMode));
        return S_OK;
    });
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
