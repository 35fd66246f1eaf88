// The UI manager's side of the main-window toolbars: one CFxToolBarImpl per toolbar item of the
// model, named by the item's alias, placed by the saved layout or, on a first start, by the
// items' dock rows and columns, and kept in step with the toolbar source and the workspace.
#include "CFxUIImpl.h"

#include "CFxDocumentWindowManager.h"
#include "CFxFlyoutToolButton.h"
#include "CFxMainFrame.h"
#include "CFxMatrixToolbar.h"
#include "CFxToolBarImpl.h"
#include "CFxUIDockableWindowCollectionImpl.h"
#include "CFxUIDockableWindowImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUIToolbarItemImpl.h"
#include "CFxUIWorkspaceImpl.h"

#include <QAction>
#include <QHash>
#include <QLayout>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QWidgetAction>

#include <map>
#include <memory>

namespace {

// A floating toolbar's own window: a frameless tool window.
const Qt::WindowFlags kFloatingFlags = Qt::Tool | Qt::FramelessWindowHint;
static_assert(int(Qt::Tool | Qt::FramelessWindowHint) == 0x80B, "floating toolbar flags");

CFxUIToolbarItemImpl* Impl(CFxUIToolbarItem* item) {
    return dynamic_cast<CFxUIToolbarItemImpl*>(item);
}

CFxString AliasFor(CFxUIGroup* group, CFxUIToolbarItem* item) {
    return group->GetId() + CFxString(u"_") + item->GetUID();
}

void SetAlias(CFxUIGroup* group, CFxUIToolbarItem* item) {
    if (CFxUIToolbarItemImpl* impl = Impl(item))
        impl->SetAlias(AliasFor(group, item));
}

CFxToolBarImpl* FindToolbar(QMainWindow* window, const CFxString& alias) {
    return window->findChild<CFxToolBarImpl*>(alias.toQString());
}

int Orientation(CFxUIToolbarItem* item) {
    CFxUIToolbarItemImpl* impl = Impl(item);
    return impl ? impl->GetOrientation() : CFxUIToolbarItemImpl::kFloating;
}

bool IsTopLevelMode(QMainWindow* window) {
    CFxDocumentWindowManager* windows = CFxDocumentWindowManager::FindIn(window);
    return windows && windows->IsTopLevelMode();
}

// Calls visit(group, item) for every toolbar item of every group, in group-name order.
template <class Visit> void ForEachToolbarItem(const CFxUIImpl::GroupMap& groups, Visit visit) {
    for (const auto& entry : groups) {
        CFxUIToolbarItemCollection* toolbars = entry.second->GetToolbars();
        for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
            if (CFxUIToolbarItem* item = toolbars->GetItem(i))
                visit(entry.second, item);
        }
    }
}

// A toolbar's Tool Matrix entry is shown or hidden in place of the toolbar itself.
void ShowInMatrixOrWindow(CFxMatrixToolbar* matrix, bool useMatrix, CFxUIToolbarItem* item, QToolBar* toolbar,
                          bool visible) {
    if (matrix && useMatrix) {
        toolbar->hide();
        matrix->ShowToolbar(item->GetUID(), visible);
    } else {
        toolbar->setVisible(visible);
    }
}

// Each toolbar shown, hidden or added lays the whole window out again: with many toolbars that
// takes minutes. While one lives the window's layout is off; it lays the window out once at the end.
class FxLayoutOnceAtEnd {
public:
    explicit FxLayoutOnceAtEnd(QMainWindow* window) : m_layout(window ? window->layout() : nullptr) {
        if (m_layout && m_layout->isEnabled())
            m_layout->setEnabled(false);
        else
            m_layout = nullptr;
    }
    ~FxLayoutOnceAtEnd() {
        if (!m_layout)
            return;
        m_layout->setEnabled(true);
        m_layout->activate();
    }
    FxLayoutOnceAtEnd(const FxLayoutOnceAtEnd&) = delete;
    FxLayoutOnceAtEnd& operator=(const FxLayoutOnceAtEnd&) = delete;

private:
    QLayout* m_layout;
};

} // namespace

CFxMatrixToolbar* CFxUIImpl::Matrix() const {
    CFxMainFrame* frame = MainFrame();
    return frame ? frame->GetMatrixToolbar() : nullptr;
}

CFxToolBarImpl* CFxUIImpl::NewToolbar(QMainWindow* window, CFxUIToolbarItem* item) {
    auto* toolbar = new CFxToolBarImpl(window, item);
    toolbar->setObjectName(item->GetAlias().toQString());
    toolbar->setFloatable(true);
    return toolbar;
}

void CFxUIImpl::FinishToolbar(QToolBar* toolbar, CFxUIToolbarItem* item) {
    toolbar->setWindowTitle(item->GetName().toQString());
    FillToolbar(toolbar, item->GetSubItems());
    SetToolbarAllowedAreas(toolbar);
}

// A floating toolbar's own window at the item's default place.
void CFxUIImpl::PlaceFloating(QToolBar* toolbar, CFxUIToolbarItem* item) {
    CFxUIToolbarItemImpl* impl = Impl(item);
    if (!impl || impl->GetOrientation() != CFxUIToolbarItemImpl::kFloating)
        return;
    toolbar->setWindowFlags(kFloatingFlags);
    toolbar->move(impl->GetDefXLocation(), impl->GetDefYLocation());
}

bool CFxUIImpl::CreateMainWindowToolbars(QMainWindow* window) {
    if (!window)
        return false;
    if (m_layout.isEmpty()) {
        CreateDefaultToolbarLayout(window);
        return true;
    }
    m_toolbarWidgets.clear();
    const QSize size = ToolbarIconSize();
    CFxMatrixToolbar* matrix = Matrix();
    const bool topLevel = IsTopLevelMode(window);
    const FxLayoutOnceAtEnd layout(window);
    ForEachToolbarItem(m_groups, [&](CFxUIGroup* group, CFxUIToolbarItem* item) {
        CFxUIToolbarItemCollection* buttons = item->GetSubItems();
        if (item->IsObsolete() || !buttons || buttons->GetCount() == 0)
            return;
        const bool visible = item->IsVisible();
        SetAlias(group, item);
        CFxToolBarImpl* toolbar = NewToolbar(window, item);
        toolbar->setIconSize(size);
        m_toolbarWidgets[item] = toolbar;
        window->addToolBar(toolbar);
        toolbar->setWindowTitle(item->GetName().toQString());
        bool inMatrix = item->IsInMatrix();
        if (!IsFloatingToolbar(item->GetAlias()) && topLevel) {
            // Docked toolbars live in the Tool Matrix when documents are windows of their own.
            inMatrix = visible;
            if (visible && matrix)
                matrix->AddToolbar(item, item->GetMatrixIndex());
            else if (!visible)
                item->SetInMatrix(true);
        } else if (inMatrix && matrix) {
            matrix->AddToolbar(item, item->GetMatrixIndex());
        }
        FillToolbar(toolbar, buttons);
        ShowInMatrixOrWindow(matrix, inMatrix, item, toolbar, visible);
        SetToolbarAllowedAreas(toolbar);
    });
    return true;
}

void CFxUIImpl::CreateDefaultToolbarLayout(QMainWindow* window) {
    if (!window)
        return;
    std::map<int, std::vector<CFxUIToolbarItem*>> byPlace;
    std::vector<CFxUIToolbarItem*> floating;
    const FxLayoutOnceAtEnd layout(window);
    ForEachToolbarItem(m_groups, [&](CFxUIGroup* group, CFxUIToolbarItem* item) {
        SetAlias(group, item);
        const int orientation = Orientation(item);
        switch (orientation) {
        case CFxUIToolbarItemImpl::kLeft:
        case CFxUIToolbarItemImpl::kRight:
        case CFxUIToolbarItemImpl::kTop:
        case CFxUIToolbarItemImpl::kBottom:
            byPlace[orientation].push_back(item);
            return;
        case CFxUIToolbarItemImpl::kFloating:
            break;
        default:
            if (CFxUIToolbarItemImpl* impl = Impl(item)) {
                impl->SetDefXLocation(200);
                impl->SetDefYLocation(200);
                impl->SetOrientation(CFxUIToolbarItemImpl::kFloating);
            }
            break;
        }
        floating.push_back(item);
    });
    AddAreaToolbars(window, byPlace[CFxUIToolbarItemImpl::kTop], Qt::TopToolBarArea);
    AddAreaToolbars(window, byPlace[CFxUIToolbarItemImpl::kRight], Qt::RightToolBarArea);
    AddAreaToolbars(window, byPlace[CFxUIToolbarItemImpl::kBottom], Qt::BottomToolBarArea);
    AddAreaToolbars(window, byPlace[CFxUIToolbarItemImpl::kLeft], Qt::LeftToolBarArea);
    for (CFxUIToolbarItem* item : floating) {
        if (item->IsObsolete())
            continue;
        CFxToolBarImpl* toolbar = NewToolbar(window, item);
        SetIconSize(toolbar);
        window->addToolBar(toolbar);
        PlaceFloating(toolbar, item);
        FinishToolbar(toolbar, item);
    }
}

// The first start's toolbars follow the icon size of the profile too, not the style's.
void CFxUIImpl::SetIconSize(QToolBar* toolbar) {
    const QSize size = ToolbarIconSize();
    if (size.isValid())
        toolbar->setIconSize(size);
}

// Rows in ascending dock row, each in ascending dock column; an item whose place is taken moves
// to the next free column of its row. Every row ends with a toolbar break.
void CFxUIImpl::AddAreaToolbars(QMainWindow* window, const std::vector<CFxUIToolbarItem*>& items,
                                Qt::ToolBarArea area) {
    std::map<int, std::map<int, CFxUIToolbarItem*>> rows;
    for (CFxUIToolbarItem* item : items) {
        CFxUIToolbarItemImpl* impl = Impl(item);
        std::map<int, CFxUIToolbarItem*>& row = rows[impl ? impl->GetDockRow() : 0];
        int column = impl ? impl->GetDockColumn() : 0;
        while (row.count(column))
            ++column;
        row[column] = item;
    }
    for (const auto& row : rows) {
        for (const auto& placed : row.second) {
            CFxUIToolbarItem* item = placed.second;
            if (item->IsObsolete())
                continue;
            CFxToolBarImpl* toolbar = NewToolbar(window, item);
            SetIconSize(toolbar);
            m_toolbarWidgets[item] = toolbar;
            window->addToolBar(area, toolbar);
            toolbar->setWindowTitle(item->GetName().toQString());
            if (!item->IsVisible())
                toolbar->hide();
            FillToolbar(toolbar, item->GetSubItems());
            SetToolbarAllowedAreas(toolbar);
        }
        window->addToolBarBreak(area);
    }
}

void CFxUIImpl::RebuildToolbars(bool relayoutMatrix, bool refill) {
    QMainWindow* window = MainWindow();
    if (!window)
        return;
    CFxMatrixToolbar* matrix = Matrix();
    if (matrix)
        matrix->SuspendUpdates(true, true);
    // The window's signals are quiet while its toolbars change, and as before afterwards.
    const QSignalBlocker quiet(window);
    const FxLayoutOnceAtEnd layout(window);
    ToolbarWidgetMap old;
    old.swap(m_toolbarWidgets);
    const QSize size = ToolbarIconSize();
    // The window's toolbars by name, looked up once for the whole source.
    QHash<QString, CFxToolBarImpl*> byName;
    for (CFxToolBarImpl* toolbar : window->findChildren<CFxToolBarImpl*>())
        byName.insert(toolbar->objectName(), toolbar);
    for (int i = 0; m_currentToolbars && i < m_currentToolbars->GetCount(); ++i) {
        CFxUIToolbarItem* item = m_currentToolbars->GetItem(i);
        if (!item || item->IsObsolete())
            continue;
        CFxToolBarImpl* toolbar = byName.value(item->GetAlias().toQString());
        if (toolbar && refill) {
            toolbar->clear();
            FillToolbar(toolbar, item->GetSubItems());
            // A docked toolbar is sized by the window's layout; resizing each one here lays the
            // whole window out again per toolbar, which with many toolbars takes seconds.
            if (toolbar->isFloating())
                toolbar->adjustSize();
        } else if (!toolbar) {
            toolbar = NewToolbar(window, item);
            window->addToolBar(toolbar);
            FinishToolbar(toolbar, item);
            byName.insert(toolbar->objectName(), toolbar);
        }
        toolbar->setIconSize(size);
        old.erase(item);
        m_toolbarWidgets[item] = toolbar;
    }
    for (const auto& entry : old) {
        entry.first->SetVisible(false);
        entry.second->hide();
    }
    const ToolbarWidgetMap shown = m_toolbarWidgets;
    for (const auto& entry : shown) {
        entry.first->SetVisible(true);
        if (!entry.second->isVisible() && !entry.first->IsInMatrix())
            entry.second->show();
    }
    if (matrix)
        matrix->SuspendUpdates(false, relayoutMatrix);
}

void CFxUIImpl::UpdateGroupToolbars() {
    QMainWindow* window = MainWindow();
    if (!window)
        return;
    const QSize size = ToolbarIconSize();
    const FxLayoutOnceAtEnd layout(window);
    ForEachToolbarItem(m_groups, [&](CFxUIGroup* group, CFxUIToolbarItem* item) {
        if (item->IsObsolete())
            return;
        if (item->GetAlias().isEmpty())
            SetAlias(group, item);
        CFxToolBarImpl* toolbar = FindToolbar(window, item->GetAlias());
        if (toolbar) {
            toolbar->clear();
            FillToolbar(toolbar, item->GetSubItems());
            // A floating toolbar is a window of its own, which no layout sizes: it grows with its
            // buttons here, or the new ones hide behind its overflow button.
            if (toolbar->isFloating())
                toolbar->adjustSize();
        } else {
            toolbar = NewToolbar(window, item);
            window->addToolBar(toolbar);
            toolbar->hide();
            PlaceFloating(toolbar, item);
            FinishToolbar(toolbar, item);
        }
        toolbar->setIconSize(size);
    });
}

void CFxUIImpl::RemoveToolbarWidget(CFxUIToolbarItem* item) {
    QMainWindow* window = MainWindow();
    CFxToolBarImpl* toolbar = window && item ? FindToolbar(window, item->GetAlias()) : nullptr;
    if (!toolbar)
        return;
    if (CFxMatrixToolbar* matrix = Matrix(); matrix && matrix->FindToolbar(item->GetUID()))
        matrix->RemoveToolbar(item->GetUID());
    m_toolbarWidgets.erase(item);
    toolbar->hide();
    window->removeToolBar(toolbar);
    // Deleted once the event that asked for this (a click on one of its buttons, say) is done.
    toolbar->setObjectName(QString());
    toolbar->deleteLater();
}

void CFxUIImpl::SyncToolbarsWithWorkspace() {
    QMainWindow* window = MainWindow();
    auto* workspace = dynamic_cast<CFxUIWorkspaceImpl*>(m_currentWorkspace);
    if (!window || !workspace)
        return;
    std::vector<CFxUIToolbarItem*> listed;
    CFxUIToolbarItemCollection* toolbars = workspace->GetToolbars();
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i)
        listed.push_back(toolbars->GetItem(i));
    // Hiding and showing the toolbars here follows the workspace's list and must not reorder it.
    CFxUIToolbarItemCollection* const current = m_currentToolbars;
    m_currentToolbars = nullptr;
    std::unique_ptr<FxLayoutOnceAtEnd> layout = std::make_unique<FxLayoutOnceAtEnd>(window);
    for (QToolBar* toolbar : window->findChildren<QToolBar*>())
        toolbar->hide();
    CFxMatrixToolbar* matrix = Matrix();
    const bool topLevel = IsTopLevelMode(window);
    for (CFxUIToolbarItem* item : listed) {
        CFxToolBarImpl* toolbar = item ? FindToolbar(window, item->GetAlias()) : nullptr;
        if (!toolbar)
            continue;
        const bool floating = IsFloatingToolbar(CFxString(toolbar->objectName()));
        const bool useMatrix = floating ? item->IsInMatrix() : topLevel || item->IsInMatrix();
        ShowInMatrixOrWindow(matrix, useMatrix, item, toolbar, true);
    }
    m_currentToolbars = current;
    layout.reset();
    if (CFxUIDockableWindowCollectionImpl* palettes = workspace->GetDockableWindows()) {
        for (int i = 0; i < palettes->GetCount(); ++i) {
            if (CFxUIDockableWindowImpl* palette = palettes->GetItem(i))
                palette->ApplyToDockWidget();
        }
    }
}

// Buttons get the item's name as text; controls fit only a horizontal toolbar.
bool CFxUIImpl::FillToolbar(QToolBar* toolbar, CFxUIToolbarItemCollection* buttons) {
    const bool large = UseLargeToolbarButtons();
    for (int i = 0; buttons && i < buttons->GetCount(); ++i) {
        CFxUIToolbarItem* button = buttons->GetItem(i);
        if (!button)
            continue;
        CFxUIItemDefinition* definition = button->GetDefinition();
        switch (button->GetType()) {
        case CFxUIToolbarItem::kControl:
            AddControl(toolbar, button, definition);
            break;
        case CFxUIToolbarItem::kFlyout:
            toolbar->addWidget(new CFxFlyoutToolButton(button, large, toolbar));
            break;
        case CFxUIToolbarItem::kCommand:
            if (button->IsSeparator())
                toolbar->addSeparator();
            else
                AddButton(toolbar, button, definition, large);
            break;
        default:
            break;
        }
    }
    return true;
}

void CFxUIImpl::AddControl(QToolBar* toolbar, CFxUIToolbarItem* button, CFxUIItemDefinition* definition) {
    auto* impl = dynamic_cast<CFxUIItemDefinitionImpl*>(definition);
    if (toolbar->orientation() != Qt::Horizontal || !impl)
        return;
    QWidget* control = impl->CreateToolbarControl(toolbar);
    if (auto* item = Impl(button))
        item->SetControl(control);
    if (!control)
        return;
    // Like the undo and redo controls, a box shows what it is for when the mouse rests on it.
    if (control->toolTip().isEmpty())
        control->setToolTip(button->GetName().toQString());
    toolbar->addWidget(control);
}

void CFxUIImpl::AddButton(QToolBar* toolbar, CFxUIToolbarItem* button, CFxUIItemDefinition* definition,
                          bool large) {
    QAction* action = button->UpdateActionIcon(large);
    if (!action) {
        if (!definition)
            return;
        action = CreateToolbarAction(definition);
    }
    button->SetAction(action);
    if (!action)
        return;
    action->setParent(toolbar);
    toolbar->addAction(action);
    action->setText(button->GetName().toQString());
}

// A toolbar of separators and controls only docks at the top or bottom; any other anywhere.
void CFxUIImpl::SetToolbarAllowedAreas(QToolBar* toolbar) {
    bool onlyControls = true;
    // The toolbar's own actions: a control's inner actions do not make it a button.
    for (QAction* action : toolbar->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action) &&
            action != toolbar->toggleViewAction())
            onlyControls = false;
    }
    toolbar->setAllowedAreas(onlyControls ? Qt::TopToolBarArea | Qt::BottomToolBarArea : Qt::AllToolBarAreas);
}

// Only for run-time toolbars that a program made: their item leaves the main group and goes.
void CFxUIImpl::RemoveToolbarByName(const CFxString& name) {
    QMainWindow* window = MainWindow();
    CFxToolBarImpl* toolbar = window ? FindToolbar(window, name) : nullptr;
    CFxUIToolbarItem* item = toolbar ? toolbar->GetItem() : nullptr;
    if (!item)
        return;
    for (const auto& entry : m_groups) {
        if (!entry.second->IsMain())
            continue;
        if (CFxUIToolbarItemCollection* toolbars = entry.second->GetToolbars())
            toolbars->Remove(item);
        break;
    }
    DeleteToolbarItem(item);
}
