// The command window: complete lines of what the program writes go into the shown drawing's
// history, the unfinished last line becomes its prompt, and each drawing keeps its own history,
// prompt and typed input. Also the check command's deferred output, the nesting stack, the text
// window, the context menu and the history pane's keys.
#include "CFxCommandLine.h"
#include "CFxCommandWindow.h"
#include "FxEchoLine.h"
#include "CFxMenu.h"
#include "CFxOutputWindow.h"
#include "CFxUIImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include "FxHistoryLines.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

class CheckCommand : public OdEdCommand {
public:
    explicit CheckCommand(const char16_t* name) : m_name(name) {}
    const OdString groupName() const override { return OdString(u"TEST"); }
    const OdString globalName() const override { return m_name; }
    void execute(OdEdCommandContext*) override {}

private:
    OdString m_name;
};

class CommandWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        document = AddDocument(1, true);
        window.ShowDocument(document);
    }
    std::string History(CFxDocumentImpl* d) const { return d->GetHistoryText().toUtf8(); }
    std::string Line() const { return window.GetCommandLine()->toPlainText().toStdString(); }
    void SetPrompt(const char16_t* prompt) { window.SetPrompt(CFxString(prompt), document); }

    CFxCommandWindow window{false, nullptr};
    CFxDocumentImpl* document = nullptr;
};

struct OutputCase {
    const char* name;
    const char16_t* prompt;
    const char16_t* typed;
    const char16_t* text;
    const char* history;
    const char* prompt_after;
};

const OutputCase kOutputCases[] = {
    {"LineFeedEndsTheLineTheRestIsThePrompt", u"P", u"", u"LINE\nQ?", "PLINE", "Q?"},
    {"CarriageReturnRestartsTheLine", u"", u"", u"abc\rdef\n", "def", ""},
    {"TrailingSpacesAreCut", u"", u"", u"abc   \n", "abc", ""},
    {"EmptyLinesAreDropped", u"", u"", u"\n\n\n", "", ""},
    {"OutputClearsTheTypedText", u"Command: ", u"CIR", u"CIRCLE", "", "Command: CIRCLE"},
};

TEST_F(CommandWindowTest, WriteOutputTable) {
    for (const OutputCase& c : kOutputCases) {
        SCOPED_TRACE(c.name);
        CFxDocumentImpl* d = AddDocument(7, true);
        window.ShowDocument(d);
        window.SetPrompt(CFxString(c.prompt), d);
        window.GetCommandLine()->SetInputHtml(QString::fromUtf16(c.typed), true);
        window.StoreInputText(CFxString(c.typed), d);
        window.WriteOutput(CFxString(c.text), d);
        EXPECT_EQ(History(d), c.history);
        EXPECT_EQ(window.GetPrompt(d).toUtf8(), c.prompt_after);
        EXPECT_EQ(window.GetInputText(d), CFxString());
        EXPECT_EQ(Line(), c.prompt_after);
    }
}

// Laying out one huge line takes minutes: a line is cut where the window shows it, in the history
// and in the prompt, however it grew.
TEST_F(CommandWindowTest, AnOverLongLineIsCutInTheHistoryAndThePrompt) {
    SetPrompt(u"");
    const QString line(40000, QLatin1Char('x'));
    window.WriteOutput(CFxString(line + QLatin1Char('\n')), document);
    const QString cut = line.left(kMaxEchoLineLength) + QChar(0x2026);
    EXPECT_EQ(document->GetHistoryText().toQString(), cut);
    EXPECT_TRUE(
        CFxString(hostServices.getLASTPROMPT()).toQString().startsWith(line.left(kMaxEchoLineLength)));
    // Echoes that add to the prompt line one by one, as the answers of a one-line script do.
    for (int i = 0; i < 3000; ++i)
        window.WriteOutput(CFxString(u"1,2 "), document);
    EXPECT_LE(window.GetPrompt(document).toQString().size(), kMaxEchoLineLength + 10);
    // Tags and entities are never cut apart.
    const QString html = QStringLiteral("<b>") + QString(kMaxEchoLineLength - 1, QLatin1Char('y')) +
                         QStringLiteral("&amp;&lt;</b>");
    EXPECT_EQ(FxCutEchoLine(html),
              QStringLiteral("<b>") + QString(kMaxEchoLineLength - 1, QLatin1Char('y')) + "&amp;&hellip;");
}

// A state echo arrives as HTML: the history and LASTPROMPT hold the text the user reads.
TEST_F(CommandWindowTest, AnEchoReadsAsTextInTheHistoryAndLastPrompt) {
    SetPrompt(u"Command: ");
    window.WriteMessage(CFxString(u"\n&lt;Ortho On&gt;\n"), document);
    EXPECT_EQ(History(document), "Command:\n<Ortho On>");
    EXPECT_EQ(CFxString(hostServices.getLASTPROMPT()), CFxString(u"<Ortho On>"));
    EXPECT_EQ(Line(), "Command: ");
}

// The window asks for room for three output lines above the input line.
TEST_F(CommandWindowTest, TheWindowAsksForThreeOutputLinesAndTheInput) {
    const int line = QFontMetrics(window.font()).lineSpacing();
    EXPECT_GE(window.sizeHint().height(), 4 * line);
    window.resize(400, window.sizeHint().height());
    window.LayoutPanes();
    EXPECT_GE(window.GetOutputWindow()->height(), 3 * line);
}

TEST_F(CommandWindowTest, AMessageShowsThePromptAgainAndANewDocumentGetsCmdlntext) {
    SetPrompt(u"P");
    window.WriteMessage(CFxString(u"Palette closed.\n"), document);
    EXPECT_EQ(History(document), "PPalette closed.");
    EXPECT_EQ(Line(), "P");

    // The entry being typed as the message comes (a notice of a paint) stays after the prompt.
    window.GetCommandLine()->SetInputHtml(QStringLiteral("LI"), true);
    window.StoreInputText(CFxString(u"LI"), document);
    window.WriteMessage(CFxString(u"\nA notice.\n"), document);
    EXPECT_EQ(Line(), "PLI");
    EXPECT_EQ(window.GetInputText(document), CFxString(u"LI"));
    window.GetCommandLine()->SetInputHtml(QString(), true);
    window.StoreInputText(CFxString(), document);

    hostServices.m_CMDLNTEXT.value = OdString(u"Command");
    CFxDocumentImpl* fresh = AddDocument(2, false);
    EXPECT_EQ(window.GetPrompt(fresh), CFxString(u"Command: "));
    // Without a document a message does nothing, but the line still takes commands.
    window.ShowDocument(nullptr);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(Line(), "Command: ");
    window.WriteMessage(CFxString(u"lost\n"), nullptr);
    EXPECT_EQ(window.GetOutputWindow()->toPlainText(), "");
}

// What is written while no drawing is shown, or into a drawing shown while it opens and then not
// opened (the start-up drawing's open cancelled by Escape), is read in the drawing shown next: the
// window told again that no drawing is shown keeps it.
TEST_F(CommandWindowTest, WhatADrawingThatDidNotOpenSaidIsCarriedToTheNextOne) {
    CFxDocumentImpl* opening = AddDocument(2, false);
    window.ShowDocument(opening);
    window.WriteOutput(CFxString(u"Opening big.dxf was cancelled.\n"), opening);
    window.DocumentCreateCanceled(opening);
    EXPECT_NE(window.GetOutputWindow()->toPlainText().toStdString().find("Opening big.dxf was cancelled."),
              std::string::npos);

    window.ShowDocument(nullptr);
    window.WriteOutput(CFxString(u"Opening huge.dxf was cancelled.\nCommand: "), nullptr);
    window.ShowDocument(nullptr);
    CFxDocumentImpl* fresh = AddDocument(3, false);
    window.ShowDocument(fresh);
    EXPECT_NE(History(fresh).find("Opening huge.dxf was cancelled."), std::string::npos) << History(fresh);
}

// An entry ended by Enter that no one echoed stays with its prompt; an echoed one appears once.
TEST_F(CommandWindowTest, ATakenEntryStaysInTheHistoryOnce) {
    SetPrompt(u"Command: ");
    window.StoreInputText(CFxString(u"LINE\n"), document);
    window.WriteOutput(CFxString(u"LINE"), document);
    window.WriteOutput(CFxString(u"\nFirst point: "), document);
    window.StoreInputText(CFxString(u"0,0\n"), document);
    window.WriteOutput(CFxString(u"\nCommand: "), document);
    EXPECT_EQ(History(document), "Command: LINE\nFirst point: 0,0");
    EXPECT_EQ(Line(), "Command: ");
}

TEST_F(CommandWindowTest, EachDrawingKeepsItsHistoryPromptAndInput) {
    CFxDocumentImpl* second = AddDocument(2, false);
    window.WriteOutput(CFxString(u"one\nCommand: "), document);
    window.StoreInputText(CFxString(u"CIR"), document);
    window.WriteOutput(CFxString(u"two\nRadius: "), second);
    EXPECT_EQ(Line(), "Command: ");

    window.DocumentActivated(second);
    EXPECT_EQ(window.GetCurrentDocument(), second);
    EXPECT_EQ(Line(), "Radius: ");
    EXPECT_EQ(History(second), "two") << "no stray prompt without CMDLNTEXT";
    EXPECT_EQ(window.GetOutputWindow()->document(), second->GetHistoryTextDocument());

    window.DocumentActivated(document);
    EXPECT_EQ(Line(), "Command: CIR");
    EXPECT_EQ(History(document), "one");
    EXPECT_EQ(window.GetInputText(document), CFxString(u"CIR"));

    // The last drawing gone: no destroyed history kept, and the line, with the idle prompt and
    // nothing typed, takes NEW or OPEN.
    services.documents.documents.clear();
    window.DocumentDestroyed(document, CFxString());
    EXPECT_EQ(window.GetCurrentDocument(), nullptr);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(Line(), "Command: ");
    EXPECT_NE(window.GetOutputWindow()->document(), document->GetHistoryTextDocument());
}

TEST_F(CommandWindowTest, PopShowsTheOuterDocumentAgain) {
    CFxDocumentImpl* inner = AddDocument(2, false);
    window.PopInputState(); // an empty stack changes nothing
    EXPECT_EQ(window.GetCurrentDocument(), document);
    window.PushInputState(document);
    window.PushInputState(inner);
    window.ShowDocument(inner);
    window.PopInputState();
    EXPECT_EQ(window.GetCurrentDocument(), document);
}

// A drawing opened while another initializes (a start-up script's OPEN) is the one the script goes
// on in: it stays shown when the initialization ends, so that its output is not written into a
// history nobody sees.
TEST_F(CommandWindowTest, PopKeepsTheDrawingThatBecameActive) {
    CFxDocumentImpl* opened = AddDocument(2, false);
    window.PushInputState(document);
    window.PushInputState(opened);
    window.ShowDocument(opened);
    services.documents.active = opened;
    window.PopInputState();
    EXPECT_EQ(window.GetCurrentDocument(), opened);
    window.WriteOutput(CFxString(u"Specify next point: "), opened);
    EXPECT_EQ(window.GetOutputWindow()->document(), opened->GetHistoryTextDocument());
}

TEST_F(CommandWindowTest, CheckOutputIsShownAtPaintTime) {
    SetPrompt(u"");
    OdStaticRxObject<CheckCommand> check(u"_CHECK");
    OdStaticRxObject<CheckCommand> other(u"_LINE");
    window.commandWillStart(&other, nullptr);
    EXPECT_FALSE(window.IsDeferred());
    window.commandWillStart(&check, nullptr);
    ASSERT_TRUE(window.IsDeferred());
    window.WriteOutput(CFxString(u"1 error found\n2 fixed\nChecking "), document);
    EXPECT_EQ(History(document), "");
    window.grab(); // paints
    EXPECT_EQ(History(document), "1 error found\n2 fixed");
    EXPECT_EQ(Line(), "Checking ");
    window.WriteOutput(CFxString(u"done\nCommand: "), document);
    window.commandEnded(&check, nullptr);
    EXPECT_FALSE(window.IsDeferred());
    EXPECT_EQ(History(document), "1 error found\n2 fixed\nChecking done");
    EXPECT_EQ(Line(), "Command: ");
    EXPECT_EQ(CFxString(hostServices.getLASTPROMPT()), CFxString(u"Checking done"));
}

// A long run of output keeps exactly the newest lines of the limit, counted as they are read: a
// prompt with its options on the line above is two lines. The oldest go first, whole.
TEST_F(CommandWindowTest, TheHistoryKeepsItsNewestLinesWithinTheLimit) {
    SetPrompt(u"");
    const int limit = CFxCommandWindow::HistoryLineLimit();
    EXPECT_EQ(limit, CFxCommandWindow::kDefaultHistoryLines);
    const int entries = 3 * limit;
    for (int i = 0; i < entries; ++i)
        window.WriteOutput(CFxString(i % 2 ? QStringLiteral("Options: [Undo] or<br>point %1\n").arg(i)
                                           : QStringLiteral("line %1\n").arg(i)),
                           document);
    QTextDocument* history = document->GetHistoryTextDocument();
    // Two entries are three lines; the limit is a multiple of three lines plus one here, so the
    // oldest entry kept is a prompt of two lines, which would cross the limit and goes whole.
    const QStringList lines = document->GetHistoryText().toQString().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), limit - 1) << "the lines of whole entries, within the limit";
    EXPECT_EQ(lines.last().toStdString(), QStringLiteral("point %1").arg(entries - 1).toStdString());
    EXPECT_EQ(history->firstBlock().text().toStdString(),
              QStringLiteral("line %1").arg(entries - 2 * ((limit - 1) / 3)).toStdString());
    EXPECT_EQ(FxHistoryLineCount(history), limit - 1);
}

TEST_F(CommandWindowTest, TheTextWindowSharesHistoryAndLineAndCloseOnlyHides) {
    SetPrompt(u"");
    EXPECT_EQ(window.GetTextWindowCommandLine(), nullptr);
    CFxCommandWindowStateRecord state;
    EXPECT_EQ(window.GetCommandWindowState(&state), 5100);
    EXPECT_FALSE(state.textWindowVisible);
    EXPECT_EQ(state.textWindowVisibleLines, -1);
    EXPECT_EQ(state.visibleLines, window.GetOutputWindow()->GetVisibleLineCount());

    window.ShowTextWindow(true);
    CFxCommandWindow* text = window.GetTextWindow();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->testAttribute(Qt::WA_QuitOnClose));
    window.WriteOutput(CFxString(u"hello\nCommand: "), document);
    EXPECT_EQ(text->GetCommandLine()->toPlainText(), "Command: ");
    EXPECT_EQ(text->GetOutputWindow()->toPlainText(), "hello");
    window.GetCommandWindowState(&state);
    EXPECT_TRUE(state.textWindowVisible);
    EXPECT_GE(state.textWindowVisibleLines, 0);

    text->setGeometry(40, 50, 400, 300);
    text->close();
    EXPECT_EQ(window.GetTextWindow(), text);
    window.ShowTextWindow(false);
    window.ShowTextWindow(true);
    EXPECT_EQ(text->size(), QSize(400, 300));
}

// The text window lays the shared history out at its own width while it shows; once it hides,
// the docked history is laid out at the docked width again and shows its newest lines.
TEST_F(CommandWindowTest, AfterTheTextWindowHidesTheHistoryTakesTheDockedWidthAndShowsItsEnd) {
    SetPrompt(u"Command: ");
    window.resize(900, 160);
    window.show();
    for (int i = 0; i < 60; ++i)
        window.WriteOutput(CFxString(QStringLiteral("a long line of output number %1 that wraps in a narrow "
                                                    "window but not in a wide one\n")
                                         .arg(i)),
                           document);
    CFxOutputWindow* output = window.GetOutputWindow();
    window.ShowTextWindow(true);
    CFxCommandWindow* text = window.GetTextWindow();
    ASSERT_NE(text, nullptr);
    text->resize(240, 300);
    text->GetOutputWindow()->document()->setTextWidth(text->GetOutputWindow()->viewport()->width());
    ASSERT_LT(output->document()->textWidth(), output->viewport()->width());
    window.ShowTextWindow(false);
    EXPECT_EQ(output->document()->textWidth(), output->viewport()->width());
    EXPECT_EQ(output->verticalScrollBar()->value(), output->verticalScrollBar()->maximum());
    EXPECT_GT(output->verticalScrollBar()->maximum(), 0);
}

// Once the text window has been shown, an entry typed into either line runs once, through the
// main line, and the text window's line is not told of the shared text's changes.
TEST_F(CommandWindowTest, AfterTheTextWindowIsShownEachEntryRunsOnce) {
    SetPrompt(u"Command: ");
    window.ShowTextWindow(true);
    CFxCommandLine* textLine = window.GetTextWindow()->GetCommandLine();
    QTextDocument* shared = window.GetCommandLine()->document();
    ASSERT_EQ(textLine->document(), shared);
    std::vector<std::string> runs;
    for (CFxCommandLine* line : {window.GetCommandLine(), textLine}) {
        const std::string name = line == textLine ? "text " : "main ";
        line->SetCommandRunner(
            [&runs, name](CFxDocument*, const CFxExpressionParserData&, const CFxString& text) {
                runs.push_back(name + text.toUtf8());
            });
    }
    for (CFxCommandLine* typedInto : {textLine, window.GetCommandLine()}) {
        runs.clear();
        for (const QChar c : QStringLiteral("USERS1")) {
            QKeyEvent key(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(typedInto, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(typedInto, &enter);
        EXPECT_EQ(runs, std::vector<std::string>{"main USERS1\n"});
    }
    EXPECT_FALSE(QObject::disconnect(shared, &QTextDocument::contentsChanged, textLine, nullptr));
}

// Keys given faster than the requests ask: the entry is handed on, the next line is typed before
// the request writes anything for the entry, and its echo and the next prompt leave that line on
// the command line, where Enter hands it on in turn. Output with no entry waiting still closes
// what is typed (the output table above).
TEST_F(CommandWindowTest, ALineTypedAheadOfTheEchoStaysAfterIt) {
    SetPrompt(u"Enter variable name: ");
    std::vector<std::string> runs;
    CFxCommandLine* line = window.GetCommandLine();
    line->SetCommandRunner([&runs](CFxDocument*, const CFxExpressionParserData&, const CFxString& text) {
        runs.push_back(text.toUtf8());
    });
    const auto type = [&](const QString& text) {
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(line, &key);
        }
    };
    const auto enter = [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(line, &key);
    };
    type("USERS1");
    enter();
    type("pers");
    window.WriteOutput(CFxString(u"USERS1\n"), document);
    window.WriteOutput(CFxString(u"Enter new value for USERS1: "), document);
    EXPECT_EQ(Line(), "Enter new value for USERS1: pers");
    type("on");
    enter();
    EXPECT_EQ(runs, (std::vector<std::string>{"USERS1\n", "person\n"}));

    // Once the entry was answered, output closes a line typed after it, as before.
    window.WriteOutput(CFxString(u"person\nCommand: "), document);
    type("QS");
    window.WriteOutput(CFxString(u"Grid on\nCommand: "), document);
    EXPECT_EQ(Line(), "Command: ");
}

TEST_F(CommandWindowTest, ContextMenuEnablementAndPasteIntoCommand) {
    SetPrompt(u"");
    window.WriteOutput(CFxString(u"LINE\nCommand: "), document);
    QApplication::clipboard()->clear();
    auto menuState = [&] {
        emit window.GetOutputWindow()->customContextMenuRequested(QPoint(1, 1));
        QList<CFxMenu*> menus = services.window->findChildren<CFxMenu*>();
        std::string states;
        if (menus.isEmpty())
            return states;
        for (QAction* action : menus.back()->actions())
            states += action->isSeparator() ? "|" : action->isEnabled() ? "1" : "0";
        delete menus.back();
        return states;
    };
    EXPECT_EQ(menuState(), "0100|11");

    QTextCursor cursor(window.GetOutputWindow()->document());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    window.GetOutputWindow()->setTextCursor(cursor);
    EXPECT_EQ(menuState(), "1101|11");

    window.OnPasteToCmd();
    EXPECT_EQ(Line(), "Command: LINE");
    EXPECT_EQ(QApplication::clipboard()->text(), "LINE");
    EXPECT_EQ(menuState(), "1111|11");
}

TEST_F(CommandWindowTest, OptionsRunOnTheShownDocumentOnly) {
    FxSetShellCommandRunner(Recorder());
    window.OnOptions();
    window.OnDSettings();
    window.ShowDocument(nullptr);
    window.OnOptions();
    FxSetShellCommandRunner(nullptr);
    EXPECT_EQ(commands, (std::vector<std::string>{"CAN|CAN|'_OPTIONS", "CAN|CAN|'_DRAFTINGOPTIONS"}));
}

// A customized action carries its command definition's address and runs it in the definition's
// context while the UI manager holds it; an erased definition, an unknown address and anything
// that is not an action run nothing.
TEST_F(CommandWindowTest, AcceleratorActionsExecuteOnlyDefinitionsTheManagerHolds) {
    struct RecordingContext : CFxUIContext {
        void Execute(CFxUIItemDefinition* definition) override { executed.push_back(definition); }
        std::vector<CFxUIItemDefinition*> executed;
    } context;
    CFxUIImpl ui;
    services.ui = &ui;
    CFxUIItemDefinition* held = ui.CreateItemDefinition(CFxString(u"ID_Line"), &context);
    CFxUIItemDefinition* erased = ui.CreateItemDefinition(CFxString(u"ID_Circle"), &context);
    CFxUIItemDefinitionImpl loose(CFxString(u"ID_Arc"), &context);
    const auto connect = [this](QAction& action, CFxUIItemDefinition* definition) {
        action.setData(QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(definition))));
        QObject::connect(&action, &QAction::triggered, &window, &CFxCommandWindow::OnAcceleratorAction);
    };
    QAction heldAction, erasedAction, looseAction;
    connect(heldAction, held);
    connect(erasedAction, erased);
    connect(looseAction, &loose);
    ui.DeleteItemDefinition(erased);
    heldAction.trigger();
    erasedAction.trigger();
    looseAction.trigger();
    QObject notAnAction;
    QObject::connect(&notAnAction, &QObject::objectNameChanged, &window,
                     &CFxCommandWindow::OnAcceleratorAction);
    notAnAction.setObjectName("x");
    window.OnAcceleratorAction();
    EXPECT_EQ(context.executed, (std::vector<CFxUIItemDefinition*>{held}));
    ui.DeleteItemDefinition(held);
    services.ui = nullptr;
}

TEST_F(CommandWindowTest, TheHistoryPaneHandsTypingToTheCommandLine) {
    window.resize(400, 200);
    window.show();
    SetPrompt(u"Command: ");
    for (int i = 0; i < 100; ++i)
        window.WriteOutput(CFxString(QStringLiteral("line %1\nCommand: ").arg(i)), document);
    CFxOutputWindow* pane = window.GetOutputWindow();
    QScrollBar* bar = pane->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QCoreApplication::sendEvent(pane, &pageUp);
    EXPECT_LT(bar->value(), bar->maximum());

    QKeyEvent letter(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"));
    QCoreApplication::sendEvent(pane, &letter);
    EXPECT_EQ(Line(), "Command: l");
    QApplication::clipboard()->setText(QStringLiteral("ine"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(pane, &paste);
    EXPECT_EQ(Line(), "Command: line");
}

TEST(OutputWindowTest, VisibleLinesAreTheHeightOverTheLineSpacing) {
    CFxOutputWindow pane;
    const int spacing = pane.fontMetrics().lineSpacing();
    pane.resize(200, 6 * spacing + spacing / 4);
    EXPECT_EQ(pane.GetVisibleLineCount(), 6);
    EXPECT_DOUBLE_EQ(pane.tabStopDistance(), 20.0);
}

} // namespace
