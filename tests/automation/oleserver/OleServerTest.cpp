// The OLE server's class object over the running system services: what it hands to
// containers, the drawings it serves and lets go of, its registration with the
// clipboard converter, and a copied drawing's clipboard formats.
#include "FxScriptedDataObject.h"
#include "FxServicesFixture.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxExport.h"
#include "CFxOleCopyStorages.h"
#include "CFxOleMime.h"
#include "CFxOleObject.h"
#include "CFxOleServerImpl.h"
#include "CFxSystemServicesImpl.h"
#include "CFxUI.h"
#include "CFxUIContextImpl.h"
#include "FxClassObjects.h"
#include "FxInputParts.h"
#include "QDAR_AC_X.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <memory>

namespace {

// Counts the clipboard events that reach the clipboard.
class ClipboardEvents : public QObject {
public:
    // The filter sits on the clipboard object itself, so an event sent to the clipboard passes
    // here before the clipboard handles it. The destructor takes it off again, because the
    // clipboard outlives the test that made this counter.
    ClipboardEvents() { QGuiApplication::clipboard()->installEventFilter(this); }
    ~ClipboardEvents() override { QGuiApplication::clipboard()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Clipboard)
            ++count;
        // Returning false lets the event go on to the clipboard, so counting does not change what
        // the clipboard does.
        return false;
    }
    int count = 0;
};

// Tells which notifications a container's sink received.
class CloseSink final : public IAdviseSink {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        // The pointer is already null here, so a caller that is refused never keeps an old value.
        if (iid != IID_IUnknown && iid != uuidof<IAdviseSink>())
            return E_NOINTERFACE;
        *object = static_cast<IAdviseSink*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // Reaching zero deletes nothing: the sinks are local variables of a test, and their count
    // starts at 1 for the test itself.
    ULONG Release() override { return --refs; }
    void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void OnViewChange(DWORD, LONG) override {}
    void OnRename(IMoniker*) override {}
    void OnSave() override {}
    void OnClose() override { ++closes; }
    ULONG refs = 1;
    int closes = 0;
};

// Each test gets running services and a class object of its own, held by one counted reference.
// The raw pointer needs the matching AddRef and Release in SetUp and TearDown. Tests that hand the
// server to the services take it back themselves before they end.
class OleServerTest : public FxServicesTest {
protected:
    void SetUp() override {
        FxServicesTest::SetUp();
        Initialize();
        FxRegisterInputParts();
        // A fixed screen resolution of 96 by 96 keeps the pictures independent of the machine's
        // display. TearDown sets it to 0, 0 again so that the setting does not reach other tests.
        CFxExport::SetScreenOverride(96, 96);
        server = new CFxOleServerImpl;
        server->AddRef();
    }
    void TearDown() override {
        if (server) {
            // Uninitialize has to come before Release, since this may be the last reference and
            // the server cannot be called after it.
            server->Uninitialize();
            server->Release();
        }
        // The storages of copied drawings outlive the FillMimeData call that made them, so a test
        // that copies leaves one behind for this line to let go.
        CFxOleCopyStorages::ReleaseAll();
        if (app)
            Manager().CloseAllDocuments();
        CFxExport::SetScreenOverride(0, 0);
        FxServicesTest::TearDown();
    }
    CFxDocumentManagerImpl& Manager() { return services().GetDocumentManagerImpl(); }
    CFxDatabasePtr NewDatabase() {
        OdDbDatabasePtr made = services().GetHostAppServices()->createDatabase(true);
        return CFxDatabase::cast(made);
    }
    // A served drawing as a container makes one: created through the class object.
    CComPtr<IOleObject> Create() {
        CComPtr<IOleObject> object;
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        // When creation fails the test goes on with whatever the pointer holds, so a caller that
        // needs the object asserts it.
        EXPECT_EQ(server->CreateInstance(nullptr, uuidof<IOleObject>(), reinterpret_cast<void**>(&object.p)),
                  S_OK);
        return object;
    }
    // The cast is not checked at run time. It holds for objects that came from Create, which the
    // server's own factory made.
    static CFxOleObject* Served(IOleObject* object) { return static_cast<CFxOleObject*>(object); }

    CFxOleServerImpl* server = nullptr;
};

// The class object must answer as a factory and nothing else. The interfaces of the drawings it
// makes are refused here, although a drawing created through it does answer IOleObject.
TEST_F(OleServerTest, OnlyTheClassFactoryInterfacesAreAnswered) {
    struct Case {
        const char* name;
        const IID& iid;
        HRESULT expected;
    };
    const Case cases[] = {
        {"IUnknown", IID_IUnknown, S_OK},
        {"IClassFactory", IID_IClassFactory, S_OK},
        {"IOleObject", uuidof<IOleObject>(), E_NOINTERFACE},
        {"IDataObject", uuidof<IDataObject>(), E_NOINTERFACE},
        {"IPersist", uuidof<IPersist>(), E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        // The marker is not null, so finding null after a refusal proves that the server wrote to
        // the pointer.
        void* got = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(server->QueryInterface(c.iid, &got), c.expected) << c.name;
        if (c.expected == S_OK) {
            // IUnknown and IClassFactory must give the same address, since COM compares objects by
            // their IUnknown pointer.
            EXPECT_EQ(got, static_cast<IClassFactory*>(server)) << c.name;
            // A granted interface carries a reference. Without this release the counts at the end
            // of the test would be too high by two.
            server->Release();
        } else {
            EXPECT_EQ(got, nullptr) << c.name;
        }
    }
    EXPECT_EQ(server->LockServer(TRUE), S_OK);
    EXPECT_EQ(server->LockServer(FALSE), S_OK);
    // The count goes from the fixture's 1 to 2 and back to 1, which also shows that neither the
    // queries nor the two LockServer calls left a reference behind.
    EXPECT_EQ(server->AddRef(), 2u);
    EXPECT_EQ(server->Release(), 1u);
}

// An interface the drawing lacks takes it off the list again.
TEST_F(OleServerTest, CreatedDrawingsAreListedUnlessTheInterfaceIsRefused) {
    EXPECT_FALSE(server->HasObjects());
    CComPtr<IOleObject> first = Create();
    ASSERT_TRUE(first);
    EXPECT_TRUE(server->HasObjects());
    EXPECT_EQ(server->GetObjectCount(), 1);
    EXPECT_TRUE(Served(first)->IsAttached()) << "a served drawing hears the editor";

    void* refused = reinterpret_cast<void*>(0x1);
    // The count stays at 1 after this refusal, so the drawing made for the request is not left in
    // the list. The null result pointer further down must leave the list alone in the same way.
    EXPECT_EQ(server->CreateInstance(nullptr, uuidof<IPersist>(), &refused), E_NOINTERFACE);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(server->GetObjectCount(), 1);
    EXPECT_EQ(server->CreateInstance(nullptr, uuidof<IOleObject>(), nullptr), E_POINTER);
    EXPECT_EQ(server->GetObjectCount(), 1);

    // A second removal finds nothing more to drop.
    server->RemoveObject(Served(first));
    // The list has let go of the drawing by now, but the test's own reference in first keeps it
    // alive, so the pointer may still be passed and asked.
    server->RemoveObject(Served(first));
    EXPECT_FALSE(server->HasObjects());
    EXPECT_FALSE(Served(first)->IsAttached());
}

// Each of two drawings gets its own database, and a third database belongs to neither, so a search
// can go wrong by finding the wrong drawing as well as by finding none.
TEST_F(OleServerTest, DrawingsAreFoundByTheirDatabase) {
    CComPtr<IOleObject> first = Create();
    CComPtr<IOleObject> second = Create();
    CFxDatabasePtr a = NewDatabase();
    CFxDatabasePtr b = NewDatabase();
    CFxDatabasePtr other = NewDatabase();
    Served(first)->SetDatabase(a.get());
    Served(second)->SetDatabase(b.get());
    EXPECT_EQ(server->FindObject(a.get()), Served(first));
    EXPECT_EQ(server->FindObject(b.get()), Served(second));
    EXPECT_EQ(server->FindObject(other.get()), nullptr);
    // A search for null finds nothing, rather than the first drawing in the list.
    EXPECT_EQ(server->FindObject(nullptr), nullptr);
    // The UI context sees it through the kernel's interface.
    CFxOleServer* seen = server;
    // The cast brings both sides to the interface's type, because a base class part can lie at
    // another address than the whole object.
    EXPECT_EQ(seen->FindObject(b.get()), static_cast<CFxOleServedObject*>(Served(second)));
    // Now both drawings hold database a, and the order of creation decides which one is found.
    Served(second)->SetDatabase(a.get());
    EXPECT_EQ(server->FindObject(a.get()), Served(first)) << "the first listed wins";
}

TEST_F(OleServerTest, ClosingTheDocumentOfAServedDrawingClosesOnlyThatOneOnce) {
    // The services must know the server while documents open and close. The test sets it back to
    // null before TearDown releases the server, so that they do not keep a pointer to an object
    // that is gone.
    services().SetOleServer(server);
    server->Initialize();
    CComPtr<IOleObject> first = Create();
    CComPtr<IOleObject> second = Create();
    CloseSink firstSink;
    CloseSink secondSink;
    DWORD firstConnection = 0;
    DWORD secondConnection = 0;
    ASSERT_EQ(first->Advise(&firstSink, &firstConnection), S_OK);
    ASSERT_EQ(second->Advise(&secondSink, &secondConnection), S_OK);
    // Both drawings take the steps a container takes with a new object: a fresh storage through
    // InitNew, then the open verb, which gives each one a document in the manager.
    for (IOleObject* object : {first.p, second.p}) {
        CComPtr<IPersistStorage> persist;
        ASSERT_EQ(object->QueryInterface(uuidof<IPersistStorage>(), reinterpret_cast<void**>(&persist.p)),
                  S_OK);
        IStorage* storage = nullptr;
        // With a null name the storage is a temporary file that goes away on its last release. The
        // test drops its own reference right after InitNew.
        ASSERT_EQ(StgCreateDocfile(nullptr,
                                   STGM_DELETEONRELEASE | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                   0, &storage),
                  S_OK);
        ASSERT_EQ(persist->InitNew(storage), S_OK);
        storage->Release();
        ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    }
    // The document is fetched before the close, because afterwards the drawing no longer leads to
    // it.
    CFxDocument* document = Served(first)->GetDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(Manager().GetDocumentCount(), 2);

    // A null document belongs to no drawing, so both stay listed.
    server->DocumentToBeDestroyed(nullptr);
    EXPECT_EQ(server->GetObjectCount(), 2);
    // The close goes through the document manager and not through the drawing, as when a user
    // closes the window. The server has to find the drawing that belongs to the document, tell its
    // container once and drop it.
    Manager().CloseDocument(document);
    EXPECT_EQ(firstSink.closes, 1);
    EXPECT_EQ(secondSink.closes, 0);
    EXPECT_EQ(server->GetObjectCount(), 1);
    // The second drawing is still found by its own database, so the removal took the right entry
    // and not merely one of the two.
    EXPECT_EQ(server->FindObject(Served(second)->GetDatabase()), Served(second));
    EXPECT_EQ(Served(first)->GetDatabase(), nullptr);
    EXPECT_FALSE(Served(first)->IsAttached());
    services().SetOleServer(nullptr);
    // The sinks are declared after the drawings and so are destroyed before them. Ending the
    // connections here keeps a drawing from calling a sink that no longer exists.
    first->Unadvise(firstConnection);
    second->Unadvise(secondConnection);
}

// A save of a served drawing from the menus is given the drawing's temporary file.
TEST_F(OleServerTest, TheMenusSaveAServedDrawingToItsTemporaryFile) {
    services().SetOleServer(server);
    std::vector<std::string> macros;
    // The runner replaces the running of commands with a record of their text. It refers to the
    // local vector, so it must be reset before the test ends.
    CFxUIContextImpl::SetCommandRunner(
        [&macros](bool, CFxDocument*, const CFxExpressionParserData&, const CFxString& macro) {
            macros.push_back(macro.toUtf8());
        });
    CComPtr<IOleObject> object = Create();
    CComPtr<IPersistStorage> persist;
    ASSERT_EQ(object->QueryInterface(uuidof<IPersistStorage>(), reinterpret_cast<void**>(&persist.p)), S_OK);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(nullptr,
                               STGM_DELETEONRELEASE | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                               &storage),
              S_OK);
    ASSERT_EQ(persist->InitNew(storage), S_OK);
    storage->Release();
    ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN, nullptr, nullptr, 0, nullptr, nullptr), S_OK);
    ASSERT_EQ(Manager().GetActiveDocument(), Served(object)->GetDocument());
    // The name is taken while the drawing is still served, and it is the one expected in the first
    // recorded macro.
    const std::string file = Served(object)->MakeTempFileName().toUtf8();

    std::unique_ptr<CFxUIItemDefinition> saveAs(
        services().GetUI()->CreateItemDefinition(CFxString("ID_SAVEAS"), nullptr));
    saveAs->SetCommand(CFxString("_SAVEAS"));
    // The same item runs twice, with the drawing taken off the server's list in between. The first
    // run must carry the file name as the answer to the command's prompt, the second must pass the
    // command on as it was written.
    saveAs->GetContext()->Execute(saveAs.get());
    server->RemoveObject(Served(object));
    saveAs->GetContext()->Execute(saveAs.get());
    // While the drawing is served the text is the command, a line break, the file name and a
    // closing line break. Once it is not, the bare "_SAVEAS" remains although the document is
    // still open.
    EXPECT_EQ(macros, (std::vector<std::string>{"_SAVEAS\n" + file + "\n", "_SAVEAS"}));
    CFxUIContextImpl::SetCommandRunner(nullptr);
    services().SetOleServer(nullptr);
}

// The descriptor record, as a container reads it: the class, the content aspect, the
// status and both names after the 52-byte header.
QByteArray ExpectedDescriptor() {
    const char16_t name[] = u"TARVEKQT.Document";
    // The name has 17 characters. With its closing zero it takes 18 units of two bytes, or 36
    // bytes, and it is stored twice, so the record is 52 + 72 = 124 bytes long.
    constexpr int n = 17;
    constexpr int size = 52 + 4 * (n + 1);
    // The zeros matter: they end both names and stand for the fields that are not written below.
    char p[size] = {};
    qToLittleEndian<quint32>(quint32(size), p);
    const unsigned char clsid[16] = {0x8E, 0xDC, 0x2E, 0x9E, 0xB3, 0x81, 0x16, 0x42,
                                     0xA4, 0xCE, 0x17, 0x79, 0x21, 0x93, 0xF7, 0x38};
    std::memcpy(p + 4, clsid, 16);
    qToLittleEndian<quint32>(1, p + 20);
    qToLittleEndian<quint32>(0x20, p + 40);
    // The two offsets count from the start of the record. The first name begins at 52, the second
    // at 52 + 36 = 88.
    qToLittleEndian<quint32>(52, p + 44);
    qToLittleEndian<quint32>(52 + 2 * (n + 1), p + 48);
    // The loop writes 17 units to each place and leaves the zeros at bytes 86 and 122 as the ends
    // of the names.
    for (int i = 0; i < n; ++i) {
        qToLittleEndian<quint16>(name[i], p + 52 + 2 * i);
        qToLittleEndian<quint16>(name[i], p + 52 + 2 * (n + 1) + 2 * i);
    }
    return QByteArray(p, size);
}

// The order of the formats is checked too, because a container may take the first one it can use.
TEST_F(OleServerTest, ACopyOffersTheStorageTheDescriptorAndBothPictures) {
    CFxOleMime mime;
    CFxDatabasePtr drawing = NewDatabase();
    QMimeData data;
    ASSERT_TRUE(server->FillMimeData(&data, drawing, 64, 32));
    EXPECT_EQ(data.formats(),
              (QStringList{"Embed Source", "Object Descriptor", "Windows Metafile", "Enhanced Metafile"}));
    EXPECT_EQ(data.data("Object Descriptor"), ExpectedDescriptor());
    EXPECT_EQ(server->GetObjectCount(), 0) << "the copy's drawing object is not served";

    const QByteArray enhanced = data.data("Enhanced Metafile");
    // The size is checked first, since back() needs at least one byte and two empty pictures would
    // pass the comparison below.
    ASSERT_GT(enhanced.size(), 1);
    EXPECT_EQ(enhanced.back(), '\0');
    // Both formats carry the same picture bytes, and the enhanced one has a single zero byte more
    // at its end.
    EXPECT_EQ(data.data("Windows Metafile"), enhanced.left(enhanced.size() - 1));

    // The storage holds the drawing under the class of embedded drawings.
    FORMATETC format;
    // The format number comes from the converter that is asked below, so the request names exactly
    // the format it handles.
    format.cfFormat = CLIPFORMAT(mime.EmbedSourceFormat());
    format.tymed = TYMED_ISTORAGE;
    STGMEDIUM medium;
    ASSERT_TRUE(mime.convertFromMime(format, &data, &medium));
    CLSID clsid;
    ASSERT_EQ(ReadClassStg(medium.pstg, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_AcadDocument);
    IStream* content = nullptr;
    // Opening the stream proves that the drawing's data was written. The stream is released before
    // the medium, whose storage it belongs to.
    ASSERT_EQ(medium.pstg->OpenStream(u"Content", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &content),
              S_OK);
    content->Release();
    ReleaseStgMedium(&medium);

    // A later copy lets go of this one's storage: its data renders no storage any more.
    QMimeData later;
    ASSERT_TRUE(server->FillMimeData(&later, drawing, 64, 32));
    // The two copies differ in their embedded data although the drawing is the same, so old data
    // cannot be mistaken for the later copy.
    EXPECT_NE(later.data("Embed Source"), data.data("Embed Source"));
    EXPECT_FALSE(mime.convertFromMime(format, &data, &medium));
    // The medium was released above and can be filled again. This call fills it anew, so it needs
    // its own release.
    EXPECT_TRUE(mime.convertFromMime(format, &later, &medium));
    ReleaseStgMedium(&medium);
}

// Without a picture size and without a window the drawing gives no picture.
TEST_F(OleServerTest, ACopyWithoutAPictureOffersEmptyPictures) {
    QMimeData data;
    // The copy succeeds and lists both picture formats with no bytes in them, while the descriptor
    // is the same as for a copy with pictures.
    ASSERT_TRUE(server->FillMimeData(&data, NewDatabase(), 0, 0));
    EXPECT_TRUE(data.hasFormat("Windows Metafile"));
    EXPECT_TRUE(data.hasFormat("Enhanced Metafile"));
    EXPECT_TRUE(data.data("Windows Metafile").isEmpty());
    EXPECT_TRUE(data.data("Enhanced Metafile").isEmpty());
    EXPECT_EQ(data.data("Object Descriptor"), ExpectedDescriptor());
}

TEST_F(OleServerTest, RegistrationEntersTheConverterAndRevocationFlushesOnlyAFilledClipboard) {
    // Other converters may exist already, so the test compares with the count at its start and not
    // with a fixed number.
    const int converters = FxWindowsMime::converters().size();
    CFxOleServerImpl* registered = RegisterOleServer();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(FxWindowsMime::converters().size(), converters + 1);
    EXPECT_NE(registered->GetMime(), nullptr);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_AcadDocument, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(factory, static_cast<IClassFactory*>(registered));
    // CoGetClassObject hands out a reference of its own, which has to be given back before the
    // class object is revoked.
    factory->Release();
    // One class object per run: a second registration fails and leaves no converter behind.
    EXPECT_EQ(RegisterOleServer(), nullptr);
    EXPECT_EQ(FxWindowsMime::converters().size(), converters + 1);

    // The counter is in place before the clipboard is cleared, so the 0 expected below covers the
    // clearing as well as the revocation.
    ClipboardEvents events;
    QGuiApplication::clipboard()->clear();
    RevokeOleServer();
    EXPECT_EQ(events.count, 0) << "an empty clipboard is not flushed";
    EXPECT_EQ(FxWindowsMime::converters().size(), converters);
    EXPECT_EQ(CoGetClassObject(CLSID_AcadDocument, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              REGDB_E_CLASSNOTREG);

    // Registration works again after a revocation, so the limit of one class object holds for the
    // time between the two and not for the whole process.
    ASSERT_NE(RegisterOleServer(), nullptr);
    // The clipboard takes ownership of the data in setMimeData, so the test must not delete it.
    auto* copied = new QMimeData;
    copied->setData("Object Descriptor", ExpectedDescriptor());
    QGuiApplication::clipboard()->setMimeData(copied);
    RevokeOleServer();
    EXPECT_EQ(events.count, 1);
    // The clipboard belongs to the whole application, and data left in it would be there for the
    // next test.
    QGuiApplication::clipboard()->clear();
}

} // namespace
