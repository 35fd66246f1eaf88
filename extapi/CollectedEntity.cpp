/*
 * Keeps deep copies of resbuf chains, with CopyOf as the one place where a copy is made and Free
 * as the one place where copies are released. A chain can exist only together with an API object,
 * since CopyOf answers null without one. Both assignments free the old chains before they take on
 * the new state.
 */
#include "CollectedEntity.h"

#include "CFxAPIImpl.h"

#include <utility>

namespace {
kvt_resbufW* CopyOf(CFxAPIImpl* api, const kvt_resbufW* chain) {
    kvt_resbufW* copy = nullptr;
    // 5100 is the success status; after any other answer the chain counts as not copied.
    if (!api || !chain || api->CopyResbufW(chain, &copy) != 5100)
        return nullptr;
    return copy;
}
} // namespace

CollectedEntity::CollectedEntity(CFxAPIImpl* api, int kind, const kvt_resbufW* chain)
    : m_api(api), m_kind(kind), m_chain(CopyOf(api, chain)) {}

CollectedEntity::CollectedEntity(const CollectedEntity& other) {
    CopyFrom(other);
}

CollectedEntity& CollectedEntity::operator=(const CollectedEntity& other) {
    if (this != &other) {
        // The old chains go first, through the API object they were copied with: CopyFrom replaces
        // m_api and m_chain and only appends to m_subChains.
        Free();
        CopyFrom(other);
    }
    return *this;
}

CollectedEntity::CollectedEntity(CollectedEntity&& other) noexcept
    : m_api(other.m_api), m_kind(other.m_kind), m_chain(std::exchange(other.m_chain, nullptr)),
      m_subChains(std::move(other.m_subChains)) {
    // Each copy has one owner, so the source must hold no pointers when its destructor runs Free.
    other.m_subChains.clear();
}

CollectedEntity& CollectedEntity::operator=(CollectedEntity&& other) noexcept {
    if (this != &other) {
        Free();
        m_api = other.m_api;
        m_kind = other.m_kind;
        m_chain = std::exchange(other.m_chain, nullptr);
        m_subChains = std::move(other.m_subChains);
        other.m_subChains.clear();
    }
    return *this;
}

CollectedEntity::~CollectedEntity() {
    Free();
}

bool CollectedEntity::AddSubChain(const kvt_resbufW* chain) {
    kvt_resbufW* copy = CopyOf(m_api, chain);
    // An empty chain is refused too, because CopyOf answers null for it.
    if (!copy)
        return false;
    m_subChains.push_back(copy);
    return true;
}

// Every chain is copied; a copy that fails leaves a member without that chain, which IsValid
// reports for the main one.
void CollectedEntity::CopyFrom(const CollectedEntity& other) {
    m_api = other.m_api;
    m_kind = other.m_kind;
    m_chain = CopyOf(m_api, other.m_chain);
    for (const kvt_resbufW* sub : other.m_subChains)
        if (kvt_resbufW* copy = CopyOf(m_api, sub))
            m_subChains.push_back(copy);
}

void CollectedEntity::Free() {
    if (!m_api)
        return;
    m_api->FreeResbufChainW(m_chain);
    m_chain = nullptr;
    for (kvt_resbufW* sub : m_subChains)
        m_api->FreeResbufChainW(sub);
    m_subChains.clear();
}
