// The history pane of the command window: it shows a drawing's command history, lets the user
// select and copy, and hands everything typed into it on to the command line, so that typing
// never needs a click on the line first.
#pragma once

#include <QTextEdit>

class CFxOutputWindow : public QTextEdit {
    Q_OBJECT
public:
    // Tab stops of the history, in pixels; a history shown later gets them again.
    static constexpr int kTabStopWidth = 20;

    explicit CFxOutputWindow(QWidget* parent = nullptr);

    // The widget that receives what is typed into the pane; null keeps the keys here.
    void SetCommandLine(QWidget* commandLine) { m_commandLine = commandLine; }
    // Whole lines that fit into the pane's height at its font's line spacing.
    int GetVisibleLineCount() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_commandLine = nullptr;
};
