// The OLE helpers: rounding of MulDiv, the release of each storage medium, the advise holders
// that pass an object's news to the container's sinks, metafile handles over byte blobs, and a
// class's verbs and misc status from its registry keys.
#include "FxDataAdviseHolder.h"
#include "FxGuid.h"
#include "FxOle.h"
#include "FxOleAuto.h"
#include "FxRegistry.h"
#include "FxStorage.h"
#include "FxClassObjects.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A container's sink that writes down what it is told.
class RecordingSink final : public IAdviseSink {
public:
    // Follows the COM rule that a successful query hands out a counted reference, so the tests can
    // read from refs who still holds the sink.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != uuidof<IAdviseSink>())
            return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // Never deletes: the sinks live on the test's stack, and refs must stay readable after the
    // last outside holder lets go.
    ULONG Release() override { return --refs; }
    void OnDataChange(FORMATETC* format, STGMEDIUM* medium) override {
        // Format and medium are written as numbers: "data 1 1" is CF_TEXT in a global block, "data
        // 1 0" is CF_TEXT with TYMED_NULL, meaning news without data.
        calls.push_back("data " + std::to_string(format->cfFormat) + " " + std::to_string(medium->tymed));
    }
    void OnViewChange(DWORD, LONG) override { calls.push_back("view"); }
    void OnRename(IMoniker*) override { calls.push_back("rename"); }
    void OnSave() override { calls.push_back("save"); }
    void OnClose() override { calls.push_back("close"); }

    // Starts at 1 for the test's own reference, so a value of 1 later means nobody else holds the
    // sink.
    std::atomic<ULONG> refs{1};
    std::vector<std::string> calls;
};

// An object whose data is one global block of four bytes.
class BlockData final : public IDataObject {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // Fixed counts, because the object lives on the stack and its lifetime does not depend on
    // references.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // Allocates a new block per successful call and passes it to the caller, who has to release
    // the medium. The counter goes up even when the medium type is refused, so gets counts
    // requests, not blocks.
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
        ++gets;
        if (format->tymed != TYMED_HGLOBAL)
            return DV_E_TYMED;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, 4);
        return S_OK;
    }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC*) override { return S_OK; }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    int gets = 0;
};

TEST(OleHelpersTest, MulDivRoundsHalfAwayFromZeroAndRefusesWhatDoesNotFit) {
    // Halves move away from zero: 2540*3/8 is 952.5 and gives 953, and the negative gives -953. A
    // zero denominator or a result beyond int gives -1: 0x40000000*4/2 is 2^31 and is refused,
    // while dividing by 4 returns 0x40000000, although the product 2^32 needs more than 32 bits on
    // the way. The -1 for -1*1/2 is a real result, so -1 alone does not prove failure.
    const struct {
        int number, numerator, denominator, expected;
    } cases[] = {
        {2540, 96, 96, 2540},   {2540, 48, 96, 1270},   {2540, 1, 96, 26},   // 26.46
        {2540, 3, 8, 953},      {-2540, 3, 8, -953},    {2540, -3, 8, -953}, // 952.5
        {1, 1, 2, 1},           {-1, 1, 2, -1},         {5, 5, 0, -1},
        {0x40000000, 4, 1, -1}, {0x40000000, 4, 2, -1}, {0x40000000, 4, 4, 0x40000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + "*" + std::to_string(c.numerator) + "/" +
                     std::to_string(c.denominator));
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
}

TEST(OleHelpersTest, ReleasingAMediumFreesItsDataUnlessAnOwnerTakesTheRelease) {
    // A metafile picture: the block and the metafile in it both go.
    const BYTE bits[] = {1, 2, 3};
    HMETAFILE metafile = SetMetaFileBitsEx(3, bits);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof(METAFILEPICT));
    // From here the metafile hangs on the block, and the release has to follow hMF before it frees
    // the block that holds it.
    static_cast<METAFILEPICT*>(GlobalLock(block))->hMF = metafile;
    GlobalUnlock(block);
    STGMEDIUM picture;
    picture.tymed = TYMED_MFPICT;
    picture.hMetaFilePict = block;
    ReleaseStgMedium(&picture);
    EXPECT_EQ(picture.tymed, TYMED_NULL);
    // The old handles serve as probes: a size of 0 shows the block is gone, and a failing delete
    // shows the metafile went with it.
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_FALSE(DeleteMetaFile(metafile));

    STGMEDIUM enhanced;
    enhanced.tymed = TYMED_ENHMF;
    enhanced.hEnhMetaFile = SetEnhMetaFileBits(3, bits);
    // Kept apart from the medium so that the handle can still be tried after the release.
    HENHMETAFILE kept = enhanced.hEnhMetaFile;
    ReleaseStgMedium(&enhanced);
    EXPECT_FALSE(DeleteEnhMetaFile(kept));

    // A file medium takes its file with it.
    QTemporaryDir dir;
    const QString path = dir.filePath("medium.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    STGMEDIUM onFile;
    onFile.tymed = TYMED_FILE;
    // Room for the UTF-16 units and the terminator at two bytes each. The name comes from the COM
    // task allocator because ReleaseStgMedium frees it along with deleting the file.
    onFile.lpszFileName = static_cast<LPOLESTR>(CoTaskMemAlloc((path.size() + 1) * 2));
    std::copy(path.utf16(), path.utf16() + path.size() + 1, onFile.lpszFileName);
    ReleaseStgMedium(&onFile);
    EXPECT_FALSE(QFile::exists(path));

    // With an owner, only the owner is released: the block stays.
    RecordingSink owner;
    STGMEDIUM owned;
    owned.tymed = TYMED_HGLOBAL;
    owned.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 8);
    HGLOBAL ownedBlock = owned.hGlobal;
    owned.pUnkForRelease = &owner;
    // This is the reference the medium owns. The count goes 1, 2 and back to 1 when the medium is
    // released, which leaves the test's own reference.
    owner.AddRef();
    ReleaseStgMedium(&owned);
    EXPECT_EQ(owner.refs, 1u);
    EXPECT_EQ(GlobalSize(ownedBlock), 8u);
    GlobalFree(ownedBlock);
    // A null medium is accepted and does nothing the test has to undo.
    ReleaseStgMedium(nullptr);
}

TEST(OleHelpersTest, MetafileHandlesHoldTheirBytesUntilDeleted) {
    // The zero in the middle would cut the data short if it were handled as a string anywhere.
    const BYTE bits[] = {'F', 'X', 0, 7, 9};
    HENHMETAFILE metafile = SetEnhMetaFileBits(sizeof bits, bits);
    ASSERT_NE(metafile, nullptr);
    // A null buffer asks for the size only.
    EXPECT_EQ(GetEnhMetaFileBits(metafile, 0, nullptr), sizeof bits);
    BYTE copy[8] = {};
    EXPECT_EQ(GetEnhMetaFileBits(metafile, 3, copy), 3u); // a short buffer gets what fits
    // The eight-byte buffer has room for all five bytes, and they come back unchanged whatever
    // mapping mode is asked for.
    EXPECT_EQ(GetWinMetaFileBits(metafile, sizeof copy, copy, MM_ANISOTROPIC, nullptr), sizeof bits);
    EXPECT_EQ(std::memcmp(copy, bits, sizeof bits), 0);
    EXPECT_TRUE(DeleteEnhMetaFile(metafile));
    // A deleted handle is refused rather than freed twice, and it reports no bytes afterwards.
    EXPECT_FALSE(DeleteEnhMetaFile(metafile));
    EXPECT_EQ(GetEnhMetaFileBits(metafile, 0, nullptr), 0u);
    // A null pointer is refused when bytes are promised, but with a length of 0 it makes a valid,
    // empty metafile that must be deleted like the others.
    EXPECT_EQ(SetMetaFileBitsEx(4, nullptr), nullptr);
    HMETAFILE empty = SetMetaFileBitsEx(0, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetMetaFileBitsEx(empty, 0, nullptr), 0u);
    EXPECT_TRUE(DeleteMetaFile(empty));
}

TEST(OleHelpersTest, TheOleAdviseHolderTellsEachSinkUntilItsOwnConnectionEnds) {
    IOleAdviseHolder* holder = nullptr;
    ASSERT_EQ(CreateOleAdviseHolder(&holder), S_OK);
    RecordingSink first;
    RecordingSink second;
    DWORD a = 0;
    DWORD b = 0;
    ASSERT_EQ(holder->Advise(&first, &a), S_OK);
    ASSERT_EQ(holder->Advise(&second, &b), S_OK);
    EXPECT_NE(a, b);
    // The holder keeps one reference per connection on top of the test's own.
    EXPECT_EQ(first.refs, 2u);
    // Sent while both sinks are connected; the close and rename below come after the first has
    // left, so only the second hears them.
    holder->SendOnSave();
    EXPECT_EQ(holder->Unadvise(a), S_OK);
    EXPECT_EQ(holder->Unadvise(a), OLE_E_NOCONNECTION);
    EXPECT_EQ(first.refs, 1u);
    holder->SendOnClose();
    holder->SendOnRename(nullptr);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"save"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"save", "close", "rename"}));
    // Starts non-zero to show that a refused Advise clears the cookie.
    DWORD none = 7;
    EXPECT_EQ(holder->Advise(nullptr, &none), E_INVALIDARG);
    EXPECT_EQ(none, 0u);
    holder->Release();
    // Destroying the holder gives up the connection that was never ended with Unadvise.
    EXPECT_EQ(second.refs, 1u);
}

TEST(OleHelpersTest, TheDataAdviseHolderSendsDataOrOnlyTheNewsAndEndsOneShotConnections) {
    IDataAdviseHolder* holder = nullptr;
    ASSERT_EQ(CreateDataAdviseHolder(&holder), S_OK);
    BlockData data;
    RecordingSink withData;
    RecordingSink newsOnly;
    RecordingSink once;
    FORMATETC format;
    format.cfFormat = CF_TEXT;
    format.tymed = TYMED_HGLOBAL;
    DWORD c1 = 0, c2 = 0, c3 = 0;
    ASSERT_EQ(holder->Advise(&data, &format, 0, &withData, &c1), S_OK);
    ASSERT_EQ(holder->Advise(&data, &format, ADVF_NODATA, &newsOnly, &c2), S_OK);
    // ADVF_PRIMEFIRST sends the data during Advise itself, and ADVF_ONLYONCE ends the connection
    // after that one notice. The cookie in c3 is therefore already dead when the call returns.
    ASSERT_EQ(holder->Advise(&data, &format, ADVF_ONLYONCE | ADVF_PRIMEFIRST, &once, &c3), S_OK);
    EXPECT_EQ(once.calls, (std::vector<std::string>{"data 1 1"})); // primed, then gone
    EXPECT_EQ(once.refs, 1u);
    EXPECT_EQ(holder->Unadvise(c3), OLE_E_NOCONNECTION);
    holder->SendOnDataChange(&data, 0, 0);
    EXPECT_EQ(withData.calls, (std::vector<std::string>{"data 1 1"}));
    EXPECT_EQ(newsOnly.calls, (std::vector<std::string>{"data 1 0"}));
    // Of the three sinks, newsOnly costs no GetData call: one fetch primed once during Advise, and
    // the other served withData.
    EXPECT_EQ(data.gets, 2); // the primed sink and the one that wants data
    EXPECT_EQ(holder->Unadvise(c1), S_OK);
    holder->SendOnDataChange(&data, 0, 0);
    EXPECT_EQ(withData.calls.size(), 1u);
    EXPECT_EQ(newsOnly.calls.size(), 2u);
    // newsOnly is still connected here, so its reference is returned by the holder's own end.
    holder->Release();
    EXPECT_EQ(newsOnly.refs, 1u);
}

// Points the registry at a temporary folder for the length of each test. Every test gets a fresh
// fixture and so a fresh folder, which means keys set by one test cannot be seen by the next.
class OleRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { FxRegistry::SetStorageFolder(dir.path()); }
    void TearDown() override { FxRegistry::SetStorageFolder(QString()); }
    QString ClassKey() const { return QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\") + FxGuidToString(kClass); }
    // Creates the key, sets its value and saves at once, because the functions under test get only
    // a class id and not this registry object. A failed ASSERT leaves just this helper; the
    // calling test goes on.
    void Set(const QString& key, const QVariant& value) {
        FxRegistry registry;
        ASSERT_EQ(registry.CreateKey(key), ERROR_SUCCESS);
        ASSERT_EQ(registry.SetValue(key, QString(), value), ERROR_SUCCESS);
        ASSERT_EQ(registry.Save(), ERROR_SUCCESS);
    }

    static constexpr CLSID kClass = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    QTemporaryDir dir;
};

TEST_F(OleRegistryTest, VerbsComeFromTheClassKeyInVerbOrder) {
    IEnumOLEVERB* verbs = nullptr;
    // Two different failures: a class without a key is not registered, while a class whose key has
    // no verbs gives OLEOBJ_E_NOVERBS and a null enumerator.
    EXPECT_EQ(OleRegEnumVerbs(kClass, &verbs), REGDB_E_CLASSNOTREG);
    Set(ClassKey(), QStringLiteral("Drawing"));
    EXPECT_EQ(OleRegEnumVerbs(kClass, &verbs), OLEOBJ_E_NOVERBS);
    EXPECT_EQ(verbs, nullptr);
    Set(ClassKey() + QStringLiteral("\\Verb\\0"), QStringLiteral("&Edit,0,2"));
    // The name itself holds a comma, so the two numbers have to be taken from the right end: name
    // "Open, in a window", flags 0, attributes 3.
    Set(ClassKey() + QStringLiteral("\\Verb\\-2"), QStringLiteral("Open, in a window,0,3"));
    // The flags field "x" is not a number, and the verb is dropped without failing the whole
    // enumeration.
    Set(ClassKey() + QStringLiteral("\\Verb\\1"), QStringLiteral("Broken,x,2"));
    ASSERT_EQ(OleRegEnumVerbs(kClass, &verbs), S_OK);
    OLEVERB items[3];
    ULONG fetched = 0;
    // Three are asked for and two exist, so Next fills two and answers S_FALSE.
    EXPECT_EQ(verbs->Next(3, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    // The order is by verb number, not by the order of writing: -2 was set after 0 but comes
    // first.
    EXPECT_EQ(items[0].lVerb, -2);
    EXPECT_EQ(QString::fromUtf16(items[0].lpszVerbName), QStringLiteral("Open, in a window"));
    EXPECT_EQ(items[0].grfAttribs, 3u);
    EXPECT_EQ(items[1].lVerb, 0);
    EXPECT_EQ(QString::fromUtf16(items[1].lpszVerbName), QStringLiteral("&Edit"));
    EXPECT_EQ(items[1].grfAttribs, OLEVERBATTRIB_ONCONTAINERMENU);
    // The names returned by Next belong to the caller.
    for (ULONG i = 0; i < fetched; ++i)
        CoTaskMemFree(items[i].lpszVerbName);
    EXPECT_EQ(verbs->Reset(), S_OK);
    // After Reset one of the two verbs is skipped, which leaves one; skipping five then runs off
    // the end and gives S_FALSE.
    EXPECT_EQ(verbs->Skip(1), S_OK);
    EXPECT_EQ(verbs->Skip(5), S_FALSE);
    verbs->Release();
}

TEST_F(OleRegistryTest, MiscStatusComesFromTheAspectKeyOrTheDefault) {
    // Starts non-zero so that the 0 after the failed call is seen to be written by the function.
    DWORD status = 9;
    EXPECT_EQ(OleRegGetMiscStatus(kClass, DVASPECT_CONTENT, &status), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(status, 0u);
    Set(ClassKey(), QStringLiteral("Drawing"));
    // A registered class without a MiscStatus key is no error; it has status 0.
    EXPECT_EQ(OleRegGetMiscStatus(kClass, DVASPECT_CONTENT, &status), S_OK);
    EXPECT_EQ(status, 0u);
    Set(ClassKey() + QStringLiteral("\\MiscStatus"), QStringLiteral("131584"));
    // Subkey 4 is DVASPECT_ICON and overrides the default for that aspect alone. DVASPECT_CONTENT
    // is 1 and has no subkey here, so it falls back to 131584.
    Set(ClassKey() + QStringLiteral("\\MiscStatus\\4"), QStringLiteral("8"));
    EXPECT_EQ(OleRegGetMiscStatus(kClass, DVASPECT_CONTENT, &status), S_OK);
    EXPECT_EQ(status, 131584u);
    EXPECT_EQ(OleRegGetMiscStatus(kClass, DVASPECT_ICON, &status), S_OK);
    EXPECT_EQ(status, OLEMISC_STATIC);
}

} // namespace

namespace {

constexpr CLSID kMemoClass = {0x0A0B0C0D, 0x1111, 0x2222, {9, 8, 7, 6, 5, 4, 3, 2}};
// Counts live Memo objects through their constructor and destructor, so a test can tell a leaked
// reference from a clean end.
int g_memosAlive = 0;

// A persistent object that keeps one text in the stream "Memo".
class Memo final : public IPersistStorage {
public:
    Memo() { ++g_memosAlive; }
    ~Memo() { --g_memosAlive; }
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != uuidof<IPersist>() && iid != uuidof<IPersistStorage>())
            return E_NOINTERFACE;
        *object = static_cast<IPersistStorage*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override {
        // The count is kept in a local because refs no longer exists once the object has deleted
        // itself.
        const ULONG left = --refs;
        if (!left)
            delete this;
        return left;
    }
    HRESULT GetClassID(CLSID* clsid) override {
        *clsid = kMemoClass;
        return S_OK;
    }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT InitNew(IStorage*) override { return S_OK; }
    // Sizes the text from the stream's own length and then reads it in one call. A missing stream
    // is passed on as the error, with the old text untouched.
    HRESULT Load(IStorage* storage) override {
        IStream* stream = nullptr;
        HRESULT hr = storage->OpenStream(u"Memo", nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &stream);
        if (FAILED(hr))
            return hr;
        STATSTG stat;
        // STATFLAG_NONAME spares the name allocation, which would otherwise have to be freed here.
        stream->Stat(&stat, STATFLAG_NONAME);
        text.resize(int(stat.cbSize.QuadPart));
        ULONG read = 0;
        hr = stream->Read(text.data(), ULONG(text.size()), &read);
        stream->Release();
        return hr;
    }
    // Writes only the text, without the class id; that is stored by OleSave, which asks GetClassID
    // for it.
    HRESULT Save(IStorage* storage, BOOL) override {
        IStream* stream = nullptr;
        // STGM_CREATE replaces an earlier "Memo" stream, so saving twice into one storage does not
        // fail on the name.
        HRESULT hr = storage->CreateStream(u"Memo", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                           &stream);
        if (FAILED(hr))
            return hr;
        ULONG written = 0;
        hr = stream->Write(text.constData(), ULONG(text.size()), &written);
        stream->Release();
        return hr;
    }
    HRESULT SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }

    std::atomic<ULONG> refs{1};
    QByteArray text;
};

// Lives on the stack with fixed counts, which is why its QueryInterface hands out the pointer
// without calling AddRef.
class MemoFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != IID_IClassFactory)
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
        auto* memo = new Memo;
        const HRESULT hr = memo->QueryInterface(iid, object);
        // Gives up the creating reference. After a successful query the caller's reference
        // remains; after a failed one this was the last, and the object is deleted.
        memo->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

TEST(OleStorageTest, AnObjectSavedIntoACompoundFileLoadsBackAsAnObjectOfItsClass) {
    // Must outlive its registration, so the cookie is kept and the class is revoked before the
    // test ends.
    MemoFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kMemoClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    ILockBytes* bytes = nullptr;
    // TRUE ties the memory to the byte array's last Release. The array stays open across both
    // storages and carries the file from one to the other.
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* storage = nullptr;
    ASSERT_EQ(
        StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &storage),
        S_OK);
    auto* memo = new Memo;
    // 70003 bytes are far above the 4096-byte limit for small streams in a compound file, so the
    // text takes the path of ordinary sectors. The different ending shows that the tail arrives
    // too.
    memo->text = QByteArray(70000, 'x') + "end";
    ASSERT_EQ(OleSave(memo, storage, FALSE), S_OK);
    // Commit comes before the release, and the release before the reopening, since both storages
    // ask for exclusive access.
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    memo->Release();
    storage->Release();

    ASSERT_EQ(
        StgOpenStorageOnILockBytes(bytes, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, nullptr, 0, &storage),
        S_OK);
    CLSID stored;
    ASSERT_EQ(ReadClassStg(storage, &stored), S_OK);
    EXPECT_EQ(stored, kMemoClass);
    IPersistStorage* loaded = nullptr;
    // OleLoad takes the class id from the storage, gets a new object from the registered factory
    // and has it load itself from the same storage.
    ASSERT_EQ(OleLoad(storage, uuidof<IPersistStorage>(), nullptr, reinterpret_cast<void**>(&loaded)), S_OK);
    // The downcast holds because the object came from MemoFactory, which creates nothing but Memo.
    EXPECT_EQ(static_cast<Memo*>(loaded)->text, QByteArray(70000, 'x') + "end");
    loaded->Release();
    // Zero means that neither the saved object nor the loaded one has a reference left over from
    // OleSave or OleLoad.
    EXPECT_EQ(g_memosAlive, 0);

    // A class nobody serves is the class table's error; nothing is left behind.
    ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
    // A non-null start value makes it visible that the failed load clears the result.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(OleLoad(storage, uuidof<IPersistStorage>(), nullptr, &none), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(g_memosAlive, 0);
    storage->Release();
    bytes->Release();
}

} // namespace
