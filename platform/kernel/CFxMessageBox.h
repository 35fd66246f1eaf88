// Modal message box of the kernel. Every box is one row of the box table (FxBoxRows.h): it asks
// CFxBoxes who answers it before it shows, however it is shown (exec, open, show), and scripted
// answers keep it from blocking in tests.
#pragma once

#include "CFxBoxes.h"

#include <QMessageBox>

class CFxMessageBox : public QMessageBox {
    Q_OBJECT
public:
    explicit CFxMessageBox(FxBox box, QWidget* parent = nullptr);
    CFxMessageBox(FxBox box, Icon icon, const QString& title, const QString& text,
                  StandardButtons buttons = NoButton, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // Sets the buttons and, when not NoButton, the default button among them.
    void setStandardButtons(StandardButtons buttons, StandardButton defaultButton = NoButton);

    // Runs the box: a scripted answer when there is one; the default at once, said, when a script
    // or a client asked it; the headless answer when no user can answer; otherwise the person's
    // choice. Returns the pressed StandardButton.
    int exec() override;
    // Shown without waiting (open, show), the box asks first as well: one that a script or a client
    // asked, or that no user can answer, is not shown and finishes at once with its default (said
    // when a script or a client asked it).
    void setVisible(bool visible) override;
    void open() override;

    // The answer given when nobody can press a button: the default button; else
    // the only button; else the first rejecting or negative button (what Escape
    // would press); else the first button.
    StandardButton headlessAnswer() const;

    static StandardButton critical(FxBox box, QWidget* parent, const QString& title, const QString& text,
                                   StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
    static StandardButton warning(FxBox box, QWidget* parent, const QString& title, const QString& text,
                                  StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
    static StandardButton question(FxBox box, QWidget* parent, const QString& title, const QString& text,
                                   StandardButtons buttons = StandardButtons(Yes | No),
                                   StandardButton defaultButton = NoButton);
    static StandardButton information(FxBox box, QWidget* parent, const QString& title, const QString& text,
                                      StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);

private:
    static StandardButton show(FxBox box, Icon icon, QWidget* parent, const QString& title,
                               const QString& text, StandardButtons buttons, StandardButton defaultButton);

    // The answer a box asked by a script or a client, or with nobody to answer it, takes: said for
    // the script or the client.
    int UnattendedAnswer(FxAsker answerer);

    FxBox m_box;
    // Whether the showing under way has asked already (exec).
    bool m_asked = false;
};
