/*
 * Keeps a process-wide table that maps a class to its ordered list of overrules, plus one switch
 * for overruling as a whole. A mutex guards the table, and lookups walk from a class up through
 * its parents. Lookups work on a copy of the matching overrules, so their virtual methods run
 * without the mutex held.
 */
#include "OdRxOverrule.h"

#include "OdRxObjectImpl.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdRxOverrule, OdRxObject)

namespace {

struct Overrules {
    std::mutex mutex;
    // Atomic, so hasOverrule can leave early without taking the mutex.
    std::atomic<bool> on{false};
    // Keyed by class object; the reference keeps the key from being reused by another class.
    std::vector<std::pair<OdRxClassPtr, std::vector<OdRxOverrulePtr>>> byClass;
};

Overrules& overrules() {
    static Overrules o;
    return o;
}

} // namespace

void OdRxOverrule::addOverrule(OdRxClass* cls, OdRxOverrule* overrule, bool addAtLast) {
    if (!cls || !overrule)
        throw OdError(eNullObjectPointer);
    Overrules& o = overrules();
    std::lock_guard<std::mutex> lock(o.mutex);
    for (auto& entry : o.byClass)
        if (entry.first.get() == cls) {
            auto& list = entry.second;
            // With the default addAtLast of false the newest overrule comes first: adding A and
            // then B gives B, A. Duplicates are not filtered out.
            list.insert(addAtLast ? list.end() : list.begin(), OdRxOverrulePtr(overrule));
            return;
        }
    o.byClass.emplace_back(OdRxClassPtr(cls), std::vector<OdRxOverrulePtr>{OdRxOverrulePtr(overrule)});
}

bool OdRxOverrule::removeOverrule(OdRxClass* cls, OdRxOverrule* overrule) {
    Overrules& o = overrules();
    OdRxOverrulePtr removed; // released after the lock is given up
    std::lock_guard<std::mutex> lock(o.mutex);
    // Takes out the first match and stops, so an overrule added twice for a class needs two
    // removals. The class keeps its entry even when its list becomes empty.
    for (auto& entry : o.byClass)
        if (entry.first.get() == cls)
            for (auto it = entry.second.begin(); it != entry.second.end(); ++it)
                if (it->get() == overrule) {
                    removed = *it;
                    entry.second.erase(it);
                    return true;
                }
    return false;
}

void OdRxOverrule::setIsOverruling(bool on) {
    overrules().on = on;
}

bool OdRxOverrule::isOverruling() {
    return overrules().on;
}

OdArray<OdRxOverrulePtr> OdRxOverrule::overrulesFor(const OdRxClass* cls) {
    OdArray<OdRxOverrulePtr> result;
    Overrules& o = overrules();
    std::lock_guard<std::mutex> lock(o.mutex);
    for (const OdRxClass* c = cls; c; c = c->myParent())
        for (const auto& entry : o.byClass)
            if (entry.first.get() == c)
                for (const OdRxOverrulePtr& ov : entry.second)
                    result.append(ov);
    return result;
}

bool OdRxOverrule::hasOverrule(const OdRxObject* subject, const OdRxClass* overruleClass) {
    if (!subject || !isOverruling())
        return false;
    // The loop runs over a returned copy, so isApplicable may itself add or remove overrules
    // without blocking on the table's mutex.
    for (const OdRxOverrulePtr& ov : overrulesFor(subject->isA()))
        if (ov->isKindOf(overruleClass) && ov->isApplicable(subject))
            return true;
    return false;
}

void OdRxOverrule::removeAllOverrules() {
    // Declared outside the locked block so that the swapped-out references are released after the
    // mutex is free; an overrule's destructor may then use this table.
    std::vector<std::pair<OdRxClassPtr, std::vector<OdRxOverrulePtr>>> dropped;
    Overrules& o = overrules();
    {
        std::lock_guard<std::mutex> lock(o.mutex);
        dropped.swap(o.byClass);
    }
    o.on = false;
}
