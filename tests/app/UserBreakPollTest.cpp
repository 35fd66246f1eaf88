// The poll that lets events through during long work lets none through while a paint is in
// progress: a window repainted from inside its own paint ends the painter the outer paint still
// draws with (a script opening drawings one after another crashed in the overall window's paint).
// The clicks it holds back are given after the work, the menus' titles opening at once.
#include "CFxUserBreakPoll.h"
#include "FxPersonEscape.h"
#include "FxPostedCounter.h"
#include "FxWaitFor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

TEST(UserBreakPoll, APaintInProgressLetsNoEventThroughAndTheNextPollDoes) {
    std::int64_t now = 0;
    CFxUserBreakPoll::SetClock([&now] { return now; });
    FxPostedCounter counter;
    {
        const CFxUserBreakPoll::PaintScope outer;
        const CFxUserBreakPoll::PaintScope nested;
        counter.Post();
        now += 10 * CFxUserBreakPoll::kMaxIntervalMs;
        EXPECT_FALSE(CFxUserBreakPoll::Poll());
        EXPECT_EQ(counter.count, 0);
    }
    now += 10 * CFxUserBreakPoll::kMaxIntervalMs;
    EXPECT_FALSE(CFxUserBreakPoll::Poll());
    EXPECT_EQ(counter.count, 1);
    CFxUserBreakPoll::SetClock(nullptr);
}

namespace {

// A window with a menu bar (a title and room beside it) over a button, shown; the poll's clock
// is moved on past its interval before each poll.
struct ClickFixture {
    QMainWindow window;
    QPushButton* button = new QPushButton(QStringLiteral("Go"));
    QMenu* file = nullptr;
    int clicks = 0;
    // Later than any poll of an earlier test: the poll spaces itself from the last one.
    std::int64_t now = NextStart();
    ulong timestamp = 0;

    ClickFixture() {
        CFxUserBreakPoll::SetClock([this] { return now; });
        file = window.menuBar()->addMenu(QStringLiteral("File"));
        file->addAction(QStringLiteral("New"));
        window.setCentralWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.resize(400, 300);
        window.show();
        EXPECT_TRUE(
            FxWaitFor([this] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    }
    ~ClickFixture() {
        file->hide();
        CFxUserBreakPoll::SetClock(nullptr);
    }
    // The window system's press or release at a point of a widget, queued as a person's is.
    void Button(QWidget* widget, const QPoint& at, QEvent::Type type) {
        const QPointF local = window.mapFromGlobal(widget->mapToGlobal(at));
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        timestamp += 1000;
        QWindowSystemInterface::handleMouseEvent(window.windowHandle(), timestamp, local,
                                                 widget->mapToGlobal(at), held, Qt::LeftButton, type);
    }
    void Click(QWidget* widget, const QPoint& at) {
        Button(widget, at, QEvent::MouseButtonPress);
        Button(widget, at, QEvent::MouseButtonRelease);
    }
    static std::int64_t NextStart() {
        static std::int64_t start = std::int64_t(1) << 40;
        return start += std::int64_t(1) << 30;
    }
    // A poll of the work in progress, which takes the queued input.
    void Poll() {
        now += 10 * CFxUserBreakPoll::kMaxIntervalMs;
        EXPECT_FALSE(CFxUserBreakPoll::Poll());
    }
};

} // namespace

// A click made while work polls does nothing during the work and is given to its window after
// it, also one whose press came before the work; a click on a menu title opens the menu at once,
// and one beside the titles, which opens nothing then, is kept too.
TEST(UserBreakPoll, ClicksMadeDuringWorkAreGivenAfterIt) {
    ClickFixture f;
    f.Click(f.button, f.button->rect().center());
    f.Poll();
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(CFxUserBreakPoll::HeldInputCount(), 2);
    EXPECT_TRUE(FxWaitFor([&] { return f.clicks == 1; }));
    EXPECT_EQ(CFxUserBreakPoll::HeldInputCount(), 0);

    // The press before the work, the release during it.
    f.Button(f.button, f.button->rect().center(), QEvent::MouseButtonPress);
    EXPECT_TRUE(FxWaitFor([&] { return f.button->isDown(); }));
    f.Button(f.button, f.button->rect().center(), QEvent::MouseButtonRelease);
    f.Poll();
    EXPECT_TRUE(f.button->isDown());
    EXPECT_TRUE(FxWaitFor([&] { return f.clicks == 2; }));

    QMenuBar* bar = f.window.menuBar();
    f.Click(bar, bar->actionGeometry(f.file->menuAction()).center());
    f.Poll();
    EXPECT_TRUE(f.file->isVisible());
    EXPECT_EQ(CFxUserBreakPoll::HeldInputCount(), 0);
    f.file->hide();
    EXPECT_TRUE(FxWaitFor([&] { return !f.file->isVisible(); }));

    const QPoint beside(bar->width() - 5, bar->height() / 2);
    ASSERT_EQ(bar->actionAt(beside), nullptr);
    f.Click(bar, beside);
    f.Click(f.button, f.button->rect().center());
    f.Poll();
    EXPECT_EQ(CFxUserBreakPoll::HeldInputCount(), 4);
    EXPECT_TRUE(FxWaitFor([&] { return f.clicks == 3; }));
}

// The click that started the work (a pick) is released while the work runs: the release is kept
// for the button that took the press, and a click on a menu title made after it opens the menu at
// once. Given after the work, the release reaches the button past the open menu, which stays open.
TEST(UserBreakPoll, TheReleaseOfTheClickThatStartedTheWorkLetsAMenuOpen) {
    ClickFixture f;
    f.Button(f.button, f.button->rect().center(), QEvent::MouseButtonPress);
    EXPECT_TRUE(FxWaitFor([&] { return f.button->isDown(); }));
    f.Button(f.button, f.button->rect().center(), QEvent::MouseButtonRelease);
    QMenuBar* bar = f.window.menuBar();
    f.Click(bar, bar->actionGeometry(f.file->menuAction()).center());
    f.Poll();
    EXPECT_TRUE(f.file->isVisible());
    EXPECT_EQ(CFxUserBreakPoll::HeldInputCount(), 1);
    EXPECT_TRUE(FxWaitFor([&] { return f.clicks == 1; }));
    EXPECT_TRUE(f.file->isVisible());
    EXPECT_EQ(CFxUserBreakPoll::HeldInputCount(), 0);
}

// A menu opened during the work closes with Escape, which leaves the work going; the next Escape
// stops it.
TEST(UserBreakPoll, EscapeClosesAMenuOpenedDuringTheWorkFirst) {
    ClickFixture f;
    QMenuBar* bar = f.window.menuBar();
    f.Click(bar, bar->actionGeometry(f.file->menuAction()).center());
    f.Poll();
    ASSERT_TRUE(f.file->isVisible());
    const auto escape = [&f] {
        QWindow* window = f.file->isVisible() ? f.file->windowHandle() : f.window.windowHandle();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent(window, type, Qt::Key_Escape, Qt::NoModifier);
        f.now += 10 * CFxUserBreakPoll::kMaxIntervalMs;
        return CFxUserBreakPoll::Poll();
    };
    EXPECT_FALSE(escape());
    EXPECT_FALSE(f.file->isVisible());
    EXPECT_TRUE(escape());
}

// An Escape kept for the command (typed as its request took its answer) is taken by the next poll
// of its work, once; none is taken during a paint, and the command's end gives up one not taken.
TEST(UserBreakPoll, AnEscapeKeptForTheCommandStopsItsWork) {
    ClickFixture f;
    FxKeepEscapeForCommand();
    {
        const CFxUserBreakPoll::PaintScope painting;
        EXPECT_FALSE(CFxUserBreakPoll::Poll());
    }
    EXPECT_TRUE(CFxUserBreakPoll::Poll());
    f.Poll();
    FxKeepEscapeForCommand();
    FxDropEscapeForCommand();
    f.Poll();
}

// Escape ends the work and gives up the clicks made before it.
TEST(UserBreakPoll, EscapeGivesUpTheClicksBeforeIt) {
    ClickFixture f;
    f.Click(f.button, f.button->rect().center());
    QWindowSystemInterface::handleKeyEvent(f.window.windowHandle(), QEvent::KeyPress, Qt::Key_Escape,
                                           Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent(f.window.windowHandle(), QEvent::KeyRelease, Qt::Key_Escape,
                                           Qt::NoModifier);
    f.now += 10 * CFxUserBreakPoll::kMaxIntervalMs;
    EXPECT_TRUE(CFxUserBreakPoll::Poll());
    EXPECT_EQ(CFxUserBreakPoll::HeldInputCount(), 0);
    FxPostedCounter counter;
    counter.Post();
    EXPECT_TRUE(FxWaitFor([&] { return counter.count == 1; }));
    EXPECT_EQ(f.clicks, 0);
}

// Keys typed during the work are given after it in the order typed, also with a key that comes
// once the work has ended but before they are given again: it waits behind them, as Escape typed
// after Enter must end what the Enter starts.
TEST(UserBreakPoll, KeysAfterTheWorkWaitBehindThoseHeldDuringIt) {
    ClickFixture f;
    auto* line = new QLineEdit;
    f.window.setCentralWidget(line);
    line->setFocus();
    f.window.activateWindow();
    ASSERT_TRUE(FxWaitFor([&] { return QGuiApplication::focusWindow() == f.window.windowHandle(); }));
    const auto key = [&f](char c, bool now) {
        const QString text = QString(QLatin1Char(c));
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            if (now)
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                    f.window.windowHandle(), type, Qt::Key_A + (c - 'a'), Qt::NoModifier, text);
            else
                QWindowSystemInterface::handleKeyEvent(f.window.windowHandle(), type, Qt::Key_A + (c - 'a'),
                                                       Qt::NoModifier, text);
    };
    key('a', false);
    key('b', false);
    f.Poll();
    EXPECT_EQ(CFxUserBreakPoll::HeldInputCount(), 4);
    EXPECT_TRUE(line->text().isEmpty());
    key('c', true);
    EXPECT_TRUE(FxWaitFor([&] { return line->text().size() == 3; }));
    EXPECT_EQ(line->text(), QStringLiteral("abc"));
}

// The Enter that started the work (typed LISP) is released while the work runs: that release holds
// no click back, and a click on a menu title opens the menu at once. A shortcut's key pressed
// during the work is kept as a key and given again after it, where its shortcut runs then.
TEST(UserBreakPoll, TheReleaseOfTheKeyThatStartedTheWorkLetsAMenuOpenAndAShortcutRunsAfterIt) {
    ClickFixture f;
    int shortcuts = 0;
    auto* open = new QShortcut(QKeySequence(QStringLiteral("Ctrl+O")), &f.window);
    QObject::connect(open, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
    f.window.activateWindow();
    ASSERT_TRUE(FxWaitFor([&] { return QGuiApplication::focusWindow() == f.window.windowHandle(); }));
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        f.window.windowHandle(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QWindowSystemInterface::handleKeyEvent(f.window.windowHandle(), QEvent::KeyRelease, Qt::Key_Return,
                                           Qt::NoModifier, QStringLiteral("\r"));
    QMenuBar* bar = f.window.menuBar();
    f.Click(bar, bar->actionGeometry(f.file->menuAction()).center());
    f.Poll();
    EXPECT_TRUE(f.file->isVisible());
    f.file->hide();
    EXPECT_TRUE(FxWaitFor([&] { return !f.file->isVisible() && CFxUserBreakPoll::HeldInputCount() == 0; }));

    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent(f.window.windowHandle(), type, Qt::Key_O, Qt::ControlModifier);
    f.Poll();
    EXPECT_EQ(shortcuts, 0);
    EXPECT_EQ(CFxUserBreakPoll::HeldInputCount(), 2);
    EXPECT_TRUE(FxWaitFor([&] { return shortcuts == 1; }));
}
