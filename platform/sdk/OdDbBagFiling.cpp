#include "OdDbBagFiling.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbFileDxfFiler.h"
#include "OdDbFileReader.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbProxyEntity.h"
#include "OdDbProxyObject.h"
#include "OdDbSymbolTable.h"
#include "OdDxfCode.h"
#include "OdRxObjectImpl.h"

#include <cmath>
#include <map>
#include <set>

namespace {

bool isCode(const OdDbDxfGroup& g, int code) {
    return g.code == code;
}

// The table whose records a reference under a text code names.
OdDbObjectId tableOfNameCode(OdDbDatabase* db, int code) {
    switch (code) {
    case 8:
        return db->getLayerTableId();
    case 6:
        return db->getLinetypeTableId();
    case 7:
        return db->getTextStyleTableId();
    case 2:
        return db->getBlockTableId();
    case 3:
        return db->getDimStyleTableId();
    default:
        return OdDbObjectId();
    }
}

// The record a name stands for. A layer that is missing is made, as drawing programs do for an
// object put on a new layer.
OdDbObjectId recordByName(OdDbDatabase* db, int code, const OdString& name) {
    if (!db || name.isEmpty())
        return OdDbObjectId();
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableOfNameCode(db, code).openObject());
    if (!table)
        return OdDbObjectId();
    OdDbObjectId id = table->getAt(name);
    if (!id.isNull() || code != 8)
        return id;
    table->upgradeOpen();
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return table->add(layer);
}

// The in-memory filer an object reads a chain's groups from: names under text codes are
// turned into the records they name.
class ChainGroupsFiler : public OdDbMemoryDxfFiler {
public:
    OdDbObjectId rdObjectId() override {
        const OdDbDxfGroup& g = current();
        if (g.kind == OdDbDxfGroup::kString)
            return recordByName(database(), g.code, g.text);
        return OdDbMemoryDxfFiler::rdObjectId();
    }
};

// One group of the bag, read by the value type of its code; false for a code without one.
bool readGroup(OdDbDxfFiler* bag, int code, OdDbDxfGroup& g) {
    g.code = static_cast<OdInt16>(code);
    if (code == OdDbMemoryDxfFiler::kXDataStart) {
        g.kind = OdDbDxfGroup::kNone;
        return true;
    }
    switch (OdDxfCode::_getType(code)) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName:
        g.kind = OdDbDxfGroup::kString;
        g.text = bag->rdString();
        return true;
    case OdDxfCode::Bool:
    case OdDxfCode::Integer16:
        g.kind = OdDbDxfGroup::kInt;
        g.integer = bag->rdInt16();
        return true;
    case OdDxfCode::Integer8:
        g.kind = OdDbDxfGroup::kInt;
        g.integer = bag->rdInt8();
        return true;
    case OdDxfCode::Integer32:
        g.kind = OdDbDxfGroup::kInt;
        g.integer = bag->rdInt32();
        return true;
    case OdDxfCode::Integer64:
        g.kind = OdDbDxfGroup::kInt;
        g.integer = bag->rdInt64();
        return true;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
        g.kind = OdDbDxfGroup::kDouble;
        g.real[0] = bag->rdDouble();
        return true;
    case OdDxfCode::Point: {
        g.kind = OdDbDxfGroup::kPoint;
        const OdGePoint3d p = bag->rdPoint3d();
        g.real[0] = p.x;
        g.real[1] = p.y;
        g.real[2] = p.z;
        return true;
    }
    case OdDxfCode::Handle:
        g.kind = OdDbDxfGroup::kHandle;
        g.integer = static_cast<OdInt64>(static_cast<OdUInt64>(bag->rdHandle()));
        return true;
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
        g.kind = OdDbDxfGroup::kObjectId;
        g.id = bag->rdObjectId();
        return true;
    case OdDxfCode::BinaryChunk:
        g.kind = OdDbDxfGroup::kBinary;
        g.binary = bag->rdBinaryChunk();
        return true;
    default:
        return false;
    }
}

// Whether the code is the x of a point whose y and z an old version gives under code + 10 and
// code + 20.
bool isSplitPointCode(int code) {
    return OdDxfCode::_getType(code) == OdDxfCode::Point;
}

// Joins split coordinates: a point group takes the y and z groups that follow it.
void joinCoordinates(std::vector<OdDbDxfGroup>& g) {
    std::vector<OdDbDxfGroup> joined;
    joined.reserve(g.size());
    for (size_t i = 0; i < g.size(); ++i) {
        OdDbDxfGroup group = g[i];
        if (isSplitPointCode(group.code)) {
            for (int axis = 1; axis <= 2 && i + 1 < g.size(); ++axis) {
                const OdDbDxfGroup& next = g[i + 1];
                if (next.code != group.code + 10 * axis || next.kind != OdDbDxfGroup::kDouble)
                    break;
                group.real[axis] = next.real[0];
                ++i;
            }
        }
        joined.push_back(group);
    }
    g.swap(joined);
}

// A chain of the old flat form names only the groups it changes: the object's other groups keep
// their values (a code the chain gives replaces every group of that code).
void keepUnnamedGroups(const OdDbObject* object, std::vector<OdDbDxfGroup>& data) {
    OdDbMemoryDxfFilerPtr current = OdDbMemoryDxfFiler::createNew(object->database());
    object->dxfOutFields(current);
    std::set<int> given;
    for (const OdDbDxfGroup& group : data)
        given.insert(group.code);
    for (const OdDbDxfGroup& group : current->groups())
        if (group.code != 100 && group.code != 5 && group.code != 330 && !given.count(group.code))
            data.push_back(group);
}

std::vector<OdString> markersOf(const std::vector<OdDbDxfGroup>& g);

// An object of a kind kept as the groups a file gave it takes a change where those groups stand.
// A full chain (with markers) must have the object's own markers and replaces its groups as it
// comes. A flat chain names only what it changes: each code it gives replaces the object's
// groups of that code in their places, and a code the object lacks is added after them (an
// entity places its common properties where files have them when it reads the groups).
std::vector<OdDbDxfGroup> keptGroupsChanged(const OdDbObject* object, const std::vector<OdDbDxfGroup>& given,
                                            bool flat) {
    OdDbMemoryDxfFilerPtr current = OdDbMemoryDxfFiler::createNew(object->database());
    object->dxfOutFields(current);
    std::vector<OdDbDxfGroup> kept;
    for (const OdDbDxfGroup& group : current->groups())
        if (group.code != 5 && group.code != 330)
            kept.push_back(group);
    if (!flat) {
        if (markersOf(given) != markersOf(kept))
            throw OdError(eBadDxfSequence);
        return given;
    }
    std::map<int, std::vector<const OdDbDxfGroup*>> byCode;
    for (const OdDbDxfGroup& group : given)
        byCode[group.code].push_back(&group);
    std::map<int, size_t> used;
    std::vector<OdDbDxfGroup> changed;
    for (const OdDbDxfGroup& group : kept) {
        const auto replacing = byCode.find(group.code);
        if (group.code == 100 || replacing == byCode.end()) {
            changed.push_back(group);
            continue;
        }
        size_t& n = used[group.code];
        if (n < replacing->second.size())
            changed.push_back(*replacing->second[n++]);
    }
    std::map<int, size_t> placed;
    for (const OdDbDxfGroup& group : given) {
        size_t& seen = placed[group.code];
        if (seen++ >= used[group.code])
            changed.push_back(group);
    }
    return changed;
}

std::vector<OdString> markersOf(const std::vector<OdDbDxfGroup>& g) {
    std::vector<OdString> markers;
    for (const OdDbDxfGroup& group : g)
        if (group.code == 100)
            markers.push_back(group.text);
    return markers;
}

void checkRegisteredApps(OdDbDatabase* db, const std::vector<OdDbDxfGroup>& xdata) {
    if (!db)
        return;
    OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(db->getRegAppTableId().openObject());
    for (const OdDbDxfGroup& group : xdata)
        if (group.code == 1001 && (!apps || !apps->has(group.text)))
            throw OdError(eInvalidRegApp);
}

// An integer group by the value type of its code.
void writeInt(OdDbDxfFiler* bag, int code, OdInt64 value) {
    switch (OdDxfCode::_getType(code)) {
    case OdDxfCode::Bool:
        bag->wrBool(code, value != 0);
        return;
    case OdDxfCode::Integer8:
        bag->wrInt8(code, static_cast<OdInt8>(value));
        return;
    case OdDxfCode::Integer16:
        bag->wrInt16(code, static_cast<OdInt16>(value));
        return;
    case OdDxfCode::Integer64:
        bag->wrInt64(code, value);
        return;
    default:
        bag->wrInt32(code, static_cast<OdInt32>(value));
        return;
    }
}

void writeReal(OdDbDxfFiler* bag, int code, double value) {
    if (OdDxfCode::_getType(code) == OdDxfCode::Angle)
        bag->wrAngle(code, value);
    else
        bag->wrDouble(code, value);
}

// A reference under a text code goes as its record's name.
void writeObjectId(OdDbDxfFiler* bag, int code, const OdDbObjectId& id) {
    if (odDbIsNameCode(code)) {
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
        if (record)
            bag->wrString(code, record->getName());
        return;
    }
    bag->wrObjectId(code, id);
}

// Writes one group of the object into the bag by the value type of its code.
void writeGroup(OdDbDxfFiler* bag, const OdDbDxfGroup& g) {
    switch (g.kind) {
    case OdDbDxfGroup::kNone:
        if (g.code == OdDbMemoryDxfFiler::kXDataStart)
            bag->writeXDataStart();
        return;
    case OdDbDxfGroup::kString:
        bag->wrString(g.code, g.text);
        return;
    case OdDbDxfGroup::kInt:
        writeInt(bag, g.code, g.integer);
        return;
    case OdDbDxfGroup::kDouble:
        writeReal(bag, g.code, g.real[0]);
        return;
    case OdDbDxfGroup::kPoint:
        if (g.integer == 2)
            bag->wrPoint2d(g.code, OdGePoint2d(g.real[0], g.real[1]));
        else
            bag->wrPoint3d(g.code, OdGePoint3d(g.real[0], g.real[1], g.real[2]));
        return;
    case OdDbDxfGroup::kHandle:
        bag->wrHandle(g.code, OdDbHandle(static_cast<OdUInt64>(g.integer)));
        return;
    case OdDbDxfGroup::kObjectId:
        writeObjectId(bag, g.code, g.id);
        return;
    case OdDbDxfGroup::kBinary:
        bag->wrBinaryChunk(g.code, g.binary);
        return;
    }
}

OdDbDxfGroup intGroup(int code, OdInt64 value) {
    OdDbDxfGroup g;
    g.code = static_cast<OdInt16>(code);
    g.kind = OdDbDxfGroup::kInt;
    g.integer = value;
    return g;
}

// Whether an entity group holds the value that a chain leaves out unless defaults are asked.
bool holdsEntityDefault(const OdDbDxfGroup& g) {
    switch (g.code) {
    case 62:
        return g.kind == OdDbDxfGroup::kInt && g.integer == kOdColorByLayer;
    case 370:
        return g.kind == OdDbDxfGroup::kInt && g.integer == OdDb::kLnWtByLayer;
    case 48:
        return g.kind == OdDbDxfGroup::kDouble && g.real[0] == 1.0;
    case 39:
        return g.kind == OdDbDxfGroup::kDouble && g.real[0] == 0.0;
    case 210:
        return g.kind == OdDbDxfGroup::kPoint && g.real[0] == 0.0 && g.real[1] == 0.0 && g.real[2] == 1.0;
    case 6: {
        if (g.kind != OdDbDxfGroup::kObjectId)
            return false;
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(g.id.openObject());
        return record && record->getName().iCompare(OdString("BYLAYER")) == 0;
    }
    default:
        return false;
    }
}

bool inPaperSpace(const OdDbEntity* entity) {
    OdDbDatabase* db = entity->database();
    if (!db || entity->ownerId() == db->getModelSpaceId())
        return false;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(entity->ownerId().openObject());
    return block && block->isLayout();
}

// A chain leaves out the entity properties that hold their defaults; with defaults asked, it
// gives every one of them: paper space flag, line type BYLAYER and visibility besides the
// groups the entity writes anyway.
void applyEntityDefaults(std::vector<OdDbDxfGroup>& g, const OdDbEntity* entity, bool withDefaults) {
    if (!withDefaults) {
        g.erase(std::remove_if(g.begin(), g.end(), holdsEntityDefault), g.end());
        return;
    }
    for (OdDbDxfGroup& group : g)
        if (group.code == 6 && holdsEntityDefault(group)) {
            group.kind = OdDbDxfGroup::kString;
            group.text = OdString("BYLAYER");
        }
    auto section = std::find_if(g.begin(), g.end(), [](const OdDbDxfGroup& x) {
        return x.code == 100 && x.text == OdString("AcDbEntity");
    });
    if (section == g.end())
        return;
    const size_t start = static_cast<size_t>(section - g.begin()) + 1;
    g.insert(g.begin() + static_cast<std::ptrdiff_t>(start), intGroup(67, inPaperSpace(entity) ? 1 : 0));
    size_t end = start + 1;
    while (end < g.size() && g[end].code != 100)
        ++end;
    std::vector<OdDbDxfGroup> added;
    const auto from = g.begin() + static_cast<std::ptrdiff_t>(start);
    const auto to = g.begin() + static_cast<std::ptrdiff_t>(end);
    if (std::none_of(from, to, [](const OdDbDxfGroup& x) { return isCode(x, 6); })) {
        OdDbDxfGroup lineType;
        lineType.code = 6;
        lineType.kind = OdDbDxfGroup::kString;
        lineType.text = OdString("BYLAYER");
        added.push_back(lineType);
    }
    if (std::none_of(from, to, [](const OdDbDxfGroup& x) { return isCode(x, 60); }))
        added.push_back(intGroup(60, 0)); // a hidden entity wrote its own
    g.insert(g.begin() + static_cast<std::ptrdiff_t>(end), added.begin(), added.end());
}

// Writes an object's groups straight on into a bag that leaves the entity defaults out: the
// groups, value kinds and order that the in-memory list of them gives, without the list and its
// copies of every text. It answers as that list's filer does, so objects write the same groups.
class DefaultsDroppingFiler : public OdDbMemoryDxfFiler {
public:
    DefaultsDroppingFiler(OdDbDxfFiler* bag, OdDbDatabase* db, bool entity) : m_bag(bag), m_entity(entity) {
        setDatabase(db);
        setFilerType(OdDbDwgFiler::kCopyFiler);
    }

    void wrString(int code, const OdString& value) override { m_bag->wrString(code, value); }
    void wrBool(int code, bool value) override { wrInteger(code, value ? 1 : 0); }
    void wrInt8(int code, OdInt8 value) override { wrInteger(code, value); }
    void wrInt16(int code, OdInt16 value) override { wrInteger(code, value); }
    void wrInt32(int code, OdInt32 value) override { wrInteger(code, value); }
    void wrInt64(int code, OdInt64 value) override { wrInteger(code, value); }
    void wrHandle(int code, const OdDbHandle& value) override { m_bag->wrHandle(code, value); }
    void wrObjectId(int code, const OdDbObjectId& value) override {
        if (value.isNull() || (mayHoldDefault(code) && dropped(objectIdGroup(code, value))))
            return;
        writeObjectId(m_bag, code, value);
    }
    void wrDouble(int code, double value, int = kDfltPrec) override {
        if (mayHoldDefault(code)) {
            OdDbDxfGroup g;
            g.code = static_cast<OdInt16>(code);
            g.kind = OdDbDxfGroup::kDouble;
            g.real[0] = value;
            if (dropped(g))
                return;
        }
        writeReal(m_bag, code, value);
    }
    void wrPoint2d(int code, const OdGePoint2d& v, int = kDfltPrec) override {
        if (!mayHoldDefault(code) || !dropped(pointGroup(code, v.x, v.y, 0.0)))
            m_bag->wrPoint2d(code, v);
    }
    void wrVector2d(int code, const OdGeVector2d& v, int = kDfltPrec) override {
        if (!mayHoldDefault(code) || !dropped(pointGroup(code, v.x, v.y, 0.0)))
            m_bag->wrPoint2d(code, OdGePoint2d(v.x, v.y));
    }
    void wrPoint3d(int code, const OdGePoint3d& v, int = kDfltPrec) override {
        if (!mayHoldDefault(code) || !dropped(pointGroup(code, v.x, v.y, v.z)))
            m_bag->wrPoint3d(code, v);
    }
    void wrVector3d(int code, const OdGeVector3d& v, int = kDfltPrec) override {
        if (!mayHoldDefault(code) || !dropped(pointGroup(code, v.x, v.y, v.z)))
            m_bag->wrPoint3d(code, OdGePoint3d(v.x, v.y, v.z));
    }
    void wrBinaryChunk(int code, const OdBinaryData& value) override { m_bag->wrBinaryChunk(code, value); }
    void writeXDataStart() override { m_bag->writeXDataStart(); }

private:
    void wrInteger(int code, OdInt64 value) {
        if (mayHoldDefault(code) && dropped(intGroup(code, value)))
            return;
        writeInt(m_bag, code, value);
    }
    static OdDbDxfGroup pointGroup(int code, double x, double y, double z) {
        OdDbDxfGroup g;
        g.code = static_cast<OdInt16>(code);
        g.kind = OdDbDxfGroup::kPoint;
        g.real[0] = x;
        g.real[1] = y;
        g.real[2] = z;
        return g;
    }
    static OdDbDxfGroup objectIdGroup(int code, const OdDbObjectId& id) {
        OdDbDxfGroup g;
        g.code = static_cast<OdInt16>(code);
        g.kind = OdDbDxfGroup::kObjectId;
        g.id = id;
        return g;
    }
    // The codes of the entity properties a chain leaves out at their defaults.
    bool mayHoldDefault(int code) const {
        return m_entity &&
               (code == 62 || code == 370 || code == 48 || code == 39 || code == 210 || code == 6);
    }
    bool dropped(const OdDbDxfGroup& g) const { return holdsEntityDefault(g); }

    OdDbDxfFiler* m_bag;
    bool m_entity;
};

} // namespace

namespace {

// The groups of the object being written. Objects are written one at a time, so one filer serves
// them all (and keeps its room); a write made while another runs gets a filer of its own.
class GroupsForWriting {
public:
    explicit GroupsForWriting(OdDbDatabase* db) {
        static OdDbMemoryDxfFilerPtr shared;
        static bool busy = false;
        if (busy) {
            m_filer = OdDbMemoryDxfFiler::createNew(db);
            return;
        }
        if (!shared)
            shared = OdDbMemoryDxfFiler::createNew(db);
        m_busy = &busy;
        busy = true;
        m_filer = shared;
        m_filer->clear();
        m_filer->setDatabase(db);
        m_filer->setFilerType(OdDbDwgFiler::kCopyFiler);
    }
    ~GroupsForWriting() {
        if (m_busy)
            *m_busy = false;
    }
    GroupsForWriting(const GroupsForWriting&) = delete;
    GroupsForWriting& operator=(const GroupsForWriting&) = delete;
    OdDbMemoryDxfFiler* operator->() const { return m_filer.get(); }
    OdDbMemoryDxfFiler* get() const { return m_filer.get(); }

private:
    OdDbMemoryDxfFilerPtr m_filer;
    bool* m_busy = nullptr;
};

} // namespace

void OdDbBagFiling::dxfOut(const OdDbObject* object, OdDbDxfFiler* bag) {
    if (!bag->includesDefaultValues()) {
        // Without defaults a chain only leaves groups out: they go on as the object writes them.
        bag->wrString(0, object->dxfName());
        OdStaticRxObject<DefaultsDroppingFiler> groups(bag, object->database(),
                                                       object->isKindOf(OdDbEntity::desc()));
        object->dxfOutFields(&groups);
        object->writeXData(bag);
        return;
    }
    const OdDbEntity* entity = OdDbEntity::cast(object).get();
    GroupsForWriting groups(object->database());
    groups->setIncludesDefaultValues(true);
    object->dxfOutFields(groups.get());
    bag->wrString(0, object->dxfName());
    std::vector<OdDbDxfGroup> g = groups->groups();
    if (entity)
        applyEntityDefaults(g, entity, true);
    for (const OdDbDxfGroup& group : g)
        writeGroup(bag, group);
    object->writeXData(bag);
}

void OdDbBagFiling::dxfIn(OdDbObject* object, OdDbDxfFiler* bag) {
    std::vector<OdDbDxfGroup> data, xdata;
    bool inXData = false;
    for (int code = bag->nextItem(); code != OdDbDxfFiler::kEndOfData; code = bag->nextItem()) {
        if (code == 0) {
            if (!data.empty() || inXData)
                break; // the next object's
            continue;
        }
        // The object's own name (-1) and the other negative codes describe no group of it.
        if (code < 0 && code != OdDbMemoryDxfFiler::kXDataStart)
            continue;
        inXData = inXData || code == OdDbMemoryDxfFiler::kXDataStart || code == 1001;
        OdDbDxfGroup group;
        if (readGroup(bag, code, group))
            (inXData ? xdata : data).push_back(group);
    }
    OdRxClass* cls = object->isA();
    const bool flat = bag->dwgVersion() <= OdDb::vAC09;
    const bool kept = object->isKindOf(OdDbProxyEntity::desc()) || object->isKindOf(OdDbProxyObject::desc());
    if (kept) {
        if (flat) {
            data.erase(
                std::remove_if(data.begin(), data.end(), [](const OdDbDxfGroup& g) { return g.code == 100; }),
                data.end());
            joinCoordinates(data);
        }
        data = keptGroupsChanged(object, data, flat);
    } else if (flat) {
        data.erase(
            std::remove_if(data.begin(), data.end(), [](const OdDbDxfGroup& g) { return g.code == 100; }),
            data.end());
        joinCoordinates(data);
        keepUnnamedGroups(object, data);
    } else if (markersOf(data) != OdDbFileReader::subclassMarkers(cls)) {
        throw OdError(eBadDxfSequence);
    }
    OdDbDatabase* db = object->database() ? object->database() : bag->database();
    checkRegisteredApps(db, xdata);
    if (!kept) {
        OdDbDxfGroup head;
        head.kind = OdDbDxfGroup::kString;
        head.text = object->dxfName();
        data.insert(data.begin(), head);
        OdDbFileReader::arrangeFlatGroups(data, cls, object->isKindOf(OdDbEntity::desc()));
        data.erase(data.begin());
    }
    data.insert(data.end(), xdata.begin(), xdata.end());
    OdSmartPtr<ChainGroupsFiler> groups = OdRxObjectImpl<ChainGroupsFiler>::createObject();
    groups->setDatabase(db);
    groups->setGroups(data);
    // A change from a chain is a change like any other: undo keeps the state before it, reactors
    // hear of it and caches of the old state are dropped (the field reading itself records none,
    // as it also serves files and undo).
    object->assertWriteEnabled();
    object->dxfInFields(groups);
    object->readXData(groups);
}
