/*
 * Walks the block tables of a drawing and its attached drawings depth-first and links their nodes.
 * getFrom empties the graph and makes the host's node first, which hostDwg relies on; addXrefsOf
 * then adds edges and goes down only into nodes that nodeFor has just made. m_nodes owns the
 * nodes, while edges and m_blocks hold plain pointers that stay valid as the vector grows, because
 * each node is allocated separately.
 */
#include "OdDbXrefGraph.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbSymbolTable.h"

OdResult OdDbXrefGraph::getFrom(OdDbDatabase* database, OdDbXrefGraph& graph, bool) {
    graph.m_nodes.clear();
    graph.m_blocks.clear();
    if (!database)
        return eNullObjectPointer;
    bool isNew = false;
    graph.addXrefsOf(graph.nodeFor(database, OdDbObjectId(), isNew));
    return eOk;
}

OdDbXrefGraphNode* OdDbXrefGraph::xrefNode(const OdDbObjectId& btrId) const {
    for (const auto& block : m_blocks)
        if (block.first == btrId)
            return block.second;
    return nullptr;
}

OdDbXrefGraphNode* OdDbXrefGraph::nodeFor(OdDbDatabase* database, const OdDbObjectId& btrId, bool& isNew) {
    isNew = false;
    // A null database matches no node, so each unresolved xref gets its own.
    if (database)
        for (const auto& node : m_nodes)
            if (node->m_database == database)
                return node.get();
    isNew = true;
    m_nodes.push_back(std::make_unique<OdDbXrefGraphNode>());
    m_nodes.back()->m_database = database;
    m_nodes.back()->m_btrId = btrId;
    return m_nodes.back().get();
}

// Each drawing is walked once, when its node is made, so cycles end.
void OdDbXrefGraph::addXrefsOf(OdDbXrefGraphNode* node) {
    if (!node->m_database)
        return;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(node->m_database->getBlockTableId().safeOpenObject());
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().safeOpenObject().get());
        if (block.isNull() || !block->isFromExternalReference())
            continue;
        bool isNew = false;
        // If host A attaches B and B attaches A, the second meeting with A returns its existing
        // node: the edge from B to A is added and the walk stops.
        OdDbXrefGraphNode* child = nodeFor(block->xrefDatabase(), it->getRecordId(), isNew);
        m_blocks.emplace_back(it->getRecordId(), child);
        node->m_out.push_back(child);
        if (isNew)
            addXrefsOf(child);
    }
}
