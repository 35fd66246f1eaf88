// Modal message box of the kernel; scripted answers keep it from blocking in tests.
#pragma once

#include <QMessageBox>

class CFxMessageBox : public QMessageBox {
    Q_OBJECT
public:
    explicit CFxMessageBox(QWidget* parent = nullptr);
    CFxMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons = NoButton,
                  QWidget* parent = nullptr,
                  Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // Sets the buttons and, when not NoButton, the default button among them.
    void setStandardButtons(StandardButtons buttons, StandardButton defaultButton = NoButton);

    // Runs the box: a scripted answer when there is one, the headless answer when
    // no user can answer, otherwise the user's choice. Returns the pressed StandardButton.
    int exec() override;

    // The answer given when nobody can press a button: the default button; else
    // the only button; else the first rejecting or negative button (what Escape
    // would press); else the first button.
    StandardButton headlessAnswer() const;

    static StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                   StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
    static StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                  StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
    static StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                   StandardButtons buttons = StandardButtons(Yes | No),
                                   StandardButton defaultButton = NoButton);
    static StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                      StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);

private:
    static StandardButton show(Icon icon, QWidget* parent, const QString& title, const QString& text,
                               StandardButtons buttons, StandardButton defaultButton);
};
