// The embedded drawing object over the running services and their real document manager, with a
// recording container: its names and title, the verbs, the push after a user's save, the
// storage it writes and reads, its pictures and the close.
#include "FakeContainer.h"
#include "FxServicesFixture.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxDocumentPartFactories.h"
#include "CFxExport.h"
#include "CFxFileData.h"
#include "CFxMainWindowImpl.h"
#include "CFxMetafileDevice.h"
#include "CFxOleObject.h"
#include "CFxOleServer.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServicesImpl.h"
#include "FxInputParts.h"
#include "FxUIParts.h"
#include "FxRunCommand.h"
#include "OdEdCommand.h"
#include "OdFileStreamBuf.h"
#include "OdRxObjectImpl.h"
#include "QDAR_AC_X.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>
#include <QtEndian>

namespace {

using namespace fxoletest;

// A command that only has a name, for the command-ended notification.
class NamedCommand : public OdEdCommand {
public:
    // The name is set after creation because createObject builds the command without arguments;
    // globalName then returns exactly this text, so a test decides its case and any leading
    // underscore.
    void setName(const char16_t* name) { m_name = OdString(name); }
    const OdString groupName() const override { return OdString(u"TEST"); }
    const OdString globalName() const override { return m_name; }
    void execute(OdEdCommandContext*) override {}

private:
    OdString m_name;
};

// The class object's part in a close: it hears that the drawing's document goes, detaches the
// drawing from the object and closes the object once more; and it takes closed objects off its list.
class ServerDouble : public CFxOleServer, public CFxDocumentManagerReactor {
public:
    // The double lives on a test's stack, so counting references must never delete it.
    void addRef() override {}
    void release() override {}
    bool HasObjects() const override { return object != nullptr; }
    CFxOleServedObject* FindObject(OdDbDatabase* database) const override {
        return object && database == object->GetDatabase() ? object : nullptr;
    }
    // Removal is only counted. The object pointer stays set because DocumentToBeDestroyed may
    // still need it, and a second removal in the same close would show as a count of 2.
    void RemoveObject(CFxOleServedObject* removed) override {
        if (removed == object)
            ++removals;
    }
    // Runs inside the object's own Close, when the document manager closes the drawing's document.
    // The databases are compared by address, so other documents are ignored.
    void DocumentToBeDestroyed(CFxDocument* document) override {
        if (object && object->GetDatabase() == document->GetFxDatabase()) {
            // The drawing is detached before the nested Close, so that call finds an object that
            // no longer has a database and cannot start closing the same document again.
            object->SetDatabase(nullptr);
            object->Close(OLECLOSE_NOSAVE);
        }
    }
    CFxOleObject* object = nullptr;
    int removals = 0;
};

// The fixture creates one object per test, with its temporary files in a private folder and a
// fixed screen resolution. Tests reach the object through its COM interfaces and also through the
// class itself, which shows state that the interfaces do not give out.
class OleObjectTest : public FxServicesTest {
protected:
    void SetUp() override {
        FxServicesTest::SetUp();
        Initialize();
        FxRegisterInputParts();
        // Every dialog is answered with Ok, so a message box cannot stop the run waiting for a
        // user.
        CFxScriptedAnswers::SetHandler([](QDialog*) -> std::optional<int> { return QMessageBox::Ok; });
        // The trailing slash matters: the expected temporary name is this path followed directly
        // by the base name, with no separator added between them.
        autosave = QDir(dir.filePath("autosave")).absolutePath() + QLatin1Char('/');
        QDir().mkpath(autosave);
        Files()->SetAutoSavePath(CFxString(autosave));
        // A fixed 96 dpi makes the sizes independent of the machine: 96 pixels are one inch, which
        // is 2540 hundredths of a millimetre.
        CFxExport::SetScreenOverride(96, 96);
        CComObject<CFxOleObject>* made = nullptr;
        ASSERT_EQ(CComObject<CFxOleObject>::CreateInstance(&made), S_OK);
        // As usual with ATL, CreateInstance returns an object that nobody holds a reference to
        // yet; this assignment takes the first one and so keeps it alive.
        object = made;
        site.object = Persist();
    }
    // Google Test calls this even when an assertion in SetUp failed, which is why the object and
    // the application are checked first. The site is taken from the object before the last
    // reference goes, and the documents are closed while the services still run.
    void TearDown() override {
        if (object)
            object->SetClientSite(nullptr);
        object.Release();
        if (app)
            Manager().CloseAllDocuments();
        // The resolution override and the part factories are shared by the whole process; both go
        // back to their defaults so that one test's settings do not reach the next.
        CFxExport::SetScreenOverride(0, 0);
        GetFxDocumentPartFactories() = CFxDocumentPartFactories();
        FxServicesTest::TearDown();
    }

    CFxDocumentManagerImpl& Manager() { return services().GetDocumentManagerImpl(); }
    CFxSystemFiles* Files() { return services().GetProfileManager()->GetCurrentProfile()->GetSystemFiles(); }
    // The downcast is valid because SetUp stores nothing but a CFxOleObject in this pointer.
    // Persist and Data rely on it and let the compiler pick the right base. None of the three adds
    // a reference, so callers must not release what they get.
    CFxOleObject* Object() { return static_cast<CFxOleObject*>(static_cast<IOleObject*>(object.p)); }
    IPersistStorage* Persist() { return Object(); }
    IDataObject* Data() { return Object(); }
    CFxDatabasePtr NewDatabase() {
        OdDbDatabasePtr made = services().GetHostAppServices()->createDatabase(true);
        return CFxDatabase::cast(made);
    }
    // A drawing file written straight through the SDK.
    QByteArray DrawingBytes(CFxDatabase* database) {
        const QString path = dir.filePath("direct.dwg");
        {
            // The stream is confined to this block so that it is closed, and its data is on disk,
            // before the file is opened for reading.
            OdFileStreamBufPtr out = OdRxObjectImpl<OdFileStreamBuf>::createObject();
            out->open(CFxString(path).toOdString(), Oda::kFileRead | Oda::kFileWrite, Oda::kCreateAlways);
            database->writeFile(out, OdDb::kDwg, OdDb::vAC24, false, 16);
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    OdResBufPtr Type(CFxDocument* d, const QString& line) {
        return RunCommandChain(true, d, nullptr, OdResBuf::newRb(1000, CFxString(line).toOdString()));
    }
    // These are bare file names without the folder, so tests compare them with
    // QFileInfo::fileName() and not with a full path.
    QStringList AutosaveFiles() const { return QDir(autosave).entryList(QDir::Files); }
    // A loaded object: a storage holding a drawing and a picture size, loaded through Load.
    void LoadStored(int width, int height) {
        MemoryStorage stored;
        CFxDatabasePtr source = NewDatabase();
        source->setUSERS1(OdString(u"stored"));
        stored.Put("Content", DrawingBytes(source.get()));
        char extent[8];
        // "Extent" is two little-endian 32-bit numbers, width first. A width of 200 gives the
        // bytes C8 00 00 00, and the height starts at offset 4.
        qToLittleEndian<qint32>(width, extent);
        qToLittleEndian<qint32>(height, extent + 4);
        stored.Put("Extent", QByteArray(extent, 8));
        ASSERT_EQ(Persist()->Load(&stored), S_OK);
    }
    std::vector<std::string> SiteCalls() const { return site.calls; }

    QTemporaryDir dir;
    QString autosave;
    // Members are destroyed in reverse order, so the site would go before the object that points
    // to it; TearDown therefore clears the site and releases the object explicitly.
    CComPtr<IOleObject> object;
    RecordingSite site;
};

const OLECHAR kReport[] = u"Report.doc";
const OLECHAR kWord[] = u"Writer";

TEST_F(OleObjectTest, TheTemporaryFileIsNamedFromTheAutosaveFolderTheBaseNameAndTheProcess) {
    const QString name = Object()->MakeTempFileName().toQString();
    // Cuts the name at the first underscore: "Drawing3_4321.dwg" gives "Drawing3", which is also
    // the title as long as no container has given its names.
    const QString base = QFileInfo(name).fileName().section(QLatin1Char('_'), 0, 0);
    EXPECT_TRUE(base.startsWith(QLatin1String("Drawing"))) << name.toStdString();
    EXPECT_EQ(name,
              QStringLiteral("%1%2_%3.dwg").arg(autosave, base).arg(QCoreApplication::applicationPid()));
    EXPECT_EQ(Object()->GetFileName().toQString(), name);
    EXPECT_EQ(Object()->GetTitle().toQString(), base);
    ASSERT_EQ(object->SetHostNames(kWord, kReport), S_OK);
    EXPECT_EQ(Object()->GetTitle().toQString(), base + QStringLiteral(" in Report.doc"));
    // Each call makes a new name.
    EXPECT_NE(Object()->MakeTempFileName().toQString(), name);
}

TEST_F(OleObjectTest, TheExtentIsInHimetricForTheContentAspectOfADrawingOnly) {
    SIZEL size;
    // Without a drawing the answer is OLE_E_BLANK; the aspect and pointer errors below are checked
    // once there is one.
    EXPECT_EQ(object->GetExtent(DVASPECT_CONTENT, &size), OLE_E_BLANK);
    // The temporary smart pointer ends with this statement, so the object has to keep its own
    // reference for the calls that follow.
    Object()->SetDatabase(NewDatabase().get());
    EXPECT_EQ(object->GetExtent(DVASPECT_ICON, &size), E_FAIL);
    EXPECT_EQ(object->GetExtent(DVASPECT_CONTENT, nullptr), E_POINTER);
    ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &size), S_OK);
    EXPECT_EQ(size.cx, 2540);
    EXPECT_EQ(size.cy, 2540);
    // One inch wide at the horizontal resolution, measured in the vertical one.
    CFxExport::SetScreenOverride(96, 120);
    ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &size), S_OK);
    EXPECT_EQ(size.cx, 2540);
    // The height is the same 96 pixels, now divided by the vertical resolution: 96 / 120 is 0.8
    // inch, and 0.8 * 2540 is 2032.
    EXPECT_EQ(size.cy, 2032);
    // The view object's extent is not served.
    EXPECT_EQ(static_cast<IViewObject2*>(Object())->GetExtent(DVASPECT_CONTENT, -1, nullptr, &size),
              E_NOTIMPL);
}

TEST_F(OleObjectTest, TheOpenVerbShowsTheDrawingInAWindowTitledForTheContainer) {
    // The UI parts must be registered before the verb runs, since this test expects the opened
    // document to have a window.
    FxRegisterUIParts();
    CFxMainWindowImpl window;
    window.show();
    LoadStored(200, 100);
    const CFxString temp = Object()->GetFileName();
    ASSERT_TRUE(QFileInfo::exists(temp.toQString()));
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    ASSERT_EQ(object->SetHostNames(kWord, kReport), S_OK);
    const QString title = Object()->GetTitle().toQString();
    EXPECT_TRUE(title.endsWith(QLatin1String(" in Report.doc")));

    ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN, nullptr, &site, 0, nullptr, nullptr), S_OK);
    CFxDocument* document = Object()->GetDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Manager().GetDocumentCount(), 1);
    EXPECT_EQ(document->GetFxDatabase()->getUSERS1(), OdString(u"stored"));
    // The open document carries the title as its file name, so the user sees the container's name
    // and not the path of the temporary file.
    EXPECT_EQ(document->GetFxDatabase()->GetFileData()->GetFilename().toQString(), title);
    ASSERT_NE(document->GetDocumentWindow(), nullptr);
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as written, even
    // though it is not drawn that way on screen.
    EXPECT_EQ(document->GetDocumentWindow()->windowTitle(), title + QStringLiteral("[*]"));
    EXPECT_EQ(SiteCalls(), (std::vector<std::string>{"OnShowWindow TRUE"}));

    // The short user type is that window's title; the others name the product.
    LPOLESTR text = nullptr;
    const struct {
        DWORD form;
        QString expected;
    } forms[] = {{USERCLASSTYPE_FULL, "TARVEKQT Document"},
                 {USERCLASSTYPE_SHORT, title},
                 {USERCLASSTYPE_APPNAME, "TARVEKQT"}};
    for (const auto& f : forms) {
        ASSERT_EQ(object->GetUserType(f.form, &text), S_OK);
        EXPECT_EQ(QString::fromUtf16(text), f.expected);
        // Each returned string belongs to the caller and has to be freed with the COM task
        // allocator.
        CoTaskMemFree(text);
    }
    // Cleared so that the old, freed pointer cannot be mistaken for an answer: an unknown form
    // succeeds but yields a null string.
    text = nullptr;
    EXPECT_EQ(object->GetUserType(7, &text), S_OK);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(object->GetUserType(USERCLASSTYPE_FULL, nullptr), E_POINTER);

    // Opening again brings the same window forward; other verbs do nothing.
    ASSERT_EQ(object->DoVerb(OLEIVERB_PRIMARY, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(Manager().GetDocumentCount(), 1);
    for (LONG verb : {OLEIVERB_UIACTIVATE, LONG(1)})
        EXPECT_EQ(object->DoVerb(verb, nullptr, &site, 0, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(Manager().GetDocumentCount(), 1);
    EXPECT_EQ(SiteCalls().size(), 1u);
    ASSERT_EQ(object->DoVerb(OLEIVERB_HIDE, nullptr, &site, 0, nullptr, nullptr), S_OK);
    // Hiding first lets the container save the object and then reports the window as hidden. The
    // document itself stays open, as the next check shows.
    EXPECT_EQ(SiteCalls(),
              (std::vector<std::string>{"OnShowWindow TRUE", "SaveObject", "OnShowWindow FALSE"}));
    EXPECT_EQ(Manager().GetDocumentCount(), 1);
    Manager().CloseAllDocuments(); // while the main window holds the document windows
}

TEST_F(OleObjectTest, AUsersSaveCommandPushesTheDrawingIntoTheContainerOnce) {
    LoadStored(64, 32);
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN, nullptr, &site, 0, nullptr, nullptr), S_OK);
    // From here on the object hears the editor's commands; without this the typed save would not
    // reach the container.
    Object()->AttachEditor();
    CFxDocument* document = Object()->GetDocument();
    ASSERT_NE(document, nullptr);
    const QString temp = Object()->GetFileName().toQString();
    // Drops the OnShowWindow call of the open verb, so that the lists below hold only what the
    // save causes.
    site.calls.clear();

    document->GetFxDatabase()->setUSERS2(OdString(u"edited"));
    // The path is quoted because the temporary folder's name may contain spaces, which would
    // otherwise end the command's input.
    Type(document, QStringLiteral("_SAVE \"%1\"").arg(temp));
    ASSERT_EQ(SiteCalls(), (std::vector<std::string>{"SaveObject"}));
    QFile saved(temp);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The container receives exactly the bytes of the file that the user's save has just written.
    EXPECT_EQ(site.storage.Stream("Content"), saved.readAll());
    EXPECT_EQ(site.storage.Stream("Extent").size(), 8);

    // Another command after it pushes nothing; a "_SAVE" pushes only after another completed save.
    Type(document, "_REDRAW");
    OdSmartPtr<NamedCommand> save = OdRxObjectImpl<NamedCommand>::createObject();
    save->setName(u"SAVE");
    // The completed save was already used up by the first push, so a save command that ends
    // without a new one has nothing to push.
    Object()->commandEnded(save.get(), nullptr);
    EXPECT_EQ(SiteCalls().size(), 1u);
    // The name is compared as given: a lower-case "_save" is not the save command.
    Object()->saveComplete(document->GetFxDatabase(), OdString());
    OdSmartPtr<NamedCommand> lower = OdRxObjectImpl<NamedCommand>::createObject();
    lower->setName(u"_save");
    Object()->commandEnded(lower.get(), nullptr);
    EXPECT_EQ(SiteCalls().size(), 1u);
    // The lower-case command did not use up the completed save, so it is still waiting here and
    // the matching name pushes it. The count goes from 1 to 2.
    Object()->commandEnded(save.get(), nullptr);
    EXPECT_EQ(SiteCalls().size(), 2u);
    Object()->DetachEditor();
}

TEST_F(OleObjectTest, SaveWritesContentAndExtentAndLeavesTheTemporaryFileAlone) {
    EXPECT_EQ(Persist()->IsDirty(), S_FALSE);
    MemoryStorage storage;
    // An object without a drawing is refused before any stream is created, so the container's
    // storage stays untouched.
    EXPECT_EQ(Persist()->Save(&storage, TRUE), OLE_E_BLANK);
    EXPECT_TRUE(storage.calls.empty());

    LoadStored(96, 48);
    const QString temp = Object()->GetFileName().toQString();
    Object()->GetDatabase()->setDBMOD(1);
    EXPECT_EQ(Persist()->IsDirty(), S_OK);
    // Clears the database's own modified mark only. The object has remembered the change since the
    // IsDirty call above, and only its Save forgets it.
    Object()->GetDatabase()->setDBMOD(0);
    EXPECT_EQ(Persist()->IsDirty(), S_OK); // the mark sticks until a save
    ASSERT_EQ(Persist()->Save(&storage, FALSE), S_OK);
    EXPECT_EQ(Persist()->IsDirty(), S_FALSE);
    EXPECT_EQ(storage.calls,
              (std::vector<std::string>{"CreateStream Content 4113", "CreateStream Extent 4113"}));
    EXPECT_EQ(storage.streams[QStringLiteral("Content")]->calls.back(), "Commit 2");
    // Comparing bytes works because writing the same unchanged database twice with the same
    // options gives the same file.
    EXPECT_EQ(storage.Stream("Content"), DrawingBytes(Object()->GetDatabase()));
    EXPECT_TRUE(storage.Stream("Content").startsWith("AC1024"));
    // 0x60 is 96 and 0x30 is 48, the size given to LoadStored. The length 8 is passed explicitly
    // because the text contains zero bytes.
    EXPECT_EQ(storage.Stream("Extent"), QByteArray("\x60\0\0\0\x30\0\0\0", 8));
    // The scratch file is gone; the temporary file is still the one that holds the drawing.
    EXPECT_EQ(Object()->GetFileName().toQString(), temp);
    EXPECT_EQ(AutosaveFiles(), QStringList{QFileInfo(temp).fileName()});

    MemoryStorage full;
    // The storage now refuses to create streams, and its error has to come back from Save
    // unchanged.
    full.refuseCreate = true;
    EXPECT_EQ(Persist()->Save(&full, TRUE), STG_E_MEDIUMFULL);
}

// The automatic-save folder may be the shared temporary one: links another user planted under the
// names of the object's drawing and its scratch copy are passed over, and nothing is made or
// truncated where one points.
TEST_F(OleObjectTest, TheDrawingFilesPassOverLinksPlantedUnderTheirNames) {
    QTemporaryDir elsewhere;
    QFile notes(elsewhere.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("notes") == 5);
    notes.close();
    const qint64 pid = QCoreApplication::applicationPid();
    // Takes the names that the object is about to try. Odd numbers link to files that do not
    // exist, where writing would create one; even numbers link to notes.txt, where writing would
    // truncate it.
    for (int n = 1; n <= 60; ++n) {
        const QString name = QStringLiteral("Drawing%1_%2.dwg").arg(n).arg(pid);
        ASSERT_TRUE(
            QFile::link(n % 2 ? elsewhere.filePath(name) : notes.fileName(), QDir(autosave).filePath(name)));
    }
    LoadStored(96, 48);
    const QString temp = Object()->GetFileName().toQString();
    // isFile() follows links, so a link to notes.txt would pass it too; isSymLink() is what proves
    // that the object made a real file.
    EXPECT_TRUE(QFileInfo(temp).isFile() && !QFileInfo(temp).isSymLink()) << temp.toStdString();
    MemoryStorage storage;
    ASSERT_EQ(Persist()->Save(&storage, FALSE), S_OK);
    EXPECT_TRUE(storage.Stream("Content").startsWith("AC1024"));
    // A drawing written through one of the dangling links would appear here beside the notes.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"notes.txt"});
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), "notes");
}

TEST_F(OleObjectTest, LoadTakesTheDrawingAndThePictureSizeAndRefusesWhatHoldsNoDrawing) {
    MemoryStorage empty;
    EXPECT_EQ(Persist()->Load(nullptr), E_FAIL);
    // With a null storage Load fails outright; with an empty one it returns the storage's own
    // error for the missing "Content" stream.
    EXPECT_EQ(Persist()->Load(&empty), STG_E_FILENOTFOUND);
    EXPECT_EQ(Object()->GetDatabase(), nullptr);

    LoadStored(300, 200);
    // This reference keeps the first drawing alive after a later Load replaces it. DrawingBytes
    // still reads it then, and the final address comparison is sound only while its memory cannot
    // be reused.
    CFxDatabasePtr held = Object()->GetDatabase();
    CFxDatabase* loaded = held.get();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getUSERS1(), OdString(u"stored"));
    EXPECT_EQ(Object()->GetPictureWidth(), 300);
    EXPECT_EQ(Object()->GetPictureHeight(), 200);
    EXPECT_TRUE(QFileInfo::exists(Object()->GetFileName().toQString()));
    // Loading alone opens no document; that is left to the open verb.
    EXPECT_EQ(Manager().GetDocumentCount(), 0);

    // An empty or damaged "Content" leaves the drawing and its file as they were.
    const QString temp = Object()->GetFileName().toQString();
    for (const QByteArray& content : {QByteArray(), QByteArray("AC1024 but nothing else")}) {
        MemoryStorage bad;
        bad.Put("Content", content);
        // The extent is complete here, so the failure can only come from "Content". The width
        // stays 300, which shows that a refused drawing does not bring in its picture size either.
        bad.Put("Extent", QByteArray(8, '\x01'));
        EXPECT_EQ(Persist()->Load(&bad), E_FAIL);
        EXPECT_EQ(Object()->GetDatabase(), loaded);
        EXPECT_EQ(Object()->GetFileName().toQString(), temp);
        EXPECT_EQ(Object()->GetPictureWidth(), 300);
    }
    // The failed loads also leave no half-written temporary file behind.
    EXPECT_EQ(AutosaveFiles(), QStringList{QFileInfo(temp).fileName()});

    // A short "Extent" gives zeros for what it lacks; none at all is the storage's error.
    MemoryStorage shortExtent;
    shortExtent.Put("Content", DrawingBytes(loaded));
    shortExtent.Put("Extent", QByteArray("\x10\0\0\0", 4));
    ASSERT_EQ(Persist()->Load(&shortExtent), S_OK);
    EXPECT_EQ(Object()->GetPictureWidth(), 16);
    EXPECT_EQ(Object()->GetPictureHeight(), 0);
    MemoryStorage noExtent;
    noExtent.Put("Content", DrawingBytes(loaded));
    EXPECT_EQ(Persist()->Load(&noExtent), STG_E_FILENOTFOUND);
    EXPECT_NE(Object()->GetDatabase(), loaded); // the drawing is loaded already
}

TEST_F(OleObjectTest, InitNewKeepsOneStorageAndLoadsTheTemplateWithoutATemporaryFile) {
    const QString templ = dir.filePath("embedded.dwt");
    {
        CFxDatabasePtr source = NewDatabase();
        source->setUSERS1(OdString(u"template"));
        // The file is closed at the end of the block, so the whole template is on disk before
        // InitNew reads it.
        QFile file(templ);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DrawingBytes(source.get()));
    }
    Files()->SetSmartNewTemplateFile(CFxString(templ));
    MemoryStorage first;
    MemoryStorage second;
    ASSERT_EQ(Persist()->InitNew(&first), S_OK);
    ASSERT_NE(Object()->GetDatabase(), nullptr);
    EXPECT_EQ(Object()->GetDatabase()->getUSERS1(), OdString(u"template"));
    EXPECT_TRUE(Object()->GetFileName().toQString().isEmpty());
    // While one storage is kept, a second is refused and the first stays in place.
    EXPECT_EQ(Persist()->InitNew(&second), CO_E_ALREADYINITIALIZED);
    EXPECT_EQ(Object()->GetKeptStorage(), &first);
    CFxDatabase* kept = Object()->GetDatabase();
    ASSERT_EQ(Persist()->HandsOffStorage(), S_OK);
    // The one remaining reference is the test's own, so handing off has released the object's.
    EXPECT_EQ(first.refs, 1u);
    ASSERT_EQ(Persist()->InitNew(&second), S_OK);
    // A new storage after the hand-off does not load the template again; the drawing that is
    // already there is kept.
    EXPECT_EQ(Object()->GetDatabase(), kept);
    // The storage is a local of this test, so the object has to let go of it before the test ends.
    Persist()->HandsOffStorage();
}

TEST_F(OleObjectTest, PicturesAreMetafilesOfThePictureSizeAndOnlyTheTwoFormatsAreOffered) {
    // The medium must match exactly and is not treated as a set of choices: asking for an enhanced
    // metafile or global memory together is refused, although the first alone is accepted.
    const struct {
        CLIPFORMAT format;
        DWORD tymed;
        HRESULT expected;
    } queries[] = {
        {CF_ENHMETAFILE, TYMED_ENHMF, S_OK},
        {CF_METAFILEPICT, TYMED_MFPICT, S_OK},
        {CF_ENHMETAFILE, TYMED_ENHMF | TYMED_HGLOBAL, DV_E_FORMATETC},
        {CF_METAFILEPICT, TYMED_ENHMF, DV_E_FORMATETC},
        {CF_BITMAP, TYMED_GDI, DV_E_FORMATETC},
    };
    for (const auto& q : queries) {
        FORMATETC format;
        format.cfFormat = q.format;
        format.tymed = q.tymed;
        EXPECT_EQ(Data()->QueryGetData(&format), q.expected) << q.format << " " << q.tymed;
    }
    FORMATETC bitmap;
    bitmap.cfFormat = CF_BITMAP;
    bitmap.tymed = TYMED_GDI;
    STGMEDIUM medium;
    EXPECT_EQ(Data()->GetData(&bitmap, &medium), E_FAIL); // no drawing yet

    Object()->SetDatabase(NewDatabase().get());
    FORMATETC picture;
    picture.cfFormat = CF_METAFILEPICT;
    picture.tymed = TYMED_MFPICT;
    EXPECT_EQ(Data()->GetData(&picture, &medium), E_FAIL); // a picture size of 0
    Object()->SetPictureSize(96, 48);
    EXPECT_EQ(Data()->GetData(&bitmap, &medium), DV_E_FORMATETC);
    ASSERT_EQ(Data()->GetData(&picture, &medium), S_OK);
    ASSERT_EQ(medium.tymed, TYMED_MFPICT);
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(medium.hMetaFilePict));
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(pict->mm, MM_ANISOTROPIC);
    // The extents are in hundredths of a millimetre: at 96 dpi, 96 pixels are 2540 and 48 pixels
    // are 1270.
    EXPECT_EQ(pict->xExt, 2540);
    EXPECT_EQ(pict->yExt, 1270);
    // The first call, without a buffer, only returns the size; the second fills the buffer.
    QByteArray blob(int(GetMetaFileBitsEx(pict->hMF, 0, nullptr)), '\0');
    GetMetaFileBitsEx(pict->hMF, UINT(blob.size()), blob.data());
    GlobalUnlock(medium.hMetaFilePict);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(CFxMetafileDevice::ReadFrame(blob, width, height));
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 48);
    ReleaseStgMedium(&medium);

    FORMATETC enhanced;
    enhanced.cfFormat = CF_ENHMETAFILE;
    enhanced.tymed = TYMED_ENHMF;
    ASSERT_EQ(Data()->GetData(&enhanced, &medium), S_OK);
    ASSERT_EQ(medium.tymed, TYMED_ENHMF);
    EXPECT_GT(GetEnhMetaFileBits(medium.hEnhMetaFile, 0, nullptr), 12u);
    ReleaseStgMedium(&medium);
    // Rendering does not touch the drawing.
    EXPECT_EQ(Object()->GetDatabase()->getDBMOD(), 0);
    FORMATETC canonical;
    EXPECT_EQ(Data()->GetCanonicalFormatEtc(&enhanced, &canonical), DATA_S_SAMEFORMATETC);
    EXPECT_EQ(Data()->SetData(&enhanced, &medium, FALSE), DV_E_FORMATETC);
}

TEST_F(OleObjectTest, UnadviseEndsOnlyTheGivenConnection) {
    RecordingSink first;
    RecordingSink second;
    DWORD a = 0;
    DWORD b = 0;
    ASSERT_EQ(object->Advise(&first, &a), S_OK);
    ASSERT_EQ(object->Advise(&second, &b), S_OK);
    ASSERT_EQ(object->Unadvise(a), S_OK);
    // Used here to make the object send OnSave, which must reach only the connection that is still
    // open.
    ASSERT_EQ(Persist()->SaveCompleted(nullptr), S_OK);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, (std::vector<std::string>{"OnSave"}));

    // Data connections: the wildcard and the two pictures are accepted, other formats are not.
    DWORD c = 0;
    DWORD d = 0;
    FORMATETC wildcard;
    wildcard.dwAspect = DWORD(-1);
    wildcard.lindex = -1;
    wildcard.tymed = DWORD(-1);
    FORMATETC text;
    text.cfFormat = CF_TEXT;
    text.tymed = TYMED_HGLOBAL;
    EXPECT_EQ(Data()->DAdvise(&text, ADVF_NODATA, &first, &c), DV_E_FORMATETC);
    // A refused request leaves the connection number as it was.
    EXPECT_EQ(c, 0u);
    ASSERT_EQ(Data()->DAdvise(&wildcard, ADVF_NODATA, &first, &c), S_OK);
    ASSERT_EQ(Data()->DAdvise(&wildcard, ADVF_NODATA, &second, &d), S_OK);
    ASSERT_EQ(Data()->DUnadvise(c), S_OK);
    ASSERT_EQ(object->Update(), S_OK);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls.back(), "OnDataChange");
    object->Unadvise(b);
    Data()->DUnadvise(d);
    // A count of 1 is the test's own reference, so ending both kinds of connection has released
    // the object's. Both sinks are locals, so this has to happen before the test ends.
    EXPECT_EQ(first.refs, 1u);
    EXPECT_EQ(second.refs, 1u);
}

TEST_F(OleObjectTest, AContainersCloseTellsItOnceClosesTheWindowAndRemovesTheTemporaryFile) {
    ServerDouble server;
    server.object = Object();
    // The services and the document manager both keep the address of this local server, so both
    // have to forget it before the test returns.
    services().SetOleServer(&server);
    Manager().AddReactor(&server);
    LoadStored(10, 10);
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    RecordingSink sink;
    DWORD connection = 0;
    ASSERT_EQ(object->Advise(&sink, &connection), S_OK);
    ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN, nullptr, &site, 0, nullptr, nullptr), S_OK);
    Object()->AttachEditor();
    const QString temp = Object()->GetFileName().toQString();
    site.calls.clear();

    ASSERT_EQ(object->Close(OLECLOSE_SAVEIFDIRTY), S_OK);
    // Closing the document makes the server double call Close again from inside this one. The
    // exact lists show that the container and the sink are nevertheless told only once.
    EXPECT_EQ(SiteCalls(), (std::vector<std::string>{"OnShowWindow FALSE"}));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"OnClose"}));
    EXPECT_EQ(Manager().GetDocumentCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(Object()->GetFileName().toQString().isEmpty());
    // The close also ends the link to the editor made by AttachEditor, so no later command reaches
    // a closed object.
    EXPECT_FALSE(Object()->IsAttached());
    EXPECT_EQ(server.removals, 1);
    EXPECT_TRUE(site.storage.streams.empty()); // a close never saves into the container
    // Closed: what needs a drawing says so.
    SIZEL size;
    EXPECT_EQ(object->GetExtent(DVASPECT_CONTENT, &size), OLE_E_BLANK);
    EXPECT_EQ(object->IsUpToDate(), E_FAIL);
    Manager().RemoveReactor(&server);
    services().SetOleServer(nullptr);
    object->Unadvise(connection);
}

TEST_F(OleObjectTest, TheObjectAnswersItsFourInterfacesAndNamesItsClass) {
    const IID* answered[] = {&IID_IUnknown, &uuidof<IViewObject2>(), &uuidof<IOleObject>(),
                             &uuidof<IDataObject>(), &uuidof<IPersistStorage>()};
    for (const IID* iid : answered) {
        CComPtr<IUnknown> got;
        EXPECT_EQ(object->QueryInterface(*iid, reinterpret_cast<void**>(&got.p)), S_OK);
    }
    // IViewObject and IPersist are bases of interfaces that the object does answer, yet asking for
    // them by their own identifiers is refused; only the derived ones are served.
    for (const IID* iid : {&uuidof<IViewObject>(), &uuidof<IPersist>(), &uuidof<IOleClientSite>()}) {
        void* got = nullptr;
        EXPECT_EQ(object->QueryInterface(*iid, &got), E_NOINTERFACE);
    }
    CLSID clsid;
    ASSERT_EQ(Persist()->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_AcadDocument);
    ASSERT_EQ(object->GetUserClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_AcadDocument);
    EXPECT_EQ(object->SetMoniker(OLEWHICHMK_OBJFULL, nullptr), E_FAIL);
    object->SetClientSite(&site);
    // The same call failed a moment ago; what changed is that the object now has a client site.
    EXPECT_EQ(object->SetMoniker(OLEWHICHMK_OBJFULL, nullptr), S_OK);
    IOleClientSite* kept = nullptr;
    ASSERT_EQ(object->GetClientSite(&kept), S_OK);
    EXPECT_EQ(kept, &site);
    // GetClientSite hands out a reference of its own, which the caller gives back.
    kept->Release();
    EXPECT_EQ(object->GetClientSite(nullptr), E_POINTER);
}

} // namespace
