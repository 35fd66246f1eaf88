#include "CFxMessageBox.h"

#include "CFxScriptedAnswers.h"
#include "FxModalParent.h"

#include <QAbstractButton>
#include <QPushButton>

CFxMessageBox::CFxMessageBox(QWidget* parent) : QMessageBox(parent) {}

CFxMessageBox::CFxMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                             QWidget* parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags) {}

void CFxMessageBox::setStandardButtons(StandardButtons buttons, StandardButton defaultButton) {
    QMessageBox::setStandardButtons(buttons);
    if (defaultButton != NoButton && (buttons & defaultButton))
        setDefaultButton(defaultButton);
}

int CFxMessageBox::exec() {
    if (std::optional<int> answer = CFxScriptedAnswers::Take(this))
        return *answer;
    // Behind a script the question and its answer are said even where no box could show.
    if (CFxScriptedAnswers::IsUnattended()) {
        const StandardButton answer = headlessAnswer();
        QAbstractButton* pressed = button(answer);
        CFxScriptedAnswers::ReportUnattended(text(),
                                             pressed ? pressed->text().remove(QLatin1Char('&')) : QString());
        return answer;
    }
    if (CFxScriptedAnswers::IsHeadless())
        return headlessAnswer();
    FxParentOutlivingTheWait(this);
    return QMessageBox::exec();
}

QMessageBox::StandardButton CFxMessageBox::headlessAnswer() const {
    if (QPushButton* button = defaultButton())
        return standardButton(button);
    const QList<QAbstractButton*> all = buttons();
    if (all.isEmpty())
        return NoButton;
    if (all.size() == 1)
        return standardButton(all.front());
    for (QAbstractButton* button : all) {
        ButtonRole role = buttonRole(button);
        if (role == RejectRole || role == NoRole)
            return standardButton(button);
    }
    return standardButton(all.front());
}

QMessageBox::StandardButton CFxMessageBox::show(Icon icon, QWidget* parent, const QString& title,
                                                const QString& text, StandardButtons buttons,
                                                StandardButton defaultButton) {
    CFxMessageBox box(icon, title, text, NoButton, parent);
    box.setStandardButtons(buttons, defaultButton);
    return StandardButton(box.exec());
}

QMessageBox::StandardButton CFxMessageBox::critical(QWidget* parent, const QString& title,
                                                    const QString& text, StandardButtons buttons,
                                                    StandardButton defaultButton) {
    return show(Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CFxMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                                                   StandardButtons buttons, StandardButton defaultButton) {
    return show(Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CFxMessageBox::question(QWidget* parent, const QString& title,
                                                    const QString& text, StandardButtons buttons,
                                                    StandardButton defaultButton) {
    return show(Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CFxMessageBox::information(QWidget* parent, const QString& title,
                                                       const QString& text, StandardButtons buttons,
                                                       StandardButton defaultButton) {
    return show(Information, parent, title, text, buttons, defaultButton);
}
