/*
 * Decides, before a message box appears, whether it needs to appear at all. Both exec and
 * setVisible ask CFxBoxes who answers, then look for a scripted answer, then fall back on
 * headlessAnswer when the asker is no person or the session is headless. What is left goes to
 * QMessageBox's own code. The static helpers end in exec by way of show.
 */
#include "CFxMessageBox.h"

#include "CFxScriptedAnswers.h"
#include "FxModalParent.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScopedValueRollback>

CFxMessageBox::CFxMessageBox(FxBox box, QWidget* parent) : QMessageBox(parent), m_box(box) {}

CFxMessageBox::CFxMessageBox(FxBox box, Icon icon, const QString& title, const QString& text,
                             StandardButtons buttons, QWidget* parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags), m_box(box) {}

void CFxMessageBox::setStandardButtons(StandardButtons buttons, StandardButton defaultButton) {
    QMessageBox::setStandardButtons(buttons);
    // A default that is not among the buttons is ignored: Yes | No with Cancel as default leaves
    // the box without one, and headlessAnswer then has to choose.
    if (defaultButton != NoButton && (buttons & defaultButton))
        setDefaultButton(defaultButton);
}

int CFxMessageBox::exec() {
    // Ask comes first, so CFxBoxes hears of the box even when a scripted answer then settles it.
    const FxAsker answerer = CFxBoxes::Ask(m_box, text(), this);
    if (std::optional<int> answer = CFxScriptedAnswers::Take(this))
        return *answer;
    // Behind a script the question and its answer are said even where no box could show.
    if (answerer != FxAsker::kPerson || CFxScriptedAnswers::IsHeadless())
        return UnattendedAnswer(answerer);
    FxParentOutlivingTheWait(this);
    // QMessageBox::exec shows the box through the virtual setVisible. Without the flag that call
    // would ask a second time and look for another scripted answer.
    const QScopedValueRollback<bool> asked(m_asked, true);
    return QMessageBox::exec();
}

// A person's box in a headless session is answered silently; any other asker also gets the
// question and the button's label reported, without its mnemonic mark ("&Yes" becomes "Yes"). The
// label is empty when no button matches the answer.
int CFxMessageBox::UnattendedAnswer(FxAsker answerer) {
    const StandardButton answer = headlessAnswer();
    if (answerer != FxAsker::kPerson) {
        QAbstractButton* pressed = button(answer);
        CFxScriptedAnswers::ReportUnattended(text(),
                                             pressed ? pressed->text().remove(QLatin1Char('&')) : QString());
    }
    return answer;
}

void CFxMessageBox::setVisible(bool visible) {
    // Hiding, showing a visible box again and the showing started by exec go straight through, as
    // none of them is a new question.
    if (!visible || isVisible() || m_asked) {
        QMessageBox::setVisible(visible);
        return;
    }
    const FxAsker answerer = CFxBoxes::Ask(m_box, text(), this);
    std::optional<int> answer = CFxScriptedAnswers::Take(this);
    if (!answer && (answerer != FxAsker::kPerson || CFxScriptedAnswers::IsHeadless()))
        answer = UnattendedAnswer(answerer);
    if (answer) {
        // done sets the result and emits finished although the box never appeared, so callers of
        // open still get their answer. Its own hiding takes the branch above.
        done(*answer);
        return;
    }
    const QScopedValueRollback<bool> asked(m_asked, true);
    QMessageBox::setVisible(true);
}

void CFxMessageBox::open() {
    // Shown through setVisible, which asks first.
    QMessageBox::open();
}

QMessageBox::StandardButton CFxMessageBox::headlessAnswer() const {
    if (QPushButton* button = defaultButton())
        return standardButton(button);
    const QList<QAbstractButton*> all = buttons();
    if (all.isEmpty())
        return NoButton;
    if (all.size() == 1)
        return standardButton(all.front());
    // With no default, Yes | No gives No and Ok | Cancel gives Cancel.
    for (QAbstractButton* button : all) {
        ButtonRole role = buttonRole(button);
        if (role == RejectRole || role == NoRole)
            return standardButton(button);
    }
    return standardButton(all.front());
}

QMessageBox::StandardButton CFxMessageBox::show(FxBox box, Icon icon, QWidget* parent, const QString& title,
                                                const QString& text, StandardButtons buttons,
                                                StandardButton defaultButton) {
    // Built without buttons, so that setStandardButtons sets them together with the checked
    // default.
    CFxMessageBox shown(box, icon, title, text, NoButton, parent);
    shown.setStandardButtons(buttons, defaultButton);
    return StandardButton(shown.exec());
}

QMessageBox::StandardButton CFxMessageBox::critical(FxBox box, QWidget* parent, const QString& title,
                                                    const QString& text, StandardButtons buttons,
                                                    StandardButton defaultButton) {
    return show(box, Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CFxMessageBox::warning(FxBox box, QWidget* parent, const QString& title,
                                                   const QString& text, StandardButtons buttons,
                                                   StandardButton defaultButton) {
    return show(box, Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CFxMessageBox::question(FxBox box, QWidget* parent, const QString& title,
                                                    const QString& text, StandardButtons buttons,
                                                    StandardButton defaultButton) {
    return show(box, Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CFxMessageBox::information(FxBox box, QWidget* parent, const QString& title,
                                                       const QString& text, StandardButtons buttons,
                                                       StandardButton defaultButton) {
    return show(box, Information, parent, title, text, buttons, defaultButton);
}
