// The application object: document lifetime during events, the command queue,
// opening the start-up drawing, translators, locale and window style.
#include "CFxCustomEvent.h"
#include "CFxDocumentDatabaseEnvironment.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "OdFileStreamBuf.h"
#include "OdRxObjectImpl.h"
#include "CFxDocumentPartFactories.h"
#include "FxInputParts.h"
#include "FxUIParts.h"
#include "CFxMainWindowImpl.h"
#include "CFxWindowsStyle.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "FxAppFixture.h"
#include "CFxProductVersion.h"
#include "FxUserAppDataFolder.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTranslator>
#include <clocale>
#include <cstring>

namespace {

// Closes the active document while it handles an event and notes whether the
// document still existed at that moment.
class ClosingReceiver : public QObject {
public:
    // Must be set before a QEvent::User is sent, as the handler uses it unchecked; the receiver
    // does not own the manager.
    CFxDocumentManagerImpl* documents = nullptr;
    std::size_t liveDuringEvent = 0;

    bool event(QEvent* e) override {
        // Just QEvent::User closes the document, so events Qt itself sends to the object leave it
        // open.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Close first, count second: a document destroyed at once would already be missing from
        // the count, while one whose deletion waits for the handler to return is still in it.
        documents->CloseDocument(documents->GetActiveDocument());
        liveDuringEvent = CFxDocumentImpl::GetLiveDocumentCount();
        return true;
    }
};

// Counts the events of type 1267 that reach the main window.
class CountingWindow : public CFxMainWindowImpl {
public:
    int queuedCommandEvents = 0;

protected:
    bool event(QEvent* e) override {
        // Counts before handing the event on, so the base class still does its normal work and
        // takes a chain from the queue.
        if (e->type() == QEvent::Type(kRunQueuedCommand))
            ++queuedCommandEvents;
        return CFxMainWindowImpl::event(e);
    }
};

// Builds a chain of a single result buffer. Every call makes a new one, so the tests can tell
// chains apart by comparing pointers.
OdResBufPtr Chain(const char16_t* command) {
    return OdResBuf::newRb(5005, OdString(command));
}

// The services up, with the command modules of the program folder, for the span of a test that
// makes documents: a drawing becomes a document through the module's initialising command.
class RunningServices {
public:
    // The module folders are set before the services start, because modules are loaded during that
    // start and are looked for there.
    explicit RunningServices(CFxApplication& application) : m_application(application) {
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        m_application.InitializeDWGDirect(nullptr, nullptr, nullptr);
        // The initialising command reads its items through the document's user input.
        FxRegisterInputParts();
    }
    // Undoes the constructor from the top down: documents are closed while the services they rely
    // on are still up, and the SDK goes down after them. The part factories, the module folders
    // and the list of absent modules are global, so they are reset to keep one test from changing
    // the next.
    ~RunningServices() {
        m_application.GetSystemServices().GetDocumentManagerImpl().CloseAllDocuments();
        GetFxDocumentPartFactories() = CFxDocumentPartFactories();
        m_application.UninitializeDWGDirect();
        OdRxSystemServices::setModuleFolders({});
        OdRxSystemServices::clearAbsentModules();
    }
    // A copy would run the destructor a second time and take the services down twice for one
    // start.
    RunningServices(const RunningServices&) = delete;
    RunningServices& operator=(const RunningServices&) = delete;

private:
    // Held by reference, so the application has to outlive this object.
    CFxApplication& m_application;
};

// Makes a drawing with no name or template given. The manager keeps it, so callers must not delete
// the result, but they do check it for null.
CFxDocument* NewDrawing(CFxDocumentManagerImpl& documents) {
    return documents.NewDocument(CFxString(), 0, OdString(), CFxString());
}

} // namespace

TEST_F(FxAppTest, DocumentClosedDuringItsEventLivesUntilTheHandlerReturns) {
    CFxApplication& application = MakeApp();
    CFxSystemServicesImpl& services = application.GetSystemServices();
    RunningServices running(application);
    // The baseline is read before the drawing is made. Starting from 0, the count is 1 inside the
    // handler, although the document is closed by then, and 0 again once the handler has returned.
    const std::size_t live = CFxDocumentImpl::GetLiveDocumentCount();
    ASSERT_NE(NewDrawing(services.GetDocumentManagerImpl()), nullptr);

    ClosingReceiver receiver;
    receiver.documents = &services.GetDocumentManagerImpl();
    QEvent event(QEvent::User);
    // sendEvent calls the handler directly, so the deferred deletion has to be finished by the
    // time it returns, with no event loop running.
    QCoreApplication::sendEvent(&receiver, &event);

    EXPECT_EQ(receiver.liveDuringEvent, live + 1);
    EXPECT_EQ(CFxDocumentImpl::GetLiveDocumentCount(), live);
}

TEST_F(FxAppTest, QueuedChainsRunFirstInFirstOutWithOneWakeUp) {
    CFxApplication& application = MakeApp();
    // An empty queue answers with a null chain, not an error.
    EXPECT_TRUE(application.DequeueCommand().isNull());
    CountingWindow window;
    ASSERT_EQ(application.GetMainWindow(), &window);

    const OdResBufPtr first = Chain(u"_LINE");
    const OdResBufPtr second = Chain(u"_CIRCLE");
    // This post finds the queue empty and so wakes the window; the next finds a chain waiting and
    // sends no second event.
    application.PostCommandChain(first);
    application.PostCommandChain(second);
    EXPECT_EQ(application.GetQueuedCommandCount(), 2u);
    // Taking the first chain by hand leaves one for the wake-up already posted: the queue goes
    // from 2 to 1 here and to 0 when the window handles its event.
    EXPECT_EQ(application.DequeueCommand().get(), first.get());

    QCoreApplication::sendPostedEvents(&window);
    // One event for the posts to the empty queue; the window took the second chain.
    EXPECT_EQ(window.queuedCommandEvents, 1);
    EXPECT_EQ(application.GetQueuedCommandCount(), 0u);
    EXPECT_TRUE(application.GetCurrentCommandChain().isNull());
}

TEST_F(FxAppTest, ChainPostedBeforeTheMainWindowRunsFirstOnceItExists) {
    CFxApplication& application = MakeApp();
    const OdResBufPtr early = Chain(u"_LINE");
    const OdResBufPtr late = Chain(u"_CIRCLE");
    // No main window exists yet to be woken, so the chain has to wait in the queue until there is
    // one.
    application.PostCommandChain(early);
    CountingWindow window;
    application.PostCommandChain(late);

    // Delivers just what is posted to this window. Its one event takes one chain, so the count
    // falls from 2 to 1.
    QCoreApplication::sendPostedEvents(&window);
    // The window took the early chain; the late one is next for the command processor.
    EXPECT_EQ(window.queuedCommandEvents, 1);
    ASSERT_EQ(application.GetQueuedCommandCount(), 1u);
    EXPECT_EQ(application.DequeueCommand().get(), late.get());
}

// Counts the events of the given type that reach the watched widget.
class EventCounter : public QObject {
public:
    explicit EventCounter(int type) : m_type(type) {}
    int count = 0;

protected:
    // Returning false lets the event carry on to the watched widget, so counting does not change
    // what the widget does.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Type(m_type))
            ++count;
        return false;
    }

private:
    int m_type;
};

TEST_F(FxAppTest, MainWindowPassesDocumentEventsToTheDocumentsView) {
    CFxApplication& application = MakeApp();
    CFxSystemServicesImpl& services = application.GetSystemServices();
    RunningServices running(application);
    // Has to come before the drawing is made: the document gets its view widget from the
    // registered parts.
    FxRegisterUIParts();
    CFxDocument* document = NewDrawing(services.GetDocumentManagerImpl());
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetViewWidget(), nullptr);
    EventCounter ready(CFxCustomEvent::kInputTextReady);
    // The filter sits on the view and not on the window, so it counts what the window passes on,
    // not what the window receives.
    document->GetViewWidget()->installEventFilter(&ready);
    CFxMainWindowImpl window;

    // Of these three events one has the counted type. Together with the unnamed one sent later
    // that makes the 2 expected at the end.
    for (int type :
         {int(CFxCustomEvent::kInputTextReady), 1270, int(CFxCustomEvent::kSystemVariableChanged)}) {
        CFxCustomEvent named(document, type);
        EXPECT_TRUE(QCoreApplication::sendEvent(&window, &named)) << type;
    }
    // An event that names no document goes to the active one.
    ASSERT_EQ(services.GetDocumentManagerImpl().GetActiveDocument(), document);
    CFxCustomEvent unnamed(nullptr, CFxCustomEvent::kInputTextReady);
    QCoreApplication::sendEvent(&window, &unnamed);
    EXPECT_EQ(ready.count, 2);
    GetFxDocumentPartFactories() = CFxDocumentPartFactories();
}

TEST_F(FxAppTest, TheViewOfANewOrActivatedDrawingIsEnabledWithTheBlankCursor) {
    CFxApplication& application = MakeApp();
    RunningServices running(application);
    FxRegisterUIParts();
    CFxDocumentManagerImpl& documents = application.GetSystemServices().GetDocumentManagerImpl();
    CFxDocument* first = NewDrawing(documents);
    ASSERT_NE(first, nullptr);
    QWidget* view = first->GetViewWidget();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isEnabled());
    EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
    // Sets another shape first, so that a blank cursor at the end can come only from the
    // activation and is not left over from the drawing's creation.
    view->setCursor(Qt::ArrowCursor);
    // The new drawing becomes the active one, which makes the following ActivateDocument(first) a
    // real switch.
    ASSERT_NE(NewDrawing(documents), nullptr);
    documents.ActivateDocument(first);
    EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
}

// A clock that moves one second on each reading.
class TickingEnvironment : public CFxDocumentDatabaseEnvironment {
public:
    // Now is const, hence the mutable counter. The day stays fixed and the milliseconds grow: the
    // first reading gives 1000, the third 3000.
    OdTimeStamp Now() const override {
        ++m_ticks;
        return OdTimeStamp(2460000, m_ticks * 1000);
    }

private:
    mutable OdInt32 m_ticks = 0;
};

TEST_F(FxAppTest, RestartingTheUserTimerOnActivationLeavesTheDrawingUnmodified) {
    CFxApplication& application = MakeApp();
    RunningServices running(application);
    TickingEnvironment clock;
    // With this clock any two readings differ, so a timer restart cannot pass unnoticed by landing
    // on the same time.
    CFxDatabaseEnvironment::Install(&clock);
    CFxDocumentManagerImpl& documents = application.GetSystemServices().GetDocumentManagerImpl();
    CFxDocument* first = NewDrawing(documents);
    CFxDocument* second = NewDrawing(documents);
    ASSERT_TRUE(first && second);
    documents.ActivateDocument(first);
    documents.ActivateDocument(second);
    // The switches above have restarted timers in both drawings, yet neither may count as
    // modified.
    EXPECT_EQ(first->GetFxDatabase()->getDBMOD(), 0);
    EXPECT_EQ(second->GetFxDatabase()->getDBMOD(), 0);
    // The opposite case: a drawing that was already modified must keep its mark. A restart that
    // simply cleared DBMOD would pass the checks above and fail here.
    second->GetFxDatabase()->setDBMOD(1);
    documents.ActivateDocument(first);
    EXPECT_EQ(second->GetFxDatabase()->getDBMOD(), 1);
    // The clock is destroyed before the running services, whose destructor still closes documents,
    // so the program's own environment must be back in place by then.
    CFxDatabaseEnvironment::Install(CFxDocumentDatabaseEnvironment::Program());
}

TEST_F(FxAppTest, MainWindowEventsRefuseAnEditorOfAnotherClass) {
    CFxApplication& application = MakeApp();
    odInitialize(nullptr); // the SDK's own editor, not the program's
    QWidget window;
    // Both notifications look for the program's own editor class and throw when another one is
    // installed, so a plain QWidget is enough for the window.
    EXPECT_THROW(application.OnMainWindowCreated(&window), OdError_NotThatKindOfClass);
    EXPECT_THROW(application.OnMainWindowDestroyed(&window), OdError_NotThatKindOfClass);
    odUninitialize();
}

TEST_F(FxAppTest, CreateNewDocumentOpensOrCreates) {
    QTemporaryDir dir;
    bool autoNew = true;
    // Reads the local by reference, so each case below can switch AUTONEW without installing the
    // hook again.
    GetFxStartupHooks().getAutoNew = [&] { return autoNew; };
    // Nothing creates this file, which makes it the template that cannot be read.
    const QString missingTemplate = dir.filePath("metric.dwt");
    GetFxStartupHooks().lastNewFileTemplate = [&] { return missingTemplate; };

    CFxApplication& application = MakeApp();
    RunningServices running(application);
    // Answers dialogs with Ok, so that a message about a file that does not open cannot hold up
    // the test.
    CFxScriptedAnswers::SetHandler([](QDialog*) { return std::optional<int>(QMessageBox::Ok); });
    CFxDocumentManagerImpl& documents = application.GetSystemServices().GetDocumentManagerImpl();
    const QString existing = dir.filePath("site.dwg");
    {
        // The database and the stream live in a block of their own: both are released at its end,
        // before the first case opens the file.
        OdDbDatabasePtr made = application.GetSystemServices().GetHostAppServices()->createDatabase(true);
        OdFileStreamBufPtr out = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        ASSERT_TRUE(out->open(CFxString(existing).toOdString(), Oda::kFileRead | Oda::kFileWrite,
                              Oda::kCreateAlways));
        made->writeFile(out, OdDb::kDwg, OdDb::vAC24);
    }
    struct Case {
        const char* what;
        QString name;
        bool autoNew;
        // The expected IsNewFile: true when a new drawing was made, false when the named file was
        // opened.
        bool untitled;
    };
    const Case cases[] = {
        {"existing drawing opens", existing, true, false},
        {"empty name makes a new drawing; a template that cannot be read gives the default", "", true, true},
        {"a name that does not open makes a new drawing", dir.filePath("gone.dwg"), true, true},
        {"AUTONEW off uses no template", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        autoNew = c.autoNew;
        application.CreateNewDocument(c.name);
        CFxDocument* active = documents.GetActiveDocument();
        ASSERT_NE(active, nullptr);
        ASSERT_NE(active->GetFxDatabase(), nullptr);
        CFxFileData* file = active->GetFxDatabase()->GetFileData();
        EXPECT_EQ(file->IsNewFile(), c.untitled);
        if (!c.untitled) {
            EXPECT_EQ(file->GetFilename().toQString(), existing);
        }
        // Documents stay open from case to case, so the newest has the highest number: 0 with one
        // document open after the first case, 3 with four after the last.
        EXPECT_EQ(active->GetFxNumber(), documents.GetDocumentCount() - 1);
    }
    EXPECT_EQ(documents.GetDocumentCount(), 4);
    documents.CloseAllDocuments();
}

TEST_F(FxAppTest, SetTranslatorsDeletesTheReplacedOnes) {
    CFxApplication& application = MakeApp();
    // A QPointer turns null when its object is deleted, which is how the test sees that the
    // application owns the translators and deletes them.
    QPointer<QTranslator> first = new QTranslator;
    application.SetTranslators({first.data()});
    QPointer<QTranslator> second = new QTranslator;
    application.SetTranslators({second.data()});
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(application.GetTranslators().size(), 1u);
    // An empty list is a replacement too: it deletes the translator set before and installs none.
    application.SetTranslators({});
    EXPECT_TRUE(second.isNull());
}

TEST_F(FxAppTest, NumericLocaleIsPosixAndSwitchesAreParsed) {
    CFxApplication& application = MakeApp({"-embedding", "plan.dwg"});
    // A null locale only asks for the current setting and changes nothing. The numeric locale
    // matters because under one with a decimal comma the C functions would stop reading "1.5" at
    // the point.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(numeric, nullptr);
    // The two names stand for the same locale, and a C library may report either.
    EXPECT_TRUE(std::strcmp(numeric, "C") == 0 || std::strcmp(numeric, "POSIX") == 0) << numeric;
    EXPECT_TRUE(application.IsEmbedding());
    EXPECT_FALSE(application.IsEmbeddedHostMode());
    // The switch before it is not mistaken for the drawing's name.
    EXPECT_EQ(application.GetStartupSwitches().GetDrawingFile(), "plan.dwg");
}

TEST_F(FxAppTest, WindowsStyleIsReplacedOtherStylesStay) {
    CFxApplication& application = MakeApp({"-style", "windows"});
    EXPECT_TRUE(application.style()->inherits("CFxWindowsStyle"));
    // The factory hands ownership to the caller, so the unique_ptr deletes the style.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("fusion"));
    const std::unique_ptr<QStyle> windows(QStyleFactory::create("windows"));
    EXPECT_FALSE(CFxWindowsStyle::IsWindowsStyle(fusion.get()));
    EXPECT_TRUE(CFxWindowsStyle::IsWindowsStyle(windows.get()));
    // The replacement does not itself count as the Windows style, so checking it again would not
    // lead to a second replacement.
    EXPECT_FALSE(CFxWindowsStyle::IsWindowsStyle(application.style()));
}

TEST_F(FxAppTest, StartupStagesNestAndBringTheSdkUpAndDown) {
    CFxApplication& application = MakeApp({"/p", "Work"});
    CFxSystemServicesImpl& services = application.GetSystemServices();
    // A profile folder "Work" in the application-data folder of the shipped version.
    QDir().mkpath(AppDataBaseFolder() + "/" + QCoreApplication::applicationName() + "/" +
                  CFxProductVersion::BuildVersionText().toQString() + "/Profiles/Work");
    int loads = 0;
    OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
    // The comparison adds 1 for the matching step and 0 for others, so loads tells how often that
    // module was loaded.
    GetFxStartupHooks().serviceTrace = [&](const QString& step) { loads += step == "load Lomond"; };
    EXPECT_EQ(GetFxSystemServices(), nullptr);
    // Called twice on purpose: the first call brings the SDK up and the second only deepens the
    // nesting, so loads stays at 1.
    application.InitializeDWGDirect(nullptr, nullptr, nullptr);
    application.InitializeDWGDirect(nullptr, nullptr, nullptr);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(GetFxSystemServices(), &services);
    EXPECT_TRUE(odIsInitialized());
    EXPECT_EQ(odSystemServices(), services.GetOdaSystemServices());
    // The profile comes from the "/p" switch, and its folder had to exist before the start for
    // this name to be found.
    EXPECT_EQ(services.GetProfileManagerImpl().GetCurrentProfile()->GetName(), CFxString("Work"));
    EXPECT_FALSE(services.IsQuitting());

    // Each call undoes one start: the count goes from 2 to 1 with the SDK still up, then to 0,
    // where the SDK goes down and the global services pointer is cleared.
    application.UninitializeDWGDirect();
    EXPECT_TRUE(odIsInitialized());
    application.UninitializeDWGDirect();
    EXPECT_FALSE(odIsInitialized());
    EXPECT_EQ(GetFxSystemServices(), nullptr);
    EXPECT_EQ(services.GetInitializationCount(), 0);
    // The module folders are global and are not reset by the shutdown above, so they are emptied
    // here for the next test.
    OdRxSystemServices::setModuleFolders({});
}
