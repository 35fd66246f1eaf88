#include "CFxDocumentWindow.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxFileData.h"
#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxPreferences.h"
#include "CFxSystemServices.h"
#include "CFxTabBar.h"
#include "FxSheetCommand.h"

#include <QCloseEvent>
#include <QFileInfo>

#include <cstring>

CFxDocumentWindow::CFxDocumentWindow(CFxDocument* document)
    : m_document(document), m_overallWindow(CFxOverallWindow::CreateOverallWindow(this, document, false)),
      m_view(m_overallWindow->GetWidget()), m_tabBar(new CFxTabBar(document, this)) {
    UpdateLayout();
}

CFxDocumentWindow::~CFxDocumentWindow() = default;

void CFxDocumentWindow::RefreshTitle() {
    CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr;
    CFxFileData* file = db ? db->GetFileData() : nullptr;
    UpdateTitle(file ? file->GetFilename().toQString() : QString(), file && file->IsReadOnly());
    if (db)
        m_tabBar->UpdateTabs();
}

void CFxDocumentWindow::UpdateTitle(const QString& path, bool readOnly) {
    QString title = path.isEmpty() ? tr("Drawing") : QFileInfo(path).fileName();
    if (readOnly)
        title += tr(" [Read Only]");
    setWindowTitle(title);
}

void CFxDocumentWindow::UpdateLayout() {
    const int tabs = m_tabBar->count();
    const int h = tabs > 0 ? m_tabBar->tabRect(tabs - 1).height() : m_tabBar->height();
    int t = 0;
    for (int i = 0; i < tabs; ++i)
        t += m_tabBar->tabSizeHint(i).width();
    t = qMin(t, width());
    m_tabBar->setGeometry(0, height() - h, t, h);
    CFxPreferencesDisplay* display = FxShellDisplayPreferences();
    const bool showTabs = display ? display->GetDisplayLayoutTabs() : true;
    m_view->setGeometry(0, 0, width(), showTabs ? height() - h : height());
}

void CFxDocumentWindow::ShowLayoutTabs(bool show) {
    m_tabBar->setVisible(show);
    UpdateLayout();
}

void CFxDocumentWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateLayout();
}

void CFxDocumentWindow::closeEvent(QCloseEvent* event) {
    if (!m_document || !m_document->IsValid()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    CFxDocument* active = ACTIVE_DOCUMENT();
    if (m_document == active)
        m_runCommand(true, m_document, FxCloseDocumentChain());
    else if (active)
        m_runCommand(true, active, FxActivateDocumentChain(m_document->GetFxNumber()));
}

void CFxDocumentWindow::WriteToCommandWindow(const QString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(CFxString(text), m_document);
}

namespace {

CFxStatusBar* MainStatusBar() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetFxStatusBar() : nullptr;
}

// The toggles a document reports by name, and the bar's update for each.
struct ToggleUpdate {
    const char* name;
    void (CFxStatusBar::*update)(bool);
};
const ToggleUpdate kToggleUpdates[] = {
    {"GRID", &CFxStatusBar::UpdateGRIDButton},
    {"SNAP", &CFxStatusBar::UpdateSNAPButton},
    {"LWT", &CFxStatusBar::UpdateLWTButton},
    {"ORTHO", &CFxStatusBar::UpdateORTHOButton},
};

} // namespace

void CFxDocumentWindow::RefreshStatusBar() {
    if (CFxStatusBar* bar = MainStatusBar())
        bar->UpdateButtons(m_document);
}

void CFxDocumentWindow::SetModelButton(bool model) {
    CFxStatusBar* bar = MainStatusBar();
    if (bar && m_document && m_document == ACTIVE_DOCUMENT())
        bar->UpdateMODELButton(!model);
}

void CFxDocumentWindow::SetStatusToggle(const char* name, bool on) {
    CFxStatusBar* bar = MainStatusBar();
    // Only the active drawing's state shows in the bar.
    if (!bar || !name || !m_document || m_document != ACTIVE_DOCUMENT())
        return;
    for (const ToggleUpdate& row : kToggleUpdates) {
        if (std::strcmp(row.name, name) == 0)
            (bar->*row.update)(on);
    }
}
