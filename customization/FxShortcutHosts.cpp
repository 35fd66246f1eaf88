/*
 * Finds the windows that take shortcut keys and manages the named shortcut objects on them.
 * GetShortcutHostWidgets builds the list afresh on each call, so it follows windows that come and
 * go. RemoveShortcutsByKey and RestorePredefinedShortcuts both walk that list and look objects up
 * by key name; restoring after a removal fills a freed key from F2 to F11 with its built-in
 * shortcut.
 */
#include "FxShortcutHosts.h"

#include "CFxCommandWindow.h"
#include "CFxDockWidgetImpl.h"
#include "CFxDocumentWindowManager.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxPredefinedShortcut.h"
#include "CFxSystemServices.h"

#include <QKeySequence>
#include <QMainWindow>

namespace {

// The palettes that are windows of their own in top-level mode and take the keys then.
const char* const kTopLevelPalettes[] = {"CommandWindow", "PropertyWindow", "MatrixToolbarWindow"};

QMainWindow* MainWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetMainWindow() : nullptr;
}

// Takes the names one by one, so the hosts come in the order of kTopLevelPalettes; a palette
// without a widget is passed over.
void AddTopLevelHosts(CFxMainWindowImpl* window, std::vector<QWidget*>& hosts) {
    for (const char* name : kTopLevelPalettes) {
        for (CFxDockWidgetImpl* palette : window->GetDockWidgets()) {
            if (palette->GetName().compareA(name) == 0 && palette->GetWidget())
                hosts.push_back(palette->GetWidget());
        }
    }
}

} // namespace

QString FxKeyName(const QKeySequence& key) {
    return key.toString(QKeySequence::PortableText);
}

std::vector<QWidget*> GetShortcutHostWidgets() {
    std::vector<QWidget*> hosts;
    QMainWindow* main = MainWindow();
    if (!main)
        return hosts;
    hosts.push_back(main);
    // Another kind of main window gives null here and is then the only host returned.
    auto* window = qobject_cast<CFxMainWindowImpl*>(main);
    CFxCommandWindow* commandWindow = window ? window->GetCommandWindowWidget() : nullptr;
    if (CFxCommandWindow* text = commandWindow ? commandWindow->GetTextWindow() : nullptr)
        hosts.push_back(text);
    CFxDocumentWindowManager* documents = CFxDocumentWindowManager::FindIn(main);
    if (!window || !documents || !documents->IsTopLevelMode())
        return hosts;
    AddTopLevelHosts(window, hosts);
    for (QMainWindow* frame : documents->GetTopLevelFrames())
        hosts.push_back(frame);
    return hosts;
}

QShortcut* FxFindShortcutNamed(QWidget* host, const QString& name) {
    // Shortcuts are made as children of their host, so the search stays off the host's widgets.
    return host ? host->findChild<QShortcut*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

bool FxRemoveShortcutNamed(QWidget* host, const QString& name) {
    auto* shortcut = FxFindShortcutNamed(host, name);
    if (!shortcut)
        return false;
    // Cuts the connections first, so no receiver hears from the shortcut again, not even its
    // destroyed signal.
    shortcut->disconnect();
    delete shortcut;
    return true;
}

void RemoveShortcutsByKey(const QKeySequence& key) {
    if (key.isEmpty())
        return;
    const QString name = FxKeyName(key);
    for (QWidget* host : GetShortcutHostWidgets())
        FxRemoveShortcutNamed(host, name);
}

void RestorePredefinedShortcuts(QWidget* host) {
    if (!host)
        return;
    // Qt numbers the function keys consecutively, so this covers ten keys; F1 and F12 are left
    // out. Each new shortcut belongs to its host, which deletes it.
    for (int key = Qt::Key_F2; key <= Qt::Key_F11; ++key) {
        if (!FxFindShortcutNamed(host, CFxPredefinedShortcut::NameOfKey(key)))
            new CFxPredefinedShortcut(key, host, nullptr, nullptr, Qt::WindowShortcut);
    }
}

void RestorePredefinedShortcuts() {
    for (QWidget* host : GetShortcutHostWidgets())
        RestorePredefinedShortcuts(host);
}
