#include "CFxUserBreakPoll.h"

#include "CFxCommandWindow.h"
#include "CFxShortcut.h"
#include "CFxUserIO.h"
#include "FxDrawingCloseButton.h"
#include "FxPersonEscape.h"
#include "FxRunCommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QToolButton>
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

// Input as the window system gave it, to be given again: a key, a button pressed or released, or
// a wheel step, with what the window system said of it.
struct HeldInput {
    QPointer<QWindow> window;
    QEvent::Type type;
    // Keys.
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode = 0;
    quint32 nativeVirtualKey = 0;
    quint32 nativeModifiers = 0;
    QString text;
    bool autoRepeat = false;
    ushort count = 0;
    // The pointer: where in the window and on the screen, when, with which buttons.
    QPointF local, global;
    ulong timestamp = 0;
    Qt::MouseButtons buttons;
    Qt::MouseButton button = Qt::NoButton;
    QPoint pixelDelta, angleDelta;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    Qt::MouseEventSource source = Qt::MouseEventNotSynthesized;
    bool inverted = false;
    // A release whose press came before the work (the click that started it), and the widget
    // under it, which took the press.
    bool endsEarlierPress = false;
    QPointer<QWidget> pressed;
};

std::vector<HeldInput>& Held() {
    static std::vector<HeldInput> held;
    return held;
}

int& DroppedInput() {
    static int dropped = 0;
    return dropped;
}

// The buttons whose press a poll let through (a menu title's): their releases go through too.
Qt::MouseButtons& PassedPresses() {
    static Qt::MouseButtons passed;
    return passed;
}
// The buttons whose press was kept for later: their releases are kept with them.
Qt::MouseButtons& HeldPresses() {
    static Qt::MouseButtons held;
    return held;
}
// Whether the last button the window system gave a window went through, for its widget.
bool g_lastButtonThrough = false;
// The keys whose press was kept for later: a release of another key ends a press made before the
// work (the Enter that started it), which holds nothing after it back.
std::vector<int>& HeldKeyPresses() {
    static std::vector<int> keys;
    return keys;
}

// Whether all input kept so far is the releases of presses made before the work: the end of the
// click that started it, which comes while it runs. Input after it is not held back by it.
bool OnlyEarlierReleasesHeld() {
    const std::vector<HeldInput>& held = Held();
    return std::all_of(held.begin(), held.end(),
                       [](const HeldInput& input) { return input.endsEarlierPress; });
}

// Gives a release whose press came before the work to the widget that took the press, past a menu
// opened meanwhile, which would take it as a click beside its entries and close.
void GiveToPressedWidget(const HeldInput& input) {
    QWidget* widget = input.pressed.data();
    if (!widget)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, widget->mapFromGlobal(input.global.toPoint()),
                        input.local, input.global, input.button, input.buttons, input.modifiers,
                        input.source);
    release.setTimestamp(input.timestamp);
    QCoreApplication::sendEvent(widget, &release);
}

// Keeps one more input; past the cap it is counted as dropped. The first one kept asks for the
// replay.
bool Keep(HeldInput input);

bool g_polling = false;
int g_paintDepth = 0;

// Restores the flag when the poll ends, also through an exception.
class FxPollingScope {
public:
    explicit FxPollingScope(bool& polling) : m_polling(polling) {
        m_polling = true;
        FxSetPollingForEscape(true);
    }
    ~FxPollingScope() {
        m_polling = false;
        FxSetPollingForEscape(false);
    }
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
    // Escape pressed as the request took the answer that started this work stops it.
    if (FxTakeEscapeForCommand())
        return true;
    const std::int64_t now = Clock()();
    if (now - last < interval)
        return false;
    const unsigned escapesBefore = FxEscapesPressed();
    CFxUserBreakPoll filter;
    std::int64_t eventsDone = now;
    {
        FxPollingScope scope(polling);
        app->installEventFilter(&filter);
        QWidget* const menuBefore = QApplication::activePopupWidget();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        eventsDone = Clock()();
        FinishShowingMenu(menuBefore);
        app->removeEventFilter(&filter);
    }
    // What the events cost (a big drawing's repaint) spaces the next poll, so that the work that
    // polls keeps most of the time however long the events take; Escape still answers within
    // half a second.
    last = Clock()();
    interval = std::clamp(kWorkShare * (eventsDone - now), kIntervalMs, kMaxIntervalMs);
    // A pick that closes a drawing or the program stops the work as Escape does; the pick itself
    // is kept and given again once the work has ended, where its questions are asked of the person.
    if (!filter.m_closingPick.isEmpty() && !filter.m_escape)
        FxStopWorkForPersonsClose(
            QCoreApplication::translate("CFxUserBreakPoll", "the person chose %1").arg(filter.m_closingPick));
    else if (!filter.m_stoppingKey.isEmpty() && !filter.m_escape)
        FxStopWorkForPersonsClose(QCoreApplication::translate("CFxUserBreakPoll", "the person pressed %1")
                                      .arg(filter.m_stoppingKey));
    if (filter.m_escape)
        FxNoteEscapePressed();
    // An act of the person that the events brought (the window closed) may have stopped the work.
    return filter.m_escape || FxEscapesPressed() != escapesBefore;
}

// A window system that maps windows itself (X11) shows a new menu only once it has exposed it, an
// event that comes back after the poll: the menu would be painted one or two polls later, up to a
// second after the click. A menu this poll opened is waited for until it is shown, briefly.
void CFxUserBreakPoll::FinishShowingMenu(QWidget* menuBefore) {
    QPointer<QWidget> menu = QApplication::activePopupWidget();
    if (!menu || menu == menuBefore || !menu->windowHandle())
        return;
    QElapsedTimer waited;
    waited.start();
    while (menu && menu->windowHandle() && !menu->windowHandle()->isExposed() &&
           waited.elapsed() < kMenuShowMs) {
        QThread::msleep(1);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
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
// run; picking an entry would, so its click and key are held back like all other input. A press on
// the menu bar opens a menu only on a title: one beside the titles is kept for later, as is one
// that follows input kept for later.
bool CFxUserBreakPoll::IsMenuBrowsing(QObject* watched, QEvent* event) {
    // Input reaches a window first and the widget in it next: the widget it is for decides.
    QObject* target = watched;
    if (watched->isWindowType()) {
        if (auto* mouse = dynamic_cast<QMouseEvent*>(event))
            target = QApplication::widgetAt(mouse->globalPos());
        else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            target = QApplication::activePopupWidget();
    }
    auto* bar = qobject_cast<QMenuBar*>(target);
    const bool menu = qobject_cast<QMenu*>(target) != nullptr;
    if (!bar && !menu)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Wheel:
        return true;
    case QEvent::MouseButtonPress: {
        // Opens a menu, or closes the open one; after input kept for later it is kept too, so
        // that the input comes in the order it was given. The release of the click that started
        // the work is no such input: it ends what came before.
        if (!bar || !OnlyEarlierReleasesHeld())
            return false;
        const QPoint at = bar->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos());
        return bar->actionAt(at) != nullptr;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Escape closes the open menu; a second one reaches the work.
        const int key = static_cast<QKeyEvent*>(event)->key();
        return menu && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
                        key == Qt::Key_Right || key == Qt::Key_Escape);
    }
    default:
        return false;
    }
}

// The close button of a drawing window (on its frame's title bar, or in the menu bar while the
// drawing is maximized) starts no work: its close becomes a request that the window's close handler
// takes, which stops the work first.
bool CFxUserBreakPoll::IsDrawingCloseButton(QObject* watched, QEvent* event) {
    // Input reaches a window first and the widget in it next: the widget it is for decides.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    QWidget* target = !mouse                    ? nullptr
                      : watched->isWindowType() ? QApplication::widgetAt(mouse->globalPos())
                                                : qobject_cast<QWidget*>(watched);
    if (!target)
        return false;
    const QPoint at = target->mapFromGlobal(mouse->globalPos());
    if (auto* frame = qobject_cast<QMdiSubWindow*>(target))
        return FxTitleBarCloseButton(*frame).contains(at);
    return FxIsMenuBarWindowButtons(*target) && FxMenuBarCloseButton(*target).contains(at);
}

// The text of the menu entry or tool button under a press, when its command closes a drawing or
// ends the program; empty otherwise.
QString CFxUserBreakPoll::ClosingPick(QObject* watched, QEvent* event) {
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!watched->isWindowType() || !mouse || event->type() != QEvent::MouseButtonPress)
        return QString();
    QWidget* target = QApplication::widgetAt(mouse->globalPos());
    QAction* action = nullptr;
    if (auto* menu = qobject_cast<QMenu*>(target))
        action = menu->actionAt(menu->mapFromGlobal(mouse->globalPos()));
    else if (auto* button = qobject_cast<QToolButton*>(target))
        action = button->defaultAction();
    if (!action || !(CFxCommandWindow::ClosesDrawingOrProgram(action) ||
                     (CFxCommandWindow::CancelsWhatRuns(action) && FxIsScriptOrLispRunning())))
        return QString();
    // The entry's words, without its mnemonic and the key shown after a tab.
    return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

QString CFxUserBreakPoll::StoppingShortcut(QObject* watched, const QKeyEvent& key) {
    if (key.isAutoRepeat() || !FxIsScriptOrLispRunning())
        return QString();
    const QKeySequence pressed(key.key() | int(key.modifiers() & ~Qt::KeypadModifier));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowHandle() != watched)
            continue;
        for (const CFxShortcut* shortcut : window->findChildren<CFxShortcut*>())
            if (shortcut->isEnabled() && shortcut->key() == pressed &&
                FxIsCancellingMacro(shortcut->GetCommand()))
                return pressed.toString(QKeySequence::NativeText);
    }
    return QString();
}

bool CFxUserBreakPoll::ButtonGoesThrough(QObject* watched, QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The window system's button reaches the window and then the widget under it: the widget's
    // goes as the window's went. One sent to a widget alone (a menu hands a press on its bar to
    // the bar) is let through only where it browses the menus.
    if (!watched->isWindowType())
        return event->spontaneous() ? g_lastButtonThrough : IsMenuBrowsing(watched, event);
    bool through;
    if (event->type() == QEvent::MouseButtonPress) {
        through = IsMenuBrowsing(watched, event) || IsDrawingCloseButton(watched, event);
        PassedPresses().setFlag(mouse->button(), through);
    } else {
        // A release goes where its press went; one whose press came before the work is kept, so
        // that the widget that took the press gets its release after the work.
        through = PassedPresses().testFlag(mouse->button());
        PassedPresses().setFlag(mouse->button(), false);
    }
    g_lastButtonThrough = through;
    return through;
}

bool CFxUserBreakPoll::eventFilter(QObject* watched, QEvent* event) {
    if (m_keepsOrder)
        return JoinsHeldInput(watched, event);
    const QEvent::Type type = event->type();
    if (!IsUserInput(type))
        return false;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        const bool endsEarlierPress = type == QEvent::MouseButtonRelease && watched->isWindowType() &&
                                      !PassedPresses().testFlag(button) && !HeldPresses().testFlag(button);
        if (ButtonGoesThrough(watched, event))
            return false;
        if (m_closingPick.isEmpty())
            m_closingPick = ClosingPick(watched, event);
        if (watched->isWindowType()) {
            HeldPresses().setFlag(button, type == QEvent::MouseButtonPress);
            HoldMouse(watched, *static_cast<QMouseEvent*>(event), endsEarlierPress);
        }
        return true;
    }
    // A double click is made again from the presses given again.
    if (type == QEvent::MouseButtonDblClick)
        return true;
    // The pointer over a drawing window's close button goes through, so that the button takes the
    // press that follows as its own.
    if (IsMenuBrowsing(watched, event) || (type == QEvent::MouseMove && IsDrawingCloseButton(watched, event)))
        return false;
    // A key press reaches the window and then its focus widget: one press is one Escape.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape ends the work: what was typed or clicked before it is given up with it.
        m_escape = true;
        Held().clear();
        HeldKeyPresses().clear();
        return true;
    }
    // A key the window system offers as a shortcut first is taken as a key: the key is kept and
    // given again after the work, where its shortcut runs, in its order among the other input.
    if (type == QEvent::ShortcutOverride && watched->isWindowType()) {
        event->accept();
        return true;
    }
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWindowType() &&
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyPress && m_stoppingKey.isEmpty())
            m_stoppingKey = StoppingShortcut(watched, *key);
        HoldKey(watched, *key, type == QEvent::KeyRelease && !TakeHeldPress(key->key()));
    }
    if (type == QEvent::Wheel && watched->isWindowType())
        HoldWheel(watched, *static_cast<QWheelEvent*>(event));
    return true;
}

int CFxUserBreakPoll::HeldInputCount() {
    return int(Held().size());
}

namespace {
bool Keep(HeldInput input) {
    std::vector<HeldInput>& held = Held();
    if (held.size() >= std::size_t(CFxUserBreakPoll::kMaxHeldInput)) {
        ++DroppedInput();
        return false;
    }
    held.push_back(std::move(input));
    return true;
}
} // namespace

bool CFxUserBreakPoll::TakeHeldPress(int key) {
    std::vector<int>& keys = HeldKeyPresses();
    const auto found = std::find(keys.begin(), keys.end(), key);
    if (found == keys.end())
        return false;
    keys.erase(found);
    return true;
}

void CFxUserBreakPoll::HoldKey(QObject* window, const QKeyEvent& key, bool endsEarlierPress) {
    ScheduleReplay();
    if (key.type() == QEvent::KeyPress && !key.isAutoRepeat())
        HeldKeyPresses().push_back(key.key());
    HeldInput input;
    input.window = qobject_cast<QWindow*>(window);
    input.type = key.type();
    input.key = key.key();
    input.modifiers = key.modifiers();
    input.nativeScanCode = key.nativeScanCode();
    input.nativeVirtualKey = key.nativeVirtualKey();
    input.nativeModifiers = key.nativeModifiers();
    input.text = key.text();
    input.autoRepeat = key.isAutoRepeat();
    input.count = ushort(key.count());
    input.endsEarlierPress = endsEarlierPress;
    Keep(std::move(input));
}

void CFxUserBreakPoll::HoldMouse(QObject* window, const QMouseEvent& mouse, bool endsEarlierPress) {
    ScheduleReplay();
    HeldInput input;
    input.window = qobject_cast<QWindow*>(window);
    input.type = mouse.type();
    input.modifiers = mouse.modifiers();
    input.local = mouse.localPos();
    input.global = mouse.screenPos();
    input.timestamp = mouse.timestamp();
    input.buttons = mouse.buttons();
    input.button = mouse.button();
    input.source = mouse.source();
    input.endsEarlierPress = endsEarlierPress;
    if (endsEarlierPress)
        input.pressed = QApplication::widgetAt(mouse.globalPos());
    Keep(std::move(input));
}

void CFxUserBreakPoll::HoldWheel(QObject* window, const QWheelEvent& wheel) {
    ScheduleReplay();
    HeldInput input;
    input.window = qobject_cast<QWindow*>(window);
    input.type = wheel.type();
    input.modifiers = wheel.modifiers();
    input.local = wheel.position();
    input.global = wheel.globalPosition();
    input.timestamp = wheel.timestamp();
    input.pixelDelta = wheel.pixelDelta();
    input.angleDelta = wheel.angleDelta();
    input.phase = wheel.phase();
    input.source = wheel.source();
    input.inverted = wheel.inverted();
    Keep(std::move(input));
}

void CFxUserBreakPoll::ScheduleReplay() {
    if (!Held().empty() || !qApp)
        return;
    QTimer::singleShot(0, qApp, &CFxUserBreakPoll::ReplayHeldInput);
    qApp->installEventFilter(OrderKeeper());
}

CFxUserBreakPoll* CFxUserBreakPoll::OrderKeeper() {
    static QPointer<CFxUserBreakPoll> keeper;
    if (!keeper)
        keeper = new CFxUserBreakPoll(true);
    keeper->setParent(qApp);
    return keeper;
}

// The work has ended, but what it held is not given again yet: a key typed or a button pressed
// now (Escape too) is held after it, so that everything comes in the order it was made. Escape
// after Enter typed during the work ends what the Enter starts, not what ran before. During a
// poll, the poll's own filter decides.
bool CFxUserBreakPoll::JoinsHeldInput(QObject* watched, QEvent* event) {
    if (g_polling || !watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        HoldKey(watched, *static_cast<QKeyEvent*>(event),
                event->type() == QEvent::KeyRelease && !TakeHeldPress(static_cast<QKeyEvent*>(event)->key()));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        HoldMouse(watched, *static_cast<QMouseEvent*>(event), false);
        return true;
    case QEvent::MouseButtonDblClick: // made again from the presses given again
        return true;
    case QEvent::Wheel:
        HoldWheel(watched, *static_cast<QWheelEvent*>(event));
        return true;
    default:
        return false;
    }
}

// Runs from the event loop; while work still polls, it waits for the work to end. The input goes
// through the window system's queue, so that shortcuts, focus and the widget under the pointer
// treat it as given now, and input given meanwhile comes after it. Input for a window that has
// gone since is given up.
void CFxUserBreakPoll::ReplayHeldInput() {
    if (g_polling) {
        QTimer::singleShot(kIntervalMs, qApp, &CFxUserBreakPoll::ReplayHeldInput);
        return;
    }
    if (qApp)
        qApp->removeEventFilter(OrderKeeper());
    const std::vector<HeldInput> held = std::move(Held());
    Held().clear();
    HeldKeyPresses().clear();
    for (const HeldInput& input : held) {
        switch (input.type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (QWindow* window = input.window ? input.window.data() : QGuiApplication::focusWindow())
                QWindowSystemInterface::handleExtendedKeyEvent(
                    window, input.type, input.key, input.modifiers, input.nativeScanCode,
                    input.nativeVirtualKey, input.nativeModifiers, input.text, input.autoRepeat, input.count);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (input.endsEarlierPress && QApplication::activePopupWidget())
                GiveToPressedWidget(input);
            else if (input.window)
                QWindowSystemInterface::handleMouseEvent(input.window.data(), input.timestamp, input.local,
                                                         input.global, input.buttons, input.button,
                                                         input.type, input.modifiers, input.source);
            break;
        case QEvent::Wheel:
            if (input.window)
                QWindowSystemInterface::handleWheelEvent(
                    input.window.data(), input.timestamp, input.local, input.global, input.pixelDelta,
                    input.angleDelta, input.modifiers, input.phase, input.source, input.inverted);
            break;
        default:
            break;
        }
    }
    if (const int dropped = std::exchange(DroppedInput(), 0))
        CFxUserIO::WriteNotice(CFxString(QStringLiteral("%1 keys, clicks or wheel steps made during the work "
                                                        "were dropped: only the first %2 are kept.")
                                             .arg(dropped)
                                             .arg(kMaxHeldInput)));
}
