// The document manager with the drawing-command module loaded: documents made through the
// document-initialising command, numbering, lookups, activation, closing, the notifications and
// their order, reactors that change the list while it is being walked, and file-type detection.
#include "CommandParserFixture.h"

#include "CFxDocumentManagerImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxDocumentIterator.h"
#include "CFxFileData.h"
#include "OdEditor.h"
#include "OdEditorReactor.h"
#include "OdFileStreamBuf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

// Records every notification as "<name> <document number>" (or "<name> -" without a document);
// a test may hook one notification by name.
class Recorder : public CFxDocumentManagerReactor {
public:
    void DocumentCreateStarted(CFxDocument* d) override { Note("CreateStarted", d); }
    void DocumentCreated(CFxDocument* d) override { Note("Created", d); }
    void DocumentToBeDestroyed(CFxDocument* d) override { Note("ToBeDestroyed", d); }
    void DocumentDestroyed(CFxDocument* d, const CFxString&) override { Note("Destroyed", d); }
    void DatabaseAttached(CFxDocument* d) override { Note("DatabaseAttached", d); }
    void DatabaseDetached(CFxDocument* d) override { Note("DatabaseDetached", d); }
    void DocumentToBeActivated(CFxDocument* d) override { Note("ToBeActivated", d); }
    void DocumentToBeDeactivated(CFxDocument* d) override { Note("ToBeDeactivated", d); }
    void DocumentActivated(CFxDocument* d) override { Note("Activated", d); }
    void DocumentCreateCanceled(CFxDocument* d) override { Note("CreateCanceled", d); }
    void DocumentBecameCurrent(CFxDocument* d) override { Note("BecameCurrent", d); }
    void DocumentPreOpen(CFxDocument* d, const CFxString&, int, int) override { Note("PreOpen", d); }

    // The number is read as the notification arrives, so a document not numbered yet shows the
    // value it has at that moment. The entry is stored before the hook runs, which is why it is
    // present even when the hook throws.
    void Note(const std::string& name, CFxDocument* d) {
        events.push_back(name + (d ? " " + std::to_string(d->GetFxNumber()) : std::string(" -")));
        if (name == hookedName && hook)
            hook(d);
    }

    std::vector<std::string> events;
    std::string hookedName;
    std::function<void(CFxDocument*)> hook;
};

using Events = std::vector<std::string>;

// Notes the SDK editor's close notice among the manager's notifications.
class CloseWatcher : public OdEditorReactor {
public:
    void beginClose(OdDbDatabase* db) override {
        if (recorder)
            recorder->events.push_back(db ? "beginClose" : "beginClose without a drawing");
    }
    Recorder* recorder = nullptr;
};

// The members are public because the lambdas of the ordering test reach them through a
// DocumentManagerTest reference, which protected access from the derived test class would not
// permit.
class DocumentManagerTest : public CommandParserTest {
public:
    void SetUp() override {
        CommandParserTest::SetUp();
        // The folder has to be known before the module is loaded by its bare name. The module
        // brings the document-initialising command, without which NewDocument returns null.
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString("Merrion"), true).isNull());
        manager = std::make_unique<CFxDocumentManagerImpl>();
        ASSERT_EQ(CFxDocumentManagerImpl::Instance(), manager.get());
        manager->AddReactor(&recorder);
        watcher.recorder = &recorder;
        odedEditor()->addReactor(&watcher);
    }
    void TearDown() override {
        odedEditor()->removeReactor(&watcher);
        // The documents go before the manager, the manager before the module and the base fixture
        // last, the reverse of SetUp. The recorder is still registered here, so a hook left on a
        // closing notification would run.
        manager->CloseAllDocuments();
        manager.reset();
        odrxDynamicLinker()->unloadModule(OdString("Merrion"));
        OdRxSystemServices::setModuleFolders({});
        CommandParserTest::TearDown();
    }

    CFxDocument* New(const char* fileName = "") {
        return manager->NewDocument(CFxString(), 1, OdString(), CFxString(fileName));
    }
    // Follows the list, not the numbers: GetDocument takes a position, while GetDocumentByNumber
    // takes the document's own number.
    std::vector<int> Numbers() {
        std::vector<int> numbers;
        for (int i = 0; i < manager->GetDocumentCount(); ++i)
            numbers.push_back(manager->GetDocument(static_cast<std::uint16_t>(i))->GetFxNumber());
        return numbers;
    }
    // A drawing file written by the host services.
    QString WriteDrawing(const QString& name) {
        const QString path = dir.filePath(name);
        OdDbDatabasePtr made = host.createDatabase(true);
        OdFileStreamBufPtr out = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        // The content is DWG whatever suffix the name has, which the recovery test uses with
        // site.dat. A file of that name already there is replaced.
        out->open(CFxString(path).toOdString(), Oda::kFileRead | Oda::kFileWrite, Oda::kCreateAlways);
        made->writeFile(out, OdDb::kDwg, OdDb::vAC24);
        return path;
    }

    OdStaticRxObject<CFxHostAppServicesImpl> host;
    OdStaticRxObject<Recorder> recorder;
    OdStaticRxObject<CloseWatcher> watcher;
    std::unique_ptr<CFxDocumentManagerImpl> manager;
    // Removes the directory with its files when the fixture is destroyed, which is after TearDown
    // has closed the documents.
    QTemporaryDir dir;
};

TEST_F(DocumentManagerTest, NewDocumentsTakeTheSmallestFreeNumberAndAreFoundByEveryKey) {
    CFxDocument* first = New();
    CFxDocument* second = New("/work/Site Plan.DWG");
    CFxDocument* third = New();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(manager->GetActiveDocument(), third);
    // The document-initialising command read every item it was given: nothing ran after it.
    EXPECT_EQ(Printed().find("Unrecognized"), std::string::npos) << Printed();

    EXPECT_EQ(manager->GetDocument(3), nullptr);
    EXPECT_EQ(manager->GetDocumentByNumber(1), second);
    EXPECT_EQ(manager->GetDocumentByNumber(7), nullptr);
    EXPECT_EQ(manager->GetDocumentByDatabase(second->GetFxDatabase()), second);
    // Case is ignored throughout the path, folder and suffix included.
    EXPECT_EQ(manager->GetDocumentByFileName(CFxString("/WORK/site plan.dwg")), second);
    EXPECT_EQ(manager->GetDocumentByFileName(CFxString("/work/other.dwg")), nullptr);

    OdSmartPtr<CFxDocumentIterator> it = manager->NewIterator();
    std::vector<CFxDocument*> walked;
    for (; !it->IsDone(); it->Next())
        walked.push_back(it->GetDocument());
    EXPECT_EQ(walked, (std::vector<CFxDocument*>{first, second, third}));
    // The walk above has ended; seeking a listed document makes the iterator usable again, and
    // seeking null puts it at the end.
    it->Seek(second);
    EXPECT_EQ(it->GetDocument(), second);
    it->Seek(nullptr);
    EXPECT_TRUE(it->IsDone());

    // Frees number 1. The next document takes it but is listed last, so list order and number
    // order part: 0, 2, 1.
    manager->CloseDocument(second);
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 2}));
    CFxDocument* reused = New();
    EXPECT_EQ(reused->GetFxNumber(), 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 2, 1}));
}

TEST_F(DocumentManagerTest, NewDrawingsTakeTheirUnitsAndAnAutomaticUntitledName) {
    CFxDocument* english = manager->NewDocument(CFxString(), 1, OdString(), CFxString());
    CFxDocument* metric = manager->NewDocument(CFxString(), 0, OdString(), CFxString());
    ASSERT_TRUE(english && metric);
    EXPECT_EQ(english->GetFxDatabase()->getMEASUREMENT(), OdDb::kEnglish);
    EXPECT_EQ(metric->GetFxDatabase()->getMEASUREMENT(), OdDb::kMetric);
    CFxFileData* file = english->GetFxDatabase()->GetFileData();
    EXPECT_TRUE(file->GetFilename().toQString().startsWith("Drawing")) << file->GetFilename().toUtf8();
    EXPECT_TRUE(file->GetFilename().toQString().endsWith(".dwg"));
    EXPECT_NE(file->GetFilename(), metric->GetFxDatabase()->GetFileData()->GetFilename());
    EXPECT_TRUE(file->IsNewFile());
    // A drawing never read from a file has type -1; the one opened in the recovery test has kDwg.
    EXPECT_EQ(file->GetType(), -1);
    EXPECT_FALSE(english->GetFxDatabase()->getDWGTITLED());
}

TEST_F(DocumentManagerTest, NotificationsComeInTheirOrder) {
    // Each row brings the manager into a state with arrange, and only what act fires is compared
    // with expected. Numbers in the events rely on each row starting with no documents, so that
    // the first one is 0.
    const struct {
        const char* what;
        std::function<void(DocumentManagerTest&)> arrange;
        std::function<void(DocumentManagerTest&)> act;
        Events expected;
    } cases[] = {
        {"first new drawing",
         [](DocumentManagerTest&) {},
         [](DocumentManagerTest& t) { t.New(); },
         {"CreateStarted 0", "DatabaseAttached 0", "Created 0", "ToBeActivated 0", "Activated 0",
          "BecameCurrent 0"}},
        {"second new drawing deactivates the first",
         [](DocumentManagerTest& t) { t.New(); },
         [](DocumentManagerTest& t) { t.New(); },
         // A document is numbered after CreateStarted.
         {"CreateStarted 0", "DatabaseAttached 1", "Created 1", "ToBeDeactivated 0", "ToBeActivated 1",
          "Activated 1", "BecameCurrent 1"}},
        {"failed initialisation removes the half-made document",
         [](DocumentManagerTest&) {},
         [](DocumentManagerTest& t) {
             // The file does not exist, so the failure comes after PreOpen and before a drawing is
             // attached; that is why the expected list has neither DatabaseAttached nor
             // DatabaseDetached and no beginClose.
             EXPECT_EQ(
                 t.manager->OpenDocument(CFxString(t.dir.filePath("missing.dwg")), nullptr, 0, OdString()),
                 nullptr);
             EXPECT_EQ(t.manager->GetDocumentCount(), 0);
         },
         {"CreateStarted 0", "PreOpen 0", "CreateCanceled 0", "ToBeDestroyed 0", "Destroyed 0"}},
        {"closing the only document",
         [](DocumentManagerTest& t) { t.New(); },
         [](DocumentManagerTest& t) { t.manager->CloseDocument(t.manager->GetActiveDocument()); },
         {"ToBeDeactivated 0", "ToBeDestroyed 0", "beginClose", "DatabaseDetached 0", "Destroyed 0"}},
        {"closing the active one of three activates the last listed",
         [](DocumentManagerTest& t) {
             // The documents are 0, 1 and 2, with 2 active after its creation. Activating 1 and
             // closing it leaves 0 and 2, and 2 is chosen as the last in the list.
             t.New();
             t.New();
             t.New();
             t.manager->ActivateDocument(t.manager->GetDocument(1));
         },
         [](DocumentManagerTest& t) { t.manager->CloseDocument(t.manager->GetDocument(1)); },
         {"ToBeDeactivated 1", "ToBeDestroyed 1", "beginClose", "DatabaseDetached 1", "Destroyed 1",
          "ToBeActivated 2", "Activated 2", "BecameCurrent 2"}},
        {"closing an inactive document activates nothing",
         [](DocumentManagerTest& t) {
             t.New();
             t.New();
         },
         [](DocumentManagerTest& t) { t.manager->CloseDocument(t.manager->GetDocument(0)); },
         {"ToBeDestroyed 0", "beginClose", "DatabaseDetached 0", "Destroyed 0"}},
        {"activating the active document fires nothing",
         [](DocumentManagerTest& t) { t.New(); },
         [](DocumentManagerTest& t) {
             CFxDocument* active = t.manager->GetActiveDocument();
             EXPECT_EQ(t.manager->ActivateDocument(active), active);
             EXPECT_EQ(t.manager->ActivateDocumentByWindow(active->GetDocumentWindow()), active);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*this);
        recorder.events.clear();
        c.act(*this);
        EXPECT_EQ(recorder.events, c.expected);
        // Frees the numbers for the next row; the events this fires are dropped by the next clear.
        manager->CloseAllDocuments();
    }
}

TEST_F(DocumentManagerTest, WithoutTheInitialisingCommandNoHalfMadeDocumentStays) {
    // Unloading the module takes the command away. The cancellation is the same as for a missing
    // file except that PreOpen is not fired, since no file is being opened.
    odrxDynamicLinker()->unloadModule(OdString("Merrion"));
    EXPECT_EQ(New(), nullptr);
    EXPECT_EQ(manager->GetDocumentCount(), 0);
    EXPECT_EQ(recorder.events,
              (Events{"CreateStarted 0", "CreateCanceled 0", "ToBeDestroyed 0", "Destroyed 0"}));
    // Puts the module back as SetUp left it, so TearDown has one to unload.
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString("Merrion"), true).isNull());
}

TEST_F(DocumentManagerTest, AReactorThatThrowsBeforeTheDrawingIsAttachedLeavesNoDocumentBehind) {
    recorder.hookedName = "PreOpen";
    recorder.hook = [](CFxDocument*) { throw std::runtime_error("reactor failed"); };
    // The file is a real one, so only the hook can make this fail. The exception reaches the
    // caller, yet the document is removed on the way, as the last event shows.
    EXPECT_THROW(manager->OpenDocument(CFxString(WriteDrawing("site.dwg")), nullptr, 1, OdString()),
                 std::runtime_error);
    EXPECT_EQ(manager->GetDocumentCount(), 0);
    EXPECT_EQ(recorder.events.back(), "Destroyed 0");
}

TEST_F(DocumentManagerTest, ActivationByWindowSkipsTheIdleNotificationAndUnlistedTargetsAreIgnored) {
    CFxDocument* first = New();
    CFxDocument* second = New();
    ParserUserIO& io = IO(static_cast<CFxDocumentImpl*>(first));
    // Creation may have left entries, so the list is emptied before the window activation is
    // watched.
    io.quiescent.clear();
    // The return value is the document active until now, not the one activated.
    EXPECT_EQ(manager->ActivateDocumentByWindow(first->GetDocumentWindow()), second);
    EXPECT_EQ(manager->GetActiveDocument(), first);
    EXPECT_TRUE(io.quiescent.empty());

    EXPECT_EQ(manager->ActivateDocument(second), first);
    EXPECT_EQ(IO(static_cast<CFxDocumentImpl*>(second)).quiescent.back(), "begin");

    recorder.events.clear();
    // A widget of no document and a document made outside the manager: both calls return the
    // active document, change nothing and fire nothing.
    QWidget stranger;
    CFxDocumentImpl* unlisted = NewDocument();
    EXPECT_EQ(manager->ActivateDocumentByWindow(&stranger), second);
    EXPECT_EQ(manager->ActivateDocument(unlisted), second);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(DocumentManagerTest, ReactorsMayChangeTheListWhileItIsWalked) {
    OdStaticRxObject<Recorder> other;
    OdStaticRxObject<Recorder> late;
    manager->AddReactor(&other);
    manager->AddReactor(&other);
    EXPECT_EQ(manager->GetReactorList().size(), 2u);

    // Self-removal in DocumentCreated: no later notification reaches it; its entry stays null
    // until the next outermost firing compacts it away.
    recorder.hookedName = "Created";
    recorder.hook = [&](CFxDocument*) {
        manager->RemoveReactor(&recorder);
        manager->AddReactor(&late);
    };
    New();
    EXPECT_EQ(recorder.events.back(), "Created 0");
    // Added during a pass: not called in it.
    EXPECT_EQ(late.events.front(), "ToBeActivated 0");
    manager->FireDocumentBecameCurrent(nullptr);
    EXPECT_EQ(manager->GetReactorList(), (std::vector<CFxDocumentManagerReactor*>{&other, &late}));

    // Removing another reactor mid-pass keeps it from being called in that pass.
    other.hookedName = "BecameCurrent";
    other.hook = [&](CFxDocument*) { manager->RemoveReactor(&late); };
    // late stands behind other, so it would have been called next; an unchanged count proves its
    // entry was skipped.
    const std::size_t heard = late.events.size();
    manager->FireDocumentBecameCurrent(nullptr);
    EXPECT_EQ(late.events.size(), heard);

    // A nested firing does not compact, so the outer walk keeps its positions.
    manager->AddReactor(&late);
    // When this hook is entered the list is other, late. Removing other leaves null, late, and the
    // nested firing must leave that as it is: if late moved to position 0, the outer walk, about
    // to go on to position 1, would miss it.
    other.hookedName = "Activated";
    other.hook = [&](CFxDocument*) {
        manager->RemoveReactor(&other);
        manager->FireDocumentBecameCurrent(nullptr);
        EXPECT_EQ(manager->GetReactorList(), (std::vector<CFxDocumentManagerReactor*>{nullptr, &late}));
        EXPECT_EQ(manager->GetFiringDepth(), 1);
    };
    manager->FireDocumentActivated(nullptr);
    // late heard the nested BecameCurrent first and was then reached by the outer walk.
    EXPECT_EQ(late.events.back(), "Activated -");
    EXPECT_EQ(manager->GetFiringDepth(), 0);
    manager->RemoveReactor(&late);
}

TEST_F(DocumentManagerTest, AThrowingReactorStopsThePassButTheDepthComesBack) {
    OdStaticRxObject<Recorder> after;
    manager->AddReactor(&after);
    // recorder was added in SetUp and so comes before after, which the throw keeps from being
    // called.
    recorder.hookedName = "Activated";
    recorder.hook = [&](CFxDocument*) { throw std::runtime_error("reactor failed"); };
    EXPECT_THROW(manager->FireDocumentActivated(nullptr), std::runtime_error);
    // A depth left at 1 would make each later firing count as nested, and null entries would never
    // be compacted.
    EXPECT_EQ(manager->GetFiringDepth(), 0);
    EXPECT_TRUE(after.events.empty());
    // Compaction still works afterwards.
    manager->RemoveReactor(&recorder);
    manager->FireDocumentBecameCurrent(nullptr);
    EXPECT_EQ(manager->GetReactorList(), (std::vector<CFxDocumentManagerReactor*>{&after}));
    manager->RemoveReactor(&after);
}

TEST_F(DocumentManagerTest, ResourceModulesAreStackedAndTheLastOneStaysCurrent) {
    std::vector<void*> current;
    // The setter is replaced by one that writes down each module made current; a and b serve only
    // as addresses.
    manager->SetResourceModuleSetter([&](void* module) { current.push_back(module); });
    int a = 0, b = 0;
    manager->PushResourceHandle(&a);
    manager->PushResourceHandle(&b);
    // Popping b makes a current again. The next pop takes a off without calling the setter, and
    // the last finds the stack empty, so only three calls are on record.
    manager->PopResourceHandle();
    manager->PopResourceHandle();
    manager->PopResourceHandle();
    EXPECT_EQ(current, (std::vector<void*>{&a, &b, &a}));
    manager->PushDefaultResourceHandle();
    ASSERT_EQ(current.size(), 4u);
    EXPECT_NE(current.back(), nullptr);
    // One entry, the default module: the pops had taken a off the stack although it stayed
    // current.
    EXPECT_EQ(manager->GetResourceHandleCount(), 1u);
}

TEST_F(DocumentManagerTest, RecoveringWritesTheAuditLogBesideTheDrawingWhenAuditctlIsOn) {
    // The .dat suffix names no drawing type, so the bytes decide. The log takes the drawing's path
    // with the suffix changed to .adt.
    const QString drawing = WriteDrawing("site.dat");
    const QString log = dir.filePath("site.adt");
    host.setAUDITCTL(1);
    // Bit 0 recovers, bit 1 opens read-only; the unknown suffix is judged by the file's bytes.
    CFxDocument* d = manager->OpenDocument(CFxString(drawing), nullptr, 3, OdString());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(QFileInfo::exists(log));
    CFxFileData* file = d->GetFxDatabase()->GetFileData();
    EXPECT_EQ(file->GetType(), CFxFileData::kDwg);
    EXPECT_TRUE(file->IsReadOnly());
    EXPECT_FALSE(file->IsLocked());
    EXPECT_FALSE(file->IsNewFile());
    EXPECT_EQ(recorder.events.front(), "CreateStarted 0");
    EXPECT_EQ(recorder.events[1], "PreOpen 0");

    QFile::remove(log);
    host.setAUDITCTL(0);
    manager->CloseDocument(d);
    // Recovery is still asked for by bit 0, so the missing log is due to AUDITCTL being 0.
    ASSERT_NE(manager->OpenDocument(CFxString(drawing), nullptr, 1, OdString()), nullptr);
    EXPECT_FALSE(QFileInfo::exists(log));
}

TEST_F(DocumentManagerTest, LoadedExtensionsHearThroughTheActiveDocumentOfDrawingsMadeAndOpened) {
    CFxDocument* first = New();
    API(static_cast<CFxDocumentImpl*>(first)).messages.clear();
    CFxDocument* second = New();
    // first was still the active document while second was made, so the message went to it.
    EXPECT_EQ(API(static_cast<CFxDocumentImpl*>(first)).messages, std::vector<int>{1});

    FakeAPI& active = API(static_cast<CFxDocumentImpl*>(second));
    active.messages.clear();
    // second is active until the opened drawing takes over, so both messages arrive there, 2
    // before 3.
    ASSERT_NE(manager->OpenDocument(CFxString(WriteDrawing("site.dwg")), nullptr, 1, OdString()), nullptr);
    EXPECT_EQ(active.messages, (std::vector<int>{2, 3}));
}

TEST(DetectFileType, JudgesTheLettersAndDigitsOfTheFirst100Bytes) {
    QTemporaryDir dir;
    // Only letters and digits count, in either case: "  -- ac1018" begins with AC once spaces and
    // hyphens are dropped and is a dwg, while AC after other text makes a dxf. With 100 spaces in
    // front, the A is byte 101 and is not seen.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* type; // null: no type
    } cases[] = {
        {"version header first", "AC1032\0\0binary", "dwg"},
        {"lower case, after punctuation", "  -- ac1018", "dwg"},
        {"AC further on", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n", "dxf"},
        {"DWF header", "(DWF V06.00)", "dwf"},
        {"QDAR anywhere", "xx QDAR 2", "zvk"},
        {"AC beyond the first 100 bytes", QByteArray(100, ' ') + "AC1015", nullptr},
        {"short file without a mark", "hello", nullptr},
        {"empty file", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.what));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // A starting value no row expects: it shows that type is emptied when nothing is
        // recognised.
        QString type = "stale";
        EXPECT_EQ(CFxDocumentManagerImpl::DetectFileType(path, type), c.type != nullptr);
        EXPECT_EQ(type, c.type ? QString::fromLatin1(c.type) : QString());
    }
    QString type;
    EXPECT_FALSE(CFxDocumentManagerImpl::DetectFileType(dir.filePath("missing"), type));
}

} // namespace
