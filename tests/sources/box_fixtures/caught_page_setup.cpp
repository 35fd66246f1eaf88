// A page-setup dialog.
#include <QPageSetupDialog>
#include <QPrinter>

// Runs the page-setup dialog on the given printer and returns exec's result.
int SetUpPage(QPrinter* printer) {
    QPageSetupDialog dialog(printer);
    return dialog.exec();
}
