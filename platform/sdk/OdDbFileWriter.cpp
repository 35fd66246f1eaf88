#include "OdDbFileWriter.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDwgFileFormat.h"
#include "OdDbFileAccess.h"
#include "OdDbFieldIo.h"
#include "OdDbFileExtras.h"
#include "OdDbGroupStream.h"
#include "OdDbAttribute.h"
#include "OdDbProxyEntity.h"
#include "OdDbProxyObject.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTables.h"
#include "OdDbVertexList.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_set>

namespace {
const char kBinaryDxfSentinel[] = "AutoCAD Binary DXF\r\n\x1a";
const size_t kBinaryDxfSentinelSize = 22; // the text above and its terminating zero

// Classes that files list in their CLASSES section: DXF name, class name, whether entity.
struct ClassEntry {
    const char* dxfName;
    const char* className;
    bool isEntity;
};
const ClassEntry kClassEntries[] = {
    {"IMAGE", "AcDbRasterImage", true},
    {"IMAGEDEF", "AcDbRasterImageDef", false},
    {"TABLESTYLE", "AcDbTableStyle", false},
};

class Writer {
public:
    Writer(OdDbDatabase* db, OdDbGroupWriter::Format format, OdDb::DwgVersion version, int precision)
        : m_db(db), m_version(version), m_out(format, precision, version >= OdDb::vAC21),
          m_filer(OdDbFileDxfFiler::createNew(db)), m_extras(OdDbFileAccess::extras(db, false)) {
        m_nextHandle = static_cast<OdUInt64>(db->handseed());
        m_out.setCodePage(db->getDWGCODEPAGE());
        nameActiveSheet();
    }

    std::string& bytes() { return m_out.buffer(); }
    void escapeControls() { m_out.setEscapeControls(true); }
    // Hands the bytes written so far to `drain` whenever they reach a chunk, so that a large
    // drawing is never held whole in memory.
    void setDrain(std::function<void(std::string&)> drain) { m_drain = std::move(drain); }
    void drainAll() {
        if (m_drain && !bytes().empty())
            m_drain(bytes());
    }

    void header() {
        begin("HEADER");
        const char* text = OdDbDwgFileFormat::versionText(m_version);
        group(9, OdString("$ACADVER"));
        group(1, OdString(text));
        group(9, OdString("$HANDSEED"));
        m_out.writeHandle(5, handseedAfterWrite());
        OdDbFileAccess::writeHeader(m_db, m_filer);
        if (m_extras)
            for (const OdDbDxfGroup& g : m_extras->headerGroups)
                m_filer->writtenGroups().push_back(g);
        flush();
        end();
    }

    void classes() {
        begin("CLASSES");
        std::unordered_set<std::string> written;
        if (m_extras) {
            for (const auto& entry : m_extras->classes) {
                group(0, OdString("CLASS"));
                for (const OdDbDxfGroup& g : entry) {
                    m_out.write(g);
                    if (g.code == 1)
                        written.insert(g.text.upper().toUtf8());
                }
            }
        }
        for (const ClassEntry& c : kClassEntries) {
            if (written.count(c.dxfName))
                continue;
            group(0, OdString("CLASS"));
            group(1, OdString(c.dxfName));
            group(2, OdString(c.className));
            group(3, OdString("ISM"));
            m_out.writeInt(90, 0);
            m_out.writeInt(280, 0);
            m_out.writeInt(281, c.isEntity ? 1 : 0);
        }
        end();
    }

    void tables() {
        begin("TABLES");
        for (const OdDbFileAccess::TableSlot& slot : OdDbFileAccess::tableSlots()) {
            OdDbObjectId tableId = m_db->*(slot.member);
            OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
            if (!table)
                continue;
            // The table's name stands between its group 0 and its fields.
            group(0, OdString("TABLE"));
            group(2, OdString(slot.name));
            table->dxfOutFields(m_filer);
            finishObject(table);
            for (const OdDbObjectId& id : table->recordIds()) {
                OdDbObjectPtr rec = id.openObject();
                if (rec)
                    object(rec);
            }
            group(0, OdString("ENDTAB"));
        }
        end();
    }

    void blocks() {
        begin("BLOCKS");
        forEachBlock([&](OdDbBlockTableRecord* block) {
            bool layoutInEntities = isEntitiesBlock(block->objectId());
            // The block's own begin and end objects give their handles and layers; a block
            // without them gets fresh handles past the drawing's.
            OdDbEntityPtr beginObject = OdDbEntity::cast(block->blockBeginId().openObject());
            OdDbEntityPtr endObject = OdDbEntity::cast(block->blockEndId().openObject());
            OdUInt64 begin =
                beginObject ? static_cast<OdUInt64>(beginObject->objectId().getHandle()) : m_nextHandle++;
            OdUInt64 finish =
                endObject ? static_cast<OdUInt64>(endObject->objectId().getHandle()) : m_nextHandle++;
            const bool paper = block->objectId() == m_db->getPaperSpaceId();
            const OdString name = fileName(block);
            group(0, OdString("BLOCK"));
            m_out.writeHandle(5, begin);
            m_out.writeHandle(330, block->objectId().getHandle());
            group(100, OdString("AcDbEntity"));
            if (paper)
                m_out.writeInt(67, 1);
            group(8, layerOf(beginObject));
            group(100, OdString("AcDbBlockBegin"));
            group(2, name);
            int flags = (block->isAnonymous() ? 1 : 0) | (block->hasAttributeDefinitions() ? 2 : 0) |
                        (block->isFromExternalReference() ? 4 : 0) |
                        (block->isFromOverlayReference() ? 8 : 0);
            m_out.writeInt(70, flags);
            OdDbDxfGroup origin;
            origin.code = 10;
            origin.kind = OdDbDxfGroup::kPoint;
            origin.real[0] = block->origin().x;
            origin.real[1] = block->origin().y;
            origin.real[2] = block->origin().z;
            m_out.write(origin);
            group(3, name);
            group(1, block->pathName());
            if (!block->comments().isEmpty())
                group(4, block->comments());
            xdataOf(beginObject);
            if (!layoutInEntities)
                entitiesOf(block);
            group(0, OdString("ENDBLK"));
            m_out.writeHandle(5, finish);
            m_out.writeHandle(330, block->objectId().getHandle());
            group(100, OdString("AcDbEntity"));
            if (paper)
                m_out.writeInt(67, 1);
            group(8, layerOf(endObject));
            group(100, OdString("AcDbBlockEnd"));
            xdataOf(endObject);
        });
        end();
    }

    void entities() {
        begin("ENTITIES");
        for (const OdDbObjectId& id : {m_db->getModelSpaceId(), m_db->getPaperSpaceId()}) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
            if (block)
                entitiesOf(block);
        }
        end();
    }

    void objects() {
        begin("OBJECTS");
        OdDbObjectId root = m_db->getNamedObjectsDictionaryId();
        if (OdDbObjectPtr nod = root.openObject())
            object(nod);
        for (const OdDbObjectId& id : OdDbFileAccess::allObjects(m_db)) {
            if (id == root)
                continue;
            OdDbObjectPtr obj = id.openObject();
            if (!obj || obj->isKindOf(OdDbEntity::desc()) || obj->isKindOf(OdDbSymbolTable::desc()) ||
                obj->isKindOf(OdDbSymbolTableRecord::desc()))
                continue;
            object(obj);
        }
        end();
    }

    void endOfFile() { group(0, OdString("EOF")); }

private:
    void group(int code, const OdString& text) { m_out.writeString(code, text); }
    // The extended data of a block's begin or end.
    void xdataOf(const OdDbEntity* marker) {
        if (!marker)
            return;
        for (OdResBufPtr rb = marker->xData(); rb; rb = rb->next())
            odDbWriteResBufGroup(m_filer, rb);
        flush();
    }
    static OdString layerOf(const OdDbEntity* marker) {
        const OdString layer = marker ? marker->layer() : OdString();
        return layer.isEmpty() ? OdString("0") : layer;
    }
    void begin(const char* name) {
        group(0, OdString("SECTION"));
        group(2, OdString(name));
    }
    void end() { group(0, OdString("ENDSEC")); }

    // The handle seed the file announces: past every handle it holds, the handles that blocks()
    // gives the begin and end markers a block lacks included. Read back, the seed is where the
    // drawing's next handle stands, so that writing it again gives the same seed.
    OdUInt64 handseedAfterWrite() {
        OdUInt64 fresh = 0;
        forEachBlock([&](OdDbBlockTableRecord* block) {
            fresh += (OdDbEntity::cast(block->blockBeginId().openObject()) ? 0 : 1) +
                     (OdDbEntity::cast(block->blockEndId().openObject()) ? 0 : 1);
        });
        return m_nextHandle + fresh;
    }

    template <class F> void forEachBlock(F f) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_db->getBlockTableId().openObject());
        if (!table)
            return;
        for (const OdDbObjectId& id : table->recordIds()) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
            if (block)
                f(block.get());
        }
    }

    bool isEntitiesBlock(const OdDbObjectId& id) {
        return id == m_db->getModelSpaceId() || id == m_db->getPaperSpaceId();
    }

    // Files know the active sheet as the block "*Paper_Space": its objects stand in the ENTITIES
    // section, and readers file paper-space objects found there under the block of that name.
    // The drawing keeps the name with its first sheet, so while another sheet is active the two
    // blocks trade names in the file. Reading the file back makes that sheet the active one.
    void nameActiveSheet() {
        const OdDbObjectId active = m_db->getPaperSpaceId();
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_db->getBlockTableId().openObject());
        const OdDbObjectId named = table ? table->getAt(OdString("*Paper_Space")) : OdDbObjectId();
        OdDbBlockTableRecordPtr activeBlock = OdDbBlockTableRecord::cast(active.openObject());
        if (named.isNull() || activeBlock.isNull() || named == active)
            return;
        m_fileNames[static_cast<OdUInt64>(active.getHandle())] = OdString("*Paper_Space");
        m_fileNames[static_cast<OdUInt64>(named.getHandle())] = activeBlock->getName();
    }

    OdString fileName(const OdDbBlockTableRecord* block) const {
        auto it = m_fileNames.find(static_cast<OdUInt64>(block->objectId().getHandle()));
        return it == m_fileNames.end() ? block->getName() : it->second;
    }

    // Every sheet's objects are marked as paper space, wherever the file puts them.
    bool isSheetBlock(const OdDbBlockTableRecord* block) const {
        return block->objectId() == m_db->getPaperSpaceId() ||
               (block->isLayout() && block->objectId() != m_db->getModelSpaceId());
    }

    void entitiesOf(OdDbBlockTableRecord* block) {
        m_paperEntities = isSheetBlock(block);
        for (const OdDbObjectId& id : block->entityIds()) {
            OdDbObjectPtr ent = id.openObject();
            if (!ent)
                continue;
            object(ent);
            for (const OdDbObjectId& sub : odDbSubEntityIds(ent))
                if (OdDbObjectPtr subEntity = sub.openObject())
                    object(subEntity);
            for (const OdDbObjectId& sub : odDbAttributeFileIds(ent))
                if (OdDbObjectPtr attribute = sub.openObject())
                    object(attribute);
        }
        m_paperEntities = false;
    }

    void object(const OdDbObject* obj) {
        obj->dxfOut(m_filer);
        finishObject(obj);
        if (m_drain && bytes().size() >= kDrainChunk)
            drainAll();
    }

    static size_t findMarker(const std::vector<OdDbDxfGroup>& g, const char* marker, size_t from = 0) {
        for (size_t i = from; i < g.size(); ++i)
            if (g[i].code == 100 && g[i].text == OdString(marker))
                return i;
        return g.size();
    }

    // Where the section that starts before `from` ends: at the next subclass marker, the object an
    // entity embeds (101) or the extended data.
    static size_t nextSectionStart(const std::vector<OdDbDxfGroup>& g, size_t from) {
        for (size_t i = from; i < g.size(); ++i)
            if (g[i].code == 100 || g[i].code == 101 || g[i].code == OdDbMemoryDxfFiler::kXDataStart ||
                g[i].code == 1001)
                return i;
        return g.size();
    }

    static OdDbDxfGroup intGroup(int code, OdInt64 value) {
        OdDbDxfGroup g;
        g.code = static_cast<OdInt16>(code);
        g.kind = OdDbDxfGroup::kInt;
        g.integer = value;
        return g;
    }

    // Brings the object's groups into the form DXF files have, puts back what the file it came
    // from carried beyond its fields, and writes the groups out.
    void finishObject(const OdDbObject* obj) {
        std::vector<OdDbDxfGroup>& g = m_filer->writtenGroups();
        if (m_extras && obj->isDBRO()) {
            OdUInt64 handle = static_cast<OdUInt64>(obj->objectId().getHandle());
            auto it = m_extras->unread.find(handle);
            if (it != m_extras->unread.end())
                putBackUnread(g, it->second);
            auto app = m_extras->appGroups.find(handle);
            if (app != m_extras->appGroups.end())
                putBackAppGroups(g, app->second);
        }
        if (obj->isKindOf(OdDbSymbolTableRecord::desc())) {
            shapeRecord(obj, g);
            renameRecord(obj, g);
        }
        if (m_paperEntities && obj->isKindOf(OdDbEntity::desc())) {
            size_t at = findMarker(g, "AcDbEntity");
            if (at < g.size())
                g.insert(g.begin() + static_cast<long>(at) + 1, intGroup(67, 1));
        }
        for (const OdDbDxfGroup& group : g)
            m_out.write(group);
        g.clear();
    }

    // Records carry their name (2) and flags (70) right after their own class marker.
    static void shapeRecord(const OdDbObject* obj, std::vector<OdDbDxfGroup>& g) {
        size_t base = findMarker(g, "AcDbSymbolTableRecord");
        if (base >= g.size())
            return;
        size_t nameAt = base + 1;
        if (nameAt < g.size() && g[nameAt].code == 2) {
            OdDbDxfGroup name = g[nameAt];
            g.erase(g.begin() + static_cast<long>(nameAt));
            size_t own = nameAt < g.size() && g[nameAt].code == 100 ? nameAt + 1 : nameAt;
            g.insert(g.begin() + static_cast<long>(own), name);
            // The flags follow the name, also when the record's class left them to the end.
            size_t end = nextSectionStart(g, own + 1);
            OdDbDxfGroup flags = intGroup(70, 0);
            for (size_t i = own + 1; i < end; ++i)
                if (g[i].code == 70) {
                    flags = g[i];
                    g.erase(g.begin() + static_cast<long>(i));
                    break;
                }
            g.insert(g.begin() + static_cast<long>(own) + 1, flags);
        }
        if (obj->dxfName() == OdString("DIMSTYLE"))
            for (OdDbDxfGroup& group : g)
                if (group.code == 5) {
                    group.code = 105; // dimension styles carry their handle under 105
                    break;
                }
    }

    // A block that trades its name in the file (nameActiveSheet) carries the other name.
    void renameRecord(const OdDbObject* obj, std::vector<OdDbDxfGroup>& g) const {
        if (m_fileNames.empty() || !obj->isKindOf(OdDbBlockTableRecord::desc()))
            return;
        auto it = m_fileNames.find(static_cast<OdUInt64>(obj->objectId().getHandle()));
        if (it == m_fileNames.end())
            return;
        for (size_t i = findMarker(g, "AcDbSymbolTableRecord"); i < g.size(); ++i)
            if (g[i].code == 2) {
                g[i].text = it->second;
                return;
            }
    }

    static void putBackUnread(std::vector<OdDbDxfGroup>& g,
                              const std::vector<OdDbFileDxfFiler::Unread>& unread) {
        for (const OdDbFileDxfFiler::Unread& u : unread) {
            size_t at = nextSectionStart(g, 1);
            if (!u.marker.isEmpty()) {
                size_t marker = g.size();
                for (size_t i = 0; i < g.size(); ++i)
                    if (g[i].code == 100 && g[i].text == u.marker) {
                        marker = i;
                        break;
                    }
                if (marker == g.size()) {
                    // A subclass the object does not write: it goes before the extended data.
                    marker = xdataStart(g);
                    OdDbDxfGroup m;
                    m.code = 100;
                    m.kind = OdDbDxfGroup::kString;
                    m.text = u.marker;
                    g.insert(g.begin() + static_cast<long>(marker), m);
                }
                at = nextSectionStart(g, marker + 1);
            }
            g.insert(g.begin() + static_cast<long>(at), u.group);
        }
    }

    // Application lists stand right after the handle. References to objects that are gone are
    // left out, and a list left empty with them.
    void putBackAppGroups(std::vector<OdDbDxfGroup>& g, const std::vector<OdDbDxfGroup>& app) {
        std::vector<OdDbDxfGroup> live;
        size_t open = 0;
        for (const OdDbDxfGroup& group : app) {
            if (group.code == 102 && group.text.find(u'{') == 0) {
                open = live.size();
            } else if (group.code == 102) {
                if (live.size() == open + 1) { // nothing left in the list
                    live.pop_back();
                    continue;
                }
            } else if (odDbFlatType(group.code) == OdDbFlatType::kHandle && !liveHandle(group)) {
                continue;
            }
            live.push_back(group);
        }
        size_t at = 0;
        while (at < g.size() && g[at].code != 5)
            ++at;
        at = at < g.size() ? at + 1 : std::min<size_t>(1, g.size());
        g.insert(g.begin() + static_cast<long>(at), live.begin(), live.end());
    }

    bool liveHandle(const OdDbDxfGroup& group) const {
        OdDbHandle h = group.kind == OdDbDxfGroup::kString ? OdDbHandle(group.text)
                                                           : OdDbHandle(static_cast<OdUInt64>(group.integer));
        OdDbObjectId id = h.isNull() ? OdDbObjectId() : m_db->getOdDbObjectId(h);
        return id.isValid() && !id.isErased();
    }

    static size_t xdataStart(const std::vector<OdDbDxfGroup>& g) {
        for (size_t i = 0; i < g.size(); ++i)
            if (g[i].code == OdDbMemoryDxfFiler::kXDataStart || g[i].code == 1001)
                return i;
        return g.size();
    }

    void flush() {
        for (const OdDbDxfGroup& group : m_filer->writtenGroups())
            m_out.write(group);
        m_filer->writtenGroups().clear();
    }

    OdDbDatabase* m_db;
    OdDb::DwgVersion m_version;
    OdDbGroupWriter m_out;
    OdDbFileDxfFilerPtr m_filer;
    OdDbFileExtras* m_extras;
    static constexpr size_t kDrainChunk = 1 << 20;
    std::function<void(std::string&)> m_drain;
    OdUInt64 m_nextHandle = 1;
    bool m_paperEntities = false;
    // Blocks written under another name than their own, by handle.
    std::map<OdUInt64, OdString> m_fileNames;
};

// Writes the DXF file through `drain` (all of it into the returned string without one).
std::string dxfFile(OdDbDatabase* db, OdDb::DwgVersion version, int precision, bool binary,
                    std::function<void(std::string&)> drain = {}) {
    if (OdDbFileWriter::writableVersion(OdDb::kDxf, version) != version)
        throw OdError(eInvalidDwgVersion);
    Writer w(db, binary ? OdDbGroupWriter::kBinary : OdDbGroupWriter::kText, version, precision);
    // Room for a typical object, so that a large drawing is not copied as its text grows.
    w.bytes().reserve(drain ? (1 << 21) : OdDbFileAccess::objectCount(db) * 256 + 65536);
    w.setDrain(std::move(drain));
    if (binary)
        w.bytes().assign(kBinaryDxfSentinel, kBinaryDxfSentinelSize);
    w.header();
    w.classes();
    w.tables();
    w.blocks();
    w.entities();
    w.objects();
    w.endOfFile();
    w.drainAll();
    return std::move(w.bytes());
}

// Every part of a drawing file in section order: (section id, the writer's part).
const std::pair<OdDbDwgFileFormat::SectionId, void (Writer::*)()> kDwgParts[] = {
    {OdDbDwgFileFormat::kHeader, &Writer::header},     {OdDbDwgFileFormat::kClasses, &Writer::classes},
    {OdDbDwgFileFormat::kTables, &Writer::tables},     {OdDbDwgFileFormat::kBlocks, &Writer::blocks},
    {OdDbDwgFileFormat::kEntities, &Writer::entities}, {OdDbDwgFileFormat::kObjects, &Writer::objects},
};

bool hasPreview(OdDbDatabase* db, bool thumbnail) {
    return thumbnail && !db->thumbnailBitmap().empty();
}

bool isEncrypted(OdDbDatabase* db) {
    OdSecurityParams security;
    return db->securityParams(security) && (security.nFlags & OdSecurityParams::kEncryptData);
}

void putAll(OdStreamBuf* stream, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const OdUInt32 chunk = static_cast<OdUInt32>(std::min<size_t>(bytes.size() - done, 1u << 30));
        stream->putBytes(bytes.data() + done, chunk);
        done += chunk;
    }
}

// Raises when the reader would not take a section's bytes back as written.
void checkReadsBack(OdDbDatabase* db, OdDb::DwgVersion version, const std::string& bytes) {
    if (!OdDbFileWriter::readsBack(bytes, version >= OdDb::vAC21, db->getDWGCODEPAGE()))
        throw OdError(eInvalidInput, OdString("The drawing would not read back as it was written"));
}

// One section of a drawing file, its texts with control characters escaped; raises when the
// reader would not take it back as written.
std::string dwgSection(OdDbDatabase* db, OdDb::DwgVersion version, void (Writer::*part)()) {
    Writer w(db, OdDbGroupWriter::kBinary, version, -1);
    w.escapeControls();
    (w.*part)();
    checkReadsBack(db, version, w.bytes());
    return std::move(w.bytes());
}

// An unencrypted drawing file written section by section into a seekable stream: the header
// and section table are reserved, the sections streamed with their lengths and checksums
// counted, then the table is written in its place. A section goes out in chunks that end where
// an object ends, each checked to read back before it is written, so that saving holds no more
// than a chunk of the file in memory.
void streamDwgFile(OdDbDatabase* db, OdDb::DwgVersion version, bool thumbnail, OdStreamBuf* stream) {
    std::vector<OdDbDwgFileFormat::SectionEntry> table;
    const size_t count = std::size(kDwgParts) + (hasPreview(db, thumbnail) ? 1 : 0);
    const OdUInt64 start = stream->tell();
    putAll(stream, std::string(OdDbDwgFileFormat::plainHeaderSize(count), '\0'));
    auto put = [&table, stream](std::string& bytes) {
        OdDbDwgFileFormat::SectionEntry& entry = table.back();
        if (entry.length + bytes.size() > 0xFFFFFFF0u)
            throw OdError(eOutOfMemory);
        entry.crc = OdDbDwgFileFormat::crc32(bytes.data(), bytes.size(), entry.crc);
        entry.length += static_cast<OdUInt32>(bytes.size());
        putAll(stream, bytes);
        bytes.clear();
    };
    for (const auto& part : kDwgParts) {
        table.push_back({static_cast<OdUInt32>(part.first), 0, 0});
        Writer w(db, OdDbGroupWriter::kBinary, version, -1);
        w.escapeControls();
        w.bytes().reserve(2 << 20);
        w.setDrain([&](std::string& bytes) {
            checkReadsBack(db, version, bytes);
            put(bytes);
        });
        (w.*part.second)();
        w.drainAll();
    }
    if (hasPreview(db, thumbnail)) {
        table.push_back({static_cast<OdUInt32>(OdDbDwgFileFormat::kPreview), 0, 0});
        std::string preview(reinterpret_cast<const char*>(db->thumbnailBitmap().getPtr()),
                            db->thumbnailBitmap().size());
        put(preview);
    }
    const OdUInt64 end = stream->tell();
    stream->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
    putAll(stream, OdDbDwgFileFormat::plainHeader(version, table));
    stream->seek(static_cast<OdInt64>(end), OdDb::kSeekFromStart);
}

std::string dwgFile(OdDbDatabase* db, OdDb::DwgVersion version, bool thumbnail) {
    if (OdDbFileWriter::writableVersion(OdDb::kDwg, version) != version)
        throw OdError(eInvalidDwgVersion);
    std::vector<OdDbDwgFileFormat::Section> sections;
    auto section = [&](OdDbDwgFileFormat::SectionId id, void (Writer::*part)()) {
        OdDbDwgFileFormat::Section s;
        s.id = id;
        s.bytes = dwgSection(db, version, part);
        sections.push_back(std::move(s));
    };
    for (const auto& part : kDwgParts)
        section(part.first, part.second);
    if (hasPreview(db, thumbnail)) {
        OdDbDwgFileFormat::Section s;
        s.id = OdDbDwgFileFormat::kPreview;
        s.bytes.assign(reinterpret_cast<const char*>(db->thumbnailBitmap().getPtr()),
                       db->thumbnailBitmap().size());
        sections.push_back(std::move(s));
    }
    OdSecurityParams security;
    OdString password;
    if (db->securityParams(security) && (security.nFlags & OdSecurityParams::kEncryptData))
        password = security.password;
    return OdDbDwgFileFormat::pack(version, sections, password);
}
} // namespace

bool OdDbFileWriter::readsBack(const std::string& stream, bool utf8, OdCodePageId codePage) {
    OdDbGroupReader reader(stream.data(), stream.size(), OdDbGroupReader::kBinary);
    reader.setUnescapeControls(true);
    reader.setUtf8(utf8);
    reader.setCodePage(codePage);
    OdDbGroupWriter again(OdDbGroupWriter::kBinary, -1, utf8);
    again.setEscapeControls(true);
    again.setCodePage(codePage);
    OdDbDxfGroup g;
    try {
        // Flat groups, every value decoded: points are not joined, so nothing is reshaped. The
        // groups written again are compared with the stream as a whole at the end; a stream
        // that reads as more than it holds stops at once.
        while (reader.skim(g, [](int) { return true; })) {
            again.write(g);
            if (again.size() > stream.size())
                return false;
        }
    } catch (const OdError&) {
        return false;
    }
    return again.buffer() == stream;
}

OdDb::DwgVersion OdDbFileWriter::writableVersion(OdDb::SaveType type, OdDb::DwgVersion wanted) {
    // DXF files of version R12 have another structure (no handles, no subclasses, no objects):
    // this SDK does not write them.
    const OdDb::DwgVersion oldest = type == OdDb::kDwg ? OdDb::vAC09 : OdDb::vAC12;
    if (wanted > OdDb::kDHL_Unknown && wanted < oldest)
        return oldest;
    return OdDbDwgFileFormat::versionText(wanted) ? wanted : OdDb::kDHL_CURRENT;
}

std::string OdDbFileWriter::write(OdDbDatabase* db, OdDb::SaveType type, OdDb::DwgVersion version,
                                  bool saveThumbnail, int precision) {
    switch (type) {
    case OdDb::kDwg:
        return dwgFile(db, version, saveThumbnail);
    case OdDb::kDxf:
        return dxfFile(db, version, precision, false);
    case OdDb::kDxb:
        return dxfFile(db, version, precision, true);
    }
    throw OdError(eInvalidInput);
}

void OdDbFileWriter::write(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType type,
                           OdDb::DwgVersion version, bool saveThumbnail, int precision) {
    auto toStream = [stream](std::string& bytes) {
        putAll(stream, bytes);
        bytes.clear();
    };
    switch (type) {
    case OdDb::kDwg:
        if (OdDbFileWriter::writableVersion(OdDb::kDwg, version) != version)
            throw OdError(eInvalidDwgVersion);
        // An encrypted file is ciphered whole.
        if (isEncrypted(db))
            putAll(stream, dwgFile(db, version, saveThumbnail));
        else
            streamDwgFile(db, version, saveThumbnail, stream);
        return;
    case OdDb::kDxf:
        dxfFile(db, version, precision, false, toStream);
        return;
    case OdDb::kDxb:
        dxfFile(db, version, precision, true, toStream);
        return;
    }
    throw OdError(eInvalidInput);
}
