// A message box made with new and shown without waiting.
#include <QMessageBox>

void ShowNewMessageBox(QWidget* parent) {
    auto* box = new QMessageBox(QMessageBox::Warning, "Title", "Text", QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}
