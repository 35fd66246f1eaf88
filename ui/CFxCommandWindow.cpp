#include "CFxCommandWindow.h"

#include "CFxCommandLine.h"
#include "CFxDocumentManager.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The command line holds at most this many lines before it scrolls.
constexpr int kMaxInputLines = 5;

QString PlainText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

QString InputHtml(const QString& plain) {
    return CFxString(plain).EncodeHTML().toQString();
}

} // namespace

CFxCommandWindow::CFxCommandWindow(bool isTextWindow, QWidget* parent)
    : QWidget(parent), m_isTextWindow(isTextWindow), m_output(new QTextEdit(this)),
      m_line(new CFxCommandLine(this)) {
    setObjectName(isTextWindow ? QStringLiteral("TextWindow") : QStringLiteral("CFxCommandWindow"));
    m_output->setObjectName(QStringLiteral("CommandOutput"));
    m_output->setReadOnly(true);
    m_output->setFocusPolicy(Qt::NoFocus);
    m_line->setObjectName(QStringLiteral("CFxCommandLine"));
    m_line->SetDocumentShared(isTextWindow);
    m_line->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_line->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_output, 1);
    layout->addWidget(m_line);
    setFocusProxy(m_line);
    UpdateInputLayout();
}

CFxCommandWindow::~CFxCommandWindow() {
    // The text window shows this window's documents; it goes first.
    delete m_textWindow;
}

CFxDocument* CFxCommandWindow::GetCurrentDocument() {
    if (m_owner)
        return m_owner->GetCurrentDocument();
    if (!m_inputStates.empty())
        return m_inputStates.back();
    return ACTIVE_DOCUMENT();
}

void CFxCommandWindow::ShowCurrentDocument() {
    if (m_owner) {
        m_owner->ShowCurrentDocument();
        return;
    }
    CFxDocument* current = GetCurrentDocument();
    if (current != m_shownDocument)
        ShowDocument(current);
}

// The line keeps the prompt and input of the document it showed; the new document's come back.
void CFxCommandWindow::ShowDocument(CFxDocument* document) {
    DocumentState& old = m_states[m_shownDocument];
    old.prompt = m_line->GetPrompt();
    old.input = m_line->CurrentInputText();
    m_shownDocument = document;
    const DocumentState& now = m_states[document];
    m_line->SetPrompt(now.prompt);
    m_line->SetInputText(InputHtml(now.input), true);
}

void CFxCommandWindow::WriteOutput(const CFxString& text, CFxDocument* document) {
    if (m_owner) {
        m_owner->WriteOutput(text, document);
        return;
    }
    ShowCurrentDocument();
    CFxDocument* target = document ? document : GetCurrentDocument();
    const bool shown = target == m_shownDocument;
    DocumentState& state = m_states[target];
    const QString prompt = shown ? m_line->GetPrompt() : state.prompt;
    QString input = shown ? m_line->CurrentInputText() : state.input;
    const QString html = text.toQString();
    if (html.isEmpty())
        return;
    // An entry (input ended by a line break) has been taken. Command names are echoed by the
    // command processing, which continues the prompt; an answer nobody echoed goes to the output
    // pane with its prompt once the line ends. Input still being typed stays below the prompt.
    const bool endsLine = html.contains(QLatin1Char('\n')) || html.contains(QLatin1Char('\r'));
    QString pending = prompt;
    if (input.endsWith(QLatin1Char('\n'))) {
        if (endsLine)
            pending += InputHtml(input.trimmed());
        input.clear();
    }
    int start = 0;
    for (int i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        pending += html.mid(start, i - start);
        start = i + 1;
        if (c == QLatin1Char('\n'))
            AppendOutputLine(pending);
        pending.clear();
    }
    pending += html.mid(start);
    state.prompt = pending;
    state.input = input;
    if (shown) {
        m_line->SetPrompt(pending);
        if (!input.isEmpty())
            m_line->SetInputText(InputHtml(input), true);
    }
}

void CFxCommandWindow::WriteMessage(const CFxString& text, CFxDocument* document) {
    CFxDocument* target = document ? document : GetCurrentDocument();
    const QString prompt = target == m_shownDocument ? m_line->GetPrompt() : m_states[target].prompt;
    WriteOutput(text + CFxString(u"\n") + CFxString(prompt), document);
}

void CFxCommandWindow::AppendOutputLine(const QString& html) {
    QTextCursor cursor(m_output->document());
    cursor.movePosition(QTextCursor::End);
    if (!m_output->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertHtml(html);
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

CFxString CFxCommandWindow::GetInputText(CFxDocument* document) {
    if (m_owner)
        return m_owner->GetInputText(document);
    if (document == m_shownDocument || !document)
        return CFxString(m_line->CurrentInputText());
    return CFxString(m_states[document].input);
}

void CFxCommandWindow::RestoreInputText(const CFxString& html, bool silent, CFxDocument* document) {
    if (m_owner) {
        m_owner->RestoreInputText(html, silent, document);
        return;
    }
    if (document == m_shownDocument || !document)
        m_line->SetInputText(html.toQString(), silent);
    else
        m_states[document].input = PlainText(html.toQString());
}

void CFxCommandWindow::PushInputState(CFxDocument* document) {
    if (m_owner)
        m_owner->PushInputState(document);
    else
        m_inputStates.push_back(document);
}

void CFxCommandWindow::PopInputState() {
    if (m_owner)
        m_owner->PopInputState();
    else if (!m_inputStates.empty())
        m_inputStates.pop_back();
}

void CFxCommandWindow::StoreInputText(const CFxString& text, CFxDocument* document) {
    if (m_owner)
        m_owner->StoreInputText(text, document);
    else if (document && document != m_shownDocument)
        m_states[document].input = text.toQString();
}

// The line grows with the lines of its input, up to a few, then scrolls.
void CFxCommandWindow::UpdateInputLayout() {
    const int lines = qBound(1, m_line->document()->blockCount(), kMaxInputLines);
    const int margins = 2 * (m_line->frameWidth() + int(m_line->document()->documentMargin()));
    const int height = lines * m_line->fontMetrics().lineSpacing() + margins;
    if (m_line->height() != height || m_line->minimumHeight() != height)
        m_line->setFixedHeight(height);
    if (m_textWindow)
        m_textWindow->UpdateInputLayout();
}

QTextEdit* CFxCommandWindow::GetTextWindowCommandLine() {
    if (m_owner)
        return m_line;
    return m_textWindow ? m_textWindow->m_line : nullptr;
}

QString CFxCommandWindow::GetText() const {
    QString text = m_output->toPlainText();
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    return text + m_line->toPlainText();
}

bool CFxCommandWindow::IsTextWindowFocused() const {
    return m_textWindow && m_textWindow->isVisible() && m_textWindow->isActiveWindow();
}

void CFxCommandWindow::ClearOutput() {
    m_output->clear();
}

void CFxCommandWindow::ShowTextWindow(bool show) {
    if (m_owner)
        return;
    if (!show) {
        if (m_textWindow)
            m_textWindow->hide();
        return;
    }
    if (!m_textWindow) {
        m_textWindow = new CFxCommandWindow(true, nullptr);
        m_textWindow->m_owner = this;
        m_textWindow->setWindowTitle(tr("Text Window"));
        m_textWindow->setAttribute(Qt::WA_QuitOnClose, false);
        m_textWindow->m_output->setDocument(m_output->document());
        m_textWindow->m_line->setDocument(m_line->document());
        m_textWindow->m_line->SetTextWindowMode(true);
        m_line->SetPrompt(m_line->GetPrompt());
        m_textWindow->resize(640, 400);
    }
    m_textWindow->show();
    m_textWindow->raise();
}

void CFxCommandWindow::GetState(CFxCommandWindowState& state) const {
    state = CFxCommandWindowState();
    const QWidget* palette = parentWidget();
    state.visible = palette ? palette->isVisible() : isVisible();
    state.floating = palette && palette->isWindow();
    state.textWindowVisible = m_textWindow && m_textWindow->isVisible();
    state.outputLines = m_output->document()->isEmpty() ? 0 : m_output->document()->blockCount();
}

CFxCommandWindow* CFxCommandWindow::CommandWindowFromHandle(HWND handle) {
    if (!handle)
        return nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* window = qobject_cast<CFxCommandWindow*>(widget);
        if (window && reinterpret_cast<HWND>(window->internalWinId()) == handle)
            return window;
    }
    return nullptr;
}
