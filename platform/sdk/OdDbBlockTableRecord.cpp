/*
 * Keeps a block's entities as an append-only list of ids and answers from it what the block draws,
 * where an entity stands and how to walk it. Iterators share the list with the record, which
 * copies it before an append if one still holds it. Positions come from a binary search while
 * handles ascend, otherwise from an index built on first use. The summary recurses through nested
 * inserts into their blocks' summaries and is kept per drawing version. The begin and end markers
 * are owned by the block but stay out of the list.
 */
#include "OdDbBlockTableRecord.h"

#include "OdDbAttribute.h"
#include "OdDbBlockBegin.h"
#include "OdDbBlockReference.h"
#include "OdDbDatabase.h"
#include "OdDbDrawnCount.h"
#include "OdGiSinkWorldDraw.h"
#include "OdDbSymbolTable.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <algorithm>

ODDB_DEFINE_MEMBERS(OdDbBlockTableRecord, OdDbSymbolTableRecord)
ODDB_DEFINE_FIELD_FILING(OdDbBlockTableRecord, OdDbSymbolTableRecord, "AcDbBlockTableRecord",
                         ODDB_BLOCK_FIELDS)
ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdDbObjectIterator, OdRxObject,
                                 OdRxObjectImpl<OdDbObjectIterator>::createObject())

bool OdDbBlockTableRecord::isAnonymous() const {
    // "*U12" passes, and so does a bare "*U", as the loop then has nothing to check;
    // "*Model_Space" fails at its third character, which is no digit.
    OdString name = getName();
    if (name.getLength() < 2 || name[0] != u'*')
        return false;
    for (int i = 2; i < name.getLength(); ++i)
        if (name[i] < u'0' || name[i] > u'9')
            return false;
    return true;
}

namespace {
// The entities of a block that inserts and tables show.
const OdDbDrawnCount kEntities("BLOCK", "entities an insert or a table shows");

// How deep summaries are being worked out inside each other, and whether one of them met the
// nesting limit: a summary cut short there is not kept, since the same block met nearer the top
// measures deeper.
int g_summaryDepth = 0;
bool g_summaryCut = false;

// Marks a summary in the making and counts its depth, also when an exception leaves.
class FxSummaryScope {
public:
    explicit FxSummaryScope(bool& summarizing) : m_summarizing(summarizing), m_outerCut(g_summaryCut) {
        m_summarizing = true;
        ++g_summaryDepth;
        g_summaryCut = false;
    }
    ~FxSummaryScope() {
        m_summarizing = false;
        --g_summaryDepth;
        g_summaryCut = g_summaryCut || m_outerCut;
    }
    FxSummaryScope(const FxSummaryScope&) = delete;
    FxSummaryScope& operator=(const FxSummaryScope&) = delete;

private:
    bool& m_summarizing;
    bool m_outerCut;
};
} // namespace

OdDbBlockSummary OdDbBlockTableRecord::summary() const {
    assertReadEnabled();
    OdDbDatabase* db = database();
    // The version is shifted by one so that 0 can mean nothing is kept. A record without a
    // database gets 0 and works its summary out on every call. The kept summary is looked up
    // before the nesting limit is tested, so a block already measured answers in full at any
    // depth.
    const OdUInt64 version = db ? db->blockDrawingVersion() + 1 : 0;
    if (version != 0 && m_summaryVersion == version)
        return m_summary;
    // The block is being measured further up the call chain. It adds an empty box and size 0 here,
    // though the insert that led back still counts itself and its attributes.
    if (m_summarizing)
        return OdDbBlockSummary();
    if (g_summaryDepth >= OdGiSinkWorldDraw::kMaxNesting) {
        g_summaryCut = true;
        return OdDbBlockSummary();
    }
    OdDbBlockSummary made;
    bool cut = false;
    kEntities.take(m_entities->ids.size());
    {
        FxSummaryScope scope(m_summarizing);
        // Three lines and an insert with two attributes, whose block has size 5, come to 3 + (5 +
        // 2 + 1) = 11. An entity without extents still counts in the size.
        for (const OdDbObjectId& id : m_entities->ids) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
            // As an insert draws them: its own attributes stand in for the definitions.
            if (entity.isNull() || entity->isErased() || entity->isKindOf(OdDbAttributeDefinition::desc()))
                continue;
            OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity);
            made.size = odSaturatingAdd(made.size, reference ? reference->drawnSize() : 1);
            OdGeExtents3d box;
            if (entity->getGeomExtents(box) == eOk)
                made.extents.addExt(box);
        }
        // Has to be read inside the scope. The constructor cleared the flag, so here it tells only
        // of blocks nested in this one; the destructor then merges in the outer value, which may
        // come from a sibling measured earlier. The merged flag also keeps the enclosing block
        // from storing a summary built on a shortened one.
        cut = g_summaryCut;
    }
    if (!cut) {
        m_summary = made;
        m_summaryVersion = version;
    }
    return made;
}

OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(OdDbEntity* entity) {
    if (!entity)
        throw OdError(eNullObjectPointer);
    if (entity->isDBRO())
        throw OdError(eAlreadyInDb);
    OdDbDatabase* db = database();
    if (!db)
        throw OdError(eNoDatabase);
    // The entity list is not part of the block's undo state: an undone append leaves the entity
    // erased, which iterators skip.
    assertWriteEnabled(false, false);
    // The database comes first, because the list needs the id it gives out. The checks above throw
    // before anything has changed.
    OdDbObjectId id = db->addOdDbObject(entity, objectId());
    appendEntityId(id);
    return id;
}

// Do not hold a reference from entityIds() across this call: the list may be replaced, or its
// vector may move as it grows.
void OdDbBlockTableRecord::appendEntityId(const OdDbObjectId& id) {
    // Iterators made before keep the list they were made with.
    if (m_entities.use_count() > 1)
        m_entities = std::make_shared<OdDbEntityIdList>(m_entities->ids);
    m_entities->append(id);
}

OdDbObjectIteratorPtr OdDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased) const {
    assertReadEnabled();
    OdDbObjectIteratorPtr it = OdRxObjectImpl<OdDbObjectIterator>::createObject();
    it->m_list = m_entities;
    it->start(atBeginning, skipErased);
    return it;
}

// Const callers can create the marker because the id members are mutable. A marker is made anew
// when its id is null or no longer valid. It is added to the database with this block as owner but
// not to the entity list, so iterators and the summary do not meet it. Outside a database the id
// is returned as it is.
OdDbObjectId OdDbBlockTableRecord::markerId(OdDbObjectId& member, OdRxClass* cls) const {
    assertReadEnabled();
    OdDbDatabase* db = isDBRO() ? database() : nullptr;
    if ((member.isNull() || !member.isValid()) && db) {
        OdDbEntityPtr marker = OdDbEntity::cast(cls->create());
        // Drawing files put them on layer "0", as programs that read them expect.
        marker->setDatabaseDefaults(db);
        OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
        if (layers && !layers->getAt(OdString("0")).isNull())
            marker->setLayer(layers->getAt(OdString("0")));
        member = db->addOdDbObject(marker, objectId());
    }
    return member;
}

OdDbObjectPtr OdDbBlockTableRecord::openBlockBegin(OdDb::OpenMode mode) const {
    // The second argument opens the marker even when it is erased.
    return markerId(m_blockBegin, OdDbBlockBegin::desc()).openObject(mode, true);
}

OdDbObjectPtr OdDbBlockTableRecord::openBlockEnd(OdDb::OpenMode mode) const {
    return markerId(m_blockEnd, OdDbBlockEnd::desc()).openObject(mode, true);
}

OdDbDatabase* OdDbBlockTableRecord::xrefDatabase(bool) const {
    assertReadEnabled();
    return static_cast<OdDbDatabase*>(m_xrefDatabase.get());
}

void OdDbBlockTableRecord::setXrefDatabase(OdDbDatabase* db) {
    assertWriteEnabled(false, false);
    m_xrefDatabase = db;
}

// ---------------------------------------------------------------------------------------------

void OdDbEntityIdList::append(const OdDbObjectId& id) {
    // Handles must rise strictly: an equal one also ends the ascending state, and nothing here
    // restores it.
    if (!ids.empty() && !(ids.back().getHandle() < id.getHandle()))
        ascendingHandles = false;
    // The size before the push is the new entity's position. Without an index nothing needs doing,
    // as indexOf builds it from the whole list.
    if (m_indexed)
        m_index.emplace(id.stub(), static_cast<long>(ids.size()));
    ids.push_back(id);
}

long OdDbBlockTableRecord::entityPosition(const OdDbObjectId& id) const {
    const std::vector<OdDbObjectId>& ids = m_entities->ids;
    if (id.isNull() || ids.empty())
        return -1;
    if (!m_entities->ascendingHandles)
        return m_entities->indexOf(id);
    const OdDbHandle handle = id.getHandle();
    const auto at =
        std::lower_bound(ids.begin(), ids.end(), handle,
                         [](const OdDbObjectId& s, const OdDbHandle& h) { return s.getHandle() < h; });
    // The search gives the first handle not below the one sought, so the id itself must still be
    // compared. With handles 10, 20, 30, asking for 20 gives 1, while 25 lands on 30, differs and
    // gives -1.
    return at != ids.end() && *at == id ? long(at - ids.begin()) : -1;
}

long OdDbEntityIdList::indexOf(const OdDbObjectId& id) const {
    if (!m_indexed) {
        m_index.clear();
        m_index.reserve(ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            m_index.emplace(ids[i].stub(), static_cast<long>(i));
        m_indexed = true;
    }
    const auto it = m_index.find(id.stub());
    return it == m_index.end() ? -1 : it->second;
}

// Stops at the first live entity in the given direction, or just outside the list, at -1 or at its
// size, which done() recognises. Without skipErased the position stays put.
void OdDbObjectIterator::skip(bool forward, bool skipErased) {
    while (!done() && skipErased) {
        const OdDbObjectId& id = ids()[static_cast<size_t>(m_index)];
        if (id.isValid() && !id.isErased())
            return;
        m_index += forward ? 1 : -1;
    }
}

void OdDbObjectIterator::start(bool atBeginning, bool skipErased) {
    m_index = atBeginning ? 0 : static_cast<long>(ids().size()) - 1;
    skip(atBeginning, skipErased);
}

bool OdDbObjectIterator::done() const {
    return m_index < 0 || m_index >= static_cast<long>(ids().size());
}

// Once past either end, stepping does nothing, even in the other direction; start or a seek brings
// the iterator back.
void OdDbObjectIterator::step(bool forward, bool skipErased) {
    if (done())
        return;
    m_index += forward ? 1 : -1;
    skip(forward, skipErased);
}

OdDbObjectId OdDbObjectIterator::objectId() const {
    return done() ? OdDbObjectId() : ids()[static_cast<size_t>(m_index)];
}

OdDbEntityPtr OdDbObjectIterator::entity(OdDb::OpenMode mode, bool openErased) const {
    if (done())
        throw OdError(eIteratorDone);
    return OdDbEntity::cast(objectId().openObject(mode, openErased));
}

bool OdDbObjectIterator::seek(const OdDbObjectId& id) {
    // Looks in the iterator's own list, so entities appended after a copy was made are not found.
    // An erased entity can be reached this way, and a failed seek leaves the position alone.
    const long at = m_list->indexOf(id);
    if (at < 0)
        return false;
    m_index = at;
    return true;
}

void OdDbObjectIterator::seekHandle(const OdDbHandle& bound, bool skipErased) {
    const std::vector<OdDbObjectId>& list = ids();
    if (m_list->ascendingHandles) {
        const auto at =
            std::lower_bound(list.begin(), list.end(), bound,
                             [](const OdDbObjectId& id, const OdDbHandle& h) { return id.getHandle() < h; });
        m_index = static_cast<long>(at - list.begin());
    } else {
        // Unsorted handles are walked in list order, and the first not below the bound wins, not
        // the smallest: with 30, 10, 20 and bound 15 the iterator stands on 30.
        m_index = 0;
        while (m_index < static_cast<long>(list.size()) &&
               list[static_cast<size_t>(m_index)].getHandle() < bound)
            ++m_index;
    }
    skip(true, skipErased);
}

bool OdDbBlockTableRecord::hasAttributeDefinitions() const {
    assertReadEnabled();
    for (const OdDbObjectId& id : m_entities->ids)
        if (OdDbAttributeDefinition::cast(id.openObject()))
            return true;
    return false;
}
