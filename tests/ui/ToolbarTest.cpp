/*
 * Checks how toolbar widgets follow the customization model, the preferences, LOCKUI and the Tool
 * Matrix. Some tests fill the model with groups and let Build turn it into widgets of the main
 * window; others construct a single toolbar on the stack for a bare item. Events, signals and
 * property changes are then sent straight to the widget, and the results are read from the widget,
 * the item or the recording fakes of the fixture. The fakes are switched between steps of the same
 * test, so the steps depend on their order.
 */
#include "CFxCloseButton.h"
#include "CFxToolBarImpl.h"
#include "MemorySettings.h"
#include "ToolbarFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Keeps the order of the actions and writes a separator as "|", so that content and sequence can
// be compared as one string, such as "LINE | CIRCLE".
QStringList ActionTexts(QToolBar* toolbar) {
    QStringList texts;
    for (QAction* action : toolbar->actions())
        texts << (action->isSeparator() ? QString("|") : action->text());
    return texts;
}

// The event is delivered synchronously to the widget, without the window system. Press and move
// report the left button as held, which makes a move count as a drag; a release reports no button
// held any more.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos) {
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A toolbar counts as floating when it is a window of its own, which the Tool flag makes it.
// Changing window flags also hides the widget, so a test that needs it on screen has to show it
// again.
void MakeFloating(QToolBar* toolbar) {
    toolbar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
}

class ToolBarImplTest : public ToolbarTest {
protected:
    // Builds the toolbars as after a start with a saved layout: one per item with buttons.
    CFxToolBarImpl* Build() {
        MemorySettings saved;
        saved.Open();
        saved.SetBytes(CFxString("window"), CFxString("layout"), QByteArray("saved"));
        // The state is restored before the toolbars are created, so the creation already runs as
        // after a saved session. The layout bytes are only a placeholder.
        ui.RestoreWindowState(&saved);
        ui.CreateMainWindowToolbars(&window);
        // Null unless the model has a toolbar "draw" in group "Main"; tests with other names look
        // their widgets up themselves.
        return window.findChild<CFxToolBarImpl*>("Main_draw");
    }
};

TEST_F(ToolBarImplTest, OneToolbarPerItemWithItsButtonsRunningTheirMacros) {
    CFxUIGroupImpl* group = AddGroup("Main");
    CFxUIToolbarItemImpl* draw = AddToolbar(group, "draw", {"LINE", "", "CIRCLE"});
    draw->SetVisible(true);
    AddToolbar(group, "empty", {});
    AddToolbar(group, "old", {"ERASE"})->SetObsolete(true);
    AddToolbar(group, "gaps", {"", ""});

    CFxToolBarImpl* toolbar = Build();
    ASSERT_NE(toolbar, nullptr);
    // Four items give two widgets: "empty" has no buttons and "old" is obsolete, while "gaps"
    // still counts although it holds nothing but separators.
    EXPECT_EQ(window.findChildren<CFxToolBarImpl*>().size(), 2);
    EXPECT_EQ(toolbar->GetItem(), draw);
    EXPECT_EQ(toolbar->windowTitle(), "draw toolbar");
    EXPECT_EQ(ActionTexts(toolbar).join(' '), "LINE | CIRCLE");
    EXPECT_EQ(toolbar->iconSize(), QSize(20, 20));
    EXPECT_EQ(toolbar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ((*ui.GetToolbarWidgets())[draw], toolbar);
    EXPECT_EQ(toolbar->actions().first()->statusTip(), "Runs LINE");
    EXPECT_FALSE(toolbar->isHidden());

    CFxToolBarImpl* gaps = window.findChild<CFxToolBarImpl*>("Main_gaps");
    ASSERT_NE(gaps, nullptr);
    // The toolbar made only of separators may dock at the top and bottom, unlike "draw" above,
    // which may dock on every side.
    EXPECT_EQ(gaps->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    EXPECT_TRUE(gaps->isHidden());

    // The last action is CIRCLE. Triggering it runs the definition through MacroContext, which
    // hands "_CIRCLE" to the macro runner.
    toolbar->actions().last()->trigger();
    EXPECT_EQ(services.macros, std::vector<std::string>{"_CIRCLE"});
}

TEST_F(ToolBarImplTest, IconSizeFollowsTheLargeButtonsPreference) {
    AddToolbar(AddGroup("Main"), "draw", {"LINE"});
    CFxToolBarImpl* toolbar = Build();
    CFxPreferencesDisplay* display = services.profile.preferences.GetDisplayPreferences();
    display->SetLargeToolbarsIconSize(32);
    // The toolbar was built before the preference changes, so its new size shows that existing
    // widgets are updated and not only later ones.
    display->SetUseLargeToolbarsButtons(true);
    EXPECT_EQ(ui.ToolbarIconSize(), QSize(32, 32));
    EXPECT_EQ(toolbar->iconSize(), QSize(32, 32));
    display->SetUseLargeToolbarsButtons(false);
    EXPECT_EQ(toolbar->iconSize(), QSize(20, 20));

    // Without a current profile there are no display preferences to read, and the size comes back
    // as an invalid QSize rather than the default of 20.
    services.profile.hasProfile = false;
    EXPECT_FALSE(ui.ToolbarIconSize().isValid());
}

TEST_F(ToolBarImplTest, LockedDockedToolbarsAreFixedAndStayOutOfTheMatrix) {
    TestMatrix matrix;
    matrix.show();
    matrix.inside = true;
    services.matrix = &matrix;
    // Set before the toolbar is constructed, so the constructor itself has to apply the lock for
    // docked toolbars.
    hostServices.setLOCKUI(1);
    CFxUIToolbarItemImpl item;
    // The toolbar refers to the item, so the item is declared first and destroyed last. Being a
    // local, the toolbar also goes before its parent window, which therefore never deletes it.
    CFxToolBarImpl toolbar(&window, &item);
    EXPECT_FALSE(toolbar.isMovable());
    EXPECT_FALSE(toolbar.IsOverToolMatrix(QPoint(5, 5)));

    // The same toolbar now answers true at the same point, so LOCKUI is read on each query and not
    // remembered from construction.
    hostServices.setLOCKUI(0);
    EXPECT_TRUE(toolbar.IsOverToolMatrix(QPoint(5, 5)));
    matrix.inside = false;
    EXPECT_FALSE(toolbar.IsOverToolMatrix(QPoint(5, 5)));
    // Three queries have run so far: locked, inside and outside. The total of one hide means the
    // indicator is not cleared on every query.
    EXPECT_EQ(matrix.indicatorHides, 1);
    // A hidden matrix takes no toolbars, even when the point would lie inside it.
    matrix.hide();
    matrix.inside = true;
    EXPECT_FALSE(toolbar.IsOverToolMatrix(QPoint(5, 5)));
}

TEST_F(ToolBarImplTest, AReleaseOnAFloatingToolbarAppliesTheFloatingLock) {
    CFxUIToolbarItemImpl item;
    CFxToolBarImpl toolbar(&window, &item);
    MakeFloating(&toolbar);
    ASSERT_TRUE(toolbar.isFloating());
    hostServices.setLOCKUI(4);
    // Nothing calls ApplyToolbarLocks here, so the release has to bring the movable state in line
    // with LOCKUI, in both directions.
    SendMouse(&toolbar, QEvent::MouseButtonRelease, QPoint(2, 2));
    EXPECT_FALSE(toolbar.isMovable());
    hostServices.setLOCKUI(0);
    SendMouse(&toolbar, QEvent::MouseButtonRelease, QPoint(2, 2));
    EXPECT_TRUE(toolbar.isMovable());
}

// Over the matrix the toolbar may not dock; leaving gives the former areas back, a release over
// the matrix drops the toolbar there and restores the saved areas, or all areas.
TEST_F(ToolBarImplTest, DraggingOverTheMatrixSuspendsDocking) {
    TestMatrix matrix;
    matrix.show();
    services.matrix = &matrix;
    CFxUIToolbarItemImpl item;
    CFxToolBarImpl toolbar(&window, &item);
    toolbar.setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);

    matrix.inside = true;
    // Entering the matrix saves the areas and then empties them. Top is 4 and bottom is 8, so the
    // saved value is 12 and the allowed value 0.
    SendMouse(&toolbar, QEvent::MouseMove, QPoint(3, 3));
    EXPECT_EQ(toolbar.allowedAreas(), Qt::ToolBarAreas());
    EXPECT_EQ(toolbar.SavedAllowedAreas(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    // A second move over the matrix must not save again: it would replace the 12 with the 0 now in
    // force, and the former areas would be lost.
    SendMouse(&toolbar, QEvent::MouseMove, QPoint(4, 4));
    EXPECT_EQ(matrix.dragOvers, 2);
    EXPECT_EQ(toolbar.SavedAllowedAreas(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));

    matrix.inside = false;
    SendMouse(&toolbar, QEvent::MouseMove, QPoint(3, 3));
    EXPECT_EQ(toolbar.allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // -1 marks that nothing is saved. Zero could not serve, since it is a valid set with no areas.
    EXPECT_EQ(toolbar.SavedAllowedAreas(), -1);

    matrix.inside = true;
    SendMouse(&toolbar, QEvent::MouseMove, QPoint(3, 3));
    SendMouse(&toolbar, QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_EQ(matrix.dropped, std::vector<CFxToolBarImpl*>{&toolbar});
    EXPECT_EQ(toolbar.allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);

    // No move comes before this release, so there are no saved areas to give back although the
    // current ones are empty. The fallback to all areas keeps the toolbar from staying undockable.
    toolbar.setAllowedAreas(Qt::ToolBarAreas());
    SendMouse(&toolbar, QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_EQ(toolbar.allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(matrix.dropped.size(), 2u);
}

TEST_F(ToolBarImplTest, StatusTipsGoToTheStatusBar) {
    CFxUIToolbarItemImpl item;
    CFxToolBarImpl toolbar(&window, &item);
    QStatusTipEvent tip("Draws a line");
    QCoreApplication::sendEvent(&toolbar, &tip);
    EXPECT_EQ(bar.texts, std::vector<std::string>{"mode:Draws a line"});

    // With no status bar the tip is dropped, and the count stays at the one text recorded before.
    services.bar = nullptr;
    QStatusTipEvent lost("Nowhere");
    QCoreApplication::sendEvent(&toolbar, &lost);
    EXPECT_EQ(bar.texts.size(), 1u);
}

TEST_F(ToolBarImplTest, TypedKeysGoToTheCommandLine) {
    QLineEdit commandLine;
    services.commandLine = &commandLine;
    CFxUIToolbarItemImpl item;
    CFxToolBarImpl toolbar(&window, &item);
    // The key is sent to the toolbar, not to the line edit, so the letter can appear there only if
    // the toolbar passes it on.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, "l");
    QCoreApplication::sendEvent(&toolbar, &key);
    EXPECT_EQ(commandLine.text(), "l");
}

TEST_F(ToolBarImplTest, AFloatingToolbarShowsItsCloseButtonOnlyWhenHorizontal) {
    CFxUIToolbarItemImpl item;
    CFxToolBarImpl toolbar(&window, &item);
    auto* combo = new QComboBox;
    QAction* comboAction = toolbar.addWidget(combo);
    toolbar.setVisible(true);
    // Showing a docked toolbar does not create the close button; it is made on the first show
    // while floating.
    EXPECT_EQ(toolbar.CloseButtonAction(), nullptr);

    MakeFloating(&toolbar);
    toolbar.setVisible(true);
    QWidgetAction* close = toolbar.CloseButtonAction();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    toolbar.setVisible(true);
    // addWidget wraps the combo box in a QWidgetAction of its own, which together with the close
    // button makes 2. A third would mean that the repeated show had added another button.
    EXPECT_EQ(toolbar.findChildren<QWidgetAction*>().size(), 2);

    // In a vertical toolbar the combo box is hidden along with the close button, and both return
    // with the horizontal orientation.
    toolbar.setOrientation(Qt::Vertical);
    EXPECT_FALSE(close->isVisible());
    EXPECT_FALSE(comboAction->isVisible());
    toolbar.setOrientation(Qt::Horizontal);
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(comboAction->isVisible());

    // Turns the toolbar back into a plain child of the window, which also hides it, hence the new
    // show. The close action is kept but made invisible, so the pointer remains usable.
    toolbar.setWindowFlags(Qt::Widget);
    toolbar.setVisible(true);
    EXPECT_FALSE(close->isVisible());
}

TEST_F(ToolBarImplTest, OnlyTheTopSquareOfTheCloseButtonCloses) {
    CFxUIToolbarItemImpl item;
    CFxToolBarImpl toolbar(&window, &item);
    CFxCloseButton* button = toolbar.GetCloseButton();
    // A width of 10 makes the top square 10 by 10: a point at y = 5 lies in it, one at y = 15
    // below it.
    EXPECT_EQ(button->sizeHint(), QSize(10, 20));
    button->resize(button->sizeHint());
    button->show();
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });

    SendMouse(button, QEvent::MouseButtonPress, QPoint(5, 15));
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(5, 15));
    EXPECT_EQ(clicks, 0);
    // Press and release must both fall in the square. Here the release misses it, so there is no
    // click, yet the button must not stay pressed.
    SendMouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(5, 15));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isDown());
    SendMouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    // Rendering into a pixmap makes the paint code run; the picture itself is not compared.
    button->grab();
}

TEST_F(ToolBarImplTest, NoShowBeforeTheUserInterfaceIsReady) {
    services.uiReady = false;
    CFxUIToolbarItemImpl item;
    CFxToolBarImpl toolbar(&window, &item);
    window.show();
    // Showing the window also shows children that were not hidden explicitly. The toolbar is
    // therefore hidden first, so that the next call is a real request to show it, and isVisible
    // can be true only because the window is shown.
    toolbar.setVisible(false);
    toolbar.setVisible(true);
    EXPECT_FALSE(toolbar.isVisible());
    services.uiReady = true;
    // The refused request is not relied on to take effect later: the toolbar is asked again once
    // the interface is ready.
    toolbar.setVisible(true);
    EXPECT_TRUE(toolbar.isVisible());
}

TEST_F(ToolBarImplTest, AMenuButtonKeepsTheActionLastChosen) {
    CFxUIToolbarItemImpl item;
    CFxToolBarImpl toolbar(&window, &item);
    auto* button = new QToolButton;
    auto* menu = new QMenu(button);
    QAction* first = menu->addAction("Undo 1");
    QAction* second = menu->addAction("Undo 2");
    button->setMenu(menu);
    button->setDefaultAction(first);
    toolbar.addWidget(button);
    // The signal is emitted directly, as if the second menu entry had been chosen. The toolbar
    // looks for the button whose menu holds the action and makes it the default.
    emit toolbar.actionTriggered(second);
    EXPECT_EQ(button->defaultAction(), second);
    // This action belongs to no menu of the toolbar, so the button keeps its default.
    QAction plain("plain");
    emit toolbar.actionTriggered(&plain);
    EXPECT_EQ(button->defaultAction(), second);
}

// With a drawing open, showing and hiding keep the workspace list, the widget map and the item's
// visibility in step; without one they leave the workspace alone.
TEST_F(ToolBarImplTest, ShowAndHideKeepTheWorkspaceInStep) {
    CFxUIToolbarItemImpl* item = AddToolbar(AddGroup("Main"), "draw", {"LINE"});
    CFxUIToolbarItemCollectionImpl workspace(false, nullptr);
    ui.SetCurrentToolbars(&workspace);
    CFxToolBarImpl* toolbar = Build();
    window.show();
    EXPECT_EQ(workspace.GetCount(), 0);

    OpenDrawing();
    toolbar->show();
    EXPECT_EQ(workspace.GetItem(0), item);
    EXPECT_EQ(ui.GetToolbarWidgets()->count(item), 1u);
    EXPECT_TRUE(item->IsVisible());

    // Closing the main window hides the toolbar with it: the workspace still shows it.
    window.hide();
    EXPECT_EQ(workspace.GetCount(), 1);
    EXPECT_TRUE(item->IsVisible());
    window.show();
    EXPECT_EQ(workspace.GetCount(), 1);

    toolbar->hide();
    EXPECT_EQ(workspace.GetCount(), 0);
    // The map loses its entry although the widget still exists and is shown again below; an entry
    // stands for a toolbar in use, not for every widget built.
    EXPECT_EQ(ui.GetToolbarWidgets()->count(item), 0u);
    EXPECT_FALSE(item->IsVisible());

    // Only the list is emptied, which is enough for showing the toolbar to leave the workspace
    // untouched.
    services.documents.documents.clear();
    toolbar->show();
    EXPECT_EQ(workspace.GetCount(), 0);
    // The workspace is a local of this test, so the manager must let go of it before TearDown
    // unloads.
    ui.SetCurrentToolbars(nullptr);
}

// A toolbar that lives in the Tool Matrix shows there, not in the main window; once the matrix's
// host is hidden, showing it takes it out of the matrix.
TEST_F(ToolBarImplTest, AToolbarInTheMatrixShowsThere) {
    TestMatrix matrix;
    services.matrix = &matrix;
    CFxUIToolbarItemImpl* item = AddToolbar(AddGroup("Main"), "draw", {"LINE"});
    // Set before the build, so that the toolbar is placed in the matrix from the start.
    item->SetInMatrix(true);
    CFxToolBarImpl* toolbar = Build();
    window.show();
    EXPECT_EQ(matrix.entries["draw"], false);

    toolbar->show();
    EXPECT_TRUE(toolbar->isHidden());
    EXPECT_EQ(matrix.entries["draw"], true);
    // The widget itself is hidden, so the check mark has to follow the state in the matrix;
    // otherwise the menu would offer to show a toolbar already on display.
    EXPECT_TRUE(toolbar->toggleViewAction()->isChecked());
    toolbar->toggleView(false);
    EXPECT_EQ(matrix.entries["draw"], false);

    // With the host hidden the toolbar would be shown where nobody sees it. It leaves the matrix
    // instead: the item's flag is cleared, the entry removed and the widget shown in the window.
    matrix.hostVisible = false;
    toolbar->setVisible(true);
    EXPECT_FALSE(item->IsInMatrix());
    EXPECT_EQ(matrix.entries.count("draw"), 0u);
    EXPECT_FALSE(toolbar->isHidden());
}

TEST_F(ToolBarImplTest, ToolbarLocksFollowLockui) {
    CFxUIGroupImpl* group = AddGroup("Main");
    AddToolbar(group, "draw", {"LINE"});
    AddToolbar(group, "edit", {"MOVE"});
    Build();
    auto* docked = window.findChild<CFxToolBarImpl*>("Main_draw");
    auto* floating = window.findChild<CFxToolBarImpl*>("Main_edit");
    MakeFloating(floating);
    struct Case {
        short lockui;
        bool dockedMovable;
        bool floatingMovable;
        Qt::ToolBarAreas floatingAreas;
    };
    // LOCKUI is a sum of bits: 1 fixes docked toolbars, 4 floating ones, and 5 both. Bit 1 also
    // takes all docking areas from a floating toolbar, so it cannot join the locked ones, while 4
    // alone leaves its areas open.
    const Case cases[] = {
        {0, true, true, Qt::AllToolBarAreas},
        {1, false, true, Qt::ToolBarAreas()},
        {4, true, false, Qt::AllToolBarAreas},
        {5, false, false, Qt::ToolBarAreas()},
    };
    // The same two widgets pass through all rows, so each row must also undo the one before: from
    // 1 to 4 the docked toolbar becomes movable again and the floating one regains its areas.
    for (const Case& c : cases) {
        hostServices.setLOCKUI(c.lockui);
        ui.ApplyToolbarLocks();
        EXPECT_EQ(docked->isMovable(), c.dockedMovable) << c.lockui;
        EXPECT_EQ(floating->isMovable(), c.floatingMovable) << c.lockui;
        EXPECT_EQ(floating->allowedAreas(), c.floatingAreas) << c.lockui;
    }
}

} // namespace

// The listeners hear of a toolbar shown or hidden in the main window; one that lives in the Tool
// Matrix is hidden there without telling them while no drawing is open.
TEST_F(ToolBarImplTest, VisibilityChangesReachTheListenersExceptMatrixOnesWithoutADrawing) {
    struct Listener : CFxUIReactor {
        void ToolbarItemVisibilityChanged(CFxUIToolbarItem* item, bool visible) override {
            heard.push_back({item, visible});
        }
        std::vector<std::pair<CFxUIToolbarItem*, bool>> heard;
    } listener;
    ui.AddReactor(&listener);
    TestMatrix matrix;
    services.matrix = &matrix;
    CFxUIGroupImpl* group = AddGroup("Main");
    CFxUIToolbarItemImpl* plain = AddToolbar(group, "draw", {"LINE"});
    CFxUIToolbarItemImpl* inMatrix = AddToolbar(group, "modify", {"MOVE"});
    inMatrix->SetInMatrix(true);
    Build();
    window.show();
    // Drops whatever was reported during the build, so that the comparison below sees only the
    // changes made here.
    listener.heard.clear();

    plain->SetVisible(false);
    // Preset to true, so that the false checked afterwards can come only from hiding the toolbar
    // in the matrix.
    matrix.entries["modify"] = true;
    inMatrix->SetVisible(false);
    EXPECT_FALSE(matrix.entries["modify"]);
    // A single pair is expected: the matrix toolbar was hidden as well, but silently.
    EXPECT_EQ(listener.heard, (std::vector<std::pair<CFxUIToolbarItem*, bool>>{{plain, false}}));

    OpenDrawing();
    inMatrix->SetVisible(true);
    EXPECT_EQ(listener.heard.back(), (std::pair<CFxUIToolbarItem*, bool>{inMatrix, true}));
    // The listener and the matrix are locals, so the manager and the services must drop their
    // pointers before the test body ends.
    ui.RemoveReactor(&listener);
    services.matrix = nullptr;
}
