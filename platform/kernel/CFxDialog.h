// Base of the program's dialogs; scripted answers keep it from blocking in tests.
#pragma once

#include <QDialog>

class CFxDialog : public QDialog {
    Q_OBJECT
public:
    // noContextHelp removes the title bar's context-help button.
    explicit CFxDialog(QWidget* parent = nullptr, bool noContextHelp = true,
                       Qt::WindowFlags flags = Qt::WindowFlags());

    // Runs the dialog modally: a scripted answer when there is one, Rejected when
    // no user can answer, otherwise the user's result.
    int exec() override;

    // Help topic of the dialog; 0 when it has none.
    virtual int GetHelpId() const { return 0; }
    // Settings group under which dialogs keep their data (followed by the object name).
    static QString GetGroupName();
};
