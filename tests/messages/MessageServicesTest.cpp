// Messages to the command window with the quiet check, message boxes with
// Win32-style flags and results, running and posting command chains.
#include "CFxExpressionParserData.h"
#include "MessagesFixture.h"

#include "OdGePoint3d.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace {

// One call of the runCommandChain hook. The member order has to match the brace lists that the
// hooks push into runs, because those fill the struct by position.
struct RecordedRun {
    bool ignoreMacroSymbols;
    CFxDocument* document;
    CFxExpressionParserData options;
    OdResBufPtr chain;
};

// Walks next() until the null handle and collects the type codes in order. The handle is taken by
// value, so the caller's still points at the head afterwards; a null chain gives an empty vector.
std::vector<int> Types(OdResBufPtr chain) {
    std::vector<int> types;
    for (; !chain.isNull(); chain = chain->next())
        types.push_back(chain->restype());
    return types;
}

// Counts the events of one type that reach an object.
class EventCounter : public QObject {
public:
    explicit EventCounter(int type) : m_type(type) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type)
            ++count;
        // Returning false passes the event on to the window. With true the filter would swallow
        // it, and the posted chains the test waits for would not run.
        return false;
    }
    int count = 0;

private:
    int m_type;
};

} // namespace

class MessageServicesTest : public MessagesTest {
protected:
    // The base runs first because it creates the application. The lambdas capture this fixture;
    // the base TearDown replaces the whole hook struct, so they do not outlive the test.
    void SetUp() override {
        MessagesTest::SetUp();
        FxMessageHooks& hooks = GetFxMessageHooks();
        // Reads the member at call time, so a test can switch the active document after SetUp.
        hooks.activeDocument = [this] { return active; };
        // While quiet is null, a null document compares equal and counts as suppressed. Tests
        // about output therefore pass a real document or set quiet first.
        hooks.isCommandOutputSuppressed = [this](CFxDocument* document) { return document == quiet; };
        hooks.runCommandChain = [this](bool ignore, CFxDocument* document,
                                       const CFxExpressionParserData& options, OdResBufPtr chain) {
            runs.push_back({ignore, document, options, chain});
            return OdResBufPtr();
        };
    }

    // Two separate ints give docA and docB different addresses, which is all that the comparisons
    // in the hooks and expectations need.
    int storageA = 0;
    int storageB = 0;
    CFxDocument* docA = FakeDocument(storageA);
    CFxDocument* docB = FakeDocument(storageB);
    CFxDocument* active = nullptr;
    CFxDocument* quiet = nullptr;
    std::vector<RecordedRun> runs;
};

// Covers two stages: no main window at all, then a main window without a command window. The
// recorder is a fixture member, so its entries can be checked in both.
TEST_F(MessageServicesTest, WithoutMainWindowOutputIsDropped) {
    Services().Print(u"a", nullptr);
    Services().PrintLine(u"b", docA);
    Services().PrintWithPrompt(u"c", docA);
    Services().WriteLineToCommandWindow(u"d", docA);
    MakeMainWindow();
    // MakeMainWindow has just attached the recorder, so it is detached again here. docA is not
    // quiet in this test, so suppression cannot be what drops "e".
    window->SetCommandWindow(nullptr);
    Services().PrintLine(u"e", docA);
    EXPECT_TRUE(commandWindow.entries.empty());
}

TEST_F(MessageServicesTest, WritersAndTheQuietCheck) {
    MakeMainWindow();
    quiet = docA;
    // Stands in for a null document: "line" is expected under docB although the call names no
    // document.
    commandWindow.currentDocument = docB;
    Services().Print(u"shown", docB);
    Services().PrintLine(u"line", nullptr);        // takes the command window's document
    Services().Print(u"quiet", docA);              // dropped
    Services().PrintWithPrompt(u"prompted", docA); // never quiet
    Services().WriteToCommandWindow(u"raw", docA); // never quiet
    Services().WriteLineToCommandWindow(u"rawline", docA);
    // The number 99 leaves no trace in the recorded text. The message arrives as a line of its own
    // for docB, the document the command window shows at that moment.
    Services().PrintMessage(99, u"message");
    // With the quiet document now current, the next call shows that null is resolved to the
    // current document before the quiet check, not after it.
    commandWindow.currentDocument = docA;
    Services().PrintLine(u"quiet too", nullptr); // the shown document is quiet

    struct Expected {
        const char* kind;
        const char* text;
        CFxDocument* document;
    };
    // Eight calls, two of them dropped, leave six entries. The line writers put the newline in
    // front of the text, not behind it, and PrintWithPrompt is the one that arrives through
    // WriteMessage.
    const Expected expected[] = {
        {"output", "shown", docB}, {"output", "\nline", docB},    {"message", "prompted", docA},
        {"output", "raw", docA},   {"output", "\nrawline", docA}, {"output", "\nmessage", docB},
    };
    // Stops the test on a wrong count, since the loop below indexes entries by the expected size.
    ASSERT_EQ(commandWindow.entries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(commandWindow.entries[i].kind, expected[i].kind) << i;
        EXPECT_EQ(commandWindow.entries[i].text, expected[i].text) << i;
        EXPECT_EQ(commandWindow.entries[i].document, expected[i].document) << i;
    }
}

TEST_F(MessageServicesTest, MessageBoxFlagsAndResults) {
    struct Seen {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
    } seen;
    // The button the scripted answer presses next. The handler captures it by reference, so it has
    // to be set before the MessageBox call it is meant for.
    int press = 0;
    CFxScriptedAnswers::SetHandler([&](QDialog* dialog) -> std::optional<int> {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        seen.buttons = box->standardButtons();
        // defaultButton() is null for a box without a default; the guard turns that into NoButton
        // so it can be compared with the table.
        seen.defaultButton =
            box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        return press;
    });
    using B = QMessageBox;
    struct Case {
        int flags;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
        int result;
    };
    // The low hex digit picks the buttons and the next one the icon: 0x24 is 4 (Yes and No) plus
    // 0x20 (question), 0x32 is 2 (Abort, Retry, Ignore) plus 0x30 (warning). 0x50 in 0x53 gives no
    // icon. Type 9 offers Save, Discard and Cancel but answers with the numbers of Yes, No and
    // Cancel: 6, 7 and 2. Type 5 shows a lone Ok without a default button, whereas type 0 makes Ok
    // the default.
    const Case cases[] = {
        {0x24, B::Yes | B::No, B::Yes, B::Question, B::Yes, 6},
        {0x24, B::Yes | B::No, B::Yes, B::Question, B::No, 7},
        {0x14, B::Yes | B::No, B::Yes, B::Critical, B::Yes, 6},
        {9, B::Save | B::Discard | B::Cancel, B::Save, B::NoIcon, B::Save, 6},
        {9, B::Save | B::Discard | B::Cancel, B::Save, B::NoIcon, B::Discard, 7},
        {9, B::Save | B::Discard | B::Cancel, B::Save, B::NoIcon, B::Cancel, 2},
        {5, B::Ok, B::NoButton, B::NoIcon, B::Ok, 1},
        {0x32, B::Abort | B::Retry | B::Ignore, B::Retry, B::Warning, B::Abort, 3},
        {0x32, B::Abort | B::Retry | B::Ignore, B::Retry, B::Warning, B::Retry, 4},
        {0x32, B::Abort | B::Retry | B::Ignore, B::Retry, B::Warning, B::Ignore, 5},
        {0x41, B::Ok | B::Cancel, B::Ok, B::Information, B::Cancel, 2},
        {0x53, B::Yes | B::No | B::Cancel, B::Yes, B::NoIcon, B::Cancel, 2},
        {0, B::Ok, B::Ok, B::NoIcon, B::Ok, 1},
    };
    for (const Case& c : cases) {
        press = c.press;
        // The result is the Win32 number, not Qt's button value: pressing Yes has to come back as
        // 6, although QMessageBox::Yes is 0x4000.
        EXPECT_EQ(Services().MessageBox(u"text", u"Caption", c.flags), c.result) << std::hex << c.flags;
        EXPECT_EQ(seen.buttons, c.buttons) << std::hex << c.flags;
        EXPECT_EQ(seen.defaultButton, c.defaultButton) << std::hex << c.flags;
        EXPECT_EQ(seen.icon, c.icon) << std::hex << c.flags;
        EXPECT_EQ(seen.title, QStringLiteral("Caption"));
    }
    press = B::Ok;
    // An empty caption is replaced by "Alert" instead of leaving the title blank.
    Services().MessageBox(u"text", CFxString(), 0);
    EXPECT_EQ(seen.title, QStringLiteral("Alert"));
}

TEST_F(MessageServicesTest, MessageBoxParentAndArrowCursorOverTheActiveView) {
    QWidget documentWindow;
    // Declared after its parent, so it is destroyed first. In the other order the parent would
    // delete a child that lives on the stack.
    QWidget view(&documentWindow);
    view.setCursor(Qt::CrossCursor);
    GetFxMessageHooks().documentWindow = [&](CFxDocument*) { return &documentWindow; };
    GetFxMessageHooks().viewWidget = [&](CFxDocument*) { return &view; };
    QWidget* parent = nullptr;
    // Neither the arrow nor the cross, so a handler that never ran could not pass for one that saw
    // the right cursor.
    Qt::CursorShape cursorDuringBox = Qt::BlankCursor;
    CFxScriptedAnswers::SetHandler([&](QDialog* dialog) -> std::optional<int> {
        parent = dialog->parentWidget();
        cursorDuringBox = view.cursor().shape();
        return QMessageBox::Ok;
    });

    // The documentWindow hook would return a window for whatever document it is given, but with no
    // active document the box gets no parent. The next two calls show the order of choice: the
    // active document's window wins over the main window.
    Services().MessageBox(u"no parent", u"", 0);
    EXPECT_EQ(parent, nullptr);
    MakeMainWindow();
    Services().MessageBox(u"main window", u"", 0);
    EXPECT_EQ(parent, window.get());
    active = docA;
    Services().MessageBox(u"document", u"", 0);
    EXPECT_EQ(parent, &documentWindow);
    EXPECT_EQ(cursorDuringBox, Qt::ArrowCursor);
    // The arrow lasts only as long as the box; the view's own cross cursor is back once MessageBox
    // returns.
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
}

TEST_F(MessageServicesTest, RunCommandVBuildsTheChainForTheActiveDocument) {
    active = docA;
    const double point[3] = {1.0, 2.0, 3.0};
    // The list is read as type codes, with a value after those that take one. Here -5002 stands
    // alone, while 5005, 5010, 5003 and 5009 are each followed by a value. 5000 closes a list, but
    // this one already ends at 4711, so 1000 and its text are not read.
    Services().RunCommandV(nullptr, -5002, 5005, u"_LINE", 5010, 42, 5003, 0x12345, 5009, point, 4711, 1000,
                           u"typed line", 5000);
    ASSERT_EQ(runs.size(), 1u);
    // Refers to an element of runs. The second RunCommandV below appends to the vector and may
    // move its elements, so run must not be used after that call.
    const RecordedRun& run = runs[0];
    EXPECT_TRUE(run.ignoreMacroSymbols);
    EXPECT_EQ(run.document, docA);
    EXPECT_TRUE(run.options.Get(CFxExpressionParserData::kDefaultRecord));
    // The unknown code 4711 ends the list: its value slot cannot be told from a type code.
    EXPECT_EQ(Types(run.chain), (std::vector<int>{-5002, 5005, 5010, 5003, 5009}));
    // Skips the leading -5002 item, which carries no value to check.
    OdResBufPtr item = run.chain->next();
    EXPECT_EQ(item->getString(), OdString("_LINE"));
    item = item->next();
    EXPECT_EQ(item->getInt32(), 42);
    item = item->next();
    // The argument travels as an int, but the item holds 16 bits: 0x12345 keeps its low half,
    // 0x2345.
    EXPECT_EQ(item->getInt16(), 0x2345);
    item = item->next();
    EXPECT_EQ(item->getPoint3d().y, 2.0);
    EXPECT_TRUE(item->next().isNull());

    // A list that consists of the end code alone still reaches the hook, with a null chain, so
    // whoever sets runCommandChain has to accept null.
    Services().RunCommandV(nullptr, 5000);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1].chain.isNull());
}

// Without options the macro goes out with ignoreMacroSymbols false. Given options are passed
// through and turn the flag to true.
TEST_F(MessageServicesTest, RunMacroUsesTheMacroParserUnlessOptionsAreGiven) {
    active = docB;
    Services().RunMacro(u"^P_.PRINT", nullptr);
    CFxExpressionParserData options;
    options.Set(CFxExpressionParserData::kSuppressCommandOutput, true);
    Services().RunMacro(u"_LINE", &options);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[0].ignoreMacroSymbols);
    EXPECT_FALSE(runs[0].options.Get(CFxExpressionParserData::kDefaultRecord));
    // The macro text travels whole in a single item of type 1000; "^P" is still in it, so
    // splitting and symbol handling are left to whoever runs the chain.
    EXPECT_EQ(Types(runs[0].chain), std::vector<int>{1000});
    EXPECT_EQ(runs[0].chain->getString(), OdString("^P_.PRINT"));
    EXPECT_EQ(runs[0].document, docB);
    EXPECT_TRUE(runs[1].ignoreMacroSymbols);
    EXPECT_TRUE(runs[1].options.Get(CFxExpressionParserData::kSuppressCommandOutput));
}

TEST_F(MessageServicesTest, TwoPostsGiveOneEventAndTheChainsRunInOrder) {
    MakeMainWindow();
    active = docA;
    EventCounter counter(1267);
    // The counter is destroyed at the end of the test body, before TearDown destroys the window; a
    // QObject filter is removed from the objects it watches when it is destroyed.
    window->installEventFilter(&counter);
    // The document becoming idle after a chain takes the next one, as the command parser does.
    GetFxMessageHooks().runCommandChain = [this](bool ignore, CFxDocument* document,
                                                 const CFxExpressionParserData& options, OdResBufPtr chain) {
        // Recorded before the next chain is taken. The call below re-enters this hook, so
        // recording afterwards would list _SECOND ahead of _FIRST.
        runs.push_back({ignore, document, options, chain});
        // An empty queue gives a null handle, which ends the recursion. Delivering the event runs
        // _FIRST, whose hook takes and runs _SECOND, whose hook then finds nothing.
        if (OdResBufPtr next = app->DequeueCommand())
            Services().RunCommandChain(nullptr, next);
        return OdResBufPtr();
    };

    Services().PostCommandV(5005, u"_FIRST", 5000);
    Services().PostCommandChain(OdResBuf::newRb(5005, OdString("_SECOND")));
    // Posting only queues: both chains wait here until the event is delivered by the next line.
    EXPECT_EQ(app->GetQueuedCommandCount(), 2u);
    QCoreApplication::sendPostedEvents(window.get(), 1267);

    // The second post joins the queue without another event, so one delivery has to be enough to
    // drain it.
    EXPECT_EQ(counter.count, 1);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].chain->getString(), OdString("_FIRST"));
    EXPECT_EQ(runs[1].chain->getString(), OdString("_SECOND"));
    EXPECT_EQ(runs[0].document, docA);
    EXPECT_EQ(runs[1].document, docA);
    EXPECT_TRUE(runs[0].ignoreMacroSymbols);
    EXPECT_EQ(app->GetQueuedCommandCount(), 0u);
}

TEST_F(MessageServicesTest, WithoutMainWindowPostedChainsStayQueued) {
    Services().PostCommandV(5005, u"_WAITING", 5000);
    // Delivers whatever is pending for any object, so an event sent somewhere other than the
    // window would show up as a run here.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(runs.empty());
    ASSERT_EQ(app->GetQueuedCommandCount(), 1u);
    EXPECT_EQ(app->DequeueCommand()->getString(), OdString("_WAITING"));
}

TEST_F(MessageServicesTest, PollUserBreakAsksTheDocumentsInput) {
    // With the hook left unset, the answer is that the user has not interrupted.
    EXPECT_FALSE(Services().PollUserBreak());
    GetFxMessageHooks().pollUserBreak = [] { return true; };
    EXPECT_TRUE(Services().PollUserBreak());
}
