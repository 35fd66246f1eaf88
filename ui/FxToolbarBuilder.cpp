/*
 * Turns the UI model's toolbar items into Qt toolbars on the main window. The entry point walks
 * the groups and hands each usable item to a helper that creates the widget, records it in the
 * model's map, fills it, then settles visibility and docking areas. Filling works on a bare
 * toolbar and item collection, so it can be used apart from the window build. Without a UI object
 * the window build does nothing.
 */
#include "FxToolbarBuilder.h"

#include "CFxFlyoutToolButton.h"
#include "CFxMatrixToolbar.h"
#include "CFxToolBarImpl.h"
#include "CFxUI.h"
#include "FxShellAccess.h"

#include <QAction>
#include <QMainWindow>
#include <QWidgetAction>

#include <memory>

namespace {

void AddButton(QToolBar* toolbar, CFxUIToolbarItem* sub, bool large, CFxUI* ui) {
    // A null result means there is no action to refresh yet, so one is made from the definition,
    // which needs both the definition and the UI.
    QAction* action = sub->UpdateActionIcon(large);
    if (!action) {
        if (!sub->GetDefinition() || !ui)
            return;
        action = ui->CreateToolbarAction(sub->GetDefinition());
    }
    sub->SetAction(action);
    if (!action)
        return;
    // Parenting to the toolbar ties the action's lifetime to it and lets FxSetToolbarAllowedAreas
    // find it among the children.
    action->setParent(toolbar);
    toolbar->addAction(action);
    action->setText(sub->GetName().toQString());
}

void CreateToolbar(QMainWindow* window, CFxUIToolbarItem* item, CFxUI* ui, const QSize& iconSize) {
    // Read first, so the final show or hide uses the state the item had on entry, whatever the
    // steps between do.
    const bool visible = item->IsVisible();
    auto* toolbar = new CFxToolBarImpl(window, item);
    if (iconSize.isValid())
        toolbar->setIconSize(iconSize);
    toolbar->setFloatable(true);
    toolbar->setObjectName(item->GetAlias().toQString());
    if (CFxUI::ToolbarWidgetMap* widgets = ui->GetToolbarWidgets())
        (*widgets)[item] = toolbar;
    window->addToolBar(toolbar);
    toolbar->setWindowTitle(item->GetName().toQString());
    CFxMatrixToolbar* matrix = FxShell::Matrix();
    const bool inMatrix = item->IsInMatrix();
    if (inMatrix && matrix)
        matrix->AddToolbar(item, item->GetMatrixIndex());
    FxFillToolbar(toolbar, item->GetSubItems(), ui->UseLargeToolbarButtons());
    // A matrix item keeps its own toolbar hidden and passes its visibility to the matrix; with no
    // matrix it is shown as an ordinary toolbar.
    if (inMatrix && matrix) {
        toolbar->hide();
        matrix->ShowToolbar(item->GetUID(), visible);
    } else {
        toolbar->setVisible(visible);
    }
    // Must follow the filling, since it judges by the actions present.
    FxSetToolbarAllowedAreas(toolbar);
}

} // namespace

void FxFillToolbar(QToolBar* toolbar, CFxUIToolbarItemCollection* subItems, bool large) {
    CFxUI* ui = FxShell::UI();
    const int count = subItems ? subItems->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        CFxUIToolbarItem* sub = subItems->GetItem(i);
        if (!sub)
            continue;
        switch (sub->GetType()) {
        case CFxUIToolbarItem::kFlyout:
            toolbar->addWidget(new CFxFlyoutToolButton(sub, large, toolbar));
            break;
        case CFxUIToolbarItem::kCommand:
            if (sub->IsSeparator())
                toolbar->addSeparator();
            else
                AddButton(toolbar, sub, large, ui);
            break;
        default:
            break;
        }
    }
}

void FxSetToolbarAllowedAreas(QToolBar* toolbar) {
    // Two separators and a widget leave this true, giving top and bottom; one plain command action
    // makes it false, giving all areas. The toolbar's own toggle action is not counted.
    bool onlyControls = true;
    for (auto* action : toolbar->findChildren<QAction*>()) {
        if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action) &&
            action != toolbar->toggleViewAction())
            onlyControls = false;
    }
    toolbar->setAllowedAreas(onlyControls ? Qt::TopToolBarArea | Qt::BottomToolBarArea : Qt::AllToolBarAreas);
}

void FxCreateMainWindowToolbars(QMainWindow* window) {
    CFxUI* ui = FxShell::UI();
    if (!window || !ui)
        return;
    // Drops entries of an earlier build before new ones are added.
    if (CFxUI::ToolbarWidgetMap* widgets = ui->GetToolbarWidgets())
        widgets->clear();
    const QSize iconSize = ui->ToolbarIconSize();
    std::unique_ptr<CFxUIGroupIterator> groups(ui->GetGroups());
    for (; groups && !groups->IsDone(); groups->Next()) {
        CFxUIToolbarItemCollection* toolbars = groups->GetCurrent()->GetToolbars();
        for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
            CFxUIToolbarItem* item = toolbars->GetItem(i);
            CFxUIToolbarItemCollection* subItems = item ? item->GetSubItems() : nullptr;
            if (item && !item->IsObsolete() && subItems && subItems->GetCount() > 0)
                CreateToolbar(window, item, ui, iconSize);
        }
    }
}
