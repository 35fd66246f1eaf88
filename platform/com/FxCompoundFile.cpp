/*
 * Converts between the compound file format of OLE structured storage and a tree of FxStorageNode
 * objects. For reading, Reader parses a file image in memory stage by stage: header, FAT,
 * directory, mini stream, then the node tree. Streams below the mini stream cutoff are copied into
 * their nodes, while larger ones get only a list of file runs, whose bytes ReadAt or Load fetch
 * later from an ILockBytes. For writing, Writer works out the complete layout before it touches
 * the target. It takes stream contents from node data alone, so a node that still has stored runs
 * needs Load before Write.
 */
#include "FxCompoundFile.h"

#include <QChar>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

namespace {

// Sector counts are held to this bound, so a real sector index stays below the special markers
// that follow.
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
// Same bits as kFreeSector but used in another place: it ends a left, right or child link between
// directory entries and is not a FAT value.
constexpr uint32_t kNoStream = 0xFFFFFFFF;

constexpr size_t kHeaderBytes = 512;
constexpr size_t kEntryBytes = 128;
constexpr size_t kMiniSectorBytes = 64;
// The list starts at header byte 76, so 109 entries of 4 bytes end exactly at byte 512.
constexpr size_t kHeaderDifatEntries = 109;
constexpr size_t kNameBytes = 64;

// Directory entry types.
constexpr uint8_t kTypeUnused = 0;
constexpr uint8_t kTypeStorage = 1;
constexpr uint8_t kTypeStream = 2;
constexpr uint8_t kTypeRoot = 5;
constexpr uint8_t kRed = 0;
constexpr uint8_t kBlack = 1;

// Going through uint8_t matters where plain char is signed: a byte such as 0xFE would otherwise
// sign-extend and spoil the OR. Reading byte by byte also works at unaligned addresses.
uint16_t Get16(const char* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return uint16_t(b[0] | (b[1] << 8));
}
uint32_t Get32(const char* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    // The casts come before the shifts, because a byte of 0x80 or more shifted left by 24 as an
    // int would reach the sign bit.
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
uint64_t Get64(const char* p) {
    return uint64_t(Get32(p)) | (uint64_t(Get32(p + 4)) << 32);
}
void Put16(char* p, uint16_t v) {
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}
void Put32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}
void Put64(char* p, uint64_t v) {
    Put32(p, uint32_t(v));
    Put32(p + 4, uint32_t(v >> 32));
}

// The first three fields are stored as little-endian integers and Data4 as plain bytes, so the
// struct can't be copied in one piece on every byte order.
GUID GetGuid(const char* p) {
    GUID guid;
    guid.Data1 = Get32(p);
    guid.Data2 = Get16(p + 4);
    guid.Data3 = Get16(p + 6);
    std::memcpy(guid.Data4, p + 8, 8);
    return guid;
}
void PutGuid(char* p, const GUID& guid) {
    Put32(p, guid.Data1);
    Put16(p + 4, guid.Data2);
    Put16(p + 6, guid.Data3);
    std::memcpy(p + 8, guid.Data4, 8);
}
FILETIME GetTime(const char* p) {
    FILETIME time;
    time.dwLowDateTime = Get32(p);
    time.dwHighDateTime = Get32(p + 4);
    return time;
}
void PutTime(char* p, const FILETIME& time) {
    Put32(p, time.dwLowDateTime);
    Put32(p + 4, time.dwHighDateTime);
}

// Rounds up: 513 bytes in 512-byte sectors give 1024 / 512 = 2, and 0 gives 0. The sum a + b - 1
// must not overflow.
size_t CeilDiv(size_t a, size_t b) {
    return (a + b - 1) / b;
}

// Bytes read in place.
struct ByteView {
    // Not owned: the memory has to outlive the view. Both the whole file and the mini stream are
    // passed to ReadStream in this form.
    const char* bytes;
    size_t count;
    const char* data() const { return bytes; }
    size_t size() const { return count; }
};

// Reads one compound file held in memory; every offset is checked against
// the data before it is used.
class Reader {
public:
    // Use a Reader for a single Run, since tables such as m_fat are appended to and not cleared
    // first.
    Reader(const char* data, size_t size) : m_bytes{data, size} {}

    // The order is fixed: the header gives the sector size, the FAT is needed to follow the
    // directory's chain, the root directory entry locates the mini stream, and building nodes
    // reads small streams out of it. The first failure skips the remaining stages. A failure in
    // BuildTree can leave root partly filled, which is why FxCompoundFile::Read passes a local
    // pointer.
    HRESULT Run(std::shared_ptr<FxStorageNode>& root) {
        HRESULT hr = ReadHeader();
        if (SUCCEEDED(hr))
            hr = ReadFat();
        if (SUCCEEDED(hr))
            hr = ReadDirectory();
        if (SUCCEEDED(hr))
            hr = ReadMiniStream();
        if (SUCCEEDED(hr))
            hr = BuildTree(root);
        return hr;
    }

private:
    // One decoded directory entry. Its position in m_entries is the id that left, right and child
    // refer to.
    struct Entry {
        std::u16string name;
        uint8_t type = kTypeUnused;
        uint32_t left = kNoStream;
        uint32_t right = kNoStream;
        uint32_t child = kNoStream;
        GUID clsid;
        uint32_t stateBits = 0;
        FILETIME created;
        FILETIME modified;
        uint32_t start = kEndOfChain;
        uint64_t size = 0;
    };

    // Data without the signature and a compound file with unsupported header fields return
    // different codes, so a caller can tell "not a compound file" from "one that can't be read".
    HRESULT ReadHeader() {
        if (m_bytes.size() < kHeaderBytes ||
            std::memcmp(m_bytes.data(), FxCompoundFile::kSignature, sizeof(FxCompoundFile::kSignature)) != 0)
            return STG_E_FILEALREADYEXISTS;
        const char* h = m_bytes.data();
        const uint16_t major = Get16(h + 26);
        const uint16_t byteOrder = Get16(h + 28);
        const uint16_t sectorShift = Get16(h + 30);
        const uint16_t miniShift = Get16(h + 32);
        // The mini sector shift must be 6 because kMiniSectorBytes is fixed at 64. The sector
        // shift must fit the version: 9 (512 bytes) for version 3, 12 (4096 bytes) for version 4.
        if (byteOrder != 0xFFFE || miniShift != 6 ||
            !((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)))
            return STG_E_INVALIDHEADER;
        m_sectorBytes = size_t(1) << sectorShift;
        m_major = major;
        // MakeNode compares sizes with the constant, not with the header's value, so a file with
        // another cutoff would have its streams looked up in the wrong table.
        if (Get32(h + 56) != FxCompoundFile::kMiniStreamCutoff)
            return STG_E_INVALIDHEADER;
        m_fatSectors = Get32(h + 44);
        m_firstDirectory = Get32(h + 48);
        m_firstMiniFat = Get32(h + 60);
        m_firstDifat = Get32(h + 68);
        // Sectors follow the header, which takes a whole first sector; a last
        // sector cut short still counts, its missing bytes reading as zero.
        m_sectorCount =
            m_bytes.size() > m_sectorBytes ? CeilDiv(m_bytes.size() - m_sectorBytes, m_sectorBytes) : 0;
        // Keeps each sector index below the special markers and within 32 bits.
        if (m_sectorCount > kMaxRegularSector)
            return STG_E_DOCFILECORRUPT;
        // One flag per regular sector, shared by the chains of the directory, the mini FAT, the
        // mini stream and the large streams, so that two of them can't claim the same sector.
        m_taken.assign(m_sectorCount, false);
        return S_OK;
    }

    // The bytes of a sector (zero past the end of the data); false for a sector not in the file.
    bool SectorBytes(uint32_t sector, std::vector<char>& out) const {
        if (sector >= m_sectorCount)
            return false;
        const size_t offset = (size_t(sector) + 1) * m_sectorBytes;
        out.assign(m_sectorBytes, 0);
        // The index check above puts offset inside the data, so the subtraction can't wrap. With
        // 1300 bytes and 512-byte sectors there are 2 sectors; sector 1 starts at 1024 and has 276
        // bytes, the other 236 staying zero.
        const size_t available = std::min(m_sectorBytes, m_bytes.size() - offset);
        std::memcpy(out.data(), m_bytes.data() + offset, available);
        return true;
    }

    // The sectors of a chain in `table`, at most `limit` of them (all of it
    // when `whole`). Each sector belongs to one chain only: a chain leaving the
    // valid sectors, or meeting a sector already taken (a loop or a cross-link),
    // is corrupt.
    static HRESULT Chain(uint32_t start, const std::vector<uint32_t>& table, std::vector<bool>& taken,
                         size_t limit, bool whole, std::vector<uint32_t>& out) {
        out.clear();
        uint32_t sector = start;
        // Each pass claims a new sector or fails, so the loop ends even on a circular chain: with
        // 5 -> 6 -> 5, sectors 5 and 6 are claimed and the second visit to 5 is corrupt. When the
        // limit stops the loop, the rest of the chain is neither checked nor claimed.
        while (sector != kEndOfChain && out.size() < limit) {
            // Both sizes are tested because they come from different places: for mini sectors,
            // taken is sized by the mini stream and table by the mini FAT. Markers such as
            // kFreeSector are too large as an index and fail here too.
            if (sector >= taken.size() || sector >= table.size() || taken[sector])
                return STG_E_DOCFILECORRUPT;
            taken[sector] = true;
            out.push_back(sector);
            sector = table[sector];
        }
        if (whole && sector != kEndOfChain)
            return STG_E_DOCFILECORRUPT;
        return S_OK;
    }

    // Builds m_fat in two steps: first collect the numbers of the sectors that hold the FAT, then
    // join their contents in that order. The order matters, as an entry's position in m_fat is the
    // sector it describes.
    HRESULT ReadFat() {
        const size_t perSector = m_sectorBytes / 4;
        // Also bounds the memory reserved for m_fat by the size of the file, whatever count the
        // header gives.
        if (m_fatSectors > m_sectorCount)
            return STG_E_DOCFILECORRUPT;
        std::vector<uint32_t> fatSectors;
        for (size_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < m_fatSectors; ++i)
            fatSectors.push_back(Get32(m_bytes.data() + 76 + 4 * i));
        // Numbers that don't fit in the header come from the DIFAT chain. With 300 FAT sectors of
        // 512 bytes, 109 are listed in the header, 127 in the first DIFAT sector and the last 64
        // in the second.
        uint32_t difat = m_firstDifat;
        size_t difatRead = 0;
        std::vector<char> sector;
        while (fatSectors.size() < m_fatSectors) {
            // The counter keeps a DIFAT chain that links back to itself from being followed for
            // more steps than the file has sectors.
            if (difatRead >= m_sectorCount || !SectorBytes(difat, sector))
                return STG_E_DOCFILECORRUPT;
            ++difatRead;
            // The last 4 bytes of a DIFAT sector are the number of the next one, so the loop stops
            // one entry short.
            for (size_t i = 0; i + 1 < perSector && fatSectors.size() < m_fatSectors; ++i)
                fatSectors.push_back(Get32(sector.data() + 4 * i));
            difat = Get32(sector.data() + m_sectorBytes - 4);
        }
        m_fat.reserve(fatSectors.size() * perSector);
        for (uint32_t fatSector : fatSectors) {
            if (!SectorBytes(fatSector, sector))
                return STG_E_DOCFILECORRUPT;
            for (size_t i = 0; i < perSector; ++i)
                m_fat.push_back(Get32(sector.data() + 4 * i));
        }
        return S_OK;
    }

    // Walks the `size` bytes of a stream along its chain in `table`: sector n of the chain stands at
    // byte (n + firstSector) * sectorBytes of a source of sourceBytes bytes. Each byte must lie in the
    // source: a stream longer than its chain or its source is corrupt. visit(offset, count, done)
    // gets each sector's piece in order.
    template <typename Visit>
    HRESULT WalkChain(uint32_t start, uint64_t size, const std::vector<uint32_t>& table,
                      std::vector<bool>& taken, size_t sectorBytes, size_t firstSector, size_t sourceBytes,
                      Visit visit) {
        // Testing this first makes the later casts of size to size_t lossless.
        if (size > sourceBytes)
            return STG_E_DOCFILECORRUPT;
        const size_t needed = CeilDiv(size_t(size), sectorBytes);
        std::vector<uint32_t> chain;
        HRESULT hr = Chain(start, table, taken, needed, false, chain);
        // Chain was called with whole set to false, so sectors beyond the needed ones are
        // tolerated, but a chain that ends early is not.
        if (FAILED(hr) || chain.size() < needed)
            return STG_E_DOCFILECORRUPT;
        size_t done = 0;
        for (uint32_t sector : chain) {
            const size_t offset = (size_t(sector) + firstSector) * sectorBytes;
            // The last piece may be shorter than a sector: 150 bytes in 64-byte mini sectors are
            // visited as 64, 64 and 22.
            const size_t count = std::min(sectorBytes, size_t(size) - done);
            // Only the stream's own bytes have to exist. A final sector cut short after them is
            // accepted.
            if (offset + count > sourceBytes)
                return STG_E_DOCFILECORRUPT;
            visit(offset, count, done);
            done += count;
        }
        return S_OK;
    }

    // Where a large stream's bytes lie in the file, as runs of adjacent sectors.
    HRESULT StoredRuns(uint32_t start, uint64_t size, std::vector<FxStorageNode::Run>& runs) {
        // firstSector is 1 because the header takes the place of one sector in front of sector 0.
        return WalkChain(start, size, m_fat, m_taken, m_sectorBytes, 1, m_bytes.size(),
                         [&](size_t offset, size_t count, size_t) {
                             // With 512-byte sectors, a chain that begins 3, 4, 9 gives offsets
                             // 2048, 2560 and 5120. The first two join into the run {2048, 1024},
                             // and sector 9 opens a new one.
                             if (!runs.empty() && runs.back().offset + runs.back().length == offset)
                                 runs.back().length += count;
                             else
                                 runs.push_back({offset, count});
                         });
    }

    // Reads a stream's bytes along its chain of regular sectors.
    HRESULT ReadRegular(uint32_t start, uint64_t size, std::vector<char>& out) {
        return ReadStream(start, size, m_fat, m_taken, m_sectorBytes, 1, m_bytes, out);
    }

    // Reads a small stream's bytes along its chain of mini sectors in the mini stream.
    HRESULT ReadMini(uint32_t start, uint64_t size, std::vector<char>& out) {
        // Mini sector 0 is at the very start of the mini stream, hence firstSector 0.
        // ReadMiniStream must have filled m_miniStream and m_miniFat before this is called.
        return ReadStream(start, size, m_miniFat, m_miniTaken, kMiniSectorBytes, 0,
                          {m_miniStream.data(), m_miniStream.size()}, out);
    }

    HRESULT ReadStream(uint32_t start, uint64_t size, const std::vector<uint32_t>& table,
                       std::vector<bool>& taken, size_t sectorBytes, size_t firstSector, ByteView source,
                       std::vector<char>& out) {
        // An oversized stream skips the allocation; WalkChain then fails before its first visit,
        // so nothing is copied into the unsized buffer.
        if (size <= source.size())
            out.resize(size_t(size));
        return WalkChain(start, size, table, taken, sectorBytes, firstSector, source.size(),
                         [&](size_t offset, size_t count, size_t done) {
                             std::memcpy(out.data() + done, source.data() + offset, count);
                         });
    }

    // Reads a whole chain of regular sectors (directory, mini FAT).
    HRESULT ReadWholeChain(uint32_t start, std::vector<char>& out) {
        std::vector<uint32_t> chain;
        // These chains have no byte size to go by, so they must run to their end marker. The
        // sector count is a sufficient limit because no sector can occur twice.
        HRESULT hr = Chain(start, m_fat, m_taken, m_sectorCount, true, chain);
        if (FAILED(hr))
            return hr;
        out.clear();
        out.reserve(chain.size() * m_sectorBytes);
        std::vector<char> sector;
        for (uint32_t index : chain) {
            // The result can be ignored: Chain has already checked each index against m_taken,
            // which has one flag per sector of the file.
            SectorBytes(index, sector);
            out.insert(out.end(), sector.begin(), sector.end());
        }
        return S_OK;
    }

    HRESULT ReadDirectory() {
        std::vector<char> bytes;
        HRESULT hr = ReadWholeChain(m_firstDirectory, bytes);
        if (FAILED(hr))
            return hr;
        const size_t count = bytes.size() / kEntryBytes;
        // Happens when the header gives the end marker as the directory's first sector.
        if (count == 0)
            return STG_E_DOCFILECORRUPT;
        m_entries.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const char* p = bytes.data() + i * kEntryBytes;
            Entry& e = m_entries[i];
            e.type = uint8_t(p[66]);
            // Unused slots stay in m_entries with default values, because dropping them would
            // shift the ids of the entries behind them.
            if (e.type == kTypeUnused)
                continue;
            const uint16_t nameBytes = Get16(p + 64);
            // The length is in bytes and includes the terminating zero: "AB" has 6, and the loop
            // below reads units 0 and 1. A length of 2 is an empty name, which passes here but
            // which BuildTree accepts only for the root.
            if (nameBytes < 2 || nameBytes > kNameBytes || nameBytes % 2)
                return STG_E_DOCFILECORRUPT;
            for (size_t c = 0; c + 1 < nameBytes / 2u; ++c)
                e.name.push_back(char16_t(Get16(p + 2 * c)));
            e.left = Get32(p + 68);
            e.right = Get32(p + 72);
            e.child = Get32(p + 76);
            e.clsid = GetGuid(p + 80);
            e.stateBits = Get32(p + 96);
            e.created = GetTime(p + 100);
            e.modified = GetTime(p + 108);
            e.start = Get32(p + 116);
            // Version 3 files may leave the high half of the size undefined.
            e.size = m_major == 3 ? Get32(p + 120) : Get64(p + 120);
        }
        // ReadMiniStream and BuildTree both take entry 0 as the root without looking for it.
        if (m_entries[0].type != kTypeRoot)
            return STG_E_DOCFILECORRUPT;
        return S_OK;
    }

    // The root entry's start and size describe the mini stream, which is itself stored in regular
    // sectors and holds the contents of the small streams.
    HRESULT ReadMiniStream() {
        const Entry& root = m_entries[0];
        if (root.size > 0) {
            HRESULT hr = ReadRegular(root.start, root.size, m_miniStream);
            if (FAILED(hr))
                return hr;
        }
        // Rounded up, so a partial mini sector at the end can still be used; WalkChain checks that
        // the bytes needed from it exist.
        m_miniTaken.assign(CeilDiv(m_miniStream.size(), kMiniSectorBytes), false);
        // m_miniFat stays empty in this case, so Chain rejects any small stream that has contents.
        if (m_firstMiniFat == kEndOfChain)
            return S_OK;
        std::vector<char> bytes;
        HRESULT hr = ReadWholeChain(m_firstMiniFat, bytes);
        if (FAILED(hr))
            return hr;
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
            m_miniFat.push_back(Get32(bytes.data() + i));
        return S_OK;
    }

    // Fills in one node without its children. Small streams are read at once, while large ones get
    // only their runs, so their contents aren't copied into memory.
    HRESULT MakeNode(const Entry& e, std::shared_ptr<FxStorageNode>& node) {
        node = std::make_shared<FxStorageNode>();
        node->name = e.name;
        node->isStorage = e.type != kTypeStream;
        node->clsid = e.clsid;
        node->stateBits = e.stateBits;
        node->created = e.created;
        node->modified = e.modified;
        // The start sector of an empty stream is not looked at, so whatever value it holds is
        // accepted.
        if (node->isStorage || e.size == 0)
            return S_OK;
        if (e.size < FxCompoundFile::kMiniStreamCutoff)
            return ReadMini(e.start, e.size, node->data);
        // Data stays empty here. As the size is above zero, success leaves at least one run, and a
        // non-empty stored list is how ReadAt and Load recognise a stream that is still in the
        // file.
        node->storedSize = e.size;
        return StoredRuns(e.start, e.size, node->stored);
    }

    // Walks the directory without recursion, so that a deep or degenerate
    // tree cannot exhaust the stack; every entry is used at most once.
    HRESULT BuildTree(std::shared_ptr<FxStorageNode>& root) {
        std::vector<bool> used(m_entries.size(), false);
        // Makes a link back to the root entry count as a repeated use and so as corrupt.
        used[0] = true;
        HRESULT hr = MakeNode(m_entries[0], root);
        if (FAILED(hr))
            return hr;
        // The raw parent pointers stay valid during the walk, because each node is already owned
        // by its parent's children, or by root, when it is queued.
        std::vector<std::pair<uint32_t, FxStorageNode*>> pending; // (entry, parent storage)
        if (m_entries[0].child != kNoStream)
            pending.emplace_back(m_entries[0].child, root.get());
        while (!pending.empty()) {
            // Taken by value, since pop_back destroys the element.
            const auto [id, parent] = pending.back();
            pending.pop_back();
            if (id >= m_entries.size() || used[id])
                return STG_E_DOCFILECORRUPT;
            used[id] = true;
            const Entry& e = m_entries[id];
            if (e.type != kTypeStorage && e.type != kTypeStream)
                return STG_E_DOCFILECORRUPT;
            if (e.name.empty() || e.name.size() > FxCompoundFile::kMaxNameLength)
                return STG_E_DOCFILECORRUPT;
            std::shared_ptr<FxStorageNode> node;
            hr = MakeNode(e, node);
            if (FAILED(hr))
                return hr;
            parent->children.push_back(node);
            // Left and right are siblings and keep the same parent; only a storage's child goes
            // one level down. The last pair pushed is taken first, so B with A on its left and C
            // on its right is added as B, C, A. Children are therefore not in name order, and
            // Writer sorts them itself.
            if (e.left != kNoStream)
                pending.emplace_back(e.left, parent);
            if (e.right != kNoStream)
                pending.emplace_back(e.right, parent);
            if (e.type == kTypeStorage && e.child != kNoStream)
                pending.emplace_back(e.child, node.get());
        }
        return S_OK;
    }

    ByteView m_bytes;
    size_t m_sectorBytes = 512;
    uint16_t m_major = 3;
    size_t m_sectorCount = 0;
    uint32_t m_fatSectors = 0;
    uint32_t m_firstDirectory = kEndOfChain;
    uint32_t m_firstMiniFat = kEndOfChain;
    uint32_t m_firstDifat = kEndOfChain;
    // Entry n is the number of the sector that follows sector n in its chain, or a marker.
    // m_miniFat does the same for mini sectors.
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    // Set by Chain. Regular and mini sectors are numbered separately, so each kind needs its own
    // flags.
    std::vector<bool> m_taken;
    std::vector<bool> m_miniTaken;
    std::vector<Entry> m_entries;
    std::vector<char> m_miniStream;
};

// Lays a tree out as a version 3 file: the allocation table and its index
// first, then the directory, the mini FAT, the mini stream and the large
// streams, each in consecutive sectors.
class Writer {
public:
    // A Writer is good for one Run, as its entries and counters are only added to. The entries
    // point into the caller's tree, which must not change meanwhile.
    static constexpr size_t kSector = 512;
    static constexpr size_t kPerSector = kSector / 4;

    // Sizes the lock bytes first, so that a full medium is found before
    // anything is overwritten; then writes the header, the tables and the
    // mini stream in one piece and each large stream straight from its node.
    HRESULT Run(const FxStorageNode& root, ILockBytes* target) {
        CollectEntries(root);
        PlaceStreams();
        SizeTables();
        // Sectors in the whole file without the header, which has no sector number.
        const size_t total =
            m_fatCount + m_difatCount + m_dirCount + m_miniFatCount + m_miniStreamCount + m_dataCount;
        if (total >= kMaxRegularSector)
            return STG_E_MEDIUMFULL;
        // Covers the file up to the first large stream. The zero fill matters: header fields,
        // directory slots and padding that are not set below are written as zero.
        std::vector<char> head(kHeaderBytes + m_dataStart * kSector, 0);
        m_out = &head;
        // Must come before WriteDirectory, because it turns the start sectors of the large streams
        // from relative into absolute numbers, which the directory then stores.
        WriteTables();
        WriteDirectory();
        WriteMiniStreams();
        WriteHeader();
        ULARGE_INTEGER size;
        size.QuadPart = kHeaderBytes + total * kSector;
        HRESULT hr = target->SetSize(size);
        // If the target runs out of memory while growing, that is lack of room in the medium, not
        // a failure of the Writer's own allocations.
        if (FAILED(hr))
            return hr == E_OUTOFMEMORY ? STG_E_MEDIUMFULL : hr;
        hr = WriteAt(target, 0, head.data(), head.size());
        for (size_t i = 0; i < m_entries.size() && SUCCEEDED(hr); ++i) {
            const Entry& e = m_entries[i];
            if (e.size == 0 || e.mini)
                continue;
            const size_t offset = kHeaderBytes + size_t(e.start) * kSector;
            hr = WriteAt(target, offset, e.node->data.data(), e.size);
            // Fills the last sector: 5000 bytes take 10 sectors, or 5120 bytes, so 120 zeros
            // follow.
            const size_t padding = CeilDiv(e.size, kSector) * kSector - e.size;
            static const char zeros[kSector] = {};
            if (SUCCEEDED(hr) && padding)
                hr = WriteAt(target, offset + e.size, zeros, padding);
        }
        return hr;
    }

private:
    // The meaning of start depends on mini: a mini sector number if set, otherwise a regular
    // sector, relative to the first large stream until WriteTables has run. A size of 0 means
    // there is nothing to store.
    struct Entry {
        const FxStorageNode* node = nullptr;
        bool root = false;
        uint32_t left = kNoStream;
        uint32_t right = kNoStream;
        uint32_t child = kNoStream;
        uint8_t color = kBlack;
        uint32_t start = kEndOfChain;
        uint64_t size = 0;
        bool mini = false;
    };

    // Entries in breadth-first order; each storage's children get consecutive
    // ids, sorted by name, linked as a balanced red-black tree.
    void CollectEntries(const FxStorageNode& root) {
        m_entries.push_back(Entry{&root, true});
        // The vector grows inside this loop, so it is walked by index, and the node pointer is
        // copied out before anything is pushed.
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const FxStorageNode* node = m_entries[i].node;
            if (!node->isStorage || node->children.empty())
                continue;
            std::vector<const FxStorageNode*> sorted;
            for (const auto& child : node->children)
                sorted.push_back(child.get());
            // The tree is searched by name, so its in-order sequence has to follow CompareNames.
            std::sort(sorted.begin(), sorted.end(), [](const FxStorageNode* a, const FxStorageNode* b) {
                return FxCompoundFile::CompareNames(a->name, b->name) < 0;
            });
            const uint32_t first = uint32_t(m_entries.size());
            for (const FxStorageNode* child : sorted)
                m_entries.push_back(Entry{child});
            const size_t n = sorted.size();
            size_t height = 0; // depth of the deepest level
            // A tree with levels 0 to height holds up to (2 << height) - 1 nodes. For n = 5 the
            // capacities 1 and 3 are too small, so height is 2; 7 is not 5, so the level is
            // incomplete and its two nodes turn red. For n = 3 height is 1, the tree is complete
            // and all nodes are black.
            while ((size_t(2) << height) - 1 < n)
                ++height;
            const bool complete = (size_t(2) << height) - 1 == n;
            m_entries[i].child = Link(first, 0, n, 0, height, complete);
        }
    }

    // Middle-split tree over entries [first+lo, first+hi): every level but the
    // deepest is full, so colouring the deepest level red (when it is not full)
    // keeps the same number of black nodes on every path.
    uint32_t Link(uint32_t first, size_t lo, size_t hi, size_t depth, size_t height, bool complete) {
        // The range halves at each call, so the recursion is only about log2(n) deep even for a
        // storage with very many children.
        if (lo >= hi)
            return kNoStream;
        const size_t mid = lo + (hi - lo) / 2;
        Entry& e = m_entries[first + mid];
        e.color = (depth == height && !complete) ? kRed : kBlack;
        const uint32_t left = Link(first, lo, mid, depth + 1, height, complete);
        const uint32_t right = Link(first, mid + 1, hi, depth + 1, height, complete);
        m_entries[first + mid].left = left;
        m_entries[first + mid].right = right;
        return first + uint32_t(mid);
    }

    // Hands out sectors in entry order, with separate counters for mini and regular sectors.
    // Streams of 100 and 10 bytes get mini sectors 0 to 1 and 2.
    void PlaceStreams() {
        for (Entry& e : m_entries) {
            // Skipped entries keep size 0 and the end marker as start, and the later passes use
            // size 0 to pass over them.
            if (e.node->isStorage || e.node->data.empty())
                continue;
            e.size = e.node->data.size();
            e.mini = e.size < FxCompoundFile::kMiniStreamCutoff;
            if (e.mini) {
                e.start = uint32_t(m_miniSectors);
                m_miniSectors += CeilDiv(e.size, kMiniSectorBytes);
            } else {
                e.start = uint32_t(m_dataCount); // relative until the layout is known
                m_dataCount += CeilDiv(e.size, kSector);
            }
        }
    }

    void SizeTables() {
        m_dirCount = CeilDiv(m_entries.size() * kEntryBytes, kSector);
        m_miniFatCount = CeilDiv(m_miniSectors * 4, kSector);
        m_miniStreamCount = CeilDiv(m_miniSectors * kMiniSectorBytes, kSector);
        const size_t base = m_dirCount + m_miniFatCount + m_miniStreamCount + m_dataCount;
        // The FAT also has to describe its own sectors and those of the DIFAT, so its size is
        // repeated until it settles. With base 127, one FAT sector covers all 128. With base 128,
        // the passes give 1, then 2 for 129 sectors, then 2 again for 130, and the loop ends.
        for (;;) {
            const size_t fat = CeilDiv(base + m_fatCount + m_difatCount, kPerSector);
            // Up to 109 FAT sectors fit in the header's list. From 110 to 236 one DIFAT sector is
            // needed, and 237 takes a second.
            const size_t difat =
                fat > kHeaderDifatEntries ? CeilDiv(fat - kHeaderDifatEntries, kPerSector - 1) : 0;
            if (fat == m_fatCount && difat == m_difatCount)
                break;
            m_fatCount = fat;
            m_difatCount = difat;
        }
        m_dirStart = m_fatCount + m_difatCount;
        m_miniFatStart = m_dirStart + m_dirCount;
        m_miniStreamStart = m_miniFatStart + m_miniFatCount;
        m_dataStart = m_miniStreamStart + m_miniStreamCount;
    }

    // Valid only for sectors before m_dataStart, since the buffer does not contain the large
    // streams.
    char* Sector(size_t index) { return m_out->data() + kHeaderBytes + index * kSector; }

    // Chains count adjacent entries: start 4 and count 3 set 4 -> 5, 5 -> 6 and 6 to the end
    // marker. A count of 0 writes nothing.
    static void LinkRun(std::vector<uint32_t>& table, size_t start, size_t count) {
        for (size_t i = 0; i < count; ++i)
            table[start + i] = i + 1 < count ? uint32_t(start + i + 1) : kEndOfChain;
    }

    void WriteTables() {
        // Entries beyond the last sector of the file keep the free marker.
        std::vector<uint32_t> fat(m_fatCount * kPerSector, kFreeSector);
        for (size_t i = 0; i < m_fatCount; ++i)
            fat[i] = kFatSector;
        for (size_t i = 0; i < m_difatCount; ++i)
            fat[m_fatCount + i] = kDifatSector;
        LinkRun(fat, m_dirStart, m_dirCount);
        LinkRun(fat, m_miniFatStart, m_miniFatCount);
        LinkRun(fat, m_miniStreamStart, m_miniStreamCount);
        std::vector<uint32_t> miniFat(m_miniFatCount * kPerSector, kFreeSector);
        for (Entry& e : m_entries) {
            if (e.size == 0)
                continue;
            if (e.mini) {
                LinkRun(miniFat, e.start, CeilDiv(e.size, kMiniSectorBytes));
            } else {
                // Happens exactly once per large stream; Run and WriteDirectory then use start as
                // a real sector number.
                e.start += uint32_t(m_dataStart);
                LinkRun(fat, e.start, CeilDiv(e.size, kSector));
            }
        }
        // The FAT sectors are adjacent from sector 0 on, so a single running offset reaches them
        // all. The mini FAT below is contiguous too.
        for (size_t i = 0; i < fat.size(); ++i)
            Put32(Sector(0) + 4 * i, fat[i]);
        for (size_t i = 0; i < miniFat.size(); ++i)
            Put32(Sector(m_miniFatStart) + 4 * i, miniFat[i]);
        // The index of FAT sectors past the header's 109 lives in a chain of
        // sectors with 127 entries and the next sector's number each.
        for (size_t d = 0; d < m_difatCount; ++d) {
            char* p = Sector(m_fatCount + d);
            for (size_t i = 0; i + 1 < kPerSector; ++i) {
                const size_t fatIndex = kHeaderDifatEntries + d * (kPerSector - 1) + i;
                // A FAT sector's number equals its index because the FAT starts at sector 0. The
                // second DIFAT sector begins with 109 + 127 = 236.
                Put32(p + 4 * i, fatIndex < m_fatCount ? uint32_t(fatIndex) : kFreeSector);
            }
            Put32(p + kSector - 4, d + 1 < m_difatCount ? uint32_t(m_fatCount + d + 1) : kEndOfChain);
        }
    }

    void WriteDirectory() {
        // Rounded up to whole sectors of 4 entries: 5 entries give 2 sectors and 8 slots, and the
        // 3 spare ones remain unused entries.
        const size_t slots = m_dirCount * kSector / kEntryBytes;
        for (size_t i = 0; i < slots; ++i) {
            char* p = Sector(m_dirStart) + i * kEntryBytes;
            // Set for spare slots too, because a zero left there would be a link to entry 0, the
            // root.
            Put32(p + 68, kNoStream);
            Put32(p + 72, kNoStream);
            Put32(p + 76, kNoStream);
            if (i >= m_entries.size())
                continue;
            const Entry& e = m_entries[i];
            const FxStorageNode& node = *e.node;
            std::u16string name = node.name;
            if (e.root && name.empty())
                name = u"Root Entry";
            // Keeps a long name from running over the fields behind it.
            name.resize(std::min(name.size(), FxCompoundFile::kMaxNameLength));
            for (size_t c = 0; c < name.size(); ++c)
                Put16(p + 2 * c, uint16_t(name[c]));
            // In bytes and with the terminating zero, as ReadDirectory expects it: 6 for "AB".
            Put16(p + 64, uint16_t((name.size() + 1) * 2));
            p[66] = char(e.root ? kTypeRoot : node.isStorage ? kTypeStorage : kTypeStream);
            p[67] = char(e.color);
            Put32(p + 68, e.left);
            Put32(p + 72, e.right);
            Put32(p + 76, e.child);
            PutGuid(p + 80, node.clsid);
            Put32(p + 96, node.stateBits);
            PutTime(p + 100, node.created);
            PutTime(p + 108, node.modified);
            if (e.root) {
                // The root carries the position of the mini stream. Its size counts whole mini
                // sectors, so it can exceed the sum of the small streams' sizes.
                Put32(p + 116, m_miniSectors ? uint32_t(m_miniStreamStart) : kEndOfChain);
                Put64(p + 120, m_miniSectors * kMiniSectorBytes);
            } else if (!node.isStorage) {
                Put32(p + 116, e.size ? e.start : kEndOfChain);
                Put64(p + 120, e.size);
            }
        }
    }

    static HRESULT WriteAt(ILockBytes* target, size_t offset, const char* data, size_t size) {
        for (size_t done = 0; done < size;) {
            // ILockBytes takes a 32-bit count, so large blocks go out in pieces of at most 1 GiB;
            // 2.5 GiB needs three calls.
            const ULONG chunk = ULONG(std::min<size_t>(size - done, size_t(1) << 30));
            ULARGE_INTEGER at;
            at.QuadPart = offset + done;
            ULONG written = 0;
            const HRESULT hr = target->WriteAt(at, data + done, chunk, &written);
            if (FAILED(hr))
                return hr;
            // A short write that reports success is treated as a full medium, so a truncated file
            // is never reported as written.
            if (written != chunk)
                return STG_E_MEDIUMFULL;
            done += chunk;
        }
        return S_OK;
    }

    void WriteMiniStreams() {
        for (const Entry& e : m_entries) {
            if (e.size == 0 || !e.mini)
                continue;
            // The rest of a stream's last mini sector stays zero from the buffer's initial fill.
            std::memcpy(Sector(m_miniStreamStart) + size_t(e.start) * kMiniSectorBytes, e.node->data.data(),
                        e.size);
        }
    }

    void WriteHeader() {
        char* h = m_out->data();
        std::memcpy(h, FxCompoundFile::kSignature, sizeof(FxCompoundFile::kSignature));
        Put16(h + 24, 0x003E);
        // Version 3, sector shift 9 and mini shift 6 are one of the combinations ReadHeader
        // accepts, and must agree with kSector and kMiniSectorBytes.
        Put16(h + 26, 3);
        Put16(h + 28, 0xFFFE);
        Put16(h + 30, 9);
        Put16(h + 32, 6);
        Put32(h + 44, uint32_t(m_fatCount));
        Put32(h + 48, uint32_t(m_dirStart));
        Put32(h + 56, uint32_t(FxCompoundFile::kMiniStreamCutoff));
        Put32(h + 60, m_miniFatCount ? uint32_t(m_miniFatStart) : kEndOfChain);
        Put32(h + 64, uint32_t(m_miniFatCount));
        Put32(h + 68, m_difatCount ? uint32_t(m_fatCount) : kEndOfChain);
        Put32(h + 72, uint32_t(m_difatCount));
        for (size_t i = 0; i < kHeaderDifatEntries; ++i)
            Put32(h + 76 + 4 * i, i < m_fatCount ? uint32_t(i) : kFreeSector);
    }

    std::vector<Entry> m_entries;
    std::vector<char>* m_out = nullptr;
    // Counted in 64-byte mini sectors, while the counts below are in 512-byte sectors. The start
    // values are sector numbers, with sector 0 right after the header.
    size_t m_miniSectors = 0;
    size_t m_dataCount = 0;
    size_t m_dirCount = 0;
    size_t m_miniFatCount = 0;
    size_t m_miniStreamCount = 0;
    size_t m_fatCount = 0;
    size_t m_difatCount = 0;
    size_t m_dirStart = 0;
    size_t m_miniFatStart = 0;
    size_t m_miniStreamStart = 0;
    size_t m_dataStart = 0;
};

} // namespace

// Looks at direct children only and ignores case. If several names match, the first in the list is
// returned; without a match the result is null.
std::shared_ptr<FxStorageNode> FxStorageNode::Find(const std::u16string& childName) const {
    for (const auto& child : children)
        if (FxCompoundFile::CompareNames(child->name, childName) == 0)
            return child;
    return nullptr;
}

HRESULT FxStorageNode::ReadAt(ILockBytes* source, ULONGLONG position, char* buffer, size_t count,
                              size_t& done) const {
    // Reading past the end is not an error: the call succeeds and done tells how many bytes were
    // copied. For a stream with runs, source must hold the same file image the node was read from,
    // as the runs are offsets into it.
    done = 0;
    if (stored.empty()) {
        // Also keeps the subtraction below from wrapping when position is past the end.
        if (position < data.size()) {
            done = std::min<size_t>(count, data.size() - position);
            std::memcpy(buffer, data.data() + position, done);
        }
        return S_OK;
    }
    ULONGLONG runStart = 0;
    for (const Run& run : stored) {
        const ULONGLONG runEnd = runStart + run.length;
        // Runs cover the stream's bytes one after another from 0.
        while (done < count && position + done < runEnd) {
            const ULONGLONG at = position + done;
            // A chunk ends at the end of the request, at the end of the run or at 1 GiB. With runs
            // {2048, 1024} and {5120, 512}, 100 bytes from position 1000 are read as 24 at offset
            // 3048 and 76 at offset 5120.
            const ULONG chunk = ULONG(std::min<ULONGLONG>({count - done, runEnd - at, 1u << 30}));
            ULARGE_INTEGER offset;
            offset.QuadPart = run.offset + (at - runStart);
            ULONG read = 0;
            const HRESULT hr = source->ReadAt(offset, buffer + done, chunk, &read);
            if (FAILED(hr))
                return hr;
            // Each run lay within the file when it was read, so a short read means the source no
            // longer provides those bytes.
            if (read != chunk)
                return STG_E_READFAULT;
            done += chunk;
        }
        if (done == count)
            break;
        runStart = runEnd;
    }
    return S_OK;
}

// Moves a large stream's contents into memory, after which the node no longer depends on source. A
// stream without runs is left as it is.
HRESULT FxStorageNode::Load(ILockBytes* source) {
    if (stored.empty())
        return S_OK;
    // Read into a local buffer first, so that any failure leaves the node with its runs intact.
    std::vector<char> bytes;
    try {
        bytes.resize(size_t(storedSize));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    size_t done = 0;
    const HRESULT hr = ReadAt(source, 0, bytes.data(), bytes.size(), done);
    if (FAILED(hr))
        return hr;
    if (done != bytes.size())
        return STG_E_READFAULT;
    data.swap(bytes);
    // Clearing the runs is what makes ReadAt use data from now on.
    stored.clear();
    storedSize = 0;
    return S_OK;
}

// On failure root is null, never a partial tree. The buffer is needed only during the call, since
// nodes hold copies of small streams and plain offsets for large ones.
HRESULT FxCompoundFile::Read(const char* data, size_t size, std::shared_ptr<FxStorageNode>& root) {
    root.reset();
    try {
        std::shared_ptr<FxStorageNode> result;
        const HRESULT hr = Reader(data, size).Run(result);
        if (SUCCEEDED(hr))
            root = std::move(result);
        return hr;
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

// Running out of memory here becomes an error code, so the exception doesn't reach the caller.
HRESULT FxCompoundFile::Write(const FxStorageNode& root, ILockBytes* bytes) {
    try {
        return Writer().Run(root, bytes);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

int FxCompoundFile::CompareNames(const std::u16string& a, const std::u16string& b) {
    // Length decides before content, so "Z" sorts before "AA". Names of equal length are compared
    // in upper case, which makes "data" and "DATA" equal.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t x = QChar::toUpper(a[i]);
        const char16_t y = QChar::toUpper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool FxCompoundFile::IsValidName(const std::u16string& name) {
    // The length is counted in UTF-16 units, without the terminating zero.
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    return name.find_first_of(u"/\\:!") == std::u16string::npos;
}
