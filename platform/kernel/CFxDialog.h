// Base of the program's dialogs. Every dialog is one row of the box table (FxBoxRows.h): it asks
// CFxBoxes who answers it, and scripted answers keep it from blocking in tests.
#pragma once

#include "CFxBoxes.h"

#include <QDialog>

class CFxDialog : public QDialog {
    Q_OBJECT
public:
    // noContextHelp removes the title bar's context-help button.
    explicit CFxDialog(FxBox box, QWidget* parent = nullptr, bool noContextHelp = true,
                       Qt::WindowFlags flags = Qt::WindowFlags());

    // Runs the dialog modally: a scripted answer when there is one; Rejected at once, said, when a
    // script or a client asked it; Rejected when no user can answer; otherwise the person's result.
    int exec() override;

    // Help topic of the dialog; 0 when it has none.
    virtual int GetHelpId() const { return 0; }
    // Settings group under which dialogs keep their data (followed by the object name).
    static QString GetGroupName();

private:
    FxBox m_box;
};
