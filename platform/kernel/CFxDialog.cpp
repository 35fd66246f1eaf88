#include "CFxDialog.h"

#include "CFxScriptedAnswers.h"
#include "FxModalParent.h"

CFxDialog::CFxDialog(QWidget* parent, bool noContextHelp, Qt::WindowFlags flags) : QDialog(parent, flags) {
    if (noContextHelp)
        setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

int CFxDialog::exec() {
    if (std::optional<int> answer = CFxScriptedAnswers::Take(this)) {
        setResult(*answer);
        return *answer;
    }
    if (CFxScriptedAnswers::IsUnattended())
        CFxScriptedAnswers::ReportUnattended(windowTitle(), tr("Cancel"));
    if (CFxScriptedAnswers::IsUnattended() || CFxScriptedAnswers::IsHeadless()) {
        setResult(Rejected);
        return Rejected;
    }
    FxParentOutlivingTheWait(this);
    return QDialog::exec();
}

QString CFxDialog::GetGroupName() {
    return QStringLiteral("dialog_data/");
}
