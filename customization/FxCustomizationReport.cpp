/*
 * Turns the loaded customization model into text, reading it without changing it. The start-up
 * group and main file come first, then the groups, partial files and workspaces, each in the order
 * the UI manager hands them out. The iterators arrive as raw pointers and are owned here, so each
 * is freed when its walk ends.
 */
#include "FxCustomizationReport.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "FxModelHelpers.h"

#include <memory>

namespace {

QString Counts(CFxUIMenuItemCollection* menus, CFxUIToolbarItemCollection* toolbars) {
    return QStringLiteral("menus %1 toolbars %2")
        .arg(menus ? menus->GetCount() : 0)
        .arg(toolbars ? toolbars->GetCount() : 0);
}

// Counts by walking the iterator to its end; a null collection or a null iterator gives 0.
int DefinitionCount(CFxUIItemDefinitionCollection* definitions) {
    std::unique_ptr<CFxUIIterator<CFxUIItemDefinition>> each(definitions ? definitions->GetIterator()
                                                                         : nullptr);
    int count = 0;
    for (; each && !each->IsDone(); each->Next())
        ++count;
    return count;
}

} // namespace

QStringList FxCustomizationReport() {
    // The cast also gives null when there is no manager, so both cases end in the single line
    // "customization none".
    auto* ui = dynamic_cast<CFxUIImpl*>(FxUIManager());
    if (!ui)
        return {QStringLiteral("customization none")};
    QStringList lines;
    CFxUIGroup* startup = ui->GetStartupMenuGroup();
    // "startup none" means that there is no group, while an empty group reads "startup menus 0
    // toolbars 0".
    lines << (startup ? QStringLiteral("startup ") + Counts(startup->GetMenus(), startup->GetToolbars())
                      : QStringLiteral("startup none"));
    lines << QStringLiteral("main ") + ui->GetMainCustomizationFileName().toQString();
    std::unique_ptr<CFxUIGroupIterator> groups(ui->GetGroups());
    for (; groups && !groups->IsDone(); groups->Next()) {
        CFxUIGroup* group = groups->GetCurrent();
        lines << QStringLiteral("group %1 %2 %3 definitions %4 file %5")
                     .arg(group->GetName().toQString(),
                          group->IsMain() ? QStringLiteral("main") : QStringLiteral("partial"),
                          Counts(group->GetMenus(), group->GetToolbars()))
                     .arg(DefinitionCount(group->GetItemDefinitions()))
                     .arg(group->GetFileName().toQString());
    }
    for (const CFxString& partial : ui->GetPartialFiles())
        lines << QStringLiteral("partial ") + partial.toQString();
    std::unique_ptr<CFxUIIterator<CFxUIWorkspace>> workspaces(ui->GetWorkspaces());
    for (; workspaces && !workspaces->IsDone(); workspaces->Next()) {
        CFxUIWorkspace* workspace = workspaces->GetCurrent();
        // One arg call fills all three markers in a single pass, so a "%1" inside a workspace name
        // stays as text.
        QString line = QStringLiteral("workspace %1 %2 file %3")
                           .arg(workspace->GetName().toQString(),
                                Counts(workspace->GetMenus(), workspace->GetToolbars()),
                                workspace->GetFileName().toQString());
        // Compared by address, so another workspace of the same name is not marked.
        if (workspace == ui->GetCurrentWorkspace())
            line += QStringLiteral(" current");
        lines << line;
    }
    return lines;
}
