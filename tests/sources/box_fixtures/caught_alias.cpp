// A message box under another name: the call is the same.
#include <QMessageBox>

using Notice = QMessageBox;
#define SAY(text) Notice box; box.setText(text); box.exec()

void SayThroughAnAlias() {
    SAY("Done.");
}
