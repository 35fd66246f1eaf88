#include "CFxDialog.h"

#include "CFxScriptedAnswers.h"
#include "FxModalParent.h"

CFxDialog::CFxDialog(FxBox box, QWidget* parent, bool noContextHelp, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_box(box) {
    if (noContextHelp)
        setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

int CFxDialog::exec() {
    const FxAsker answerer = CFxBoxes::Ask(m_box, windowTitle());
    if (std::optional<int> answer = CFxScriptedAnswers::Take(this)) {
        setResult(*answer);
        return *answer;
    }
    const bool unattended = answerer != FxAsker::kPerson;
    if (unattended)
        CFxScriptedAnswers::ReportUnattended(windowTitle(), tr("Cancel"));
    if (unattended || CFxScriptedAnswers::IsHeadless()) {
        setResult(Rejected);
        return Rejected;
    }
    FxParentOutlivingTheWait(this);
    return QDialog::exec();
}

QString CFxDialog::GetGroupName() {
    return QStringLiteral("dialog_data/");
}
