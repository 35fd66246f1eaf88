#pragma once
// One member of a complex sequence that the entity maker keeps between entmake calls: the copy
// of its chain and of the chains that continue it (a polyline's vertices, a reference's
// attributes). It owns every copy and frees them through its API object.

#include <vector>

class CFxAPIImpl;
struct kvt_resbufW;

class CollectedEntity {
public:
    // What the member is.
    enum Kind { kSimple = 1, kPolyline = 2, kReference = 3 };

    CollectedEntity() = default;
    // A copy of the chain; IsValid is false when it could not be copied.
    CollectedEntity(CFxAPIImpl* api, int kind, const kvt_resbufW* chain);
    CollectedEntity(const CollectedEntity& other);
    CollectedEntity& operator=(const CollectedEntity& other);
    CollectedEntity(CollectedEntity&& other) noexcept;
    CollectedEntity& operator=(CollectedEntity&& other) noexcept;
    ~CollectedEntity();

    bool IsValid() const { return m_chain != nullptr; }
    int Kind() const { return m_kind; }
    const kvt_resbufW* Chain() const { return m_chain; }
    const std::vector<kvt_resbufW*>& SubChains() const { return m_subChains; }
    // Keeps a copy of the chain after the others; false when it could not be copied.
    bool AddSubChain(const kvt_resbufW* chain);

private:
    void CopyFrom(const CollectedEntity& other);
    void Free();

    CFxAPIImpl* m_api = nullptr;
    int m_kind = 0;
    kvt_resbufW* m_chain = nullptr;
    std::vector<kvt_resbufW*> m_subChains;
};
