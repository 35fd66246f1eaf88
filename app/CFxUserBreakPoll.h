#pragma once
// Looks for an Escape key press while a long run of work (a script, a LISP evaluation) keeps the
// program from returning to its event loop. A poll lets the waiting events through, at most once
// per interval, so that the windows repaint and stay responsive; user input that arrives during a
// poll is held back from the widgets (it would start work inside the running one), except that an
// Escape press is remembered and reported by the poll, and the menus open and can be looked
// through (an entry picked is held back; Escape closes an open menu first). Keys typed, buttons pressed and
// released and wheel steps made meanwhile are kept, in order, and given again to their window once the
// program is back in its event loop: what a person types or clicks during a long open, load or command
// happens after it, where the window then shows what was clicked. A press and its release go the same way:
// both through now (a menu title opened, a drawing window's frame controls) or both kept; the release of the
// click that started the work (a pick) is kept for the widget that took its press, and a click on a menu
// title after it still opens the menu at once; so does the release of a key pressed before the work (the
// Enter that started it). A key that is a shortcut is kept as a key, and its shortcut runs when it is given
// again. An Escape pressed as a command's request took the answer that
// started the work is the poll's too. A pick that closes a drawing or the program (File > Exit) is kept too,
// and stops the work as Escape does, so that the close comes once the work has ended and asks its questions
// of the person; so does, while a script or LISP runs, a pick or shortcut of a command that first cancels
// what runs (File > Open..., Ctrl+O).

#include <QObject>
#include <QString>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

#include <cstdint>
#include <functional>

class CFxUserBreakPoll : public QObject {
public:
    CFxUserBreakPoll() = default;
    // The poll of the program: true once for each Escape pressed since the last poll. Without a
    // GUI application it never polls.
    static bool Poll();
    // Milliseconds of a steady clock; tests replace it. Null restores the steady clock.
    static void SetClock(std::function<std::int64_t()> clock);
    // The least time between two polls that let events through.
    static constexpr std::int64_t kIntervalMs = 25;
    // The interval is at least this many times what the last poll's events took.
    static constexpr std::int64_t kWorkShare = 16;
    static constexpr std::int64_t kMaxIntervalMs = 500;
    // How long a poll that opened a menu waits at most for the window system to show it.
    static constexpr std::int64_t kMenuShowMs = 150;
    // Input kept for after the work (a key's press and release are two, a click two, a wheel
    // step one); more is dropped with a line.
    static constexpr int kMaxHeldInput = 4096;
    // The input held so far and not yet given again (tests).
    static int HeldInputCount();

    // Marks a paint in progress (the application holds one around every paint and update
    // request): a poll meanwhile lets no event through. A window repainted from inside its own
    // paint would end the painter the outer paint still draws with.
    class PaintScope {
    public:
        PaintScope();
        ~PaintScope();
        PaintScope(const PaintScope&) = delete;
        PaintScope& operator=(const PaintScope&) = delete;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the input only opens or looks through a menu, which a poll lets through.
    static bool IsMenuBrowsing(QObject* watched, QEvent* event);
    // Whether the button is on a drawing window's close button, which a poll lets through.
    static bool IsDrawingCloseButton(QObject* watched, QEvent* event);
    static QString ClosingPick(QObject* watched, QEvent* event);
    // The key's text when it is a shortcut of the program whose command first cancels what runs,
    // pressed while a script or LISP runs; empty otherwise.
    static QString StoppingShortcut(QObject* watched, const QKeyEvent& key);

private:
    // Whether a press or release of a button goes through now: a release goes the way its press
    // went, so that a widget never sees one without the other.
    static bool ButtonGoesThrough(QObject* watched, QEvent* event);
    // A release whose press was not kept ends a press made before the work (endsEarlierPress).
    static void HoldKey(QObject* window, const QKeyEvent& key, bool endsEarlierPress);
    // Whether the key's press was kept for later (and forgets it).
    static bool TakeHeldPress(int key);
    static void HoldMouse(QObject* window, const QMouseEvent& mouse, bool endsEarlierPress);
    static void HoldWheel(QObject* window, const QWheelEvent& wheel);
    // Asks for the held input to be given again once the program is back in its event loop, and
    // from now until then holds all input, so that none overtakes what is held.
    static void ScheduleReplay();
    // The order keeper's filter: input given outside a poll while held input waits joins it.
    static bool JoinsHeldInput(QObject* watched, QEvent* event);
    static CFxUserBreakPoll* OrderKeeper();
    static void ReplayHeldInput();
    static void FinishShowingMenu(QWidget* menuBefore);

    explicit CFxUserBreakPoll(bool keepsOrder) : m_keepsOrder(keepsOrder) {}

    bool m_keepsOrder = false;
    bool m_escape = false;
    // The entry picked meanwhile that closes a drawing or the program, or that starts a command
    // while a script or LISP runs (kept with the other input).
    QString m_closingPick;
    // The key pressed meanwhile whose shortcut starts a command while a script or LISP runs.
    QString m_stoppingKey;
};
