#include "CFxCommandLine.h"

#include "CFxCommandOutput.h"
#include "CFxCommandWindow.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxExpressionParserData.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxInputPointManager.h"
#include "CFxMainFrame.h"
#include "CFxOverallWindow.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "CFxUtils.h"
#include "CViRuvavudaHistoryImpl.h"
#include "FxInputRefusal.h"
#include "FxRunCommand.h"
#include "OdError.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace {

enum class KeyAction { Nothing, NoSelectAll, MoveBack, Enter, Home, HistoryBack, HistoryForward };

struct KeyRule {
    int key;
    KeyAction action;
};

// The keys the line handles itself; every other key gets the default editing.
const KeyRule kKeyTable[] = {
    {Qt::Key_A, KeyAction::NoSelectAll},       {Qt::Key_Tab, KeyAction::Nothing},
    {Qt::Key_PageUp, KeyAction::Nothing},      {Qt::Key_PageDown, KeyAction::Nothing},
    {Qt::Key_Backspace, KeyAction::MoveBack},  {Qt::Key_Left, KeyAction::MoveBack},
    {Qt::Key_Return, KeyAction::Enter},        {Qt::Key_Enter, KeyAction::Enter},
    {Qt::Key_Home, KeyAction::Home},           {Qt::Key_Up, KeyAction::HistoryBack},
    {Qt::Key_Down, KeyAction::HistoryForward},
};

const KeyRule* FindKeyRule(int key) {
    for (const KeyRule& rule : kKeyTable) {
        if (rule.key == key)
            return &rule;
    }
    return nullptr;
}

// Plain input as HTML that reads back as the same plain text: HTML would fold runs of blanks and
// turn line breaks into blanks.
QString InputHtml(const QString& plain) {
    QString html = CFxString(plain).EncodeHTML().toQString();
    html.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

CFxCommandOutput* MainFrameCommandWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetCommandWindow() : nullptr;
}

// The drawing view sees the key first; a tracker may take it for itself.
bool ViewTakesKey(CFxDocument* document, QKeyEvent* event) {
    if (CFxOverallWindow* view = CFxOverallWindow::FromWidget(document->GetViewWidget())) {
        // A failing tracker is reported like one of the view's own events; the key goes on.
        try {
            view->ProcessEvent(event);
        } catch (const OdError& error) {
            CFxUserIO::WriteToCommandLine(CFxString("Error: ") + CFxString(error.description()));
        }
    }
    CFxInputPointManager* points = document->GetFxInputPointManager();
    auto* info = dynamic_cast<CFxHitTestInfoImpl*>(points ? points->GetHitTestInfo() : nullptr);
    return info && info->GetSkipKeyboardInput();
}

void RunTypedEntry(CFxDocument* document, const CFxExpressionParserData& options, const CFxString& input) {
    RunCommandVa(true, document, &options, 1000, input.c_str(), 5000);
}

} // namespace

CFxCommandLine::CFxCommandLine(QWidget* parent) : QTextEdit(parent), m_runCommand(RunTypedEntry) {
    connect(document(), &QTextDocument::contentsChanged, this, &CFxCommandLine::OnTextChanged);
    setUndoRedoEnabled(false);
    // The line shows the end of its text; resizing must not report scrolling.
    verticalScrollBar()->blockSignals(true);
}

CFxCommandLine::~CFxCommandLine() {
    // A shared document belongs to the other line and must outlive this one.
    if (m_sharedDocument)
        setDocument(nullptr);
}

void CFxCommandLine::SetTextWindowMode(bool textWindow) {
    m_sharedDocument = textWindow;
    if (textWindow)
        connect(document(), &QTextDocument::contentsChanged, this, &CFxCommandLine::OnTextChanged,
                Qt::UniqueConnection);
}

void CFxCommandLine::SetPrompt(const QString& html) {
    // A drawing writes its idle prompt as it is attached, activated and left idle: the same prompt
    // again, on a line that holds only it, changes nothing and its HTML is not parsed again.
    const QTextCursor cursor = textCursor();
    const bool unchanged = !html.isEmpty() && html == m_prompt && cursor.position() == m_promptPosition &&
                           !cursor.hasSelection() && toPlainText() == m_promptText;
    if (!unchanged) {
        const QSignalBlocker blocker(document());
        clear();
        insertHtml(html);
        m_promptPosition = textCursor().position();
        m_promptText = toPlainText();
        m_promptLength = m_promptText.length();
    }
    m_prompt = html;
    // The text window's line edits the same document; it needs the same prompt bounds.
    CFxCommandOutput* window = MainCommandWindow();
    auto* other = qobject_cast<CFxCommandLine*>(window ? window->GetTextWindowCommandLine() : nullptr);
    if (other && other != this) {
        other->m_promptPosition = m_promptPosition;
        other->m_promptLength = m_promptLength;
        other->m_promptText = m_promptText;
        other->m_prompt = m_prompt;
    }
}

void CFxCommandLine::SetInputText(const QString& html, bool silent) {
    {
        // Only the new text is a change of the input; the empty line in between is not.
        const QSignalBlocker blocker(document());
        clear();
    }
    {
        std::optional<QSignalBlocker> blocker;
        if (silent)
            blocker.emplace(document());
        insertHtml(m_prompt + html);
    }
    if (CFxCommandOutput* window = MainCommandWindow())
        window->UpdateInputLayout();
}

QString CFxCommandLine::CurrentInputText() const {
    if (document()->isEmpty())
        return QString();
    const QString plain = toPlainText();
    if (plain.length() < m_promptLength)
        return plain;
    return plain.right(plain.length() - m_promptLength);
}

void CFxCommandLine::OnTextChanged() {
    // Both lines of a shared text hear of each change; the owner's line alone runs the entry, so
    // that an answer is not handed to the request and then to the next prompt as well.
    if (m_sharedDocument)
        return;
    const CFxString input(CurrentInputText());
    CFxDocument* document = CurrentDocument();
    CFxCommandOutput* window = MainCommandWindow();
    if (window) {
        window->UpdateInputLayout();
        window->StoreInputText(input, document);
    }
    CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
    const CFxExpressionParser* parser = points ? points->GetParameterParser() : nullptr;

    CFxExpressionParserData options;
    if (parser) {
        using Data = CFxExpressionParserData;
        options.Set(Data::kSuppressSystemOutput, parser->IsSystemOutputSuppressed());
        options.Set(Data::kSuppressCommandOutput, parser->IsCommandOutputSuppressed());
        options.Set(Data::kSuppressCommandNames, parser->IsCommandNamesSuppressed());
        options.Set(Data::kIgnoreLisp, parser->IsLISPIgnored());
        options.Set(Data::kIgnoreDoubleQuotes, parser->IsDoubleQuotesIgnored());
        options.Set(Data::kIgnoreWhiteSpace, parser->IsWhiteSpaceIgnored());
    }
    options.Set(CFxExpressionParserData::kUserInput, true);
    // Without a drawing no request can ask for a further entry, so a command typed then takes the
    // rest of its line: the line runs at Enter only.
    const bool whiteSpaceIgnored = !document || (parser && parser->IsWhiteSpaceIgnored());
    const bool doubleQuotesIgnored = parser && parser->IsDoubleQuotesIgnored();
    const bool lispIgnored = parser && parser->IsLISPIgnored();
    if (CFxExpressionParser::ExtractToken(input, whiteSpaceIgnored, true, doubleQuotesIgnored, true,
                                          lispIgnored)
            .isEmpty())
        return;
    // The entry is handed on: what is typed until something is written for it is typed ahead.
    m_typedAhead = false;
    m_entryUnanswered = true;
    try {
        m_runCommand(document, options, input);
    } catch (const OdError& error) {
        // A slot must not let an exception into the event loop.
        if (CFxSystemServices* services = GetFxSystemServices())
            services->PrintWithPrompt(CFxString(error.description()), document);
    }
    DropTakenInput(input.toQString());
}

// The entry now belongs to the parser it was handed to, which reads its further tokens too. When
// no prompt has replaced the line meanwhile (an answer handed to a waiting request returns at
// once), the line drops the entry, so that further keys do not send it again.
void CFxCommandLine::DropTakenInput(const QString& taken) {
    const QString current = CurrentInputText();
    if (taken.isEmpty() || !current.startsWith(taken))
        return;
    const QString rest = current.mid(taken.size());
    SetInputText(InputHtml(rest), true);
    if (CFxCommandOutput* window = MainCommandWindow())
        window->StoreInputText(CFxString(rest), CurrentDocument());
}

void CFxCommandLine::OutputWritten() {
    m_entryUnanswered = false;
    if (CurrentInputText().isEmpty())
        m_typedAhead = false;
}

void CFxCommandLine::keyPressEvent(QKeyEvent* event) {
    m_afterRefusal = std::exchange(m_refused, false);
    if (m_entryUnanswered && !event->text().isEmpty() && event->text().at(0).isPrint())
        m_typedAhead = true;
    if (auto* window = qobject_cast<CFxCommandWindow*>(parentWidget()))
        window->EndFinishedScriptDeferral();
    CFxDocument* document = CurrentDocument();
    if (document && ViewTakesKey(document, event)) {
        event->accept();
        return;
    }
    if ((event->modifiers() & Qt::ShiftModifier) && !event->matches(QKeySequence::Paste)) {
        // Shift+Enter acts as Enter, Shift+Up as Up: the keys work without the modifier. Shift+Insert
        // keeps it, since it pastes.
        QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text(), false, 1);
        HandleKey(&plain, document);
    } else {
        HandleKey(event, document);
    }
    event->accept();
}

void CFxCommandLine::HandleKey(QKeyEvent* event, CFxDocument* document) {
    const KeyRule* rule = FindKeyRule(event->key());
    if (!rule) {
        const QString typed = event->text();
        const bool typing = !typed.isEmpty() && typed.at(0).isPrint();
        if (!typing || AcceptsMoreInput(typed.size()))
            QTextEdit::keyPressEvent(event);
        return;
    }
    switch (rule->action) {
    case KeyAction::Nothing:
        break;
    case KeyAction::NoSelectAll:
        if (!(event->modifiers() & Qt::ControlModifier))
            QTextEdit::keyPressEvent(event);
        break;
    case KeyAction::MoveBack:
        MoveBack(event);
        break;
    case KeyAction::Enter:
        // Enter meant for a refused paste would repeat the last command, which nobody asked for.
        if (m_afterRefusal && CurrentInputText().isEmpty())
            break;
        SetInputText(InputHtml(CurrentInputText()) + QStringLiteral("<br>"), false);
        break;
    case KeyAction::Home: {
        QTextCursor cursor = textCursor();
        cursor.setPosition(m_promptPosition);
        setTextCursor(cursor);
        break;
    }
    case KeyAction::HistoryBack:
    case KeyAction::HistoryForward:
        if (document)
            RecallHistory(document, rule->action == KeyAction::HistoryBack);
        break;
    }
}

void CFxCommandLine::MoveBack(QKeyEvent* event) {
    QTextCursor cursor = textCursor();
    if (cursor.position() <= m_promptPosition)
        return;
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // A word step back stops at the prompt, so that it neither enters nor erases it.
    cursor.movePosition(QTextCursor::PreviousWord, event->key() == Qt::Key_Backspace
                                                       ? QTextCursor::KeepAnchor
                                                       : QTextCursor::MoveAnchor);
    if (cursor.position() < m_promptPosition)
        cursor.setPosition(m_promptPosition, event->key() == Qt::Key_Backspace ? QTextCursor::KeepAnchor
                                                                               : QTextCursor::MoveAnchor);
    if (event->key() == Qt::Key_Backspace)
        cursor.removeSelectedText();
    setTextCursor(cursor);
}

void CFxCommandLine::RecallHistory(CFxDocument* document, bool previous) {
    auto* history = dynamic_cast<CViRuvavudaHistoryImpl*>(document);
    if (!history)
        return;
    const OdResBufPtr value = previous ? history->RecallPreviousInput(true) : history->RecallNextInput(true);
    CFxString text;
    if (CFxDatabase* database = document->GetFxDatabase())
        CFxUtils::ConvertToString(text, value.get(), database->GetUnitsFormatter(), 0);
    SetInputText(InputHtml(text.toQString()), true);
}

bool CFxCommandLine::event(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride)
        return QTextEdit::event(event);
    ShortcutOverride(static_cast<QKeyEvent*>(event));
    return true;
}

// Decides which key combinations the line keeps (accepted) and which go to the application's
// shortcuts (ignored).
void CFxCommandLine::ShortcutOverride(QKeyEvent* event) {
    event->ignore();
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        if (key == Qt::Key_A) {
            event->accept();
            return;
        }
        QTextEdit::event(event);
        // The line's own undo is off, so Ctrl+Z goes to the application's key (the undo command).
        if (key == Qt::Key_C || key == Qt::Key_Insert || key == Qt::Key_X || key == Qt::Key_Z)
            event->ignore();
        else if (key == Qt::Key_V) {
            const QMimeData* data = QApplication::clipboard()->mimeData();
            event->setAccepted(data && data->hasText());
        }
    }
    if (modifiers & Qt::ShiftModifier) {
        QTextEdit::event(event);
        if (key == Qt::Key_Insert)
            event->accept();
    }
    if (key == Qt::Key_Delete) {
        QTextEdit::event(event);
        if (CurrentInputText().isEmpty())
            event->ignore();
    }
}

void CFxCommandLine::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QTextEdit::mousePressEvent(event);
}

void CFxCommandLine::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTextEdit::mouseReleaseEvent(event);
        return;
    }
    QTextCursor cursor = cursorForPosition(event->pos());
    if (cursor.position() < m_promptPosition)
        cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    event->accept();
}

void CFxCommandLine::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        event->accept();
    else
        QTextEdit::mouseMoveEvent(event);
}

void CFxCommandLine::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click would select a word, also of the prompt; it is a plain click here.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QTextEdit::mouseDoubleClickEvent(event);
}

bool CFxCommandLine::AcceptsMoreInput(int count) {
    const QString kept = CurrentInputText();
    const qint64 length = qint64(kept.size()) - textCursor().selectedText().size() + count;
    if (count <= 0 || length <= kMaxInputLength)
        return true;
    m_refused = true;
    CFxDocument* document = CurrentDocument();
    const int shown = int(std::min<qint64>(length, INT_MAX));
    const CFxString refusal = FxOverlongEntryMessage(shown, kMaxInputLength);
    FxNoteInputRefusal(FxRefusal::TypedEntryTooLong, refusal.toQString());
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintWithPrompt(CFxString(u"\n") + refusal, document);
    // Output closes the line the user was typing; the refused input must not cost what was there.
    if (CurrentInputText() != kept) {
        SetInputText(InputHtml(kept), true);
        if (CFxCommandOutput* window = MainCommandWindow())
            window->StoreInputText(CFxString(kept), document);
    }
    return false;
}

// Pasted or dropped text is looked at before the line takes it.
void CFxCommandLine::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText() && !AcceptsMoreInput(source->text().size()))
        return;
    QTextEdit::insertFromMimeData(source);
}

void CFxCommandLine::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    QScrollBar* bar = verticalScrollBar();
    bar->setValue((bar->maximum() + bar->minimum()) / 2);
}

CFxCommandOutput* CFxCommandLine::OwnCommandWindow() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* window = dynamic_cast<CFxCommandOutput*>(w))
            return window;
    }
    return MainFrameCommandWindow();
}

CFxCommandOutput* CFxCommandLine::MainCommandWindow() const {
    if (CFxCommandOutput* window = MainFrameCommandWindow())
        return window;
    return OwnCommandWindow();
}

CFxDocument* CFxCommandLine::CurrentDocument() const {
    CFxCommandOutput* window = OwnCommandWindow();
    return window ? window->GetCurrentDocument() : nullptr;
}
