/*
 * Drives a tool button that opens a toolbar as its flyout, with mouse and timer events sent by
 * hand instead of waiting for real ones. The button finds the toolbar by its reference, and a
 * press either runs the default action on release or opens the flyout. A choice in the flyout goes
 * back to the button, which runs it and keeps it as the new default. In nested flyouts the choice
 * climbs from button to button. The tests read the macros run, the visible flyouts and the default
 * actions.
 */
#include "CFxFlyoutToolBar.h"
#include "CFxFlyoutToolButton.h"
#include "CFxToolBarImpl.h"
#include "ToolbarFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStatusTipEvent>
#include <QTimerEvent>

namespace {

// The style's press-and-hold delay, injected so that no test waits for it.
class DelayStyle : public QProxyStyle {
public:
    explicit DelayStyle(int delay) : m_delay(delay) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolButton_PopupDelay)
            return m_delay;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    int m_delay;
};

// The position is in the widget's own coordinates. A release reports no button as still held, as
// Qt does when the last button goes up.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos) {
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Writes a flyout as text: "|" for a separator, ">" and the default action for a nested flyout
// button, and the tool tip for the others. A nested button without a menu reads ">inert".
QStringList FlyoutTexts(CFxFlyoutToolButton* button) {
    QStringList texts;
    for (QAction* action : button->GetFlyout()->actions()) {
        if (action->isSeparator())
            texts << "|";
        else if (auto* nested =
                     qobject_cast<CFxFlyoutToolButton*>(button->GetFlyout()->widgetForAction(action)))
            texts << ">" + (nested->menu() ? nested->defaultAction()->text() : QString("inert"));
        else
            texts << action->toolTip();
    }
    return texts;
}

// A "Draw" toolbar with Line, a separator and Circle, and a main toolbar whose first button flies
// out to it, placed in the main window.
class FlyoutTest : public ToolbarTest {
protected:
    // The toolbar definitions come before the widget built from main. The window is shown so that
    // visibility and positions are real.
    void SetUp() override {
        ToolbarTest::SetUp();
        group = AddGroup("Main");
        draw = AddToolbar(group, "draw", {"LINE", "", "CIRCLE"});
        main = AddToolbar(group, "main", {});
        mainToolbar = new CFxToolBarImpl(&window, main);
        window.addToolBar(mainToolbar);
        window.show();
    }
    // Each call adds one more flyout item to the main toolbar, so a test can have several buttons.
    // setStyle does not take ownership, so the fixture holds the style.
    CFxFlyoutToolButton* MakeButton(const char* reference, int delay) {
        CFxUIToolbarItemImpl* item = AddFlyout(main, reference);
        auto* button = new CFxFlyoutToolButton(item, false, mainToolbar);
        mainToolbar->addWidget(button);
        style = std::make_unique<DelayStyle>(delay);
        button->setStyle(style.get());
        return button;
    }
    // The result is in the flyout's coordinates, ready for an event sent to the flyout itself. An
    // unknown tip gives the null point.
    QPoint CenterOf(CFxFlyoutToolButton* button, const char* tip) {
        for (QAction* action : button->GetFlyout()->actions()) {
            if (action->toolTip() == tip)
                return button->GetFlyout()->widgetForAction(action)->geometry().center();
        }
        return {};
    }

    CFxUIGroupImpl* group = nullptr;
    CFxUIToolbarItemImpl* draw = nullptr;
    CFxUIToolbarItemImpl* main = nullptr;
    CFxToolBarImpl* mainToolbar = nullptr;
    std::unique_ptr<DelayStyle> style;
};

TEST_F(FlyoutTest, TheFlyoutHoldsTheReferencedToolbarsButtons) {
    CFxFlyoutToolButton* button = MakeButton("draw", 500);
    ASSERT_NE(button->GetFlyout(), nullptr);
    EXPECT_NE(button->menu(), nullptr);
    EXPECT_EQ(FlyoutTexts(button).join(' '), "LINE | CIRCLE");
    // Until something is chosen, the first button of the toolbar is the default.
    EXPECT_EQ(button->defaultAction()->toolTip(), "LINE");
    EXPECT_EQ(button->GetFlyout()->objectName(), "flyoutToolbar");
    EXPECT_TRUE(button->GetFlyout()->isHidden());
}

TEST_F(FlyoutTest, AMissingOrObsoleteToolbarGivesAnInertButton) {
    // An obsolete toolbar is treated as if it did not exist.
    AddToolbar(group, "gone", {"ERASE"})->SetObsolete(true);
    for (const char* reference : {"nowhere", "gone"}) {
        // With a delay of 0 a flyout would open on the press at once, so a button that stays up
        // shows that the press was dropped.
        CFxFlyoutToolButton* button = MakeButton(reference, 0);
        EXPECT_EQ(button->GetFlyout(), nullptr) << reference;
        EXPECT_EQ(button->menu(), nullptr) << reference;
        SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2));
        EXPECT_FALSE(button->isDown()) << reference;
        SendMouse(button, QEvent::MouseButtonRelease, QPoint(2, 2));
    }
    EXPECT_TRUE(services.macros.empty());
}

TEST_F(FlyoutTest, AQuickClickRunsTheDefaultActionWithoutOpening) {
    CFxFlyoutToolButton* button = MakeButton("draw", 500);
    SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2));
    // A pending timer means the press may still become a hold. The release has to stop it, or the
    // flyout would open after the click.
    EXPECT_NE(button->PressTimerId(), 0);
    EXPECT_FALSE(button->GetFlyout()->isVisible());
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(2, 2));
    EXPECT_EQ(button->PressTimerId(), 0);
    EXPECT_FALSE(button->GetFlyout()->isVisible());
    EXPECT_EQ(services.macros, std::vector<std::string>{"_LINE"});
    EXPECT_EQ(button->defaultAction()->toolTip(), "LINE");
}

// Holding opens the flyout below the horizontal toolbar; a release on Circle runs Circle and
// makes it the button's default.
TEST_F(FlyoutTest, HoldingOpensTheFlyoutAndAReleaseOnAButtonChoosesIt) {
    CFxFlyoutToolButton* button = MakeButton("draw", 500);
    SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2));
    // The button's own timer id is used, so the event passes for the real timeout without any
    // waiting.
    QTimerEvent timeout(button->PressTimerId());
    QCoreApplication::sendEvent(button, &timeout);
    CFxFlyoutToolBar* flyout = button->GetFlyout();
    ASSERT_TRUE(flyout->isVisible());
    // The flyout runs across its toolbar: vertical from a horizontal one. Its corner lies within 4
    // pixels of the button's lower left corner.
    EXPECT_EQ(flyout->orientation(), Qt::Vertical);
    EXPECT_LE((flyout->pos() - button->mapToGlobal(QPoint(0, button->height()))).manhattanLength(), 4);

    SendMouse(flyout, QEvent::MouseButtonRelease, CenterOf(button, "CIRCLE"));
    EXPECT_FALSE(flyout->isVisible());
    EXPECT_EQ(services.macros, std::vector<std::string>{"_CIRCLE"});
    EXPECT_EQ(button->defaultAction()->toolTip(), "CIRCLE");
    // The choice is cleared once it has been handed over, so it cannot be run again by a later
    // opening.
    EXPECT_EQ(flyout->GetChosenAction(), nullptr);

    SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2));
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(2, 2));
    EXPECT_EQ(services.macros.back(), "_CIRCLE");
}

TEST_F(FlyoutTest, InstantModeAndAZeroDelayOpenOnThePress) {
    CFxFlyoutToolButton* instant = MakeButton("draw", 500);
    // This mode beats the style's delay of 500: the flyout opens on the press and no timer is
    // started.
    instant->setPopupMode(QToolButton::InstantPopup);
    SendMouse(instant, QEvent::MouseButtonPress, QPoint(2, 2));
    EXPECT_TRUE(instant->GetFlyout()->isVisible());
    EXPECT_EQ(instant->PressTimerId(), 0);
    SendMouse(instant, QEvent::MouseButtonRelease, QPoint(2, 2));

    CFxFlyoutToolButton* noDelay = MakeButton("draw", 0);
    SendMouse(noDelay, QEvent::MouseButtonPress, QPoint(2, 2));
    EXPECT_TRUE(noDelay->GetFlyout()->isVisible());
    SendMouse(noDelay, QEvent::MouseButtonRelease, QPoint(2, 2));

    CFxFlyoutToolButton* split = MakeButton("draw", 0);
    // In this mode the press neither opens the flyout nor pushes the button down, even with no
    // delay.
    split->setPopupMode(QToolButton::MenuButtonPopup);
    SendMouse(split, QEvent::MouseButtonPress, QPoint(2, 2));
    EXPECT_FALSE(split->GetFlyout()->isVisible());
    EXPECT_FALSE(split->isDown());
}

// Draw flies out to Modify, Modify back to Draw and to itself: in Draw's flyout, Modify's nested
// button holds only its own buttons.
TEST_F(FlyoutTest, FlyoutsThatReferBackToAnEnclosingToolbarAreLeftOut) {
    // The references form a circle, which would nest without end if followed. Modify is kept once
    // inside Draw, but its links to Draw and to itself are dropped, and so is Draw's link to
    // itself.
    CFxUIToolbarItemImpl* modify = AddToolbar(group, "modify", {"MOVE"});
    AddFlyout(modify, "draw");
    AddFlyout(modify, "modify");
    AddFlyout(draw, "modify");
    AddFlyout(draw, "draw");
    CFxFlyoutToolButton* button = MakeButton("draw", 500);
    EXPECT_EQ(FlyoutTexts(button).join(' '), "LINE | CIRCLE >MOVE");
    auto* nested = button->GetFlyout()->findChild<CFxFlyoutToolButton*>();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(FlyoutTexts(nested).join(' '), "MOVE");
    // The nested button knows the toolbars that enclose it, so a reference to "draw" is found
    // through the outer button.
    EXPECT_TRUE(nested->IsFlyoutInChain(CFxString("draw")));
    EXPECT_FALSE(nested->IsFlyoutInChain(CFxString("other")));
}

TEST_F(FlyoutTest, HoveringANestedFlyoutButtonOpensItsFlyout) {
    AddToolbar(group, "modify", {"MOVE"});
    AddFlyout(draw, "modify");
    CFxFlyoutToolButton* button = MakeButton("draw", 0);
    SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2));
    CFxFlyoutToolBar* flyout = button->GetFlyout();
    auto* nested = flyout->findChild<CFxFlyoutToolButton*>();
    ASSERT_TRUE(flyout->isVisible());
    // The move is sent to the flyout and not to the nested button, so the flyout has to work out
    // which widget lies under the position.
    SendMouse(flyout, QEvent::MouseMove, nested->geometry().center());
    EXPECT_EQ(flyout->GetHoveredWidget(), nested);
    ASSERT_TRUE(nested->GetFlyout()->isVisible());
    // The direction turns at each level. The vertical flyout opens a horizontal one, next to the
    // nested button's upper right corner.
    EXPECT_EQ(nested->GetFlyout()->orientation(), Qt::Horizontal);
    EXPECT_LE(
        (nested->GetFlyout()->pos() - nested->mapToGlobal(QPoint(nested->width(), 0))).manhattanLength(), 4);

    // The one release, on Move in the nested flyout, passes Move up through the nested button to
    // the outer one, which closes and runs it.
    CFxFlyoutToolBar* inner = nested->GetFlyout();
    QWidget* move = inner->widgetForAction(inner->actions().first());
    SendMouse(inner, QEvent::MouseButtonRelease, move->geometry().center());
    EXPECT_FALSE(inner->isVisible());
    EXPECT_FALSE(flyout->isVisible());
    // One entry shows that Move runs once, although both buttons take it as their default.
    EXPECT_EQ(services.macros, std::vector<std::string>{"_MOVE"});
    EXPECT_EQ(nested->defaultAction()->toolTip(), "MOVE");
    EXPECT_EQ(button->defaultAction()->toolTip(), "MOVE");
}

// The referenced toolbar is looked up in the item's own group first, then in every group.
TEST_F(FlyoutTest, TheOwnGroupIsSearchedFirst) {
    // "Aaa" sorts before "Main", so a search through the groups in order of name would find ARC
    // first. "extra" exists only here and shows the fallback to the other groups.
    CFxUIGroupImpl* other = AddGroup("Aaa");
    AddToolbar(other, "draw", {"ARC"});
    AddToolbar(other, "extra", {"TEXT"});
    EXPECT_EQ(FlyoutTexts(MakeButton("draw", 500)).join(' '), "LINE | CIRCLE");
    EXPECT_EQ(FlyoutTexts(MakeButton("extra", 500)).join(' '), "TEXT");
}

TEST_F(FlyoutTest, StatusTipsOfTheFlyoutGoToTheStatusBar) {
    CFxFlyoutToolButton* button = MakeButton("draw", 500);
    // The event goes to the flyout and not to the main window, so its text has to be passed on to
    // reach the status bar.
    QStatusTipEvent tip("Runs CIRCLE");
    EXPECT_TRUE(QCoreApplication::sendEvent(button->GetFlyout(), &tip));
    EXPECT_EQ(bar.texts, std::vector<std::string>{"mode:Runs CIRCLE"});
}

} // namespace
