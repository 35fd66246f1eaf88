#include "FxShortcuts.h"

#include "CFxDocumentWindowManager.h"
#include "CFxPredefinedShortcut.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

QStringList BuiltInNames(QWidget* host) {
    QStringList names;
    for (auto* shortcut : host->findChildren<CFxPredefinedShortcut*>(QString(), Qt::FindDirectChildrenOnly))
        names << shortcut->objectName();
    return names;
}

TEST(InstallShortcutsTest, PutsOneShortcutPerFunctionKeyOnAHostOnce) {
    QWidget host;
    InstallShortcuts(&host);
    InstallShortcuts(&host);
    EXPECT_EQ(BuiltInNames(&host).join(' ').toStdString(), "F2 F3 F4 F5 F6 F7 F8 F9 F10 F11");
    for (auto* shortcut : host.findChildren<CFxPredefinedShortcut*>()) {
        EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
        EXPECT_EQ(shortcut->key(), QKeySequence(shortcut->GetKey()));
    }
    InstallShortcuts(nullptr);
}

// The user's own shortcut on F7 keeps the built-in F7 off that host, and only off that host.
TEST(InstallShortcutsTest, AUserShortcutOnAKeyKeepsTheBuiltInOneOff) {
    QWidget host;
    auto* user = new QShortcut(QKeySequence(Qt::Key_F7), &host);
    user->setObjectName("F7");
    QWidget child(&host);
    InstallShortcuts(&host);
    EXPECT_FALSE(BuiltInNames(&host).contains("F7"));
    EXPECT_EQ(BuiltInNames(&host).size(), 9);
    EXPECT_EQ(host.findChild<QShortcut*>("F7"), user);

    InstallShortcuts(&child);
    EXPECT_TRUE(BuiltInNames(&child).contains("F7"));
}

TEST(InstallShortcutsTest, TopLevelDocumentFramesGetTheShortcutsOnceRegistered) {
    FxRegisterCustomizationParts();
    QMainWindow main;
    CFxDocumentWindowManager manager(&main, true);
    QWidget* documentWindow = new QWidget;
    QWidget* frame = manager.DocumentCreated(documentWindow);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(BuiltInNames(frame).size(), 10);
    manager.DocumentToBeDestroyed(documentWindow);
    delete documentWindow;
    CFxDocumentWindowManager::SetShortcutInstaller(nullptr);
}

} // namespace
