#include "CFxSelectionSetImplPrivate.h"

#include "OdAlloc.h"

#include <algorithm>

CFxSelectionSetImplPrivate::CFxSelectionSetImplPrivate(CFxDocument* document, bool flag)
    : m_document(document), m_flag(flag) {}

CFxSelectionSetImplPrivate::~CFxSelectionSetImplPrivate() = default;

void* CFxSelectionSetImplPrivate::operator new(std::size_t size) {
    return odrxAlloc(size);
}

void CFxSelectionSetImplPrivate::operator delete(void* block) {
    odrxFree(block);
}

bool CFxSelectionSetImplPrivate::Append(const OdDbObjectId& id, bool) {
    if (id.isNull() || IsMember(id))
        return false;
    AddIds({id});
    return true;
}

bool CFxSelectionSetImplPrivate::Remove(const OdDbObjectId& id) {
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end())
        return false;
    m_ids.erase(it);
    InvalidateIdArray();
    OnObjectRemoved(id);
    return true;
}

void CFxSelectionSetImplPrivate::Clear() {
    // Each leaving object is reported after it is gone from the set.
    while (!m_ids.empty()) {
        const OdDbObjectId id = m_ids.back();
        m_ids.pop_back();
        OnObjectRemoved(id);
    }
    InvalidateIdArray();
}

bool CFxSelectionSetImplPrivate::IsMember(const OdDbObjectId& id) const {
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

const std::vector<OdDbObjectId>& CFxSelectionSetImplPrivate::GetIdArray() {
    if (!m_idArrayValid) {
        m_idArray = m_ids;
        m_idArrayValid = true;
    }
    return m_idArray;
}

void CFxSelectionSetImplPrivate::AddReactor(CFxSelectionSetReactor* reactor) {
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CFxSelectionSetImplPrivate::RemoveReactor(CFxSelectionSetReactor* reactor) {
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void CFxSelectionSetImplPrivate::OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points,
                                                    CFxView* view) {
    const auto reactors = m_reactors;
    for (CFxSelectionSetReactor* reactor : reactors)
        reactor->OnSelectionStarted(this, method, points, view);
}

void CFxSelectionSetImplPrivate::OnSelectionEnded() {
    const auto reactors = m_reactors;
    for (CFxSelectionSetReactor* reactor : reactors)
        reactor->OnSelectionEnded(this);
}

void CFxSelectionSetImplPrivate::OnObjectAppended(const OdDbObjectId&) {
    InvalidateIdArray();
}

void CFxSelectionSetImplPrivate::OnObjectRemoved(const OdDbObjectId&) {
    InvalidateIdArray();
}

void CFxSelectionSetImplPrivate::AddIds(const std::vector<OdDbObjectId>& ids) {
    for (const OdDbObjectId& id : ids) {
        if (id.isNull() || IsMember(id))
            continue;
        m_ids.push_back(id);
        OnObjectAppended(id);
    }
}

void CFxTemporarySet::AddEntity(const OdDbObjectId& id, const std::vector<long>&) {
    if (!id.isNull() && std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end())
        m_ids.push_back(id);
}

void CFxTemporarySet::Merge(CFxSelectionSetImplPrivate* target) {
    if (!target)
        target = m_target;
    if (target)
        target->AddIds(m_ids);
    m_ids.clear();
}
