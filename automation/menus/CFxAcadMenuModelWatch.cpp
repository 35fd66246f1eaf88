/*
 * Relays the model's deletion notices from one process-wide watch to the listeners in m_listeners,
 * which are held as plain pointers, so a listener has to call Forget before it is destroyed.
 */
#include "CFxAcadMenuModelWatch.h"

#include "FxAcadMenuSupport.h"

#include <vector>

CFxAcadMenuModelWatch& CFxAcadMenuModelWatch::Instance() {
    static CFxAcadMenuModelWatch watch;
    return watch;
}

void CFxAcadMenuModelWatch::Listen(CFxAcadMenuModelListener* listener) {
    m_listeners.insert(listener);
    // The model keeps each listener once.
    if (CFxUI* ui = FxAcadMenuModel())
        ui->AddReactor(this);
}

void CFxAcadMenuModelWatch::Forget(CFxAcadMenuModelListener* listener) {
    m_listeners.erase(listener);
}

template <class Tell> void CFxAcadMenuModelWatch::TellAll(Tell tell) {
    // The copy keeps the loop valid when a callback calls Listen or Forget, which change the set;
    // a listener added meanwhile is first told at the next notice.
    const std::vector<CFxAcadMenuModelListener*> listeners(m_listeners.begin(), m_listeners.end());
    for (CFxAcadMenuModelListener* listener : listeners)
        if (m_listeners.count(listener))
            tell(listener);
}

void CFxAcadMenuModelWatch::GroupErased(CFxUIGroup* group) {
    TellAll([group](CFxAcadMenuModelListener* listener) { listener->GroupErased(group); });
}

void CFxAcadMenuModelWatch::ToolbarItemErased(CFxUIToolbarItem* item) {
    TellAll([item](CFxAcadMenuModelListener* listener) { listener->ToolbarItemErased(item); });
}
