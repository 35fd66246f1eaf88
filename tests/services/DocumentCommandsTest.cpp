// Drawings opened, saved, switched and closed through the running services and the document
// commands of the drawing-command module, as a user types them.
#include "FxServicesFixture.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxDocumentPartFactories.h"
#include "CFxFileData.h"
#include "CFxFileDialog.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxIncrementalTimerManager.h"
#include "CFxModuleEvents.h"
#include "CFxMainWindowImpl.h"
#include "FxInputParts.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxScriptEngine.h"
#include "FxRunCommand.h"
#include "OdDbPlotSettings.h"
#include "OdFileStreamBuf.h"
#include "OdRxObjectImpl.h"

#include <QFileInfo>
#include <QMessageBox>
#include <deque>

namespace {

// Runs the services with scripted answers in place of a user. The tests act through the document
// manager directly or through Type, which sends a command line, and then check documents, files
// and the message boxes that came up.
class DocumentCommandsTest : public FxServicesTest {
protected:
    void SetUp() override {
        FxServicesTest::SetUp();
        Initialize();
        FxRegisterInputParts();
        // Any dialog lands here instead of waiting for a user. A message box leaves its text in
        // messageBoxes, then the next queued answer is taken, and with none queued the reply is
        // Ok.
        CFxScriptedAnswers::SetHandler([this](QDialog* dialog) -> std::optional<int> {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                messageBoxes << box->text();
            if (answers.empty())
                return QMessageBox::Ok;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    void TearDown() override {
        // Documents are closed while the services still run, so this comes before the base class
        // teardown. With app null there is no manager to ask.
        if (app)
            Manager().CloseAllDocuments();
        // The factories live behind a global accessor, so they are set back to a default-built set
        // and nothing carries over to the next test.
        GetFxDocumentPartFactories() = CFxDocumentPartFactories();
        FxServicesTest::TearDown();
    }

    CFxDocumentManagerImpl& Manager() { return services().GetDocumentManagerImpl(); }
    // Writes a default drawing as DWG, replacing any file of that name. The stream is a local,
    // released on return, so the caller can open the path straight away.
    QString WriteDrawing(const QString& name) {
        const QString path = dir.filePath(name);
        OdDbDatabasePtr made = services().GetHostAppServices()->createDatabase(true);
        OdFileStreamBufPtr out = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        out->open(CFxString(path).toOdString(), Oda::kFileRead | Oda::kFileWrite, Oda::kCreateAlways);
        made->writeFile(out, OdDb::kDwg, OdDb::vAC24);
        return path;
    }
    // The empty template name asks for a drawing made from the defaults.
    CFxDocument* New() { return Manager().NewDocument(CFxString(), 0, OdString(), CFxString()); }
    // The tests pass 0 for an ordinary opening and 1 to recover a drawing. With 2 a file that is
    // held elsewhere still opens, read-only.
    CFxDocument* Open(const QString& path, int flags) {
        return Manager().OpenDocument(CFxString(path), nullptr, flags, OdString());
    }
    // The whole line travels as one string, so a command, its quoted file name and any further
    // commands arrive together, as typed.
    OdResBufPtr Type(CFxDocument* d, const QString& line) {
        return RunCommandChain(true, d, nullptr, OdResBuf::newRb(1000, CFxString(line).toOdString()));
    }
    // Tries to take the lock through a separate record, so the answer does not depend on what the
    // drawing's own record says about itself.
    static bool HeldByAnother(const QString& path) {
        CFxFileData probe;
        probe.SetFilename(CFxString(path));
        return !probe.Lock(true);
    }

    // The directory is deleted with its contents when the fixture is destroyed, which is after
    // TearDown has closed the drawings.
    QTemporaryDir dir;
    // Replies to the coming dialogs, first one first. Each dialog uses up one, whether or not it
    // is a message box.
    std::deque<int> answers;
};

TEST_F(DocumentCommandsTest, OpeningHoldsTheFileUnlessReadOnlyAndClosingAReadOnlyDrawingReleasesNothing) {
    const QString path = WriteDrawing("plan.dwg");
    CFxDocument* writable = Open(path, 0);
    ASSERT_NE(writable, nullptr);
    EXPECT_TRUE(writable->GetFxDatabase()->GetFileData()->IsLocked());
    // Read from its own file: not a new drawing, so closing gives the file back.
    EXPECT_FALSE(writable->GetFxDatabase()->GetFileData()->IsNewFile());
    EXPECT_EQ(writable->GetFxDatabase()->GetFileData()->GetFilename().toQString(), path);

    // A file is one drawing: opening it again, by any name, makes its document the current one.
    CFxDocument* other = New();
    ASSERT_EQ(Manager().GetActiveDocument(), other);
    // Another spelling of the path and other flags still lead to the open document, which stays
    // writable.
    EXPECT_EQ(Open(dir.filePath("./plan.dwg"), 2), writable);
    EXPECT_EQ(Manager().GetActiveDocument(), writable);
    // The two are plan.dwg and the new drawing. A third would mean the file had been opened twice.
    EXPECT_EQ(Manager().GetDocumentCount(), 2);
    Manager().CloseDocument(other);

    // A drawing another record holds opens read-only and unheld; closing it releases nothing.
    const QString shared = WriteDrawing("shared.dwg");
    CFxFileData holder;
    holder.SetFilename(CFxString(shared));
    ASSERT_TRUE(holder.Lock(true));
    CFxDocument* readOnly = Open(shared, 2);
    ASSERT_NE(readOnly, nullptr);
    EXPECT_TRUE(readOnly->GetFxDatabase()->GetFileData()->IsReadOnly());
    EXPECT_FALSE(readOnly->GetFxDatabase()->GetFileData()->IsLocked());
    Manager().CloseDocument(readOnly);
    // The holder's lock must outlast the read-only document: closing a drawing that took no lock
    // may not free someone else's.
    EXPECT_TRUE(HeldByAnother(shared));
    holder.Lock(false);

    Manager().CloseDocument(writable);
    // Unlike the read-only case, this document held the lock itself, so closing it has to give the
    // file up.
    EXPECT_FALSE(HeldByAnother(path));
    EXPECT_EQ(Manager().GetDocumentCount(), 0);
    EXPECT_EQ(Manager().GetActiveDocument(), nullptr);
}

TEST_F(DocumentCommandsTest, ANewDrawingStartsFromItsTemplateOrFromTheDefaultsWhenItCannotBeRead) {
    const QString path = dir.filePath("base.dwt");
    {
        OdDbDatabasePtr made = services().GetHostAppServices()->createDatabase(true);
        // A value the default drawing does not have, so finding it in the new drawing shows that
        // the template was read.
        CFxDatabase::cast(made)->setUSERS1(OdString("from the template"));
        OdFileStreamBufPtr out = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        ASSERT_TRUE(
            out->open(CFxString(path).toOdString(), Oda::kFileRead | Oda::kFileWrite, Oda::kCreateAlways));
        made->writeFile(out, OdDb::kDwg, OdDb::vAC24);
    }
    CFxDocument* d = Manager().NewDocument(CFxString(path), 0, OdString(), CFxString());
    ASSERT_NE(d, nullptr);
    CFxFileData* file = d->GetFxDatabase()->GetFileData();
    EXPECT_EQ(d->GetFxDatabase()->getUSERS1(), OdString("from the template"));
    EXPECT_TRUE(file->IsNewFile());
    // The drawing gets a name of its own. Keeping the template's name would make the next save
    // overwrite the template.
    EXPECT_TRUE(file->GetFilename().toQString().startsWith("Drawing"));
    // The template is read but not held, so other drawings can start from it meanwhile.
    EXPECT_FALSE(HeldByAnother(path));

    // The list collects boxes over the whole test, so it is emptied to count those of the fallback
    // alone.
    messageBoxes.clear();
    CFxDocument* fallback =
        Manager().NewDocument(CFxString(dir.filePath("gone.dwt")), 0, OdString(), CFxString());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetFxDatabase()->getUSERS1(), OdString());
    // The reader says why; making the default drawing adds nothing.
    EXPECT_EQ(messageBoxes, QStringList{"Unable to open file " + dir.filePath("gone.dwt") +
                                        ": No such file or directory."});
}

TEST_F(DocumentCommandsTest, FilesThatCannotBeReadLeaveNoDocument) {
    QFile junk(dir.filePath("junk.dwg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a drawing at all");
    junk.close();
    const struct {
        const char* what;
        QString path;
        int flags;
        QString message;
    } cases[] = {
        {"missing file", dir.filePath("missing.dwg"), 0,
         "Unable to open file " + dir.filePath("missing.dwg") + ": No such file or directory."},
        {"recovering a missing file", dir.filePath("missing.dwg"), 1, "Unable to recover drawing file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes of the previous case would otherwise satisfy the check below.
        messageBoxes.clear();
        EXPECT_EQ(Open(c.path, c.flags), nullptr);
        // A failed opening must not leave a half-made document in the manager.
        EXPECT_EQ(Manager().GetDocumentCount(), 0);
        EXPECT_TRUE(messageBoxes.contains(c.message)) << messageBoxes.join("|").toStdString();
    }
}

TEST_F(DocumentCommandsTest, TheCtbPreferenceTurnsNamedPlotStylesIntoColourDependentOnes) {
    const QString path = dir.filePath("named.dwg");
    {
        OdDbDatabasePtr made = services().GetHostAppServices()->createDatabase(true);
        // False stands for named plot styles, which use .stb tables. True means colour-dependent
        // styles with .ctb tables.
        CFxDatabase::cast(made)->setPSTYLEMODE(false);
        OdDbPlotSettingsPtr layout =
            OdDbPlotSettings::cast(made->currentLayoutId().safeOpenObject(OdDb::kForWrite));
        layout->setCurrentStyleSheet(OdString("monochrome.stb"));
        // The layout is open for writing and is closed here, so that the file is written with no
        // object still being edited.
        layout.release();
        OdFileStreamBufPtr out = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        ASSERT_TRUE(
            out->open(CFxString(path).toOdString(), Oda::kFileRead | Oda::kFileWrite, Oda::kCreateAlways));
        made->writeFile(out, OdDb::kDwg, OdDb::vAC24);
    }
    CFxPreferencesOpenSave* openSave =
        services().GetProfileManager()->GetCurrentProfile()->GetPreferences()->GetOpenSavePreferences();
    // Both passes open the same file, first with the preference off, then on. The document has to
    // be closed at the end of each pass, as a file that is already open would just be made current
    // and not read again.
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "kept");
        openSave->SetForceOpenWithCtbPrintMode(force);
        CFxDocument* d = Open(path, 2);
        ASSERT_NE(d, nullptr);
        CFxDatabase* db = d->GetFxDatabase();
        OdDbPlotSettingsPtr layout = OdDbPlotSettings::cast(db->currentLayoutId().safeOpenObject());
        EXPECT_EQ(db->getPSTYLEMODE(), force);
        // The style sheet is a named table, which does not fit a colour-dependent drawing, so the
        // forced pass drops it and the other keeps it.
        EXPECT_EQ(layout->getCurrentStyleSheet(), force ? OdString() : OdString("monochrome.stb"));
        // Let go of the layout before closing the document whose database it belongs to.
        layout.release();
        Manager().CloseDocument(d);
    }
}

TEST_F(DocumentCommandsTest, InputAfterAnOpeningCommandGoesOnInTheOpenedDrawing) {
    CFxDocument* first = New();
    ASSERT_NE(first, nullptr);
    const QString second = WriteDrawing("second.dwg");
    const QString copy = dir.filePath("copy.dxf");
    // One line with two commands. The first makes another document current, and what follows the
    // file name must run there and not in the drawing where the line was typed.
    Type(first, QStringLiteral("_OPEN \"%1\" _SAVEAS \"%2\"").arg(second, copy));

    ASSERT_EQ(Manager().GetDocumentCount(), 2);
    CFxDocument* opened = Manager().GetActiveDocument();
    ASSERT_NE(opened, first);
    EXPECT_TRUE(QFileInfo::exists(copy));
    // The opened drawing took the new name, and the .dxf ending chose the type checked on the next
    // line.
    EXPECT_EQ(opened->GetFxDatabase()->GetFileData()->GetFilename().toQString(), copy);
    EXPECT_EQ(opened->GetFxDatabase()->GetFileData()->GetType(), CFxFileData::kDxf);
    // Had _SAVEAS run in the first drawing, it would now have a file name and no longer count as
    // new.
    EXPECT_TRUE(first->GetFxDatabase()->GetFileData()->IsNewFile());

    // A command of the taken-over input that fails does not undo the opening.
    Type(opened, QStringLiteral("_OPEN \"%1\" _SAVEAS").arg(second));
    // second.dwg opens as a third document because the one read from it earlier now goes by the
    // name copy.dxf.
    EXPECT_EQ(Manager().GetDocumentCount(), 3);
    EXPECT_NE(Manager().GetActiveDocument()->GetFxDatabase(), nullptr);
}

TEST_F(DocumentCommandsTest, SavingAndClosingAskWhatTheUserWants) {
    CFxDocument* d = New();
    ASSERT_NE(d, nullptr);
    CFxDatabase* db = d->GetFxDatabase();
    const QString path = dir.filePath("named.dwg");

    // An untitled drawing asks for a name; a save leaves it unmodified.
    db->setDBMOD(1);
    // The quoted path behind the command answers the question for a name.
    Type(d, QStringLiteral("_QSAVE \"%1\"").arg(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(db->GetFileData()->IsNewFile());
    EXPECT_EQ(db->getDBMOD(), 0);

    // Cancel keeps the drawing open; Yes saves and closes.
    db->setDBMOD(1);
    answers = {QMessageBox::Cancel};
    Type(d, "_CLOSE");
    // The list has not been emptied since the start, so this also shows that the save above raised
    // no box.
    EXPECT_EQ(messageBoxes, QStringList{"Save changes to named.dwg?"});
    ASSERT_EQ(Manager().GetDocumentCount(), 1);
    answers = {QMessageBox::Yes};
    // With the file gone, finding it again after the close proves that Yes really wrote the
    // drawing.
    QFile::remove(path);
    Type(d, "_CLOSE");
    EXPECT_EQ(Manager().GetDocumentCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(path));

    // No closes without saving; an unmodified drawing is not asked about.
    CFxDocument* other = New();
    // Another nonzero value than the 1 used above. It counts as modified too, and the drawing is
    // asked about.
    other->GetFxDatabase()->setDBMOD(4);
    answers = {QMessageBox::No};
    messageBoxes.clear();
    Type(other, "_CLOSE");
    EXPECT_EQ(Manager().GetDocumentCount(), 0);
    // One question and no more: answering No must not lead to a second box.
    EXPECT_EQ(messageBoxes.size(), 1);
    CFxDocument* clean = New();
    messageBoxes.clear();
    Type(clean, "_CLOSE");
    EXPECT_EQ(Manager().GetDocumentCount(), 0);
    EXPECT_TRUE(messageBoxes.isEmpty());
}

TEST_F(DocumentCommandsTest, SetActiveDocumentSwitchesByNumberAndIgnoresUnknownNumbers) {
    CFxDocument* first = New();
    CFxDocument* second = New();
    ASSERT_EQ(Manager().GetActiveDocument(), second);
    // Numbers count from 0 in the order the drawings were made, so 0 is the first one.
    Type(second, "_SETACTIVEDOCUMENT _NU 0");
    EXPECT_EQ(Manager().GetActiveDocument(), first);
    // In turn a number with no drawing behind it, text in place of a number, and an option that
    // does not exist. Each has to leave the current drawing alone.
    for (const char* line :
         {"_SETACTIVEDOCUMENT _NU 9", "_SETACTIVEDOCUMENT _NU x", "_SETACTIVEDOCUMENT _X 1"}) {
        SCOPED_TRACE(line);
        Type(first, line);
        EXPECT_EQ(Manager().GetActiveDocument(), first);
    }
}

TEST_F(DocumentCommandsTest, LoadScriptRunsTheFileInTheDrawingAndAMissingOneChangesNothing) {
    CFxDocument* d = New();
    ASSERT_NE(d, nullptr);
    const QString script = dir.filePath("my script.scr");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The line with the semicolon is a comment. Each of the others answers one prompt: the
    // command, the variable name, then its value.
    file.write("; names the drawing\n_SETVAR\nUSERS1\nscripted\n");
    file.close();
    Type(d, QStringLiteral("_LOADSCRIPT \"%1\"").arg(script));
    EXPECT_EQ(d->GetFxDatabase()->getUSERS1(), OdString("scripted"));
    // The script has run to its end by the time Type returns, so no further input is taken from
    // it.
    EXPECT_FALSE(d->GetFxScriptEngine()->IsScriptActive());

    // The start-up script comes as a macro; a name with blanks is quoted.
    d->GetFxDatabase()->setUSERS1(OdString());
    // The newline at the end acts as the Enter key, without which the macro's last word would not
    // be finished.
    services().RunMacro(CFxString(QStringLiteral("_LOADSCRIPT \"%1\"\n").arg(script)), nullptr);
    EXPECT_EQ(d->GetFxDatabase()->getUSERS1(), OdString("scripted"));

    d->GetFxDatabase()->setUSERS1(OdString("kept"));
    // The missing script uses up its own file name and nothing more, so the _SETVAR behind it
    // still runs and sets USERS2.
    Type(d, QStringLiteral("_LOADSCRIPT \"%1\" _SETVAR USERS2 after").arg(dir.filePath("missing.scr")));
    EXPECT_EQ(d->GetFxDatabase()->getUSERS1(), OdString("kept"));
    EXPECT_EQ(d->GetFxDatabase()->getUSERS2(), OdString("after"));
}

TEST_F(DocumentCommandsTest, OpeningAndNewRunWithoutADocument) {
    const QString path = WriteDrawing("first.dwg");
    // With no document open there is nothing to pass, and the command has to run with a null one.
    RunCommandChain(true, nullptr, nullptr, OdResBuf::newRb(1000, OdString(u"_NEW")));
    ASSERT_EQ(Manager().GetDocumentCount(), 1);
    // Back to no document at all, so that _OPEN is tried under the same condition as _NEW.
    Manager().CloseAllDocuments();
    RunCommandChain(true, nullptr, nullptr,
                    OdResBuf::newRb(1000, CFxString(QStringLiteral("_OPEN \"%1\"").arg(path)).toOdString()));
    ASSERT_NE(Manager().GetActiveDocument(), nullptr);
    EXPECT_EQ(Manager().GetActiveDocument()->GetFxDatabase()->GetFileData()->GetFilename().toQString(), path);
}

TEST_F(DocumentCommandsTest, QuitClosesTheMainWindowOnceTheEventLoopRunsUnlessTheUserCancels) {
    CFxMainWindowImpl window;
    window.show();
    CFxDocument* d = New();
    d->GetFxDatabase()->setDBMOD(1);
    answers = {QMessageBox::Cancel};
    Type(d, "_QUIT");
    // Delivers a close that might be waiting in the queue. The window still being visible
    // afterwards shows that Cancel posted none.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(window.isVisible());

    answers = {QMessageBox::No};
    Type(d, "_QUIT");
    // The command posts the close and does not carry it out, so the window is still there until
    // the events are delivered. This lets the command finish before its window goes away.
    EXPECT_TRUE(window.isVisible());
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(window.isVisible());
}

// What the program's own document reactor passes on: loaded modules hear of drawings attached
// and detached, and a new drawing's timers start from zero.
TEST_F(DocumentCommandsTest, ModulesHearOfAttachedAndDetachedDrawingsAndTimersRestart) {
    // Keeps the event number with the database it was about, so the order and the drawing can both
    // be checked.
    struct Listener : CFxModuleEvents::Listener {
        void OnModuleEvent(int event, void* data) override {
            heard.emplace_back(event, static_cast<CFxModuleEventData*>(data)->database);
        }
        std::vector<std::pair<int, CFxDatabase*>> heard;
    } listener;
    CFxModuleEvents::AddListener(&listener);
    CFxIncrementalTimer& earlier = CFxIncrementalTimerManager::getTimer(CFxString("earlier work"));
    // Gives the timer a history before the new drawing is made, so that there is something to
    // reset.
    earlier.start(1.0, true);
    earlier.pause(2.0, false);
    CFxDocument* d = New();
    ASSERT_NE(d, nullptr);
    CFxIncrementalTimerInfo info;
    earlier.getInfo(info);
    EXPECT_EQ(info.visitCount, 0u);
    // Fetched while the document exists. After the close the pointer serves for comparison and is
    // not dereferenced.
    CFxDatabase* db = d->GetFxDatabase();
    Manager().CloseDocument(d);
    // The listener is a local, so it must be taken off before the test returns.
    CFxModuleEvents::RemoveListener(&listener);
    using Heard = std::vector<std::pair<int, CFxDatabase*>>;
    // Exactly two events, in this order and for the same database: 3 when the drawing is attached,
    // 4 when it is detached.
    EXPECT_EQ(listener.heard, (Heard{{3, db}, {4, db}}));
}

} // namespace

// FILEDIA 1: OPEN asks the file dialog unless the name is queued behind it; FILEDIA 0: the command
// line answers, and "~" there opens the dialog once. A cancelled dialog cancels without a box.
TEST_F(DocumentCommandsTest, FileNamesComeFromTheDialogOrTheQueuedInput) {
    CFxDocument* first = New();
    ASSERT_NE(first, nullptr);
    // Each case opens a drawing of its own.
    const QString drawing = dir.filePath("plan%1.dwg");
    // Five files, one for each number the cases might use. With a shared file the second opening
    // would just switch documents and the count would not grow.
    for (int i = 0; i < 5; ++i)
        WriteDrawing(QStringLiteral("plan%1.dwg").arg(i));
    std::vector<FxFileDialogRequest> shown;
    QStringList chosen;
    // Stands in for the file dialog: it keeps each request and answers with the next chosen file.
    // An answer without files counts as cancelled.
    CFxFileDialog::SetRunner([&](const FxFileDialogRequest& request) {
        shown.push_back(request);
        FxFileDialogAnswer answer;
        if (!chosen.isEmpty())
            answer.files << chosen.takeFirst();
        return answer;
    });
    // The last two members are expectations: whether the dialog comes up, and whether the number
    // of documents grows by one.
    struct Case {
        const char* name;
        bool fileDia;
        QString line;
        QString answer; // what the dialog answers; empty cancels
        bool dialog;
        bool opens;
    };
    const Case cases[] = {
        {"dialog", true, "_OPEN", drawing.arg(0), true, true},
        {"queued name with the dialog on", true, QStringLiteral("_OPEN \"%1\"").arg(drawing.arg(1)), "",
         false, true},
        {"queued name with the dialog off", false, QStringLiteral("_OPEN \"%1\"").arg(drawing.arg(2)), "",
         false, true},
        {"tilde at the command line", false, "_OPEN ~", drawing.arg(3), true, true},
        {"cancelled dialog", true, "_OPEN", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services().GetHostAppServices()->setFILEDIA(c.fileDia);
        shown.clear();
        // An empty answer gives an empty list, so the runner returns no file and the command sees
        // a cancelled dialog.
        chosen = c.answer.isEmpty() ? QStringList() : QStringList{c.answer};
        messageBoxes.clear();
        const int before = Manager().GetDocumentCount();
        // The current document is looked up for each case, since every successful opening changes
        // it.
        Type(Manager().GetActiveDocument(), c.line);
        EXPECT_EQ(shown.size(), c.dialog ? 1u : 0u);
        EXPECT_EQ(Manager().GetDocumentCount(), before + (c.opens ? 1 : 0));
        // This holds for the cancelled dialog too, which ends the command without an error box.
        EXPECT_TRUE(messageBoxes.isEmpty()) << messageBoxes.join(" | ").toStdString();
        // The checks above do not stop the test, so front is guarded against an empty list.
        if (c.dialog && !shown.empty()) {
            EXPECT_TRUE(shown.front().nameFilters.join(" ").contains("*.dwg")) << "the drawing filters";
            EXPECT_EQ(shown.front().type, 2) << "a file to open";
        }
    }
    // The runner refers to locals of this test and must be removed before they are gone.
    CFxFileDialog::SetRunner(nullptr);
}
