#pragma once
// The render library's part of an input context: the document it belongs to and the object-snap
// points found for its request, kept while the drawing stays as it was (the cached flag).

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

#include <vector>

class CFxDocument;

// One object-snap point of a request: where it lies, its snap mode and the object it is on.
struct FxOsnapNode {
    OdGePoint3d point;
    int mode = 0;
    OdDbObjectId objectId;
};

class CFxInputContext {
public:
    explicit CFxInputContext(CFxDocument* document) : m_document(document) {}
    virtual ~CFxInputContext() = default;

    // Gives up what the context holds of its document before the context goes: its snap points
    // and the document itself. Safe to call more than once.
    virtual void FinalRelease();

    CFxDocument* GetDocument() const { return m_document; }

    const std::vector<FxOsnapNode>& GetOsnapNodes() const { return m_osnapNodes; }
    // The nodes become the cache and are marked valid.
    void SetOsnapNodes(std::vector<FxOsnapNode> nodes);
    void ClearOsnapNodes();
    // False once the drawing changed: the nodes must be found again.
    bool IsCached() const { return m_cached; }
    void SetCached(bool cached) { m_cached = cached; }

private:
    CFxDocument* m_document;
    std::vector<FxOsnapNode> m_osnapNodes;
    bool m_cached = false;
};
