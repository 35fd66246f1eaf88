/*
 * Keeps the process-wide registry of run-time classes and finds protocol extensions on them. A
 * class enters through newOdRxClass, which refuses a name already in use, or through
 * odrxBuiltInClass, which hands back the class already there. Both hold the registry mutex across
 * look-up and insertion, because the dictionary's own lock covers one call at a time. Extensions
 * sit in a list on each class under that class's mutex. addX notes the protocol in a shared slot
 * table, and getX reads that table without a lock before it walks up the parents.
 */
#include "OdRxClass.h"

#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"

#include <atomic>

namespace {

// The protocol classes that have an extension on some class, so that asking an object for a
// protocol nobody extends (every cast to a class the object is not of) takes no lock. A slot is
// filled once and never cleared; once the slots are full every look-up takes the locks.
const int kProtocolSlots = 64;
std::atomic<const OdRxClass*> g_extendedProtocols[kProtocolSlots];
std::atomic<bool> g_protocolSlotsFull{false};

// Walks the slots from the front until it claims an empty one or meets the protocol already noted.
// With 64 other protocols noted, the 65th finds no place and sets the full flag instead.
void noteExtendedProtocol(const OdRxClass* protocolClass) {
    for (std::atomic<const OdRxClass*>& slot : g_extendedProtocols) {
        // Reset for each slot: a failed exchange overwrites it with the slot's content, which is
        // what the second test compares with the protocol.
        const OdRxClass* expected = nullptr;
        if (slot.compare_exchange_strong(expected, protocolClass) || expected == protocolClass)
            return;
    }
    g_protocolSlotsFull.store(true);
}

// False means that no extension for the protocol has been stored on any class; true only means
// that the lists must be searched. It stays true after delX, since slots are not cleared.
bool mayBeExtended(const OdRxClass* protocolClass) {
    if (g_protocolSlotsFull.load())
        return true;
    for (const std::atomic<const OdRxClass*>& slot : g_extendedProtocols) {
        const OdRxClass* entry = slot.load();
        // Slots fill from the front and are never emptied, so the first empty one ends the list.
        if (!entry)
            return false;
        if (entry == protocolClass)
            return true;
    }
    // Every slot holds some other protocol. One more may be about to set the full flag, so the
    // answer has to be the cautious one.
    return true;
}

// Process-wide class registry. Deliberately never destroyed, so that class descriptions stay
// valid for objects released during static destruction.
struct ClassRegistry {
    std::mutex mutex; // makes look-up and insertion one step
    OdRxDictionary* classes = new OdRxObjectImpl<OdRxDictionary>(true);
};

// Made on first use, so classes can register during static initialisation in any order of source
// files.
ClassRegistry& registry() {
    static ClassRegistry* r = new ClassRegistry;
    return *r;
}

OdRxClassPtr makeClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constr,
                       int dwgVersion, int maintVersion, int proxyFlags, const OdString& dxfName,
                       const OdString& appName) {
    return OdRxObjectImpl<OdRxClass>::createObject(name, parent, constr, dwgVersion, maintVersion, proxyFlags,
                                                   dxfName, appName);
}

} // namespace

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdRxClass, OdRxObject)

OdRxClass::OdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constr, int dwgVersion,
                     int maintVersion, int proxyFlags, const OdString& dxfName, const OdString& appName)
    : m_name(name), m_parent(parent), m_constructor(constr), m_dwgVersion(dwgVersion),
      m_maintVersion(maintVersion), m_proxyFlags(proxyFlags), m_dxfName(dxfName), m_appName(appName) {}

int OdRxClass::getClassVersion(int* maintVersion) const {
    if (maintVersion)
        *maintVersion = m_maintVersion;
    return m_dwgVersion;
}

// Climbs the parent chain from this class itself, so a class counts as derived from itself; null
// gives false.
bool OdRxClass::isDerivedFrom(const OdRxClass* other) const {
    if (!other)
        return false;
    for (const OdRxClass* c = this; c; c = c->myParent())
        if (c == other)
            return true;
    return false;
}

OdRxObjectPtr OdRxClass::create() const {
    return m_constructor ? m_constructor() : OdRxObjectPtr();
}

OdRxObjectPtr OdRxClass::addX(const OdRxClass* protocolClass, OdRxObject* extension) {
    if (!protocolClass)
        throw OdError(eNullObjectPointer);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Noted before the entry is stored. The other way round, a getX on another thread could skip
    // the locks and miss an extension already in the list.
    noteExtendedProtocol(protocolClass);
    for (auto& entry : m_extensions)
        if (entry.first.get() == protocolClass) {
            OdRxObjectPtr previous = entry.second;
            entry.second = extension;
            return previous;
        }
    m_extensions.emplace_back(OdSmartPtr<OdRxClass>(protocolClass), OdRxObjectPtr(extension));
    return OdRxObjectPtr();
}

// The nearest class wins: an extension on this class hides one for the same protocol on a parent.
// Each class is locked only while its own list is searched, so no two class locks are held
// together here.
OdRxObjectPtr OdRxClass::getX(const OdRxClass* protocolClass) const {
    if (!mayBeExtended(protocolClass))
        return OdRxObjectPtr();
    for (const OdRxClass* c = this; c; c = c->myParent()) {
        std::lock_guard<std::recursive_mutex> lock(c->m_mutex);
        for (const auto& entry : c->m_extensions)
            if (entry.first.get() == protocolClass)
                return entry.second;
    }
    return OdRxObjectPtr();
}

OdRxObjectPtr OdRxClass::delX(const OdRxClass* protocolClass) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto it = m_extensions.begin(); it != m_extensions.end(); ++it)
        if (it->first.get() == protocolClass) {
            OdRxObjectPtr removed = it->second;
            m_extensions.erase(it);
            return removed;
        }
    return OdRxObjectPtr();
}

// The returned pointer carries no reference of its own; the registry's entry keeps the class alive
// until deleteOdRxClass takes it out.
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constr,
                        int dwgVersion, int maintVersion, int proxyFlags, const OdString& dxfName,
                        const OdString& appName) {
    OdRxClassPtr cls =
        makeClass(name, parent, constr, dwgVersion, maintVersion, proxyFlags, dxfName, appName);
    ClassRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // putAt would silently replace the earlier class, so a duplicate has to be caught first.
    if (r.classes->has(name))
        throw OdError(eExtendedError, OdString("Class ") + name + OdString(" is already registered"));
    r.classes->putAt(name, cls);
    return cls.get();
}

// A null class skips the walk and ends in the same eNotInitializedYet as one that is not
// registered.
void deleteOdRxClass(OdRxClass* cls) {
    OdRxObjectPtr removed; // released after the lock is given up
    ClassRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Found by address, so that a class that is no longer registered is never touched.
    for (OdRxDictionaryIteratorPtr it = r.classes->newIterator(); cls && !it->done(); it->next())
        if (it->object().get() == cls) {
            removed = r.classes->remove(it->getKey());
            return;
        }
    throw OdError(eNotInitializedYet);
}

// When the name is already registered, the parent and constructor passed in are ignored and the
// existing class is returned, so repeated calls give the same description.
OdRxClass* odrxBuiltInClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType constr) {
    ClassRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    OdRxObjectPtr existing = r.classes->getAt(name);
    if (!existing.isNull())
        return static_cast<OdRxClass*>(existing.get());
    OdRxClassPtr cls = makeClass(name, parent, constr, 0, 0, 0, OdString(), OdString());
    r.classes->putAt(name, cls);
    cls->addRef(); // held for good: desc() keeps returning it even if it is taken out of the registry
    return cls.get();
}

// Raises eNotApplicable for a null class, a class without a constructor, or a constructor that
// yields nothing. The overload by name returns null in these cases, so its callers must test the
// result.
OdRxObjectPtr odrxCreateObject(const OdRxClass* cls) {
    OdRxObjectPtr obj = cls ? cls->create() : OdRxObjectPtr();
    if (obj.isNull())
        throw OdError(eNotApplicable, OdString("Class ") + (cls ? cls->name() : OdString()) +
                                          OdString(" has no constructor"));
    return obj;
}

OdRxObjectPtr odrxCreateObject(const OdString& className) {
    OdRxClass* cls = odrxFindClass(className);
    return cls ? cls->create() : OdRxObjectPtr();
}

// The smart pointer from getAt is gone when this returns, so the caller gets a plain pointer that
// relies on the registry's reference. An unknown name gives null.
OdRxClass* odrxFindClass(const OdString& name) {
    return static_cast<OdRxClass*>(registry().classes->getAt(name).get());
}

OdRxDictionary* odrxClassDictionary() {
    return registry().classes;
}
