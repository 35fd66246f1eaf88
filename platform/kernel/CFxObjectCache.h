#pragma once
// What the program keeps about a drawing object beside the object itself, by object id. Its
// zombie part outlives the object's erasure; it carries the working-set mark that tells that the
// object belongs to a document's working selection set.

#include "OdDbObjectId.h"

#include <memory>

class CFxPackedChain;
class OdDbObject;
struct kvt_resbufW;

class CFxZombieCache {
public:
    void SetInWorkingSet(bool in) { m_inWorkingSet = in; }
    bool IsInWorkingSet() const { return m_inWorkingSet; }

private:
    bool m_inWorkingSet = false;
};

// The object data chains of one object as the extension API last gave them out: the plain one
// and the one with defaults, each kept packed in one piece. The setters keep a copy of the chain
// they are given (the caller keeps its chain); the getters give a new chain that the caller owns
// (null when nothing is cached). The copies are dropped when replaced, when the object changes
// and when the cache goes.
class CFxKVTCache {
public:
    CFxKVTCache() = default;
    CFxKVTCache(const CFxKVTCache&) = delete;
    CFxKVTCache& operator=(const CFxKVTCache&) = delete;
    ~CFxKVTCache();

    kvt_resbufW* GetEntget() const { return CopyOf(m_entget.get()); }
    void SetEntget(const kvt_resbufW* chain);
    kvt_resbufW* GetEntgetWithDefaults() const { return CopyOf(m_entgetWithDefaults.get()); }
    void SetEntgetWithDefaults(const kvt_resbufW* chain);
    void Reset();

private:
    static kvt_resbufW* CopyOf(const CFxPackedChain* chain);

    std::unique_ptr<CFxPackedChain> m_entget;
    std::unique_ptr<CFxPackedChain> m_entgetWithDefaults;
};

class CFxObjectCache {
public:
    // The cache of the object, made on first use; null for a null object or one without id.
    static CFxObjectCache* Get(const OdDbObject* object);
    static CFxObjectCache* Get(const OdDbObjectId& id);
    // Drops every cache of the database's objects (when the database goes).
    static void Forget(const OdDbDatabase* database);
    // Drops what is cached about the object's current state, after the object changed. The
    // zombie part stays: it must outlive the object's changes and its erasure.
    static void Reset(const OdDbObject* object);

    CFxZombieCache* GetZombieCache() { return &m_zombie; }
    CFxKVTCache* GetKVTCache() { return &m_kvt; }

private:
    CFxZombieCache m_zombie;
    CFxKVTCache m_kvt;
};
