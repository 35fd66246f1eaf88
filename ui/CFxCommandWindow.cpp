#include "CFxCommandWindow.h"

#include "FxEchoLine.h"
#include "FxHistoryLayout.h"
#include "FxHistoryLines.h"
#include "FxHistoryLine.h"

#include "CFxCommandLine.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainWindowImpl.h"
#include "CFxOptionToolBar.h"
#include "CFxMenu.h"
#include "CFxDocumentWindowManager.h"
#include "CFxOutputWindow.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "FxSheetCommand.h"
#include "FxRunCommand.h"
#include "FxShellCommand.h"
#include "OdEdCommand.h"
#include "OdEditor.h"
#include "OdRxInit.h"
#include "FxServiceParts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QtMath>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

std::map<CFxDocument*, CFxString> CFxCommandWindow::s_prompts;
std::map<CFxDocument*, CFxString> CFxCommandWindow::s_inputTexts;

namespace {

// A running script and a command sent by another program write their output alike: collected,
// and shown a few times a second.
bool ScriptOrSentCommandRuns() {
    return IsAnyScriptRunning() || IsSentCommandRunning();
}

// LASTPROMPT holds at most this many characters of a line.
constexpr int kLastPromptLength = 32767;
const char16_t kCheckCommand[] = u"_CHECK";

CFxSettings* ProfileSettings() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSettings() : nullptr;
}

CFxCommandWindow* MainCommandWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? dynamic_cast<CFxCommandWindow*>(frame->GetCommandWindow()) : nullptr;
}

const CFxString kWindowGroup(u"window");
const CFxString kTextWindowGeometryKey(u"second_cmdwnd_geometry");

// A colour stored as 0x00BBGGRR.
QColor ColorFromPreference(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, 255);
}

bool IsCheckCommand(const OdEdCommand* command) {
    return command && CFxString(command->globalName()) == CFxString(kCheckCommand);
}

QString PlainToHtml(const QString& plain) {
    return CFxString(plain).EncodeHTML().toQString();
}

QString HtmlToPlain(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

} // namespace

CFxCommandWindow::CFxCommandWindow(bool isTextWindow, QWidget* parent)
    : QWidget(parent), input(new CFxCommandLine(this)), output(new CFxOutputWindow(this)),
      m_isTextWindow(isTextWindow), m_emptyHistory(new QTextDocument(this)) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CFxCommandWindow"));
    resize(607, 335);
    setMinimumSize(320, 70);
    setWindowTitle(tr("Command Window"));
    input->setObjectName(QStringLiteral("input"));
    input->setGeometry(10, 293, 581, 31);
    input->setContextMenuPolicy(Qt::NoContextMenu);
    input->setAcceptDrops(false);
    input->setFrameShape(QFrame::NoFrame);
    input->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    input->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    input->setUndoRedoEnabled(false);
    input->setAcceptRichText(false);
    output->setObjectName(QStringLiteral("output"));
    output->setGeometry(10, 10, 581, 271);
    output->setFocusPolicy(Qt::ClickFocus);
    output->setAcceptDrops(false);
    setEnabled(false);

    output->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    output->setAcceptRichText(false);
    output->setReadOnly(false);
    output->setUndoRedoEnabled(false);
    output->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    output->setLineWrapMode(QTextEdit::WidgetWidth);
    output->setDocument(m_emptyHistory);
    output->SetCommandLine(input);
    input->SetTextWindowMode(isTextWindow);

    for (QWidget* pane : {static_cast<QWidget*>(input), static_cast<QWidget*>(output)}) {
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(pane, &QWidget::customContextMenuRequested, this, &CFxCommandWindow::DisplayContextMenu);
    }
    if (isTextWindow) {
        setFocusProxy(input);
        // A window of its own: the main window's function keys do not reach it.
        CFxDocumentWindowManager::InstallShortcuts(this);
    } else {
        if (CFxDocumentManager* documents = FxDocumentManager())
            documents->AddReactor(static_cast<OdStaticRxObject<CFxDocumentManagerReactor>*>(this));
        if (OdEditor* editor = odedEditor())
            editor->addReactor(static_cast<OdStaticRxObject<CFxEditorReactor>*>(this));
        if (CFxSettings* settings = ProfileSettings()) {
            settings->Open();
            m_textWindowGeometry = settings->GetBytes(kWindowGroup, kTextWindowGeometryKey);
            settings->Close();
        }
    }
    setAttribute(Qt::WA_QuitOnClose, false);
    ApplyDisplayPreferences();
    LayoutPanes();
}

CFxCommandWindow::~CFxCommandWindow() {
    if (m_isTextWindow) {
        if (CFxCommandWindow* window = MainCommandWindow(); window && window != this)
            window->m_textWindowGeometry = saveGeometry();
        // The input document belongs to the main instance's command line.
        input->setDocument(new QTextDocument(input));
        return;
    }
    if (CFxDocumentManager* documents = FxDocumentManager())
        documents->RemoveReactor(static_cast<OdStaticRxObject<CFxDocumentManagerReactor>*>(this));
    if (OdEditor* editor = odedEditor())
        editor->removeReactor(static_cast<OdStaticRxObject<CFxEditorReactor>*>(this));
    if (CFxCommandWindow* textWindow = GetTextWindow()) {
        m_textWindowGeometry = textWindow->saveGeometry();
        textWindow->hide();
        delete textWindow;
    }
    if (CFxSettings* settings = ProfileSettings()) {
        settings->Open();
        settings->SetBytes(kWindowGroup, kTextWindowGeometryKey, m_textWindowGeometry);
        settings->Close();
    }
    s_prompts.clear();
    s_inputTexts.clear();
}

// ---------------------------------------------------------------------------------------------
// Output

void CFxCommandWindow::WriteOutput(const CFxString& text, CFxDocument* document) {
    if (!document)
        document = m_document;
    if (document != m_document)
        EndScriptDeferral();
    else
        BeginScriptDeferral();
    const CFxString& typedText = InputTextOf(document);
    // Nothing written into a collected prompt with nothing typed leaves it as it is: a script
    // writes such empty output at every request.
    if (text.isEmpty() && typedText.isEmpty() && m_deferred)
        return;
    if (m_deferred && document == m_document && typedText.isEmpty() && WriteCollectedOutput(text))
        return;
    const QString html = text.toQString();
    QString working = (m_deferred ? m_pendingPrompt : GetPrompt(document)).toQString();
    // An entry taken from the line (ended by Enter) that nobody echoed before this output ends the
    // line stays in the history after its prompt, so that typed answers are not lost. An echo
    // arrives without a line end and clears the entry first.
    if (!typedText.isEmpty()) {
        const QString typed = typedText.toQString();
        if (typed.endsWith(QLatin1Char('\n')) &&
            (html.contains(QLatin1Char('\n')) || html.contains(QLatin1Char('\r'))))
            working += PlainToHtml(typed.trimmed());
    }
    working += html;
    bool emitted = false;
    QString line =
        QString::fromStdU16String(SplitOutput(working.toStdU16String(), [&](const std::u16string& done) {
            EmitOutputLine(CFxString(FxCutEchoLine(QString::fromStdU16String(done))), document);
            emitted = true;
        }));
    const int inputHeight = input->height();
    // Output closes the line the user was typing, but for a line typed ahead while the last entry
    // was still being taken (keys given faster than the requests ask): that stays after the new
    // prompt, so that no key is lost.
    const QString typedNow = InputTextOf(document).toQString();
    const bool typedAhead = document == m_document && input->IsTypedAhead() && !typedNow.isEmpty() &&
                            !typedNow.contains(QLatin1Char('\n'));
    input->OutputWritten();
    if (!typedNow.isEmpty() && !typedAhead) {
        if (m_deferred) {
            m_pendingInput = CFxString();
            UpdateDeferred();
        } else {
            SetInputText(CFxString(), true, document);
        }
    }
    line = FxCutEchoLine(line);
    if (m_deferred) {
        m_pendingPrompt = CFxString(line);
        UpdateDeferred();
        return;
    }
    SetPrompt(CFxString(line), document);
    if (typedAhead)
        SetInputText(CFxString(PlainToHtml(typedNow)), true, document);
    SchedulePaint(!emitted && input->height() == inputHeight ? static_cast<QWidget*>(input) : this);
}

// Output collected while nothing is typed, as WriteOutput splits it, on the text's own code units:
// a script writes a prompt and an echo several times for each of its lines. False for a text
// long enough to need cutting, which the general path does.
bool CFxCommandWindow::WriteCollectedOutput(const CFxString& text) {
    const std::u16string& prompt = m_pendingPrompt.str();
    if (prompt.size() + text.str().size() > size_t(kMaxEchoLineLength))
        return false;
    m_pendingPrompt = CFxString(SplitOutput(prompt + text.str(), [this](const std::u16string& line) {
        EmitOutputLine(CFxString(line), m_document);
    }));
    UpdateDeferred();
    return true;
}

// The line being written runs from lineStart to the next line end; a carriage return starts it
// again at the next character (also across calls), and is itself no part of it. Each ended line,
// its trailing blanks dropped, goes to `ended` unless empty; the unended rest is given back.
std::u16string CFxCommandWindow::SplitOutput(const std::u16string& working,
                                             const std::function<void(const std::u16string&)>& ended) {
    size_t lineStart = 0;
    auto lineUpTo = [&](size_t end) {
        std::u16string line = working.substr(lineStart, end - lineStart);
        line.erase(std::remove(line.begin(), line.end(), u'\r'), line.end());
        return line;
    };
    for (size_t i = 0; i < working.size(); ++i) {
        const char16_t unit = working[i];
        if (unit == u'\n') {
            std::u16string line = lineUpTo(i);
            line.erase(line.find_last_not_of(u' ') + 1);
            if (!line.empty())
                ended(line);
            lineStart = i + 1;
            m_lineReset = false;
        } else if (unit == u'\r') {
            m_lineReset = true;
        } else {
            if (m_lineReset)
                lineStart = i;
            m_lineReset = false;
        }
    }
    return lineUpTo(working.size());
}

// Output is painted with the next turn of the event loop (a command that keeps the loop busy
// shows it at its next poll for Escape), and no more often than the screen refreshes: a client
// sending one command per call, or a drawing's commands run one after another, would otherwise
// paint the window, and with it the drawing beside it, for every line written.
void CFxCommandWindow::SchedulePaint(QWidget* widget) {
    if (!m_lastPaintRequest.isValid() || m_lastPaintRequest.elapsed() >= kOutputPaintIntervalMs) {
        m_lastPaintRequest.start();
        widget->update();
        return;
    }
    if (std::find(m_paintPending.begin(), m_paintPending.end(), widget) == m_paintPending.end())
        m_paintPending.emplace_back(widget);
    if (!m_paintTimer) {
        m_paintTimer = new QTimer(this);
        m_paintTimer->setSingleShot(true);
        connect(m_paintTimer, &QTimer::timeout, this, &CFxCommandWindow::OnPaintTimer);
    }
    if (!m_paintTimer->isActive())
        m_paintTimer->start(int(std::max<qint64>(0, kOutputPaintIntervalMs - m_lastPaintRequest.elapsed())));
}

void CFxCommandWindow::OnPaintTimer() {
    m_lastPaintRequest.start();
    for (const QPointer<QWidget>& widget : m_paintPending)
        if (widget)
            widget->update();
    m_paintPending.clear();
}

int CFxCommandWindow::HistoryLineLimit() {
    CFxPreferencesDisplay* display = FxShellDisplayPreferences();
    const int lines = display ? display->GetHistoryLines() : kDefaultHistoryLines;
    return qBound(kMinHistoryLines, lines, kMaxHistoryLines);
}

void CFxCommandWindow::EmitOutputLine(const CFxString& line, CFxDocument* document) {
    if (line.isEmpty())
        return;
    for (CFxCommandWindow* window : {this, GetTextWindow()}) {
        if (!window)
            continue;
        if (window->m_deferred) {
            // The history keeps no more than its limit of these once they are shown.
            std::vector<CFxString>& pending = window->m_pendingLines;
            if (int(pending.size()) >= 2 * HistoryLineLimit())
                pending.erase(pending.begin(), pending.begin() + pending.size() / 2);
            pending.push_back(line);
            window->UpdateDeferred();
        } else {
            window->AppendOutputLine(line, document);
        }
    }
}

// The line arrives as HTML; LASTPROMPT keeps the text the user reads.
void CFxCommandWindow::SetLastPrompt(const CFxString& line) const {
    if (CFxHostAppServicesImpl* host = FxHostAppServices())
        host->setLASTPROMPT(CFxString(HtmlToPlain(line.toQString()).left(kLastPromptLength)).toOdString());
}

void CFxCommandWindow::AppendOutputLine(const CFxString& line, CFxDocument* document) {
    AppendOutputLines({line}, document);
}

// The main instance writes into the document's history; the text window shows the same text.
void CFxCommandWindow::AppendOutputLines(const std::vector<CFxString>& lines, CFxDocument* document) {
    if (lines.empty())
        return;
    if (!document)
        document = m_document;
    if (!m_deferred)
        SetLastPrompt(lines.back());
    if (!m_isTextWindow) {
        // A drawing not shown keeps its lines in its own history, to be seen when it is shown.
        QTextDocument* history = document == m_document ? output->document() : HistoryOf(document);
        if (history) {
            // The first line goes into the empty block of an empty history, else into a new one.
            const bool empty = history->isEmpty();
            const int linesBefore = empty ? 0 : FxHistoryLineCount(history);
            const int firstBlock = empty ? 0 : history->blockCount();
            QTextCursor cursor(history);
            cursor.movePosition(QTextCursor::End);
            cursor.beginEditBlock();
            for (const CFxString& line : lines) {
                if (!history->isEmpty() || cursor.position() > 0 || &line != &lines.front())
                    cursor.insertBlock();
                InsertLine(cursor, line.toQString());
            }
            FxHistoryLinesAppended(history, linesBefore, firstBlock);
            TrimHistory(history);
            cursor.endEditBlock();
            if (history == output->document()) {
                output->setTextCursor(cursor);
                output->ensureCursorVisible();
            }
        }
    }
    ScrollOutputToEnd();
}

// A line of plain text or of the prompts' own few tags goes in as formatted text; only other
// markup is parsed as HTML.
void CFxCommandWindow::InsertLine(QTextCursor& cursor, const QString& line) {
    if (!FxInsertMarkedLine(cursor, line))
        cursor.insertHtml(line);
}

// The history keeps the newest lines up to its limit, counted as the person reads them: the oldest
// go first.
void CFxCommandWindow::TrimHistory(QTextDocument* history) {
    FxTrimHistoryLines(history, HistoryLineLimit());
}

void CFxCommandWindow::ScrollOutputToEnd() {
    QScrollBar* bar = output->verticalScrollBar();
    if (bar->isVisible())
        bar->setValue(bar->maximum());
}

void CFxCommandWindow::WriteMessage(const CFxString& text, CFxDocument* document) {
    if (!document)
        document = m_document;
    if (!document)
        return;
    const CFxString prompt = ShownPrompt(document);
    // A message between the prompt and the entry being typed (a notice of a paint, a switch's
    // echo) brings the same prompt back, which the entry still answers: what the person typed so
    // far stays on the line after it.
    const QString typing = InputTextOf(document).toQString();
    WriteOutput(text, document);
    WriteOutput(prompt, document);
    if (!m_deferred && !typing.isEmpty() && !typing.contains(QLatin1Char('\n')) &&
        InputTextOf(document).isEmpty())
        SetInputText(CFxString(PlainToHtml(typing)), true, document);
}

// ---------------------------------------------------------------------------------------------
// Prompt and input

CFxString& CFxCommandWindow::GetPrompt(CFxDocument* document) {
    auto it = s_prompts.find(document);
    if (it == s_prompts.end())
        it = s_prompts.emplace(document, FirstPrompt(document)).first;
    return it->second;
}

CFxString CFxCommandWindow::ShownPrompt(CFxDocument* document) {
    return m_deferred && document == m_document ? m_pendingPrompt : GetPrompt(document);
}

CFxString CFxCommandWindow::FirstPrompt(CFxDocument* document) {
    CFxHostAppServicesImpl* host = FxHostAppServices();
    const CFxString name = host ? CFxString(host->getCMDLNTEXT()) : CFxString();
    // Without a CMDLNTEXT a drawing's first prompt is empty: a bare ": " would stay in the
    // history as a line of its own once the idle prompt is written. With no drawing the line
    // still reads as the idle prompt, so that NEW and OPEN are seen to be typeable.
    CFxString prompt = name.isEmpty() ? CFxString() : name + CFxString(u": ");
    if (!document && prompt.isEmpty())
        prompt = CFxString(u"Command: ");
    return prompt;
}

CFxString& CFxCommandWindow::InputTextOf(CFxDocument* document) {
    return s_inputTexts[document];
}

void CFxCommandWindow::SetPrompt(const CFxString& text, CFxDocument* document) {
    if (!document)
        document = m_document;
    if (!m_isTextWindow)
        s_prompts[document] = text;
    if (document == m_document)
        input->SetPrompt(text.toQString());
    LayoutPanes();
    // The option toolbar shows the keywords of the prompt just set.
    if (auto* frame = dynamic_cast<CFxMainWindowImpl*>(FxShellMainWindow())) {
        if (CFxOptionToolBar* options = frame->GetOptionToolBar())
            options->UpdateOptions();
    }
}

void CFxCommandWindow::SetInputText(const CFxString& text, bool blockSignals, CFxDocument* document) {
    if (!document)
        document = m_document;
    // The stored input is plain text, as the command line stores what is typed.
    if (!m_isTextWindow)
        s_inputTexts[document] = CFxString(HtmlToPlain(text.toQString()));
    if (document == m_document)
        input->SetInputHtml(text.toQString(), blockSignals);
}

void CFxCommandWindow::RestoreInputText(const CFxString& html, bool blockSignals, CFxDocument* document) {
    if (m_deferred) {
        m_pendingInput = html;
        update();
        return;
    }
    SetInputText(html, blockSignals, document);
}

// The command line keeps what is typed after the prompt as the document's input text.
void CFxCommandWindow::StoreInputText(const CFxString& text, CFxDocument* document) {
    if (!document)
        document = m_document;
    s_inputTexts[document] = text;
}

// An entry already ended by Enter belongs to the parser it went to: only a partly typed line is
// taken.
CFxString CFxCommandWindow::TakeTypedLine(CFxDocument* document) {
    if (!document)
        document = m_document;
    const CFxString typed = InputTextOf(document);
    if (typed.isEmpty() || typed.toQString().contains(QLatin1Char('\n')))
        return CFxString();
    if (document == m_document && m_deferred) {
        m_pendingInput = CFxString();
        s_inputTexts[document] = CFxString();
        UpdateDeferred();
    } else {
        SetInputText(CFxString(), true, document);
    }
    return typed;
}

void CFxCommandWindow::GiveBackTypedLine(const CFxString& text, CFxDocument* document) {
    if (!document)
        document = m_document;
    const QString since = InputTextOf(document).toQString();
    if (text.isEmpty() || since.contains(QLatin1Char('\n')))
        return;
    const QString whole = text.toQString() + since;
    // Blanks stay as typed: HTML would fold a run of them into one.
    const CFxString html(PlainToHtml(whole).replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
    if (document == m_document && m_deferred) {
        m_pendingInput = html;
        s_inputTexts[document] = CFxString(whole);
        UpdateDeferred();
    } else {
        SetInputText(html, true, document);
    }
}

// ---------------------------------------------------------------------------------------------
// Documents

QTextDocument* CFxCommandWindow::HistoryOf(CFxDocument* document) {
    auto* impl = dynamic_cast<CFxDocumentImpl*>(document);
    return impl ? impl->GetHistoryTextDocument() : nullptr;
}

void CFxCommandWindow::AttachHistoryDocument(CFxDocument* document) {
    QTextDocument* history = HistoryOf(document);
    if (!history)
        history = m_emptyHistory;
    // A history shown again keeps its lines laid out unless its font or the width changed.
    FxInstallHistoryLayout(history);
    if (history->defaultFont() != font())
        history->setDefaultFont(font());
    output->setDocument(history);
    output->setTabStopDistance(CFxOutputWindow::kTabStopWidth);
    output->verticalScrollBar()->setValue(output->verticalScrollBar()->maximum());
}

// What was written while no drawing was shown (a notice of start-up, given before the first
// drawing exists) goes on at the top of the history of the drawing shown next: the person at the
// window reads it there, instead of losing it with the empty history. The last line written
// stays open on the command line until more output follows; unless it is the idle prompt, it is
// carried too.
void CFxCommandWindow::CarryLinesWithoutDocument(CFxDocument* document) {
    QTextDocument* history = HistoryOf(document);
    if (m_isTextWindow || !history)
        return;
    const QString open = FxCutEchoLine(GetPrompt(nullptr).toQString()).trimmed();
    if (!open.isEmpty() && open != FirstPrompt(nullptr).toQString().trimmed()) {
        AppendOutputLine(CFxString(open), nullptr);
        s_prompts.erase(nullptr);
    }
    if (m_emptyHistory->isEmpty())
        return;
    QTextCursor cursor(history);
    cursor.movePosition(QTextCursor::Start);
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(m_emptyHistory));
    if (!history->isEmpty())
        cursor.insertBlock();
    TrimHistory(history);
    cursor.endEditBlock();
    m_emptyHistory->clear();
}

// Without a drawing the line still takes commands, so that NEW and OPEN can be typed.
void CFxCommandWindow::ShowNoDocument() {
    // What a script wrote for a drawing that is gone is not shown anywhere.
    if (m_scriptDeferral) {
        m_scriptDeferral = false;
        m_deferred = false;
        m_scriptFlushTimer->stop();
        m_pendingLines.clear();
        m_pendingPrompt = m_pendingInput = CFxString();
    }
    // Leaving a drawing starts the empty history anew; told again that none is shown, the window
    // keeps what was written meanwhile, for the drawing shown next.
    if (m_document)
        m_emptyHistory->clear();
    m_document = nullptr;
    output->setDocument(m_emptyHistory);
    s_inputTexts.erase(nullptr);
    s_prompts.erase(nullptr);
    if (!m_deferred) {
        SetPrompt(GetPrompt(nullptr), nullptr);
        SetInputText(CFxString(), true, nullptr);
    }
    setEnabled(true);
}

void CFxCommandWindow::ShowDocument(CFxDocument* document) {
    if (document != m_document)
        EndScriptDeferral();
    if (CFxCommandWindow* textWindow = GetTextWindow())
        textWindow->ShowDocument(document);
    if (!document) {
        ShowNoDocument();
        return;
    }
    if (document == m_document)
        return;
    if (!m_document)
        CarryLinesWithoutDocument(document);
    m_document = document;
    AttachHistoryDocument(document);
    const CFxString prompt = GetPrompt(document);
    const CFxString inputText = InputTextOf(document);
    if (m_deferred) {
        m_pendingPrompt = prompt;
        m_pendingInput = CFxString(PlainToHtml(inputText.toQString()));
        update();
    } else {
        SetPrompt(prompt, document);
        SetInputText(CFxString(PlainToHtml(inputText.toQString())), true, document);
    }
    setEnabled(true);
}

void CFxCommandWindow::ShowCurrentDocument() {
    if (CFxDocument* active = ACTIVE_DOCUMENT(); active && active != m_document)
        ShowDocument(active);
}

void CFxCommandWindow::PushInputState(CFxDocument* document) {
    m_documentStack.push_back(document);
}

// A drawing's initialization ends: the window shows the drawing it showed before, unless another
// became active meanwhile (a start-up script that opened a drawing goes on in that one).
void CFxCommandWindow::PopInputState() {
    if (m_documentStack.empty())
        return;
    m_documentStack.pop_back();
    if (m_documentStack.empty())
        return;
    CFxDocument* shown = ACTIVE_DOCUMENT();
    if (!shown)
        shown = m_documentStack.back();
    if (shown != m_document)
        ShowDocument(shown);
}

void CFxCommandWindow::DocumentCreateStarted(CFxDocument* document) {
    ShowDocument(document);
    m_pendingPrompt = GetPrompt(document);
}

void CFxCommandWindow::DocumentActivated(CFxDocument* document) {
    ShowDocument(document);
}

void CFxCommandWindow::DocumentDestroyed(CFxDocument* document, const CFxString&) {
    s_prompts.erase(document);
    s_inputTexts.erase(document);
    m_documentStack.erase(std::remove(m_documentStack.begin(), m_documentStack.end(), document),
                          m_documentStack.end());
    CFxDocumentManager* documents = FxDocumentManager();
    // Until the next drawing is activated the window must not keep a destroyed drawing's text.
    const bool othersRemain = documents && documents->GetDocumentCount() > 0;
    if (othersRemain && document != m_document)
        return;
    if (CFxCommandWindow* textWindow = GetTextWindow())
        textWindow->ShowNoDocument();
    ShowNoDocument();
}

// A drawing that did not open was shown while it opened (the drawing named at start-up): what it
// said (why it did not open, "Opening … was cancelled.") goes on in what the window shows next,
// instead of going with it.
void CFxCommandWindow::DocumentCreateCanceled(CFxDocument* document) {
    QTextDocument* history = document && document == m_document ? HistoryOf(document) : nullptr;
    const QTextDocumentFragment said =
        history && !history->isEmpty() ? QTextDocumentFragment(history) : QTextDocumentFragment();
    CFxDocumentManager* documents = FxDocumentManager();
    ShowDocument(documents ? documents->GetActiveDocument() : nullptr);
    if (!said.isEmpty() && !m_isTextWindow) {
        QTextCursor cursor(output->document());
        cursor.movePosition(QTextCursor::End);
        if (!output->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertFragment(said);
        TrimHistory(output->document());
    }
    if (m_deferred) {
        m_deferred = false;
        FlushDeferredOutput();
    }
}

void CFxCommandWindow::DatabaseAttached(CFxDocument*) {
    if (m_deferred) {
        m_deferred = false;
        FlushDeferredOutput();
    }
}

// ---------------------------------------------------------------------------------------------
// The check command's output is collected and shown when the window paints.

void CFxCommandWindow::commandWillStart(OdEdCommand* command, OdEdCommandContext*) {
    if (IsCheckCommand(command))
        m_deferred = true;
}

void CFxCommandWindow::EndDeferral(OdEdCommand* command) {
    if (!IsCheckCommand(command) || !m_deferred)
        return;
    m_deferred = false;
    FlushDeferredOutput();
}

void CFxCommandWindow::commandEnded(OdEdCommand* command, OdEdCommandContext*) {
    EndDeferral(command);
}

void CFxCommandWindow::commandCancelled(OdEdCommand* command, OdEdCommandContext*) {
    EndDeferral(command);
}

void CFxCommandWindow::commandFailed(OdEdCommand* command, OdEdCommandContext*) {
    EndDeferral(command);
}

void CFxCommandWindow::FlushDeferredOutput() {
    if (!m_document)
        return;
    // Shown through the plain paths: the pending text must not be deferred again.
    const bool deferred = m_deferred;
    m_deferred = false;
    // The prompt first: setting it replaces the whole line, the input then follows it.
    SetPrompt(m_pendingPrompt, m_document);
    SetInputText(m_pendingInput, true, m_document);
    // Lines the history would trim at once are not put in. Every pending line is newer than the
    // history's, so when they alone fill it the history's own lines go before them: the oldest
    // lines go first, never lines from the middle.
    const size_t limit = size_t(HistoryLineLimit());
    if (m_pendingLines.size() >= limit) {
        m_pendingLines.erase(m_pendingLines.begin(), m_pendingLines.end() - limit);
        if (!m_isTextWindow)
            output->document()->clear();
    }
    AppendOutputLines(m_pendingLines, m_document);
    m_deferred = deferred;
    m_pendingInput = CFxString();
    m_pendingLines.clear();
    if (!m_deferred)
        m_pendingPrompt = CFxString();
}

// ---------------------------------------------------------------------------------------------
// While a script runs, its output is collected and shown with the next paint or tick of the flush
// timer: a script writes prompts and lines thousands of times a second, and showing each at once
// would cost far more than running the commands. So is that of commands sent by another program,
// which arrive as fast, one call each; the first tick after the calls stop shows the rest.

void CFxCommandWindow::BeginScriptDeferral() {
    if (m_deferred || m_isTextWindow || !m_document || !isVisible() || !ScriptOrSentCommandRuns())
        return;
    m_pendingPrompt = GetPrompt(m_document);
    m_pendingInput = CFxString(PlainToHtml(InputTextOf(m_document).toQString()));
    m_deferred = true;
    m_scriptDeferral = true;
    if (!m_scriptFlushTimer) {
        m_scriptFlushTimer = new QTimer(this);
        m_scriptFlushTimer->setInterval(kScriptFlushIntervalMs);
        connect(m_scriptFlushTimer, &QTimer::timeout, this, &CFxCommandWindow::OnScriptFlushTimer);
    }
    m_scriptFlushTimer->start();
}

void CFxCommandWindow::EndScriptDeferral() {
    if (!m_scriptDeferral)
        return;
    m_scriptDeferral = false;
    if (m_scriptFlushTimer)
        m_scriptFlushTimer->stop();
    if (m_deferred) {
        m_deferred = false;
        FlushDeferredOutput();
    }
}

void CFxCommandWindow::OnScriptFlushTimer() {
    if (!ScriptOrSentCommandRuns()) {
        EndScriptDeferral();
        return;
    }
    if (m_deferred)
        FlushDeferredOutput();
}

void CFxCommandWindow::FlushScriptOutput() const {
    auto* self = const_cast<CFxCommandWindow*>(this);
    if (self->m_scriptDeferral && self->m_deferred)
        self->FlushDeferredOutput();
}

bool CFxCommandWindow::event(QEvent* event) {
    return QWidget::event(event);
}

// A script's output waits for the flush timer; the check command's shows with the next paint.
void CFxCommandWindow::paintEvent(QPaintEvent* event) {
    if (m_scriptDeferral && !ScriptOrSentCommandRuns())
        EndScriptDeferral();
    if (m_deferred && !m_scriptDeferral)
        FlushDeferredOutput();
    QWidget::paintEvent(event);
}

// Once the script has ended, the paint this asks for ends its deferral too, so that the idle
// prompt shows before anything is typed.
void CFxCommandWindow::UpdateDeferred() {
    if (!m_scriptDeferral || !ScriptOrSentCommandRuns())
        update();
}

void CFxCommandWindow::EndFinishedScriptDeferral() {
    if (m_scriptDeferral && !ScriptOrSentCommandRuns())
        EndScriptDeferral();
}

void CFxCommandWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!m_isTextWindow)
        return;
    if (CFxCommandWindow* window = MainCommandWindow(); window && window != this)
        window->RelayoutHistory();
}

void CFxCommandWindow::RelayoutHistory() {
    QTextDocument* history = output->document();
    if (!history)
        return;
    history->setTextWidth(output->viewport()->width());
    output->verticalScrollBar()->setValue(output->verticalScrollBar()->maximum());
}

void CFxCommandWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutPanes();
}

// ---------------------------------------------------------------------------------------------
// Layout, text window, state

void CFxCommandWindow::LayoutPanes() {
    int textHeight = 0;
    QTextDocument* text = input->document();
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        if (QTextLayout* layout = block.layout())
            textHeight = int(textHeight + layout->boundingRect().height());
    const QString typed = input->CurrentInputText();
    if (!typed.endsWith(QStringLiteral("<br>")) && !typed.endsWith(QLatin1Char('\n'))) {
        const int h = qMin(height(), textHeight);
        input->setGeometry(0, height() - h, width(), h);
        output->setGeometry(0, 0, width(), height() - h);
    }
    if (CFxCommandWindow* textWindow = GetTextWindow(); textWindow && textWindow != this)
        textWindow->LayoutPanes();
}

QSize CFxCommandWindow::sizeHint() const {
    const int line = QFontMetrics(font()).lineSpacing();
    const int margins = 2 * qCeil(output->document()->documentMargin());
    const int outputHeight = kDefaultOutputLines * line + margins + 2 * output->frameWidth();
    const int inputHeight = line + margins + 2 * input->frameWidth();
    return QSize(QWidget::sizeHint().width(), outputHeight + inputHeight);
}

QTextEdit* CFxCommandWindow::GetTextWindowCommandLine() {
    if (m_isTextWindow)
        return input;
    CFxCommandWindow* textWindow = GetTextWindow();
    return textWindow ? textWindow->input : nullptr;
}

void CFxCommandWindow::ShowTextWindow(bool show) {
    if (m_isTextWindow)
        return;
    CFxCommandWindow* textWindow = GetTextWindow();
    if (!textWindow) {
        if (!show)
            return;
        textWindow = new CFxCommandWindow(true, nullptr);
        textWindow->setWindowTitle(tr("Text Window"));
        textWindow->ShowDocument(m_document);
        // Only the main line runs what is typed into the shared text: the text window's line was
        // made a sharing line when it was built and must not connect to this document again, or
        // every entry would be run twice.
        textWindow->input->setDocument(input->document());
        textWindow->input->moveCursor(QTextCursor::End);
        // Its line edits the same text; the prompt bounds come along.
        input->SetPrompt(input->GetPrompt());
        input->SetInputHtml(InputTextOf(m_document).toQString(), true);
        textWindow->LayoutPanes();
        m_textWindowHandle = textWindow;
    }
    if (!show) {
        m_textWindowGeometry = textWindow->saveGeometry();
        const bool hadKeyboard = textWindow->isActiveWindow();
        textWindow->hide();
        RelayoutHistory();
        // The keys go back to the program's window, as they came from it.
        if (hadKeyboard)
            window()->activateWindow();
        return;
    }
    if (!m_textWindowGeometry.isEmpty() && textWindow->isHidden())
        textWindow->restoreGeometry(m_textWindowGeometry);
    if (textWindow->windowState() & Qt::WindowMaximized)
        textWindow->showMaximized();
    else
        textWindow->showNormal();
    textWindow->activateWindow();
    textWindow->setEnabled(true);
    textWindow->setFocus();
    textWindow->output->verticalScrollBar()->setValue(textWindow->output->verticalScrollBar()->maximum());
}

bool CFxCommandWindow::IsTextWindowFocused() const {
    CFxCommandWindow* textWindow = GetTextWindow();
    return textWindow && textWindow->isVisible() && textWindow->isActiveWindow();
}

void CFxCommandWindow::ClearOutput() {
    output->clear();
}

int CFxCommandWindow::GetCommandWindowState(CFxCommandWindowStateRecord* state) const {
    state->visible = isVisible();
    state->textWindowVisible = false;
    state->visibleLines = output->GetVisibleLineCount();
    state->textWindowVisibleLines = -1;
    if (CFxCommandWindow* textWindow = GetTextWindow()) {
        state->textWindowVisible = textWindow->isVisible();
        state->textWindowVisibleLines = textWindow->output->GetVisibleLineCount();
    }
    return 5100; // RTNORM
}

void CFxCommandWindow::GetState(CFxCommandWindowState& state) const {
    CFxCommandWindowStateRecord record;
    GetCommandWindowState(&record);
    state = CFxCommandWindowState();
    const QWidget* palette = parentWidget();
    state.visible = palette ? palette->isVisible() : record.visible;
    state.floating = palette && palette->isWindow();
    state.textWindowVisible = record.textWindowVisible;
    state.outputLines = record.visibleLines;
}

QString CFxCommandWindow::GetText() const {
    FlushScriptOutput();
    QString text = output->toPlainText();
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    return text + input->toPlainText();
}

void CFxCommandWindow::ApplyDisplayPreferences() {
    CFxPreferencesDisplay* display = FxShellDisplayPreferences();
    if (!display)
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ColorFromPreference(display->GetTextWinBackgrndColor()));
    colours.setColor(QPalette::Text, ColorFromPreference(display->GetTextWinTextColor()));
    QFont textFont;
    textFont.setFamily(display->GetTextFont().toQString());
    if (display->GetTextFontSize() > 0)
        textFont.setPointSize(display->GetTextFontSize());
    textFont.setWeight(50);
    textFont.setBold(false);
    textFont.setItalic(false);
    textFont.setUnderline(false);
    textFont.setStrikeOut(false);
    setFont(textFont);
    setPalette(colours);
    if (CFxCommandWindow* textWindow = GetTextWindow(); textWindow && textWindow != this) {
        textWindow->input->setPalette(colours);
        textWindow->output->setPalette(colours);
        textWindow->setFont(textFont);
    }
}

// ---------------------------------------------------------------------------------------------
// Context menu and actions

void CFxCommandWindow::DisplayContextMenu(const QPoint& pos) {
    auto* pane = qobject_cast<QWidget*>(sender());
    if (!pane)
        return;
    auto* menu = new CFxMenu(FxShellMainWindow());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selection = output->textCursor().hasSelection();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    struct Entry {
        const char* label;
        void (CFxCommandWindow::*slot)();
        bool enabled;
    };
    const Entry entries[] = {
        {QT_TR_NOOP("Copy"), &CFxCommandWindow::OnCopy, selection},
        {QT_TR_NOOP("Copy History"), &CFxCommandWindow::OnCopyHistory, !output->toPlainText().isEmpty()},
        {QT_TR_NOOP("Paste"), &CFxCommandWindow::OnPaste, clip && clip->hasText()},
        {QT_TR_NOOP("Paste into command"), &CFxCommandWindow::OnPasteToCmd, selection},
        {nullptr, nullptr, true},
        {QT_TR_NOOP("Options..."), &CFxCommandWindow::OnOptions, true},
        {QT_TR_NOOP("Drafting Options..."), &CFxCommandWindow::OnDSettings, true},
    };
    for (const Entry& entry : entries) {
        if (!entry.label) {
            menu->addSeparator();
            continue;
        }
        auto* action = new QAction(tr(entry.label), this);
        action->setToolTip(action->text());
        action->setEnabled(entry.enabled);
        connect(action, &QAction::triggered, this, entry.slot);
        connect(menu, &QObject::destroyed, action, &QObject::deleteLater);
        menu->addAction(action);
    }
    menu->popup(pane->mapToGlobal(pos));
}

namespace {

// The definition an action of the customization runs. The action carries only an address: the
// definition counts only while the UI manager still holds it, so an action that outlived a
// reloaded customization runs nothing.
CFxUIItemDefinition* DefinitionOf(const QAction* action) {
    auto* definition =
        action ? reinterpret_cast<CFxUIItemDefinition*>(action->data().toULongLong()) : nullptr;
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    return definition && ui && ui->HoldsItemDefinition(definition) ? definition : nullptr;
}

void RunDefinition(const QAction* action) {
    CFxUIItemDefinition* definition = DefinitionOf(action);
    if (CFxUIContext* context = definition ? definition->GetContext() : nullptr)
        context->Execute(definition);
}

} // namespace

bool CFxCommandWindow::ClosesDrawingOrProgram(const QAction* action) {
    const CFxUIItemDefinition* definition = DefinitionOf(action);
    return definition && FxIsClosingMacro(definition->GetCommand().toQString());
}

bool CFxCommandWindow::CancelsWhatRuns(const QAction* action) {
    const CFxUIItemDefinition* definition = DefinitionOf(action);
    return definition && FxIsCancellingMacro(definition->GetCommand().toQString());
}

void CFxCommandWindow::OnAcceleratorAction() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    RunDefinition(action);
}

void CFxCommandWindow::OnHorizontalScroll(int) {}

void CFxCommandWindow::OnCopy() {
    output->copy();
}

void CFxCommandWindow::OnCopyHistory() {
    QApplication::clipboard()->setText(output->toPlainText());
}

void CFxCommandWindow::AppendToInput(const QString& text) {
    QTextCursor end = input->textCursor();
    end.movePosition(QTextCursor::End);
    input->setTextCursor(end);
    if (!input->AcceptsMoreInput(text.size()))
        return;
    input->SetInputHtml(CFxString(input->CurrentInputText() + text).EncodeHTML().toQString(), false);
}

void CFxCommandWindow::OnPaste() {
    AppendToInput(QApplication::clipboard()->text());
}

void CFxCommandWindow::OnPasteToCmd() {
    const QString selected = output->textCursor().selection().toPlainText();
    QApplication::clipboard()->setText(selected);
    AppendToInput(selected);
}

void CFxCommandWindow::RunForShownDocument(const char16_t* command) {
    if (m_document)
        FxRunShellCommand(true, m_document, BuildResbufChain(-5002, -5002, 5005, command, 5000));
}

void CFxCommandWindow::OnOptions() {
    RunForShownDocument(u"'_OPTIONS");
}

void CFxCommandWindow::OnDSettings() {
    RunForShownDocument(u"'_DRAFTINGOPTIONS");
}
