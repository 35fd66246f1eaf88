#include "FxMenuBarBatch.h"

#include <QActionEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QResizeEvent>

namespace {

// The bar's own slots that each of its menus' actions is connected to; a bar without them (a
// native menu bar, or a Qt that names them otherwise) is changed one menu at a time.
const char kTriggered[] = "_q_actionTriggered()";
const char kHovered[] = "_q_actionHovered()";

bool CanBatch(QMenuBar* bar) {
    const QMetaObject* meta = bar ? bar->metaObject() : nullptr;
    return meta && !bar->isNativeMenuBar() && meta->indexOfSlot(kTriggered) >= 0 &&
           meta->indexOfSlot(kHovered) >= 0;
}

} // namespace

FxMenuBarBatch::FxMenuBarBatch(QMenuBar* bar) : m_bar(bar) {
    if (CanBatch(bar))
        bar->installEventFilter(this);
    else
        m_bar = nullptr;
}

// One layout for the whole batch: a resize makes the bar measure its menus and take their
// mnemonic keys again.
FxMenuBarBatch::~FxMenuBarBatch() {
    if (!m_bar)
        return;
    m_bar->removeEventFilter(this);
    if (!m_changed)
        return;
    QResizeEvent resize(m_bar->size(), m_bar->size());
    QCoreApplication::sendEvent(m_bar, &resize);
    m_bar->updateGeometry();
    m_bar->update();
}

// What the bar does for an added or removed action, but the layout.
bool FxMenuBarBatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_bar || (event->type() != QEvent::ActionAdded && event->type() != QEvent::ActionRemoved))
        return false;
    QAction* action = static_cast<QActionEvent*>(event)->action();
    if (event->type() == QEvent::ActionAdded) {
        QObject::connect(action, SIGNAL(triggered()), m_bar, SLOT(_q_actionTriggered()));
        QObject::connect(action, SIGNAL(hovered()), m_bar, SLOT(_q_actionHovered()));
    } else {
        action->disconnect(m_bar);
    }
    m_changed = true;
    return true;
}
