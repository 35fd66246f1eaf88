/*
 * Sets and clears the snap nodes together with their cached flag; an empty list that was set still
 * counts as cached.
 */
#include "CFxInputContext.h"

void CFxInputContext::FinalRelease() {
    ClearOsnapNodes();
    m_document = nullptr;
}

void CFxInputContext::SetOsnapNodes(std::vector<FxOsnapNode> nodes) {
    m_osnapNodes = std::move(nodes);
    m_cached = true;
}

void CFxInputContext::ClearOsnapNodes() {
    m_osnapNodes.clear();
    m_cached = false;
}
