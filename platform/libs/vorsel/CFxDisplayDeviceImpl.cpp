/*
 * Keeps a display device's current layout, size and reactors, and turns update, redraw and regen
 * requests into refreshes of the draw context. Without a context the requests are still counted,
 * but nothing is refreshed. Reactors are not owned.
 */
#include "CFxDisplayDeviceImpl.h"

#include "CFxDeviceReactor.h"
#include "CFxDrawContext.h"
#include "OdAlloc.h"

#include <algorithm>

// Pairs with operator delete below: both must use the SDK's allocator, or a block would be freed
// by the wrong heap.
void* CFxDisplayDeviceImpl::operator new(std::size_t size) {
    return odrxAlloc(size);
}

void CFxDisplayDeviceImpl::operator delete(void* block) {
    odrxFree(block);
}

void CFxDisplayDeviceImpl::InitializeLayout(const OdDbObjectId& layoutId, CFxDrawContext* context) {
    // Another layout made current is drawn afresh: a switch between two sheets changes no
    // drawing variable, so nothing else asks for the picture again.
    const bool switched = !m_hasLayout || layoutId != m_layoutId;
    m_layoutId = layoutId;
    m_context = context;
    m_hasLayout = true;
    m_maximizedView = nullptr;
    // Refreshing comes last, when the new layout and context are already in place.
    if (switched && m_context)
        m_context->Refresh(false, false);
}

void CFxDisplayDeviceImpl::DestroyLayout() {
    m_layoutId = OdDbObjectId();
    m_hasLayout = false;
    m_maximizedView = nullptr;
}

void CFxDisplayDeviceImpl::Update(int width, int height, bool, bool redraw) {
    m_width = width;
    m_height = height;
    // A copy is walked because a reactor may add or remove reactors during its call, which would
    // invalidate the member's iterators. Both loops use the same copy, so starts and finishes stay
    // paired.
    const auto reactors = m_reactors;
    for (CFxDeviceReactor* reactor : reactors)
        reactor->UpdateStarted(this);
    ++m_updates;
    if (redraw && m_context)
        m_context->Refresh(false, false);
    for (CFxDeviceReactor* reactor : reactors)
        reactor->UpdateFinished(this);
}

void CFxDisplayDeviceImpl::Redraw() {
    ++m_redraws;
    if (m_context)
        m_context->Refresh(true, false);
}

void CFxDisplayDeviceImpl::Regen(CFxView*) {
    ++m_redraws;
    if (m_context)
        m_context->Refresh(true, true);
}

void CFxDisplayDeviceImpl::AddReactor(CFxDeviceReactor* reactor) {
    // A reactor added twice is kept once, so it gets each notice once.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CFxDisplayDeviceImpl::RemoveReactor(CFxDeviceReactor* reactor) {
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}
