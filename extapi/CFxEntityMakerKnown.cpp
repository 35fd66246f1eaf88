// The short way of the entity maker: a chain of a common kind that gives only groups whose setter
// is known, each at most once and in range, is made with the entity's setters, as a program
// makes the entity with the drawing calls. Reading it the general way (a copy of the chain, the
// DXF input of the object inside a transaction) costs ten times more for the same entity. Any
// other chain, and any chain while a sequence is pending, goes the general way, which also
// reports every fault: the short way refuses nothing, it only declines.

#include "CFxAPIImpl.h"
#include "CFxDatabase.h"
#include "CFxEntityMaker.h"
#include "OdDbLine.h"
#include "OdDbPoint.h"
#include "OdDbSymbolTable.h"
#include "kvt_resbufW.h"

#include <initializer_list>

namespace {

constexpr int kRtNorm = 5100;

// A group of a kind: its code, whether its value is a point (else a real) and what sets it on
// the new entity.
struct KnownGroup {
    short code;
    bool point;
    void (*set)(OdDbEntity* entity, const double* value);
};

// A kind: its DXF name (upper case), its class, the groups it knows and those it needs. The
// needed ones are those the general way refuses a chain without.
struct KnownKind {
    const char16_t* name;
    OdDbEntityPtr (*create)();
    std::initializer_list<KnownGroup> groups;
    std::initializer_list<short> needed;
};

OdGePoint3d Point(const double* v) {
    return OdGePoint3d(v[0], v[1], v[2]);
}

OdGeVector3d Vector(const double* v) {
    return OdGeVector3d(v[0], v[1], v[2]);
}

template <class T> T* As(OdDbEntity* entity) {
    return static_cast<T*>(entity);
}

const KnownKind kKnownKinds[] = {
    {u"LINE",
     [] { return OdDbEntityPtr(OdDbLine::createObject()); },
     {{10, true, [](OdDbEntity* e, const double* v) { As<OdDbLine>(e)->setStartPoint(Point(v)); }},
      {11, true, [](OdDbEntity* e, const double* v) { As<OdDbLine>(e)->setEndPoint(Point(v)); }},
      {39, false, [](OdDbEntity* e, const double* v) { As<OdDbLine>(e)->setThickness(*v); }},
      {210, true, [](OdDbEntity* e, const double* v) { As<OdDbLine>(e)->setNormal(Vector(v)); }}},
     {10, 11}},
    {u"POINT",
     [] { return OdDbEntityPtr(OdDbPoint::createObject()); },
     {{10, true, [](OdDbEntity* e, const double* v) { As<OdDbPoint>(e)->setPosition(Point(v)); }},
      {39, false, [](OdDbEntity* e, const double* v) { As<OdDbPoint>(e)->setThickness(*v); }},
      {210, true, [](OdDbEntity* e, const double* v) { As<OdDbPoint>(e)->setNormal(Vector(v)); }},
      {50, false, [](OdDbEntity* e, const double* v) { As<OdDbPoint>(e)->setEcsRotation(*v); }}},
     {10}},
};

// The codes of the groups every kind takes by name or number.
constexpr short kLayer = 8;
constexpr short kLinetype = 6;
constexpr short kColour = 62;
constexpr int kMostGroups = 16;

template <class Char> bool SameNameNoCase(const Char* text, const char16_t* name) {
    for (; *text && *name; ++text, ++name) {
        const int c = (*text >= 'a' && *text <= 'z') ? *text - 'a' + 'A' : *text;
        if (c != *name)
            return false;
    }
    return *text == 0 && *name == 0;
}

// A record name as the general way reads it; false for a text it would convert by code page.
bool PlainName(const char* text, OdString& name) {
    for (const char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) >= 0x80)
            return false;
    name = OdString(text);
    return true;
}

bool PlainName(const char16_t* text, OdString& name) {
    name = OdString(text);
    return true;
}

// The existing record of a table by name; null for none (a missing layer the general way makes).
template <class Char> OdDbObjectId ExistingRecord(const OdDbObjectId& tableId, const Char* text) {
    OdString name;
    if (!text || !*text || !PlainName(text, name))
        return OdDbObjectId();
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    return table ? table->getAt(name) : OdDbObjectId();
}

// What a known chain gives, read in full before anything goes into the drawing.
struct KnownChain {
    const KnownKind* kind = nullptr;
    // Only the first count entries are ever read: left unset, as clearing them costs every call.
    const double* values[kMostGroups];
    const KnownGroup* groups[kMostGroups];
    int count = 0;
    OdDbObjectId layer;
    OdDbObjectId linetype;
    int colour = -1;
};

// The kind a chain names; null for a chain the short way does not make. The chain's records and
// its name lie apart in memory, rarely in the cache: the next record is asked for while the name
// is compared.
template <class Record> const KnownKind* ReadKnownKind(const Record* chain) {
    if (!chain || chain->restype != 0 || !chain->value.string)
        return nullptr;
    __builtin_prefetch(chain->next);
    for (const KnownKind& kind : kKnownKinds)
        if (SameNameNoCase(chain->value.string, kind.name))
            return &kind;
    return nullptr;
}

// The groups after the kind's; each record asks for its follower before it is read.
template <class Record> bool ReadKnownGroups(const Record* chain, OdDbDatabase* db, KnownChain& known) {
    unsigned seen = 0; // by position of the group in the kind's list, then layer, line type, colour
    const unsigned kindGroups = static_cast<unsigned>(known.kind->groups.size());
    for (const Record* rb = chain->next; rb; rb = rb->next) {
        __builtin_prefetch(rb->next);
        unsigned bit = 0;
        if (rb->restype == kLayer) {
            known.layer = ExistingRecord(db->getLayerTableId(), rb->value.string);
            bit = 1u << kindGroups;
            if (known.layer.isNull())
                return false;
        } else if (rb->restype == kLinetype) {
            known.linetype = ExistingRecord(db->getLinetypeTableId(), rb->value.string);
            bit = 1u << (kindGroups + 1);
            if (known.linetype.isNull())
                return false;
        } else if (rb->restype == kColour) {
            known.colour = rb->value.shortValue;
            bit = 1u << (kindGroups + 2);
            if (known.colour < 0 || known.colour > kOdColorByLayer)
                return false;
        } else {
            unsigned at = 0;
            for (const KnownGroup& group : known.kind->groups) {
                if (group.code == rb->restype)
                    break;
                ++at;
            }
            if (at == kindGroups || known.count == kMostGroups)
                return false;
            bit = 1u << at;
            const KnownGroup* group = known.kind->groups.begin() + at;
            known.groups[known.count] = group;
            known.values[known.count] = group->point ? rb->value.point : &rb->value.real;
            ++known.count;
        }
        if (seen & bit)
            return false; // a group given twice: the general way decides which counts
        seen |= bit;
    }
    for (const short code : known.kind->needed) {
        bool given = false;
        for (int i = 0; i < known.count; ++i)
            given = given || known.groups[i]->code == code;
        if (!given)
            return false;
    }
    return true;
}

} // namespace

template <class Record>
bool CFxEntityMaker::MakeKnownEntityT(const Record* chain, int64_t* out, int& status) {
    CFxDatabase* db = m_api->GetDatabaseIfAny();
    KnownChain known;
    if (!db || (m_sequenceState & 0xFFF00) != 0 || !(known.kind = ReadKnownKind(chain)))
        return false;
    // The new entity is nobody's until it is appended: it is made with the drawing's defaults, and
    // the owner looked up, while the rest of the chain comes in from memory. A chain declined
    // after that only drops it.
    OdDbEntityPtr entity = known.kind->create();
    entity->setDatabaseDefaults(db);
    const OdDbObjectId spaceId = CurrentSpaceIdOf(db);
    if (!ReadKnownGroups(chain, db, known))
        return false;
    // Opened without the cast's second reference: the maker makes one entity per call.
    OdDbObjectPtr space;
    if (spaceId.openObject(space, OdDb::kForWrite) != eOk || !space ||
        !space->isKindOf(OdDbBlockTableRecord::desc()))
        return false;
    auto* owner = static_cast<OdDbBlockTableRecord*>(space.get());
    CFxAPIImpl::ClearErrorOf(*db);
    if (out)
        out[0] = out[1] = 0;
    m_api->StartUndoGroup();
    for (int i = 0; i < known.count; ++i)
        known.groups[i]->set(entity, known.values[i]);
    if (!known.layer.isNull())
        entity->setLayer(known.layer);
    if (!known.linetype.isNull())
        entity->setLinetype(known.linetype);
    if (known.colour >= 0)
        entity->setColorIndex(static_cast<OdInt16>(known.colour));
    const OdDbObjectId id = owner->appendOdDbEntity(entity);
    space.release();
    entity.release();
    m_sequenceState = kEntity;
    m_resultId = OdDbObjectId();
    status = out ? CFxAPI::GetEntityName(id, out) : kRtNorm;
    return true;
}

bool CFxEntityMaker::MakeKnownEntity(const kvt_resbufW* chain, int64_t* out, int& status) {
    return MakeKnownEntityT(chain, out, status);
}

bool CFxEntityMaker::MakeKnownEntity(const kvt_resbufA* chain, int64_t* out, int& status) {
    return MakeKnownEntityT(chain, out, status);
}
