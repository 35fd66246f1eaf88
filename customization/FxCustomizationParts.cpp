/*
 * Connects the menu and shortcut model to the rest of the program through callbacks.
 * FxRegisterCustomizationParts hands over a function that installs shortcuts on a window, and two
 * probes that describe the main window's menus and the shortcut hosts as lines of text. The menu
 * probe walks the menu bar recursively and lists what each menu really contains; the shortcut
 * probe lists the shortcut objects found under each host widget.
 */
#include "FxCustomizationParts.h"

#include "CFxDocumentWindowManager.h"
#include "CFxMainWindowImpl.h"
#include "CFxMenuImpl.h"
#include "CFxPredefinedShortcut.h"
#include "CFxShortcut.h"
#include "CFxUIImpl.h"
#include "FxModelHelpers.h"
#include "FxShortcutHosts.h"
#include "FxTestProbes.h"

#include <QMenuBar>

namespace {

// Gives the label as a user sees it, without key text and mnemonic marks. A doubled ampersand
// stands for a literal one, so it is parked as a control character while the single ones are
// removed: "&Save && Close\tCtrl+S" becomes "Save & Close".
QString Shown(const QAction* action) {
    QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

// One line per entry: "<path> key <text> enabled 0|1 checked 0|1"; separators as "<menu>/-".
// Menus of the model build their content first, as they do before showing.
void ProbeMenu(QMenu* menu, const QString& path, QStringList& lines, int depth) {
    if (auto* built = qobject_cast<CFxMenuImpl*>(menu))
        built->OnShow();
    // The top menu has depth 0, and entries at depth 16 are still listed but their sub-menus are
    // not entered, so at most 17 levels appear.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            lines << path + QStringLiteral("/-");
            continue;
        }
        const QString entry = path + QLatin1Char('/') + Shown(action);
        // The key is whatever follows the first tab, or empty without one. An enabled, visible,
        // unchecked "&Open\tCtrl+O" below "File" gives "File/Open key Ctrl+O enabled 1 checked 0
        // visible 1".
        lines << QStringLiteral("%1 key %2 enabled %3 checked %4 visible %5")
                     .arg(entry, action->text().section(QLatin1Char('\t'), 1))
                     .arg(int(action->isEnabled()))
                     .arg(int(action->isChecked()))
                     .arg(int(action->isVisible()));
        // Sub-menus of the model hold their own item; the walk stays bounded by the model's depth.
        if (action->menu() && depth < 16)
            ProbeMenu(action->menu(), entry, lines, depth + 1);
    }
}

QStringList ProbeMenus(CFxMainWindowImpl& window) {
    QStringList lines;
    // The cast gives null both when no menu widget is set and when it is not a QMenuBar; either
    // way the probe answers with one explanatory line.
    auto* bar = qobject_cast<QMenuBar*>(window.menuWidget());
    if (!bar)
        return {QStringLiteral("no menu bar")};
    for (QAction* title : bar->actions()) {
        lines << QStringLiteral("menu %1").arg(Shown(title));
        if (title->menu())
            ProbeMenu(title->menu(), Shown(title), lines, 0);
    }
    return lines;
}

// "host <n> <class> <object name>", then "<n> <key> builtin|<definition id>|(none)" per shortcut.
QStringList ProbeShortcuts(CFxMainWindowImpl&) {
    QStringList lines;
    const std::vector<QWidget*> hosts = GetShortcutHostWidgets();
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        // The index ties the shortcut lines that follow to this host, and it holds only within one
        // probe result.
        lines << QStringLiteral("host %1 %2 %3")
                     .arg(i)
                     .arg(hosts[i]->metaObject()->className(), hosts[i]->objectName());
        // findChildren searches recursively, so shortcuts that belong to nested child widgets are
        // listed under the host too.
        for (QShortcut* shortcut : hosts[i]->findChildren<QShortcut*>()) {
            // This value remains for a shortcut that is neither of the two known classes, such as
            // a plain QShortcut.
            QString bound = QStringLiteral("other");
            if (qobject_cast<CFxPredefinedShortcut*>(shortcut))
                bound = QStringLiteral("builtin");
            else if (auto* own = qobject_cast<CFxShortcut*>(shortcut))
                bound = own->GetDefinition() ? own->GetDefinition()->GetId().toQString()
                                             : QStringLiteral("(none)");
            lines << QStringLiteral("%1 %2 %3").arg(i).arg(shortcut->objectName(), bound);
        }
    }
    return lines;
}

// Without a manager of this implementation there are no customized shortcuts to install, so the
// window gets the predefined ones.
void InstallShortcutsOn(QWidget* window) {
    if (auto* ui = dynamic_cast<CFxUIImpl*>(FxUIManager()))
        ui->InstallShortcuts(window);
    else
        RestorePredefinedShortcuts(window);
}

} // namespace

void FxRegisterCustomizationParts() {
    CFxDocumentWindowManager::SetShortcutInstaller(InstallShortcutsOn);
    FxRegisterTestProbe(QStringLiteral("menus"), ProbeMenus);
    FxRegisterTestProbe(QStringLiteral("shortcuts"), ProbeShortcuts);
}
