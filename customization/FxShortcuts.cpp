/*
 * Puts the built-in function-key shortcuts on a window and registers that installer with the
 * document window manager.
 */
#include "FxShortcuts.h"

#include "CFxDocumentWindowManager.h"
#include "CFxPredefinedShortcut.h"

#include <QWidget>

void InstallShortcuts(QWidget* host) {
    if (!host)
        return;
    for (int key = Qt::Key_F2; key <= Qt::Key_F11; ++key) {
        const QString name = CFxPredefinedShortcut::NameOfKey(key);
        // Only direct children count; a shortcut on a nested widget does not hold it back.
        if (!host->findChild<QShortcut*>(name, Qt::FindDirectChildrenOnly))
            new CFxPredefinedShortcut(key, host, nullptr, nullptr, Qt::WindowShortcut);
    }
}

void FxRegisterCustomizationParts() {
    CFxDocumentWindowManager::SetShortcutInstaller(InstallShortcuts);
}
