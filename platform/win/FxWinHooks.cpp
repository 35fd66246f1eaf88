/*
 * Turns Qt key events into Windows-style messages, runs them through a chain of hooks and performs
 * dialog keyboard navigation on Qt widgets. SetWindowsHookExW puts a procedure at the front of the
 * chain, and the first one also attaches an application-wide event filter. That filter builds a
 * message and calls the front hook, which passes it on with CallNextHookEx. A hook can offer the
 * message to IsDialogMessageW and then set it to WM_NULL so that Qt drops the key. The chain and
 * the filter state have no lock and belong to the GUI thread.
 */
#include "FxWinHooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Identified by handle and not by procedure, so the same procedure can be installed twice and each
// entry removed on its own.
struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};

// The installed hooks, newest first, as the chain calls them.
std::vector<Hook>& Chain() {
    static std::vector<Hook> chain;
    return chain;
}

// The modifiers of the key event being filtered; valid while inKeyFilter is set.
Qt::KeyboardModifiers g_filteredModifiers;
bool g_inKeyFilter = false;

HHOOK NewHookHandle() {
    // Handles are plain numbers (0x1000, 0x1010 and so on) that are not followed as pointers.
    // Counting up keeps the handle of a removed hook from matching a newer one.
    static std::atomic<uintptr_t> next{0x1000};
    return reinterpret_cast<HHOOK>(next.fetch_add(0x10));
}

QWidget* WidgetOf(HWND window) {
    return window ? QWidget::find(static_cast<WId>(reinterpret_cast<uintptr_t>(window))) : nullptr;
}

HWND HandleOf(const QWidget* widget) {
    // effectiveWinId gives the id of the nearest native ancestor for a widget without a native
    // window. A message can therefore name the enclosing window and not the focused child.
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(widget->effectiveWinId()));
}

// The virtual key of a Qt key: the keys dialogs navigate with, letters and digits; 0 for others.
WPARAM VirtualKey(int key) {
    switch (key) {
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab. Both map to VK_TAB, and the event filter restores the
    // Shift state separately.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    default:
        break;
    }
    // For these keys the Qt code equals the virtual key: Qt::Key_A is 0x41, the code of the letter
    // A.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return WPARAM(key);
    return 0;
}

LRESULT CallHook(HOOKPROC proc, int code, WPARAM wParam, LPARAM lParam) {
    return proc(code, wParam, lParam);
}

// Hands the key events of the GUI thread down the hook chain. A key event is offered once, when
// it reaches the widget it was sent to (the focus widget, or the window without one), not again
// while it travels up to the parents.
class MessageHookFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (widget != (focus ? focus : widget->window()) || Chain().empty())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        MSG message;
        message.hwnd = HandleOf(widget);
        message.message = type == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
        // Keys without a mapping still go to the hooks, with a wParam of 0.
        message.wParam = VirtualKey(key->key());
        // Repeat count 1; a release carries the previous-state and transition bits.
        message.lParam = type == QEvent::KeyPress ? 1 : LPARAM(0xC0000001u);
        message.time = DWORD(key->timestamp());
        // Saved and restored because a hook may click a button that opens a nested event loop,
        // where this filter runs again for other keys.
        const bool wasIn = g_inKeyFilter;
        const Qt::KeyboardModifiers wasModifiers = g_filteredModifiers;
        g_inKeyFilter = true;
        g_filteredModifiers = key->modifiers();
        if (key->key() == Qt::Key_Backtab)
            g_filteredModifiers |= Qt::ShiftModifier;
        // Only the front hook is called here; later ones run only if it calls CallNextHookEx. The
        // message lives on this stack frame, so a hook must not keep its address.
        CallHook(Chain().front().proc, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&message));
        g_inKeyFilter = wasIn;
        g_filteredModifiers = wasModifiers;
        // Only the message number is read back: WM_NULL stops delivery, while changes to other
        // fields do not alter the Qt event.
        return message.message == WM_NULL;
    }
};

// The application owns the filter as its child; the QPointer turns null when it is destroyed, and
// SetWindowsHookExW then creates another.
QPointer<MessageHookFilter>& Filter() {
    static QPointer<MessageHookFilter> filter;
    return filter;
}

bool Takes(QWidget* widget, QWidget* dialog) {
    return widget->isEnabled() && widget->isVisibleTo(dialog) && (widget->focusPolicy() & Qt::TabFocus) &&
           dialog->isAncestorOf(widget);
}

// Moves the focus from `from` to the next (or previous) widget of the dialog that takes it.
void MoveFocus(QWidget* dialog, QWidget* from, bool forward) {
    QWidget* widget = from;
    // The focus chain is a ring; every widget of the program is on it at most once.
    for (int steps = 0; steps < 100000; ++steps) {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
        // Coming back to the start means no other widget takes the focus, so it stays where it is.
        if (!widget || widget == from)
            return;
        if (Takes(widget, dialog)) {
            widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Widgets that keep Enter or the arrow keys for themselves, as edit controls do.
bool WantsEnter(QWidget* widget) {
    return qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
}

QPushButton* DefaultButton(QWidget* dialog) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isEnabled() && button->isVisibleTo(dialog))
            return button;
    }
    return nullptr;
}

QAbstractButton* RejectButton(QWidget* dialog) {
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QDialogButtonBox::RejectRole && button->isEnabled())
                return button;
        }
    }
    return nullptr;
}

void PressEnter(QWidget* dialog, QWidget* control) {
    // Check boxes and radio buttons are QAbstractButtons too, so Enter clicks them and does not
    // fall through to the default button.
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && control != dialog) {
        button->click();
    } else if (QPushButton* fallback = DefaultButton(dialog)) {
        fallback->click();
    } else if (auto* box = qobject_cast<QDialog*>(dialog)) {
        box->accept();
    }
}

void PressEscape(QWidget* dialog) {
    if (QAbstractButton* button = RejectButton(dialog))
        button->click();
    else if (auto* box = qobject_cast<QDialog*>(dialog))
        box->reject();
}

} // namespace

DWORD GetCurrentThreadId() {
    // Thread ids of this layer are small numbers given out in order of first use.
    static std::atomic<DWORD> next{1};
    // Initialized on a thread's first call and fixed from then on. The first thread to ask gets 1,
    // the next 2, so the GUI thread's id depends on who asks first.
    thread_local const DWORD id = next.fetch_add(1);
    return id;
}

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    QCoreApplication* application = QCoreApplication::instance();
    if (idHook != WH_GETMESSAGE || !proc) {
        SetLastError(idHook != WH_GETMESSAGE ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!application || QThread::currentThread() != application->thread() ||
        (threadId != 0 && threadId != GetCurrentThreadId())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!Filter())
        Filter() = new MessageHookFilter(application);
    // Attached only when the chain stops being empty, so each key passes through the filter once
    // however many hooks are installed.
    if (Chain().empty())
        application->installEventFilter(Filter());
    const HHOOK handle = NewHookHandle();
    Chain().insert(Chain().begin(), Hook{handle, proc});
    return handle;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    std::vector<Hook>& chain = Chain();
    const auto found =
        std::find_if(chain.begin(), chain.end(), [hook](const Hook& entry) { return entry.handle == hook; });
    // The last entry has no successor, so 0 ends the chain there.
    if (!hook || found == chain.end() || found + 1 == chain.end())
        return 0;
    return CallHook((found + 1)->proc, code, wParam, lParam);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    std::vector<Hook>& chain = Chain();
    const auto found =
        std::find_if(chain.begin(), chain.end(), [hook](const Hook& entry) { return entry.handle == hook; });
    if (!hook || found == chain.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    chain.erase(found);
    // The filter is detached but not deleted, since a hook may remove itself while eventFilter is
    // still running.
    if (chain.empty() && Filter() && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(Filter());
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return WidgetOf(window) ? TRUE : FALSE;
}

SHORT GetKeyState(int virtualKey) {
    // During filtering the event's own modifiers count, including the Shift added for Key_Backtab.
    const Qt::KeyboardModifiers modifiers =
        g_inKeyFilter ? g_filteredModifiers : QGuiApplication::keyboardModifiers();
    Qt::KeyboardModifier flag = Qt::NoModifier;
    if (virtualKey == VK_SHIFT)
        flag = Qt::ShiftModifier;
    else if (virtualKey == VK_CONTROL)
        flag = Qt::ControlModifier;
    else if (virtualKey == VK_MENU)
        flag = Qt::AltModifier;
    return flag != Qt::NoModifier && (modifiers & flag) ? SHORT(0x8000) : SHORT(0);
}

BOOL IsDialogMessageW(HWND dialog, MSG* message) {
    QWidget* box = WidgetOf(dialog);
    if (!box || !message || (message->message != WM_KEYDOWN && message->message != WM_KEYUP))
        return FALSE;
    QWidget* target = WidgetOf(message->hwnd);
    if (!target || (target != box && !box->isAncestorOf(target)))
        return FALSE;
    QWidget* focus = QApplication::focusWidget();
    // The acting control comes from Qt's focus, because the message's handle may only name the
    // native window around it. Without focus inside the dialog, the dialog itself stands in.
    QWidget* control = focus && (focus == box || box->isAncestorOf(focus)) ? focus : box;
    const int key = int(message->wParam);
    const bool arrow = key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
    // Outside buttons the arrows belong to the widget, for example to move a text cursor or a list
    // selection.
    if (arrow && !qobject_cast<QAbstractButton*>(control))
        return FALSE;
    if (key == VK_RETURN && WantsEnter(control))
        return FALSE;
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE && !arrow)
        return FALSE;
    // A release is claimed without acting, so each action happens on the press alone.
    if (message->message == WM_KEYUP)
        return TRUE;
    // The dialog may close and delete itself on a button press: nothing is touched after it.
    if (key == VK_TAB)
        MoveFocus(box, control, !(GetKeyState(VK_SHIFT) & 0x8000));
    else if (arrow)
        MoveFocus(box, control, key == VK_RIGHT || key == VK_DOWN);
    else if (key == VK_RETURN)
        PressEnter(box, control);
    else
        PressEscape(box);
    return TRUE;
}
