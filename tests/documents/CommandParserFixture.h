#pragma once
// Documents whose user input answers its requests from the parameter parser, as the program's
// does, with commands of a test group in the SDK command stack and an output that records what
// the parser printed, echoed and asked of the command window and the application's queue.

#include "CFxCommandOutput.h"
#include "CFxCommandParser.h"
#include "CFxKeywordsResolver.h"
#include "DocumentFixture.h"
#include "FxRunCommand.h"
#include "OdEdCancel.h"
#include "OdEdCommandStack.h"
#include "OdRxInit.h"

#include <deque>

// A request answered from the parameter parser: while it reads, the document has a request
// waiting, so that the parser hands it the token as input.
class ParserUserIO : public FakeUserIO {
public:
    OdString getString(const OdString& text, int, const OdString&, const OdString&,
                       OdEdInputTracker*) override {
        prompts.push_back(CFxString(text).toUtf8());
        prompt = CFxString(text);
        // A transparent command or a pause leaves the request waiting for the next token.
        for (;;) {
            OdResBufPtr token;
            if (!parameterParser || !parameterParser->GetToken(token))
                throw OdEdCancel();
            OdResBufPtr result;
            pending = true;
            parameterParser->ProcessToken(token, result);
            pending = false;
            if (result.isNull() || result->restype() == OdResBuf::kRtCancel)
                throw OdEdCancel();
            if (result->restype() == OdResBuf::kRtString)
                return result->getString();
        }
    }

    CFxExpressionParser* GetParameterParser() const override { return parameterParser; }
    void SetParameterParser(CFxExpressionParser* parser) override { parameterParser = parser; }
    bool IsPending() const override { return pending; }
    const CFxString& GetPrompt() const override { return prompt; }
    void RestorePrompt(const CFxString& text) override { prompt = text; }
    int GetInputOptions() const override { return options; }
    void SetKeywordLists(int bits, const std::vector<CFxString>& global,
                         const std::vector<CFxString>& local) override {
        options = bits;
        globalKeywords = global;
        localKeywords = local;
    }
    void FireBeginQuiescentState() override { quiescent.push_back("begin"); }
    void FireEndQuiescentState() override { quiescent.push_back("end"); }
    void Write(const CFxString& text) override { written.push_back(text.toUtf8()); }

    CFxExpressionParser* parameterParser = nullptr;
    bool pending = false;
    CFxString prompt;
    int options = 0;
    std::vector<CFxString> globalKeywords;
    std::vector<CFxString> localKeywords;
    std::vector<std::string> prompts;
    std::vector<std::string> quiescent;
    std::vector<std::string> written;
};

class FakeKeywords : public CFxKeywordsResolver {
public:
    bool GetLocalKeyword(const OdString&, OdString&) const override { return false; }
    std::vector<CFxString> GetKeywords() const override { return {CFxString("Undo"), CFxString("Close")}; }
    std::vector<CFxString> GetKeywordsLocal() const override { return {CFxString("Undo")}; }
};

class FakeCommandWindow : public CFxCommandOutput {
public:
    void WriteOutput(const CFxString& text, CFxDocument*) override { echo += text.toUtf8(); }
    void WriteMessage(const CFxString&, CFxDocument*) override {}
    CFxDocument* GetCurrentDocument() override { return nullptr; }
    CFxString GetInputText(CFxDocument*) override { return inputText; }
    void RestoreInputText(const CFxString& text, bool, CFxDocument*) override {
        restored.push_back(text.toUtf8());
    }
    void PushInputState(CFxDocument*) override { states.push_back("push"); }
    void PopInputState() override { states.push_back("pop"); }

    std::string echo;
    CFxString inputText;
    std::vector<std::string> restored;
    std::vector<std::string> states;
};

class ParserOutput : public RecordingOutput {
public:
    void WriteToCommandWindow(const CFxString& text, CFxDocument* d) override { window.WriteOutput(text, d); }
    void SendToMainWindow(QEvent* event) override { sent.push_back(event->type()); }
    CFxCommandOutput* CommandWindow() override { return &window; }
    bool HasMainWindow() override { return true; }
    OdResBufPtr DequeueCommand() override {
        if (queue.empty())
            return OdResBufPtr();
        OdResBufPtr first = queue.front();
        queue.pop_front();
        return first;
    }
    CFxString RefEditName() override { return refEdit; }

    FakeCommandWindow window;
    std::vector<int> sent;
    std::deque<OdResBufPtr> queue;
    CFxString refEdit;
};

// A command of the test group: records its run and does what the test gives it.
class TestCommand : public OdEdCommand {
public:
    TestCommand(const char* name, OdInt32 flags, std::function<void(OdEdCommandContext*)> body)
        : m_name(name), m_flags(flags), m_body(std::move(body)) {}
    const OdString groupName() const override { return OdString("FX_PARSER_TEST"); }
    const OdString globalName() const override { return m_name; }
    OdInt32 flags() const override { return m_flags; }
    void execute(OdEdCommandContext* context) override { m_body(context); }

private:
    OdString m_name;
    OdInt32 m_flags;
    std::function<void(OdEdCommandContext*)> m_body;
};

class CommandParserTest : public DocumentTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A document with a drawing attached, ready for commands.
    CFxDocumentImpl* ReadyDocument();
    ParserUserIO& IO(CFxDocumentImpl* d) { return *static_cast<ParserUserIO*>(d->GetFxUserIO()); }
    // Adds a command to the test group; its runs are recorded by name in `ran`.
    void AddCommand(const char* name, OdInt32 flags = 0, std::function<void(OdEdCommandContext*)> body = {});
    // One typed line through the run-command entry.
    OdResBufPtr Type(CFxDocument* d, const char* line);
    // One token straight through a parser of the document's.
    OdResBufPtr Process(CFxDocument* d, const char* text, CFxExpressionParserData* options = nullptr);
    std::string Printed() const;

    ParserOutput out;
    std::vector<std::string> ran;
    std::vector<CFxDatabaseImplPtr> drawings;
};
