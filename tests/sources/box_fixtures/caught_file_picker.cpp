// Qt's own file picker, through its static function.
#include <QFileDialog>

QString PickFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, "Open");
}
