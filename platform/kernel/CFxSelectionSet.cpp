/*
 * Implements what a selection set can do from its id array alone: name numbers, class statistics
 * and access by index. The ids come from the virtual GetIdArray, and ClassOf opens an object where
 * its class is needed. Name numbers live in one process-wide table of plain pointers, which
 * GetNameNumber fills and the destructor clears. GetNTHX combines GetNTH with the path from
 * GetEntityData into a chain that passes to the caller on success.
 */
#include "CFxSelectionSet.h"

#include "CFxAPI.h"
#include "OdDbObject.h"
#include "OdRxClass.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

// The sets that were given a name number. Sets may be made and deleted off the GUI thread, so
// the table is behind a mutex; it is never destroyed, as sets may outlive static destruction.
struct NamedSets {
    std::mutex mutex;
    std::unordered_map<std::int64_t, CFxSelectionSet*> byNumber;
    std::int64_t lastNumber = 0;
};

NamedSets& Named() {
    static NamedSets* sets = new NamedSets;
    return *sets;
}

const OdRxClass* ClassOf(const OdDbObjectId& id) {
    const OdDbObjectPtr object = id.openObject();
    return object.isNull() ? nullptr : object->isA();
}

} // namespace

CFxSelectionSet::~CFxSelectionSet() {
    if (!m_nameNumber)
        return;
    NamedSets& named = Named();
    std::lock_guard<std::mutex> lock(named.mutex);
    named.byNumber.erase(m_nameNumber);
}

std::int64_t CFxSelectionSet::GetNameNumber() {
    if (m_nameNumber)
        return m_nameNumber;
    NamedSets& named = Named();
    std::lock_guard<std::mutex> lock(named.mutex);
    // Counting up before use makes the first number 1, which keeps 0 free to mean that the set has
    // no number yet.
    m_nameNumber = ++named.lastNumber;
    named.byNumber.emplace(m_nameNumber, this);
    return m_nameNumber;
}

CFxSelectionSet* CFxSelectionSet::FindByNameNumber(std::int64_t number) {
    NamedSets& named = Named();
    std::lock_guard<std::mutex> lock(named.mutex);
    const auto it = named.byNumber.find(number);
    // The lock ends with this return and the table owns no set, so the caller must make sure that
    // the set lives while the pointer is used.
    return it == named.byNumber.end() ? nullptr : it->second;
}

const OdRxClass* CFxSelectionSet::GetCommonBaseClass() {
    const OdRxClass* common = nullptr;
    for (const OdDbObjectId& id : GetIdArray()) {
        const OdRxClass* c = ClassOf(id);
        if (!c)
            continue;
        if (!common) {
            common = c;
            continue;
        }
        // Climbs from the class found so far until the new one derives from it. With a line and
        // then a circle, the line's class gives way to its parent, the entity class, and the loop
        // stops there.
        while (common && !c->isDerivedFrom(common))
            common = common->myParent();
    }
    return common;
}

void CFxSelectionSet::GetClassesFound(std::vector<const OdRxClass*>& classes, std::vector<int>& counts) {
    classes.clear();
    counts.clear();
    for (const OdDbObjectId& id : GetIdArray()) {
        const OdRxClass* c = ClassOf(id);
        if (!c)
            continue;
        std::size_t i = 0;
        // Both vectors share one index: a line, a circle and a line give two classes with the
        // counts 2 and 1.
        while (i < classes.size() && classes[i] != c)
            ++i;
        if (i == classes.size()) {
            classes.push_back(c);
            counts.push_back(0);
        }
        ++counts[i];
    }
}

void CFxSelectionSet::GetObjects(const OdRxClass* rxClass, std::vector<OdDbObjectId>& ids) {
    ids.clear();
    // The null test matters because ClassOf also gives null for a member that does not open, which
    // would then match a null class.
    for (const OdDbObjectId& id : GetIdArray())
        if (rxClass && ClassOf(id) == rxClass)
            ids.push_back(id);
}

OdDbObjectId CFxSelectionSet::GetNTH(long index) {
    const std::vector<OdDbObjectId>& ids = GetIdArray();
    if (index < 0 || static_cast<std::size_t>(index) >= ids.size())
        return OdDbObjectId();
    return ids[static_cast<std::size_t>(index)];
}

int CFxSelectionSet::GetNTHX(long index, CFxAPI& api, kvt_resbufW*& chain) {
    constexpr int kRtNorm = 5100, kRtError = -5001;
    chain = nullptr;
    const OdDbObjectId id = GetNTH(index);
    if (id.isNull())
        return kRtError;
    // The containers of a pick through block references: every id of the path but the last.
    std::vector<OdDbObjectId> containers;
    const CFxSubentPathPtr path = GetEntityData(id);
    if (!path.isNull()) {
        const OdDbObjectIdArray& ids = path->subentPath().objectIds();
        // The sum on the left keeps an empty path from wrapping the unsigned size. A path of three
        // ids gives two containers.
        for (unsigned i = 0; i + 1 < ids.size(); ++i)
            containers.push_back(ids[i]);
    }
    kvt_resbufW* tail = nullptr;
    // Links each item before its value is filled in, so that fail releases a half-made item with
    // the rest of the chain.
    auto append = [&](int restype) -> kvt_resbufW* {
        kvt_resbufW* item = api.NewRbW(restype);
        if (!item)
            return nullptr;
        (tail ? tail->next : chain) = item;
        tail = item;
        return item;
    };
    auto fail = [&] {
        api.RelRbW(chain);
        chain = nullptr;
        return kRtError;
    };
    kvt_resbufW* depth = append(5003);
    if (!depth)
        return fail();
    // Capped at the largest short, as a greater count would not fit the field.
    depth->value.shortValue = static_cast<short>(std::min<std::size_t>(containers.size(), 32767));
    kvt_resbufW* member = append(5006);
    if (!member || CFxAPI::GetEntityName(id, member->value.name) != kRtNorm)
        return fail();
    for (const OdDbObjectId& container : containers) {
        kvt_resbufW* item = append(5006);
        if (!item || CFxAPI::GetEntityName(container, item->value.name) != kRtNorm)
            return fail();
    }
    return kRtNorm;
}
