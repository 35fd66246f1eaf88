/*
 * Sends key, mouse and shortcut events to a real CFxCommandLine and checks the texts it hands to
 * its command runner, the input text it stores for the document and the state of its prompt and
 * cursor. The fixture puts the line into a fake command window, gives it a document with a
 * drawing, and installs a runner that records each entry as a TypedRun instead of executing it.
 * Setting the prompt empties the line, so tests do that between cases. The events are delivered
 * synchronously, so results can be checked right after each call.
 */
#include "CFxCommandLine.h"

#include "CFxCommandOutput.h"
#include "CFxExpressionParser.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxMainFrame.h"
#include "CFxOverallWindow.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"
#include "DocumentFixture.h"
#include "FakeSystemServices.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>

#include <functional>

namespace {

// A user input whose parameter parser and current input event the test sets.
class LineUserIO : public FakeUserIO {
public:
    // Null until a test sets it. The parser is a local of the test body, so the test puts null
    // back before the parser goes out of scope, as the document outlives it.
    CFxExpressionParser* GetParameterParser() const override { return parser; }
    CFxHitTestInfo* GetHitTestInfo() override { return &hitTest; }
    CFxExpressionParser* parser = nullptr;
    CFxHitTestInfoImpl hitTest;
};

// The command window the line sits in: it shows one document and records what the line tells it.
class TestCommandWindow : public QWidget, public CFxCommandOutput {
public:
    void WriteOutput(const CFxString&, CFxDocument*) override {}
    void WriteMessage(const CFxString&, CFxDocument*) override {}
    CFxDocument* GetCurrentDocument() override { return document; }
    void StoreInputText(const CFxString& text, CFxDocument* d) override {
        stored = text.toUtf8();
        storedFor = d;
    }
    void UpdateInputLayout() override { ++layouts; }
    QTextEdit* GetTextWindowCommandLine() override { return textWindowLine; }

    CFxDocument* document = nullptr;
    // Marks that nothing was stored, which an empty string could not do, because an empty input
    // text may be stored too.
    std::string stored = "<none>";
    CFxDocument* storedFor = nullptr;
    int layouts = 0;
    QTextEdit* textWindowLine = nullptr;
};

class TestMainFrame : public CFxMainFrame {
public:
    CFxStatusBar* GetFxStatusBar() override { return nullptr; }
    QMainWindow* GetMainWindow() override { return nullptr; }
    CFxCommandOutput* GetCommandWindow() const override { return window; }
    CFxCommandOutput* window = nullptr;
};

// A document window whose drawing view is a real view host; tests install its input handling.
class ViewFrame : public FakeFrame {
public:
    // The view host is created on the base class's widget, which is already constructed when this
    // initialiser runs.
    explicit ViewFrame(CFxDocument* d) : overall(CFxOverallWindow::CreateOverallWindow(&widget, d, false)) {}
    QWidget* GetViewWidget() override { return overall->GetWidget(); }
    CFxOverallWindow* overall;
};

// One call of the command runner. The text is kept as UTF-8 so that expected runs can be written
// as plain literals.
struct TypedRun {
    CFxDocument* document;
    CFxExpressionParserData options;
    std::string text;
};

// The prompt is markup, so its length differs from the text on screen: positions in the line count
// the characters of "Command", the closing quote mark and the blank, not the tags.
const QString kPrompt = QStringLiteral("<b>Command</b>&raquo; ");

} // namespace

class CommandLineTest : public DocumentTest {
public:
    void SetUp() override {
        DocumentTest::SetUp();
        // Both factories have to be in place before NewDocument, since Input() and the view test
        // cast the document's parts to LineUserIO and ViewFrame without a check.
        GetFxDocumentPartFactories().userIO = [](CFxDocument*) { return std::make_unique<LineUserIO>(); };
        GetFxDocumentPartFactories().window = [](CFxDocument* d) { return std::make_unique<ViewFrame>(d); };
        document = NewDocument();
        drawing = NewDrawing();
        document->AttachDatabase(drawing.get());
        frame.window = &window;
        services.frame = &frame;
        SetFxSystemServices(&services);
        window.document = document;
        line = new CFxCommandLine(&window);
        // Stands in for the execution of commands. It sets no new prompt and starts no request, so
        // whatever happens to the text after a run is the line's own doing. The document may be
        // null.
        line->SetCommandRunner(
            [this](CFxDocument* d, const CFxExpressionParserData& options, const CFxString& text) {
                runs.push_back({d, options, text.toUtf8()});
            });
        line->resize(400, 60);
        window.resize(420, 80);
        // The window is shown at a fixed size so that the line has a layout, which PointOf needs
        // to turn text positions into points.
        window.show();
        line->SetPrompt(kPrompt);
    }
    void TearDown() override {
        // The line goes first, while the window and services it refers to are still alive.
        // Deleting it also takes it out of the window's children, so the window does not delete it
        // again.
        delete line;
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }

    // The cast holds because SetUp installs the LineUserIO factory before it creates the document.
    LineUserIO& Input() { return *static_cast<LineUserIO*>(document->GetFxUserIO()); }

    // Sends a key press; letters and blanks carry their text.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(line, &event);
    }
    // Qt's codes for letters are those of the capitals, so 'a' is sent as Key_A with the text "a".
    // The case of the input therefore comes from the text and not from the key code.
    void Type(const QString& text) {
        for (QChar c : text)
            Key(c == ' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
    }
    // The line's answer to a shortcut override: true when it keeps the key.
    bool Keeps(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::ShortcutOverride, key, modifiers);
        // Qt creates events as accepted. Without this an event the line never touched would count
        // as kept.
        event.ignore();
        QApplication::sendEvent(line, &event);
        return event.isAccepted();
    }
    int CursorPosition() const { return line->textCursor().position(); }
    void Mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
        // Mouse events of a text edit arrive at its viewport, and cursorRect, which PointOf uses,
        // is in viewport coordinates as well. The button is the one that caused the event and held
        // is the state after it, so a release passes NoButton as held.
        QMouseEvent event(type, at, button, held, Qt::NoModifier);
        QApplication::sendEvent(line->viewport(), &event);
    }
    QPoint PointOf(int position) {
        QTextCursor cursor(line->document());
        cursor.setPosition(position);
        return line->cursorRect(cursor).center();
    }
    std::vector<std::string> RunTexts() const {
        std::vector<std::string> texts;
        for (const TypedRun& run : runs)
            texts.push_back(run.text);
        return texts;
    }

    FakeSystemServices services;
    TestMainFrame frame;
    TestCommandWindow window;
    CFxCommandLine* line = nullptr;
    CFxDocumentImpl* document = nullptr;
    CFxDatabaseImplPtr drawing;
    std::vector<TypedRun> runs;
};

struct TypingCase {
    const char* name;
    std::function<void(CommandLineTest&)> keys;
    std::vector<std::string> runs;
};

TEST_F(CommandLineTest, TypedTextRunsWholeOnceItHoldsACompleteToken) {
    const TypingCase cases[] = {
        {"an incomplete word", [](CommandLineTest& t) { t.Type("LIN"); }, {}},
        {"a blank completes it", [](CommandLineTest& t) { t.Type("LINE "); }, {"LINE "}},
        {"Enter appends a line break",
         [](CommandLineTest& t) {
             // Typed without a blank, the word is still incomplete, so nothing has run when Enter
             // comes and the whole entry arrives as one text.
             t.Type("LINE");
             t.Key(Qt::Key_Return);
         },
         {"LINE\n"}},
        {"a bare Enter", [](CommandLineTest& t) { t.Key(Qt::Key_Return); }, {"\n"}},
        {"text posted with key code 0",
         [](CommandLineTest& t) { t.Key(0, Qt::NoModifier, "LINE "); },
         {"LINE "}},
        {"Shift+Enter acts as Enter",
         [](CommandLineTest& t) {
             t.Type("LINE");
             t.Key(Qt::Key_Enter, Qt::ShiftModifier);
         },
         {"LINE\n"}},
        {"an open expression waits for its end",
         [](CommandLineTest& t) {
             // The blanks inside the open parenthesis do not complete the entry, and neither does
             // the line break that Enter adds.
             t.Type("(+ 1 2");
             t.Key(Qt::Key_Return);
         },
         {}},
        // The Enter meant for a refused paste does not repeat the last command; the next one does.
        {"Enter right after a refused paste",
         [](CommandLineTest& t) {
             // One character above the limit is refused even on an empty line. The first Return is
             // then swallowed and the second gives the single "\n".
             QApplication::clipboard()->setText(
                 QString(CFxCommandLine::kMaxInputLength + 1, QLatin1Char('x')));
             t.Key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
             t.Key(Qt::Key_Return);
             t.Key(Qt::Key_Return);
         },
         {"\n"}},
        {"a key between the refused paste and Enter",
         [](CommandLineTest& t) {
             QApplication::clipboard()->setText(
                 QString(CFxCommandLine::kMaxInputLength + 1, QLatin1Char('x')));
             t.Key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
             // Any key press in between would do as an example here: Left ends the wait for the
             // Enter that belongs to the paste, so the one Return that follows already runs "\n".
             t.Key(Qt::Key_Left);
             t.Key(Qt::Key_Return);
         },
         {"\n"}},
    };
    for (const TypingCase& c : cases) {
        runs.clear();
        // Some rows leave unfinished text behind, such as "LIN" or the open expression. Setting
        // the prompt drops it, so that it does not become the start of the next row's entry.
        line->SetPrompt(kPrompt);
        c.keys(*this);
        EXPECT_EQ(RunTexts(), c.runs) << c.name;
        for (const TypedRun& run : runs)
            EXPECT_EQ(run.document, document) << c.name;
    }
}

TEST_F(CommandLineTest, IncompleteInputIsOnlyStoredAsTheDocumentsInputText) {
    Type("LIN");
    EXPECT_TRUE(runs.empty());
    // The window keeps the latest stored text, so this is the state after the third key.
    EXPECT_EQ(window.stored, "LIN");
    EXPECT_EQ(window.storedFor, document);
    EXPECT_GT(window.layouts, 0);
    EXPECT_EQ(line->CurrentInputText(), "LIN");
}

// Without a drawing no request can ask for more, so the line runs a whole line at Enter, with no
// document; the history keys have no drawing to recall from.
TEST_F(CommandLineTest, WithoutADocumentALineRunsAtEnterAndHistoryKeysDoNothing) {
    // An earlier answer and an open string request give Up something to recall. That the key does
    // nothing below is then due to the missing document and not to an empty history.
    document->BeginGetString(nullptr);
    document->EndGetString(5100, nullptr, CFxString("earlier"));
    document->BeginGetString(nullptr);
    window.document = nullptr;
    // With a document the first blank would already have run "OPEN ". Here both blanks stay in the
    // line and the entry runs in one piece at Enter.
    Type("OPEN a b.dwg");
    EXPECT_TRUE(runs.empty()) << "a blank does not end the line";
    Key(Qt::Key_Up);
    EXPECT_EQ(line->CurrentInputText(), "OPEN a b.dwg");
    Key(Qt::Key_Return);
    ASSERT_EQ(RunTexts(), std::vector<std::string>{"OPEN a b.dwg\n"});
    EXPECT_EQ(runs[0].document, nullptr);
    EXPECT_TRUE(runs[0].options.Get(CFxExpressionParserData::kUserInput));
    EXPECT_FALSE(runs[0].options.Get(CFxExpressionParserData::kIgnoreWhiteSpace))
        << "the parser splits the line into the command and its words";
}

// An entry handed to a waiting request leaves the line at once; when no prompt replaces the line
// meanwhile, the line drops what it handed over, so that further keys neither send it again nor
// run it as a command.
TEST_F(CommandLineTest, AnEntryTakenByAWaitingRequestLeavesTheLine) {
    // The seventh key, the blank, runs "USERS1 " and the line drops these seven characters. Only
    // "xy" is left, so Enter sends "xy\n" and not "USERS1 xy\n".
    Type("USERS1 xy");
    EXPECT_EQ(RunTexts(), std::vector<std::string>{"USERS1 "});
    EXPECT_EQ(line->CurrentInputText(), "xy");
    EXPECT_EQ(window.stored, "xy");
    Key(Qt::Key_Return);
    EXPECT_EQ(RunTexts(), (std::vector<std::string>{"USERS1 ", "xy\n"}));
    EXPECT_EQ(line->CurrentInputText(), "");
}

TEST_F(CommandLineTest, OptionsCarryTheParserFlagsAndTheUserInputFlag) {
    using Data = CFxExpressionParserData;
    // The settings that the line takes over from the request's parser. kUserInput is checked apart
    // because it is set with and without a parser, and kDisableHistory because it stays off.
    const Data::Setting copied[] = {Data::kSuppressSystemOutput, Data::kSuppressCommandOutput,
                                    Data::kSuppressCommandNames, Data::kIgnoreLisp,
                                    Data::kIgnoreDoubleQuotes,   Data::kIgnoreWhiteSpace};
    Type("A ");
    ASSERT_EQ(runs.size(), 1u);
    for (Data::Setting s : copied)
        EXPECT_FALSE(runs[0].options.Get(s)) << "without a parser, setting " << s;
    EXPECT_TRUE(runs[0].options.Get(Data::kUserInput));

    CFxExpressionParser parser(document, OdResBufPtr());
    parser.SuppressSystemOutput();
    parser.SuppressCommandOutput();
    parser.SuppressCommandNames();
    parser.SetIgnoreLISP();
    parser.SetIgnoreDoubleQuotes();
    parser.SetIgnoreWhiteSpace();
    Input().parser = &parser;
    runs.clear();
    line->SetPrompt(kPrompt);
    // The same keys ran at the blank before. With SetIgnoreWhiteSpace on the parser they wait for
    // Enter, so that flag steers the line itself as well as the options it passes on.
    Type("A ");
    EXPECT_TRUE(runs.empty()) << "blanks do not separate while white space is ignored";
    Key(Qt::Key_Return);
    ASSERT_EQ(runs.size(), 1u);
    for (Data::Setting s : copied)
        EXPECT_TRUE(runs[0].options.Get(s)) << "setting " << s;
    EXPECT_TRUE(runs[0].options.Get(Data::kUserInput));
    EXPECT_FALSE(runs[0].options.Get(Data::kDisableHistory));
    // The parser is destroyed at the end of this body, before TearDown runs, so the input must not
    // point to it any longer.
    Input().parser = nullptr;
}

TEST_F(CommandLineTest, EnterKeepsBlanksAndMarkupCharactersOfTheInput) {
    CFxExpressionParser parser(document, OdResBufPtr());
    parser.SetIgnoreWhiteSpace();
    Input().parser = &parser;
    // The line holds rich text, so the double blanks and the characters of "<b>&" could be
    // collapsed or read as markup. They have to reach the runner as typed, including the two
    // blanks before the line break.
    Type("a  <b>&  ");
    Key(Qt::Key_Return);
    EXPECT_EQ(RunTexts(), std::vector<std::string>{"a  <b>&  \n"});
    Input().parser = nullptr;
}

TEST_F(CommandLineTest, ThePromptCannotBeEditedOrSelectedByKeys) {
    const QString prompt = line->toPlainText();
    const int start = line->GetPromptPosition();
    // The cursor stands right behind the prompt, so each of these three keys would reach into it
    // in an ordinary text edit.
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Left);
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(line->toPlainText(), prompt);
    EXPECT_EQ(CursorPosition(), start);

    Type("ab");
    Key(Qt::Key_Left);
    EXPECT_EQ(CursorPosition(), start + 1) << "Left moves inside the input";
    // The cursor is one character into the input: the first word step brings it to the start, and
    // the second would enter the prompt.
    Key(Qt::Key_Left, Qt::ControlModifier);
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(CursorPosition(), start) << "a word step stops at the prompt";
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(line->toPlainText(), prompt) << "a word erase stops at the prompt";

    Type("cd");
    Key(Qt::Key_Home);
    EXPECT_EQ(CursorPosition(), start);
    // From the start of the input, an ordinary Shift+Home would select the prompt in front of it.
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_FALSE(line->textCursor().hasSelection()) << "Shift keys act without Shift";
    // The key carries the control character that Ctrl+A produces. The input checked below is still
    // "cd", so it must not be typed either.
    Key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    EXPECT_FALSE(line->textCursor().hasSelection()) << "no select-all";
    for (int key : {int(Qt::Key_Tab), int(Qt::Key_PageUp), int(Qt::Key_PageDown)})
        Key(key);
    EXPECT_EQ(line->CurrentInputText(), "cd");
    EXPECT_TRUE(runs.empty());
}

TEST_F(CommandLineTest, AClickInThePromptPutsTheCursorAtTheEndAndADragSelectsNothing) {
    Type("abc");
    const int end = CursorPosition();
    // Position 2 lies inside the word of the prompt.
    const QPoint inPrompt = PointOf(2);
    Mouse(QEvent::MouseButtonPress, inPrompt, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, inPrompt, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(CursorPosition(), end);

    const QPoint inInput = PointOf(line->GetPromptPosition() + 1);
    Mouse(QEvent::MouseButtonPress, inInput, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, inInput, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(CursorPosition(), line->GetPromptPosition() + 1) << "a click in the input places the cursor";

    // The drag runs from the first character of the prompt to the end of the input, which would
    // select the whole line in an ordinary text edit.
    Mouse(QEvent::MouseButtonPress, PointOf(0), Qt::LeftButton, Qt::LeftButton);
    // A move is caused by no button, so the pressed one is passed as held. Without it the move
    // would not be a drag.
    Mouse(QEvent::MouseMove, PointOf(end), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(line->textCursor().hasSelection());
    Mouse(QEvent::MouseButtonDblClick, PointOf(1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(line->textCursor().hasSelection()) << "a double click selects no prompt word";
}

TEST_F(CommandLineTest, ShortcutOverrideLeavesCopyCutUndoAndEmptyDeleteToTheApplication) {
    // The row for Ctrl+V needs an empty clipboard, and the clipboard is shared by the whole
    // application.
    QApplication::clipboard()->clear();
    Type("abc");
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool kept;
    };
    // Qt asks with a shortcut override before it triggers a shortcut. An accepted event comes back
    // to the line as a key press, an ignored one leaves the key to the application. Ctrl+A is kept
    // although the line selects nothing, so the application's shortcut does not fire either.
    // Shift+Insert is kept even with an empty clipboard, unlike Ctrl+V. Delete is kept with the
    // cursor behind "abc", where it has nothing to erase: what counts is that there is input.
    const Case cases[] = {
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, false},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, false},
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, false},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, true},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, false},
        {"Ctrl+V without clipboard text", Qt::Key_V, Qt::ControlModifier, false},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, true},
        {"Delete on text", Qt::Key_Delete, Qt::NoModifier, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Keeps(c.key, c.modifiers), c.kept) << c.name;
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    EXPECT_TRUE(Keeps(Qt::Key_V, Qt::ControlModifier)) << "Ctrl+V with clipboard text";
    QApplication::clipboard()->clear();
    // Empties the line, after which Delete belongs to the application.
    line->SetPrompt(kPrompt);
    EXPECT_FALSE(Keeps(Qt::Key_Delete, Qt::NoModifier)) << "Delete on an empty line";
}

TEST_F(CommandLineTest, ShiftInsertPastesLikeCtrlV) {
    // The blank at the end completes the entry, so the paste runs without an Enter.
    QApplication::clipboard()->setText(QStringLiteral("ZOOM "));
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    Key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    // The first paste was taken: the second runs alone, not behind it.
    EXPECT_EQ(RunTexts(), (std::vector<std::string>{"ZOOM ", "ZOOM "}));
    QApplication::clipboard()->clear();
}

TEST_F(CommandLineTest, TheViewSeesEveryKeyFirstAndAKeyItTakesGoesNoFurther) {
    // The cast relies on the window factory that SetUp installs.
    CFxOverallWindow* view = static_cast<ViewFrame&>(Frame(document)).overall;
    std::vector<int> seen;
    bool take = false;
    // Plays a tracker in the drawing view. When it takes a key it also records the event as the
    // current input, as a request waiting for input would find it. The cast assumes that key
    // events are all that reaches the handler in this test.
    view->SetEventHandler([&](QEvent* e) {
        seen.push_back(static_cast<QKeyEvent*>(e)->key());
        if (take) {
            Input().hitTest.SetFromEvent(e);
            Input().hitTest.PrepareEvent();
        }
        return take;
    });
    Type("a");
    take = true;
    Type("b ");
    Key(Qt::Key_Return);
    // The keys are "a", "b", the blank and Return. The view saw all four, but only the first,
    // which it did not take, became input.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(line->CurrentInputText(), "a");
    EXPECT_TRUE(runs.empty());

    // A failing tracker stops at the line; the key is still typed.
    Input().hitTest = CFxHitTestInfoImpl();
    // The line still holds "a". Both keys of "c " make the handler throw and are typed all the
    // same, so the blank completes "ac ".
    view->SetEventHandler([](QEvent*) -> bool { throw OdError(OdString("tracker failed")); });
    Type("c ");
    EXPECT_EQ(RunTexts(), std::vector<std::string>{"ac "});
}

TEST_F(CommandLineTest, UpAndDownRecallEarlierInputSilently) {
    // Each answered string request adds its text to the history, so "second" is the latest entry.
    for (const char* text : {"first", "second"}) {
        document->BeginGetString(nullptr);
        document->EndGetString(5100, nullptr, CFxString(text));
    }
    // Up and Down recall answers for the request that is open, so a third one is started and left
    // unanswered.
    document->BeginGetString(nullptr);
    // Typing and prompts may have stored a text before. Resetting the marker makes a call during
    // the recall visible.
    window.stored = "<none>";
    Key(Qt::Key_Up);
    EXPECT_EQ(line->CurrentInputText(), "second");
    // Shift makes no difference to the recall: the key goes one entry further back.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(line->CurrentInputText(), "first");
    Key(Qt::Key_Down);
    EXPECT_EQ(line->CurrentInputText(), "second");
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(window.stored, "<none>") << "a silent change is no input";
    Key(Qt::Key_Return);
    EXPECT_EQ(RunTexts(), std::vector<std::string>{"second\n"});
}

TEST_F(CommandLineTest, RecalledValuesTakeTheDrawingsUnitsAndAreNotConvertedWithoutADrawing) {
    document->BeginGetReal(nullptr);
    document->EndGetReal(5100, nullptr, 2.5);
    document->BeginGetReal(nullptr);
    Key(Qt::Key_Up);
    CFxString expected;
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble, 2.5);
    // The expected text is made with the drawing's own formatter, so the test does not depend on
    // how 2.5 is written in the current units.
    CFxUtils::ConvertToString(expected, value.get(), drawing->GetUnitsFormatter(), 0);
    EXPECT_EQ(line->CurrentInputText().toStdString(), expected.toUtf8());

    // Without a drawing there is no units formatter. Down and Up fetch the value again, and the
    // line stays empty instead of showing it in some other format.
    document->DetachDatabase();
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    EXPECT_EQ(line->CurrentInputText(), "");
}

TEST_F(CommandLineTest, InputTextIsTheTextAfterThePrompt) {
    EXPECT_EQ(line->CurrentInputText(), "");
    // With true the change is silent, so nothing runs. The false below makes the line treat the
    // new text like typed input.
    line->SetInputText(QStringLiteral("abc"), true);
    EXPECT_EQ(line->CurrentInputText(), "abc");
    EXPECT_TRUE(runs.empty());
    // The non-breaking space of the markup reaches the runner as an ordinary blank and completes
    // the entry as a typed one does.
    line->SetInputHtml(QStringLiteral("x&nbsp;"), false);
    EXPECT_EQ(RunTexts(), std::vector<std::string>{"x "});

    // A text shorter than the prompt is input as a whole.
    {
        // The text is replaced behind the line's back. With the document's signals blocked, the
        // line is not told of the change and does not take it for typing.
        QSignalBlocker blocker(line->document());
        line->setPlainText(QStringLiteral("Co"));
    }
    EXPECT_EQ(line->CurrentInputText(), "Co");
    line->clear();
    EXPECT_EQ(line->CurrentInputText(), "");
}

// Setting the prompt again leaves only the prompt, whatever the line held: typed text, a
// selection, a cursor moved back, a same-length text or the same prompt alone.
TEST_F(CommandLineTest, SettingThePromptAgainLeavesOnlyThePrompt) {
    // The text of a line that holds the prompt and nothing else, against which each state below is
    // compared.
    const QString alone = line->toPlainText();
    const auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        line->SetPrompt(kPrompt);
        EXPECT_EQ(line->toPlainText(), alone);
        EXPECT_EQ(line->CurrentInputText(), "");
        EXPECT_EQ(CursorPosition(), alone.length());
        EXPECT_FALSE(line->textCursor().hasSelection());
    };
    check("prompt alone");
    Type(QStringLiteral("line"));
    check("typed text");
    Type(QStringLiteral("ab"));
    QTextCursor cursor = line->textCursor();
    // Selects the "b" with the cursor at its left, so that both the selection and the cursor
    // position have to be put right.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
    line->setTextCursor(cursor);
    check("selection");
    {
        QSignalBlocker blocker(line->document());
        // As long as the prompt but with other characters, so comparing lengths is not enough to
        // tell that the prompt is already there.
        line->setPlainText(QString(alone.length(), QLatin1Char('x')));
    }
    // With the cursor at the end its position matches that of a bare prompt too, and only the
    // characters differ.
    line->moveCursor(QTextCursor::End);
    check("same-length text");
    line->SetPrompt(QStringLiteral("Next&raquo; "));
    EXPECT_EQ(line->toPlainText(), QStringLiteral("Next\u00bb "));
    check("another prompt before");
}

TEST_F(CommandLineTest, TheTextWindowsLineSharesTheDocumentAndThePrompt) {
    auto* textLine = new CFxCommandLine(&window);
    textLine->SetTextWindowMode(true);
    EXPECT_TRUE(textLine->IsDocumentShared());
    // The sharing mode is switched on before the document is set, so the line already knows that
    // this text belongs to another line.
    textLine->setDocument(line->document());
    // The owner's line finds the sharing one through the window, which is how the prompt set next
    // gets to both.
    window.textWindowLine = textLine;
    line->SetPrompt(QStringLiteral("Next&raquo; "));
    EXPECT_EQ(textLine->GetPrompt(), line->GetPrompt());
    EXPECT_EQ(textLine->GetPromptPosition(), line->GetPromptPosition());
    EXPECT_EQ(textLine->GetPromptLength(), line->GetPromptLength());

    textLine->setFocus();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Key() sends to the owner's line, so the event for the text window's line is built here. Both
    // lines show the changed text, yet only one run may come of it.
    QApplication::sendEvent(textLine, &key);
    EXPECT_EQ(RunTexts(), std::vector<std::string>{"\n"}) << "typed into the text window, run once";

    // Even when told of the shared text's changes, the sharing line leaves the entry to the
    // owner's line: run by both, an answer would also reach the prompt after it.
    std::vector<std::string> sharedRuns;
    textLine->SetCommandRunner([&](CFxDocument*, const CFxExpressionParserData&, const CFxString& text) {
        sharedRuns.push_back(text.toUtf8());
    });
    textLine->SetTextWindowMode(true);
    // Set silently, so the owner's line does not run the finished entry and it is still there when
    // the sharing line is told of a change.
    line->SetInputText(QStringLiteral("USERS1<br>"), true);
    textLine->OnTextChanged();
    EXPECT_TRUE(sharedRuns.empty());
    EXPECT_EQ(line->CurrentInputText(), "USERS1\n") << "left for the owner's line";
    line->SetInputText(QString(), true);

    // Cleared before the deletion, because the owner's line would otherwise still get the deleted
    // widget from the window.
    window.textWindowLine = nullptr;
    QTextDocument* shared = line->document();
    delete textLine;
    EXPECT_EQ(line->document(), shared);
    EXPECT_EQ(line->toPlainText(), QStringLiteral("Next\u00bb ")) << "the shared document survives";
}

TEST_F(CommandLineTest, AResizeKeepsTheScrollBarInTheMiddle) {
    // Seven lines in a widget 20 pixels high do not fit, which gives the scroll bar a range to
    // stand in the middle of.
    line->SetInputText(QStringLiteral("a<br>b<br>c<br>d<br>e<br>f<br>g"), true);
    line->resize(400, 20);
    QScrollBar* bar = line->verticalScrollBar();
    EXPECT_EQ(bar->value(), (bar->maximum() + bar->minimum()) / 2);
}

TEST_F(CommandLineTest, WithoutARunnerTheEntryGoesToTheDocumentsCommandParser) {
    // A line of its own, since the fixture's line has a runner. Without one the entry goes on to
    // the document's command parser.
    CFxCommandLine own(&window);
    own.SetPrompt(kPrompt);
    // One event with key code 0 carries the whole text, blank included. An unknown name is used
    // because the parser's answer repeats it, which shows that the entry arrived.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("NOSUCHCMD "));
    QApplication::sendEvent(&own, &typed);
    // The output is joined first, as a message may be printed in several pieces.
    std::string printed;
    for (const std::string& text : output.printed)
        printed += text;
    EXPECT_NE(printed.find("NOSUCHCMD"), std::string::npos) << printed;
}

namespace {

// Keeps what the line tells the user.
class RecordingServices : public FakeSystemServices {
public:
    void PrintWithPrompt(const CFxString& text, CFxDocument*) override { printed += text.toQString(); }
    QString printed;
};

} // namespace

// Input longer than an entry may be is refused before the line takes it, whether pasted or typed:
// at once, with a message that ends its line, and with what was typed before kept.
TEST_F(CommandLineTest, OverlongInputIsRefusedBeforeTheLineTakesIt) {
    RecordingServices recording;
    recording.frame = &frame;
    SetFxSystemServices(&recording);
    // 2^20 = 1048576 characters.
    const QString megabyte(1 << 20, QLatin1Char('x'));
    const struct {
        const char* name;
        QString before;
        std::function<void(CommandLineTest&)> input;
        bool refused;
        QString after;
    } rows[] = {
        {"a pasted megabyte", "AB",
         [&](CommandLineTest& t) {
             QApplication::clipboard()->setText(megabyte);
             t.Key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
         },
         true, "AB"},
        {"a megabyte by Shift+Insert", "",
         [&](CommandLineTest& t) {
             QApplication::clipboard()->setText(megabyte);
             t.Key(Qt::Key_Insert, Qt::ShiftModifier);
         },
         true, ""},
        {"a key past the cap", QString(CFxCommandLine::kMaxInputLength, QLatin1Char('y')),
         [](CommandLineTest& t) { t.Type("z"); }, true,
         QString(CFxCommandLine::kMaxInputLength, QLatin1Char('y'))},
        {"a paste that fills the entry", "AB",
         [](CommandLineTest& t) {
             // Two characters are there already, so 2 + (kMaxInputLength - 2) reaches the limit
             // exactly. An entry of that length is still accepted.
             QApplication::clipboard()->setText(
                 QString(CFxCommandLine::kMaxInputLength - 2, QLatin1Char('x')));
             t.Key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
         },
         false, "AB" + QString(CFxCommandLine::kMaxInputLength - 2, QLatin1Char('x'))},
        {"a paste over the selected input", "AB",
         [](CommandLineTest& t) {
             QTextCursor all = t.line->textCursor();
             // Selects the input without the prompt. The paste replaces these two characters, so
             // they must not count: 2 - 2 + kMaxInputLength just fits, whereas adding the lengths
             // alone would refuse it.
             all.setPosition(t.line->GetPromptPosition());
             all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
             t.line->setTextCursor(all);
             QApplication::clipboard()->setText(QString(CFxCommandLine::kMaxInputLength, QLatin1Char('x')));
             t.Key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
         },
         false, QString(CFxCommandLine::kMaxInputLength, QLatin1Char('x'))},
    };
    for (const auto& row : rows) {
        // SetInputText reads markup, hence the escaping, and the silent change keeps the
        // preparation from counting as input.
        line->SetInputText(row.before.toHtmlEscaped(), true);
        QTextCursor end = line->textCursor();
        // Moves the cursor behind the prepared text so that a paste or key adds to it. This also
        // drops a selection left by an earlier row.
        end.movePosition(QTextCursor::End);
        line->setTextCursor(end);
        // Emptied after the preparation, so that any message found below comes from the row's own
        // input.
        recording.printed.clear();
        // What a refusal costs is bench_command_window's figure.
        row.input(*this);
        EXPECT_EQ(line->CurrentInputText(), row.after) << row.name;
        if (row.refused) {
            EXPECT_TRUE(recording.printed.contains("refused")) << row.name;
            EXPECT_TRUE(recording.printed.endsWith('\n')) << row.name << ": the message ends its line";
        } else {
            EXPECT_TRUE(recording.printed.isEmpty()) << row.name;
        }
    }
    // The accepted pastes do not run either, since they contain no blank or line break that would
    // complete the entry.
    EXPECT_TRUE(runs.empty()) << "nothing ran";
    QApplication::clipboard()->clear();
}
