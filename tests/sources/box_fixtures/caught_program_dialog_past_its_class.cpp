// The program's own dialog, opened by Qt's function by name: past the class that asks first.
#include "CFxDialog.h"

namespace {
class Panel : public CFxDialog {
public:
    Panel() : CFxDialog(FxBox::Alert) {}
};
} // namespace

void OpenPastTheProgramsClass() {
    Panel panel;
    panel.QDialog::open();
}
