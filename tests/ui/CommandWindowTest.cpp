// The command window: complete lines of what the program writes go to the output pane, the
// unfinished last line becomes the command line's prompt, and each drawing keeps its own prompt
// and typed input.
#include "CFxCommandLine.h"
#include "CFxCommandWindow.h"
#include "ShellTestSupport.h"

namespace {

class CommandWindowTest : public ShellTest {
protected:
    // The output pane: the window's text without its last line, the command line.
    std::string Output() const {
        const QString text = window.GetText();
        const int end = text.lastIndexOf(QLatin1Char('\n'));
        return end < 0 ? std::string() : text.left(end).toStdString();
    }
    std::string Line() const { return window.GetCommandLine()->toPlainText().toStdString(); }
    // What the user typed, as the line holds it once Enter was pressed, without running it.
    void Entered(const char* text) {
        window.GetCommandLine()->SetInputText(QString::fromLatin1(text) + QStringLiteral("<br>"), true);
    }

    CFxCommandWindow window{false, nullptr};
};

TEST_F(CommandWindowTest, LinesGoToTheOutputAndTheLastOneBecomesThePrompt) {
    CFxDocumentImpl* document = AddDocument(1, true);
    window.WriteOutput(CFxString(u"\nCommand: "), document);
    EXPECT_EQ(Line(), "Command: ");

    // A command name is echoed by the command processing; an answer nobody echoed is kept with
    // its prompt; input still being typed stays below the next prompt.
    Entered("LINE");
    window.WriteOutput(CFxString(u"LINE"), document);
    window.WriteOutput(CFxString(u"\nFirst point: "), document);
    Entered("0,0");
    window.WriteOutput(CFxString(u"\nNext point: "), document);
    window.GetCommandLine()->SetInputText(QStringLiteral("1,"), true);
    window.WriteOutput(CFxString(u"\n&lt;Ortho on&gt;\nNext point: "), document);
    EXPECT_EQ(Output(), "Command: LINE\nFirst point: 0,0\nNext point: \n<Ortho on>");
    EXPECT_EQ(Line(), "Next point: 1,");
    EXPECT_EQ(window.GetInputText(document), CFxString(u"1,"));

    // A carriage return starts the line afresh.
    window.WriteOutput(CFxString(u"\r50%"), document);
    EXPECT_EQ(Line(), "50%1,");
    window.ClearOutput();
    EXPECT_EQ(Output(), "");
}

TEST_F(CommandWindowTest, EachDrawingKeepsItsPromptAndInput) {
    CFxDocumentImpl* first = AddDocument(1, true);
    CFxDocumentImpl* second = AddDocument(2, false);
    window.WriteOutput(CFxString(u"\nCommand: "), first);
    window.GetCommandLine()->SetInputText(QStringLiteral("CIR"), true);
    window.WriteOutput(CFxString(u"\nRadius: "), second);
    EXPECT_EQ(Line(), "Command: CIR");
    window.StoreInputText(CFxString(u"12"), second);

    services.documents.active = second;
    window.ShowCurrentDocument();
    EXPECT_EQ(Line(), "Radius: 12");
    EXPECT_EQ(window.GetInputText(first), CFxString(u"CIR"));

    // A drawing that starts inside another's command is current while it is pushed.
    window.PushInputState(first);
    EXPECT_EQ(window.GetCurrentDocument(), first);
    window.ShowCurrentDocument();
    EXPECT_EQ(Line(), "Command: CIR");
    window.PopInputState();
    EXPECT_EQ(window.GetCurrentDocument(), second);
}

TEST_F(CommandWindowTest, TheTextWindowSharesOutputAndLine) {
    CFxDocumentImpl* document = AddDocument(1, true);
    EXPECT_EQ(window.GetTextWindowCommandLine(), nullptr);
    window.ShowTextWindow(true);
    QTextEdit* textLine = window.GetTextWindowCommandLine();
    ASSERT_NE(textLine, nullptr);
    window.WriteOutput(CFxString(u"\nCommand: "), document);
    EXPECT_EQ(textLine->toPlainText(), "Command: ");
    CFxCommandWindowState state;
    window.GetState(state);
    EXPECT_TRUE(state.textWindowVisible);
    window.ShowTextWindow(false);
    window.GetState(state);
    EXPECT_FALSE(state.textWindowVisible);
}

} // namespace
