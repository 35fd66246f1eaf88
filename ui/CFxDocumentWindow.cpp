#include "CFxDocumentWindow.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxFileData.h"
#include "CFxSystemServices.h"

#include <QFileInfo>

CFxDocumentWindow::CFxDocumentWindow(CFxDocument* document)
    : m_document(document), m_overallWindow(CFxOverallWindow::CreateOverallWindow(this, document, false)),
      m_view(m_overallWindow->GetWidget()) {
    UpdateLayout();
}

CFxDocumentWindow::~CFxDocumentWindow() = default;

void CFxDocumentWindow::RefreshTitle() {
    CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr;
    CFxFileData* file = db ? db->GetFileData() : nullptr;
    UpdateTitle(file ? file->GetFilename().toQString() : QString(), file && file->IsReadOnly());
}

void CFxDocumentWindow::UpdateTitle(const QString& path, bool readOnly) {
    QString title = path.isEmpty() ? tr("Drawing") : QFileInfo(path).fileName();
    if (readOnly)
        title += tr(" [Read Only]");
    setWindowTitle(title);
}

void CFxDocumentWindow::UpdateLayout() {
    m_view->setGeometry(rect());
}

void CFxDocumentWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateLayout();
}

void CFxDocumentWindow::WriteToCommandWindow(const QString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(CFxString(text), m_document);
}
