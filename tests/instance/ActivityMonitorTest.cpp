// The user-activity monitor over real events sent to a widget.
#include "CFxUIImplEventHandlerImpl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One HasUserActivity call as data. The constants below are filled by position, so reordering the
// fields would silently change what they ask.
struct Question {
    bool mouse, wheel, move, key;
};
constexpr Question kMouse{true, false, false, false};
constexpr Question kWheel{false, true, false, false};
constexpr Question kMove{false, false, true, false};
constexpr Question kKey{false, false, false, true};
constexpr Question kNothing{false, false, false, false};

bool Ask(CFxUIImplEventHandler& monitor, Question q) {
    return monitor.HasUserActivity(q.mouse, q.wheel, q.move, q.key);
}

} // namespace

// The monitor is never told about the widget, so it has to notice events sent through the
// application. All steps share one monitor and one UserActivityFlags, which is why resets separate
// them.
TEST(ActivityMonitorTest, EachInputSetsItsKindsUntilReset) {
    std::unique_ptr<CFxUIImplEventHandlerImpl> monitor(CreateUIImplEventHandler());
    ASSERT_NE(monitor, nullptr);
    QWidget widget;
    const QPointF at(5, 5);
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Same class as move but with a non-client type, and expected to set nothing: the event type
    // decides, not the class.
    QMouseEvent titleBar(QEvent::NonClientAreaMouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QWheelEvent wheel(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
    QEvent paint(QEvent::UpdateRequest);

    struct Case {
        const char* name;
        QEvent* event;
        bool mouse, wheel, move, key;
    };
    // The special mouse kinds count as mouse too: move answers true to mouse and move, wheel to
    // mouse and wheel, while press sets mouse alone.
    const Case cases[] = {
        {"move", &move, true, false, true, false},
        {"press", &press, true, false, false, false},
        {"wheel", &wheel, true, true, false, false},
        {"key release", &release, false, false, false, true},
        {"shortcut", &shortcut, false, false, false, true},
        {"title bar", &titleBar, false, false, false, false},
        {"other", &paint, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Without this the press row would still see the move flag left by the row before it.
        monitor->ResetUserActivity();
        QApplication::sendEvent(&widget, c.event);
        EXPECT_EQ(Ask(*monitor, kMouse), c.mouse) << c.name;
        EXPECT_EQ(Ask(*monitor, kWheel), c.wheel) << c.name;
        EXPECT_EQ(Ask(*monitor, kMove), c.move) << c.name;
        EXPECT_EQ(Ask(*monitor, kKey), c.key) << c.name;
        EXPECT_FALSE(Ask(*monitor, kNothing)) << c.name;
    }
    // Queries never clear; flags add up until the reset.
    monitor->ResetUserActivity();
    QApplication::sendEvent(&widget, &move);
    QApplication::sendEvent(&widget, &release);
    EXPECT_TRUE(Ask(*monitor, kKey));
    EXPECT_TRUE(Ask(*monitor, kMove));
    // The move gave the mouse and mouse-move bits, the release the keyboard bit; no other bit may
    // appear.
    EXPECT_EQ(UserActivityFlags.load(), kActivityMouse | kActivityMouseMove | kActivityKeyboard);
    monitor->ResetUserActivity();
    EXPECT_EQ(UserActivityFlags.load(), 0u);

    // The flags outlive the monitor and were just cleared, so zero after the press shows that
    // nothing recorded it.
    monitor.reset(); // its watching ends with it
    QApplication::sendEvent(&widget, &press);
    EXPECT_EQ(UserActivityFlags.load(), 0u);
}
