// The file side of the UI manager: the customization files read at start-up and written at exit,
// the start-up menu, the workspace files and the search of the menu folders.
#include "CFxUIImpl.h"

#include "CFxMessageBox.h"
#include "CFxMnpImporter.h"
#include "CFxMnuImporter.h"
#include "CFxProfileImpl.h"
#include "CFxSettings.h"
#include "CFxSystemFiles.h"
#include "CFxUIGroupImpl.h"
#include "CFxUIWorkspaceImpl.h"
#include "CFxUtils.h"
#include "CRaDuvuzarer.h"
#include "FxCustomizationReport.h"
#include "FxLanguageFolderName.h"
#include "FxModelHelpers.h"
#include "FxSupportLocations.h"
#include "FxTestProbes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// "probe customization" of the test aid: the loaded groups, files and workspaces.
const bool g_customizationProbe =
    (FxRegisterTestProbe(QStringLiteral("customization"),
                         [](CFxMainWindowImpl&) { return FxCustomizationReport(); }),
     true);

const char* const kClassicDefault = "Classic Default";

CFxSystemFiles* SystemFiles() {
    CFxProfile* profile = FxCurrentProfile();
    return profile ? profile->GetSystemFiles() : nullptr;
}

bool IsFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString Suffix(const CFxString& path) {
    return QFileInfo(path.toQString()).suffix().toLower();
}

// Keeps the profile's settings store open while the files are read or written, so that the
// profile's file is read and written once for all the items that keep entries there.
class FxOpenSettingsScope {
public:
    explicit FxOpenSettingsScope(CFxSettings* settings) : m_settings(settings) {
        if (m_settings)
            m_settings->Open();
    }
    ~FxOpenSettingsScope() {
        if (m_settings)
            m_settings->Close();
    }
    FxOpenSettingsScope(const FxOpenSettingsScope&) = delete;
    FxOpenSettingsScope& operator=(const FxOpenSettingsScope&) = delete;

private:
    CFxSettings* m_settings;
};

} // namespace

CFxString CFxUIImpl::XmlFormOf(const CFxString& path) {
    const QFileInfo info(path.toQString());
    return CFxString(
        QDir::toNativeSeparators(info.path() + QDir::separator() + info.baseName() + QStringLiteral(".xml")));
}

CFxString CFxUIImpl::StartupMenuFileName(const QString& programFolder, const QString& languageFolder) {
    const QString folder =
        programFolder + QDir::separator() + QStringLiteral("../Default Files/StartupMenu/");
    const QString localized = QDir::cleanPath(folder + languageFolder + QStringLiteral("menu.xml"));
    if (IsFile(localized))
        return CFxString(localized);
    return CFxString(QDir::cleanPath(folder + QStringLiteral("english/menu.xml")));
}

bool CFxUIImpl::ResolveSupportFile(const CFxString& name, CFxString& path) const {
    path = CFxString();
    const QString plain = name.toQString();
    if (IsFile(plain)) {
        path = name;
        return true;
    }
    CFxSystemFiles* files = SystemFiles();
    if (plain.isEmpty() || !files)
        return false;
    const std::vector<CFxString> folders = files->GetMenusPaths();
    const QString sep = QDir::separator();
    const QString passes[] = {LanguageFolderName(), QString(), sep + QStringLiteral("english") + sep};
    for (const QString& language : passes) {
        for (const CFxString& folder : folders) {
            const QString candidate = QDir::cleanPath(folder.toQString() + language + plain);
            if (IsFile(candidate)) {
                path = CFxString(candidate);
                return true;
            }
        }
    }
    return false;
}

CFxString CFxUIImpl::MainCustomizationFileName() {
    CFxSystemFiles* files = SystemFiles();
    const CFxString named = files ? files->GetMenuFile() : CFxString();
    if (IsFile(named.toQString())) {
        m_mainFileName = named;
    } else {
        ResolveSupportFile(CFxString(CRaDuvuzarer().getMainUIFileName()), m_mainFileName);
        if (files)
            files->SetMenuFile(m_mainFileName);
    }
    return m_mainFileName;
}

bool CFxUIImpl::LoadCustomizationFile(const CFxString& path, bool main) {
    if (!IsFile(path.toQString()))
        return false;
    QDomDocument document;
    if (!FxReadCustomizationXml(path.toQString(), document))
        return false;
    bool result = true;
    if (main) {
        const QDomElement list =
            document.elementsByTagName(QStringLiteral("partial_file_list")).item(0).toElement();
        for (QDomElement partial = list.firstChildElement(QStringLiteral("partial_file")); !partial.isNull();
             partial = partial.nextSiblingElement(QStringLiteral("partial_file"))) {
            CFxUIGroup* ignored = nullptr;
            LoadFile(CFxString(partial.attribute(QStringLiteral("file_name"))), ignored);
        }
    }
    const QDomNodeList groups = document.elementsByTagName(QStringLiteral("group"));
    for (int i = 0; i < groups.count(); ++i) {
        const QDomElement element = groups.item(i).toElement();
        const CFxString name(element.attribute(QStringLiteral("name")));
        if (FindGroup(name)) {
            CFxMessageBox::warning(QApplication::activeWindow(), QCoreApplication::applicationName(),
                                   QCoreApplication::translate("main",
                                                               "Partial customization file cannot be "
                                                               "the same as the main customization file."),
                                   QMessageBox::Ok, QMessageBox::Ok);
            result = false;
            continue;
        }
        auto group = std::make_unique<CFxUIGroupImpl>(name, path);
        group->SetMain(main);
        if (!group->ReadGroupElement(element))
            continue;
        if (AddGroup(group.get()))
            group.release();
        else
            result = false;
    }
    return result;
}

bool CFxUIImpl::SaveCustomizationFiles() {
    CFxProfile* profile = FxCurrentProfile();
    FxOpenSettingsScope settings(profile ? profile->GetSettings() : nullptr);
    bool result = true;
    // Groups imported from one file (the menu groups of a CUI file) go into one document, so that
    // none of them overwrites another.
    std::vector<std::pair<QString, QDomDocument>> documents;
    for (const auto& entry : m_groups) {
        CFxUIGroup* group = entry.second;
        auto* impl = dynamic_cast<CFxUIGroupImpl*>(group);
        // A group made in memory only has no file to go to.
        if (!impl || group->GetFileName().isEmpty())
            continue;
        const QString path = XmlFormOf(group->GetFileName()).toQString();
        auto found = std::find_if(documents.begin(), documents.end(),
                                  [&path](const auto& document) { return document.first == path; });
        if (found == documents.end()) {
            QDomDocument document;
            document.appendChild(document.createElement(QStringLiteral("ui")));
            found = documents.insert(documents.end(), {path, document});
        }
        QDomElement root = found->second.documentElement();
        if (group->IsMain() && root.firstChildElement(QStringLiteral("partial_file_list")).isNull()) {
            QDomElement list = found->second.createElement(QStringLiteral("partial_file_list"));
            root.insertBefore(list, QDomNode());
            // A partial file is listed where its groups are written: an imported one as its XML form.
            for (const CFxString& partial : m_partialFiles) {
                QDomElement file = found->second.createElement(QStringLiteral("partial_file"));
                file.setAttribute(QStringLiteral("file_name"), XmlFormOf(partial).toQString());
                list.appendChild(file);
            }
        }
        impl->WriteGroupElement(root);
    }
    for (const auto& document : documents) {
        if (!FxWriteCustomizationXml(document.second, document.first, true))
            result = false;
    }
    for (const auto& entry : m_workspaces) {
        auto* workspace = dynamic_cast<CFxUIWorkspaceImpl*>(entry.second);
        // A workspace without a file of its own lives in memory only.
        if (workspace && !workspace->GetFileName().isEmpty() && !workspace->SaveFile())
            result = false;
    }
    return result;
}

bool CFxUIImpl::Save() {
    return SaveCustomizationFiles();
}

bool CFxUIImpl::LoadBySuffix(const CFxString& path, bool main) {
    // A file is read once per load, so that partial files that list each other end.
    const QFileInfo info(path.toQString());
    const QString key = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (!m_filesInLoad.insert(key).second)
        return false;
    ++m_loadDepth;
    const bool loaded = LoadByReader(path, main);
    if (--m_loadDepth == 0)
        m_filesInLoad.clear();
    return loaded;
}

bool CFxUIImpl::LoadByReader(const CFxString& path, bool main) {
    const QString suffix = Suffix(path);
    if (suffix == QLatin1String("xml"))
        return LoadCustomizationFile(path, main);
    if (suffix == QLatin1String("cui"))
        return ImportCuiFile(path, main);
    if (suffix == QLatin1String("mnu") || suffix == QLatin1String("mns"))
        return CFxMnuImporter().Import(path, main);
    if (suffix == QLatin1String("mnp"))
        return CFxMnpImporter().Import(path, nullptr);
    return false;
}

bool CFxUIImpl::LoadFile(const CFxString& path, CFxUIGroup*& group) {
    group = nullptr;
    CFxString resolved;
    if (!ResolveSupportFile(path, resolved))
        return false;
    const bool loaded = LoadBySuffix(resolved, false);
    if (loaded) {
        const CFxString xml = XmlFormOf(resolved);
        for (const auto& entry : m_groups) {
            const CFxString file = entry.second->GetFileName();
            if (file == xml || file == resolved) {
                group = entry.second;
                break;
            }
        }
    }
    return loaded;
}

void CFxUIImpl::LoadStartupGroup() {
    const CFxString path =
        StartupMenuFileName(CFxUtils::applicationDirPath().toQString(), LanguageFolderName());
    // Without a start-up menu file the workspace look stays while no drawing is open.
    if (!IsFile(path.toQString()))
        return;
    auto group = std::make_unique<CFxUIGroupImpl>();
    if (!group->LoadGroupFile(path))
        return;
    m_startupGroup = std::move(group);
    m_currentMenus = m_startupGroup->GetMenus();
    m_currentToolbars = m_startupGroup->GetToolbars();
}

void CFxUIImpl::LoadWorkspaceFiles() {
    CFxSystemFiles* files = SystemFiles();
    const std::vector<CFxString> folders = files ? files->GetWorkspacePath() : std::vector<CFxString>();
    for (const CFxString& folder : folders) {
        const QDir dir(folder.toQString());
        const QStringList entries =
            dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& entry : entries) {
            const CFxString file(QDir::toNativeSeparators(dir.path() + QDir::separator() + entry));
            CFxUIWorkspace* made = CreateWorkspace(CFxString(), file);
            auto* workspace = dynamic_cast<CFxUIWorkspaceImpl*>(made);
            if (!workspace) {
                delete made;
                continue;
            }
            workspace->LoadFile();
            if (workspace->GetName().isEmpty())
                workspace->SetName(CFxString(QCoreApplication::translate("CFxUIImpl", kClassicDefault)));
            // A name already taken leaves the later file's workspace out. A workspace imported from
            // a CUI file has no file yet: it takes over the file of its name, so that it is kept,
            // and the palette state kept there, which a CUI workspace does not carry.
            if (!AddWorkspace(workspace)) {
                auto* kept = dynamic_cast<CFxUIWorkspaceImpl*>(FindWorkspace(workspace->GetName()));
                if (kept && kept->GetFileName().isEmpty()) {
                    kept->SetFileName(file);
                    kept->AdoptDockableWindows(*workspace);
                }
                delete workspace;
            }
        }
    }
}

void CFxUIImpl::ChooseCurrentWorkspace() {
    CFxString name;
    CFxString fileName;
    if (auto* profile = dynamic_cast<CFxProfileImpl*>(FxCurrentProfile()))
        profile->GetCurrentWorkspace(name, fileName);
    if (name.isEmpty())
        name = CFxString(QCoreApplication::translate("CFxUIImpl", kClassicDefault));
    CFxUIWorkspace* workspace = FindWorkspace(name);
    if (!workspace && !m_workspaces.empty())
        workspace = m_workspaces.begin()->second;
    if (!workspace) {
        workspace = CreateWorkspace(CFxString(kClassicDefault), CFxString());
        AddWorkspace(workspace);
    }
    SetCurrentWorkspace(workspace);
}

void CFxUIImpl::ShowImportedToolbar(CFxUIToolbarItem* toolbar) {
    CFxUIToolbarItemCollection* shown = m_currentWorkspace ? m_currentWorkspace->GetToolbars() : nullptr;
    if (!shown)
        m_importedToolbars.push_back(toolbar);
    else if (!shown->FindByUID(toolbar->GetUID()))
        shown->Add(toolbar);
}

void CFxUIImpl::Load() {
    // The toolbars read their Tool Matrix entries from the profile: its file is read once.
    CFxProfile* profile = FxCurrentProfile();
    FxOpenSettingsScope settings(profile ? profile->GetSettings() : nullptr);
    LoadStartupGroup();
    const CFxString main = MainCustomizationFileName();
    if (main.isEmpty() || !LoadBySuffix(main, true)) {
        m_importedToolbars.clear();
        return;
    }
    if (CFxSystemFiles* files = SystemFiles())
        files->SetMenuFile(XmlFormOf(main));
    LoadWorkspaceFiles();
    ChooseCurrentWorkspace();
    ShowLegacyMainMenus(main);
    std::vector<CFxUIToolbarItem*> imported;
    imported.swap(m_importedToolbars);
    for (CFxUIToolbarItem* toolbar : imported)
        ShowImportedToolbar(toolbar);
}

void CFxUIImpl::ShowLegacyMainMenus(const CFxString& main) {
    // Menu sources and palettes carry no workspace: a current workspace that shows no menus takes
    // the imported file's menus and toolbars, so that the user sees what was imported. The
    // workspace file written at exit keeps them.
    const QString suffix = Suffix(main);
    const bool legacy =
        suffix == QLatin1String("mnu") || suffix == QLatin1String("mns") || suffix == QLatin1String("mnp");
    if (!legacy || !m_currentWorkspace || !m_currentWorkspace->GetMenus() ||
        m_currentWorkspace->GetMenus()->GetCount() > 0)
        return;
    const CFxString file = XmlFormOf(main);
    for (const auto& entry : m_groups) {
        CFxUIGroup* group = entry.second;
        if (group->GetFileName() != file)
            continue;
        CFxUIMenuItemCollection* menus = group->GetMenus();
        for (int i = 0; menus && i < menus->GetCount(); ++i)
            m_currentWorkspace->GetMenus()->Add(menus->GetItem(i));
        CFxUIToolbarItemCollection* toolbars = group->GetToolbars();
        CFxUIToolbarItemCollection* shown = m_currentWorkspace->GetToolbars();
        for (int i = 0; toolbars && shown && i < toolbars->GetCount(); ++i) {
            toolbars->GetItem(i)->SetVisible(true);
            shown->Add(toolbars->GetItem(i));
        }
    }
}
