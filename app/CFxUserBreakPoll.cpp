#include "CFxUserBreakPoll.h"

#include "CFxUserIO.h"
#include "FxPersonEscape.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::int64_t SteadyMilliseconds() {
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

std::function<std::int64_t()>& Clock() {
    static std::function<std::int64_t()> clock = SteadyMilliseconds;
    return clock;
}

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// A key event as the window system gave it, to be given again.
struct HeldKey {
    QPointer<QWindow> window;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode;
    quint32 nativeVirtualKey;
    quint32 nativeModifiers;
    QString text;
    bool autoRepeat;
    ushort count;
};

std::vector<HeldKey>& HeldKeys() {
    static std::vector<HeldKey> held;
    return held;
}

int& DroppedKeys() {
    static int dropped = 0;
    return dropped;
}

bool g_polling = false;
int g_paintDepth = 0;

// Restores the flag when the poll ends, also through an exception.
class FxPollingScope {
public:
    explicit FxPollingScope(bool& polling) : m_polling(polling) { m_polling = true; }
    ~FxPollingScope() { m_polling = false; }
    FxPollingScope(const FxPollingScope&) = delete;
    FxPollingScope& operator=(const FxPollingScope&) = delete;

private:
    bool& m_polling;
};

} // namespace

bool CFxUserBreakPoll::Poll() {
    bool& polling = g_polling;
    static std::int64_t last = Clock()() - kIntervalMs;
    static std::int64_t interval = kIntervalMs;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (polling || g_paintDepth > 0 || !app || QThread::currentThread() != app->thread())
        return false;
    const std::int64_t now = Clock()();
    if (now - last < interval)
        return false;
    FxPollingScope scope(polling);
    CFxUserBreakPoll filter;
    app->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&filter);
    // What the events cost (a big drawing's repaint) spaces the next poll, so that the work that
    // polls keeps most of the time however long the events take; Escape still answers within
    // half a second.
    last = Clock()();
    interval = std::clamp(kWorkShare * (last - now), kIntervalMs, kMaxIntervalMs);
    if (filter.m_escape)
        FxNoteEscapePressed();
    return filter.m_escape;
}

CFxUserBreakPoll::PaintScope::PaintScope() {
    ++g_paintDepth;
}

CFxUserBreakPoll::PaintScope::~PaintScope() {
    --g_paintDepth;
}

void CFxUserBreakPoll::SetClock(std::function<std::int64_t()> clock) {
    Clock() = clock ? std::move(clock) : std::function<std::int64_t()>(SteadyMilliseconds);
}

// Opening and looking through the menus starts no work, so the window answers them during a long
// run; picking an entry would, so its click and key are held back like all other input.
bool CFxUserBreakPoll::IsMenuBrowsing(QObject* watched, QEvent* event) {
    // Input reaches a window first and the widget in it next: the widget it is for decides.
    QObject* target = watched;
    if (watched->isWindowType()) {
        if (auto* mouse = dynamic_cast<QMouseEvent*>(event))
            target = QApplication::widgetAt(mouse->globalPos());
        else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            target = QApplication::activePopupWidget();
    }
    const bool bar = qobject_cast<QMenuBar*>(target) != nullptr;
    const bool menu = qobject_cast<QMenu*>(target) != nullptr;
    if (!bar && !menu)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Wheel:
        return true;
    case QEvent::MouseButtonPress:
        return bar; // opens a menu, or closes the open one
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return menu &&
               (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right);
    }
    default:
        return false;
    }
}

bool CFxUserBreakPoll::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type()) || IsMenuBrowsing(watched, event))
        return false;
    // A key press reaches the window and then its focus widget: one press is one Escape.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape ends the work: what was typed before it is given up with it.
        m_escape = true;
        HeldKeys().clear();
        return true;
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWindowType() && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        HoldKey(watched, *static_cast<QKeyEvent*>(event));
    return true;
}

int CFxUserBreakPoll::HeldKeyCount() {
    return int(HeldKeys().size());
}

void CFxUserBreakPoll::HoldKey(QObject* window, const QKeyEvent& key) {
    std::vector<HeldKey>& held = HeldKeys();
    if (held.size() >= std::size_t(kMaxHeldKeys)) {
        ++DroppedKeys();
        return;
    }
    if (held.empty())
        QTimer::singleShot(0, qApp, &CFxUserBreakPoll::ReplayHeldKeys);
    held.push_back({qobject_cast<QWindow*>(window), key.type(), key.key(), key.modifiers(),
                    key.nativeScanCode(), key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                    key.isAutoRepeat(), ushort(key.count())});
}

// Runs from the event loop; while work still polls, it waits for the work to end. The keys go
// through the window system's queue, so that shortcuts and focus treat them as typed, and keys
// typed meanwhile come after them.
void CFxUserBreakPoll::ReplayHeldKeys() {
    if (g_polling) {
        QTimer::singleShot(kIntervalMs, qApp, &CFxUserBreakPoll::ReplayHeldKeys);
        return;
    }
    const std::vector<HeldKey> held = std::move(HeldKeys());
    HeldKeys().clear();
    for (const HeldKey& key : held) {
        QWindow* window = key.window ? key.window.data() : QGuiApplication::focusWindow();
        if (window)
            QWindowSystemInterface::handleExtendedKeyEvent(
                window, key.type, key.key, key.modifiers, key.nativeScanCode, key.nativeVirtualKey,
                key.nativeModifiers, key.text, key.autoRepeat, key.count);
    }
    if (const int dropped = std::exchange(DroppedKeys(), 0))
        CFxUserIO::WriteNotice(CFxString(
            QStringLiteral("%1 keys typed during the work were dropped: only the first %2 are kept.")
                .arg(dropped)
                .arg(kMaxHeldKeys)));
}
