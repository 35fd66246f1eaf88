#include "CFxUIImplEventHandlerImpl.h"

#include <QCoreApplication>
#include <QEvent>

#include <new>

std::atomic<uint32_t> UserActivityFlags{0};
QMutex ActivityMutex;

namespace {

// Sees every event of the GUI thread before its receiver does.
class InputWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        const uint32_t bits = CFxUIImplEventHandlerImpl::ActivityOf(event);
        // Only a change takes the lock, so steady input costs one comparison.
        const uint32_t current = UserActivityFlags.load();
        if ((current | bits) != current) {
            QMutexLocker lock(&ActivityMutex);
            UserActivityFlags.fetch_or(bits);
        }
        return false;
    }
};

} // namespace

CFxUIImplEventHandlerImpl::CFxUIImplEventHandlerImpl() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        m_watcher.reset(new InputWatcher);
        application->installEventFilter(m_watcher.get());
    }
}

CFxUIImplEventHandlerImpl::~CFxUIImplEventHandlerImpl() {
    if (m_watcher && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(m_watcher.get());
}

bool CFxUIImplEventHandlerImpl::HasUserActivity(bool mouse, bool wheel, bool move, bool key) {
    const uint32_t flags = UserActivityFlags.load();
    return (mouse && (flags & kActivityMouse)) || (key && (flags & kActivityKeyboard)) ||
           (wheel && (flags & kActivityWheel)) || (move && (flags & kActivityMouseMove));
}

void CFxUIImplEventHandlerImpl::ResetUserActivity() {
    QMutexLocker lock(&ActivityMutex);
    UserActivityFlags.store(0);
}

uint32_t CFxUIImplEventHandlerImpl::ActivityOf(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        return kActivityMouse | kActivityMouseMove;
    case QEvent::Wheel:
        return kActivityMouse | kActivityWheel;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return kActivityMouse;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: // a key that triggers a shortcut arrives only as this
        return kActivityKeyboard;
    default:
        return 0;
    }
}

CFxUIImplEventHandlerImpl* CreateUIImplEventHandler() {
    return new (std::nothrow) CFxUIImplEventHandlerImpl;
}
