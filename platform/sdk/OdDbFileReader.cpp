#include "OdDbFileReader.h"

#include "OdDbMInsertBlock.h"

#include "OdAlloc.h"
#include "OdCodePageCodec.h"
#include "OdDbAttribute.h"
#include "OdDbBlockBegin.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbEllipse.h"
#include "OdDbFileAccess.h"
#include "OdDbFileExtras.h"
#include "OdDbGroupStream.h"
#include "OdDbInit.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbMInsertBlock.h"
#include "OdDbKeptEntities.h"
#include "OdDbProxyEntity.h"
#include "OdDbProxyObject.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbVertexList.h"
#include "OdDbViewportTableRecord.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <deque>
#include <map>
#include <new>
#include <set>
#include <unordered_map>

// A text made once per place it is used: the reader compares with the same few texts for every
// group of a large file.
#define ODDB_TEXT(text)                                                                                      \
    ([]() -> const OdString& {                                                                               \
        static const OdString value(text);                                                                   \
        return value;                                                                                        \
    }())

namespace {
const char kBinarySentinel[] = "AutoCAD Binary DXF";
const size_t kBinaryHeaderSize = 22;

enum Section : OdUInt8 { kNone, kHeader, kClasses, kTables, kBlocks, kEntities, kObjects };

Section sectionOf(const OdString& name) {
    static const std::pair<const char*, Section> names[] = {
        {"HEADER", kHeader}, {"CLASSES", kClasses},   {"TABLES", kTables},
        {"BLOCKS", kBlocks}, {"ENTITIES", kEntities}, {"OBJECTS", kObjects},
    };
    for (const auto& n : names)
        if (name.iCompare(OdString(n.first)) == 0)
            return n.second;
    return kNone;
}

// One object found by the first pass; kept small, as a large file has a million of them.
// The members stand largest first, so that no padding is left between them.
struct Found {
    size_t offset = 0;      // of its group 0
    OdUInt64 handle = 0;    // 0 when the file gives none
    OdUInt64 owner = 0;     // 330 outside reactor lists
    OdDbObjectPtr object;   // null for structure (BLOCK) and skipped objects
    OdUInt32 type = 0;      // its DXF name, an index into the reader's names
    OdInt32 name = -1;      // 2 of a table, record or BLOCK, an index into the reader's names
    OdInt32 container = -1; // the TABLE or BLOCK it stands in
    OdInt32 flags = 0;      // 70: tells polyline and vertex kinds apart
    OdInt32 rows = 0;       // 71: with 70, tells a multiple insert from a plain one
    Section section = kNone;
    bool paper = false;       // 67 = 1
    bool handleBy105 = false; // the handle came as group 105
    bool xdata = false;       // it carries extended data (1001)
};

// Allocates from the SDK allocator, whose small blocks lie in huge pages where the system has
// them: the first pass notes a million objects of a large file.
template <class T> struct FoundAllocator {
    using value_type = T;
    FoundAllocator() = default;
    template <class U> FoundAllocator(const FoundAllocator<U>&) {}
    T* allocate(size_t n) {
        if (void* p = odrxAlloc(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) { odrxFree(p); }
    template <class U> bool operator==(const FoundAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const FoundAllocator<U>&) const { return false; }
};

OdUInt64 handleOf(const OdDbDxfGroup& g) {
    if (g.kind == OdDbDxfGroup::kString)
        return static_cast<OdUInt64>(OdDbHandle(g.text));
    return static_cast<OdUInt64>(g.integer);
}

// Codes the entity base class reads, for files whose entities carry no subclass markers.
const int kEntityCodes[] = {6, 8, 48, 60, 62, 67, 92, 284, 310, 347, 370, 390, 420, 430, 440};

// The properties every entity has (layer, colour, line type, its scale, line weight, visibility,
// true colour, colour book name, transparency, shadows, material, plot style).
const int kCommonEntityCodes[] = {6, 8, 48, 60, 62, 284, 347, 370, 390, 420, 430, 440};
bool odDbIsCommonEntityCode(int code) {
    return std::find(std::begin(kCommonEntityCodes), std::end(kCommonEntityCodes), code) !=
           std::end(kCommonEntityCodes);
}

// The codes a section reads, as a set that answers in one step for the codes files use.
class CodeSet {
public:
    void insert(int code) {
        if (inRange(code))
            m_bits.set(static_cast<size_t>(code - kLowest));
        else
            m_others.insert(code);
    }
    template <class It> void insert(It first, It last) {
        for (; first != last; ++first)
            insert(*first);
    }
    size_t count(int code) const {
        return inRange(code) ? m_bits.test(static_cast<size_t>(code - kLowest)) : m_others.count(code);
    }

private:
    static constexpr int kLowest = -8, kHighest = 1071;
    static bool inRange(int code) { return code >= kLowest && code <= kHighest; }
    std::bitset<kHighest - kLowest + 1> m_bits;
    std::set<int> m_others;
};

struct ProbeSection {
    OdString marker;
    CodeSet codes;
};

// A filer that notes references to nothing too: a fresh object has no text style or line type
// yet, and the section that reads such a reference must still claim its code.
class ProbeFiler : public OdDbMemoryDxfFiler {
public:
    void wrObjectId(int code, const OdDbObjectId& value) override {
        append(code, OdDbDxfGroup::kObjectId).id = value;
    }
};

// The subclass sections a class writes, found by letting a fresh object write itself.
const std::vector<ProbeSection>& probe(OdRxClass* cls) {
    static std::map<OdRxClass*, std::vector<ProbeSection>> cache;
    auto it = cache.find(cls);
    if (it != cache.end())
        return it->second;
    std::vector<ProbeSection> sections;
    OdDbObjectPtr obj = OdDbObject::cast(cls->create());
    if (obj) {
        OdSmartPtr<ProbeFiler> filer = OdRxObjectImpl<ProbeFiler>::createObject();
        obj->dxfOutFields(filer);
        for (const OdDbDxfGroup& g : filer->groups()) {
            if (g.code == 100) {
                sections.push_back(ProbeSection{g.text, {}});
                if (g.text == ODDB_TEXT("AcDbEntity"))
                    sections.back().codes.insert(std::begin(kEntityCodes), std::end(kEntityCodes));
            } else if (!sections.empty()) {
                sections.back().codes.insert(g.code);
            }
        }
    }
    return cache.emplace(cls, std::move(sections)).first->second;
}

// Names (object types, records, blocks) hold no control characters: a NUL would cut them short
// in other readers and in binary files, and the rest cannot be typed. Each becomes "_"; true
// when there was one.
bool repairName(OdString& name) {
    const std::u16string& chars = name.str();
    if (std::none_of(chars.begin(), chars.end(), [](char16_t c) { return c < 0x20; }))
        return false;
    std::u16string clean = chars;
    std::replace_if(
        clean.begin(), clean.end(), [](char16_t c) { return c < 0x20; }, u'_');
    name = OdString(std::move(clean));
    return true;
}

class Reader {
    friend class ::OdDbFileReader;

public:
    Reader(OdDbDatabase* db, const OdDbFileReader::Options& options) : m_db(db), m_options(options) {
        m_filer = OdDbFileDxfFiler::createNew(db);
        m_filer->setAnswer([this] { m_answer.now(); });
        m_filer->setResolver([this](int code, const OdString& text, bool isName) {
            return isName ? byName(code, text) : byHandle(text);
        });
    }

    void run(const char* data, size_t size) {
        OdDbFileReader::FileKind kind = OdDbFileReader::kindOf(data, size);
        switch (kind) {
        case OdDbFileReader::kDxfText: {
            // Texts are single-byte until the header says the version is 2007 or later; a byte
            // order mark says UTF-8 at once.
            size_t bom = size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
            parse(data + bom, size - bom, OdDbGroupReader::kText, bom != 0);
            break;
        }
        case OdDbFileReader::kDxfBinary:
            parse(data + kBinaryHeaderSize, size - kBinaryHeaderSize, OdDbGroupReader::kBinary, false);
            break;
        case OdDbFileReader::kDwg:
            readDwg(data, size);
            break;
        default:
            throw OdError(eNotValidDrawingFile, OdString("The file is not a drawing"));
        }
    }

    // Lets the window answer during the work on one object: step() is called once a group, and
    // every few thousand steps the read's answer is asked for (Escape may end the read there).
    class Answer {
    public:
        explicit Answer(const std::function<void()>& answer) : m_answer(answer) {}
        void step() {
            if ((++m_steps & 0xFFF) == 0)
                now();
        }
        void now() const {
            if (m_answer)
                m_answer();
        }

    private:
        const std::function<void()>& m_answer;
        unsigned m_steps = 0;
    };

private:
    bool tolerant() const { return m_options.audit != nullptr; }

    void passed(size_t offset) {
        if (m_options.passed)
            m_options.passed(m_base + offset);
    }

    // The share of the whole read each step takes, about, for a drawing of many small entities:
    // the first pass, making the objects, binding them, reading their groups, and the rest.
    enum Step { kScanning, kCreating, kBinding, kReading, kCompleting };
    // Tells the progress of a step that has done `done` of `total`, at each thousandth of the
    // whole read.
    void progress(Step step, size_t done, size_t total) {
        if (total != 0)
            progress(step, double(done) / double(total));
    }
    // The same for a share of the step done.
    void progress(Step step, double share) {
        static const double kStart[] = {0.0, 0.2, 0.3, 0.4, 0.95, 1.0};
        if (!m_options.progress)
            return;
        const double part = std::min(1.0, share);
        const double whole = kStart[step] + (kStart[step + 1] - kStart[step]) * part;
        const int thousandths = int(whole * 1000.0);
        if (thousandths == m_thousandths)
            return;
        m_thousandths = thousandths;
        m_options.progress(whole);
    }
    int m_thousandths = -1;

    // Names the first pass meets are kept once, by index: object types repeat a million times.
    OdUInt32 intern(const OdString& text) {
        // Objects of one type mostly come one after another.
        if (m_lastName < m_names.size() && m_names[m_lastName].str() == text.str())
            return m_lastName;
        m_lastName = internNew(text);
        return m_lastName;
    }
    OdUInt32 internNew(const OdString& text) {
        auto it = m_nameIndex.find(text.str());
        if (it != m_nameIndex.end())
            return it->second;
        m_names.push_back(text);
        return m_nameIndex[text.str()] = static_cast<OdUInt32>(m_names.size() - 1);
    }
    const OdString& dxfNameOf(const Found& f) const { return m_names[f.type]; }
    const OdString& nameOf(const Found& f) const {
        static const OdString none;
        return f.name < 0 ? none : m_names[static_cast<size_t>(f.name)];
    }
    void setName(Found& f, const OdString& name) { f.name = static_cast<OdInt32>(intern(name)); }

    void report(const OdString& what, const OdString& value, const OdString& fix) {
        if (!m_options.audit)
            return;
        m_options.audit->errorsFound(1);
        m_options.audit->errorsFixed(1);
        m_options.audit->printError(what, value, OdString("Invalid"), fix);
    }

    void readDwg(const char* data, size_t size) {
        OdDbDwgFileFormat::Unpacked file =
            OdDbDwgFileFormat::unpack(data, size, m_options.password, tolerant());
        for (const OdString& problem : file.problems)
            report(OdString("Drawing file"), problem, OdString("Left out"));
        std::sort(file.sections.begin(), file.sections.end(),
                  [](const auto& a, const auto& b) { return a.id < b.id; });
        auto isGroups = [](const OdDbDwgFileFormat::Section& s) {
            return s.id >= OdDbDwgFileFormat::kHeader && s.id <= OdDbDwgFileFormat::kObjects;
        };
        for (const auto& s : file.sections)
            if (s.id == OdDbDwgFileFormat::kPreview) {
                const std::string_view bytes = s.data();
                OdBinaryData thumb;
                thumb.resize(static_cast<unsigned>(bytes.size()));
                if (!bytes.empty())
                    std::memcpy(thumb.asArrayPtr(), bytes.data(), bytes.size());
                m_db->setThumbnailBitmap(thumb);
            }
        m_dwgVersion = file.version;
        m_escapedTexts = file.escapedTexts;
        const bool utf8 = file.version >= OdDb::vAC21;
        // The group sections as they lie in an unencrypted file that this SDK wrote are one run
        // of bytes: read in place, ended by the framing instead of an end marker.
        const std::string_view run = inPlaceRun(file.sections, isGroups);
        if (!run.empty()) {
            m_framedEnd = true;
            parse(run.data(), run.size(), OdDbGroupReader::kBinary, utf8);
            return;
        }
        OdDbGroupWriter eof(OdDbGroupWriter::kBinary);
        eof.writeString(0, OdString("EOF"));
        // Otherwise the group streams of the sections are joined once, each section let go as it
        // is added.
        size_t total = eof.buffer().size();
        for (const auto& s : file.sections)
            total += isGroups(s) ? s.data().size() : 0;
        std::string stream;
        stream.reserve(total);
        for (auto& s : file.sections) {
            if (isGroups(s))
                stream.append(s.data().data(), s.data().size());
            std::string().swap(s.bytes);
        }
        stream += eof.buffer();
        parse(stream.data(), stream.size(), OdDbGroupReader::kBinary, utf8);
    }

    // The group sections, sorted by id, as one run of the file's bytes when they are all views
    // lying one after another; empty otherwise.
    template <class IsGroups>
    static std::string_view inPlaceRun(const std::vector<OdDbDwgFileFormat::Section>& sections,
                                       IsGroups isGroups) {
        const char* begin = nullptr;
        const char* end = nullptr;
        OdUInt32 expected = OdDbDwgFileFormat::kHeader;
        for (const auto& s : sections) {
            if (!isGroups(s))
                continue;
            if (s.id != expected++ || !s.bytes.empty() || (end && s.view.data() != end))
                return std::string_view();
            begin = begin ? begin : s.view.data();
            end = s.view.data() + s.view.size();
        }
        if (expected != OdDbDwgFileFormat::kObjects + 1 || !begin)
            return std::string_view();
        return std::string_view(begin, static_cast<size_t>(end - begin));
    }

    // ---- first pass --------------------------------------------------------------------------

    void parse(const char* data, size_t size, OdDbGroupReader::Format format, bool utf8) {
        OdDbGroupReader reader(data, size, format);
        m_base = data;
        reader.setUtf8(utf8);
        reader.setTolerant(tolerant());
        reader.setUnescapeControls(m_escapedTexts);
        m_reader = &reader;
        scan();
        // A DXF file with its own block records is structured like ours; its gaps are damage.
        m_structured = m_fileVersion >= OdDb::vAC15 || m_dwgVersion != OdDb::kDHL_Unknown;
        applyHandseed();
        OdDbFileAccess::reserveObjects(m_db, m_found.size());
        createObjects();
        bindObjects();
        readObjects();
        applyHeader();
        complete();
        progress(kCompleting, 1, 1);
        if (reader.badValues() > 0)
            report(OdString("Drawing file"), OdString::formatted(u"%d values", reader.badValues()),
                   OdString("Set to zero"));
        m_reader = nullptr;
    }

    bool nextGroup(OdDbDxfGroup& g) {
        return readGroup([&] { return m_reader->next(g); });
    }

    // Runs one read of the group stream. Damaged data throws, or where the file is read
    // tolerantly ends the reading there with a report.
    template <class Read> bool readGroup(const Read& read) {
        try {
            return read();
        } catch (const OdError&) {
            if (!tolerant())
                throw;
            report(OdString("Drawing file"), OdString("Damaged data at ") + m_reader->where(),
                   OdString("Rest of the file left out"));
            m_damagedEnd = true;
            return false;
        }
    }

    // The codes the first pass reads values of: object types, names, handles, owners, spaces and
    // application lists.
    static bool scannedCode(int code) {
        return code == 0 || code == 2 || code == 5 || code == 105 || code == 102 || code == 330 ||
               code == 67 || code == 70 || code == 71;
    }

    // Like nextGroup, with only the values the first pass needs decoded.
    bool skimGroup(OdDbDxfGroup& g) {
        return readGroup([&] { return m_reader->skim(g, &scannedCode); });
    }

    void scan() {
        Section section = kNone;
        int container = -1;
        bool sawEof = false;
        OdDbDxfGroup g;
        size_t offset = m_reader->tell();
        bool haveGroup = skimGroup(g);
        if (haveGroup && g.code != 0 && g.code != 999)
            throw OdError(eNotValidDrawingFile, OdString("The file does not start with a DXF section"));
        while (haveGroup) {
            if (g.code == 999) { // comment
                offset = m_reader->tell();
                haveGroup = skimGroup(g);
                continue;
            }
            if (g.code != 0) {
                // Groups outside any object: damage.
                if (!tolerant())
                    throw OdError(eInvalidDxfCode,
                                  OdString::formatted(u"Group %d outside an object at ", g.code) +
                                      m_reader->where());
                report(OdString("Drawing file"), OdString::formatted(u"Stray group %d", g.code),
                       OdString("Ignored"));
                offset = m_reader->tell();
                haveGroup = skimGroup(g);
                continue;
            }
            if (repairName(g.text))
                report(OdString("Object type ") + g.text, OdString("Control character"),
                       OdString("Replaced by _"));
            // Read before the group is read into again.
            const OdString& type = g.text;
            if (type == ODDB_TEXT("EOF")) {
                sawEof = true;
                break;
            }
            if (type == ODDB_TEXT("SECTION")) {
                haveGroup = skimGroup(g);
                section = haveGroup && g.code == 2 ? sectionOf(g.text) : kNone;
                OdString sectionName = haveGroup && g.code == 2 ? g.text : OdString();
                container = -1;
                if (haveGroup && g.code == 2) {
                    offset = m_reader->tell();
                    bool whole = section == kHeader || sectionName == ODDB_TEXT("THUMBNAILIMAGE");
                    haveGroup = whole ? nextGroup(g) : skimGroup(g);
                }
                if (section == kHeader)
                    haveGroup = scanWholeHeader(g, offset, section);
                else if (section == kNone)
                    haveGroup = skipSection(sectionName, g, offset);
                continue;
            }
            if (type == ODDB_TEXT("ENDSEC")) {
                section = kNone;
                offset = m_reader->tell();
                haveGroup = skimGroup(g);
                continue;
            }
            if (type == ODDB_TEXT("ENDBLK") && section == kBlocks && container >= 0) {
                // Its handle is kept for the block's end, which saving writes again.
                Found end;
                end.type = intern(type);
                end.section = section;
                haveGroup = scanObject(g, end, offset);
                if (end.handle)
                    m_blockEndHandles[static_cast<size_t>(container)] = end.handle;
                container = -1;
                continue;
            }
            if (type == ODDB_TEXT("ENDTAB") || type == ODDB_TEXT("ENDBLK")) {
                container = -1;
                haveGroup = skipObject(g, offset);
                continue;
            }
            passed(offset);
            progress(kScanning, offset, m_reader->size());
            Found f;
            f.type = intern(type);
            f.section = section;
            f.offset = offset;
            f.container = container;
            haveGroup = scanObject(g, f, offset);
            if (section == kClasses && dxfNameOf(f) == ODDB_TEXT("CLASS")) {
                continue; // read with the header, see keepClasses
            }
            bool isTable = section == kTables && dxfNameOf(f) == ODDB_TEXT("TABLE");
            bool isBlock = section == kBlocks && dxfNameOf(f) == ODDB_TEXT("BLOCK");
            m_found.push_back(std::move(f));
            if (isTable || isBlock)
                container = static_cast<int>(m_found.size()) - 1;
        }
        if (!sawEof && !m_damagedEnd && !m_framedEnd) {
            if (!tolerant())
                throw OdError(eEndOfFile, OdString("The drawing file ends before its end marker"));
            report(OdString("Drawing file"), OdString("Cut off"), OdString("Read up to the cut"));
        }
    }

    // Reads the groups of one object up to the next group 0 and notes what the first pass needs.
    bool scanObject(OdDbDxfGroup& g, Found& f, size_t& offset) {
        int reactorDepth = 0;
        bool inXData = false;
        bool wantsName = f.section == kTables || (f.section == kBlocks && dxfNameOf(f) == ODDB_TEXT("BLOCK"));
        const bool styleRecord = f.section == kTables && dxfNameOf(f) == ODDB_TEXT("DIMSTYLE");
        bool haveGroup;
        std::vector<OdDbDxfGroup>* keep = nullptr;
        if (f.section == kClasses) {
            m_classes.emplace_back();
            keep = &m_classes.back();
        }
        for (;;) {
            offset = m_reader->tell();
            haveGroup = keep ? nextGroup(g) : skimGroup(g);
            if (!haveGroup || g.code == 0)
                break;
            if (keep)
                keep->push_back(g);
            if (g.code == 1001)
                inXData = f.xdata = true;
            if (inXData)
                continue;
            if (g.code == 102) {
                reactorDepth += g.text.find(u'{') == 0 ? 1 : (g.text == ODDB_TEXT("}") ? -1 : 0);
                if (reactorDepth < 0)
                    reactorDepth = 0;
                continue;
            }
            if (reactorDepth > 0)
                continue;
            // A dimension style's handle is its 105: a 5 there names its arrow block (release 12),
            // also in a file without handles, where it is the style's only 5.
            if ((g.code == 105 && styleRecord && !f.handleBy105) ||
                (((g.code == 5 && !styleRecord) || g.code == 105) && !f.handle)) {
                f.handle = handleOf(g);
                f.handleBy105 = g.code == 105;
            }
            if (g.code == 5 || g.code == 105)
                continue;
            if (g.code == 330 && !f.owner)
                f.owner = handleOf(g);
            else if (g.code == 67)
                f.paper = g.integer != 0;
            else if (g.code == 70)
                f.flags = static_cast<OdInt32>(g.integer);
            else if (g.code == 71)
                f.rows = static_cast<OdInt32>(g.integer);
            else if (g.code == 2 && f.name < 0 && wantsName) {
                OdString name = g.text;
                if (repairName(name))
                    report(dxfNameOf(f) + OdString(" ") + name, OdString("Control character"),
                           OdString("Replaced by _"));
                setName(f, name);
            }
        }
        return haveGroup;
    }

    // A section this program does not read is stepped over up to its ENDSEC; the preview image
    // (group 90 with the size, then 310 chunks) becomes the drawing's thumbnail.
    bool skipSection(const OdString& name, OdDbDxfGroup& g, size_t& offset) {
        bool preview = name == ODDB_TEXT("THUMBNAILIMAGE");
        std::string image;
        bool haveGroup = true;
        while (haveGroup && !(g.code == 0 && (g.text == ODDB_TEXT("ENDSEC") || g.text == ODDB_TEXT("EOF")))) {
            if (preview && g.code == 310)
                image.append(reinterpret_cast<const char*>(g.binary.getPtr()), g.binary.size());
            offset = m_reader->tell();
            haveGroup = preview ? nextGroup(g) : skimGroup(g);
        }
        if (preview && !image.empty()) {
            OdBinaryData thumb;
            thumb.resize(static_cast<unsigned>(image.size()));
            std::memcpy(thumb.asArrayPtr(), image.data(), image.size());
            m_db->setThumbnailBitmap(thumb);
        }
        return haveGroup;
    }

    bool skipObject(OdDbDxfGroup& g, size_t& offset) {
        for (;;) {
            offset = m_reader->tell();
            if (!skimGroup(g))
                return false;
            if (g.code == 0)
                return true;
        }
    }

    // The header's variables up to its end. Some older writers end the header right after
    // $HANDSEED and go on with more variables after the ENDSEC: those are the header's too. The
    // section ends (kNone) when an ENDSEC is followed by anything else, which g then holds.
    bool scanWholeHeader(OdDbDxfGroup& g, size_t& offset, Section& section) {
        bool haveGroup = scanHeader(g, offset);
        while (haveGroup && g.code == 0 && g.text == ODDB_TEXT("ENDSEC")) {
            offset = m_reader->tell();
            haveGroup = nextGroup(g);
            if (!haveGroup || g.code != 9) {
                section = kNone;
                break;
            }
            haveGroup = scanHeader(g, offset);
        }
        return haveGroup;
    }

    bool scanHeader(OdDbDxfGroup& g, size_t& offset) {
        bool haveGroup = true;
        m_headerGroups.reserve(1024);
        while (haveGroup && g.code != 0) {
            if (g.code == 9 && g.text == ODDB_TEXT("$ACADVER")) {
                m_headerGroups.push_back(g);
                offset = m_reader->tell();
                haveGroup = nextGroup(g);
                if (haveGroup && g.code == 1) {
                    m_fileVersion = OdDbDwgFileFormat::versionOf(g.text.toUtf8());
                    if (m_fileVersion == OdDb::kDHL_Unknown)
                        m_fileVersion = OdDb::kDHL_CURRENT; // a newer DXF reads as the current one
                    m_reader->setUtf8(m_fileVersion >= OdDb::vAC21);
                }
                continue;
            }
            if (g.code == 9 && g.text == ODDB_TEXT("$DWGCODEPAGE")) {
                m_headerGroups.push_back(g);
                offset = m_reader->tell();
                haveGroup = nextGroup(g);
                if (haveGroup && g.code == 3)
                    useCodePage(g.text);
                continue;
            }
            m_headerGroups.push_back(std::move(g));
            offset = m_reader->tell();
            haveGroup = nextGroup(g);
        }
        return haveGroup;
    }

    // Texts of files before version 2007 are in the code page the header names; one this
    // program cannot convert is read as the Western code page and reported.
    void useCodePage(const OdString& name) {
        OdCodePageId codePage = odCodePageFromName(name);
        if (codePage == CP_UNDEFINED || !OdCodePageCodec::isSupported(codePage)) {
            report(OdString("$DWGCODEPAGE"), name, OdString("ANSI_1252"));
            codePage = CP_ANSI_1252;
        }
        m_reader->setCodePage(codePage);
    }

    // ---- objects -----------------------------------------------------------------------------

    OdRxClass* classOf(const Found& f) {
        if (dxfNameOf(f) == ODDB_TEXT("TABLE")) {
            for (const auto& slot : OdDbFileAccess::tableSlots())
                if (nameOf(f).iCompare(OdString(slot.name)) == 0)
                    return slot.tableClass();
            return nullptr;
        }
        // Polylines and vertices share one DXF name each and are told apart by their flags.
        const OdString& dxfName = dxfNameOf(f);
        if (dxfName == ODDB_TEXT("POLYLINE") || dxfName == ODDB_TEXT("VERTEX"))
            return odDbClassForFile(dxfName, f.flags);
        // An insert of more than one column or row is a multiple insert.
        if (dxfName == ODDB_TEXT("INSERT") && (f.flags > 1 || f.rows > 1))
            return OdDbMInsertBlock::desc();
        // By type: a large file asks for the same few classes a million times.
        if (f.type >= m_classOfType.size())
            m_classOfType.resize(f.type + 1, nullptr);
        if (!m_classOfType[f.type])
            m_classOfType[f.type] = odDbClassByDxfName(dxfNameOf(f));
        return m_classOfType[f.type];
    }

    void createObjects() {
        // Objects with handles first, so that the handles the file gives are theirs.
        size_t done = 0;
        for (int round = 0; round < 2; ++round) {
            size_t index = 0;
            for (Found& f : m_found) {
                progress(kCreating, ++done, 2 * m_found.size());
                const size_t at = index++;
                if ((f.handle != 0) != (round == 0))
                    continue;
                if (f.section == kBlocks && dxfNameOf(f) == ODDB_TEXT("BLOCK")) {
                    makeBlockMarkers(at);
                    continue;
                }
                // A block's start met elsewhere would be written as one, splitting the block it
                // lands in: it is left out.
                if (f.section == kHeader || f.section == kClasses || f.section == kNone ||
                    dxfNameOf(f) == ODDB_TEXT("BLOCK")) {
                    report(OdString(dxfNameOf(f)), OdString("Outside its section"), OdString("Left out"));
                    continue;
                }
                OdRxClass* cls = classOf(f);
                OdDbObjectPtr obj = cls ? OdDbObject::cast(cls->create()) : OdDbObjectPtr();
                bool entitySection = f.section == kEntities || f.section == kBlocks;
                if (obj && entitySection != obj->isKindOf(OdDbEntity::desc()))
                    obj.release(); // a known kind in the wrong section is kept as it came
                // So is a table or a record outside the tables: no table would hold it.
                if (obj && f.section != kTables &&
                    (obj->isKindOf(OdDbSymbolTable::desc()) || obj->isKindOf(OdDbSymbolTableRecord::desc())))
                    obj.release();
                if (!obj) {
                    if (f.section == kTables) {
                        report(OdString(dxfNameOf(f)), OdString("Unknown table entry"), OdString("Left out"));
                        continue;
                    }
                    obj = entitySection ? makeKeptEntity(dxfNameOf(f))
                                        : makeProxy<OdDbProxyObject>(dxfNameOf(f));
                }
                obj->disableUndoRecording(true);
                OdDbObjectId id = m_db->addOdDbObject(obj, OdDbObjectId(), OdDbHandle(f.handle));
                if (f.handle && id.getHandle() != OdDbHandle(f.handle)) {
                    if (!tolerant())
                        throw OdError(eInvalidInput, OdString("Handle ") + OdDbHandle(f.handle).ascii() +
                                                         OdString(" is used twice"));
                    report(OdString(dxfNameOf(f)),
                           OdString("Handle ") + OdDbHandle(f.handle).ascii() + OdString(" used twice"),
                           OdString("New handle ") + id.getHandle().ascii());
                }
                f.object = obj;
            }
        }
    }

    // The begin and end of a block keep the handles the file gives them (BLOCK and ENDBLK), so
    // that saving writes the same ones again instead of new ones each time.
    void makeBlockMarkers(size_t index) {
        const Found& f = m_found[index];
        const auto end = m_blockEndHandles.find(index);
        // A BLOCK without a handle (a file of release 12 without handles) gets a begin of its own
        // when it carries extended data, which the begin keeps and writes back.
        const OdDbObjectId begin =
            f.handle || f.xdata ? addMarker(OdDbBlockBegin::createObject(), f.handle) : OdDbObjectId();
        const OdDbObjectId finish = end != m_blockEndHandles.end()
                                        ? addMarker(OdDbBlockEnd::createObject(), end->second)
                                        : OdDbObjectId();
        if (!begin.isNull() || !finish.isNull())
            m_blockMarkers[index] = {begin, finish};
    }
    // A block holds one begin and one end, and a save writes only those: it takes the ones its
    // first BLOCK section made, and those of a section merged into it later, or of a section that
    // fills no block, are erased instead of lingering as objects no save would write.
    void giveBlockMarkers(size_t index, OdDbBlockTableRecord* block) {
        const auto markers = m_blockMarkers.find(index);
        if (markers == m_blockMarkers.end())
            return;
        OdDbObjectId& begin = markers->second.first;
        OdDbObjectId& end = markers->second.second;
        auto holds = [](const OdDbObjectId& id) { return !id.isNull() && !id.isErased(); };
        for (auto marker : {std::make_pair(&begin, block && holds(block->blockBeginId())),
                            std::make_pair(&end, block && holds(block->blockEndId()))}) {
            if (!block || marker.second) {
                if (OdDbObjectPtr object = marker.first->openObject(OdDb::kForWrite))
                    object->erase();
                *marker.first = OdDbObjectId();
            }
        }
        if (block)
            OdDbFileAccess::setBlockMarkers(block, begin, end);
    }
    // A handle another object has taken already leaves the marker to be made afresh.
    OdDbObjectId addMarker(OdDbObjectPtr marker, OdUInt64 handle) {
        marker->disableUndoRecording(true);
        const OdDbObjectId id = m_db->addOdDbObject(marker, OdDbObjectId(), OdDbHandle(handle));
        if (handle == 0 || id.getHandle() == OdDbHandle(handle))
            return id;
        marker->erase();
        return OdDbObjectId();
    }

    // An entity of a kind kept as its groups: of the class for its kind, which draws it, or
    // a plain proxy.
    static OdDbObjectPtr makeKeptEntity(const OdString& name) {
        OdRxClass* kept = odDbKeptEntityClass(name);
        OdDbProxyEntityPtr entity =
            kept ? OdDbProxyEntity::cast(kept->create()) : OdDbProxyEntity::createObject();
        entity->setOriginalDxfName(name);
        return OdDbObjectPtr(entity);
    }

    template <class Proxy> static OdDbObjectPtr makeProxy(const OdString& name) {
        OdSmartPtr<Proxy> p = Proxy::createObject();
        p->setOriginalDxfName(name);
        return OdDbObjectPtr(p);
    }

    OdDbSymbolTable* tableFor(const Found& f) {
        if (f.container < 0)
            return nullptr;
        OdDbObject* container = m_found[static_cast<size_t>(f.container)].object.get();
        auto merged = m_mergedTables.find(container);
        if (merged != m_mergedTables.end())
            container = merged->second.openObject(OdDb::kForWrite).get();
        return OdDbSymbolTable::cast(container).get();
    }

    void bindObjects() {
        // Tables
        for (Found& f : m_found) {
            if (!f.object || !f.object->isKindOf(OdDbSymbolTable::desc()))
                continue;
            for (const auto& slot : OdDbFileAccess::tableSlots()) {
                if (!f.object->isKindOf(slot.tableClass()))
                    continue;
                if ((m_db->*(slot.member)).isNull()) {
                    OdDbFileAccess::setTableId(m_db, slot, f.object->objectId());
                } else {
                    // A table given twice: its records join the first one, which alone is written.
                    report(OdString("TABLE ") + nameOf(f), OdString("Given twice"), OdString("Merged"));
                    m_mergedTables[f.object.get()] = m_db->*(slot.member);
                    f.object->erase();
                }
            }
        }
        ensureTables();
        // Records, then entities: each step tells its progress (a table of a million layers
        // takes a while), and Escape, which the progress looks for, ends the read there too.
        size_t done = 0;
        for (Found& f : m_found) {
            progress(kBinding, ++done, 2 * m_found.size());
            if (!f.object || f.section != kTables || f.object->isKindOf(OdDbSymbolTable::desc()))
                continue;
            OdDbSymbolTable* table = tableFor(f);
            if (!table || !f.object->isKindOf(recordClassOf(table))) {
                report(OdString(dxfNameOf(f)), OdString("Record outside its table"), OdString("Erased"));
                f.object->erase();
                continue;
            }
            f.object->setOwnerId(table->objectId());
            OdDbFileAccess::bindRecord(table, f.object->objectId());
            nameRecord(f, table);
        }
        // Blocks: a BLOCK goes to the record of its name. Its 330 is used only when it names
        // a block record of that name, since files of other programs often give a wrong one;
        // a BLOCK without record (files without a BLOCK_RECORD table) gets one.
        size_t index = 0;
        for (Found& f : m_found) {
            const size_t at = index++;
            if (f.section != kBlocks || dxfNameOf(f) != ODDB_TEXT("BLOCK"))
                continue;
            OdDbObjectId rec = byHandle(OdDbHandle(f.owner).ascii());
            OdDbBlockTableRecordPtr byOwner = OdDbBlockTableRecord::cast(rec.openObject());
            if (!byOwner || (!nameOf(f).isEmpty() && fileNameOf(byOwner).iCompare(nameOf(f)) != 0)) {
                if (byOwner && m_structured)
                    report(OdString("Block ") + nameOf(f),
                           OdString("Owner ") + OdDbHandle(f.owner).ascii() +
                               OdString(" names another block"),
                           OdString("Bound by name"));
                rec = blockForSection(nameOf(f));
            }
            const bool merged = !rec.isNull() && !m_filledBlocks.insert(rec).second;
            f.object = rec.openObject(OdDb::kForWrite);
            OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(f.object).get();
            if (merged)
                report(OdString("BLOCK ") + nameOf(f), OdString("Given twice"), OdString("Merged"));
            else if (!block)
                report(OdString("BLOCK ") + OdDbHandle(f.handle).ascii(),
                       OdString("No name and no block record"), OdString("Left out"));
            giveBlockMarkers(at, block);
        }
        // Entities; vertices, attributes and their end markers belong to the polyline or block
        // reference they follow.
        OdDbObject* owner = nullptr;
        // Entities mostly follow others of the same block: the block last bound to stays open.
        OdDbObjectId openBlockId;
        OdDbBlockTableRecordPtr block;
        for (Found& f : m_found) {
            progress(kBinding, ++done, 2 * m_found.size());
            if (!f.object || !f.object->isKindOf(OdDbEntity::desc()))
                continue;
            if (odDbAdoptSubEntity(owner, f.object) || odDbAdoptAttribute(owner, f.object))
                continue;
            owner = f.object.get();
            OdDbObjectId blockId;
            const OdDbObjectId ownerId =
                f.owner ? m_db->getOdDbObjectId(OdDbHandle(f.owner)) : OdDbObjectId();
            if (f.section == kBlocks && f.container >= 0 && m_found[static_cast<size_t>(f.container)].object)
                blockId = m_found[static_cast<size_t>(f.container)].object->objectId();
            else if (ownerId == openBlockId && !block.isNull())
                blockId = ownerId;
            else if (OdDbBlockTableRecord::cast(ownerId.openObject()))
                blockId = ownerId;
            else
                blockId = blockNamed(OdString(f.paper ? "*Paper_Space" : "*Model_Space"), true);
            if (blockId != openBlockId || block.isNull()) {
                block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
                openBlockId = blockId;
            }
            f.object->setOwnerId(blockId);
            OdDbFileAccess::bindEntity(block, f.object->objectId());
        }
        // The named objects dictionary: the first dictionary of the objects without owner.
        for (Found& f : m_found) {
            if (f.section == kObjects && f.owner == 0 && f.object &&
                f.object->isKindOf(OdDbDictionary::desc())) {
                OdDbFileAccess::setNamedObjectsDictionaryId(m_db, f.object->objectId());
                break;
            }
        }
    }

    // Records are named before anything is bound by name, so that the file's own records are
    // found and no twin of the same name is made. A name taken already (letter case aside) is
    // given to the second record in a free variant, which the audit reports.
    void nameRecord(Found& f, OdDbSymbolTable* table) {
        if (nameOf(f).isEmpty())
            return;
        OdDbSymbolTableRecord* rec = static_cast<OdDbSymbolTableRecord*>(f.object.get());
        if (rec->isKindOf(OdDbBlockTableRecord::desc()))
            m_blocksByFileName[nameOf(f).str()].push_back(rec->objectId());
        OdString given = OdDbFileAccess::nameRecord(table, rec, nameOf(f), &m_variantToTry);
        if (given != nameOf(f)) {
            report(OdString(dxfNameOf(f)) + OdString(" ") + nameOf(f), OdString("Name used twice"),
                   OdString("Renamed ") + given);
            m_renamed[rec->objectId()] = nameOf(f);
            setName(f, given);
        }
    }

    // The block record a BLOCK section of that name fills when its owner does not say: of the
    // records the file gave exactly that name, the first one no section filled yet; else the
    // record of that name in any letter case, unless a section of another spelling filled it
    // already: a twin in letter case gets a record of its own, renamed, so that the two
    // blocks' entities stay apart.
    OdDbObjectId blockForSection(const OdString& name) {
        auto exact = m_blocksByFileName.find(name.str());
        if (exact != m_blocksByFileName.end()) {
            for (const OdDbObjectId& id : exact->second)
                if (!m_filledBlocks.count(id))
                    return id;
            return exact->second.front();
        }
        OdDbObjectId id = blockNamed(name, true);
        OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::cast(id.openObject());
        if (!rec || !m_filledBlocks.count(id) || fileNameOf(rec) == name)
            return id;
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_db->getBlockTableId().openObject(OdDb::kForWrite));
        OdString given = name;
        int& next = m_variantToTry[u"*BLOCK " + name.upper().str()];
        for (int n = std::max(next, 2); !table->getAt(given).isNull(); ++n) {
            given = name + OdString::formatted(u"_%d", n);
            next = n + 1;
        }
        OdDbBlockTableRecordPtr twin = OdDbBlockTableRecord::createObject();
        twin->disableUndoRecording(true);
        twin->setName(given);
        OdDbObjectId twinId = table->add(twin);
        report(OdString("BLOCK ") + name, OdString("Name used twice"), OdString("Renamed ") + given);
        m_renamed[twinId] = name;
        m_blocksByFileName[name.str()].push_back(twinId);
        return twinId;
    }

    // The block a reference names (group 2): of the records the file gave exactly that name,
    // the one a BLOCK section filled, so that references of a renamed twin or of a duplicate
    // record keep pointing at the geometry; else the record of that name in any letter case.
    OdDbObjectId blockForReference(const OdString& name) {
        auto exact = m_blocksByFileName.find(name.str());
        if (exact == m_blocksByFileName.end())
            return blockNamed(name, false);
        for (const OdDbObjectId& id : exact->second)
            if (m_filledBlocks.count(id))
                return id;
        return exact->second.front();
    }

    // The name the file gave a record, before a renaming.
    OdString fileNameOf(const OdDbSymbolTableRecord* rec) const {
        auto it = m_renamed.find(rec->objectId());
        return it == m_renamed.end() ? rec->getName() : it->second;
    }

    static OdRxClass* recordClassOf(OdDbSymbolTable* table) {
        for (const auto& slot : OdDbFileAccess::tableSlots())
            if (table->isKindOf(slot.tableClass()))
                return slot.recordClass();
        return OdDbSymbolTableRecord::desc();
    }

    void ensureTables() {
        for (const auto& slot : OdDbFileAccess::tableSlots()) {
            if (!(m_db->*(slot.member)).isNull())
                continue;
            OdDbObjectPtr table = OdDbObject::cast(slot.tableClass()->create());
            table->disableUndoRecording(true);
            OdDbFileAccess::setTableId(m_db, slot, m_db->addOdDbObject(table));
        }
    }

    // A record of the table, made when asked and missing; names of blocks, layers, line types
    // and styles that a file uses without defining them are made that way.
    OdDbObjectId recordNamed(const OdDbObjectId& tableId, OdRxClass* recordClass, const OdString& name,
                             bool create) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForWrite));
        if (!table || name.isEmpty())
            return OdDbObjectId();
        OdDbObjectId id = table->getAt(name);
        if (!id.isNull() || !create)
            return id;
        OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(recordClass->create());
        rec->disableUndoRecording(true);
        rec->setName(name);
        return table->add(rec);
    }

    OdDbObjectId blockNamed(const OdString& name, bool create) {
        return recordNamed(m_db->getBlockTableId(), OdDbBlockTableRecord::desc(), name, create);
    }

    OdDbObjectId byHandle(const OdString& hex) {
        OdDbHandle h(hex);
        return h.isNull() ? OdDbObjectId() : m_db->getOdDbObjectId(h);
    }

    // What a name of a group refers to. Entities name the same few layers and styles over and
    // over: what was found is kept by code and name, so that the name is looked up once.
    OdDbObjectId byName(int code, const OdString& given) {
        auto& known = m_byName[code];
        const auto found = known.find(given.str());
        if (found != known.end() && found->second.isValid() && !found->second.isErased())
            return found->second;
        const OdDbObjectId id = lookUpName(code, given);
        if (!id.isNull() && code != 2)
            known[given.str()] = id;
        return id;
    }

    // The line types every drawing has, in their usual spelling, for a file that names one in
    // other letter case before its table (or without one: R12).
    static OdString standardLinetype(const OdString& name) {
        for (const char* standard : {"ByLayer", "ByBlock", "Continuous"})
            if (name.iCompare(OdString(standard)) == 0)
                return OdString(standard);
        return name;
    }

    OdDbObjectId lookUpName(int code, const OdString& given) {
        OdString name = given;
        repairName(name); // as the record's own name was
        // A layer, line type or text style named without a record (an R12 file leaves out the
        // line types it cannot describe) gets an empty one, so that the name stays with what uses it.
        switch (code) {
        case 8:
            return recordNamed(m_db->getLayerTableId(), OdDbLayerTableRecord::desc(), name, true);
        case 6:
            return recordNamed(m_db->getLinetypeTableId(), OdDbLinetypeTableRecord::desc(),
                               standardLinetype(name), true);
        case 7:
            return recordNamed(m_db->getTextStyleTableId(), OdDbTextStyleTableRecord::desc(), name, true);
        case 2:
            return blockForReference(name);
        case 3:
            return recordNamed(m_db->getDimStyleTableId(), OdDbDimStyleTableRecord::desc(), name, false);
        default:
            return OdDbObjectId();
        }
    }

    // ---- second pass -------------------------------------------------------------------------

    // Reading the groups of one object of many (a hatch of a million edges) tells the progress
    // of the objects' step as it goes, `object` of `objects` whose groups end about at `end`, so
    // that the window answers and Escape stops the read inside it too.
    struct Within {
        size_t object, objects, end;
    };
    std::vector<OdDbDxfGroup> groupsAt(size_t offset) { return groupsAt(offset, {0, 0, 0}); }
    std::vector<OdDbDxfGroup> groupsAt(size_t offset, const Within& within) {
        // The vector of the object read before, handed back by the filer, is read into group by
        // group: its groups' texts keep their storage, so that an object costs no allocation.
        std::vector<OdDbDxfGroup> groups = std::move(m_filer->writtenGroups());
        m_reader->seek(offset);
        const double span = within.end > offset ? double(within.end - offset) : 0.0;
        size_t count = 0;
        for (;; ++count) {
            m_answer.step();
            if (span > 0.0 && (count & 0xFFFF) == 0xFFFF)
                progress(kReading,
                         (double(within.object) + std::min(1.0, double(m_reader->tell() - offset) / span)) /
                             double(within.objects));
            if (count == groups.size()) {
                if (groups.size() == groups.capacity())
                    grow(groups, m_answer);
                groups.emplace_back();
            }
            if (!nextGroup(groups[count]) || (groups[count].code == 0 && count > 0))
                break;
        }
        groups.resize(count);
        return groups;
    }

    // Doubles the room of a list of groups, moving them over in steps that answer: the list of one
    // object of millions of groups (a polyline of a million vertices) would otherwise move hundreds
    // of megabytes at once, holding the window a second.
    static void grow(std::vector<OdDbDxfGroup>& groups, Answer& answer) {
        std::vector<OdDbDxfGroup> bigger;
        bigger.reserve(std::max<size_t>(64, 2 * groups.capacity()));
        for (OdDbDxfGroup& group : groups) {
            answer.step();
            bigger.emplace_back().swap(group);
        }
        groups.swap(bigger);
    }
    static void append(std::vector<OdDbDxfGroup>& groups, OdDbDxfGroup&& group, Answer& answer) {
        if (groups.size() == groups.capacity())
            grow(groups, answer);
        groups.push_back(std::move(group));
    }

    static void removeCode(std::vector<OdDbDxfGroup>& g, Answer& answer, int code, bool first = false) {
        for (auto it = g.begin() + 1; it != g.end(); ++it) {
            answer.step();
            if (it->code == 1001)
                return;
            if (it->code == code) {
                it = g.erase(it);
                if (first || it == g.end())
                    return;
                --it;
            }
        }
    }

    // Takes the application groups (102 lists such as reactors and the extension dictionary)
    // out of the object's groups; they are kept apart and written back by the writer.
    static std::vector<OdDbDxfGroup> takeAppGroups(std::vector<OdDbDxfGroup>& g, Answer& answer) {
        std::vector<OdDbDxfGroup> taken;
        int depth = 0;
        auto keep = g.begin();
        auto it = g.begin();
        for (; it != g.end() && it->code != 1001; ++it) {
            answer.step();
            bool app = it->code == 102 || depth > 0;
            if (it->code == 102)
                depth += it->text.find(u'{') == 0 ? 1 : (depth > 0 ? -1 : 0);
            if (app)
                taken.push_back(std::move(*it));
            else if (keep++ != it)
                *std::prev(keep) = std::move(*it);
        }
        if (taken.empty())
            return taken;
        keep = std::move(it, g.end(), keep);
        g.erase(keep, g.end());
        if (depth > 0) // a list without its end is dropped whole
            taken.clear();
        return taken;
    }

    // A record that gives its handle as 105 (a dimension style) has it put first, as the 5 the
    // object reads; a 5 of its own (the arrow block of a release 12 style) stays a value. A
    // dimension style of a file without handles gets an empty handle first, so that its 5 stays
    // the arrow block too.
    static void handleFrom105(std::vector<OdDbDxfGroup>& g, bool dimensionStyle) {
        for (size_t i = 1; i < g.size() && g[i].code != 1001; ++i)
            if (g[i].code == 105) {
                OdDbDxfGroup handle = std::move(g[i]);
                handle.code = 5;
                g.erase(g.begin() + static_cast<long>(i));
                g.insert(g.begin() + 1, std::move(handle));
                return;
            }
        if (dimensionStyle && !g.empty()) {
            OdDbDxfGroup none;
            none.code = 5;
            none.kind = OdDbDxfGroup::kHandle;
            g.insert(g.begin() + 1, std::move(none));
        }
    }

    // Puts groups of a file without subclass markers under the markers the class reads.
    static void addMarkers(std::vector<OdDbDxfGroup>& g, OdRxClass* cls, Answer& answer) {
        for (const OdDbDxfGroup& group : g) {
            answer.step();
            if (group.code == 100)
                return;
        }
        const std::vector<ProbeSection>& sections = probe(cls);
        if (sections.empty())
            return;
        std::vector<std::vector<OdDbDxfGroup>> parts(sections.size());
        std::vector<OdDbDxfGroup> head, tail;
        bool xdata = false;
        bool handle = false; // the first 5 is the handle; another is a value
        for (size_t i = 0; i < g.size(); ++i) {
            answer.step();
            OdDbDxfGroup& group = g[i];
            xdata = xdata || group.code == 1001;
            if (xdata) {
                append(tail, std::move(group), answer);
            } else if (i == 0 || (group.code == 5 && !handle) || group.code == 330) {
                handle = handle || group.code == 5;
                append(head, std::move(group), answer);
            } else {
                size_t s = sections.size() - 1;
                for (size_t k = 0; k < sections.size(); ++k)
                    if (sections[k].codes.count(group.code)) {
                        s = k;
                        break;
                    }
                append(parts[s], std::move(group), answer);
            }
        }
        g = std::move(head);
        for (size_t k = 0; k < sections.size(); ++k) {
            OdDbDxfGroup marker;
            marker.code = 100;
            marker.kind = OdDbDxfGroup::kString;
            marker.text = sections[k].marker;
            append(g, std::move(marker), answer);
            for (OdDbDxfGroup& group : parts[k])
                append(g, std::move(group), answer);
        }
        for (OdDbDxfGroup& group : tail)
            append(g, std::move(group), answer);
    }

    // Whether a section of the class (by its marker) reads the code.
    static bool claims(const std::vector<ProbeSection>& sections, const OdString& marker, int code) {
        for (const ProbeSection& s : sections)
            if (s.marker == marker && s.codes.count(code))
                return true;
        return false;
    }

    // Where a group that its own section does not read belongs: the entity section for the
    // common entity properties, the section that reads it for the groups of a table record;
    // null when it stays where it is.
    static const OdString* homeOf(const std::vector<ProbeSection>& sections, const OdString& marker, int code,
                                  bool isEntity) {
        if (claims(sections, marker, code))
            return nullptr;
        if (isEntity)
            return odDbIsCommonEntityCode(code) ? &ODDB_TEXT("AcDbEntity") : nullptr;
        // A record's data is its own class's, the last section: the record base section holds
        // the name alone.
        bool base = marker.isEmpty() || marker == ODDB_TEXT("AcDbSymbolTableRecord");
        return base && code != 2 && sections.size() > 1 ? &sections.back().marker : nullptr;
    }

    // Whether a group of [1, end) belongs to another section (see homeOf). Files mostly have
    // every group in place: the sections of the current marker are looked up once per marker.
    static bool anyMoves(const std::vector<OdDbDxfGroup>& g, size_t end,
                         const std::vector<ProbeSection>& sections, bool isEntity, Answer& answer) {
        static const OdString none;
        const OdString* marker = &none;
        const CodeSet* claimed = nullptr; // the one section of the marker, when it has one
        bool several = false;             // several sections have the marker: ask homeOf
        bool base = true;                 // the marker is the record base section's, or none
        auto enter = [&](const OdString& text) {
            marker = &text;
            claimed = nullptr;
            several = false;
            for (const ProbeSection& section : sections)
                if (section.marker == text) {
                    several = claimed != nullptr;
                    claimed = &section.codes;
                }
            base = text.isEmpty() || text == ODDB_TEXT("AcDbSymbolTableRecord");
        };
        enter(none);
        for (size_t i = 1; i < end; ++i) {
            answer.step();
            const int code = g[i].code;
            if (code == 100) {
                enter(g[i].text);
                continue;
            }
            if (code == 5 || code == 330)
                continue;
            if (several) {
                if (homeOf(sections, *marker, code, isEntity))
                    return true;
                continue;
            }
            if (claimed && claimed->count(code))
                continue;
            if (isEntity ? odDbIsCommonEntityCode(code) : base && code != 2 && sections.size() > 1)
                return true;
        }
        return false;
    }

    // Many programs write an entity's layer, colour, line type and the other common properties
    // after the subclass marker of the entity's kind, and some put a record's groups under the
    // record marker before its own: each such group is moved to the section that reads it,
    // so that it is read and written back once, in its place. Of an entity property given
    // twice, the last counts.
    static void regroup(std::vector<OdDbDxfGroup>& g, OdRxClass* cls, bool isEntity, Answer& answer) {
        const std::vector<ProbeSection>& sections = probe(cls);
        size_t end = 1;
        while (end < g.size() && g[end].code != 1001 && g[end].code != OdDbMemoryDxfFiler::kXDataStart)
            ++end;
        if (!anyMoves(g, end, sections, isEntity, answer))
            return;
        // The groups by section, the head (before the first marker) first.
        std::vector<std::pair<OdString, std::vector<OdDbDxfGroup>>> parts(1);
        std::vector<std::pair<const OdString*, OdDbDxfGroup>> moved;
        for (size_t i = 1; i < end; ++i) {
            answer.step();
            OdDbDxfGroup& group = g[i];
            if (group.code == 100) {
                parts.emplace_back(group.text, std::vector<OdDbDxfGroup>());
                continue;
            }
            const OdString* home = group.code == 5 || group.code == 330
                                       ? nullptr
                                       : homeOf(sections, parts.back().first, group.code, isEntity);
            if (home)
                moved.emplace_back(home, std::move(group));
            else
                parts.back().second.push_back(std::move(group));
        }
        if (isEntity) {
            auto entity = std::find_if(parts.begin() + 1, parts.end(),
                                       [](const auto& p) { return p.first == ODDB_TEXT("AcDbEntity"); });
            if (entity == parts.end())
                parts.insert(parts.begin() + 1, {ODDB_TEXT("AcDbEntity"), {}});
        }
        for (auto& m : moved)
            for (size_t k = 1; k < parts.size(); ++k)
                if (parts[k].first == *m.first) {
                    parts[k].second.push_back(std::move(m.second));
                    break;
                }
        if (isEntity)
            for (auto& p : parts)
                if (p.first == ODDB_TEXT("AcDbEntity"))
                    keepLastOfEach(p.second, answer);
        std::vector<OdDbDxfGroup> out;
        out.reserve(g.size() + 1);
        out.push_back(std::move(g[0]));
        for (size_t k = 0; k < parts.size(); ++k) {
            if (k > 0) {
                OdDbDxfGroup m;
                m.code = 100;
                m.kind = OdDbDxfGroup::kString;
                m.text = parts[k].first;
                out.push_back(std::move(m));
            }
            for (OdDbDxfGroup& group : parts[k].second) {
                answer.step();
                out.push_back(std::move(group));
            }
        }
        for (size_t i = end; i < g.size(); ++i)
            out.push_back(std::move(g[i]));
        g.swap(out);
    }

    // Of the common entity properties given more than once, only the last stays.
    static void keepLastOfEach(std::vector<OdDbDxfGroup>& section, Answer& answer) {
        std::set<int> seen;
        std::vector<OdDbDxfGroup> kept;
        for (auto it = section.rbegin(); it != section.rend(); ++it)
            if (answer.step(), !odDbIsCommonEntityCode(it->code) || seen.insert(it->code).second)
                kept.push_back(std::move(*it));
        section.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
    }

    // A record's name stands after the record marker, where the record class reads it.
    static void placeRecordName(std::vector<OdDbDxfGroup>& g) {
        size_t base = g.size(), name = g.size();
        for (size_t i = 0; i < g.size() && g[i].code != 1001; ++i) {
            if (g[i].code == 100 && g[i].text == ODDB_TEXT("AcDbSymbolTableRecord") && base == g.size())
                base = i;
            if (g[i].code == 2 && name == g.size())
                name = i;
        }
        if (base == g.size() || name == g.size() || name == base + 1)
            return;
        // Only the groups between the two places move, by one.
        const auto at = [&g](size_t i) { return g.begin() + static_cast<long>(i); };
        if (name > base)
            std::rotate(at(base + 1), at(name), at(name + 1));
        else
            std::rotate(at(name), at(name + 1), at(base + 1));
    }

    // The record keeps the name the first pass gave it.
    static void keepRecordName(std::vector<OdDbDxfGroup>& g, const OdString& name) {
        for (size_t i = 0; i < g.size() && g[i].code != 1001; ++i)
            if (g[i].code == 2) {
                if (!name.isEmpty())
                    g[i].text = name;
                return;
            }
    }

    // Values of the object that their 16-bit groups could not hold: counted, the first few kept
    // for the line that tells the user, and reported to the audit.
    void noteChangedValues(const Found& f, OdDbFileExtras& extras) {
        for (const OdDbMemoryDxfFiler::OutOfRange& value : m_filer->outOfRange()) {
            const OdString text =
                dxfNameOf(f) + OdString::formatted(u" group %d: %lld read as %d", value.code,
                                                   static_cast<long long>(value.value), int(value.read));
            ++extras.changedValues;
            if (extras.changedExamples.size() < 3)
                extras.changedExamples.push_back(text);
            report(dxfNameOf(f), text, OdString("Changed"));
        }
    }

    // An entity whose values make no shape it can draw is counted, the first few kept for the line
    // that tells the user: it is kept and written back, and not drawn.
    void noteShapeless(const Found& f, OdDbFileExtras& extras) {
        const OdDbEllipse* ellipse = OdDbEllipse::cast(f.object).get();
        const OdString why = ellipse ? ellipse->shapeFault() : OdString();
        if (why.isEmpty())
            return;
        ++extras.shapeless;
        if (extras.shapelessExamples.size() < 3)
            extras.shapelessExamples.push_back(dxfNameOf(f) + OdString(" ") +
                                               f.object->objectId().getHandle().ascii() + OdString(": ") +
                                               why);
    }

    void readObjects() {
        OdDbFileExtras* extras = OdDbFileAccess::extras(m_db, true);
        size_t done = 0;
        for (Found& f : m_found) {
            progress(kReading, ++done, m_found.size());
            if (!f.object)
                continue;
            passed(f.offset);
            const size_t end = done < m_found.size() ? m_found[done].offset : m_reader->size();
            std::vector<OdDbDxfGroup> g = groupsAt(f.offset, {done - 1, m_found.size(), end});
            if (dxfNameOf(f) == ODDB_TEXT("BLOCK") && f.section == kBlocks) {
                applyBlockBegin(f, g);
                readBlockBeginXData(f, std::move(g));
                continue;
            }
            std::vector<OdDbDxfGroup> appGroups = takeAppGroups(g, m_answer);
            if (!appGroups.empty())
                extras->appGroups[static_cast<OdUInt64>(f.object->objectId().getHandle())] =
                    std::move(appGroups);
            bool isRecord = f.object->isKindOf(OdDbSymbolTableRecord::desc());
            bool isEntity = f.object->isKindOf(OdDbEntity::desc());
            if (f.object->isKindOf(OdDbSymbolTable::desc()))
                removeCode(g, m_answer, 2, true);
            if (isRecord || isEntity)
                removeCode(g, m_answer, 330, true);
            if (isEntity)
                removeCode(g, m_answer, 67);
            if (isRecord)
                handleFrom105(g, f.object->isKindOf(OdDbDimStyleTableRecord::desc()));
            bool proxy =
                f.object->isKindOf(OdDbProxyObject::desc()) || f.object->isKindOf(OdDbProxyEntity::desc());
            if (!proxy) {
                addMarkers(g, f.object->isA(), m_answer);
                if (isRecord || isEntity)
                    regroup(g, f.object->isA(), isEntity, m_answer);
            }
            if (isRecord) {
                placeRecordName(g);
                keepRecordName(g, nameOf(f));
            }
            OdDbObjectId owner = f.object->ownerId();
            m_filer->startObject(std::move(g));
            m_filer->clearOutOfRange();
            try {
                f.object->dxfIn(m_filer);
            } catch (const OdError& e) {
                if (e.code() == eUserBreak) // Escape inside the object ends the whole read
                    throw;
                if (!tolerant())
                    throw OdError(e.code(), OdString("Object ") + f.object->objectId().getHandle().ascii() +
                                                OdString(" (") + dxfNameOf(f) + OdString("): ") +
                                                e.description());
                report(OdString(dxfNameOf(f)), e.description(), OdString("Read in part"));
            }
            if (isRecord || isEntity)
                f.object->setOwnerId(owner);
            noteChangedValues(f, *extras);
            noteShapeless(f, *extras);
            if (!proxy && !m_filer->unread().empty())
                extras->unread[static_cast<OdUInt64>(f.object->objectId().getHandle())] = m_filer->unread();
        }
        for (std::vector<OdDbDxfGroup>& entry : m_classes)
            extras->classes.push_back(std::move(entry));
    }

    void applyBlockBegin(Found& f, const std::vector<OdDbDxfGroup>& g) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(f.object);
        if (!block)
            return;
        for (const OdDbDxfGroup& group : g) {
            if (group.code == 1001)
                break;
            if (group.code == 10)
                block->setOrigin(OdGePoint3d(group.real[0], group.real[1], group.real[2]));
            else if (group.code == 1 && !group.text.isEmpty())
                block->setPathName(group.text);
            else if (group.code == 4)
                block->setComments(group.text);
        }
    }

    // The extended data of a BLOCK (files of release 12 have no block record to carry it) goes
    // to the block's begin, which writes it back; that of a section merged into the block joins
    // the begin of the first.
    void readBlockBeginXData(Found& f, std::vector<OdDbDxfGroup>&& g) {
        auto xdata =
            std::find_if(g.begin(), g.end(), [](const OdDbDxfGroup& group) { return group.code == 1001; });
        OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(f.object).get();
        if (!block || xdata == g.end())
            return;
        OdDbObjectPtr begin = block->openBlockBegin(OdDb::kForWrite);
        if (!begin)
            return;
        g.erase(g.begin() + 1, xdata);
        m_filer->startObject(std::move(g));
        try {
            begin->dxfIn(m_filer);
        } catch (const OdError& e) {
            if (e.code() == eUserBreak || !tolerant())
                throw;
            report(OdString("BLOCK"), e.description(), OdString("Extended data left out"));
        }
    }

    // Objects the program makes get handles from the file's seed on: handles below it may be
    // spoken for by the program that wrote the file. The file's own objects keep theirs. A seed
    // past any count of objects (damage) is not taken.
    void applyHandseed() {
        static const OdUInt64 kLargestSeed = OdUInt64(1) << 62;
        for (size_t i = 0; i + 1 < m_headerGroups.size(); ++i)
            if (m_headerGroups[i].code == 9 && m_headerGroups[i].text == ODDB_TEXT("$HANDSEED")) {
                const OdDbDxfGroup& value = m_headerGroups[i + 1];
                const OdUInt64 seed = value.code == 5 ? handleOf(value) : 0;
                if (seed > 0 && seed < kLargestSeed)
                    OdDbFileAccess::setHandseed(m_db, seed);
                return;
            }
    }

    void applyHeader() {
        OdDbFileExtras* extras = OdDbFileAccess::extras(m_db, true);
        for (size_t i = 0; i < m_headerGroups.size();) {
            const OdDbDxfGroup& nameGroup = m_headerGroups[i++];
            if (nameGroup.code != 9)
                continue;
            const auto first = m_headerGroups.begin() + static_cast<long>(i);
            while (i < m_headerGroups.size() && m_headerGroups[i].code != 9)
                ++i;
            const auto last = m_headerGroups.begin() + static_cast<long>(i);
            const OdString& name = nameGroup.text;
            if (first == last || name == ODDB_TEXT("$ACADVER") || name == ODDB_TEXT("$HANDSEED"))
                continue;
            // Every object the writer puts out has a handle: a kept "$HANDLING 0" would tell
            // readers to pass over them.
            if (name == ODDB_TEXT("$HANDLING") && first->kind == OdDbDxfGroup::kInt)
                first->integer = 1;
            // The values go to the filer in the vector it handed back, which keeps its storage.
            std::vector<OdDbDxfGroup> values = std::move(m_filer->writtenGroups());
            values.assign(first, last);
            m_filer->startObject(std::move(values));
            m_filer->nextItem();
            bool known = false;
            try {
                known = OdDbFileAccess::readHeaderVariable(m_db, name, m_filer);
            } catch (const OdError&) {
                report(name, OdString("Unreadable value"), OdString("Default"));
                known = true;
            }
            if (!known) {
                extras->headerGroups.push_back(nameGroup);
                extras->headerGroups.insert(extras->headerGroups.end(), first, last);
            }
        }
    }

    // ---- completion --------------------------------------------------------------------------

    OdDbObjectId ensureRecord(const OdDbObjectId& tableId, OdRxClass* cls, const char* name) {
        OdDbObjectId id = recordNamed(tableId, cls, OdString(name), false);
        if (id.isNull()) {
            id = recordNamed(tableId, cls, OdString(name), true);
            if (m_structured)
                report(OdString(name), OdString("Missing"), OdString("Created"));
        }
        return id;
    }

    void complete() {
        OdDb::DwgVersion version = m_dwgVersion != OdDb::kDHL_Unknown ? m_dwgVersion : m_fileVersion;
        OdDbFileAccess::setVersions(m_db, version);

        OdDbObjectId continuous =
            ensureRecord(m_db->getLinetypeTableId(), OdDbLinetypeTableRecord::desc(), "Continuous");
        ensureRecord(m_db->getLinetypeTableId(), OdDbLinetypeTableRecord::desc(), "ByBlock");
        OdDbObjectId byLayer =
            ensureRecord(m_db->getLinetypeTableId(), OdDbLinetypeTableRecord::desc(), "ByLayer");
        OdDbObjectId layer0 = ensureRecord(m_db->getLayerTableId(), OdDbLayerTableRecord::desc(), "0");
        OdDbObjectId standard =
            ensureRecord(m_db->getTextStyleTableId(), OdDbTextStyleTableRecord::desc(), "Standard");
        OdDbObjectId dimStandard =
            ensureRecord(m_db->getDimStyleTableId(), OdDbDimStyleTableRecord::desc(), "Standard");
        ensureRecord(m_db->getRegAppTableId(), OdDbRegAppTableRecord::desc(), "ACAD");
        OdDbObjectId active =
            ensureRecord(m_db->getViewportTableId(), OdDbViewportTableRecord::desc(), "*ACTIVE");
        (void)active;
        (void)continuous;

        if (m_db->getNamedObjectsDictionaryId().isNull()) {
            OdDbDictionaryPtr nod = OdDbDictionary::createObject();
            nod->disableUndoRecording(true);
            OdDbFileAccess::setNamedObjectsDictionaryId(m_db, m_db->addOdDbObject(nod));
            if (m_structured)
                report(OdString("Named objects dictionary"), OdString("Missing"), OdString("Created"));
        }
        ensureDictionary("ACAD_GROUP");
        ensureDictionary("ACAD_LAYOUT");
        oneLayoutPerBlock();
        OdDbObjectId model = blockNamed(OdString("*Model_Space"), true);
        OdDbObjectId paper = blockNamed(OdString("*Paper_Space"), true);
        OdDbObjectId modelLayout = ensureLayout(model, "Model", 0);
        OdDbObjectId paperLayout = ensureLayout(paper, "Layout1", 1);
        (void)modelLayout;
        OdDbFileAccess::setPaperLayoutId(m_db, paperLayout);

        // Header references that name nothing fall back to the standard records.
        auto valid = [](const OdDbObjectId& id) { return id.isValid() && !id.isErased(); };
        if (!valid(m_db->getCLAYER()))
            odDbSetFileHeader(&OdDbDatabase::getCLAYER, layer0, "CLAYER");
        if (!valid(m_db->getCELTYPE()))
            odDbSetFileHeader(&OdDbDatabase::getCELTYPE, byLayer, "CELTYPE");
        if (!valid(m_db->getTEXTSTYLE()))
            odDbSetFileHeader(&OdDbDatabase::getTEXTSTYLE, standard, "TEXTSTYLE");
        if (!valid(m_db->getDIMSTYLE()))
            odDbSetFileHeader(&OdDbDatabase::getDIMSTYLE, dimStandard, "DIMSTYLE");

        if (tolerant())
            auditEntities(layer0);
        for (Found& f : m_found)
            if (f.object)
                f.object->disableUndoRecording(false);
        m_found.clear();
        m_db->clearUndo();
    }

    void odDbSetFileHeader(OdDbObjectId (OdDbDatabase::*get)() const, const OdDbObjectId& value,
                           const char* name) {
        if (m_structured && !(m_db->*get)().isNull())
            report(OdString(name), OdString("Invalid reference"), OdString("Standard"));
        OdDbFileAccess::setHeaderId(m_db, name, value);
    }

    // An entry of the named objects dictionary that must be a dictionary.
    void ensureDictionary(const char* key) {
        OdDbDictionaryPtr nod =
            OdDbDictionary::cast(m_db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
        OdDbObjectId id = nod->getAt(OdString(key));
        if (!id.isNull() && OdDbDictionary::cast(id.openObject()))
            return;
        if (!id.isNull())
            report(OdString(key), OdString("Not a dictionary"), OdString("Replaced"));
        OdDbDictionaryPtr dict = OdDbDictionary::createObject();
        dict->disableUndoRecording(true);
        nod->setAt(OdString(key), dict);
    }

    // A block has one layout: the one the block links to, else the first that names it. Other
    // layouts of the same block are removed, since the program could show only one of them.
    void oneLayoutPerBlock() {
        OdDbDictionaryPtr layouts =
            OdDbDictionary::cast(m_db->getLayoutDictionaryId(true).openObject(OdDb::kForWrite));
        if (!layouts)
            return;
        std::map<OdDbObjectId, OdDbObjectId> holder; // block -> layout
        std::vector<std::pair<OdString, OdDbLayoutPtr>> entries;
        for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
            if (OdDbLayoutPtr l = OdDbLayout::cast(it->getObject()))
                entries.emplace_back(it->name(), l);
        for (const auto& e : entries) {
            OdDbObjectId blockId = e.second->getBlockTableRecordId();
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
            if (block && block->getLayoutId() == e.second->objectId())
                holder[blockId] = e.second->objectId();
        }
        for (const auto& e : entries) {
            OdDbObjectId blockId = e.second->getBlockTableRecordId();
            if (blockId.isNull())
                continue;
            auto it = holder.emplace(blockId, e.second->objectId()).first;
            if (it->second == e.second->objectId())
                continue;
            OdDbLayoutPtr kept = OdDbLayout::cast(it->second.openObject());
            report(OdString("Layout ") + e.first,
                   OdString("Block shared with layout ") + (kept ? kept->getLayoutName() : OdString()),
                   OdString("Removed"));
            layouts->remove(e.first);
            e.second->upgradeOpen();
            e.second->erase();
        }
    }

    OdDbObjectId ensureLayout(const OdDbObjectId& blockId, const char* name, OdInt16 tabOrder) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
        OdDbLayoutPtr layout = OdDbLayout::cast(block->getLayoutId().openObject(OdDb::kForWrite));
        if (layout && layout->getBlockTableRecordId().isNull())
            layout->setBlockTableRecordId(blockId); // a file that linked the block to it only
        if (layout && layout->getBlockTableRecordId() == blockId)
            return layout->objectId();
        OdDbDictionaryPtr layouts =
            OdDbDictionary::cast(m_db->getLayoutDictionaryId(true).openObject(OdDb::kForWrite));
        // A layout of the dictionary may point at the block while the block lacks the link.
        for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
            OdDbLayoutPtr l = OdDbLayout::cast(it->getObject());
            if (l && l->getBlockTableRecordId() == blockId) {
                block->setLayoutId(l->objectId());
                return l->objectId();
            }
        }
        OdString layoutName(name);
        for (int n = 2; layouts->has(layoutName); ++n)
            layoutName = OdString(name) + OdString::formatted(u"%d", n);
        OdDbLayoutPtr created = OdDbLayout::createObject();
        created->disableUndoRecording(true);
        created->setLayoutName(layoutName);
        created->setTabOrder(tabOrder);
        created->setBlockTableRecordId(blockId);
        OdDbObjectId id = layouts->setAt(layoutName, created);
        block->setLayoutId(id);
        if (m_structured)
            report(OdString("Layout ") + layoutName, OdString("Missing"), OdString("Created"));
        return id;
    }

    void auditEntities(const OdDbObjectId& layer0) {
        for (Found& f : m_found) {
            OdDbEntity* ent = f.object ? OdDbEntity::cast(f.object).get() : nullptr;
            if (!ent || ent->isErased())
                continue;
            if (!ent->layerId().isValid() || ent->layerId().isErased()) {
                report(ent->isA()->name() + OdString("(") + ent->objectId().getHandle().ascii() +
                           OdString(")"),
                       OdString("Layer missing"), OdString("Layer 0"));
                ent->setLayer(layer0);
            }
        }
    }

    OdDbDatabase* m_db;
    const OdDbFileReader::Options& m_options;
    Answer m_answer{m_options.answer};
    OdDbFileDxfFilerPtr m_filer;
    OdDbGroupReader* m_reader = nullptr;
    const char* m_base = nullptr;                     // of the data being parsed
    std::deque<Found, FoundAllocator<Found>> m_found; // a deque: no copies as it grows
    // By the index of a BLOCK in m_found: the handle of its ENDBLK, and the begin and end made.
    std::unordered_map<size_t, OdUInt64> m_blockEndHandles;
    std::unordered_map<size_t, std::pair<OdDbObjectId, OdDbObjectId>> m_blockMarkers;
    std::vector<OdString> m_names;
    std::vector<OdRxClass*> m_classOfType;
    std::map<OdDbObjectId, OdString> m_renamed; // record -> the name the file gave it
    // Block records by the exact name the file gave them, and those a BLOCK section filled.
    std::unordered_map<std::u16string, std::vector<OdDbObjectId>> m_blocksByFileName;
    // Per name given twice, the variant a record of that name tries first (see nameRecord).
    std::unordered_map<std::u16string, int> m_variantToTry;
    std::set<OdDbObjectId> m_filledBlocks;
    std::map<const OdDbObject*, OdDbObjectId> m_mergedTables; // a table given twice -> the first
    std::unordered_map<std::u16string, OdUInt32> m_nameIndex;
    OdUInt32 m_lastName = 0; // the name interned last, asked first
    // Records found by name, by group code (see byName).
    std::unordered_map<int, std::unordered_map<std::u16string, OdDbObjectId>> m_byName;
    std::vector<OdDbDxfGroup> m_headerGroups;
    std::vector<std::vector<OdDbDxfGroup>> m_classes;
    OdDb::DwgVersion m_fileVersion = OdDb::vAC09;
    OdDb::DwgVersion m_dwgVersion = OdDb::kDHL_Unknown;
    bool m_damagedEnd = false;
    bool m_framedEnd = false; // the data ends where the drawing file's framing says, with no end marker
    bool m_structured = false;
    bool m_escapedTexts = false; // texts of the drawing file's streams are in caret notation
};
} // namespace

OdDbFileReader::FileKind OdDbFileReader::kindOf(const char* data, size_t size) {
    if (size >= kBinaryHeaderSize && std::memcmp(data, kBinarySentinel, std::strlen(kBinarySentinel)) == 0)
        return kDxfBinary;
    if (OdDbDwgFileFormat::looksLikeDrawing(data, size))
        return kDwg;
    // Text DXF: the first line is a group code, 0 or the comment code 999.
    size_t i = 0;
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
        static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
        i = 3; // byte order mark
    while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    size_t start = i;
    while (i < size && data[i] >= '0' && data[i] <= '9')
        ++i;
    std::string code(data + start, i - start);
    while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r'))
        ++i;
    if ((code == "0" || code == "999") && i < size && data[i] == '\n')
        return kDxfText;
    return kUnknown;
}

OdDbFileReader::FileKind OdDbFileReader::kindOfName(const OdString& fileName) {
    int dot = fileName.reverseFind(u'.');
    int slash = std::max(fileName.reverseFind(u'/'), fileName.reverseFind(u'\\'));
    if (dot < 0 || dot < slash)
        return kUnknown;
    OdString ext = fileName.mid(dot + 1);
    if (ext.iCompare(OdString("dxf")) == 0)
        return kDxfText;
    if (ext.iCompare(OdString("dwg")) == 0 || ext.iCompare(OdString("dwt")) == 0)
        return kDwg;
    return kUnknown;
}

void OdDbFileReader::read(OdDbDatabase* db, const char* data, size_t size, const Options& options) {
    Reader reader(db, options);
    reader.run(data, size);
}

std::vector<OdString> OdDbFileReader::subclassMarkers(OdRxClass* cls) {
    std::vector<OdString> markers;
    if (cls)
        for (const ProbeSection& section : probe(cls))
            markers.push_back(section.marker);
    return markers;
}

void OdDbFileReader::arrangeFlatGroups(std::vector<OdDbDxfGroup>& g, OdRxClass* cls, bool isEntity) {
    if (g.empty() || !cls)
        return;
    static const std::function<void()> none;
    Reader::Answer answer(none);
    Reader::addMarkers(g, cls, answer);
    Reader::regroup(g, cls, isEntity, answer);
}
