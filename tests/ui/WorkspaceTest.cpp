/*
 * Exercises CFxWorkspaceImpl, the MDI area that holds the drawings, through a fixture that places
 * one in a real window. Document windows go in through Open, keys go straight to the event filter,
 * and mouse, close and state changes go through Qt. Where the workspace answers with a command,
 * the test reads it from the recorded command strings instead of looking for a switched or closed
 * drawing. Several tests set the active document by hand or mark it busy, because the expected
 * command depends on both.
 */
#include "CFxWorkspaceImpl.h"

#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTranslator>

namespace {

// The window, the services and the command record come from ShellTest; this fixture adds the
// workspace under test.
class WorkspaceTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The window becomes the Qt parent and owner of the workspace, so the fixture has no
        // teardown of its own for it.
        workspace = new CFxWorkspaceImpl(&window);
        window.setCentralWidget(workspace);
        workspace->SetCommandRunner(Recorder());
        window.resize(1000, 700);
        // The sub-windows are maximized, minimized and activated in these tests, which needs a
        // visible area with room in it.
        window.show();
    }
    // Opens a document numbered as given in a new sub-window.
    QMdiSubWindow* Open(std::uint16_t number, bool active = true) {
        // The document has to exist first, since its document window is what the workspace wraps
        // in a sub-window. With active set to false the document is added without becoming the
        // active one.
        CFxDocumentImpl* document = AddDocument(number, active);
        QMdiSubWindow* subWindow = workspace->AddDocumentWindow(document->GetDocumentWindow());
        subWindow->show();
        return subWindow;
    }
    // Hands a key event to the workspace's filter as the application's filter does; true when
    // the workspace consumed it.
    bool Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool* accepted = nullptr) {
        QKeyEvent event(type, key, modifiers);
        // A new key event starts out accepted. Clearing that first means an accepted event
        // afterwards can only be the filter's doing.
        event.ignore();
        const bool consumed = workspace->eventFilter(workspace->viewport(), &event);
        if (accepted)
            *accepted = event.isAccepted();
        return consumed;
    }
    // Lists the action texts in menu order with their mnemonic ampersands, so an expected text
    // must contain the ampersand too: "Stay on &Top", not "Stay on Top".
    static QStringList MenuTexts(QMdiSubWindow* subWindow) {
        QStringList texts;
        for (QAction* action : subWindow->systemMenu()->actions())
            texts << action->text();
        return texts;
    }

    CFxWorkspaceImpl* workspace = nullptr;
};

// A translation of the sub-window's menu into another language.
class MenuTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (QLatin1String(context) == "QMdiSubWindow" && QLatin1String(sourceText) == "Stay on &Top")
            return QStringLiteral("Immer im &Vordergrund");
        // A null string tells Qt that this translator has no answer, so the other menu texts keep
        // their usual wording.
        return QString();
    }
};

// The second half repeats the check with a translated menu, so removing the entry by its English
// text alone would not pass.
TEST_F(WorkspaceTest, NewSubWindowsDeleteThemselvesAndCannotStayOnTop) {
    EXPECT_EQ(workspace->activationOrder(), QMdiArea::CreationOrder);
    EXPECT_EQ(workspace->viewMode(), QMdiArea::SubWindowView);
    QMdiSubWindow* plain = Open(1);
    EXPECT_TRUE(plain->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(plain->widget(), services.documents.active->GetDocumentWindow());
    EXPECT_FALSE(MenuTexts(plain).isEmpty());
    EXPECT_FALSE(MenuTexts(plain).contains("Stay on &Top"));

    MenuTranslator translator;
    // The translator is installed just while the second sub-window and its menu are created; the
    // first menu was built in the original wording.
    QCoreApplication::installTranslator(&translator);
    QMdiSubWindow* translated = Open(2);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_FALSE(MenuTexts(translated).contains("Immer im &Vordergrund"));
    // Equal sizes show that the same number of entries was taken out in both languages, so a menu
    // that lost more or fewer entries would be noticed.
    EXPECT_EQ(MenuTexts(translated).size(), MenuTexts(plain).size());
}

TEST_F(WorkspaceTest, ClosingTheMaximizedDrawingShowsTheNextMaximized) {
    QMdiSubWindow* first = Open(1);
    Open(2);
    QMdiSubWindow* third = Open(3);
    workspace->setActiveSubWindow(third);
    third->showMaximized();
    QWidget* documentWindow = third->widget();
    workspace->RemoveDocumentWindow(documentWindow);
    // The document window must come back without a parent. Were it still a child of the
    // sub-window, it would be destroyed together with it.
    EXPECT_EQ(documentWindow->parentWidget(), nullptr);
    EXPECT_EQ(workspace->subWindowList().size(), 2);
    // Stops the test here if no drawing is active, because the next line dereferences the pointer.
    ASSERT_NE(workspace->activeSubWindow(), nullptr);
    EXPECT_TRUE(workspace->activeSubWindow()->isMaximized());
    (void)first;
}

TEST_F(WorkspaceTest, ClosingANormalDrawingLeavesTheNextAsItWas) {
    QMdiSubWindow* first = Open(1);
    QMdiSubWindow* second = Open(2);
    // Both states are set explicitly, so the result does not depend on how Open happened to show
    // the windows.
    first->showNormal();
    second->showNormal();
    workspace->setActiveSubWindow(second);
    workspace->RemoveDocumentWindow(second->widget());
    EXPECT_EQ(workspace->subWindowList().size(), 1);
    EXPECT_FALSE(first->isMaximized());
    EXPECT_FALSE(first->isMinimized());
}

TEST_F(WorkspaceTest, RestoringAMinimizedDrawingBringsBackItsState) {
    QMdiSubWindow* maximized = Open(1);
    maximized->showMaximized();
    maximized->showMinimized();
    // The state to return to is kept on the document window, not on the sub-window, hence the cast
    // of the inner widget.
    auto* window = static_cast<CFxDocumentWindow*>(maximized->widget());
    EXPECT_TRUE(window->GetRestoreState() & Qt::WindowMaximized);
    // showNormal on a minimized drawing means restore: this one was maximized before it was
    // minimized, so it must end up maximized and not at normal size.
    maximized->showNormal();
    EXPECT_TRUE(maximized->isMaximized());

    // The counterpart: a drawing minimized from normal size must come back normal, even though
    // another drawing was maximized.
    QMdiSubWindow* normal = Open(2);
    normal->showNormal();
    normal->showMinimized();
    normal->showNormal();
    EXPECT_FALSE(normal->isMaximized());
    EXPECT_FALSE(normal->isMinimized());
}

// One row of the key table: the key event, the state it meets and the expected outcome.
struct KeyCase {
    const char* name;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Number of the active document, counted from 1; the test subtracts 1 to index its array.
    std::uint16_t active;
    bool busy;
    // Whether the filter must keep the event from going further, which is separate from whether a
    // command results.
    bool consumed;
    // The complete expected command string, or null when no command may be sent.
    const char* command;
};

// Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+F4 act only on a press while idle and are always consumed.
TEST_F(WorkspaceTest, ControlKeysSwitchAndCloseDrawingsOnlyWhileIdle) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // With documents 1 to 3, Ctrl+Tab on 3 wraps to 1 and on 1 goes to 2, while Ctrl+Shift+Tab on
    // 1 wraps to 3. The backward case uses Key_Backtab, the key Qt reports for Tab with Shift
    // held.
    const KeyCase cases[] = {
        {"Ctrl+Tab wraps to the first", QEvent::KeyPress, Qt::Key_Tab, ctrl, 3, false, true,
         "CAN|CAN|_SETACTIVEDOCUMENT|_NU|1"},
        {"Ctrl+Tab goes to the next", QEvent::KeyPress, Qt::Key_Tab, ctrl, 1, false, true,
         "CAN|CAN|_SETACTIVEDOCUMENT|_NU|2"},
        {"Ctrl+Shift+Tab wraps to the last", QEvent::KeyPress, Qt::Key_Backtab, ctrlShift, 1, false, true,
         "CAN|CAN|_SETACTIVEDOCUMENT|_NU|3"},
        {"release is consumed", QEvent::KeyRelease, Qt::Key_Tab, ctrl, 3, false, true, nullptr},
        {"busy Ctrl+Tab is consumed", QEvent::KeyPress, Qt::Key_Tab, ctrl, 3, true, true, nullptr},
        {"Ctrl+F4 closes", QEvent::KeyPress, Qt::Key_F4, ctrl, 2, false, true, "CAN|CAN|_CLOSE"},
        {"busy Ctrl+F4 is consumed", QEvent::KeyPress, Qt::Key_F4, ctrl, 2, true, true, nullptr},
        {"Ctrl+F4 release", QEvent::KeyRelease, Qt::Key_F4, ctrl, 2, false, true, nullptr},
        {"Tab alone is no key of the workspace", QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, 1, false,
         false, nullptr},
        {"Ctrl+A is no key of the workspace", QEvent::KeyPress, Qt::Key_A, ctrl, 1, false, false, nullptr},
    };
    // No sub-windows are opened here: the next drawing is worked out from the documents alone.
    CFxDocumentImpl* documents[] = {AddDocument(1, false), AddDocument(2, false), AddDocument(3, false)};
    for (const KeyCase& c : cases) {
        commands.clear();
        CFxDocumentImpl* active = documents[c.active - 1];
        services.documents.active = active;
        if (c.busy)
            Busy(active);
        bool accepted = false;
        EXPECT_EQ(Key(c.type, c.key, c.modifiers, &accepted), c.consumed) << c.name;
        // Acceptance is checked just for consumed keys; for the others the flag is left open.
        if (c.consumed) {
            EXPECT_TRUE(accepted) << c.name;
        }
        EXPECT_EQ(commands, c.command ? std::vector<std::string>{c.command} : std::vector<std::string>())
            << c.name;
        // Takes back the token of the busy state, so that the next row starts idle.
        if (c.busy)
            active->GetFxCommandContext()->PopCommandToken();
    }
}

// The keys reach the workspace from the drawing view that has the focus, before the view sees them.
TEST_F(WorkspaceTest, ControlTabInADrawingViewSwitchesThroughTheWorkspace) {
    Open(1, false);
    Open(2);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    // The event is sent to the view widget and not to the filter, so this also proves that the
    // workspace is hooked into the views.
    EXPECT_TRUE(QApplication::sendEvent(services.documents.active->GetViewWidget(), &tab));
    EXPECT_EQ(commands, std::vector<std::string>{"CAN|CAN|_SETACTIVEDOCUMENT|_NU|1"});
}

TEST_F(WorkspaceTest, WithoutAnActiveDrawingControlKeysAreOrdinaryKeys) {
    AddDocument(1, false);
    // The return value is ignored, because what the MDI area does with the key is not the point;
    // what counts is that no command follows.
    Key(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier); // the MDI area's own cycling
    EXPECT_FALSE(Key(QEvent::KeyPress, Qt::Key_F4, Qt::ControlModifier));
    EXPECT_TRUE(commands.empty());
}

// A click on a drawing that a running command disabled activates it only once the command ended.
TEST_F(WorkspaceTest, ClickOnADisabledDrawingActivatesItOnlyWhileIdle) {
    Open(1);
    QMdiSubWindow* second = Open(2, false);
    services.documents.active = services.documents.documents[0];
    // Puts the sub-window into the state a running command leaves it in.
    second->setEnabled(false);
    auto* active = static_cast<CFxDocumentImpl*>(services.documents.active);

    Busy(active);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(second, &press);
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(commands.empty());

    // With the token gone the same click counts: it enables the sub-window and asks for document
    // 2.
    active->GetFxCommandContext()->PopCommandToken();
    QApplication::sendEvent(second, &press);
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(commands, std::vector<std::string>{"CAN|CAN|_SETACTIVEDOCUMENT|_NU|2"});

    commands.clear();
    QApplication::sendEvent(second, &press);
    EXPECT_TRUE(commands.empty()) << "an enabled drawing's click is the sub-window's own";
}

// The close button of a drawing's sub-window asks for the close command and keeps the window.
TEST_F(WorkspaceTest, ClosingASubWindowBecomesACommandWhileTheDrawingIsOpen) {
    QMdiSubWindow* background = Open(1, false);
    QMdiSubWindow* active = Open(2);
    // The close request is sent by the document window, so the recorder has to be set there as
    // well as on the workspace.
    for (QMdiSubWindow* subWindow : {active, background})
        static_cast<CFxDocumentWindow*>(subWindow->widget())->SetCommandRunner(Recorder());
    EXPECT_FALSE(active->close());
    // Closing a background drawing first asks to activate it: document 1 yields the activation
    // command and no close command yet.
    EXPECT_FALSE(background->close());
    EXPECT_EQ(workspace->subWindowList().size(), 2);
    EXPECT_EQ(commands, (std::vector<std::string>{"CAN|CAN|_CLOSE", "CAN|CAN|_SETACTIVEDOCUMENT|_NU|1"}));
}

} // namespace
