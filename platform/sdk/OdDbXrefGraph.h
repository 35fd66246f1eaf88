// The graph of a drawing's external references: one node for the host drawing and one for each
// xref block, with an edge from each drawing to the xrefs it attaches. Xref blocks whose attached
// drawings are the same share one node, so a drawing that attaches itself again closes a cycle.
#pragma once

#include "OdDbObjectId.h"
#include "OdResult.h"

#include <memory>
#include <vector>

class OdDbDatabase;

class OdDbXrefGraphNode {
public:
    // The attached drawing; null for an unresolved xref.
    OdDbDatabase* database() const { return m_database; }
    // The xref block; null for the host drawing's node.
    const OdDbObjectId& btrId() const { return m_btrId; }
    int numOut() const { return static_cast<int>(m_out.size()); }
    OdDbXrefGraphNode* out(int index) const { return m_out[static_cast<size_t>(index)]; }

private:
    friend class OdDbXrefGraph;
    OdDbDatabase* m_database = nullptr;
    OdDbObjectId m_btrId;
    std::vector<OdDbXrefGraphNode*> m_out;
};

class OdDbXrefGraph {
public:
    // Fills graph with the xrefs of database and of the drawings they attach, at any depth.
    static OdResult getFrom(OdDbDatabase* database, OdDbXrefGraph& graph, bool includeGhosts = false);

    OdDbXrefGraphNode* hostDwg() const { return m_nodes.empty() ? nullptr : m_nodes.front().get(); }
    // The node of the xref block; null when the block is not in the graph.
    OdDbXrefGraphNode* xrefNode(const OdDbObjectId& btrId) const;
    int numNodes() const { return static_cast<int>(m_nodes.size()); }

private:
    OdDbXrefGraphNode* nodeFor(OdDbDatabase* database, const OdDbObjectId& btrId, bool& isNew);
    void addXrefsOf(OdDbXrefGraphNode* node);

    std::vector<std::unique_ptr<OdDbXrefGraphNode>> m_nodes;
    // Every xref block id with the node it shares.
    std::vector<std::pair<OdDbObjectId, OdDbXrefGraphNode*>> m_blocks;
};
