// The main customization file's side of the start-up load: a main file that cannot be read
// leaves the program's own in its place for the session, with one message, and what a loaded file
// defines but no workspace shows joins the current workspace.
#include "CFxUIImpl.h"

#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "CFxUIWorkspaceImpl.h"
#include "CFxUtils.h"
#include "CRaDuvuzarer.h"
#include "FxModelHelpers.h"
#include "FxSettingsSourcesQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// True when the two lists have an item in common.
template <class Collection> bool SharesItem(const Collection* own, const Collection* shown) {
    for (int i = 0; own && i < own->GetCount(); ++i)
        for (int j = 0; j < shown->GetCount(); ++j)
            if (own->GetItem(i) == shown->GetItem(j))
                return true;
    return false;
}

} // namespace

CFxString CFxUIImpl::ShippedMainFileName() {
    const QString path =
        QDir::cleanPath(CFxUtils::applicationDirPath().toQString() + QDir::separator() +
                        QStringLiteral("../Default Files/UI/") + CRaDuvuzarer().getMainUIFileName());
    return FxIsFile(path) ? CFxString(QDir::toNativeSeparators(path)) : CFxString();
}

QString CFxUIImpl::UserCustomizationFolder() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    const QString folder = profiles ? profiles->GetUserAppDataFolder(false).toQString() : QString();
    if (folder.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir::cleanPath(folder + QStringLiteral("/UI")) + QDir::separator());
}

bool CFxUIImpl::LoadMainFile(const CFxString& path, QString& problem) {
    // What keeps the file from being read is said as it is: no permission, a link loop, a FIFO.
    problem = FxWhyUnreadable(path.toQString(), FxSettingsSourceKind::kFile);
    if (!problem.isEmpty())
        return false;
    const std::set<CFxUIGroup*> before = GroupSet();
    std::set<CFxUIWorkspace*> workspaces;
    for (const auto& entry : m_workspaces)
        workspaces.insert(entry.second);
    m_mainProblem.clear();
    bool loaded = false;
    {
        const QScopedValueRollback<bool> collecting(m_collectMainProblem, true);
        loaded = LoadBySuffix(path, true);
    }
    const bool hasMain = std::any_of(m_groups.begin(), m_groups.end(),
                                     [](const auto& entry) { return entry.second->IsMain(); });
    if (loaded && hasMain)
        return true;
    problem = !m_mainProblem.isEmpty() ? m_mainProblem
              : loaded ? QCoreApplication::translate("CFxUIImpl", "it holds no customization group")
                       : QCoreApplication::translate("CFxUIImpl", "it could not be read");
    DropGroupsAddedSince(before, workspaces);
    return false;
}

bool CFxUIImpl::LoadFallbackMainFile(const CFxString& failed, const QString& problem) {
    // The user's copy of the program's main file first, then the one shipped with the program, which
    // is used for this session only and never written.
    CFxString own;
    ResolveSupportFile(CFxString(CRaDuvuzarer().getMainUIFileName()), own);
    const CFxString shipped = ShippedMainFileName();
    const QString failedKey = QFileInfo(failed.toQString()).absoluteFilePath();
    CFxString used;
    for (const CFxString& candidate : {own, shipped}) {
        QString ignored;
        if (candidate.isEmpty() || QFileInfo(candidate.toQString()).absoluteFilePath() == failedKey ||
            !LoadMainFile(candidate, ignored))
            continue;
        used = candidate;
        if (candidate == shipped)
            m_sessionOnlyFile = shipped;
        break;
    }
    QString text = QCoreApplication::translate("CFxUIImpl", "The customization file %1 was left out: %2")
                       .arg(failed.toQString(), problem.trimmed());
    text += QLatin1Char('\n');
    text +=
        used.isEmpty()
            ? QCoreApplication::translate("CFxUIImpl", "The program's own customization file could not be "
                                                       "read either: no menus are shown.")
            : QCoreApplication::translate("CFxUIImpl", "The program's own menus and toolbars are used for "
                                                       "this session; \"menu_file\" still names the file.");
    FxShowCustomizationNotice(text);
    FxShowCustomizationWarning(text);
    if (used.isEmpty())
        return false;
    m_mainFileName = used;
    return true;
}

bool CFxUIImpl::ShowUnlistedGroups(const std::set<CFxUIGroup*>* only) {
    CFxUIMenuItemCollection* menus = m_currentWorkspace ? m_currentWorkspace->GetMenus() : nullptr;
    CFxUIToolbarItemCollection* toolbars = m_currentWorkspace ? m_currentWorkspace->GetToolbars() : nullptr;
    if (!menus || !toolbars)
        return false;
    const auto listed = [menus, toolbars](CFxUIGroup* group) {
        return SharesItem(group->GetMenus(), menus) || SharesItem(group->GetToolbars(), toolbars);
    };
    // The main file's menus come first on the bar, then those of the partial files.
    std::vector<CFxUIGroup*> order;
    for (bool main : {true, false})
        for (const auto& entry : m_groups)
            if (entry.second->IsMain() == main && (!only || only->count(entry.second)))
                order.push_back(entry.second);
    bool joined = false;
    for (CFxUIGroup* group : order) {
        if (listed(group))
            continue;
        // A CUI file says which of its toolbars show; the other files show all of theirs.
        const bool cui = FxLowerSuffix(group->GetFileName()) == QLatin1String("cui");
        CFxUIMenuItemCollection* own = group->GetMenus();
        for (int i = 0; own && i < own->GetCount(); ++i) {
            if (!own->GetItem(i)->IsObsolete())
                joined = menus->Add(own->GetItem(i)) || joined;
        }
        CFxUIToolbarItemCollection* bars = group->GetToolbars();
        for (int i = 0; bars && i < bars->GetCount(); ++i) {
            CFxUIToolbarItem* toolbar = bars->GetItem(i);
            if (toolbar->IsObsolete() || (cui && !toolbar->IsVisible()))
                continue;
            toolbar->SetVisible(true);
            joined = toolbars->Add(toolbar) || joined;
        }
    }
    return joined;
}
