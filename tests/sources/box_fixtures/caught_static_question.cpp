// One of Qt's static questions.
#include <QMessageBox>

bool AskStaticQuestion(QWidget* parent) {
    return QMessageBox::question(parent, "Title", "Proceed?") == QMessageBox::Yes;
}
