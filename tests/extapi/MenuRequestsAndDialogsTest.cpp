// Menu-state requests, the resource-handle stack, the support folders of the current profile, and
// the keyboard routing of modeless dialogs: the message hook layer, the dialog keyboard interface
// and the registry of extension dialogs.
#include "CFxUI.h"
#include "FxModelessDialogs.h"
#include "FxPeripheryFixture.h"
#include "FxWaitFor.h"
#include "FxWinHooks.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace fxapitest;

namespace {

// A customization model that answers menu-state requests from a table and records them.
class AnsweringUI : public CFxUI {
public:
    // The group and menu lookups answer null, since the tests here exercise only MenuStateRequest.
    CFxUIGroupIterator* GetGroups() override { return nullptr; }
    CFxUIMenuItem* GetPopMenu(int) override { return nullptr; }
    void SetPopMenu(int, CFxUIMenuItem*) override {}
    // The text is set whatever code is returned, so a failing answer still carries "answer". The
    // request is recorded as UTF-8, which lets wide and narrow calls be compared with the same
    // kind of literal.
    int MenuStateRequest(const CFxString& request, CFxString& result) override {
        requests.push_back(request.toUtf8());
        result = CFxString("answer");
        return answer;
    }
    // Code returned by the next request; a test sets it before the call. It starts at 5100, so a
    // request that wrongly got through would be answered as a success.
    int answer = 5100;
    std::vector<std::string> requests;
};

// Puts an AnsweringUI behind the API under test. GoogleTest builds a new fixture for each test, so
// the record of requests starts empty, and the borrowed pointer stays valid until TearDown has
// finished.
class MenuRequestsTest : public PeripheryTest {
protected:
    void SetUp() override {
        PeripheryTest::SetUp();
        periphery.ui = &ui;
    }
    AnsweringUI ui;
};

} // namespace

// Feeds each model answer through MenuCmdW and checks the code the caller gets: 5100 and -5001
// come back unchanged, while 5000 turns into -5001. The last two rows send the same 5000, so a
// caller can't tell a state change from a missing item by the code.
TEST_F(MenuRequestsTest, OnlyAnAnswerOf5100CountsAsSuccess) {
    struct Case {
        const char* name;
        int modelAnswer;
        int expected;
    };
    const Case cases[] = {
        {"answered query or DIESEL text", 5100, 5100},
        {"DIESEL without text", -5001, -5001},
        {"state change (made, reported as failure)", 5000, -5001},
        {"item not found", 5000, -5001},
    };
    for (const Case& c : cases) {
        ui.answer = c.modelAnswer;
        EXPECT_EQ(api->MenuCmdW(u"M=$(getvar,clayer)"), c.expected) << c.name;
    }
    // One request for each row: the model is asked exactly once per call, also when its answer
    // counts as a failure.
    EXPECT_EQ(ui.requests.size(), 4u);
    EXPECT_EQ(ui.requests.back(), "M=$(getvar,clayer)");
    ui.answer = 5100;
    EXPECT_EQ(api->MenuCmdA("G=ACAD.ID_Line=~"), 5100);
    EXPECT_EQ(ui.requests.back(), "G=ACAD.ID_Line=~");
}

// The model would answer 5100 here, so -5001 can only come from a check made before it is asked;
// the empty record confirms that.
TEST_F(MenuRequestsTest, NullOrEmptyRequestsNeverReachTheModel) {
    EXPECT_EQ(api->MenuCmdW(nullptr), -5001);
    EXPECT_EQ(api->MenuCmdW(u""), -5001);
    EXPECT_EQ(api->MenuCmdA(nullptr), -5001);
    EXPECT_EQ(api->MenuCmdA(""), -5001);
    EXPECT_TRUE(ui.requests.empty());
}

TEST_F(MenuRequestsTest, ResourceHandlesGoOnTheDocumentManagersStack) {
    // The addresses of two locals serve as distinct handles. The stack keeps the pointers
    // themselves, oldest first.
    int first = 0, second = 0;
    api->PushResourceHandle(&first);
    api->PushResourceHandle(&second);
    EXPECT_EQ(periphery.manager.resourceHandles, (std::vector<void*>{&first, &second}));
    api->PopResourceHandle();
    api->PopResourceHandle();
    // One pop more than there were pushes: popping an empty stack must do no harm.
    api->PopResourceHandle();
    EXPECT_TRUE(periphery.manager.resourceHandles.empty());
}

// The profile hands out its entries with a separator at the end; a folder added in its cleaned
// form is found again whatever the form or letter case it is named in later.
TEST_F(MenuRequestsTest, SupportFoldersAreAddedCleanedAndFoundAgain) {
    Files().support = {CFxString("/opt/Tools/")};
    // Cleaning drops the "." step, lets "sub/.." cancel out and removes the final separator, so
    // "C:/Extra/./sub/../" is stored as "C:/Extra".
    EXPECT_EQ(api->AddSupportPathW(u"C:/Extra/./sub/../"), 5100);
    EXPECT_EQ(Files().support.back().toUtf8(), "C:/Extra");
    EXPECT_EQ(Files().supportStores, 1);

    // The first two spellings match the folder just added. The third matches "/opt/Tools/", which
    // was in the profile from the start, so existing entries are compared without regard to case
    // or closing separator too.
    for (const char16_t* again : {u"C:/Extra", u"c:/extra/", u"/OPT/tools"}) {
        EXPECT_EQ(api->AddSupportPathW(again), -5001);
        EXPECT_EQ(Files().supportStores, 1) << "nothing stored for a folder already listed";
    }
    EXPECT_EQ(api->AddSupportPathA("/opt/more//"), 5100);
    EXPECT_EQ(Files().support.back().toUtf8(), "/opt/more");

    // The list is now "/opt/Tools/", "C:/Extra", "/opt/more". Both removals name their folder in
    // another form than the stored one, and only the third entry is left.
    EXPECT_EQ(api->RemoveSupportPathW(u"/opt/tools/"), 5100);
    EXPECT_EQ(api->RemoveSupportPathA("c:/extra"), 5100);
    ASSERT_EQ(Files().support.size(), 1u);
    EXPECT_EQ(Files().support[0].toUtf8(), "/opt/more");
    // The count is taken after the successful changes, so the check at the end shows that unknown,
    // null and empty folders cause no further store.
    const int stores = Files().supportStores;
    EXPECT_EQ(api->RemoveSupportPathW(u"/nowhere"), -5001);
    EXPECT_EQ(api->RemoveSupportPathW(nullptr), -5001);
    EXPECT_EQ(api->AddSupportPathW(u""), -5001);
    EXPECT_EQ(Files().supportStores, stores);
}

// A missing profile is not reported as a failure: callers get 5100 although nothing was stored, so
// the code alone doesn't prove that the folder was added.
TEST_F(MenuRequestsTest, WithoutAProfileSupportFoldersAnswer5100AndChangeNothing) {
    periphery.profiles.hasProfile = false;
    EXPECT_EQ(api->AddSupportPathW(u"/opt/new"), 5100);
    EXPECT_EQ(api->RemoveSupportPathW(u"/opt/new"), 5100);
    EXPECT_EQ(Files().supportStores, 0);
}

namespace {

// Hooks that record the messages they see, in the order the chain calls them.
std::vector<std::string> g_seen;
// Each hook procedure passes its own handle to CallNextHookEx to name its place in the chain, so
// these must be set before a key is sent.
HHOOK g_first = nullptr;
HHOOK g_second = nullptr;
// Makes SecondHook clear the messages it sees. It is a global, so the test that sets it must also
// reset it.
bool g_swallow = false;

// Whatever isn't WM_KEYDOWN is called "up", so the text is meaningful for key messages only. Key A
// pressed gives "first down 65".
std::string Describe(const char* who, const MSG& message) {
    return std::string(who) + (message.message == WM_KEYDOWN ? " down " : " up ") +
           std::to_string(message.wParam);
}

LRESULT FirstHook(int code, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back(Describe("first", *reinterpret_cast<MSG*>(lParam)));
    return CallNextHookEx(g_first, code, wParam, lParam);
}

// Records the message before clearing it, because Describe would call WM_NULL "up". The clearing
// is done in the caller's MSG, and the chain goes on even for a cleared message.
LRESULT SecondHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    g_seen.push_back(Describe("second", *message));
    if (g_swallow)
        message->message = WM_NULL;
    return CallNextHookEx(g_second, code, wParam, lParam);
}

// A dialog of two edit boxes over OK and Cancel, shown and active, with the focus in "first", and
// a count of the key presses that reach its edit boxes.
class ProbeDialog : public QDialog {
public:
    ProbeDialog() {
        auto* layout = new QVBoxLayout(this);
        // Looping over the addresses of the two members fills both pointers. The filter on each
        // box is what feeds keysSeen.
        for (QLineEdit** edit : {&first, &second}) {
            *edit = new QLineEdit(this);
            (*edit)->installEventFilter(this);
            layout->addWidget(*edit);
        }
        first->setObjectName("first");
        second->setObjectName("second");
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The order matters: focus is effective only in an active window, and Press needs the
        // native window that showing creates. The wait covers platforms that expose and activate
        // windows asynchronously. EXPECT is used because GoogleTest's fatal assertions can't be
        // used in a constructor.
        show();
        QApplication::setActiveWindow(this);
        first->setFocus();
        EXPECT_TRUE(FxWaitFor([this] { return windowHandle()->isExposed() && first->hasFocus(); }))
            << "the dialog is not shown with the focus in its first box";
    }
    // winId() creates the native window if there is none yet. Qt gives an integer id, hence the
    // step through uintptr_t to a handle.
    HWND Handle() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(winId())); }
    // Counts presses and not releases. Returning false lets the box handle the event as usual, so
    // counting doesn't alter what is typed.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            ++keysSeen;
        return false;
    }
    // A key pressed and released as the window system delivers it.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
        QWindow* window = windowHandle();
        // Synchronous delivery handles the key before the call returns, so a test can check text,
        // focus and hook records right after Press.
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, QEvent::KeyPress, key, modifiers, text);
        if (window)
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                window, QEvent::KeyRelease, key, modifiers, text);
    }
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    QDialogButtonBox* buttons = nullptr;
    // Sum for both edit boxes. A key swallowed by a hook leaves it unchanged.
    int keysSeen = 0;
};

// Builds a message by hand for direct calls. effectiveWinId() gives the nearest native ancestor's
// id when the widget has no window of its own, so a message for an edit box normally carries the
// dialog's handle, and the focus decides which control is meant.
MSG KeyDown(QWidget* widget, WPARAM key) {
    MSG message;
    message.hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(widget->effectiveWinId()));
    message.message = WM_KEYDOWN;
    message.wParam = key;
    return message;
}

} // namespace

TEST(MessageHooks, TheChainRunsNewestFirstAndAClearedMessageIsSwallowed) {
    // Four installations that must fail with null or leave no hook: another kind than
    // WH_GETMESSAGE, which also sets the error code, a missing procedure, and a thread other than
    // the current one.
    EXPECT_EQ(SetWindowsHookExW(2, &FirstHook, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(SetWindowsHookExW(WH_GETMESSAGE, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(SetWindowsHookExW(WH_GETMESSAGE, &FirstHook, nullptr, GetCurrentThreadId() + 1), nullptr);

    ProbeDialog dialog;
    // The hooks are installed after the dialog is up, with an empty record, so that just the keys
    // sent below are seen. Both the current thread's id and 0 are accepted as the thread.
    g_seen.clear();
    g_first = SetWindowsHookExW(WH_GETMESSAGE, &FirstHook, nullptr, GetCurrentThreadId());
    g_second = SetWindowsHookExW(WH_GETMESSAGE, &SecondHook, nullptr, 0);
    ASSERT_NE(g_first, nullptr);
    ASSERT_NE(g_second, nullptr);
    dialog.Press(Qt::Key_A, Qt::NoModifier, "a");
    // The second hook was installed last and runs first, for the press and again for the release.
    // The letter still arrives in the box because neither hook cleared the message.
    EXPECT_EQ(g_seen,
              (std::vector<std::string>{"second down 65", "first down 65", "second up 65", "first up 65"}));
    EXPECT_EQ(dialog.first->text(), "a");

    g_swallow = true;
    dialog.Press(Qt::Key_B, Qt::NoModifier, "b");
    g_swallow = false;
    EXPECT_EQ(dialog.first->text(), "a") << "a cleared message reaches no widget";

    EXPECT_TRUE(UnhookWindowsHookEx(g_second));
    EXPECT_FALSE(UnhookWindowsHookEx(g_second));
    // FirstHook is still installed and would dereference the null lParam, so this call must stop
    // at the removed handle instead of going on to it.
    EXPECT_EQ(CallNextHookEx(g_second, HC_ACTION, PM_REMOVE, 0), 0) << "a removed hook ends the chain";
    EXPECT_TRUE(UnhookWindowsHookEx(g_first));
    g_seen.clear();
    dialog.Press(Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(dialog.first->text(), "ac");
}

TEST(DialogKeyboard, TabArrowsEnterAndEscapeAreHandledForTheDialogOnly) {
    ProbeDialog dialog;
    QWidget other;
    other.show();
    ASSERT_TRUE(IsWindow(dialog.Handle()));
    EXPECT_FALSE(IsWindow(nullptr));

    // No hook is involved here: the function is called directly, and its result tells whether the
    // dialog used the message.
    MSG tab = KeyDown(dialog.first, VK_TAB);
    EXPECT_TRUE(IsDialogMessageW(dialog.Handle(), &tab));
    EXPECT_EQ(QApplication::focusWidget(), dialog.second);
    MSG foreign = KeyDown(&other, VK_TAB);
    EXPECT_FALSE(IsDialogMessageW(dialog.Handle(), &foreign)) << "a message for another window";
    MSG letter = KeyDown(dialog.second, 'A');
    EXPECT_FALSE(IsDialogMessageW(dialog.Handle(), &letter));
    MSG arrow = KeyDown(dialog.second, VK_DOWN);
    EXPECT_FALSE(IsDialogMessageW(dialog.Handle(), &arrow)) << "an edit box keeps its arrows";
    EXPECT_EQ(QApplication::focusWidget(), dialog.second);

    QPushButton* ok = dialog.buttons->button(QDialogButtonBox::Ok);
    ok->setFocus();
    MSG down = KeyDown(ok, VK_RIGHT);
    EXPECT_TRUE(IsDialogMessageW(dialog.Handle(), &down)) << "arrows move on from a button";
    EXPECT_EQ(QApplication::focusWidget(), dialog.buttons->button(QDialogButtonBox::Cancel));

    dialog.first->setFocus();
    MSG enter = KeyDown(dialog.first, VK_RETURN);
    EXPECT_TRUE(IsDialogMessageW(dialog.Handle(), &enter));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting hid the dialog, so it is shown again. The result is set to -1, which is neither
    // Accepted nor Rejected, so the check below proves that Escape set it.
    dialog.show();
    dialog.setResult(-1);
    MSG escape = KeyDown(dialog.first, VK_ESCAPE);
    EXPECT_TRUE(IsDialogMessageW(dialog.Handle(), &escape));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

class ModelessDialogsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The registry is static and outlives a test, so leftover windows would reach the next
        // one. The loop runs over a copy because unregistering changes the list. The dialogs of
        // the test body are already destroyed by now; their handles serve merely as keys.
        for (HWND window :
             std::vector<HWND>(FxModelessDialogs::Windows().begin(), FxModelessDialogs::Windows().end()))
            api.UnregisterModelessDialog(window);
    }
    CFxAPIImpl api;
};

TEST_F(ModelessDialogsTest, TheHookComesWithTheFirstWindowAndGoesWithTheLast) {
    ProbeDialog one;
    ProbeDialog two;
    EXPECT_EQ(api.RegisterModelessDialog(nullptr, nullptr), -5001) << "a null window";
    EXPECT_EQ(FxModelessDialogs::Hook(), nullptr);
    EXPECT_TRUE(FxModelessDialogs::Windows().empty());
    EXPECT_EQ(api.UnregisterModelessDialog(nullptr), -5001);
    EXPECT_EQ(api.RegisterModelessDialog(one.Handle(), nullptr), 5100);
    const HHOOK hook = FxModelessDialogs::Hook();
    ASSERT_NE(hook, nullptr);
    // Registering a window twice succeeds but keeps one entry, so a single removal is enough and
    // the second one below answers -5001.
    EXPECT_EQ(api.RegisterModelessDialog(one.Handle(), nullptr), 5100);
    EXPECT_EQ(FxModelessDialogs::Windows().size(), 1u);
    EXPECT_EQ(api.RegisterModelessDialog(two.Handle(), nullptr), 5100);
    EXPECT_EQ(FxModelessDialogs::Hook(), hook) << "one hook for every window";

    EXPECT_EQ(api.UnregisterModelessDialog(one.Handle()), 5100);
    EXPECT_EQ(api.UnregisterModelessDialog(one.Handle()), -5001);
    EXPECT_EQ(FxModelessDialogs::Hook(), hook);
    EXPECT_EQ(api.UnregisterModelessDialog(two.Handle()), 5100);
    EXPECT_EQ(FxModelessDialogs::Hook(), nullptr);
    EXPECT_FALSE(UnhookWindowsHookEx(hook)) << "the hook was removed";

    // The registry works again after it has been emptied: a new first window brings a hook back.
    // TearDown removes this one.
    EXPECT_EQ(api.RegisterModelessDialog(two.Handle(), nullptr), 5100);
    EXPECT_NE(FxModelessDialogs::Hook(), nullptr);
}

TEST_F(ModelessDialogsTest, TabMovesTheFocusInsideTheDialogAndNoWidgetSeesIt) {
    ProbeDialog dialog;
    ASSERT_EQ(api.RegisterModelessDialog(dialog.Handle(), nullptr), 5100);
    dialog.Press(Qt::Key_A);
    EXPECT_EQ(dialog.keysSeen, 1) << "other keys reach the edit box";
    // The registered hook moves the focus and clears the message, so the edit box gets no key
    // press and keysSeen stays at 1 through both Tab and Backtab.
    dialog.Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.second);
    dialog.Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog.first);
    EXPECT_EQ(dialog.keysSeen, 1) << "the routed keys were swallowed";

    // A destroyed dialog that stayed registered is skipped.
    auto gone = std::make_unique<ProbeDialog>();
    ASSERT_EQ(api.RegisterModelessDialog(gone->Handle(), nullptr), 5100);
    // Destroys the dialog while its handle stays listed. The remaining dialog has to be activated
    // again, since the destroyed one had taken the activation and the focus.
    gone.reset();
    QApplication::setActiveWindow(&dialog);
    dialog.first->setFocus();
    dialog.Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.second);
}

TEST_F(ModelessDialogsTest, KeysAreNotRoutedWhileAPopupMenuIsOpen) {
    ProbeDialog dialog;
    ASSERT_EQ(api.RegisterModelessDialog(dialog.Handle(), nullptr), 5100);
    QMenu menu;
    menu.addAction("entry");
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(FxWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));
    MSG tab = KeyDown(dialog.first, VK_TAB);
    // The hook procedure is called directly so that the MSG can be inspected afterwards: an
    // unchanged message means not routed, WM_NULL with a null window means routed.
    FxModelessDialogs::HookProc(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&tab));
    EXPECT_EQ(tab.message, WM_KEYDOWN) << "left for the menu";
    menu.close();
    ASSERT_TRUE(FxWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    // The same message is used again, which works because the first call left it untouched. With
    // the menu closed it is now routed and cleared.
    FxModelessDialogs::HookProc(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&tab));
    EXPECT_EQ(tab.message, WM_NULL);
    EXPECT_EQ(tab.hwnd, nullptr);
    MSG peeked = KeyDown(dialog.first, VK_TAB);
    // A message peeked with PM_NOREMOVE stays in the queue and comes round again, so routing it
    // here would handle one key twice.
    FxModelessDialogs::HookProc(HC_ACTION, PM_NOREMOVE, reinterpret_cast<LPARAM>(&peeked));
    EXPECT_EQ(peeked.message, WM_KEYDOWN) << "a message only looked at is not routed";
}
