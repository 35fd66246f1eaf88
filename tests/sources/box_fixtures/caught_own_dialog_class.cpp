// A dialog class of its own, derived from Qt's and not from the program's.
#include <QDialog>

namespace {
class OwnDialog : public QDialog {
public:
    explicit OwnDialog(QWidget* parent) : QDialog(parent) {}
};
} // namespace

QDialog* MakeOwnDialog(QWidget* parent) {
    return new OwnDialog(parent);
}
