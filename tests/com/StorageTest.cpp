// Compound files through global memory, disk files and damaged data.
#include "FxAtlBase.h"
#include "FxGlobalMemory.h"
#include "FxOleAuto.h"
#include "FxStorage.h"

#include <QChar>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// STGM_CREATE makes a create call replace an existing file or element. The tests that expect
// STG_E_FILEALREADYEXISTS therefore spell out their flags without it.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE; // 0x1011
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;                      // 0x10
constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;                 // 0x12
constexpr uint32_t kEnd = 0xFFFFFFFE;
// kFree and kNone share a value but not a role: kFree fills unused FAT slots, kNone is a directory
// link that leads nowhere.
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kNone = 0xFFFFFFFF;

const CLSID kDrawingClass = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
const CLSID kSubClass = {0xCAFEF00D, 0x1111, 0x2222, {9, 8, 7, 6, 5, 4, 3, 2}};

// std::mt19937 gives the same sequence on every platform, so calling Pattern again with the same
// size and seed rebuilds the expected bytes. Give streams in one file different seeds, or a mix-up
// between them would go unnoticed.
std::vector<char> Pattern(size_t size, unsigned seed) {
    std::vector<char> data(size);
    std::mt19937 random(seed);
    for (char& c : data)
        c = char(random());
    return data;
}

// Returns a copy, so the result stays usable after the block is written again or freed.
std::vector<char> BlockBytes(HGLOBAL block) {
    std::vector<char> bytes(GlobalSize(block));
    const void* memory = GlobalLock(block);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(bytes.data(), memory, bytes.size());
    GlobalUnlock(block);
    return bytes;
}

// The caller owns the block and must either free it or hand it to lock bytes created with TRUE.
HGLOBAL NewBlock(const std::vector<char>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size());
    if (!bytes.empty())
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Opens a compound file held in bytes; the block is freed with the lock bytes.
HRESULT OpenBytes(const std::vector<char>& bytes, CComPtr<IStorage>& storage, DWORD mode = kOpenMode) {
    CComPtr<ILockBytes> lockBytes;
    HRESULT hr = CreateILockBytesOnHGlobal(NewBlock(bytes), TRUE, &lockBytes);
    if (FAILED(hr))
        return hr;
    // The local lock bytes reference ends on return, so the opened storage lives on the reference
    // it holds itself. On failure the caller sees the HRESULT and storage stays null.
    return StgOpenStorageOnILockBytes(lockBytes, nullptr, mode, nullptr, 0, &storage);
}

// Reads the whole stream with one call from its start. It uses EXPECT because gtest's ASSERT
// macros need a function returning void. After a failed open it returns an empty vector, so
// comparing with non-empty data fails as well.
std::vector<char> ReadStream(IStorage* storage, const char16_t* name) {
    CComPtr<IStream> stream;
    EXPECT_EQ(storage->OpenStream(name, nullptr, kReadMode, 0, &stream), S_OK) << std::u16string(name).size();
    if (!stream)
        return {};
    STATSTG stat;
    // STATFLAG_NONAME leaves the name out, so there is no string to free.
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    std::vector<char> data(stat.cbSize.QuadPart);
    ULONG read = 0;
    EXPECT_EQ(stream->Read(data.data(), ULONG(data.size()), &read), S_OK);
    EXPECT_EQ(read, data.size());
    return data;
}

// Creates or replaces the element and commits the stream, but not the storage. A failed ASSERT
// leaves this helper only; the calling test runs on.
void WriteStream(IStorage* storage, const char16_t* name, const std::vector<char>& data) {
    CComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, kCreateMode, 0, 0, &stream), S_OK);
    ULARGE_INTEGER size;
    size.QuadPart = data.size();
    // The size is set before the write, so both ways of giving a stream its length are used on
    // each call.
    ASSERT_EQ(stream->SetSize(size), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(data.data(), ULONG(data.size()), &written), S_OK);
    ASSERT_EQ(written, data.size());
    ASSERT_EQ(stream->Commit(STGC_ONLYIFCURRENT), S_OK);
}

// ---- The directory as another reader sees it: each storage's elements form a
// binary search tree by (length, upper-case name) and a valid red-black tree.
struct DirEntry {
    std::u16string name;
    uint8_t type = 0;
    uint8_t color = 0;
    uint32_t left = kNone;
    uint32_t right = kNone;
    uint32_t child = kNone;
};

// Copies byte by byte because the offset need not be aligned. The four bytes from at must lie
// inside bytes, and the host must be little-endian like the file.
uint32_t Get32(const std::vector<char>& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Reads the directory without using the storage code under test. It assumes 512-byte sectors and
// an undamaged chain ending in kEnd. The index in the result is the entry's id, which left, right
// and child refer to, so unused entries are kept too.
std::vector<DirEntry> Directory(const std::vector<char>& bytes) {
    std::vector<uint32_t> fat;
    // The header lists at most 109 FAT sectors, and this reader goes no further. That covers 109 *
    // 128 = 13952 sectors; if the directory chain reached a later one, fat.at would throw and the
    // test would fail.
    for (uint32_t i = 0; i < std::min<uint32_t>(Get32(bytes, 44), 109); ++i)
        for (size_t e = 0; e < 128; ++e)
            fat.push_back(Get32(bytes, 512 * (Get32(bytes, 76 + 4 * i) + 1) + 4 * e));
    std::vector<DirEntry> entries;
    for (uint32_t sector = Get32(bytes, 48); sector != kEnd; sector = fat.at(sector)) {
        for (size_t e = 0; e < 4; ++e) {
            // The header fills the first 512 bytes, so sector n starts at 512 * (n + 1). Entry 2
            // of sector 0 is thus at 512 + 256 = 768.
            const size_t at = 512 * (sector + 1) + 128 * e;
            DirEntry entry;
            uint16_t length = 0;
            std::memcpy(&length, bytes.data() + at + 64, 2);
            // The stored length counts bytes and includes the terminating null: "Sub" has length
            // 8, and the loop takes 8 / 2 - 1 = 3 characters. A length of 0 gives an empty name.
            for (size_t c = 0; c + 1 < length / 2u; ++c)
                entry.name.push_back(
                    char16_t(uint8_t(bytes[at + 2 * c]) | (uint8_t(bytes[at + 2 * c + 1]) << 8)));
            entry.type = uint8_t(bytes[at + 66]);
            entry.color = uint8_t(bytes[at + 67]);
            entry.left = Get32(bytes, at + 68);
            entry.right = Get32(bytes, at + 72);
            entry.child = Get32(bytes, at + 76);
            entries.push_back(entry);
        }
    }
    return entries;
}

// Length decides before spelling, so "Z" comes before "AA". Names that differ only in case are
// equal and give false in both directions, which makes duplicates fail in ExpectValidDirectory.
bool NameBefore(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (QChar::toUpper(a[i]) != QChar::toUpper(b[i]))
            return QChar::toUpper(a[i]) < QChar::toUpper(b[i]);
    return false;
}

// Black height of the subtree, or -1 when a rule is broken; collects names in order.
int CheckTree(const std::vector<DirEntry>& entries, uint32_t id, bool parentRed,
              std::vector<std::u16string>& order) {
    if (id == kNone)
        return 0;
    const DirEntry& e = entries.at(id);
    const bool red = e.color == 0;
    if (red && parentRed)
        return -1;
    // The name is added between the two subtrees, which yields the names in sorted order if the
    // search tree is right.
    const int left = CheckTree(entries, e.left, red, order);
    order.push_back(e.name);
    const int right = CheckTree(entries, e.right, red, order);
    // Both sides must hold the same number of black nodes on the way down; a failure below is
    // passed up as -1.
    if (left < 0 || right < 0 || left != right)
        return -1;
    return left + (red ? 0 : 1);
}

void ExpectValidDirectory(const std::vector<char>& bytes) {
    const std::vector<DirEntry> entries = Directory(bytes);
    for (const DirEntry& storage : entries) {
        // Only storages (1) and the root (5) own a tree of elements; streams and unused entries
        // have none to check.
        if (storage.type != 1 && storage.type != 5)
            continue;
        std::vector<std::u16string> order;
        // Passing true for parentRed makes a red top node fail, which enforces a black root. A
        // storage without elements gives 0 and passes.
        EXPECT_GE(CheckTree(entries, storage.child, true, order), 0) << "red-black rules";
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_TRUE(NameBefore(order[i - 1], order[i])) << i;
    }
}

// ---- A compound file laid out by hand, unlike this program writes them: the
// directory in two sectors apart, a large stream in sectors out of order, mini
// streams with chains running backwards, nested storages, class ids, state
// bits and times. Version 3 (512-byte sectors) unless 4096-byte sectors are
// asked for (version 4).
struct Fixture {
    static constexpr size_t kSectors = 15;
    size_t sectorBytes;
    std::vector<char> bytes;
    std::vector<char> content = Pattern(5000, 1);
    std::vector<char> small = Pattern(100, 2);
    std::vector<char> compObj = Pattern(70, 3);
    std::vector<char> leaf = Pattern(10, 4);

    // The header takes one full sector at either size, hence n + 1.
    char* Sector(size_t n) { return bytes.data() + sectorBytes * (n + 1); }
    static void Put16(char* p, uint16_t v) { std::memcpy(p, &v, 2); }
    static void Put32(char* p, uint32_t v) { std::memcpy(p, &v, 4); }
    // Sets the FAT slot of a sector to the next sector in its chain. There is one FAT sector, so
    // sector must be below sectorBytes / 4.
    void Fat(uint32_t sector, uint32_t next) { Put32(Sector(1) + 4 * sector, next); }
    void MiniFat(uint32_t sector, uint32_t next) { Put32(Sector(2) + 4 * sector, next); }
    // With 512-byte sectors four entries fit, so ids 0 to 3 lie in sector 0 and ids 4 to 7 in
    // sector 13. With 4096-byte sectors 32 fit, so all eight lie in sector 0 and sector 13 stays
    // zeroed though it is still in the chain.
    char* Entry(uint32_t id) {
        const uint32_t perSector = uint32_t(sectorBytes / 128);
        return id < perSector ? Sector(0) + 128 * id : Sector(13) + 128 * (id - perSector);
    }

    // Writes the entry at the same offsets that Directory reads. The name field holds 64 bytes
    // including the null, so a name may have at most 31 characters; the null itself comes from the
    // zeroed buffer.
    void Dir(uint32_t id, const std::u16string& name, uint8_t type, uint32_t left, uint32_t right,
             uint32_t child, uint32_t start, uint32_t size) {
        char* p = Entry(id);
        for (size_t i = 0; i < name.size(); ++i)
            Put16(p + 2 * i, name[i]);
        Put16(p + 64, uint16_t(2 * (name.size() + 1)));
        p[66] = char(type);
        // Marking each entry black leaves the tree below Sub unbalanced: Small has Deep on its
        // left and nothing on its right, so CheckTree would refuse it. A reader must still accept
        // such a file.
        p[67] = 1;
        Put32(p + 68, left);
        Put32(p + 72, right);
        Put32(p + 76, child);
        Put32(p + 116, start);
        Put32(p + 120, size);
    }

    // Starts from zeroed bytes for the header and 15 sectors, then fills in the header, the
    // chains, the stream data and the directory.
    explicit Fixture(size_t sectorSize = 512)
        : sectorBytes(sectorSize), bytes(sectorSize * (kSectors + 1), 0) {
        const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        char* h = bytes.data();
        std::memcpy(h, signature, 8);
        Put16(h + 24, 0x3E);
        Put16(h + 26, sectorBytes == 512 ? 3 : 4);
        Put16(h + 28, 0xFFFE);
        // Sector sizes are stored as powers of two: 9 stands for 512, 12 for 4096, and the 6 below
        // for mini sectors of 64 bytes.
        Put16(h + 30, sectorBytes == 512 ? 9 : 12);
        Put16(h + 32, 6);
        Put32(h + 44, 1); // one FAT sector
        Put32(h + 48, 0); // directory
        // Streams shorter than 4096 bytes live in the mini stream; Content with 5000 bytes is
        // above this cutoff and gets sectors of its own.
        Put32(h + 56, 4096);
        Put32(h + 60, 2); // mini FAT
        Put32(h + 64, 1);
        // The header's own list is enough for one FAT sector, so no further sectors continue it.
        Put32(h + 68, kEnd);
        Put32(h + 76, 1);
        // The unused slots must read as free, since a zero would name sector 0 as a FAT sector.
        for (int i = 1; i < 109; ++i)
            Put32(h + 76 + 4 * i, kFree);
        // Slots start as free for the same reason: zero would be a link to sector 0.
        for (uint32_t i = 0; i < sectorBytes / 4; ++i)
            Fat(i, kFree);
        // The directory starts in sector 0 and goes on in sector 13, far from it.
        Fat(0, 13);
        Fat(13, kEnd);
        // 0xFFFFFFFD marks a sector that holds part of the FAT itself.
        Fat(1, 0xFFFFFFFD);
        Fat(2, kEnd);
        // Sectors 5 and 4 are swapped, so a reader that assumes consecutive sectors gets wrong
        // data.
        const uint32_t chain[] = {3, 5, 4, 6, 7, 8, 9, 10, 11, 12};
        for (size_t i = 0; i < 10; ++i) {
            Fat(chain[i], i + 1 < 10 ? chain[i + 1] : kEnd);
            // With 512-byte sectors all ten are used, the last for 5000 - 4608 = 392 bytes. With
            // 4096-byte sectors two are enough (4096 + 904) and the rest of the chain is spare.
            // The test also keeps the unsigned subtraction below from wrapping.
            if (sectorBytes * i < content.size())
                std::memcpy(Sector(chain[i]), content.data() + sectorBytes * i,
                            std::min(sectorBytes, content.size() - sectorBytes * i));
        }
        Fat(14, kEnd);
        for (uint32_t i = 0; i < sectorBytes / 4; ++i)
            MiniFat(i, kFree);
        char* mini = Sector(14);
        // Small has 100 bytes and takes mini sectors 0 and 1, with 64 and 36 bytes.
        MiniFat(0, 1);
        MiniFat(1, kEnd);
        std::memcpy(mini, small.data(), 64);
        std::memcpy(mini + 64, small.data() + 64, 36);
        // The 70 bytes of compObj start in mini sector 3 and end in mini sector 2, so this chain
        // runs backwards.
        MiniFat(3, 2);
        MiniFat(2, kEnd);
        std::memcpy(mini + 3 * 64, compObj.data(), 64);
        std::memcpy(mini + 2 * 64, compObj.data() + 64, 6);
        MiniFat(4, kEnd);
        std::memcpy(mini + 4 * 64, leaf.data(), 10);
        // Links must be set to kNone, as zero would point at the root entry. Dir fills ids 0 to 6;
        // id 7 stays an unused entry of type 0.
        for (uint32_t id = 0; id < 8; ++id) {
            Put32(Entry(id) + 68, kNone);
            Put32(Entry(id) + 72, kNone);
            Put32(Entry(id) + 76, kNone);
        }
        // For the root entry, start and size describe the mini stream: sector 14, with 5 mini
        // sectors of 64 bytes = 320.
        Dir(0, u"Root Entry", 5, kNone, kNone, 1, 14, 320);
        // Content is the top of the root's tree. By length, Sub (3) goes to its left and the 8
        // characters of CompObj with its prefix to its right.
        Dir(1, u"Content", 2, 2, 4, kNone, 3, 5000);
        Dir(2, u"Sub", 1, kNone, kNone, 3, 0, 0);
        Dir(3, u"Small", 2, 5, kNone, kNone, 0, 100);
        // Start is a mini sector number here, because 70 bytes are below the cutoff.
        Dir(4, u"\u0001CompObj", 2, kNone, kNone, kNone, 3, 70);
        Dir(5, u"Deep", 1, kNone, kNone, 6, 0, 0);
        Dir(6, u"Leaf", 2, kNone, kNone, kNone, 4, 10);
        std::memcpy(Entry(0) + 80, &kDrawingClass, 16); // little-endian host: the record is the on-disk form
        std::memcpy(Entry(2) + 80, &kSubClass, 16);
        // State bits, then creation and modification time, each time with its low half first.
        // ExpectFixtureContent compares one half of each time.
        Put32(Entry(2) + 96, 0x5A);
        Put32(Entry(2) + 100, 0x11111111);
        Put32(Entry(2) + 104, 0x01D00000);
        Put32(Entry(2) + 108, 0x22222222);
        Put32(Entry(2) + 112, 0x01D00001);
    }
};

// Checks the fixture through the storage interfaces, down to the stream two storages deep. It is
// used on the untouched fixture and on a file written from it, so class ids, state bits and times
// must survive a rewrite.
void ExpectFixtureContent(IStorage* root, const Fixture& f) {
    CLSID clsid;
    ASSERT_EQ(ReadClassStg(root, &clsid), S_OK);
    EXPECT_EQ(clsid, kDrawingClass);
    EXPECT_EQ(ReadStream(root, u"Content"), f.content);
    EXPECT_EQ(ReadStream(root, u"\u0001CompObj"), f.compObj);
    CComPtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"sub", nullptr, kReadMode, nullptr, 0, &sub), S_OK); // names ignore case
    STATSTG stat;
    ASSERT_EQ(sub->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    // Stat gives the stored spelling, not the one used to open the storage.
    EXPECT_EQ(std::u16string(stat.pwcsName), u"Sub");
    // STATFLAG_DEFAULT returns an allocated name that the caller has to free.
    CoTaskMemFree(stat.pwcsName);
    EXPECT_EQ(stat.type, STGTY_STORAGE);
    EXPECT_EQ(stat.clsid, kSubClass);
    EXPECT_EQ(stat.grfStateBits, 0x5Au);
    EXPECT_EQ(stat.ctime.dwLowDateTime, 0x11111111u);
    EXPECT_EQ(stat.mtime.dwHighDateTime, 0x01D00001u);
    EXPECT_EQ(ReadStream(sub, u"Small"), f.small);
    CComPtr<IStorage> deep;
    ASSERT_EQ(sub->OpenStorage(u"Deep", nullptr, kReadMode, nullptr, 0, &deep), S_OK);
    EXPECT_EQ(ReadStream(deep, u"Leaf"), f.leaf);
}

// Covers both ways of storing a stream: Content with 1 MiB in regular sectors, Extent with 8 bytes
// in the mini stream.
TEST(StorageTest, DrawingContentAndExtentThroughGlobalMemory) {
    const std::vector<char> content = Pattern(1 << 20, 7);
    const std::vector<char> extent = {1, 2, 3, 4, 5, 6, 7, 8};
    CComPtr<ILockBytes> lockBytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
    CComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(lockBytes, kCreateMode, 0, &storage), S_OK);
    ASSERT_EQ(WriteClassStg(storage, kDrawingClass), S_OK);
    WriteStream(storage, u"Content", content);
    WriteStream(storage, u"Extent", extent);

    // The block is read while the storage is still open, as a container does.
    HGLOBAL block = nullptr;
    // The root is never committed here. In direct mode, committing the streams inside WriteStream
    // is enough to bring the file into the block.
    ASSERT_EQ(GetHGlobalFromILockBytes(lockBytes, &block), S_OK);
    // A copy is needed because the lock bytes were created with TRUE and free the block when they
    // go.
    const std::vector<char> bytes = BlockBytes(block);
    ASSERT_GT(bytes.size(), content.size());
    EXPECT_EQ(bytes.size() % 512, 0u);
    EXPECT_EQ(std::memcmp(bytes.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), 0);
    storage.Release();
    lockBytes.Release();

    CComPtr<IStorage> reopened;
    ASSERT_EQ(OpenBytes(bytes, reopened), S_OK);
    CLSID clsid;
    ASSERT_EQ(ReadClassStg(reopened, &clsid), S_OK);
    EXPECT_EQ(clsid, kDrawingClass);
    EXPECT_EQ(ReadStream(reopened, u"Content"), content);
    EXPECT_EQ(ReadStream(reopened, u"Extent"), extent);
}

TEST(StorageTest, ForeignFileIsReadAndKeptUnchanged) {
    Fixture fixture;
    HGLOBAL block = NewBlock(fixture.bytes);
    {
        CComPtr<ILockBytes> lockBytes;
        // FALSE leaves the block with the test, so it can be compared after the storage and lock
        // bytes are gone, and must be freed at the end.
        ASSERT_EQ(CreateILockBytesOnHGlobal(block, FALSE, &lockBytes), S_OK);
        CComPtr<IStorage> root;
        ASSERT_EQ(StgOpenStorageOnILockBytes(lockBytes, nullptr, kOpenMode, nullptr, 0, &root), S_OK);
        ExpectFixtureContent(root, fixture);
        EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    // Opening, reading and committing without a change writes nothing.
    EXPECT_EQ(BlockBytes(block), fixture.bytes);
    GlobalFree(block);
}

TEST(StorageTest, FileWithLargeSectorsIsRead) {
    Fixture fixture(4096);
    CComPtr<IStorage> root;
    ASSERT_EQ(OpenBytes(fixture.bytes, root), S_OK);
    ExpectFixtureContent(root, fixture);
}

TEST(StorageTest, ForeignFileWrittenAgainKeepsEveryElement) {
    Fixture fixture;
    CComPtr<ILockBytes> lockBytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(NewBlock(fixture.bytes), TRUE, &lockBytes), S_OK);
    CComPtr<IStorage> root;
    ASSERT_EQ(StgOpenStorageOnILockBytes(lockBytes, nullptr, kOpenMode, nullptr, 0, &root), S_OK);
    WriteStream(root, u"Added", Pattern(4096, 9)); // exactly the cutoff: a regular stream
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(lockBytes, &block), S_OK);
    const std::vector<char> written = BlockBytes(block);
    EXPECT_NE(written, fixture.bytes);
    // The fixture's own tree under Sub breaks the red-black rules, so this passes only if the tree
    // is built anew when the file is written.
    ExpectValidDirectory(written);

    CComPtr<IStorage> reopened;
    ASSERT_EQ(OpenBytes(written, reopened), S_OK);
    // The elements the test did not touch must come through the rewrite with their data and
    // properties.
    ExpectFixtureContent(reopened, fixture);
    EXPECT_EQ(ReadStream(reopened, u"Added"), Pattern(4096, 9));
}

// Large streams are read from the lock bytes until they change; an open one
// must read the same bytes after the file is written over with a new layout.
TEST(StorageTest, OpenStreamsReadTheSameAfterTheFileIsWrittenAgain) {
    Fixture fixture;
    CComPtr<IStorage> root;
    ASSERT_EQ(OpenBytes(fixture.bytes, root), S_OK);
    CComPtr<IStream> kept;
    ASSERT_EQ(root->OpenStream(u"Content", nullptr, kReadMode, 0, &kept), S_OK);
    char head[100];
    ULONG done = 0;
    ASSERT_EQ(kept->Read(head, 100, &done), S_OK);
    // Replace the element while it is open, then write the file over.
    WriteStream(root, u"Content", Pattern(9000, 11));
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    // The open stream has read 100 of 5000 bytes; the other 4900 must come from the old Content,
    // at the position where reading stopped, although the element now has new data.
    std::vector<char> rest(fixture.content.size() - 100);
    ASSERT_EQ(kept->Read(rest.data(), ULONG(rest.size()), &done), S_OK);
    ASSERT_EQ(done, rest.size());
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), fixture.content.begin() + 100));
    EXPECT_EQ(ReadStream(root, u"Content"), Pattern(9000, 11));

    // A stored stream copied whole into another one.
    CComPtr<IStorage> again;
    // OpenBytes works on a copy of the bytes, so the commit above has not changed the fixture.
    ASSERT_EQ(OpenBytes(fixture.bytes, again), S_OK);
    CComPtr<IStream> source;
    ASSERT_EQ(again->OpenStream(u"Content", nullptr, kReadMode, 0, &source), S_OK);
    CComPtr<IStream> copy;
    ASSERT_EQ(again->CreateStream(u"Copy", kCreateMode, 0, 0, &copy), S_OK);
    ULARGE_INTEGER all, read, written;
    // The largest count asks for everything up to the end of the source; the reported count is
    // then the real size, 5000.
    all.QuadPart = ~0ull;
    ASSERT_EQ(source->CopyTo(copy, all, &read, &written), S_OK);
    EXPECT_EQ(written.QuadPart, fixture.content.size());
    copy.Release();
    EXPECT_EQ(ReadStream(again, u"Copy"), fixture.content);
}

// One way to break a fresh Fixture, the label shown when the check fails, and the error that
// opening must return.
struct DamageCase {
    const char* what;
    std::function<void(Fixture&)> damage;
    HRESULT expected;
};

TEST(StorageTest, DamagedFilesAreRefused) {
    // Data not recognized as a compound file gives STG_E_FILEALREADYEXISTS, bad header fields
    // STG_E_INVALIDHEADER, broken structure STG_E_DOCFILECORRUPT. Content's chain is 3, 5, 4, 6, 7
    // and on: ending it at 6 leaves 4 * 512 = 2048 of 5000 bytes, and linking 6 back to 5 makes a
    // loop. The cut at 512 * 12 + 100 leaves 100 bytes of sector 11. The tree loop makes Sub a
    // child of Deep, which lies inside Sub.
    const DamageCase cases[] = {
        {"signature", [](Fixture& f) { f.bytes[0] = 'P'; }, STG_E_FILEALREADYEXISTS},
        {"shorter than a header", [](Fixture& f) { f.bytes.resize(300); }, STG_E_FILEALREADYEXISTS},
        {"unknown version", [](Fixture& f) { Fixture::Put16(f.bytes.data() + 26, 7); }, STG_E_INVALIDHEADER},
        {"byte order", [](Fixture& f) { Fixture::Put16(f.bytes.data() + 28, 0xFEFF); }, STG_E_INVALIDHEADER},
        {"chain leaves the file", [](Fixture& f) { f.Fat(6, 200); }, STG_E_DOCFILECORRUPT},
        {"chain ends early", [](Fixture& f) { f.Fat(6, kEnd); }, STG_E_DOCFILECORRUPT},
        {"chain loops", [](Fixture& f) { f.Fat(6, 5); }, STG_E_DOCFILECORRUPT},
        {"directory chain loops", [](Fixture& f) { f.Fat(13, 0); }, STG_E_DOCFILECORRUPT},
        {"mini chain loops", [](Fixture& f) { f.MiniFat(0, 0); }, STG_E_DOCFILECORRUPT},
        {"stream larger than its file", [](Fixture& f) { Fixture::Put32(f.Entry(1) + 120, 900000); },
         STG_E_DOCFILECORRUPT},
        {"file cut inside a stream", [](Fixture& f) { f.bytes.resize(512 * 12 + 100); },
         STG_E_DOCFILECORRUPT},
        {"directory tree loops", [](Fixture& f) { Fixture::Put32(f.Entry(5) + 76, 2); },
         STG_E_DOCFILECORRUPT},
        {"sibling outside the directory", [](Fixture& f) { Fixture::Put32(f.Entry(1) + 72, 40); },
         STG_E_DOCFILECORRUPT},
        {"FAT sector outside the file", [](Fixture& f) { Fixture::Put32(f.bytes.data() + 76, 99); },
         STG_E_DOCFILECORRUPT},
        {"name length odd", [](Fixture& f) { Fixture::Put16(f.Entry(3) + 64, 11); }, STG_E_DOCFILECORRUPT},
    };
    for (const DamageCase& c : cases) {
        // A new fixture per case keeps one kind of damage from hiding another.
        Fixture fixture;
        c.damage(fixture);
        CComPtr<IStorage> storage;
        // The open call itself must find the damage, including faults in nested storages and in
        // streams nobody has read yet.
        EXPECT_EQ(OpenBytes(fixture.bytes, storage), c.expected) << c.what;
        EXPECT_EQ(storage.p, nullptr) << c.what;
    }
}

// Cut and scrambled files must be refused or read, never crash or read
// outside the data (run under a sanitizer to see the latter).
TEST(StorageTest, CutAndScrambledFilesNeverCrash) {
    // Refusal is a valid outcome. If the file opens, the streams directly in the root must deliver
    // as many bytes as their reported size; nested storages are not entered here. The ASSERT
    // leaves only this lambda.
    auto exercise = [](const std::vector<char>& bytes) {
        CComPtr<IStorage> root;
        if (FAILED(OpenBytes(bytes, root, kReadMode)))
            return;
        CComPtr<IEnumSTATSTG> elements;
        ASSERT_EQ(root->EnumElements(0, nullptr, 0, &elements), S_OK);
        STATSTG stat;
        // The count pointer may be null because one element is asked for at a time.
        while (elements->Next(1, &stat, nullptr) == S_OK) {
            CComPtr<IStream> stream;
            // A damaged name may be one no call accepts; what opens must read whole.
            if (stat.type == STGTY_STREAM &&
                root->OpenStream(stat.pwcsName, nullptr, kReadMode, 0, &stream) == S_OK) {
                std::vector<char> data(stat.cbSize.QuadPart);
                ULONG read = 0;
                EXPECT_EQ(stream->Read(data.data(), ULONG(data.size()), &read), S_OK);
                EXPECT_EQ(read, data.size());
            }
            // The enumerator allocates a name for each element, so it is freed for storages and
            // for streams that did not open too.
            CoTaskMemFree(stat.pwcsName);
        }
    };
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 random(42);
    for (const Fixture& fixture : {Fixture(512), Fixture(4096)}) {
        // Starts with an empty file. The step of 37 does not divide the sector size, so the cuts
        // fall at changing places inside sectors and entries.
        for (size_t size = 0; size < fixture.bytes.size(); size += 37)
            exercise(std::vector<char>(fixture.bytes.begin(), fixture.bytes.begin() + size));
        for (int round = 0; round < 3000; ++round) {
            std::vector<char> bytes = fixture.bytes;
            const int flips = 1 + int(random() % 8);
            for (int i = 0; i < flips; ++i) {
                // Mostly the header, the tables and the directory, where damage matters.
                const size_t tables = fixture.sectorBytes * 4;
                // Three times out of four the byte lies in those tables, otherwise anywhere in the
                // file, stream data and the second directory sector included.
                const size_t where = random() % 4 ? random() % tables : random() % bytes.size();
                bytes[where] = char(random());
            }
            exercise(bytes);
        }
    }
}

TEST(StorageTest, ClassIdWrittenIsReadBack) {
    CComPtr<ILockBytes> lockBytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
    CComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(lockBytes, kCreateMode, 0, &storage), S_OK);
    // Starts from a non-zero id, so the check below proves that reading a new storage's class id
    // really overwrites the variable with zeros.
    CLSID clsid = kSubClass;
    ASSERT_EQ(ReadClassStg(storage, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID());
    ASSERT_EQ(WriteClassStg(storage, kDrawingClass), S_OK);
    // There is no Commit before this: in direct mode the class id must already be in the block.
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(lockBytes, &block), S_OK);
    CComPtr<IStorage> reopened;
    ASSERT_EQ(OpenBytes(BlockBytes(block), reopened), S_OK);
    ASSERT_EQ(ReadClassStg(reopened, &clsid), S_OK);
    EXPECT_EQ(clsid, kDrawingClass);
    EXPECT_EQ(WriteClassStg(nullptr, kDrawingClass), E_INVALIDARG);
    EXPECT_EQ(ReadClassStg(reopened, nullptr), E_INVALIDARG);
}

TEST(StorageTest, ManyElementsLargeStreamsAndDeepNesting) {
    CComPtr<ILockBytes> lockBytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
    CComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(lockBytes, kCreateMode, 0, &root), S_OK);
    // Sizes run from 0 to 299 * 17 = 5083 and cross the 4096 cutoff between i = 240 (4080 bytes)
    // and i = 241 (4097). Many names also make the root's tree large enough to test its balance.
    for (int i = 0; i < 300; ++i)
        WriteStream(
            root,
            (u"S" + std::u16string(1, char16_t(u'A' + i % 26)) + QString::number(i).toStdU16String()).c_str(),
            Pattern(size_t(i * 17), unsigned(i)));
    // One byte below the cutoff, the largest stream that still goes into the mini stream.
    WriteStream(root, u"Cutoff-1", Pattern(4095, 1));
    // 8 MiB take 16384 sectors of 512 bytes, and at 128 slots per FAT sector that needs 128 FAT
    // sectors for this stream alone.
    WriteStream(root, u"Big", Pattern(8 << 20, 2)); // its table needs more than the header's 109 entries
    {
        CComPtr<IStorage> level;
        ASSERT_EQ(root->CreateStorage(u"L0", kCreateMode, 0, 0, &level), S_OK);
        // L0 and 39 storages named L make 40 levels, with Bottom in the innermost.
        for (int depth = 1; depth < 40; ++depth) {
            CComPtr<IStorage> next;
            ASSERT_EQ(level->CreateStorage(u"L", kCreateMode, 0, 0, &next), S_OK);
            // Drops the parent's pointer while its child stays in use, so a nested storage must
            // keep working without its parent being held by the caller.
            level = next;
        }
        WriteStream(level, u"Bottom", Pattern(33, 3));
    }
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(lockBytes, &block), S_OK);

    ExpectValidDirectory(BlockBytes(block));
    CComPtr<IStorage> reopened;
    ASSERT_EQ(OpenBytes(BlockBytes(block), reopened), S_OK);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(ReadStream(reopened, (u"S" + std::u16string(1, char16_t(u'A' + i % 26)) +
                                        QString::number(i).toStdU16String())
                                           .c_str()),
                  Pattern(size_t(i * 17), unsigned(i)))
            << i;
    EXPECT_EQ(ReadStream(reopened, u"Cutoff-1"), Pattern(4095, 1));
    EXPECT_EQ(ReadStream(reopened, u"Big"), Pattern(8 << 20, 2));
    CComPtr<IStorage> level;
    ASSERT_EQ(reopened->OpenStorage(u"L0", nullptr, kReadMode, nullptr, 0, &level), S_OK);
    for (int depth = 1; depth < 40; ++depth) {
        CComPtr<IStorage> next;
        ASSERT_EQ(level->OpenStorage(u"L", nullptr, kReadMode, nullptr, 0, &next), S_OK);
        level = next;
    }
    EXPECT_EQ(ReadStream(level, u"Bottom"), Pattern(33, 3));
}

TEST(StorageTest, StreamAndStorageCalls) {
    CComPtr<ILockBytes> lockBytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
    CComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(lockBytes, kCreateMode, 0, &root), S_OK);
    CComPtr<IStream> stream;
    ASSERT_EQ(root->CreateStream(u"Data", kCreateMode, 0, 0, &stream), S_OK);
    ULONG done = 0;
    ASSERT_EQ(stream->Write("abcdef", 6, &done), S_OK);
    LARGE_INTEGER move;
    // Four back from the end of 6 bytes is position 2, so the read below gets "cdef". Asking for 8
    // bytes where 4 are left is still S_OK, with the count telling the difference.
    move.QuadPart = -4;
    ULARGE_INTEGER position;
    ASSERT_EQ(stream->Seek(move, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 2u);
    char text[8] = {};
    ASSERT_EQ(stream->Read(text, 8, &done), S_OK);
    EXPECT_EQ(std::string(text, done), "cdef");
    move.QuadPart = -1;
    // A position before the start is refused.
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_SET, &position), STG_E_INVALIDFUNCTION);
    ULARGE_INTEGER size;
    size.QuadPart = 3;
    ASSERT_EQ(stream->SetSize(size), S_OK);
    // One more than 32 bits can hold. The refused call must leave the size at 3, which the Stat
    // below confirms.
    size.QuadPart = 0x100000000ull;
    EXPECT_EQ(stream->SetSize(size), STG_E_MEDIUMFULL);
    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(std::u16string(stat.pwcsName), u"Data");
    EXPECT_EQ(stat.cbSize.QuadPart, 3u);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    CoTaskMemFree(stat.pwcsName);
    stream.Release();

    CComPtr<IStream> other;
    // Without STGM_CREATE an existing name is an error instead of a replacement.
    EXPECT_EQ(root->CreateStream(u"Data", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &other),
              STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->OpenStream(u"Missing", nullptr, kReadMode, 0, &other), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->OpenStorage(u"Data", nullptr, kReadMode, nullptr, 0, nullptr), STG_E_INVALIDPOINTER);
    EXPECT_EQ(root->CreateStream(u"a/b", kCreateMode, 0, 0, &other), STG_E_INVALIDNAME);
    // The name has 34 characters; the limit is 31 plus the null.
    EXPECT_EQ(root->CreateStream(u"ThisNameIsLongerThanThirtyOneChars", kCreateMode, 0, 0, &other),
              STG_E_INVALIDNAME);
    EXPECT_EQ(root->CreateStream(nullptr, kCreateMode, 0, 0, &other), STG_E_INVALIDNAME);
    // The access flags are values, not bits to combine: 2 | 1 = 3 is no access mode.
    EXPECT_EQ(root->OpenStream(u"Data", nullptr, STGM_READWRITE | STGM_WRITE, 0, &other), STG_E_INVALIDFLAG);
    ASSERT_EQ(root->OpenStream(u"DATA", nullptr, kReadMode, 0, &other), S_OK);
    EXPECT_EQ(other->Write("x", 1, &done), STG_E_ACCESSDENIED);
    // The pointer must be null again before its address is passed to the next call, or the old
    // reference would be lost.
    other.Release();
    // Replacing with STGM_CREATE empties the stream.
    ASSERT_EQ(root->CreateStream(u"Data", kCreateMode, 0, 0, &other), S_OK);
    ASSERT_EQ(other->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 0u);
    other.Release();
    ASSERT_EQ(root->RenameElement(u"Data", u"Renamed"), S_OK);
    // The old name must be gone after the rename, and the new one must work in the line below.
    EXPECT_EQ(root->DestroyElement(u"Data"), STG_E_FILENOTFOUND);
    ASSERT_EQ(root->DestroyElement(u"Renamed"), S_OK);
    CComPtr<IEnumSTATSTG> elements;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, &elements), S_OK);
    // S_FALSE for the first element means that the storage is empty.
    EXPECT_EQ(elements->Next(1, &stat, nullptr), S_FALSE);
}

TEST(StorageTest, TransactedFileWritesOnlyOnCommit) {
    CComPtr<ILockBytes> lockBytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes), S_OK);
    CComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(lockBytes, kCreateMode | STGM_TRANSACTED, 0, &root), S_OK);
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(lockBytes, &block), S_OK);
    // The state right after creation, against which uncommitted changes are compared.
    const std::vector<char> empty = BlockBytes(block);
    WriteStream(root, u"Kept", Pattern(100, 1));
    // WriteStream has committed the stream, but in a transacted storage that reaches only the
    // storage; the block changes with the root's own Commit.
    EXPECT_EQ(BlockBytes(block), empty);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    const std::vector<char> committed = BlockBytes(block);
    EXPECT_NE(committed, empty);
    WriteStream(root, u"Dropped", Pattern(100, 2));
    // Goes back to the last commit, so Dropped vanishes while Kept stays.
    ASSERT_EQ(root->Revert(), S_OK);
    CComPtr<IStream> stream;
    EXPECT_EQ(root->OpenStream(u"Dropped", nullptr, kReadMode, 0, &stream), STG_E_FILENOTFOUND);
    EXPECT_EQ(ReadStream(root, u"Kept"), Pattern(100, 1));
    WriteStream(root, u"Unsaved", Pattern(100, 3));
    // Releasing without a commit must discard Unsaved. The lock bytes are still held, so the block
    // can be read afterwards.
    root.Release();
    EXPECT_EQ(BlockBytes(block), committed);
}

// Lock bytes that cannot grow past a limit, as a full medium.
class LimitedLockBytes final : public ILockBytes {
public:
    explicit LimitedLockBytes(size_t limit) : m_limit(limit) {}
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return --m_refs; }
    HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG bytes, ULONG* read) override {
        // Reading past the end is a short read with S_OK. The offset is compared first because the
        // subtraction is unsigned and would wrap.
        const size_t count =
            offset.QuadPart < m_data.size() ? std::min<size_t>(bytes, m_data.size() - offset.QuadPart) : 0;
        std::memcpy(buffer, m_data.data() + offset.QuadPart, count);
        *read = ULONG(count);
        return S_OK;
    }
    // Never grows the data, so whoever writes a longer file has to call SetSize first. That puts
    // the refusal ahead of the writing.
    HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG bytes, ULONG* written) override {
        if (offset.QuadPart + bytes > m_data.size())
            return STG_E_MEDIUMFULL;
        std::memcpy(m_data.data() + offset.QuadPart, buffer, bytes);
        *written = bytes;
        return S_OK;
    }
    HRESULT Flush() override { return S_OK; }
    HRESULT SetSize(ULARGE_INTEGER size) override {
        // A refused size leaves the data as it was, which lets the test compare the old file byte
        // by byte.
        if (size.QuadPart > m_limit)
            return STG_E_MEDIUMFULL;
        m_data.resize(size.QuadPart);
        return S_OK;
    }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT Stat(STATSTG* stat, DWORD) override {
        *stat = STATSTG();
        stat->cbSize.QuadPart = m_data.size();
        return S_OK;
    }
    std::vector<char> m_data;
    ULONG m_refs = 1;

private:
    size_t m_limit;
};

TEST(StorageTest, FullMediumIsReportedAndTheOldFileKept) {
    // Declared outside the inner block, so it outlives the storage that points to it.
    LimitedLockBytes lockBytes(64 * 1024);
    {
        CComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(&lockBytes, kCreateMode, 0, &root), S_OK);
        WriteStream(root, u"Fits", Pattern(1000, 1));
        const std::vector<char> before = lockBytes.m_data;
        CComPtr<IStream> stream;
        ASSERT_EQ(root->CreateStream(u"Huge", kCreateMode, 0, 0, &stream), S_OK);
        const std::vector<char> huge = Pattern(200 * 1024, 2);
        ULONG written = 0;
        // Writing 200 KiB succeeds although the medium holds 64 KiB, because the data stays with
        // the stream until a commit.
        ASSERT_EQ(stream->Write(huge.data(), ULONG(huge.size()), &written), S_OK);
        EXPECT_EQ(stream->Commit(STGC_DEFAULT), STG_E_MEDIUMFULL);
        EXPECT_EQ(root->Commit(STGC_DEFAULT), STG_E_MEDIUMFULL);
        // After both failed commits not one byte of the old file may have changed, so the lack of
        // space must be noticed before overwriting begins.
        EXPECT_EQ(lockBytes.m_data, before);
        // Without Huge the contents fit within the limit again when the storage is closed.
        ASSERT_EQ(root->DestroyElement(u"Huge"), S_OK);
    }
    // Back at the initial count, so the storage and stream have returned the references they took.
    EXPECT_EQ(lockBytes.m_refs, 1u);
    CComPtr<IStorage> reopened;
    ASSERT_EQ(OpenBytes(lockBytes.m_data, reopened), S_OK);
    EXPECT_EQ(ReadStream(reopened, u"Fits"), Pattern(1000, 1));
}

TEST(StorageTest, TemporaryDocfileIsRemovedOnRelease) {
    CComPtr<IStorage> storage;
    // With no name given, the call picks a temporary file; Stat is the way to learn its path.
    ASSERT_EQ(StgCreateDocfile(nullptr, STGM_DELETEONRELEASE | kCreateMode, 0, &storage), S_OK);
    STATSTG stat;
    ASSERT_EQ(storage->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    ASSERT_NE(stat.pwcsName, nullptr);
    const QString path = QString::fromStdU16String(stat.pwcsName);
    CoTaskMemFree(stat.pwcsName);
    EXPECT_TRUE(QFileInfo(path).isAbsolute());
    EXPECT_TRUE(QFile::exists(path));
    WriteStream(storage, u"Content", Pattern(10000, 5));
    // The data must be on disk while the storage is still open, so the file is larger than the
    // stream it holds.
    EXPECT_GT(QFileInfo(path).size(), 10000);
    storage.Release();
    EXPECT_FALSE(QFile::exists(path));
}

// Another user may plant dangling links under the temporary names in the shared temporary folder:
// each is passed over, and nothing is made where one points.
TEST(StorageTest, TemporaryDocfilePassesOverPlantedLinks) {
    QTemporaryDir temporary;
    QTemporaryDir elsewhere;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const qint64 pid = QCoreApplication::applicationPid();
    // The link targets do not exist in the second folder. Creating a file through such a link
    // would make its target there, which the last check would find.
    for (int n = 0; n < 300; ++n)
        ASSERT_TRUE(QFile::link(elsewhere.filePath(QString::number(n)),
                                temporary.filePath(QStringLiteral("~fxdf%1_%2.tmp").arg(pid).arg(n))));
    CComPtr<IStorage> storage;
    const HRESULT made = StgCreateDocfile(nullptr, STGM_DELETEONRELEASE | kCreateMode, 0, &storage);
    // Set back before the first ASSERT that could leave the test, so later tests do not inherit
    // the folder.
    qputenv("TMPDIR", previous);
    ASSERT_EQ(made, S_OK);
    STATSTG stat;
    ASSERT_EQ(storage->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    const QString path = QString::fromStdU16String(stat.pwcsName);
    CoTaskMemFree(stat.pwcsName);
    WriteStream(storage, u"Content", Pattern(1000, 3));
    // The file made must be a real one under a name not taken by a link, and the next check wants
    // it in the temporary folder.
    EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << path.toStdString();
    EXPECT_TRUE(path.startsWith(temporary.path()));
    storage.Release();
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST(StorageTest, NamedDocfileIsWrittenAndOpenedAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("embedded.stg"));
    const std::u16string name = path.toStdU16String();
    {
        CComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(name.c_str(), kCreateMode, 0, &storage), S_OK);
        WriteStream(storage, u"Content", Pattern(7000, 6));
    }
    CComPtr<IStorage> again;
    // Without STGM_CREATE the existing file is refused, and it must stay intact, as the read below
    // shows.
    EXPECT_EQ(StgCreateDocfile(name.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &again),
              STG_E_FILEALREADYEXISTS);
    ASSERT_EQ(StgOpenStorage(name.c_str(), nullptr, kReadMode, nullptr, 0, &again), S_OK);
    EXPECT_EQ(ReadStream(again, u"Content"), Pattern(7000, 6));
    CComPtr<IStream> stream;
    // The storage was opened for reading, so it takes no new elements, whatever mode the stream
    // asks for.
    EXPECT_EQ(again->CreateStream(u"More", kCreateMode, 0, 0, &stream), STG_E_ACCESSDENIED);
    const std::u16string missing = dir.filePath(QStringLiteral("missing.stg")).toStdU16String();
    CComPtr<IStorage> none;
    EXPECT_EQ(StgOpenStorage(missing.c_str(), nullptr, kReadMode, nullptr, 0, &none), STG_E_FILENOTFOUND);
    // Neither the failed open nor the finished writes may leave another file in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("embedded.stg")});
}

TEST(StorageTest, LockBytesOnGlobalMemory) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    CComPtr<ILockBytes> lockBytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(block, FALSE, &lockBytes), S_OK);
    ULARGE_INTEGER offset;
    offset.QuadPart = 10;
    ULONG done = 0;
    // Writing past the end grows the block: 10 + 3 = 13 bytes from the original 4.
    ASSERT_EQ(lockBytes->WriteAt(offset, "xyz", 3, &done), S_OK);
    EXPECT_EQ(GlobalSize(block), 13u);
    HGLOBAL same = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(lockBytes, &same), S_OK);
    // Growing must keep the handle, since the test goes on using the one it allocated.
    EXPECT_EQ(same, block);
    char text[8] = {};
    offset.QuadPart = 11;
    // From offset 11 of 13 two bytes are left, so a request for 8 returns 2 with S_OK.
    ASSERT_EQ(lockBytes->ReadAt(offset, text, 8, &done), S_OK);
    EXPECT_EQ(std::string(text, done), "yz");
    // The 13 bytes are no compound file; S_FALSE is the answer no, not an error.
    EXPECT_EQ(StgIsStorageILockBytes(lockBytes), S_FALSE);
    LimitedLockBytes other(10);
    // Lock bytes that do not sit on global memory have no handle to give and must be refused.
    EXPECT_EQ(GetHGlobalFromILockBytes(&other, &same), E_INVALIDARG);
    lockBytes.Release();
    // Not freed with the lock bytes: the block still answers.
    EXPECT_EQ(GlobalFree(block), nullptr);
}

} // namespace
