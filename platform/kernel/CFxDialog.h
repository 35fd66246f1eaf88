// Base of the program's dialogs. Every dialog is one row of the box table (FxBoxRows.h): it asks
// CFxBoxes who answers it before it shows, however it is shown (exec, open, show), and scripted
// answers keep it from blocking in tests.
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
    // Shown without waiting, the dialog asks first as well: one that a script or a client asked,
    // or that no user can answer, is not shown and finishes at once, rejected (said when a script
    // or a client asked it).
    void open() override;
    void setVisible(bool visible) override;

    // Help topic of the dialog; 0 when it has none.
    virtual int GetHelpId() const { return 0; }
    // Settings group under which dialogs keep their data (followed by the object name).
    static QString GetGroupName();

protected:
    // Called once the person is to answer, before the answer is taken and the dialog shows: a
    // dialog that places itself on the screen (and shows there) does it here, never before it has
    // asked who answers.
    virtual void BeforeShowing() {}

private:
    // Asks who answers a dialog shown without waiting; false, the dialog finished, when it is not
    // to show.
    bool ShowsForThePerson();

    FxBox m_box;
    // Whether the showing under way has asked already (exec, open).
    bool m_asked = false;
};
