#include "CFxUIToolbarItemImpl.h"

#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxMatrixToolbar.h"
#include "CFxSystemServices.h"
#include "CFxToolBarImpl.h"

#include <QAction>
#include <QMainWindow>

namespace {

CFxMainFrame* Frame() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetMainFrame() : nullptr;
}

QMainWindow* MainWindow() {
    CFxMainFrame* frame = Frame();
    return frame ? frame->GetMainWindow() : nullptr;
}

CFxMatrixToolbar* Matrix() {
    CFxMainFrame* frame = Frame();
    return frame ? frame->GetMatrixToolbar() : nullptr;
}

CFxUI* UI() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

bool AnyDrawingOpen() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    return documents && documents->GetDocumentCount() > 0;
}

} // namespace

CFxUIToolbarItemImpl::CFxUIToolbarItemImpl(int type) : m_subItems(true, nullptr), m_type(type) {}

CFxUIToolbarItemImpl::~CFxUIToolbarItemImpl() {
    if (!MainWindow())
        return;
    if (CFxToolBarImpl* toolbar = FindToolbar()) {
        toolbar->hide();
        MainWindow()->removeToolBar(toolbar);
        delete toolbar;
    }
    CFxUI* ui = UI();
    if (CFxUI::ToolbarWidgetMap* widgets = ui ? ui->GetToolbarWidgets() : nullptr)
        widgets->erase(this);
    if (CFxMatrixToolbar* matrix = Matrix())
        matrix->RemoveToolbar(m_uid);
}

void CFxUIToolbarItemImpl::SetDefinitionRef(const CFxString& reference) {
    if (!reference.isEmpty())
        m_type = kFlyout;
    m_definitionRef = reference;
}

bool CFxUIToolbarItemImpl::IsSeparator() const {
    return !m_definition && m_name.isEmpty() && m_definitionRef.isEmpty();
}

void CFxUIToolbarItemImpl::SetGroup(CFxUIGroup* group) {
    m_group = group;
    m_subItems.SetGroup(group);
    if (group && !m_uid.isEmpty())
        m_alias = group->GetId() + CFxString(u"_") + m_uid;
    for (int i = 0; i < m_subItems.GetCount(); ++i) {
        if (auto* sub = dynamic_cast<CFxUIToolbarItemImpl*>(m_subItems.GetItem(i)))
            sub->SetGroup(group);
    }
}

CFxToolBarImpl* CFxUIToolbarItemImpl::FindToolbar() const {
    QMainWindow* window = MainWindow();
    if (!window || m_alias.isEmpty())
        return nullptr;
    return window->findChild<CFxToolBarImpl*>(m_alias.toQString());
}

void CFxUIToolbarItemImpl::SetVisible(bool visible) {
    if (!MainWindow())
        return;
    m_visible = visible;
    CFxToolBarImpl* toolbar = FindToolbar();
    if (!toolbar)
        return;
    CFxMatrixToolbar* matrix = Matrix();
    if (!matrix || !m_inMatrix) {
        toolbar->setVisible(visible);
        return;
    }
    // The toolbar lives in the Tool Matrix: the matrix entry shows, the main-window widget hides.
    if (matrix->FindToolbar(m_uid)) {
        matrix->ShowToolbar(m_uid, visible);
    } else if (visible) {
        matrix->AddToolbar(this, m_matrixIndex);
        m_visibleInMatrix = true;
    }
    toolbar->toggleViewAction()->setChecked(visible);
    if (visible)
        toolbar->hide();
    UpdateWorkspace(visible);
}

void CFxUIToolbarItemImpl::UpdateWorkspace(bool visible) {
    if (!AnyDrawingOpen())
        return;
    CFxUI* ui = UI();
    CFxUIToolbarItemCollection* current = ui ? ui->GetCurrentToolbars() : nullptr;
    CFxUI::ToolbarWidgetMap* widgets = ui ? ui->GetToolbarWidgets() : nullptr;
    if (visible) {
        if (current)
            current->Add(this);
        if (widgets)
            (*widgets)[this] = FindToolbar();
    } else {
        if (current)
            current->Remove(this);
        if (widgets)
            widgets->erase(this);
    }
}

bool CFxUIToolbarItemImpl::DetachFromMatrix() {
    CFxMatrixToolbar* matrix = MainWindow() ? Matrix() : nullptr;
    if (!matrix || !m_inMatrix)
        return false;
    if (!matrix->IsToolbarHostVisible()) {
        m_inMatrix = false;
        matrix->RemoveToolbar(m_uid);
    }
    return true;
}

QAction* CFxUIToolbarItemImpl::UpdateActionIcon(bool large) {
    auto* action = qobject_cast<QAction*>(m_control.data());
    if (m_type != kCommand || !action)
        return nullptr;
    if (m_definition) {
        // Large icons show even when the definition has none; small ones fall back to large.
        const QIcon small = m_definition->GetSmallIcon();
        action->setIcon(large || small.isNull() ? m_definition->GetLargeIcon() : small);
        action->setToolTip(m_definition->GetName().toQString());
        action->setStatusTip(m_definition->GetDescription().toQString());
    }
    return action;
}

void CFxUIToolbarItemImpl::SetAction(QAction* action) {
    m_control = action;
    if (action && !m_name.isEmpty())
        action->setToolTip(m_name.toQString());
}
