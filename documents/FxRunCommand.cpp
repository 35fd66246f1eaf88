#include "FxRunCommand.h"

#include "CFxCommandParser.h"
#include "CFxMacroParser.h"
#include "CFxModalEventLoop.h"
#include "CFxCommandContext.h"
#include "CFxCustomEvent.h"
#include "CFxDocumentCommands.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentOutput.h"
#include "CFxEventFilter.h"
#include "CFxExpressionParserData.h"
#include "CFxInputPointManager.h"
#include "CFxScriptEngineImpl.h"
#include "CFxScriptedAnswers.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "FxClause.h"
#include "FxCommandLineOwner.h"
#include "FxInputRefusal.h"
#include "FxParameterParserScope.h"
#include "FxPersonEscape.h"
#include "FxRunFailure.h"
#include "FxUnansweredRequest.h"
#include "OdGePoint3d.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kTextLine = OdResBuf::kDxfXdAsciiString;

OdString StringArgument(va_list& args) {
    const char16_t* text = va_arg(args, const char16_t*);
    return text ? OdString(text) : OdString();
}

// Makes the item of one (type, value) pair. known is false for a type code the chain has no row
// for; its value slot (if any) is not read.
OdResBufPtr ChainItem(int type, va_list& args, bool& known) {
    known = true;
    switch (type) {
    case kTextLine:
    case OdResBuf::kRtString:
        return OdResBuf::newRb(type, StringArgument(args));
    case OdResBuf::kRtInt16:
        return OdResBuf::newRb(type, static_cast<OdInt16>(va_arg(args, int) & 0xFFFF));
    case OdResBuf::kRtInt32:
        return OdResBuf::newRb(type, static_cast<OdInt32>(va_arg(args, int)));
    case OdResBuf::kRtPoint3d: {
        const double* point = va_arg(args, const double*);
        return OdResBuf::newRb(type, point ? OdGePoint3d(point[0], point[1], point[2]) : OdGePoint3d());
    }
    case OdResBuf::kRtPickSet: {
        OdResBufPtr item = OdResBuf::newRb(type);
        item->setPickSet(va_arg(args, OdRxObject*));
        return item;
    }
    case OdResBuf::kRtCancel:
        return OdResBuf::newRb(type);
    default:
        known = false;
        return OdResBufPtr();
    }
}

bool IsScriptRunning(CFxDocument* document) {
    CFxScriptEngine* engine = document ? document->GetFxScriptEngine() : nullptr;
    return engine && engine->IsScriptActive();
}

// Whether a request of an automation client waits for input (or has just been answered and its
// wait not yet left): work of another party, which a person's act ends before it is made.
bool ClientRequestWaits() {
    CFxEventFilter* filter = CFxEventFilter::GetInstance();
    if (!filter)
        return false;
    for (CFxModalEventLoop* wait : filter->GetLoops())
        if (!wait->GetParty().isEmpty())
            return true;
    return false;
}

} // namespace

OdResBufPtr BuildResbufChainV(int firstType, va_list args) {
    va_list rest;
    va_copy(rest, args);
    OdResBufPtr head;
    OdResBufPtr tail;
    for (int type = firstType; type != OdResBuf::kRtNone && type != 0; type = va_arg(rest, int)) {
        bool known = false;
        OdResBufPtr item = ChainItem(type, rest, known);
        if (!known) {
            qWarning("Command chain: unknown type code %d; the items after it are dropped", type);
            break;
        }
        if (tail.isNull())
            head = item;
        else
            tail->setNext(item.get());
        tail = item;
    }
    va_end(rest);
    return head;
}

OdResBufPtr BuildResbufChain(int firstType, ...) {
    va_list args;
    va_start(args, firstType);
    OdResBufPtr chain = BuildResbufChainV(firstType, args);
    va_end(args);
    return chain;
}

OdResBufPtr RunCommandVa(bool ignoreMacroSymbols, CFxDocument* document,
                         const CFxExpressionParserData* options, int firstType, ...) {
    va_list args;
    va_start(args, firstType);
    OdResBufPtr chain = BuildResbufChainV(firstType, args);
    va_end(args);
    return RunCommandChain(ignoreMacroSymbols, document, options, chain);
}

namespace {

CFxScriptEngineImpl* ScriptEngineOf(CFxDocument* document) {
    return document ? static_cast<CFxScriptEngineImpl*>(document->GetFxScriptEngine()) : nullptr;
}

// The script engine of a document marked active for the span of the script's run in it.
class FxScriptActiveScope {
public:
    explicit FxScriptActiveScope(CFxDocument* document) { Enter(document); }
    ~FxScriptActiveScope() { Leave(); }
    void Enter(CFxDocument* document) {
        Leave();
        m_document = document;
        CFxScriptEngineImpl* engine = ScriptEngineOf(document);
        m_wasActive = engine && engine->IsScriptActive();
        if (engine)
            engine->SetScriptActive(true);
    }
    FxScriptActiveScope(const FxScriptActiveScope&) = delete;
    FxScriptActiveScope& operator=(const FxScriptActiveScope&) = delete;

private:
    void Leave() {
        if (CFxScriptEngineImpl* engine = ScriptEngineOf(m_document.get()))
            engine->SetScriptActive(m_wasActive);
        m_document = CFxDocumentPtr();
    }
    CFxDocumentPtr m_document;
    bool m_wasActive = false;
};

std::unique_ptr<CFxCommandParser> MakeParser(bool ignoreMacroSymbols, CFxDocument* document,
                                             const CFxExpressionParserData* options, OdResBufPtr chain) {
    // Menu macros go through the macro parser, which reads their control symbols.
    std::unique_ptr<CFxCommandParser> parser = ignoreMacroSymbols
                                                   ? std::make_unique<CFxCommandParser>(document, chain)
                                                   : std::make_unique<CFxMacroParser>(document, chain);
    parser->SetIgnoreMacroSymbols(ignoreMacroSymbols);
    parser->ApplyOptions(options);
    return parser;
}

// Processes one token; false when the run ends because the token left no result.
bool ProcessNext(CFxCommandParser& parser, const OdResBufPtr& token, OdResBufPtr& result) {
    parser.ProcessToken(token, result);
    if (!result.isNull())
        return true;
    result = OdResBuf::newRb(OdResBuf::kRtError);
    return false;
}

// The one running script. It runs in a loop of its own at the outermost level: it follows the
// active drawing when a command opens, switches or closes drawings (moving its rest, never
// copying it), takes over the input of a script started from inside it in place of nesting a
// run per script, and between commands lets Escape drop the rest.
class FxScriptRun {
public:
    FxScriptRun(bool ignoreMacroSymbols, CFxDocument* document, const CFxExpressionParserData* options,
                std::unique_ptr<CFxCommandParser> parser)
        : m_ignoreMacroSymbols(ignoreMacroSymbols), m_document(document), m_active(document),
          m_parser(std::move(parser)), m_batch(FxBatchScope::Current()) {
        if (options)
            m_options = *options;
        TakeSource(ScriptEngineOf(document));
        s_current = this;
        m_previousAsking = CFxScriptedAnswers::SetAsking({FxAsker::kScript, &FxReportUnattendedAnswer});
        // Nobody answers a request that a batch leaves asking: the batch stops instead.
        if (m_batch)
            m_previousHook = FxSetUnansweredRequestHook([this](const QString& prompt) {
                StopUnanswered(prompt);
                return true;
            });
    }
    ~FxScriptRun() {
        if (m_batch)
            FxSetUnansweredRequestHook(m_previousHook);
        CFxScriptedAnswers::SetAsking(std::move(m_previousAsking));
        s_current = nullptr;
    }
    FxScriptRun(const FxScriptRun&) = delete;
    FxScriptRun& operator=(const FxScriptRun&) = delete;

    static FxScriptRun* Current() { return s_current; }

    bool IsParser(const CFxExpressionParser* parser) const { return parser == m_parser.get(); }
    // Drops the rest of the script and says why, naming the script and its line that was running,
    // once. A failure of a batch fails the run, which ends there; a script the person started
    // leaves the exit status to the person's session. What the person's Escape brought about (a
    // command, an open or an evaluation it cancelled) is the person's choice and no failure: the
    // person is at the window, which stays open for them.
    void Stop(const QString& why, bool failure) {
        if (m_stopped)
            return;
        m_stopped = true;
        const int line = RunningLine();
        m_parser->ClearBuffer();
        // A stop that a person's close brought about says so, whatever it cancelled on the way.
        CFxUserIO::WriteNotice(
            CFxString(FxScriptStopText(m_file, line, m_personsStop.isEmpty() ? why : m_personsStop)));
        if (!failure || !m_personsStop.isEmpty() || EscapedDuringItem() || !m_batch)
            return;
        FxMarkRunFailed();
        m_batch->MarkStopped();
    }
    void DropRest() { m_parser->ClearBuffer(); }
    // The person's act that stops the script (closing its window): the stop that follows, also
    // one that the act brings about by cancelling a command, says this and is no failure.
    void NotePersonsStop(const QString& why) { m_personsStop = why; }
    bool InputRemains() const {
        for (OdResBufPtr item = m_parser->GetBuffer(); !item.isNull(); item = item->next()) {
            const int type = item->restype();
            if (type == OdResBuf::kRtNone)
                continue;
            if ((type != OdResBuf::kDxfXdAsciiString && type != OdResBuf::kRtString) ||
                !CFxString(item->getString()).toQString().trimmed().isEmpty())
                return true;
        }
        return false;
    }
    // The input of a script started while this one runs replaces the rest of this one; the engine
    // that read it names its lines from here on.
    void Replace(OdResBufPtr input, const CFxScriptEngineImpl* engine) {
        m_parser->SetBuffer(input);
        TakeSource(engine);
        m_stopped = false;
        m_lastCommand = CFxString();
    }
    // The command an empty line of the script repeats: the last one the script started at the
    // idle prompt, as Enter repeats the last typed one; empty before the script's first.
    const CFxString& LastCommand() const { return m_lastCommand; }
    void NoteCommand(const CFxString& command) { m_lastCommand = command; }

    OdResBufPtr Run() {
        OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
        OdResBufPtr token;
        while (m_parser->GetToken(token)) {
            m_escapesBefore = FxEscapesPressed();
            if (!ProcessNext(*m_parser, token, result))
                break;
            FollowActiveDocument();
            // An Escape that the work of the item took (a LISP evaluation it cancelled) stops the
            // script as well as one pressed between two items.
            if (m_parser->HasToken() && (EscapedDuringItem() || PollUserBreak())) {
                // Said as the script's own output: between two items the drawing's input is fed by
                // what started the script, a silent macro for a start-up script.
                const FxParameterParserScope speaking(m_document.get(), m_parser.get());
                CFxDocumentOutput::Get()->PrintLine(
                    CFxString(QCoreApplication::translate("CFxCommandParser", "*Cancel*")), m_document.get());
                // Escape is the person's choice, no failure: a batch leaves the program open for
                // the person who pressed it, as a batch that runs to its end does.
                Stop(QCoreApplication::translate("CFxCommandParser", "cancelled with Escape"), false);
                result = OdResBuf::newRb(OdResBuf::kRtCancel);
                break;
            }
        }
        return result;
    }

private:
    bool EscapedDuringItem() const { return FxEscapesPressed() != m_escapesBefore; }

    // The line of the item that runs now: the last one read. Past the script's last line (a
    // request left asking at its end) it is the last line.
    int RunningLine() const {
        if (m_lines.empty())
            return 0;
        // The script's items: one per line read, and the closing one.
        const int items = int(m_lines.size()) + 1;
        const int running = items - m_parser->PendingItemCount() - 1;
        if (running < 0)
            return 0;
        return m_lines[std::min(std::size_t(running), m_lines.size() - 1)];
    }

    // A request of the batch about to wait for a person, whom nobody is: the batch stops, saying
    // which command asked what.
    void StopUnanswered(const QString& prompt) {
        CFxCommandContext* context = m_document ? m_document->GetFxCommandContext() : nullptr;
        QString command = context ? context->GetCurrentCommandName().toQString() : QString();
        if (command.isEmpty())
            command = QCoreApplication::translate("CFxCommandParser", "a request");
        const QString asked = Question(prompt);
        const QString what = asked.isEmpty() ? QCoreApplication::translate("CFxCommandParser", "for input")
                                             : QStringLiteral("\"%1\"").arg(asked);
        Stop(
            QCoreApplication::translate("CFxCommandParser", "%1 asks %2 and nothing in the script answers it")
                .arg(command, what),
            true);
    }

    // The question of a prompt in plain text: its last line without the mark that ends it, and the
    // options ("[Undo]") that a line above it lists ("Specify next point [Undo]").
    static QString Question(const QString& prompt) {
        const QString plain = QTextDocumentFragment::fromHtml(prompt).toPlainText();
        QStringList lines =
            plain.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}\\x{2029}]")), Qt::SkipEmptyParts);
        QString asked = lines.isEmpty() ? QString() : lines.takeLast().simplified();
        while (asked.endsWith(QChar(0x00BB)) || asked.endsWith(QLatin1Char(':')) ||
               asked.endsWith(QLatin1Char(' ')))
            asked.chop(1);
        const QRegularExpression options(QStringLiteral("\\[[^\\]]*\\]"));
        for (const QString& line : lines)
            if (const QRegularExpressionMatch listed = options.match(line); listed.hasMatch())
                asked += QLatin1Char(' ') + listed.captured();
        return asked;
    }

    // The script's file and the line of each of its items are kept from the engine that read it:
    // the run goes on in other drawings, whose engines read no script, and outlives a drawing it
    // closes.
    void TakeSource(const CFxScriptEngineImpl* engine) {
        m_file = engine ? engine->GetLastScriptFile().toQString() : QString();
        m_lines = engine ? engine->ItemLines() : std::vector<int>();
    }

    // A script that opened or switched drawings goes on in the drawing that became active; one
    // that closed the last drawing goes on without a drawing, where only the commands that need
    // none run.
    void FollowActiveDocument() {
        CFxDocument* active = ACTIVE_DOCUMENT();
        const bool closed = m_document && !active && !m_document->IsValid();
        if (active == m_document.get() || (!active && !closed))
            return;
        OdResBufPtr rest = m_parser->TakeBuffer();
        m_parser = MakeParser(m_ignoreMacroSymbols, active, &m_options, rest);
        m_document = active;
        m_active.Enter(active);
    }

    static bool PollUserBreak() {
        CFxSystemServices* services = GetFxSystemServices();
        return services && services->PollUserBreak();
    }

    static FxScriptRun* s_current;
    bool m_ignoreMacroSymbols;
    CFxExpressionParserData m_options;
    CFxDocumentPtr m_document;
    FxScriptActiveScope m_active;
    std::unique_ptr<CFxCommandParser> m_parser;
    CFxScriptedAnswers::Asking m_previousAsking;
    FxBatchScope* m_batch;
    FxUnansweredRequestHook m_previousHook;
    QString m_file;
    std::vector<int> m_lines;
    bool m_stopped = false;
    QString m_personsStop;
    CFxString m_lastCommand;
    unsigned m_escapesBefore = FxEscapesPressed();
};

FxScriptRun* FxScriptRun::s_current = nullptr;

} // namespace

namespace {

bool EndsSentence(const QString& text) {
    return !text.isEmpty() && QStringLiteral(".!?:;").contains(text.back());
}

// The question and the answer taken in the sentence that says who could not answer.
void ReportDefaultAnswer(const char* sentence, const QString& question, const QString& answer) {
    const QString text =
        QCoreApplication::translate("CFxCommandParser", sentence).arg(FxJoinBoxLines(question), answer);
    CFxUserIO::WriteNotice(CFxString(text));
}

} // namespace

QString FxJoinBoxLines(const QString& text) {
    QString joined;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString part = line.simplified();
        if (part.isEmpty())
            continue;
        // A box breaks its lines for width as well as between sentences: a line that starts
        // with a capital starts a sentence, and the one before it ends with a stop.
        if (!joined.isEmpty()) {
            if (part.front().isUpper() && !EndsSentence(joined))
                joined += QLatin1Char('.');
            joined += QLatin1Char(' ');
        }
        joined += part;
    }
    if (!joined.isEmpty() && !EndsSentence(joined))
        joined += QLatin1Char('.');
    return joined;
}

QString FxScriptStopText(const QString& file, int line, const QString& why) {
    // A reason worded as a sentence of its own ("Unable to open file ...") reads on after the colon.
    QString reason = FxAsClause(why);
    if (!EndsSentence(reason))
        reason += QLatin1Char('.');
    const QString shown = QDir::toNativeSeparators(file);
    if (file.isEmpty())
        return QCoreApplication::translate("CFxCommandParser", "The script stopped: %1").arg(reason);
    if (line <= 0)
        return QCoreApplication::translate("CFxCommandParser", "The script %1 stopped: %2")
            .arg(shown, reason);
    return QCoreApplication::translate("CFxCommandParser", "The script %1 stopped at its line %2: %3")
        .arg(shown)
        .arg(line)
        .arg(reason);
}

void FxReportUnattendedAnswer(const QString& question, const QString& answer) {
    ReportDefaultAnswer(QT_TRANSLATE_NOOP("CFxCommandParser", "%1 %2 (the default answer: a running script "
                                                              "cannot answer this question)"),
                        question, answer);
}

void FxReportAnswerForClient(const QString& question, const QString& answer) {
    ReportDefaultAnswer(QT_TRANSLATE_NOOP("CFxCommandParser", "%1 %2 (the default answer: an automation "
                                                              "client cannot answer this question)"),
                        question, answer);
}

bool FxScriptInputRemains() {
    FxScriptRun* run = FxScriptRun::Current();
    return run && run->InputRemains();
}

bool FxStopScript(const QString& why) {
    FxScriptRun* run = FxScriptRun::Current();
    if (run)
        run->Stop(why, true);
    return run != nullptr;
}

void FxStopWorkForPersonsClose(const QString& why) {
    FxNoteEscapePressed();
    FxScriptRun* run = FxScriptRun::Current();
    if (run)
        run->NotePersonsStop(why);
    // A request waiting for the person is cancelled as Escape there does; the script's command
    // then ends, and the script stops with it.
    if (!CancelWaitingRequest() && run)
        run->Stop(why, false);
}

namespace {

struct PendingAct {
    QString key;
    std::function<void()> act;
};
std::vector<PendingAct>& PendingActs() {
    static std::vector<PendingAct> pending;
    return pending;
}
// How often an act waiting for the work to end looks again.
constexpr int kActRetryMs = 25;

// Makes the pending acts, in order, once no script runs and no work polls; until then looks again.
void MakePendingActs() {
    if (IsAnyScriptRunning() || FxIsPollingForEscape() || ClientRequestWaits()) {
        QTimer::singleShot(kActRetryMs, QCoreApplication::instance(), &MakePendingActs);
        return;
    }
    const std::vector<PendingAct> acts = std::move(PendingActs());
    PendingActs().clear();
    for (const PendingAct& pending : acts) {
        const CFxPersonActScope person;
        pending.act();
    }
}

} // namespace

bool FxDeferPersonsAct(const QString& key, const QString& why, std::function<void()> act) {
    if (CFxScriptedAnswers::CurrentAsker() != FxAsker::kPerson || !QCoreApplication::instance() ||
        (!IsAnyScriptRunning() && !FxIsPollingForEscape() && !ClientRequestWaits()))
        return false;
    std::vector<PendingAct>& pending = PendingActs();
    const bool first = pending.empty();
    if (std::none_of(pending.begin(), pending.end(), [&key](const PendingAct& p) { return p.key == key; }))
        pending.push_back({key, std::move(act)});
    FxStopWorkForPersonsClose(why);
    if (first)
        QTimer::singleShot(0, QCoreApplication::instance(), &MakePendingActs);
    return true;
}

namespace {

// Where the command of a macro starts: past the cancels ("^C") that lead it.
int PastCancels(const QString& macro) {
    int at = 0;
    for (;;) {
        while (at < macro.size() && macro[at].isSpace())
            ++at;
        if (macro.midRef(at, 2).compare(QLatin1String("^C"), Qt::CaseInsensitive) != 0)
            return at;
        at += 2;
    }
}

// The first command a macro runs, past its cancels and the marks of a command name (English name,
// no alias, transparent).
QString MacroCommand(const QString& macro) {
    int at = PastCancels(macro);
    while (at < macro.size() && QStringLiteral("_.'").contains(macro[at]))
        ++at;
    int end = at;
    while (end < macro.size() && (macro[end].isLetterOrNumber() || macro[end] == QLatin1Char('_')))
        ++end;
    return macro.mid(at, end - at);
}

// The command of a chain that first cancels what runs (a menu pick's "^C^C_OPEN", the window's
// close, RTCAN RTCAN "_EXIT"); empty for any other chain, such as typed input or Escape alone.
QString CancellingCommand(const OdResBufPtr& chain, bool ignoreMacroSymbols) {
    if (chain.isNull())
        return QString();
    if (chain->restype() == OdResBuf::kRtCancel) {
        OdResBufPtr item = chain;
        while (!item.isNull() && item->restype() == OdResBuf::kRtCancel)
            item = item->next();
        const bool text =
            !item.isNull() && (item->restype() == kTextLine || item->restype() == OdResBuf::kRtString);
        return text ? MacroCommand(CFxString(item->getString()).toQString()) : QString();
    }
    if (ignoreMacroSymbols || chain->restype() != kTextLine)
        return QString();
    const QString macro = CFxString(chain->getString()).toQString();
    return PastCancels(macro) > 0 ? MacroCommand(macro) : QString();
}

} // namespace

bool FxIsClosingMacro(const QString& macro) {
    return CFxDocumentCommands::IsClosingCommand(MacroCommand(macro));
}

bool FxIsCancellingMacro(const QString& macro) {
    return PastCancels(macro) > 0 && !MacroCommand(macro).isEmpty();
}

bool FxIsScriptOrLispRunning() {
    if (IsAnyScriptRunning())
        return true;
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    return context && context->IsLISPActive();
}

void FxEndScriptAtQuit() {
    if (FxScriptRun* run = FxScriptRun::Current())
        run->DropRest();
}

void FxStopScriptOf(CFxExpressionParser* parser, const QString& why) {
    if (IsRunningScriptParser(parser))
        FxStopScript(why);
    else if (parser)
        parser->ClearBuffer();
}

namespace {
FxBatchScope* g_batch = nullptr;
} // namespace

FxBatchScope::FxBatchScope() : m_outer(g_batch) {
    g_batch = this;
}

FxBatchScope::~FxBatchScope() {
    g_batch = m_outer;
}

FxBatchScope* FxBatchScope::Current() {
    return g_batch;
}

namespace {

// The length of the longest line of text in the chain.
int LongestLine(const OdResBufPtr& chain) {
    int longest = 0;
    for (OdResBufPtr item = chain; !item.isNull(); item = item->next())
        if (item->restype() == kTextLine)
            longest = std::max(longest, static_cast<int>(item->getString().getLength()));
    return longest;
}

} // namespace

CFxString FxOverlongEntryMessage(int length, int cap) {
    return CFxString(QCoreApplication::translate(
                         "CFxCommandParser", "Input of %1 characters refused: an entry holds at most %2.\n")
                         .arg(length)
                         .arg(cap));
}

OdResBufPtr RunCommandChain(bool ignoreMacroSymbols, CFxDocument* document,
                            const CFxExpressionParserData* options, OdResBufPtr chain,
                            FxRunOutcome* outcome) {
    if (chain.isNull())
        return OdResBuf::newRb(OdResBuf::kRtNone);
    // A line no person types or menu holds (a huge macro sent by another program) is refused as a
    // whole rather than run in part.
    const int longest = LongestLine(chain);
    if (longest > kMaxEntryLength) {
        const CFxString refusal = FxOverlongEntryMessage(longest);
        FxNoteInputRefusal(FxRefusal::EntryTooLong, refusal.toQString());
        CFxDocumentOutput::Get()->PrintLine(refusal, document);
        return OdResBuf::newRb(OdResBuf::kRtError);
    }
    // A command may close the document it runs in; the document outlives the run.
    const CFxDocumentPtr hold(document);
    CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
    CFxExpressionParser* waiting = points ? points->GetParameterParser() : nullptr;
    std::unique_ptr<CFxCommandParser> parser = MakeParser(ignoreMacroSymbols, document, options, chain);

    if (waiting && points->IsPending()) {
        // A command of the person (a menu pick, a tool button, the window's close: their macros
        // first cancel what runs) given while a request of a script or of an automation client
        // waits is the person's: the script stops as Escape stops it (the client's request is
        // cancelled), and the command runs once that work has ended, so that what it asks is asked
        // of the person.
        const QString command = CancellingCommand(chain, ignoreMacroSymbols);
        if (!command.isEmpty() && (IsScriptRunning(document) || ClientRequestWaits())) {
            const CFxExpressionParserData given = options ? *options : CFxExpressionParserData();
            const auto run = [ignoreMacroSymbols, hold, given, chain] {
                CFxDocument* target = hold && hold->IsValid() ? hold.get() : ACTIVE_DOCUMENT();
                RunCommandChain(ignoreMacroSymbols, target, &given, chain);
            };
            if (FxDeferPersonsAct(
                    QStringLiteral("command ") + command,
                    QCoreApplication::translate("CFxCommandParser", "the person ran %1").arg(command), run))
                return OdResBuf::newRb(OdResBuf::kRtNone);
        }
        // Only the party whose request waits (or the person at the window) answers it: a client's
        // text for a prompt it does not own is refused, and its call says so.
        if (!FxCommandLineOwner::Claim())
            return OdResBuf::newRb(OdResBuf::kRtError);
        // The waiting parser owns the new one from here on; the request reads its next token from it.
        waiting->SetNextParser(parser.release());
        CFxCustomEvent ready(document, CFxCustomEvent::kInputTextReady);
        CFxDocumentOutput::Get()->SendToMainWindow(&ready);
        return OdResBuf::newRb(OdResBuf::kRtNone);
    }

    // Only a parser that ends within this call tells the caller's outcome: one handed to a waiting
    // request above outlives it.
    parser->SetOutcome(outcome);
    if (IsScriptRunning(document) && !FxScriptRun::Current())
        return FxScriptRun(ignoreMacroSymbols, document, options, std::move(parser)).Run();
    OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
    OdResBufPtr token;
    while (parser->GetToken(token) && ProcessNext(*parser, token, result)) {
    }
    return result;
}

bool CancelWaitingRequest() {
    // The innermost wait's document; a request made without its own wait asks the active one.
    CFxEventFilter* filter = CFxEventFilter::GetInstance();
    CFxDocument* document =
        filter && !filter->GetLoops().empty() ? filter->GetLoops().back()->GetDocument() : nullptr;
    if (!document)
        document = ACTIVE_DOCUMENT();
    CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
    if (!points || !points->GetParameterParser() || !points->IsPending())
        return false;
    RunCommandVa(true, document, nullptr, OdResBuf::kRtCancel, OdResBuf::kRtNone);
    return true;
}

bool HandOverScriptInput(OdResBufPtr input, const CFxScriptEngineImpl* engine) {
    FxScriptRun* run = FxScriptRun::Current();
    if (!run)
        return false;
    run->Replace(input, engine);
    return true;
}

bool IsAnyScriptRunning() {
    return FxScriptRun::Current() != nullptr;
}

namespace {

FxSentCommandScope* g_sentCommand = nullptr;
QElapsedTimer g_lastSentCommandEnd;

// The requests that wait for input in loops of their own.
size_t WaitingRequests() {
    CFxEventFilter* filter = CFxEventFilter::GetInstance();
    return filter ? filter->GetLoops().size() : 0;
}

} // namespace

FxSentCommandScope::FxSentCommandScope() : m_waitsBefore(WaitingRequests()), m_outer(g_sentCommand) {
    g_sentCommand = this;
}

FxSentCommandScope::~FxSentCommandScope() {
    g_sentCommand = m_outer;
    g_lastSentCommandEnd.start();
}

bool IsSentCommandRunning() {
    return g_sentCommand && WaitingRequests() <= g_sentCommand->m_waitsBefore;
}

bool IsSentCommandStream(int withinMs) {
    // A sent command that waits for the person (a point, a key) is no stream: the person's input
    // and its rubber band are painted at once.
    return IsSentCommandRunning() ||
           (g_lastSentCommandEnd.isValid() && !g_lastSentCommandEnd.hasExpired(withinMs));
}

bool IsRunningScriptParser(const CFxExpressionParser* parser) {
    return parser && FxScriptRun::Current() && FxScriptRun::Current()->IsParser(parser);
}

CFxString FxScriptLastCommand() {
    FxScriptRun* run = FxScriptRun::Current();
    return run ? run->LastCommand() : CFxString();
}

void FxNoteScriptCommand(const CFxString& command) {
    if (FxScriptRun* run = FxScriptRun::Current())
        run->NoteCommand(command);
}

bool IsCommandOutputSuppressed(CFxDocument* document) {
    CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
    CFxExpressionParser* parser = points ? points->GetParameterParser() : nullptr;
    return parser && parser->IsCommandOutputSuppressed();
}
