// A print-preview window.
#include <QPrintPreviewDialog>

int PreviewPrint(QWidget* parent) {
    QPrintPreviewDialog preview(parent);
    return preview.exec();
}
