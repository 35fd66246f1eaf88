// The application object: the process-wide instance and the running-object
// table, its window members over a real main window, the ProgID lookup of
// GetInterfaceObject, and its events.
#include "CFxAcadApplication.h"
#include "CComTypeInfoHolder.h"
#include "QDAR_AC_X.h"
#include "CFxMainFrame.h"
#include "FakeSystemServices.h"
#include "FxAcadApplicationRegistration.h"
#include "FxDispTestAids.h"
#include "FxRunningObjects.h"
#include "FxSafeArray.h"
#include "FxWinWindows.h"
#include "FxWaitFor.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

// A main frame around a real QMainWindow, so the application's window members act on an actual
// window whose state the tests can read back directly. It offers no status bar.
class FakeFrame : public CFxMainFrame {
public:
    CFxStatusBar* GetFxStatusBar() override { return nullptr; }
    // Asking for winId makes Qt create the native window if there is none yet, so a handle is
    // available even before the window is shown.
    HWND GetWindowHandle() override { return reinterpret_cast<HWND>(window.winId()); }
    QMainWindow* GetMainWindow() override { return &window; }
    QMainWindow window;
};

// Installs fake system services with a main window, and clears them again.
class ApplicationTest : public ::testing::Test {
protected:
    // The frame is put into the services before they are installed, so the application finds a
    // main window from the start. The window is shown here because the tests of Visible and Quit
    // begin with a visible one.
    void SetUp() override {
        services.frame = &frame;
        SetFxSystemServices(&services);
        frame.window.setGeometry(100, 120, 400, 300);
        frame.window.show();
    }
    // Runs after a failed assertion too, so no test leaves process-wide state to the next. The
    // application is revoked while the services are still installed. The services pointer must
    // then be cleared, as it points into this fixture, and so must the lookup, as it may capture a
    // test's local variables. Revoking has to work for tests that registered nothing or have
    // already revoked.
    void TearDown() override {
        RevokeAcadApplication();
        SetFxSystemServices(nullptr);
        CFxAcadApplication::SetProgIdLookup(nullptr);
    }

    // A new application object made through the class object.
    CComPtr<IAcadApplication> CreateThroughFactory() {
        CComPtr<IUnknown> factory;
        // Passing &factory.p hands over the raw pointer inside the CComPtr, which releases nothing
        // it already holds, so the smart pointer must be empty at this point. The same goes for
        // the other out arguments passed this way below.
        EXPECT_EQ(CreateAcadApplicationClassObject(&factory.p), S_OK);
        CComPtr<IClassFactory> classFactory;
        factory->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&classFactory.p));
        CComPtr<IAcadApplication> application;
        // The null outer object asks for an instance that is not aggregated. The class object is
        // released on return, while the caller receives its own reference to the application.
        EXPECT_EQ(classFactory->CreateInstance(nullptr, IID_IAcadApplication,
                                               reinterpret_cast<void**>(&application.p)),
                  S_OK);
        return application;
    }

    // Holds a plain pointer to frame from SetUp on. Googletest builds a new fixture for each test,
    // so a test may set services.frame to null without affecting the next one.
    FakeSystemServices services;
    FakeFrame frame;
};

TEST_F(ApplicationTest, OneRunningObjectUntilRevoked) {
    RegisterAcadApplication();
    ASSERT_NE(GetFxAcadApplication(), nullptr);
    CComPtr<IUnknown> first, second;
    // Two lookups must give the same IUnknown pointer, which in COM means the same object, and it
    // must be the one the process itself holds.
    ASSERT_EQ(GetActiveObject(CLSID_AcadApplication, nullptr, &first.p), S_OK);
    ASSERT_EQ(GetActiveObject(CLSID_AcadApplication, nullptr, &second.p), S_OK);
    EXPECT_EQ(first.p, second.p);
    EXPECT_EQ(first.p, GetFxAcadApplication()->GetUnknown());

    // Revoking removes the object from both the running-object table and the process-wide pointer,
    // so clients and internal callers stop finding it together.
    RevokeAcadApplication();
    EXPECT_EQ(GetFxAcadApplication(), nullptr);
    CComPtr<IUnknown> none;
    EXPECT_EQ(GetActiveObject(CLSID_AcadApplication, nullptr, &none.p), MK_E_UNAVAILABLE);
    EXPECT_EQ(GetAcadApplicationDispatch(), nullptr);
    // The client's reference keeps the object alive after revocation.
    CComPtr<IDispatch> dispatch;
    EXPECT_EQ(first->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&dispatch.p)), S_OK);
}

TEST_F(ApplicationTest, EmbeddingProcessHasNoApplicationObject) {
    // The query is in place just around the registration, which is where it has its effect, and is
    // reset before the checks so that later tests register normally.
    SetFxAcadEmbeddingQuery([] { return true; });
    RegisterAcadApplication();
    SetFxAcadEmbeddingQuery(nullptr);
    EXPECT_EQ(GetFxAcadApplication(), nullptr);
    CComPtr<IUnknown> none;
    EXPECT_EQ(GetActiveObject(CLSID_AcadApplication, nullptr, &none.p), MK_E_UNAVAILABLE);
}

TEST_F(ApplicationTest, FactoryInstanceAnswersWithTheProcessWideApplication) {
    CComPtr<IAcadApplication> created = CreateThroughFactory();
    ASSERT_TRUE(created);
    CComPtr<IAcadApplication> application;
    // Fails without a process-wide object instead of answering with the instance itself. The
    // pointer stays empty, which lets the successful call below reuse it.
    EXPECT_EQ(created->get_Application(&application.p), E_FAIL) << "no process-wide object yet";
    EXPECT_EQ(created->get_Application(nullptr), E_POINTER);

    RegisterAcadApplication();
    ASSERT_EQ(created->get_Application(&application.p), S_OK);
    CComPtr<IUnknown> identity;
    // Identity is compared through IUnknown, because COM promises an equal pointer for one object
    // for that interface alone; pointers to its other interfaces may differ.
    application->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity.p));
    EXPECT_EQ(identity.p, GetFxAcadApplication()->GetUnknown());
    CComPtr<IUnknown> createdIdentity;
    created->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&createdIdentity.p));
    // The instance made by the factory remains an object of its own and just refers callers to the
    // registered one.
    EXPECT_NE(createdIdentity.p, identity.p);
}

TEST_F(ApplicationTest, AnswersItsInterfacesAndNoOther) {
    CComPtr<IAcadApplication> application = CreateThroughFactory();
    const IID answered[] = {IID_IDispatch, IID_IAcadApplication, IID_IAcadApplication2,
                            IID_IRetrieveHostAppServices, uuidof<IConnectionPointContainer>()};
    for (const IID& iid : answered) {
        CComPtr<IUnknown> object;
        EXPECT_EQ(application->QueryInterface(iid, reinterpret_cast<void**>(&object.p)), S_OK);
    }
    CComPtr<IUnknown> none;
    EXPECT_EQ(application->QueryInterface(uuidof<IRunnableObject>(), reinterpret_cast<void**>(&none.p)),
              E_NOINTERFACE);
    CComPtr<IRetrieveHostAppServices> host;
    application->QueryInterface(IID_IRetrieveHostAppServices, reinterpret_cast<void**>(&host.p));
    // Starts as a value other than null, so the check below proves that the call itself stored the
    // null. The pointer is not dereferenced.
    void* services = reinterpret_cast<void*>(1);
    EXPECT_EQ(host->GetHostAppServices(&services), S_OK);
    EXPECT_EQ(services, nullptr);
    EXPECT_EQ(host->GetHostAppServices(nullptr), E_INVALIDARG);
}

TEST_F(ApplicationTest, VisibleOnlyMinusOneShows) {
    CComPtr<IAcadApplication> application = CreateThroughFactory();
    // Starts as false, so the true read below has to come from the call.
    VARIANT_BOOL visible = 0;
    ASSERT_EQ(application->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);
    // VARIANT_TRUE is -1. A put of 1 therefore hides the window, yet still reports success.
    EXPECT_EQ(application->put_Visible(1), S_OK);
    EXPECT_FALSE(frame.window.isVisible()) << "1 is not VARIANT_TRUE";
    EXPECT_EQ(application->put_Visible(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(frame.window.isVisible());
}

// The three states are taken; anything else, the window's other show commands among them (0
// would hide the window, 7 minimize it), is refused and changes nothing.
TEST_F(ApplicationTest, WindowStateTakesTheThreeStatesOnly) {
    CComPtr<IAcadApplication> application = CreateThroughFactory();
    // acMin comes last on purpose. It is the state the refused puts below must leave in place, and
    // it differs from the acNorm that the result variable starts with, so an output left unset
    // would show.
    for (const AcWindowState put : {acMax, acNorm, acMin}) {
        EXPECT_EQ(application->put_WindowState(put), S_OK) << put;
        AcWindowState state = acNorm;
        ASSERT_EQ(application->get_WindowState(&state), S_OK) << put;
        EXPECT_EQ(state, put);
    }
    // The values 1 to 3 are left out because they are the valid states. The state is read back
    // after each refusal, so a put that failed but still moved the window would be noticed.
    for (int refused : {-1, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99}) {
        EXPECT_EQ(application->put_WindowState(static_cast<AcWindowState>(refused)), E_INVALIDARG) << refused;
        AcWindowState state = acNorm;
        ASSERT_EQ(application->get_WindowState(&state), S_OK);
        EXPECT_EQ(state, acMin) << refused;
    }
    // Late-bound, as a client puts it: a real with a fraction is no state, a whole one is taken.
    for (const double value : {3.5, 2.5, 3.0}) {
        VARIANT argument;
        VariantInit(&argument);
        argument.vt = VT_R8;
        argument.dblVal = value;
        // In Automation the new value of a property travels as an argument named
        // DISPID_PROPERTYPUT, which is why the single argument is also counted as a named one.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params;
        params.rgvarg = &argument;
        params.cArgs = 1;
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
        IAcadApplication* object = application.p;
        // Puts the window state by its dispatch id, 34. Rounding 2.5 would give a valid state, so
        // a range check after conversion would let it through; the fraction itself has to be
        // refused. The whole 3.0 comes last because it changes the state from acMin to acMax.
        const HRESULT hr = FxDispInvoke(kDispatch_IAcadApplication, object, 34, DISPATCH_PROPERTYPUT, &params,
                                        nullptr, nullptr);
        EXPECT_EQ(hr, value == 3.0 ? S_OK : E_INVALIDARG) << value;
        AcWindowState state = acNorm;
        ASSERT_EQ(application->get_WindowState(&state), S_OK);
        EXPECT_EQ(state, value == 3.0 ? acMax : acMin) << value;
    }
}

TEST_F(ApplicationTest, GeometryPutsKeepTheOtherEdges) {
    CComPtr<IAcadApplication> application = CreateThroughFactory();
    int left = 0, top = 0, width = 0, height = 0;
    // The edges are read from the application instead of being taken from SetUp's numbers, because
    // setGeometry leaves out the window's frame and the window system may adjust the position.
    application->get_WindowLeft(&left);
    application->get_WindowTop(&top);
    application->get_Width(&width);
    // Changing one measure must leave the other three alone: the new height is read back as 250,
    // and left, top and width must equal the values read before.
    ASSERT_EQ(application->put_Height(250), S_OK);
    application->get_Height(&height);
    EXPECT_EQ(height, 250);
    int after = 0;
    application->get_WindowLeft(&after);
    EXPECT_EQ(after, left);
    application->get_WindowTop(&after);
    EXPECT_EQ(after, top);
    application->get_Width(&after);
    EXPECT_EQ(after, width);
}

TEST_F(ApplicationTest, CaptionIsCutAt1022Characters) {
    CComPtr<IAcadApplication> application = CreateThroughFactory();
    // The title of 1500 characters is well over the limit. The cut shortens the answer without an
    // error, and SysStringLen counts characters, not bytes.
    frame.window.setWindowTitle(QString(1500, QLatin1Char('x')));
    CComBSTR caption;
    ASSERT_EQ(application->get_Caption(&caption.m_str), S_OK);
    EXPECT_EQ(SysStringLen(caption.m_str), 1022u);
}

TEST_F(ApplicationTest, WindowMembersWithoutMainWindowFail) {
    // The services stay installed and just the main window is missing, so the failures below come
    // from its absence.
    services.frame = nullptr;
    CComPtr<IAcadApplication> application = CreateThroughFactory();
    int value = 0;
    VARIANT_BOOL visible = 0;
    EXPECT_EQ(application->get_Height(&value), E_FAIL);
    EXPECT_EQ(application->put_WindowLeft(3), E_FAIL);
    EXPECT_EQ(application->get_Visible(&visible), E_FAIL);
    EXPECT_EQ(application->Quit(), E_FAIL);
    // A null result pointer is reported as E_INVALIDARG even here, so the argument is checked
    // before the main window is looked for.
    EXPECT_EQ(application->get_Height(nullptr), E_INVALIDARG);
}

TEST_F(ApplicationTest, QuitClosesTheMainWindowAfterAnswering) {
    CComPtr<IAcadApplication> application = CreateThroughFactory();
    ASSERT_EQ(application->Quit(), S_OK);
    EXPECT_TRUE(frame.window.isVisible()) << "the caller is answered first";
    // Quit returns before the window closes, so the test waits for the closing instead of checking
    // for it at once.
    EXPECT_TRUE(FxWaitFor([&] { return !frame.window.isVisible(); }));
}

TEST_F(ApplicationTest, ListArxOfAnEmptyRegistryIsAnEmptyArray) {
    CComPtr<IAcadApplication> application = CreateThroughFactory();
    CComVariant list;
    ASSERT_EQ(application->ListArx(&list), S_OK);
    ASSERT_EQ(list.vt, VT_ARRAY | VT_BSTR);
    LONG upper = 0;
    SafeArrayGetUBound(list.parray, 1, &upper);
    // An array that starts at 0 and has no elements has an upper bound of -1, one below its lower
    // bound. The variable starts at 0, so the value must come from the call.
    EXPECT_EQ(upper, -1);
}

TEST_F(ApplicationTest, InterfaceObjectLookupSequence) {
    CComPtr<IAcadApplication> application = CreateThroughFactory();
    std::vector<QString> asked;
    // Records each name it is asked for and refuses it, which drives the search through its whole
    // sequence. An accepted name would end it early and leave the later names unseen.
    CFxAcadApplication::SetProgIdLookup([&](const QString& progId, CLSID*) {
        asked.push_back(progId);
        return CO_E_CLASSSTRING;
    });
    struct Case {
        const char* progId;
        std::vector<QString> expected;
    };
    // For "QDAR_AC_X.AcadLayerStateManager.1" the trailing version gives way to 3.5, then the
    // other library's prefix is tried with 3.5, and last the name exactly as given. A name without
    // a version gets 3.5 appended in the same way. The lower-case prefix is not recognised, so
    // that name is asked for once, unchanged.
    const Case cases[] = {
        {"QDAR_AC_X.AcadLayerStateManager.1",
         {"QDAR_AC_X.AcadLayerStateManager.3.5", "QDAR_DB_X.AcadLayerStateManager.3.5",
          "QDAR_AC_X.AcadLayerStateManager.1"}},
        {"QDAR_DB_X.Thing", {"QDAR_DB_X.Thing.3.5", "QDAR_AC_X.Thing.3.5", "QDAR_DB_X.Thing"}},
        {"QDAR_AC_X", {"QDAR_AC_X.3.5", "QDAR_DB_X.3.5", "QDAR_AC_X"}},
        {"qdar_ac_x.AcadLayerStateManager", {"qdar_ac_x.AcadLayerStateManager"}},
    };
    for (const Case& c : cases) {
        asked.clear();
        CComPtr<IDispatch> object;
        const QString progId = QString::fromLatin1(c.progId);
        CComBSTR text(reinterpret_cast<const OLECHAR*>(progId.utf16()));
        // When each name has been refused, the caller receives the lookup's own error code.
        EXPECT_EQ(application->GetInterfaceObject(text.m_str, &object.p), CO_E_CLASSSTRING);
        EXPECT_EQ(asked, c.expected) << c.progId;
    }
    EXPECT_EQ(application->GetInterfaceObject(nullptr, nullptr), E_POINTER);
}

TEST_F(ApplicationTest, NotServedMembers) {
    CComPtr<IAcadApplication> application = CreateThroughFactory();
    CComPtr<IDispatch> none;
    // The null argument does not matter here: the member answers E_NOTIMPL instead of a pointer
    // error.
    EXPECT_EQ(application->Eval(nullptr), E_NOTIMPL);
    EXPECT_EQ(application->get_VBE(&none.p), E_NOTIMPL);
    EXPECT_EQ(application->RunMacro(nullptr), E_NOTIMPL);
    EXPECT_EQ(application->GetAcadState(&none.p), E_NOTIMPL);
}

// A sink whose every call fails; it stores a new name in a by-reference argument.
class FailingSink : public RecordingSink {
public:
    // Accepts whatever interface it is asked for, so the connection point can connect it as a
    // sink. The reference is added because COM requires one for each pointer handed out.
    HRESULT _InternalQueryInterface(REFIID iid, void** object) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        (void)iid;
        return S_OK;
    }
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* info, UINT* argError) override {
        // Records the call before failing, so the test can still count what reached this sink.
        RecordingSink::Invoke(id, iid, lcid, flags, params, result, info, argError);
        // Replaces the argument just when it is a single string passed by reference. The new
        // string then belongs to the caller, and the event test checks that it is freed.
        if (params && params->cArgs == 1 && params->rgvarg[0].vt == (VT_BSTR | VT_BYREF))
            *params->rgvarg[0].pbstrVal = SysAllocString(u"replaced");
        return E_FAIL;
    }
};

// Connects a sink to an application's event interface and returns the cookie. The event test uses
// the cookies to show that each application numbers its sinks from 1.
DWORD Advise(IAcadApplication* application, IUnknown* sink) {
    CComPtr<IConnectionPointContainer> container;
    application->QueryInterface(uuidof<IConnectionPointContainer>(), reinterpret_cast<void**>(&container.p));
    CComPtr<IConnectionPoint> point;
    container->FindConnectionPoint(IID__DAcadApplicationEvents, &point.p);
    DWORD cookie = 0;
    EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
    return cookie;
}

TEST_F(ApplicationTest, EventsReachEverySinkOfEveryApplication) {
    CComPtr<IAcadApplication> first = CreateThroughFactory();
    CComPtr<IAcadApplication> second = CreateThroughFactory();
    CComObject<FailingSink>* failing = nullptr;
    CComObject<FailingSink>::CreateInstance(&failing);
    // CComObject::CreateInstance returns an object with a reference count of zero, so the test
    // takes its own reference here and gives it back at the end.
    failing->AddRef();
    RecordingSink* afterFailing = RecordingSink::Create(IID__DAcadApplicationEvents);
    RecordingSink* other = RecordingSink::Create(IID__DAcadApplicationEvents);
    // Taken before any event is fired, as the level to which the number of live strings must
    // return.
    const long liveStrings = FxLiveBstrCount();
    EXPECT_EQ(Advise(first, failing), 1u);
    EXPECT_EQ(Advise(first, afterFailing), 2u);
    EXPECT_EQ(Advise(second, other), 1u);

    for (IAcadApplication* application : {first.p, second.p}) {
        // Goes down in two steps, first to the derived interface and then to the class that
        // implements it, because the notification methods are not part of the COM interface.
        auto* object = static_cast<CFxAcadApplication*>(static_cast<IAcadApplication2*>(application));
        // Four notifications are raised on each application, but its sinks see two calls, events
        // 21 and 16 in that order, so not every notification becomes an event.
        object->beginDwgOpen(OdString(u"a.dwg"));
        object->commandFailed(nullptr, nullptr);
        object->abortSave(nullptr);
        object->lispEnded(nullptr);
    }
    // This sink was connected after the failing one, so its two calls show that a sink's error
    // does not stop delivery to the next. Two calls instead of four also show that an application
    // notifies its own sinks and not those of the other.
    ASSERT_EQ(afterFailing->calls.size(), 2u);
    EXPECT_EQ(afterFailing->calls[0].id, 21);
    EXPECT_EQ(afterFailing->calls[1].id, 16);
    EXPECT_EQ(other->calls.size(), 2u);
    EXPECT_EQ(failing->calls.size(), 2u);
    afterFailing->calls.clear();
    failing->calls.clear();
    EXPECT_EQ(FxLiveBstrCount(), liveStrings) << "the name a sink stored is freed";
    failing->Release();
    afterFailing->Release();
    other->Release();
}

} // namespace
