#include "OdDbBagFiling.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbFileDxfFiler.h"
#include "OdDbFileReader.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbSymbolTable.h"
#include "OdDxfCode.h"
#include "OdRxObjectImpl.h"

#include <cmath>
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
        switch (OdDxfCode::_getType(g.code)) {
        case OdDxfCode::Bool:
            bag->wrBool(g.code, g.integer != 0);
            return;
        case OdDxfCode::Integer8:
            bag->wrInt8(g.code, static_cast<OdInt8>(g.integer));
            return;
        case OdDxfCode::Integer16:
            bag->wrInt16(g.code, static_cast<OdInt16>(g.integer));
            return;
        case OdDxfCode::Integer64:
            bag->wrInt64(g.code, g.integer);
            return;
        default:
            bag->wrInt32(g.code, static_cast<OdInt32>(g.integer));
            return;
        }
    case OdDbDxfGroup::kDouble:
        if (OdDxfCode::_getType(g.code) == OdDxfCode::Angle)
            bag->wrAngle(g.code, g.real[0]);
        else
            bag->wrDouble(g.code, g.real[0]);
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
        if (odDbIsNameCode(g.code)) {
            OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(g.id.openObject());
            if (record)
                bag->wrString(g.code, record->getName());
            return;
        }
        bag->wrObjectId(g.code, g.id);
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
    GroupsForWriting groups(object->database());
    groups->setIncludesDefaultValues(bag->includesDefaultValues());
    object->dxfOutFields(groups.get());
    const OdDbEntity* entity = OdDbEntity::cast(object).get();
    bag->wrString(0, object->dxfName());
    if (entity && bag->includesDefaultValues()) {
        std::vector<OdDbDxfGroup> g = groups->groups();
        applyEntityDefaults(g, entity, true);
        for (const OdDbDxfGroup& group : g)
            writeGroup(bag, group);
    } else {
        // Without defaults an entity's chain only leaves groups out: written as they come.
        for (const OdDbDxfGroup& group : groups->groups())
            if (!entity || !holdsEntityDefault(group))
                writeGroup(bag, group);
    }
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
    if (flat) {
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
    OdDbDxfGroup head;
    head.kind = OdDbDxfGroup::kString;
    head.text = object->dxfName();
    data.insert(data.begin(), head);
    OdDbFileReader::arrangeFlatGroups(data, cls, object->isKindOf(OdDbEntity::desc()));
    data.erase(data.begin());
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
