#include "FxServicesFixture.h"

#include <QFile>
#include <QMessageBox>

void FxServicesTest::AddKestrumFile() {
    QFile file(m_programFolder.filePath(QStringLiteral("Kestrum" OD_MODULE_SUFFIX ".tx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

void FxServicesTest::RecordMessageBoxes() {
    CFxScriptedAnswers::SetHandler([this](QDialog* dialog) -> std::optional<int> {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            messageBoxes << box->text();
        return QMessageBox::Ok;
    });
}
