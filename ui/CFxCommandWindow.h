// The command window: the output pane above and the command line below. What the program writes
// arrives as text with line breaks: complete lines go to the output pane, the unfinished last
// line becomes the prompt of the command line. Each drawing keeps its own prompt and typed input;
// the window shows those of the current document. The detached text window shows the same output
// and the same line in a window of its own.
#pragma once

#include "CFxCommandOutput.h"
#include "CFxMainFrame.h"

#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class CFxCommandLine;
class QTextEdit;

class CFxCommandWindow : public QWidget, public CFxCommandOutput {
    Q_OBJECT
public:
    CFxCommandWindow(bool isTextWindow, QWidget* parent);
    ~CFxCommandWindow() override;

    // CFxCommandOutput
    void WriteOutput(const CFxString& text, CFxDocument* document) override;
    void WriteMessage(const CFxString& text, CFxDocument* document) override;
    // The document whose initialisation is pushed, else the active drawing; null without one.
    CFxDocument* GetCurrentDocument() override;
    CFxString GetInputText(CFxDocument* document) override;
    void RestoreInputText(const CFxString& html, bool silent, CFxDocument* document) override;
    void PushInputState(CFxDocument* document) override;
    void PopInputState() override;
    void StoreInputText(const CFxString& text, CFxDocument* document) override;
    void UpdateInputLayout() override;
    QTextEdit* GetTextWindowCommandLine() override;

    CFxCommandLine* GetCommandLine() const { return m_line; }
    // The output pane's lines, then the command line, as plain text.
    QString GetText() const;
    bool IsTextWindow() const { return m_isTextWindow; }
    bool IsTextWindowFocused() const;
    void ClearOutput();
    // Shows the detached text window, made on first use, or hides it.
    void ShowTextWindow(bool show);
    void GetState(CFxCommandWindowState& state) const;
    // The command window whose native window has the handle; null for any other.
    static CFxCommandWindow* CommandWindowFromHandle(HWND handle);

    // The line shows the prompt and input of the current document, switching when it changed.
    void ShowCurrentDocument();

private:
    struct DocumentState {
        QString prompt;
        QString input;
    };

    void ShowDocument(CFxDocument* document);
    void AppendOutputLine(const QString& html);

    bool m_isTextWindow;
    QTextEdit* m_output;
    CFxCommandLine* m_line;
    // The main command window of a detached text window.
    CFxCommandWindow* m_owner = nullptr;
    CFxCommandWindow* m_textWindow = nullptr;
    CFxDocument* m_shownDocument = nullptr;
    std::map<CFxDocument*, DocumentState> m_states;
    std::vector<CFxDocument*> m_inputStates;
};
