// The command window: the output pane above with the shown drawing's history, the command line
// below with the prompt and what the user types. What the program writes arrives as HTML text:
// complete lines go into the history, the unfinished last line becomes the prompt. Every drawing
// owns its history text; the window keeps each drawing's prompt and typed input and switches all
// three when another drawing becomes active, following the document manager's notifications.
// The main instance may make a second one, the detached text window, that shows the same history
// and edits the same input.
#pragma once

#include "CFxCommandOutput.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxEditorReactor.h"
#include "CFxMainFrame.h"
#include "OdRxObjectImpl.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CFxCommandLine;
class QAction;
class CFxOutputWindow;
class QTextCursor;
class QTextDocument;
class QTextEdit;
class QTimer;

// What GetCommandWindowState reports: the window's and the text window's visibility and visible
// output lines (-1 for the text window while there is none).
struct CFxCommandWindowStateRecord {
    bool visible = false;
    bool textWindowVisible = false;
    int visibleLines = 0;
    int textWindowVisibleLines = -1;
};

class CFxCommandWindow : public QWidget,
                         public OdStaticRxObject<CFxDocumentManagerReactor>,
                         public OdStaticRxObject<CFxEditorReactor>,
                         public CFxCommandOutput {
    Q_OBJECT
public:
    // What a script that has ended still holds back is shown at once: the command line calls it
    // before it takes a key, so that typing never works on a prompt the window does not show.
    void EndFinishedScriptDeferral();
    CFxCommandWindow(bool isTextWindow, QWidget* parent);
    ~CFxCommandWindow() override;

    // CFxCommandOutput
    void WriteOutput(const CFxString& text, CFxDocument* document) override;
    void WriteMessage(const CFxString& text, CFxDocument* document) override;
    CFxDocument* GetCurrentDocument() override { return m_document; }
    CFxString GetInputText(CFxDocument* document) override { return InputTextOf(document); }
    void RestoreInputText(const CFxString& html, bool blockSignals, CFxDocument* document) override;
    void PushInputState(CFxDocument* document) override;
    void PopInputState() override;
    void StoreInputText(const CFxString& text, CFxDocument* document) override;
    CFxString TakeTypedLine(CFxDocument* document) override;
    void GiveBackTypedLine(const CFxString& text, CFxDocument* document) override;
    void UpdateInputLayout() override { LayoutPanes(); }
    QTextEdit* GetTextWindowCommandLine() override;

    // Switches to the document's history, prompt and input; also in the text window. Null shows
    // nothing and disables the window.
    void ShowDocument(CFxDocument* document);
    // Shows the active drawing when the window shows another one.
    void ShowCurrentDocument();

    // The document's prompt and input text, made (CMDLNTEXT and ": ", or empty) when missing.
    CFxString& GetPrompt(CFxDocument* document);
    // The prompt the document's line shows: the one collected while a script's output is held
    // back (a request of the script that waits for the person), else its prompt.
    CFxString ShownPrompt(CFxDocument* document);
    // The prompt a drawing's line shows before anything is written to it.
    static CFxString FirstPrompt(CFxDocument* document);
    // Whether the action (a menu entry or tool button of the customization) runs a macro that
    // closes a drawing or ends the program.
    static bool ClosesDrawingOrProgram(const QAction* action);
    // Whether the action runs a macro that first cancels what runs and then starts a command
    // (File > Open's "^C^C_OPEN").
    static bool CancelsWhatRuns(const QAction* action);
    CFxString& InputTextOf(CFxDocument* document);
    void SetPrompt(const CFxString& text, CFxDocument* document);
    void SetInputText(const CFxString& text, bool blockSignals, CFxDocument* document);

    void ShowTextWindow(bool show);
    CFxCommandWindow* GetTextWindow() const { return m_textWindowHandle.data(); }
    // Lays the shown history out again at this window's own width and shows its newest lines:
    // the text window shares the history and lays it out at its width while it shows.
    void RelayoutHistory();
    bool IsTextWindow() const { return m_isTextWindow; }
    bool IsTextWindowFocused() const;
    void ClearOutput();
    // Sizes the input pane to its text and gives the output pane the rest.
    void LayoutPanes();
    // Room for the default number of output lines above one input line, in the window's font:
    // the height the command palette starts with until a saved layout gives it another.
    QSize sizeHint() const override;
    static constexpr int kDefaultOutputLines = 3;
    // Lines of history each drawing keeps: the display preference HistoryLines, within these
    // bounds, so that a long script or a chatty program cannot grow the history without end.
    static constexpr int kDefaultHistoryLines = 400;
    static constexpr int kMinHistoryLines = 25;
    static constexpr int kMaxHistoryLines = 2048;
    static int HistoryLineLimit();
    // How often output deferred while a script runs is shown: five times a second reads as
    // running text, and the lines written in between that the history cannot keep are skipped.
    static constexpr int kScriptFlushIntervalMs = 200;
    // The least time between two paints asked for by output: about one screen refresh.
    static constexpr int kOutputPaintIntervalMs = 16;
    // Font and colours of both panes from the current profile's display preferences.
    void ApplyDisplayPreferences() override;
    int GetCommandWindowState(CFxCommandWindowStateRecord* state) const;
    void GetState(CFxCommandWindowState& state) const;

    CFxCommandLine* GetCommandLine() const { return input; }
    CFxOutputWindow* GetOutputWindow() const { return output; }
    // The history lines, then the command line, as plain text.
    QString GetText() const;
    bool IsDeferred() const { return m_deferred; }

    // Document-manager notifications.
    void DocumentCreateStarted(CFxDocument* document) override;
    void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;
    void DatabaseAttached(CFxDocument* document) override;
    void DocumentActivated(CFxDocument* document) override;
    void DocumentCreateCanceled(CFxDocument* document) override;
    // Command-stack notifications: output of the check command is shown at paint time.
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;

public slots:
    void DisplayContextMenu(const QPoint& pos);
    void OnAcceleratorAction();
    void OnHorizontalScroll(int iValue);
    void OnCopy();
    void OnCopyHistory();
    void OnPaste();
    void OnPasteToCmd();
    void OnOptions();
    void OnDSettings();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void EmitOutputLine(const CFxString& line, CFxDocument* document);
    void AppendOutputLine(const CFxString& line, CFxDocument* document);
    void AppendOutputLines(const std::vector<CFxString>& lines, CFxDocument* document);
    void SetLastPrompt(const CFxString& line) const;
    void ScrollOutputToEnd();
    void AttachHistoryDocument(CFxDocument* document);
    void CarryLinesWithoutDocument(CFxDocument* document);
    QTextDocument* HistoryOf(CFxDocument* document);
    void ShowNoDocument();
    void FlushDeferredOutput();
    bool WriteCollectedOutput(const CFxString& text);
    std::u16string SplitOutput(const std::u16string& working,
                               const std::function<void(const std::u16string&)>& ended);
    void TrimHistory(QTextDocument* history);
    static void InsertLine(QTextCursor& cursor, const QString& line);
    // Asks for the paint that shows deferred output, except a script's, which its timer shows.
    void UpdateDeferred();
    void BeginScriptDeferral();
    void EndScriptDeferral();
    void OnScriptFlushTimer();
    // Shows what a running script wrote so far, for a reader of the window's text.
    void FlushScriptOutput() const;
    void EndDeferral(OdEdCommand* command);
    void SchedulePaint(QWidget* widget);
    void OnPaintTimer();
    void AppendToInput(const QString& text);
    void RunForShownDocument(const char16_t* command);

    CFxCommandLine* input;
    CFxOutputWindow* output;
    // The text window, looked up again on every use; a deleted one counts as absent.
    QPointer<CFxCommandWindow> m_textWindowHandle;
    bool m_isTextWindow;
    QByteArray m_textWindowGeometry;
    bool m_lineReset = false;
    bool m_deferred = false;
    // Output deferred because a script runs (the check command defers without it).
    bool m_scriptDeferral = false;
    QTimer* m_scriptFlushTimer = nullptr;
    // Paces the paints output asks for; the widgets waiting for one.
    QTimer* m_paintTimer = nullptr;
    QElapsedTimer m_lastPaintRequest;
    std::vector<QPointer<QWidget>> m_paintPending;
    CFxString m_pendingInput;
    CFxString m_pendingPrompt;
    std::vector<CFxString> m_pendingLines;
    CFxDocument* m_document = nullptr;
    std::deque<CFxDocument*> m_documentStack;
    // The history shown while no drawing is: never a destroyed drawing's text.
    QTextDocument* m_emptyHistory;

    // Shared by the main instance and the text window.
    static std::map<CFxDocument*, CFxString> s_prompts;
    static std::map<CFxDocument*, CFxString> s_inputTexts;
};
