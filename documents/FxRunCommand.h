#pragma once
// The one entry through which all command input runs: typed lines, menu macros, script lines,
// posted chains, LISP, extension and automation calls. Callers hand a chain of typed values (or
// the (type, value) pairs that build one); the entry builds a parser for it and runs it on the
// document, or hands it to the request that waits for input in that document.
//
// The chain's items: 1000 a line of text (split into words), 5005 one word or argument, 5003 a
// 16-bit integer, 5010 a 32-bit integer, 5009 a 3D point, 5007 a selection set, -5002 a cancel.

#include "CFxString.h"
#include "OdResBuf.h"

#include <QString>

#include <cstdarg>
#include <functional>

class CFxDocument;
class CFxExpressionParser;
class CFxExpressionParserData;
class CFxScriptEngineImpl;

// The chain of the (type, value) pairs that start with firstType and end with 5000 or 0: 1000 and
// 5005 take a UTF-16 string pointer, 5003 an int (its low 16 bits), 5010 an int, 5009 a pointer
// to three doubles, 5007 a selection set, -5002 nothing. An unknown type code ends the list with
// a warning: its value slot cannot be told, so nothing after it can be read safely. Null for an
// empty list.
OdResBufPtr BuildResbufChain(int firstType, ...);
OdResBufPtr BuildResbufChainV(int firstType, va_list args);

// The longest line of text (a type-1000 item) the entry runs; a chain with a longer one is
// refused with a message and RTERROR.
constexpr int kMaxEntryLength = 64 * 1024;
// The message that refuses an entry of the length for a cap, ending with a line break.
CFxString FxOverlongEntryMessage(int length, int cap = kMaxEntryLength);

// What became of the commands one run of input started: the result of its last token does not
// tell a command cancelled or failed on the way (input that follows, the rest of an Escape, has
// its own result).
struct FxRunOutcome {
    bool cancelled = false;
    bool failed = false;
};

// Runs the chain on the document (which may be null) with the command parser (ignoreMacroSymbols
// true) or with macro symbols read (false); options switch parser settings on. Returns the result
// of the last token: RTNONE (also for an empty chain and for a chain handed to a waiting
// request), RTERROR, RTCAN, or an item passed back unchanged. An outcome, when given, hears of
// each command the run starts that is cancelled or fails.
OdResBufPtr RunCommandChain(bool ignoreMacroSymbols, CFxDocument* document,
                            const CFxExpressionParserData* options, OdResBufPtr chain,
                            FxRunOutcome* outcome = nullptr);
// BuildResbufChain and RunCommandChain in one.
OdResBufPtr RunCommandVa(bool ignoreMacroSymbols, CFxDocument* document,
                         const CFxExpressionParserData* options, int firstType, ...);

// Cancels the request that waits for input innermost, as Escape at the command line does; false
// when no request waits.
bool CancelWaitingRequest();

// Script input started while a script runs replaces the rest of the running script, which reads
// it in its own loop, and the engine that read it names its lines; false when no script runs, and
// the caller runs the input itself.
bool HandOverScriptInput(OdResBufPtr input, const CFxScriptEngineImpl* engine);
// Whether a script runs now.
bool IsAnyScriptRunning();
// Drops the rest of the running script and says why on the command line and standard error,
// naming the script and its line that was running; false when no script runs. The run then ends
// with a failing exit status, so that a batch run sees it. A script stops once: what its stop
// brings about (a command cancelled) says nothing more.
bool FxStopScript(const QString& why);
// A person's close (of the window or of a drawing, or a pick of a menu entry that closes), made
// while a script runs, while work polls for Escape or while an automation client's request waits
// for input, stops that work as Escape does: the script
// stops saying why (no failure: the person chose it), the work in progress is cancelled, and a
// request waiting for input is cancelled.
void FxStopWorkForPersonsClose(const QString& why);
// Such an act of the person (a close, or a command picked while a script's or a client's request
// waits) does not happen inside the work it stops: the work stops as above (a client's request
// answers that it was cancelled), and the act is made once no script runs, no work polls and no
// client's request waits any more, as an act of the person, so that its questions ("Save changes
// to ...?") are asked of the person and nothing is saved unasked. The key names the act: a second
// act of the same key made meanwhile is the same request. False, and nothing done, when the act is
// not the person's or nothing runs: the caller acts now.
bool FxDeferPersonsAct(const QString& key, const QString& why, std::function<void()> act);
// Whether the macro's first command closes a drawing or ends the program ("^C^C_QUIT").
bool FxIsClosingMacro(const QString& macro);
// Whether the macro first cancels what runs and then starts a command ("^C^C_OPEN"): the person's
// pick or key of it made while a script or LISP runs stops that work, as its cancels say.
bool FxIsCancellingMacro(const QString& macro);
// Whether a script runs, or a LISP evaluation in the active drawing: work that need not end by
// itself, which a person's command stops rather than waits for.
bool FxIsScriptOrLispRunning();
// The same for the script that the parser reads; another parser (a macro or a LISP call inside
// the script) only drops its own rest.
void FxStopScriptOf(CFxExpressionParser* parser, const QString& why);
// Drops the rest of the running script without a word: the program quits (QUIT), and what a
// script holds after it (an answer "_N" that no question took) is not for any command.
void FxEndScriptAtQuit();

// The batch: the script that a start-up switch names, which nobody at the screen follows. The
// script run that starts while the scope lives is the batch's: a request it leaves asking for
// input stops it instead of waiting for ever, and the scope tells afterwards whether it stopped
// before its end, so that the program can end by itself with a failing exit status.
class FxBatchScope {
public:
    FxBatchScope();
    ~FxBatchScope();
    FxBatchScope(const FxBatchScope&) = delete;
    FxBatchScope& operator=(const FxBatchScope&) = delete;
    // The innermost batch that is running; null when none.
    static FxBatchScope* Current();
    bool Stopped() const { return m_stopped; }
    void MarkStopped() { m_stopped = true; }

private:
    FxBatchScope* m_outer;
    bool m_stopped = false;
};
// What a stopped script says: "The script <file> stopped at its line <line>: <why>", without the
// line when it is not known (0), and without the file too when that is not known (empty). The
// reason ends with a stop.
QString FxScriptStopText(const QString& file, int line, const QString& why);
// A box's text on one line, in whole sentences: lines a box broke for width run on after a blank,
// and a line that starts a sentence (with a capital) ends the one before with a stop.
QString FxJoinBoxLines(const QString& text);
// What a box that nobody can answer (a script runs, or waits to run) says instead: the question
// and the default answer it took, on the command line and standard error.
void FxReportUnattendedAnswer(const QString& question, const QString& answer);
// The same for a box met while a call of an automation client is served, which nobody at the
// client's end can answer either.
void FxReportAnswerForClient(const QString& question, const QString& answer);
// Whether the running script holds any entry not read yet (blank lines do not count).
bool FxScriptInputRemains();
// Whether the parser is the one that reads the running script.
bool IsRunningScriptParser(const CFxExpressionParser* parser);
// The command that an empty line of the running script repeats: the last one the script started
// at the idle prompt (its history is the script's own, not the person's), empty before its first
// and after it starts another script. Noted by the parser that reads the script.
CFxString FxScriptLastCommand();
void FxNoteScriptCommand(const CFxString& command);

// A command another program sends (over automation) runs as a macro in the shown drawing, and the
// call answers once it has ended. Clients send such commands by the thousand, one call after
// another; while one runs, its output is shown the way a running script's is (collected, and
// painted a few times a second). The scope marks such a call for its span.
class FxSentCommandScope {
public:
    FxSentCommandScope();
    ~FxSentCommandScope();
    FxSentCommandScope(const FxSentCommandScope&) = delete;
    FxSentCommandScope& operator=(const FxSentCommandScope&) = delete;

private:
    friend bool IsSentCommandRunning();
    size_t m_waitsBefore = 0;
    FxSentCommandScope* m_outer = nullptr;
};
// Whether a sent command runs now and does not wait for the person at the window (a request of it
// that waits for input shows and takes its input at once).
bool IsSentCommandRunning();
// Whether sent commands come as a stream: one runs now without waiting for the person, or the last
// ended less than the given milliseconds ago.
bool IsSentCommandStream(int withinMs);

// Whether the parser that now feeds the document's input suppresses command output.
bool IsCommandOutputSuppressed(CFxDocument* document);
