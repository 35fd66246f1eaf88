// The application object: document lifetime during events, the command queue,
// opening the start-up drawing, translators, locale and window style.
#include "CFxDocumentImpl.h"
#include "CFxMainWindowImpl.h"
#include "CFxWindowsStyle.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "FxAppFixture.h"

#include <QFile>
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
    CFxDocumentManagerImpl* documents = nullptr;
    std::size_t liveDuringEvent = 0;

    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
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
        if (e->type() == QEvent::Type(kRunQueuedCommand))
            ++queuedCommandEvents;
        return CFxMainWindowImpl::event(e);
    }
};

OdResBufPtr Chain(const char16_t* command) {
    return OdResBuf::newRb(5005, OdString(command));
}

} // namespace

TEST_F(FxAppTest, DocumentClosedDuringItsEventLivesUntilTheHandlerReturns) {
    CFxApplication& application = MakeApp();
    CFxSystemServicesImpl& services = application.GetSystemServices();
    SetFxSystemServices(&services);
    const std::size_t live = CFxDocumentImpl::GetLiveDocumentCount();
    ASSERT_NE(services.GetDocumentManagerImpl().NewDocument(QString(), 0, QString(), QString()), nullptr);

    ClosingReceiver receiver;
    receiver.documents = &services.GetDocumentManagerImpl();
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &event);

    EXPECT_EQ(receiver.liveDuringEvent, live + 1);
    EXPECT_EQ(CFxDocumentImpl::GetLiveDocumentCount(), live);
}

TEST_F(FxAppTest, QueuedChainsRunFirstInFirstOutWithOneWakeUp) {
    CFxApplication& application = MakeApp();
    EXPECT_TRUE(application.DequeueCommand().isNull());
    CountingWindow window;
    ASSERT_EQ(application.GetMainWindow(), &window);

    const OdResBufPtr first = Chain(u"_LINE");
    const OdResBufPtr second = Chain(u"_CIRCLE");
    application.PostCommandChain(first);
    application.PostCommandChain(second);
    EXPECT_EQ(application.GetQueuedCommandCount(), 2u);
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
    application.PostCommandChain(early);
    CountingWindow window;
    application.PostCommandChain(late);

    QCoreApplication::sendPostedEvents(&window);
    // The window took the early chain; the late one is next for the command processor.
    EXPECT_EQ(window.queuedCommandEvents, 1);
    ASSERT_EQ(application.GetQueuedCommandCount(), 1u);
    EXPECT_EQ(application.DequeueCommand().get(), late.get());
}

TEST_F(FxAppTest, MainWindowEventsRefuseAnEditorOfAnotherClass) {
    CFxApplication& application = MakeApp();
    odInitialize(nullptr); // the SDK's own editor, not the program's
    QWidget window;
    EXPECT_THROW(application.OnMainWindowCreated(&window), OdError_NotThatKindOfClass);
    EXPECT_THROW(application.OnMainWindowDestroyed(&window), OdError_NotThatKindOfClass);
    odUninitialize();
}

TEST_F(FxAppTest, CreateNewDocumentOpensOrCreates) {
    QTemporaryDir dir;
    const QString existing = dir.filePath("site.dwg");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    bool autoNew = true;
    GetFxStartupHooks().getAutoNew = [&] { return autoNew; };
    GetFxStartupHooks().lastNewFileTemplate = [] { return QStringLiteral("/templates/metric.dwt"); };

    CFxApplication& application = MakeApp();
    CFxDocumentManagerImpl& documents = application.GetSystemServices().GetDocumentManagerImpl();
    struct Case {
        const char* what;
        QString name;
        bool autoNew;
        QString expectedFile;
        QString expectedTemplate;
    };
    const Case cases[] = {
        {"existing drawing opens", existing, true, existing, ""},
        {"empty name makes a new drawing from the last template", "", true, "", "/templates/metric.dwt"},
        {"a name that does not open makes a new drawing", dir.filePath("gone.dwg"), true, "",
         "/templates/metric.dwt"},
        {"AUTONEW off uses no template", "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        autoNew = c.autoNew;
        application.CreateNewDocument(c.name);
        CFxDocument* active = documents.GetActiveDocument();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(documents.GetFileName(active), c.expectedFile);
        EXPECT_EQ(documents.GetTemplateName(active), c.expectedTemplate);
        EXPECT_EQ(active->GetFxNumber(), documents.GetDocumentCount() - 1);
    }
    EXPECT_EQ(documents.GetDocumentCount(), 4);
}

TEST_F(FxAppTest, SetTranslatorsDeletesTheReplacedOnes) {
    CFxApplication& application = MakeApp();
    QPointer<QTranslator> first = new QTranslator;
    application.SetTranslators({first.data()});
    QPointer<QTranslator> second = new QTranslator;
    application.SetTranslators({second.data()});
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(application.GetTranslators().size(), 1u);
    application.SetTranslators({});
    EXPECT_TRUE(second.isNull());
}

TEST_F(FxAppTest, NumericLocaleIsPosixAndSwitchesAreParsed) {
    CFxApplication& application = MakeApp({"-embedding", "plan.dwg"});
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(numeric, nullptr);
    EXPECT_TRUE(std::strcmp(numeric, "C") == 0 || std::strcmp(numeric, "POSIX") == 0) << numeric;
    EXPECT_TRUE(application.IsEmbedding());
    EXPECT_FALSE(application.IsEmbeddedHostMode());
    EXPECT_EQ(application.GetStartupSwitches().GetDrawingFile(), "plan.dwg");
}

TEST_F(FxAppTest, WindowsStyleIsReplacedOtherStylesStay) {
    CFxApplication& application = MakeApp({"-style", "windows"});
    EXPECT_TRUE(application.style()->inherits("CFxWindowsStyle"));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("fusion"));
    const std::unique_ptr<QStyle> windows(QStyleFactory::create("windows"));
    EXPECT_FALSE(CFxWindowsStyle::IsWindowsStyle(fusion.get()));
    EXPECT_TRUE(CFxWindowsStyle::IsWindowsStyle(windows.get()));
    EXPECT_FALSE(CFxWindowsStyle::IsWindowsStyle(application.style()));
}

TEST_F(FxAppTest, StartupStagesNestAndBringTheSdkUpAndDown) {
    CFxApplication& application = MakeApp({"/p", "Work"});
    CFxSystemServicesImpl& services = application.GetSystemServices();
    int loads = 0;
    OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
    GetFxStartupHooks().serviceTrace = [&](const QString& step) { loads += step == "load Lomond"; };
    EXPECT_EQ(GetFxSystemServices(), nullptr);
    application.InitializeDWGDirect(nullptr, nullptr, nullptr);
    application.InitializeDWGDirect(nullptr, nullptr, nullptr);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(GetFxSystemServices(), &services);
    EXPECT_TRUE(odIsInitialized());
    EXPECT_EQ(odSystemServices(), services.GetOdaSystemServices());
    EXPECT_EQ(services.GetProfileManagerImpl().GetCurrentProfileName(), "Work");
    EXPECT_FALSE(services.IsQuitting());

    application.UninitializeDWGDirect();
    EXPECT_TRUE(odIsInitialized());
    application.UninitializeDWGDirect();
    EXPECT_FALSE(odIsInitialized());
    EXPECT_EQ(GetFxSystemServices(), nullptr);
    EXPECT_EQ(services.GetInitializationCount(), 0);
    OdRxSystemServices::setModuleFolders({});
}
