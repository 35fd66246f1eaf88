/*
 * Settles who answers a dialog before it appears, whether exec, open or setVisible starts it. A
 * scripted answer comes first; without one, an unattended or headless run ends as Rejected, and
 * otherwise Qt shows the dialog. m_asked stays true during a showing, so the setVisible that Qt
 * calls inside exec and open does not ask again.
 */
#include "CFxDialog.h"

#include "CFxScriptedAnswers.h"
#include "FxModalParent.h"

#include <QScopedValueRollback>

CFxDialog::CFxDialog(FxBox box, QWidget* parent, bool noContextHelp, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_box(box) {
    if (noContextHelp)
        setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

int CFxDialog::exec() {
    const bool unattended = CFxBoxes::Ask(m_box, windowTitle(), this) != FxAsker::kPerson;
    // Set before BeforeShowing, which may itself show the dialog; each return restores it, so the
    // next run asks afresh.
    const QScopedValueRollback<bool> asked(m_asked, true);
    if (!unattended)
        BeforeShowing();
    if (std::optional<int> answer = CFxScriptedAnswers::Take(this)) {
        setResult(*answer);
        return *answer;
    }
    if (unattended)
        CFxScriptedAnswers::ReportUnattended(windowTitle(), tr("Cancel"));
    if (unattended || CFxScriptedAnswers::IsHeadless()) {
        setResult(Rejected);
        return Rejected;
    }
    FxParentOutlivingTheWait(this);
    return QDialog::exec();
}

bool CFxDialog::ShowsForThePerson() {
    const bool unattended = CFxBoxes::Ask(m_box, windowTitle(), this) != FxAsker::kPerson;
    std::optional<int> answer = CFxScriptedAnswers::Take(this);
    if (!answer && unattended)
        CFxScriptedAnswers::ReportUnattended(windowTitle(), tr("Cancel"));
    if (!answer && (unattended || CFxScriptedAnswers::IsHeadless()))
        answer = Rejected;
    // Unlike setResult in exec, done also emits finished, which callers that do not wait rely on.
    if (answer)
        done(*answer);
    return !answer;
}

void CFxDialog::open() {
    if (!m_asked && !ShowsForThePerson())
        return;
    const QScopedValueRollback<bool> asked(m_asked, true);
    QDialog::open();
}

void CFxDialog::setVisible(bool visible) {
    // Hiding must pass unasked, as done itself hides the dialog.
    if (!visible || isVisible() || m_asked) {
        QDialog::setVisible(visible);
        return;
    }
    if (!ShowsForThePerson())
        return;
    const QScopedValueRollback<bool> asked(m_asked, true);
    QDialog::setVisible(true);
}

QString CFxDialog::GetGroupName() {
    return QStringLiteral("dialog_data/");
}
