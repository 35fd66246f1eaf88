#include "CFxCommandParser.h"

#include "CFxAPI.h"
#include "CFxApplicationsImpl.h"
#include "CFxCommand.h"
#include "CFxCommandOutput.h"
#include "CFxCommandToken.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentOutput.h"
#include "CFxHistoryCommandStore.h"
#include "CFxInputPointManager.h"
#include "CFxKeywordsResolver.h"
#include "CFxProfileManager.h"
#include "CFxScriptEngineImpl.h"
#include "CFxScriptedAnswers.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "FxClause.h"
#include "FxInputRefusal.h"
#include "FxParameterParserScope.h"
#include "FxRunCommand.h"
#include "OdEdCancel.h"
#include "OdEdCommandStack.h"
#include "OdEditorImpl.h"
#include "OdError.h"
#include "OdRxInit.h"

#include <QCoreApplication>
#include <new>

namespace {

constexpr OdInt32 kViewChanging = 0x08000000;
constexpr OdInt32 kSilent = 0x10000000;
constexpr OdInt32 kNotDuringRefEdit = 0x20000000;
constexpr OdInt32 kWithoutDocument = 0x40000000;
constexpr OdInt32 kDocumentInitializing = static_cast<OdInt32>(0x80000000u);
constexpr int kCommandStarts = 10;
constexpr int kCommandEnded = 11;

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxCommandParser", text);
}

OdResBufPtr Item(int type) {
    return OdResBuf::newRb(type);
}

OdResBufPtr TextItem(const CFxString& text) {
    return OdResBuf::newRb(OdResBuf::kRtString, text.toOdString());
}

bool Has(const OdEdCommand* command, OdInt32 flag) {
    return command && (command->flags() & flag) != 0;
}

// The global name compared without its "_" prefix, which names in the command stack do not carry.
bool IsGlobalName(const OdEdCommand* command, const char* name) {
    if (!command)
        return false;
    QString global = CFxString(command->globalName()).toQString();
    if (global.startsWith(QLatin1Char('_')))
        global.remove(0, 1);
    return global.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

CFxDocumentImpl* ImplOf(CFxDocument* document) {
    return dynamic_cast<CFxDocumentImpl*>(document);
}

CFxUserIO* UserIOOf(CFxDocument* document) {
    return document ? document->GetFxUserIO() : nullptr;
}

// Why a script's LISP expression stopped it: the expression (a long one cut) and the engine's error.
QString LispFailure(const CFxString& expression, const QString& error) {
    constexpr int kShownLength = 60;
    QString shown = expression.toQString().simplified();
    if (shown.size() > kShownLength)
        shown = shown.left(kShownLength - 1) + QChar(0x2026);
    return error.isEmpty() ? Tr("%1 failed").arg(shown) : Tr("%1 failed: %2").arg(shown, error);
}

bool IsPending(CFxDocument* document) {
    CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
    return points && points->IsPending();
}

bool IsScriptRunning(CFxDocument* document) {
    CFxScriptEngine* engine = document ? document->GetFxScriptEngine() : nullptr;
    return engine && engine->IsScriptActive();
}

CFxDocumentOutput& Output() {
    return *CFxDocumentOutput::Get();
}

// A refusal of the input the parser was given: kept for a client's call that sent it, and a running
// script stops there, as its rest was written for what was refused. The script's own input (also a
// LISP call or macro of the script) stops the script; another party's input, such as the person's
// line typed while a script waits, only drops its own rest. The caller shows the line.
void Refuse(CFxExpressionParser* parser, CFxDocument* document, FxRefusal kind, const QString& refusal,
            const QString& why) {
    FxNoteInputRefusal(kind, refusal);
    if (!IsScriptRunning(document) && (document || !IsAnyScriptRunning()))
        return;
    if (CFxScriptedAnswers::CurrentAsker() == FxAsker::kScript)
        FxStopScript(why);
    else
        FxStopScriptOf(parser, why);
}

// A command or LISP expression given with no drawing open: refused with words. A script that
// closed its last drawing goes on without one, running only what needs none; it says what it
// could not run on standard error as well, so that a batch hears it.
void RefuseWithoutDrawing(const QString& refusal) {
    FxNoteInputRefusal(FxRefusal::NeedsDrawing, refusal);
    if (CFxScriptedAnswers::CurrentAsker() == FxAsker::kScript)
        CFxUserIO::WriteNotice(CFxString(refusal));
    else
        Output().PrintLine(CFxString(refusal), nullptr);
}

// A command cancelled by a box that took its default answer for a script or a client since the
// command began (defaultsBefore): the words that say so, empty when no such box was met.
QString DeclinedByBox(unsigned defaultsBefore, const QString& command) {
    if (CFxScriptedAnswers::UnattendedCount() == defaultsBefore || !CFxScriptedAnswers::IsUnattended())
        return QString();
    const QString asker = CFxScriptedAnswers::CurrentAsker() == FxAsker::kClient ? Tr("an automation client")
                                                                                 : Tr("a running script");
    // The box's lines joined as one; a stop the joining added would stand inside the quotes.
    const QString question = CFxScriptedAnswers::LastUnattendedQuestion();
    QString shown = FxJoinBoxLines(question);
    if (shown.endsWith(QLatin1Char('.')) && !question.trimmed().endsWith(QLatin1Char('.')))
        shown.chop(1);
    return Tr("%1 was cancelled: %2 cannot answer \"%3\", whose default answer is %4")
        .arg(command, asker, shown, CFxScriptedAnswers::LastUnattendedAnswer());
}

void PrintLine(const QString& text, CFxDocument* document) {
    Output().PrintLine(CFxString(text), document);
}

OdEditorImpl* Editor() {
    return dynamic_cast<OdEditorImpl*>(odedEditor());
}

// Strips trailing blanks and line feeds, in whatever order they come, so that "^C \n" still cancels.
CFxString TrimmedText(const OdResBuf& token) {
    CFxString text(token.getString());
    text.trimRight(CFxString(u" \t\r\n"));
    return text;
}

// The command token pushed on the document's stack for the span of a dispatch, also when an
// exception leaves it.
class FxTokenScope {
public:
    FxTokenScope(CFxCommandContext* context, const CFxCommandToken& token) : m_context(context) {
        if (m_context)
            m_context->PushCommandToken(token);
    }
    ~FxTokenScope() { Pop(); }
    void Pop() {
        if (m_context)
            m_context->PopCommandToken();
        m_context = nullptr;
    }
    FxTokenScope(const FxTokenScope&) = delete;
    FxTokenScope& operator=(const FxTokenScope&) = delete;

private:
    CFxCommandContext* m_context;
};

// What a transparent command saves of the request it interrupts, to give it back afterwards.
struct FxInterruptedRequest {
    CFxString prompt;
    CFxString inputText;
    std::vector<CFxString> globalKeywords;
    std::vector<CFxString> localKeywords;
    int options = 0;

    void Save(CFxDocument* document) {
        CFxUserIO* io = UserIOOf(document);
        if (!io)
            return;
        prompt = io->GetPrompt();
        if (CFxCommandOutput* window = Output().CommandWindow())
            inputText = window->GetInputText(document);
        if (CFxKeywordsResolver* resolver = io->GetKeywordsResolver()) {
            globalKeywords = resolver->GetKeywords();
            localKeywords = resolver->GetKeywordsLocal();
        }
        options = io->GetInputOptions();
    }

    void Resume(CFxDocument* document, const CFxString& commandName) {
        PrintLine(Tr("Resuming %1 command.").arg(commandName.toQString()), document);
        CFxUserIO* io = UserIOOf(document);
        if (io) {
            io->SetKeywordLists(options, globalKeywords, localKeywords);
            io->RestorePrompt(prompt);
        }
        if (!prompt.isEmpty())
            Output().PrintLine(prompt, document);
        if (!inputText.isEmpty())
            if (CFxCommandOutput* window = Output().CommandWindow())
                window->RestoreInputText(inputText.EncodeHTML(), true, document);
    }
};

// The command the token names; a name that names no command is tried as a command alias of the
// current profile, with the prefixes it was typed with. A resolved alias replaces the token.
OdEdCommand* ResolveWithAlias(CFxCommandToken& token) {
    OdEdCommand* command = token.Resolve();
    if (command || token.IsLISP())
        return command;
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    const CFxString name = token.GetCommandName();
    if (!profile || name.isEmpty())
        return nullptr;
    const CFxString resolved = profile->ResolveCommandAlias(name);
    if (resolved == name || resolved.isEmpty())
        return nullptr;
    const QString typed = token.GetText().toQString().trimmed();
    int prefix = 0;
    while (prefix < typed.size() && (typed[prefix] == '\'' || typed[prefix] == '_' || typed[prefix] == '.'))
        ++prefix;
    CFxCommandToken alias(CFxString(typed.left(prefix) + resolved.toQString()), token.GetParser());
    alias.SetSelectionSet(token.IsSelectionSet());
    command = alias.Resolve();
    if (command)
        token = alias;
    return command;
}

} // namespace

CFxCommandParser::CFxCommandParser(CFxDocument* document, OdResBufPtr chain)
    : CFxExpressionParser(document, chain) {}

CFxCommandParser::~CFxCommandParser() = default;

CFxString CFxCommandParser::ParseToken(const CFxString& input, OdResBufPtr& token) {
    const CFxString text = ExtractToken(input, ParsePosition(), IsWhiteSpaceIgnored(), true,
                                        IsDoubleQuotesIgnored(), true, false);
    token = TextItem(text);
    return text;
}

void CFxCommandParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) {
    if (PassTokenOn(token, result))
        return;
    CFxString text = TrimmedText(*token);
    if (text.equalNoCase(CFxString("^C"))) {
        result = Item(OdResBuf::kRtCancel);
        return;
    }
    if (text.compare(CFxString("\\")) == 0) {
        result = Item(OdResBuf::kRtNone);
        return;
    }
    CFxDocument* document = GetFxDocument();
    const bool pending = IsPending(document);
    if (text.isEmpty() && document && !pending) {
        if (IsRunningScriptParser(this)) {
            // A script's empty line repeats the script's own last command; before its first
            // there is nothing to repeat (the command that started the script would read the
            // next line as a script), and the line does nothing.
            text = FxScriptLastCommand();
            if (text.isEmpty()) {
                result = Item(OdResBuf::kRtNone);
                return;
            }
        } else {
            CFxDocumentImpl* impl = ImplOf(document);
            text = impl ? impl->GetLastCommandLine() : CFxString();
            if (text.isEmpty())
                text = CFxString("_HELP");
        }
    }
    if (!document && GetStaticExpressionParser() == this) {
        result = token;
        return;
    }
    SetStaticExpressionParser(this);
    if (document && !document->GetFxDatabase() && text.compare(CFxString("_.DOCINIT")) != 0) {
        // The drawing this input was for was closed by an earlier part of it (a client's
        // "_CLOSE _LINE"): the rest was meant for that drawing and is refused whole, with words.
        if (!document->IsValid()) {
            const QString refusal = Tr("%1 was not run: its drawing was closed.").arg(text.toQString());
            PrintLine(refusal, ACTIVE_DOCUMENT());
            // Without any drawing no document asks for the next command: the prompt is shown here.
            if (!ACTIVE_DOCUMENT())
                Output().PrintLine(Output().CommandLineText() + CFxString(u": "), nullptr);
            Refuse(this, nullptr, FxRefusal::DrawingClosed, refusal, refusal.chopped(1));
            ClearBuffer();
            result = Item(OdResBuf::kRtError);
            return;
        }
        // A drawing being made reads the items of its start-up here.
        result = token;
        return;
    }
    CFxCommandToken commandToken(text, this);
    if (document && pending) {
        if (!commandToken.IsQuoted() && !commandToken.IsLISP()) {
            result = TextItem(text);
            return;
        }
        if (ReplaceRunningCommand(commandToken, token, result))
            return;
        if (IsLISPIgnored()) {
            result = TextItem(text);
            return;
        }
    }
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    if (context && context->GetCommandCount() > kMaxCommandDepth) {
        const QString refusal =
            Tr("Exceeded maximum command stack depth '%1' was not executed.").arg(text.toQString());
        PrintLine(refusal, document);
        Refuse(
            this, document, FxRefusal::TooDeep, refusal,
            Tr("%1 was not run: commands nest deeper than %2").arg(text.toQString()).arg(kMaxCommandDepth));
        result = Item(OdResBuf::kRtError);
        return;
    }
    Dispatch(commandToken, text, result);
}

bool CFxCommandParser::ReplaceRunningCommand(CFxCommandToken& token, const OdResBufPtr& item,
                                             OdResBufPtr& result) {
    if (IsSmartViewModification())
        return false;
    CFxCommandContext* context = GetFxDocument()->GetFxCommandContext();
    OdEdCommand* command = ResolveWithAlias(token);
    const CFxCommandToken* running = context ? context->GetCurrentCommandToken() : nullptr;
    OdEdCommand* runningCommand = running ? running->GetCommand() : nullptr;
    if (!Has(command, kViewChanging) || !Has(runningCommand, kViewChanging))
        return false;
    if (command == runningCommand) {
        result = Item(OdResBuf::kRtNone);
        return true;
    }
    // The running command is cancelled by the result; the new one starts with the rest of the input.
    result = Item(OdResBuf::kRtCancel);
    OdResBufPtr chain = Item(item->restype());
    chain->copyFrom(item.get());
    OdResBufPtr rest = GetBuffer();
    if (!rest.isNull())
        chain->last()->setNext(rest.get());
    ClearBuffer();
    RunCommandChain(false, GetFxDocument(), nullptr, chain);
    return true;
}

// The echo is typed text; the command window shows markup.
void CFxCommandParser::Echo(const CFxString& text) {
    Output().WriteToCommandWindow(text.EncodeHTML(), GetFxDocument());
    Output().WriteToCommandWindow(CFxString(u"\n"), GetFxDocument());
}

void CFxCommandParser::Dispatch(CFxCommandToken& token, const CFxString& text, OdResBufPtr& result) {
    CFxDocument* document = GetFxDocument();
    FxParameterParserScope parameterParser(document, this);
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    if (context && context->IsIdle())
        if (CFxUserIO* io = UserIOOf(document))
            io->FireEndQuiescentState();

    OdEdCommand* command = nullptr;
    if (token.IsLISP()) {
        if (!IsCommandNamesSuppressed() && !IsSystemOutputSuppressed())
            Echo(text);
        if (document) {
            DispatchLISP(token, text, result);
        } else {
            // Without a document there is no command context and no LISP kernel to evaluate in:
            // the entry is answered with the reason.
            result = Item(OdResBuf::kRtError);
            RefuseWithoutDrawing(Tr("LISP expressions need an open drawing."));
        }
    } else {
        DispatchCommand(token, text, result);
        command = token.GetCommand();
    }
    // Without any drawing no document asks for the next command: the prompt is shown here.
    if (!document && !ACTIVE_DOCUMENT())
        Output().PrintLine(Output().CommandLineText() + CFxString(u": "), nullptr);

    if (document) {
        AfterDispatch();
        parameterParser.Restore();
    }
    if (IsGlobalName(command, "REPEAT"))
        Output().Print(CFxString(QStringLiteral("<b>%1&raquo;</b> ").arg(Tr("Specify command name"))),
                       document);
    SetStaticExpressionParser(nullptr);
}

void CFxCommandParser::DispatchLISP(CFxCommandToken& token, const CFxString& text, OdResBufPtr& result) {
    CFxDocument* document = GetFxDocument();
    if (CFxDocumentImpl* impl = ImplOf(document))
        impl->AddCommandLine(token);
    FxTokenScope running(document->GetFxCommandContext(), token);
    EvaluateLISPToken(this, text, result);
}

void CFxCommandParser::DispatchCommand(CFxCommandToken& token, const CFxString& text, OdResBufPtr& result) {
    CFxDocument* document = GetFxDocument();
    CFxDocumentImpl* impl = ImplOf(document);
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    OdEdCommand* command = ResolveWithAlias(token);

    if (command && (!context || context->IsIdle()) && Has(command, kNotDuringRefEdit) &&
        !Output().RefEditName().isEmpty()) {
        const QString name = CFxString(command->localName()).toQString();
        const QString refusal = Tr("%1 command not allowed during reference editing.").arg(name);
        PrintLine(refusal + QLatin1Char('\n'), document);
        Refuse(this, document, FxRefusal::DuringReferenceEdit, refusal,
               Tr("%1 is not allowed during reference editing").arg(name));
        ClearBuffer();
        return;
    }
    if (impl)
        impl->AddCommandLine(token);
    if (command && IsRunningScriptParser(this) && (!context || context->IsIdle()))
        FxNoteScriptCommand(CViRuvavudaHistoryImpl::CommandLineText(token));

    if (command) {
        if (Has(command, kSilent)) {
            SuppressCommandNames();
            SuppressSystemOutput();
        }
        if (Has(command, OdEdCommand::kNoHistory))
            SuppressCommandNames();
        if (!IsCommandNamesSuppressed())
            Echo(text);
        if (!token.IsSetVarCommand()) {
            // The prefixes of a transparent, built-in or global name ("'", ".", "_" in any order,
            // as menus write them) are no part of the name: "_line" from a menu echoes once.
            QString typed = text.toQString();
            while (typed.startsWith(QLatin1Char('\'')) || typed.startsWith(QLatin1Char('.')) ||
                   typed.startsWith(QLatin1Char('_')))
                typed.remove(0, 1);
            while (typed.endsWith(QLatin1Char(' ')) || typed.endsWith(QLatin1Char('\n')))
                typed.chop(1);
            const QString local = CFxString(command->localName()).toQString();
            const QString global = CFxString(command->globalName()).toQString();
            if (typed.compare(local, Qt::CaseInsensitive) != 0 &&
                typed.compare(global, Qt::CaseInsensitive) != 0 && !IsCommandNamesSuppressed())
                Echo(CFxString(local));
        }
    } else if (!IsSystemOutputSuppressed()) {
        Output().WriteToCommandWindow(text, document);
    }

    FxInterruptedRequest interrupted;
    const bool initializing = Has(command, kDocumentInitializing);
    if (context) {
        FxTokenScope running(context, token);
        if (token.IsQuoted())
            interrupted.Save(document);
        CFxCommandOutput* window = Output().CommandWindow();
        if (initializing && window)
            window->PushInputState(document);

        ExecuteCommandToken(this, token, result);
        if (impl && impl->GetRepeatFlag()) {
            if (command) {
                const CFxExpressionParserData defaults;
                const OdString global = command->globalName();
                RunCommandVa(true, document, &defaults, OdResBuf::kRtString, global.c_str(),
                             OdResBuf::kRtNone);
            } else {
                impl->SetRepeatFlag(false);
            }
        }
        running.Pop();

        if (token.IsQuoted() && !context->IsIdle())
            interrupted.Resume(document, context->GetCurrentCommandName());
        if (impl && IsGlobalName(command, "REPEAT"))
            impl->SetRepeatFlag(true);
        if (initializing) {
            CFxSystemServices* services = GetFxSystemServices();
            if (CFxApplicationsImpl* applications = services ? services->GetApplicationsImpl() : nullptr)
                applications->OnDocumentInitialized(document);
            if (CFxCommandOutput* initWindow = Output().CommandWindow())
                initWindow->PopInputState();
        }
    } else if (!command || Has(command, kWithoutDocument)) {
        // Without a drawing an unknown name is reported as at a drawing's prompt.
        ExecuteCommandToken(this, token, result);
    } else {
        RefuseWithoutDrawing(
            Tr("%1 command needs an open drawing.").arg(CFxString(command->localName()).toQString()));
    }
}

void CFxCommandParser::AfterDispatch() {
    CFxDocument* document = GetFxDocument();
    CFxDocumentImpl* impl = ImplOf(document);
    CFxCommandContext* context = document->GetFxCommandContext();
    const CFxExpressionParserData defaults;
    if (impl && !impl->GetScriptInput().isNull()) {
        const OdResBufPtr input = impl->GetScriptInput();
        impl->SetScriptInput(OdResBufPtr());
        // A script started from inside a running one replaces its rest: the running script's
        // loop reads it, so a script that starts itself loops instead of nesting.
        auto* engine = static_cast<CFxScriptEngineImpl*>(document->GetFxScriptEngine());
        if (!HandOverScriptInput(input, engine)) {
            // The script's first command follows the prompt, as each one after it does (they
            // follow the prompt that the end of the command before them writes), also when what
            // started the script is silent (the start-up script's macro).
            if (context && context->IsIdle())
                Output().WriteToCommandWindow(
                    CFxString(u"\n") + Output().CommandLineText() + CFxString(u": "), document);
            if (engine)
                engine->SetScriptActive(true);
            RunCommandChain(true, document, &defaults, input);
            if (engine)
                engine->SetScriptActive(false);
        }
    }
    CFxUserIO* io = UserIOOf(document);
    if (!context || context->IsIdle()) {
        if (io)
            io->FireBeginQuiescentState();
        const OdResBufPtr posted = Output().DequeueCommand();
        if (!posted.isNull())
            RunCommandChain(true, document, &defaults, posted);
    } else {
        CFxSelectionSet* set = io && io->GetInputView() ? io->GetInputView() : document->GetFxSelectionSet();
        if (set)
            set->RemoveByFlags(set->GetRemoveFlags(), io, false);
    }
}

void CFxCommandParser::ExecuteCommandToken(CFxCommandParser* parser, CFxCommandToken& token,
                                           OdResBufPtr& result) {
    CFxDocument* document = parser->GetFxDocument();
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    OdEdCommandPtr command = token.GetCommand();
    // A LISP-defined command of another document is not this document's to run.
    if (!command.isNull()) {
        const OdString group = command->groupName();
        if (group.find(OdString("LISP")) >= 0 && group != CFxCommand::GetLISPGroupName(document).toOdString())
            command = OdEdCommandPtr();
    }
    if (!command.isNull() && token.IsQuoted() && context && context->GetCommandCount() > 1 &&
        !Has(command.get(), OdEdCommand::kTransparent)) {
        const QString refusal = Tr("Command cannot be activated while another command is active");
        if (CFxUserIO* io = UserIOOf(document))
            io->Write(CFxUtils::quoteString(CFxString(refusal), true));
        const QString name = CFxString(command->localName()).toQString();
        Refuse(parser, document, FxRefusal::NotTransparent, refusal + QLatin1Char('.'),
               Tr("%1 cannot be started while another command runs").arg(name));
        result = Item(OdResBuf::kRtNone);
        return;
    }
    CFxAPI* api = document ? document->GetFxAPI() : nullptr;
    if (api && !command.isNull())
        api->NotifyAppsStr(kCommandStarts, command->globalName().c_str());

    OdEdCommandStack* stack = odedRegCmds();
    if (command.isNull()) {
        const CFxString name = token.GetCommandName();
        if (stack)
            command = odedFireUnknownCommand(stack, name.toOdString(), context);
        if (command.isNull()) {
            PushHistoryCommandText(name);
            PushHistoryCommand(nullptr);
            const QString refusal =
                Tr("Unrecognized command") + QLatin1Char(' ') + name.toQString() + QLatin1Char('.');
            FxNoteInputRefusal(FxRefusal::UnknownCommand, refusal);
            PrintLine(refusal + QLatin1Char(' ') + Tr("Press F1 for help."), document);
        }
        // The rest of a script was written for the command it named: it stops there, saying so.
        // A command that the script names through LISP ((command "...")) or a macro is the
        // script's own as well.
        if (IsScriptRunning(document)) {
            const QString why = Tr("unknown command %1").arg(name.toQString());
            if (CFxScriptedAnswers::CurrentAsker() == FxAsker::kScript)
                FxStopScript(why);
            else
                FxStopScriptOf(parser, why);
        }
    }
    result = Item(OdResBuf::kRtNone);
    if (!command.isNull() && stack) {
        const QString commandName = CFxString(command->localName()).toQString();
        PushHistoryCommand(command.get());
        const unsigned defaultsBefore = CFxScriptedAnswers::UnattendedCount();
        try {
            stack->executeCommand(command.get(), context);
            PushHistoryCommand(nullptr);
        } catch (const OdEdCancel&) {
            PushHistoryCommand(nullptr);
            result = Item(OdResBuf::kRtCancel);
            if (parser->m_outcome)
                parser->m_outcome->cancelled = true;
            // A box that nobody here can answer took its default and so left the command undone:
            // whoever asked for the command hears which box it was.
            const QString declined = DeclinedByBox(defaultsBefore, commandName);
            if (!declined.isEmpty())
                FxNoteInputRefusal(FxRefusal::BoxUnanswered, declined + QLatin1Char('.'));
            if (IsScriptRunning(document))
                FxStopScriptOf(parser,
                               declined.isEmpty() ? Tr("%1 was cancelled").arg(commandName) : declined);
            else if (context && context->IsLISPActive())
                parser->ClearBuffer();
        } catch (const OdError& error) {
            PushHistoryCommand(nullptr);
            result = Item(OdResBuf::kRtError);
            if (parser->m_outcome)
                parser->m_outcome->failed = true;
            if (IsScriptRunning(document))
                FxStopScriptOf(parser,
                               Tr("%1 failed: %2")
                                   .arg(commandName, FxAsClause(CFxString(error.description()).toQString())));
        } catch (const std::bad_alloc&) {
            // The command's memory is given back as it unwinds; the drawings stay as they were.
            PushHistoryCommand(nullptr);
            result = Item(OdResBuf::kRtError);
            if (parser->m_outcome)
                parser->m_outcome->failed = true;
            PrintLine(Tr("Out of memory"), document);
            if (IsScriptRunning(document))
                FxStopScriptOf(parser, Tr("%1 ran out of memory").arg(commandName));
        }
    }
    if (api) {
        const int type = result->restype();
        const short status = type == OdResBuf::kRtNone ? 5000 : type == OdResBuf::kRtCancel ? -5002 : -5001;
        api->NotifyAppsInt(kCommandEnded, status);
    }
    if (CFxDocumentImpl* impl = ImplOf(document))
        impl->SetCommandState(0);
}

void CFxCommandParser::EvaluateLISPToken(CFxCommandParser* parser, const CFxString& expression,
                                         OdResBufPtr& result) {
    CFxDocument* document = parser->GetFxDocument();
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    FireLispWillStart(context, expression);
    const bool nested = parser->IsLispResultWanted() && context && context->GetCommandCount() > 1;
    if (!nested)
        result = Item(OdResBuf::kRtNone);
    if (CDaVIRIKernelImpl* kernel = document ? document->GetLISPKernel() : nullptr) {
        PushHistoryCommandText(expression);
        try {
            // The engine prints the value only for an outermost evaluation whose output is shown.
            kernel->Evaluate(expression, result, nested || parser->IsSystemOutputSuppressed());
        } catch (const OdError&) {
            result = Item(OdResBuf::kRtError);
        } catch (const std::bad_alloc&) {
            result = Item(OdResBuf::kRtError);
            PrintLine(Tr("Out of memory"), document);
        }
        PushHistoryCommand(nullptr);
        // A script's expression that ends in an error (a (load) of a file that cannot be read or
        // run) stops the script, naming the error: the rest was written for what it was to do.
        if (!result.isNull() && result->restype() == OdResBuf::kRtError && IsRunningScriptParser(parser))
            FxStopScript(LispFailure(expression, kernel->LastError()));
    }
    if (!result.isNull() && result->restype() == OdResBuf::kRtCancel) {
        result = Item(OdResBuf::kRtNone);
        FireLispCancelled(context);
    }
    FireLispEnded(context);
}

void CFxCommandParser::FireLispWillStart(CFxCommandContext* context, const CFxString& expression) {
    if (OdEditorImpl* editor = Editor())
        editor->fire_lispWillStart(context, expression.toOdString());
}

void CFxCommandParser::FireLispEnded(CFxCommandContext* context) {
    if (OdEditorImpl* editor = Editor())
        editor->fire_lispEnded(context);
}

void CFxCommandParser::FireLispCancelled(CFxCommandContext* context) {
    if (OdEditorImpl* editor = Editor())
        editor->fire_lispCancelled(context);
}
