// The dialog that moves a sheet to another place in the tab order, or copies it under a fresh
// name: the list shows the sheets in tab order and an entry for the end.
#pragma once

#include "CFxDialog.h"
#include "CFxString.h"

class CFxQtDialogButtonBox;
class QCheckBox;
class QLabel;
class QListWidget;

class CDaZedLayoutMoveCopy : public CFxDialog {
    Q_OBJECT
public:
    CDaZedLayoutMoveCopy(const CFxString& sheetName, QWidget* parent);

public slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    void FillList();
    // The tab position the sheet moves to for the selected row.
    int MovePosition() const;
    void Move();
    void Copy();

    CFxString m_sheetName;
    CFxQtDialogButtonBox* m_buttonBox;
    QLabel* m_label2;
    QListWidget* m_listWidget;
    QCheckBox* m_checkBox;
    QLabel* m_label;
};
