// The dialog that renames a sheet: it checks the new name and sends the rename to the
// sheet-control command.
#pragma once

#include "CFxDialog.h"
#include "CFxString.h"

class CFxQtDialogButtonBox;
class OdDbDatabase;
class QCheckBox;
class QLabel;
class QLineEdit;

class CDaZedLayoutRename : public CFxDialog {
    Q_OBJECT
public:
    CDaZedLayoutRename(const CFxString& sheetName, QWidget* parent);

    void SetLayoutName(const CFxString& name);
    CFxString GetLayoutName() const;

    // The reason the drawing refuses the new name of the sheet, or an empty text when it takes
    // it. A name that differs from the old one only in letter case is taken.
    static QString CheckName(OdDbDatabase* database, const CFxString& oldName, const CFxString& newName);

public slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    void ShowMessage(const QString& text);

    CFxString m_sheetName;
    QLabel* m_label;
    QLineEdit* m_layoutName;
    CFxQtDialogButtonBox* m_buttonBox;
    QCheckBox* m_copyPrintConfiguration;
};
