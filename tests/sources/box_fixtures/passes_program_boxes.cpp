// Boxes of the program's own classes, however they are shown, and a word that only names a box
// (QMessageBox::question in a comment, "QDialog box(parent)" in a string): no call past the one
// place.
#include "CFxDialog.h"
#include "CFxMessageBox.h"

namespace {
class Panel : public CFxDialog {
public:
    Panel() : CFxDialog(FxBox::Alert) {}
};
} // namespace

const char* ProgramBoxes(QWidget* parent) {
    Panel modal;
    modal.exec();
    Panel opened;
    opened.open();
    Panel shown;
    shown.show();
    CFxMessageBox box(FxBox::Alert, QMessageBox::Warning, "Title", "Text", QMessageBox::Ok, parent);
    box.open();
    static_cast<QWidget&>(box).show();
    CFxMessageBox::question(FxBox::Alert, parent, "Title", "Proceed?");
    return "QDialog box(parent)";
}
