/*
 * Menu actions that carry their target with them and handle their own triggered signal. The slots
 * look up the services, the main frame and the start-up group when they run, not when the action
 * is made, and do nothing if one they need is missing. The toolbar action differs from the others
 * in that its constructor decides whether the slot is connected at all.
 */
#include "FxMenuActions.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "CFxToolBarImpl.h"
#include "CFxUIImpl.h"
#include "FxModelHelpers.h"
#include "FxShellCommand.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace {

CFxSystemServices* Services() {
    return GetFxSystemServices();
}

// Null when there is no UI manager or it is not a CFxUIImpl, as well as when it has no start-up
// group; callers test for it.
CFxUIGroup* StartupGroup() {
    auto* ui = dynamic_cast<CFxUIImpl*>(FxUIManager());
    return ui ? ui->GetStartupMenuGroup() : nullptr;
}

} // namespace

CFxRecentFileAction::CFxRecentFileAction(const QString& caption, const CFxString& fileName, QObject* parent)
    : QAction(caption, parent), m_fileName(fileName) {
    setToolTip(tr("Open this drawing"));
    connect(this, &QAction::triggered, this, &CFxRecentFileAction::OnTriggered);
}

void CFxRecentFileAction::OnTriggered(bool) {
    CFxSystemServices* services = Services();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    if (!documents)
        return;
    CFxOpenDocumentRecord record;
    record.mode = 32;
    documents->OpenDocument(m_fileName, nullptr, CFxDocumentManager::RecordArgument(&record), OdString());
}

CFxRecentInputAction::CFxRecentInputAction(const CFxString& input, QObject* parent)
    : QAction(input.toQString(), parent), m_input(input) {
    connect(this, &QAction::triggered, this, &CFxRecentInputAction::OnTriggered);
}

void CFxRecentInputAction::OnTriggered(bool) {
    CFxSystemServices* services = Services();
    if (CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr)
        frame->PostCommandLineText(m_input + CFxString(u" "));
}

CFxOpenedDocumentAction::CFxOpenedDocumentAction(const QString& caption, CFxDocument* document,
                                                 QObject* parent)
    : QAction(caption, parent), m_document(document) {
    setToolTip(tr("Activate this window"));
    connect(this, &QAction::triggered, this, &CFxOpenedDocumentAction::OnTriggered);
}

void CFxOpenedDocumentAction::OnTriggered(bool) {
    CFxDocument* active = ACTIVE_DOCUMENT();
    // The document is held as a bare pointer, so it has to live for as long as the action can be
    // triggered.
    if (!m_document || m_document == active)
        return;
    FxRunShellCommand(true, active, FxActivateDocumentChain(m_document->GetFxNumber()));
    // Delivers the events posted so far before the slot returns, rather than leaving them to the
    // next turn of the event loop.
    QCoreApplication::sendPostedEvents();
}

// The check mark and the connection are settled once, here; a document opened or closed later does
// not alter an existing action.
CFxToolbarAction::CFxToolbarAction(const QString& caption, const QString& toolTip, QObject* parent)
    : QAction(caption, parent) {
    setCheckable(true);
    setToolTip(toolTip);
    CFxUIGroup* group = StartupGroup();
    CFxUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
    if (!toolbars || toolbars->GetCount() == 0)
        return;
    setChecked(toolbars->GetItem(0)->IsVisible());
    CFxSystemServices* services = Services();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    // Returning ahead of the connect is what makes the action inert: a click then reaches no slot.
    if (documents && documents->GetDocumentCount() != 0) {
        setChecked(false);
        return;
    }
    connect(this, &QAction::triggered, this, &CFxToolbarAction::OnTriggered);
}

void CFxToolbarAction::OnTriggered(bool) {
    CFxSystemServices* services = Services();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    CFxUIGroup* group = StartupGroup();
    CFxUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
    if (!window || !toolbars)
        return;
    // Qt flips a checkable action before it emits triggered, so isChecked() is already the state
    // the user wants.
    const bool shown = isChecked();
    for (int i = 0; i < toolbars->GetCount(); ++i) {
        CFxUIToolbarItem* item = toolbars->GetItem(i);
        // The widget is found by its object name, which must equal the item's alias. An item
        // without such a widget is skipped and keeps its stored visibility, so the item and its
        // widget change together.
        auto* toolbar = window->findChild<CFxToolBarImpl*>(item->GetAlias().toQString());
        if (!toolbar)
            continue;
        item->SetVisible(shown);
        toolbar->setVisible(shown);
    }
}
