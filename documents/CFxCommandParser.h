#pragma once
// Turns command input into action on one document. The run-command entry feeds it token after
// token; for each it decides whether the token answers a request that waits inside a running
// command, is a LISP expression, a transparent command, a command to start, a cancel, a pause or
// an Enter that repeats the last command, and acts on it. Around each command it keeps the
// document's stack of running tokens, the command history, the echo, the notifications to loaded
// extensions and to the input-context reactors, the prompt of a command that a transparent one
// interrupts, a script's pending input and the application's queue of posted commands.

#include "CFxExpressionParser.h"

class CFxCommandContext;
class CFxCommandToken;
struct FxRunOutcome;

class CFxCommandParser : public CFxExpressionParser {
public:
    // More running command tokens than this refuse a further one.
    static constexpr unsigned kMaxCommandDepth = 10;

    CFxCommandParser(CFxDocument* document, OdResBufPtr chain);
    ~CFxCommandParser() override;

    CFxString ParseToken(const CFxString& input, OdResBufPtr& token) override;
    void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override;

    // Runs a resolved command token on the SDK command stack, with the unknown-command, refusal,
    // history and extension-notification steps around it.
    static void ExecuteCommandToken(CFxCommandParser* parser, CFxCommandToken& token, OdResBufPtr& result);
    // Evaluates a LISP expression in the document's LISP kernel.
    static void EvaluateLISPToken(CFxCommandParser* parser, const CFxString& expression, OdResBufPtr& result);

    // Where the commands this parser starts are told cancelled or failed; none by default.
    void SetOutcome(FxRunOutcome* outcome) { m_outcome = outcome; }

    // The editor's LISP events; context is the document's command context, or null.
    static void FireLispWillStart(CFxCommandContext* context, const CFxString& expression);
    static void FireLispEnded(CFxCommandContext* context);
    static void FireLispCancelled(CFxCommandContext* context);

private:
    // The part of ProcessToken from the depth limit on: a token that is to run here.
    void Dispatch(CFxCommandToken& token, const CFxString& text, OdResBufPtr& result);
    void DispatchLISP(CFxCommandToken& token, const CFxString& text, OdResBufPtr& result);
    void DispatchCommand(CFxCommandToken& token, const CFxString& text, OdResBufPtr& result);
    // Steps after a dispatch with a document: pending script input, quiescent state and a posted
    // chain, or pruning the selection of a command still running.
    void AfterDispatch();
    // Whether a view-changing token replaces the running command; handles it when it does.
    bool ReplaceRunningCommand(CFxCommandToken& token, const OdResBufPtr& item, OdResBufPtr& result);
    void Echo(const CFxString& text);

    FxRunOutcome* m_outcome = nullptr;
};
