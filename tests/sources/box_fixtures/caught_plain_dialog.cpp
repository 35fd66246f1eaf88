// A dialog of Qt's own class, made and run where it is needed: it never asks who answers it.
#include <QDialog>

int RunPlainDialog(QWidget* parent) {
    QDialog box(parent);
    return box.exec();
}
