// The line edit that opens over a sheet tab when the tab is double-clicked. The tab shows the
// new name while the user types; Enter or clicking elsewhere renames the sheet through the
// sheet-control command, Escape or an unchanged name puts the tab text back.
#pragma once

#include "CFxString.h"

#include <QLineEdit>

class CFxLayoutRenameControl : public QLineEdit {
    Q_OBJECT
public:
    CFxLayoutRenameControl(const CFxString& initialText, int tabIndex, QWidget* parent);

    // Places the control over its tab and sizes the tab bar to its tabs.
    void UpdateGeometry();
    // Renames the sheet to the control's text, or restores the tab text when nothing changes.
    void CommitRename();

public slots:
    void Destroy(int);
    void OnTextChanged(const QString& text);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RestoreTabText();

    CFxString m_initialText;
    int m_tabIndex;
    bool m_menuOpen = false;
    bool m_renaming = false;
};
