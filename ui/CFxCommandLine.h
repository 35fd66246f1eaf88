#pragma once
// The one-line editor at the bottom of the command window: it shows the current prompt and takes
// what the user types after it. Every change of the text is examined; once the input holds a
// complete token, the whole input goes to the run-command entry, which hands it to the document's
// command parser or to the request that waits for input. The line itself neither interprets nor
// splits the input, and it keeps the cursor and every edit out of the prompt.

#include <QString>
#include <QTextEdit>
#include <functional>

class CFxCommandOutput;
class CFxDocument;
class CFxExpressionParserData;
class CFxString;

class CFxCommandLine : public QTextEdit {
    Q_OBJECT

public:
    // Runs one typed entry on the document: one string item of type 1000 with the whole input.
    using CommandRunner = std::function<void(CFxDocument*, const CFxExpressionParserData&, const CFxString&)>;

    explicit CFxCommandLine(QWidget* parent = nullptr);
    ~CFxCommandLine() override;

    // The line shows a text document that another command line owns (the detached text window).
    void SetDocumentShared(bool shared) { m_sharedDocument = shared; }
    bool IsDocumentShared() const { return m_sharedDocument; }
    // The line of the text window: it is to show the main line's document, whose own line runs
    // what is typed into it. Call it before that document is set.
    void SetTextWindowMode(bool textWindow);

    // Replaces the line by the prompt (HTML); the input starts after it. Nothing runs.
    void SetPrompt(const QString& html);
    // Replaces the input after the prompt by html; a silent change runs nothing.
    void SetInputText(const QString& html, bool silent);
    void SetInputHtml(const QString& html, bool silent) { SetInputText(html, silent); }
    // The plain text after the prompt: empty for an empty line, the whole text when the text is
    // shorter than the prompt.
    QString CurrentInputText() const;

    const QString& GetPrompt() const { return m_prompt; }
    int GetPromptPosition() const { return m_promptPosition; }
    int GetPromptLength() const { return m_promptLength; }

    // The run-command entry the line uses; tests hand a recording one.
    void SetCommandRunner(CommandRunner runner) { m_runCommand = std::move(runner); }

    // Whether the input may take count more characters in place of the selection. A longer entry
    // than kMaxInputLength is refused before the line lays it out (the layout of one line grows
    // faster than its length: a megabyte takes many seconds), with a message on a line of its
    // own; what was typed before stays. The next key, when it is Enter on an empty line, only
    // answers the refusal: it does not repeat the last command.
    bool AcceptsMoreInput(int count);
    // The longest entry the line takes: laid out and run again at Enter within a tenth of a second.
    static constexpr int kMaxInputLength = 16 * 1024;

    // Whether what is typed on the line now was typed ahead: after the last entry was handed on
    // and before anything was written for it (a request still taking the entry). Output that
    // comes then is about that entry, and the line typed ahead stays after it.
    bool IsTypedAhead() const { return m_typedAhead; }
    // Output was written: the entry handed on last has been answered.
    void OutputWritten();

public slots:
    virtual void OnTextChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The command window that holds the line (for its current document), and the main frame's
    // command window (for the stored input text and the layout); each falls back to the other.
    CFxCommandOutput* OwnCommandWindow() const;
    CFxCommandOutput* MainCommandWindow() const;
    CFxDocument* CurrentDocument() const;
    void DropTakenInput(const QString& taken);

    // The key table, on the received event or on its copy without modifiers.
    void HandleKey(QKeyEvent* event, CFxDocument* document);
    void MoveBack(QKeyEvent* event);
    void RecallHistory(CFxDocument* document, bool previous);
    void ShortcutOverride(QKeyEvent* event);

    bool m_sharedDocument = false;
    // Input was refused since the last key; the key being handled came right after a refusal.
    bool m_refused = false;
    bool m_afterRefusal = false;
    // An entry was handed on and nothing was written since; keys were typed meanwhile.
    bool m_entryUnanswered = false;
    bool m_typedAhead = false;
    int m_promptPosition = 0;
    int m_promptLength = 0;
    // The line's text as the prompt left it.
    QString m_promptText;
    QString m_prompt;
    CommandRunner m_runCommand;
};
