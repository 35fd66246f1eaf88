// The support-folder set-up of CFxSystemFilesImpl: defaults for empty or stale entries, the
// per-user data folders made and filled from the installation's default files, and the
// language default maps.
#include "CFxSystemFilesImpl.h"

#include "CFxHostAppServices.h"
#include "CFxProfileImpl.h"
#include "CFxProfileManagerImpl.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "CRaDuvuzarer.h"
#include "FxAppDataProgress.h"
#include "FxLanguageFolderName.h"
#include "FxOwnTemporaryFolder.h"
#include "FxPrivateRuntimeDir.h"
#include "FxUserAppDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {
constexpr int kLanguageCount = 20;

CFxSystemFilesImpl::TempFolderListener& TempFolderListenerSlot() {
    static CFxSystemFilesImpl::TempFolderListener listener;
    return listener;
}
constexpr int kSteps = 28;

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString Clean(const QString& path) {
    return QDir::cleanPath(path);
}

// A path relative to the program folder, cleaned.
QString FromProgramFolder(const QString& relative) {
    return Clean(CFxUtils::applicationDirPath().toQString() + QDir::separator() + relative);
}

bool FolderExists(const CFxString& path) {
    return !path.isEmpty() && QDir(path.toQString()).exists();
}

bool IsEmptyOrMissing(const CFxString& folder) {
    return folder.isEmpty() || !QDir(folder.toQString()).exists();
}

QString ProgramName() {
    return CRaDuvuzarer().getProgramName();
}

// Appends the entries that the list does not hold yet (letter case ignored): a later read of
// the list would drop the repeats anyway.
void AppendNew(std::vector<CFxString>& list, const CFxString& entry) {
    // A folder of the user's that there is none of (no settings folder serves) is no entry.
    if (entry.isEmpty())
        return;
    for (const CFxString& held : list)
        if (CFxSystemFilesImpl::FolderValue(held).equalNoCase(CFxSystemFilesImpl::FolderValue(entry)))
            return;
    list.push_back(entry);
}

// A folder in the shared temporary folder, of the user's own: made with no access for others.
// One that another user already owns is not used; the user's own name, or a fresh folder, takes
// its place.
QString OwnTemporaryFolder(const QString& suffix) {
    return FxOwnTemporaryFolder(QDir::tempPath(), ProgramName() + suffix);
}

// A folder to choose again: none, missing, or one of the program's own names in the shared
// temporary folder that is no longer the user's own (removed and made again by another user).
bool NeedsOwnTemporaryFolder(const CFxString& folder, const QString& suffix) {
    if (IsEmptyOrMissing(folder))
        return true;
    const QString path = folder.toQString();
    return FxIsOwnTemporaryFolderName(path, QDir::tempPath(), ProgramName() + suffix) &&
           !FxGetPrivateDirCheck()(QDir::cleanPath(path));
}

// The sub-folders of one folder, listed once: the language defaults look for twenty language
// folders in each data folder and in the help folder, and most of them are not there.
class FxSubFolders {
public:
    explicit FxSubFolders(const QString& folder)
        : m_folder(folder),
          m_names(QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {}

    // Whether "<folder>/<relative>" is a folder; a first part that the listing lacks settles it
    // without looking.
    bool HasFolder(const QString& relative) const {
        const QStringList parts =
            QDir::fromNativeSeparators(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return QFileInfo(m_folder).isDir();
        if (!m_names.contains(parts.first()))
            return false;
        return parts.size() == 1 ||
               QFileInfo(m_folder + QLatin1Char('/') + parts.join(QLatin1Char('/'))).isDir();
    }

private:
    QString m_folder;
    QStringList m_names;
};

// The language sub-folder of a per-user data folder, or the data folder itself when the
// language has none; empty when the data folder does not exist (no listing).
CFxString LanguageDataFolder(const QString& base, const FxSubFolders* languages, int language) {
    if (!languages)
        return CFxString();
    const QString name = LanguageFolderName(language);
    return CFxString(languages->HasFolder(name) ? Native(Clean(base + QDir::separator() + name) + "/")
                                                : base);
}

// The first help file (".chm" or ".hlp") of the folder or of its language sub-folder (language
// -1: the folder itself); empty when there is none.
CFxString FindHelpFileInFolder(const QString& folder, const FxSubFolders& subFolders, int language) {
    QString path = folder;
    if (language != -1) {
        if (!subFolders.HasFolder(LanguageFolderName(language)))
            return CFxString();
        path += LanguageFolderName(language);
    } else if (!subFolders.HasFolder(QString())) {
        return CFxString();
    }
    path = Native(path);
    const QDir dir(path);
    const QStringList files = dir.entryList({QStringLiteral("*.chm"), QStringLiteral("*.hlp")},
                                            QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    return files.isEmpty() ? CFxString()
                           : CFxString(Native(dir.absolutePath() + QDir::separator() + files.first()));
}

// Whether the operating system's temporary folder differs from the one of the previous run
// (letter case ignored); the fixed profile keeps it under "system"/"previous_temppath".
bool TemporaryFolderChanged() {
    CFxProfileManagerImpl* manager = CFxProfileManagerImpl::Active();
    CFxProfile* fixed = manager ? manager->GetFixedProfile() : nullptr;
    CFxSettings* settings = fixed ? fixed->GetSettings() : nullptr;
    if (!settings)
        return false;
    const CFxString group(u"system");
    const CFxString key(u"previous_temppath");
    const CFxString current(QDir::tempPath());
    settings->Open();
    const CFxString previous = settings->GetString(group, key);
    // Written only when it changed: a write at every start costs the start a synced file.
    if (previous != current)
        settings->SetString(group, key, current);
    settings->Close();
    return !previous.equalNoCase(current);
}

// Steps the progress dialog after each block and closes it at the end, also when a block throws.
class FxProgressSteps {
public:
    FxProgressSteps() : m_dialog(FxAppDataProgress()) {
        if (!m_dialog)
            return;
        m_dialog->SetStepCount(kSteps);
        m_dialog->Start();
    }
    ~FxProgressSteps() {
        if (m_dialog)
            m_dialog->Finish();
    }
    FxProgressSteps(const FxProgressSteps&) = delete;
    FxProgressSteps& operator=(const FxProgressSteps&) = delete;
    void Step() {
        if (m_dialog)
            m_dialog->Step();
    }

private:
    CFxAppDataManager* m_dialog;
};
} // namespace

CFxString CFxSystemFilesImpl::PrepareDataFolder(const QString& subFolder, const QString& source, bool copy) {
    // Without the application-data folder (no settings folder serves, which start-up has said)
    // there is no folder of the user's: never one named from the root or the working folder.
    const QString appData = UserAppDataFolder(true).toQString();
    if (appData.isEmpty())
        return CFxString();
    const QString result = Native(appData + QDir::separator() + subFolder);
    if (!subFolder.isEmpty() && !appData.isEmpty() && !QFileInfo(result).isDir())
        FxMakePrivatePath(result);
    if (copy && QFileInfo(result).isDir() && QDir(result).entryList(QDir::Files | QDir::Hidden).isEmpty())
        CopyFolderContents(FromProgramFolder(source), result);
    return CFxString(result);
}

CFxString CFxSystemFilesImpl::MakeAbsolutePath(const QString& path) {
    if (QDir(path).isAbsolute())
        return CFxString(Native(path));
    return CFxString(Native(FromProgramFolder(path)));
}

bool CFxSystemFilesImpl::AllFoldersExist(const std::vector<CFxString>& paths) {
    for (const CFxString& path : paths)
        if (!FolderExists(path))
            return false;
    return true;
}

void CFxSystemFilesImpl::InitLanguageFolderDefaults(Key key, const QString& subFolder,
                                                    const QString& source) {
    const CFxString defaultFolder = PrepareDataFolder(subFolder, source, true);
    LanguageMap map{{0, defaultFolder}};
    if (defaultFolder.isEmpty()) {
        m_languageDefaults[key] = map;
        return;
    }
    const QString base = Native(UserAppDataFolder(true).toQString() + QDir::separator() + subFolder);
    std::unique_ptr<FxSubFolders> languages;
    if (QDir(base).exists())
        languages = std::make_unique<FxSubFolders>(base);
    for (int language = 1; language <= kLanguageCount; ++language) {
        const CFxString localized = LanguageDataFolder(base, languages.get(), language);
        if (localized != defaultFolder)
            map[language] = localized;
    }
    m_languageDefaults[key] = map;
}

void CFxSystemFilesImpl::InitHelpFileDefaults() {
    const QString helpFolder = FromProgramFolder(QStringLiteral("../Help/"));
    if (m_helpFileName.isEmpty()) {
        const FxSubFolders languages(helpFolder);
        CFxString first = FindHelpFileInFolder(helpFolder, languages, 0);
        if (first.isEmpty())
            first = FindHelpFileInFolder(helpFolder, languages, 2);
        if (first.isEmpty())
            first = FindHelpFileInFolder(helpFolder, languages, -1);
        LanguageMap map{{0, first}};
        for (int language = 1; language <= kLanguageCount; ++language) {
            const CFxString found = FindHelpFileInFolder(helpFolder, languages, language);
            if (first.isEmpty() && !found.isEmpty()) {
                first = found;
                map[language] = found;
            }
            if (!found.isEmpty() && found != first)
                map[language] = found;
        }
        m_languageDefaults[kHelpFile] = map;
    } else {
        SetHelpFile(CFxString(Native(helpFolder + QDir::separator() + m_helpFileName.toQString())));
    }
    if (!QDir(helpFolder).exists())
        QDir().mkpath(helpFolder);
}

void CFxSystemFilesImpl::SetTempFolderListener(TempFolderListener listener) {
    TempFolderListenerSlot() = std::move(listener);
}

void CFxSystemFilesImpl::InitTempPath() {
    const bool changed = TemporaryFolderChanged();
    if (changed || NeedsOwnTemporaryFolder(GetTempPath(), QStringLiteral("_temp")))
        SetTempPath(CFxString(OwnTemporaryFolder(QStringLiteral("_temp"))));
    const QString folder = GetTempPath().toQString();
    if (!QDir(folder).exists())
        FxMakePrivatePath(folder);
    if (TempFolderListener& listener = TempFolderListenerSlot())
        listener(GetTempPath());
}

void CFxSystemFilesImpl::InitDefaults() {
    FxProgressSteps progress;
    const auto listMissing = [](const std::vector<CFxString>& list) {
        return list.empty() || !AllFoldersExist(list);
    };

    // 1 to 3: support, menus and fonts folders.
    std::vector<CFxString> list = GetSupportPaths();
    if (listMissing(list)) {
        AppendNew(list, PrepareDataFolder(QStringLiteral("Support/"),
                                          QStringLiteral("../Default Files/Support/"), true));
        AppendNew(list, CFxString(Native(FromProgramFolder(QStringLiteral("../Default Files/Support/")))));
        for (const QString& part :
             m_additionalSupportPaths.toQString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            AppendNew(list, MakeAbsolutePath(Native(Clean(part + QDir::separator()))));
        SetSupportPaths(list);
    }
    progress.Step();
    list = GetMenusPaths();
    if (listMissing(list)) {
        AppendNew(list,
                  PrepareDataFolder(QStringLiteral("UI/"), QStringLiteral("../Default Files/UI/"), true));
        SetMenusPaths(list);
    }
    progress.Step();
    list = GetFontsPaths();
    if (listMissing(list)) {
        AppendNew(list,
                  CFxString(Native(FromProgramFolder(QStringLiteral("../Fonts/")) + QDir::separator())));
        AppendNew(list, PrepareDataFolder(QStringLiteral("Fonts/"), QStringLiteral("../Fonts/"), false));
        SetFontsPaths(list);
    }
    progress.Step();

    // 4 to 6: plot styles, multiline styles and line types with their language folders.
    struct LanguageFolderRow {
        Key key;
        const char* subFolder;
    };
    const auto initLanguageFolder = [&](const LanguageFolderRow& row) {
        const CFxString value = LanguageValue(row.key);
        if (IsEmptyOrMissing(value))
            InitLanguageFolderDefaults(row.key, QLatin1String(row.subFolder),
                                       QStringLiteral("../Default Files/") + QLatin1String(row.subFolder));
        progress.Step();
    };
    initLanguageFolder({kPlotStyleTablesPath, "Print Styles/"});
    initLanguageFolder({kMultilineStylePath, "RichLine Styles/"});
    initLanguageFolder({kLinetypesPath, "Linestyles/"});

    // 7: the drawings folder under the user's documents.
    list = GetDrawingsPaths();
    if (listMissing(list)) {
        const QString folder =
            Native(QStringLiteral("%1/My Drawings/")
                       .arg(HostVariable(&CFxHostAppServices::getMYDOCUMENTSPREFIX).toQString()));
        if (!QDir(folder).exists())
            QDir().mkpath(folder);
        AppendNew(list, CFxString(folder));
        SetDrawingsPaths(list);
    }
    progress.Step();

    // 8, 9: the temporary folder, reset when the system's temporary folder changed.
    InitTempPath();
    progress.Step();
    progress.Step();

    // 10: the help file.
    if (IsEmptyOrMissing(GetHelpFile()))
        InitHelpFileDefaults();
    progress.Step();

    // 11, 12: plot file and write-block folder from the first drawings folder.
    const std::vector<CFxString> drawings = GetDrawingsPaths();
    const CFxString firstDrawings = drawings.empty() ? CFxString() : drawings.front();
    if ((GetPlotFile().isEmpty() || !QFile::exists(GetPlotFile().toQString())) && !drawings.empty())
        SetPlotFile(firstDrawings + CFxString(u"."));
    progress.Step();
    if (IsEmptyOrMissing(GetWblockPath()) && !drawings.empty())
        SetWblockPath(firstDrawings);
    progress.Step();

    // 13: the automatic-save folder, set again in any case. A new folder is stored as the getter
    // presents it, so that the next run stores the same value.
    const CFxString autoSave = GetAutoSavePath();
    SetAutoSavePath(NeedsOwnTemporaryFolder(autoSave, QStringLiteral("_autosave"))
                        ? FolderValue(CFxString(OwnTemporaryFolder(QStringLiteral("_autosave"))))
                        : autoSave);
    progress.Step();

    // 14: aliases; 15: workspaces.
    initLanguageFolder({kAliasPath, "Alias/"});
    list = GetWorkspacePath();
    if (listMissing(list)) {
        AppendNew(list, PrepareDataFolder(QStringLiteral("Workspace/"),
                                          QStringLiteral("../Default Files/Workspace/"), true));
        SetWorkspacePath(list);
    }
    progress.Step();

    // 16 to 22: fixed or searched single files.
    struct FixedRow {
        Key key;
        const char* value;
    };
    for (const FixedRow& row : {FixedRow{kTextEditor, "Internal"}, FixedRow{kMainDictionary, "enu"}}) {
        if (m_values[row.key].isEmpty())
            m_values[row.key] = CFxString(row.value);
        progress.Step();
    }
    CFxSystemServices* services = GetFxSystemServices();
    const auto searched = [services](const char* name, int hint) {
        const CFxString found =
            services ? services->FindFile(CFxString(name), false, nullptr, hint) : CFxString();
        return found.isEmpty() ? CFxString(name) : found;
    };
    if (GetCustomDictionary().isEmpty())
        SetCustomDictionary(searched("sample.cus", 0));
    progress.Step();
    if (GetAltFontFile().isEmpty())
        SetAltFontFile(CFxString(u"arsimp.shx"));
    progress.Step();
    if (GetFontFileMap().isEmpty())
        SetFontFileMap(searched("fonts.fmp", 8));
    progress.Step();
    if (GetMenuFile().isEmpty())
        SetMenuFile(CFxString(CRaDuvuzarer().getMainUIFileName()));
    progress.Step();
    if (GetEnterpriseMenuFile().isEmpty())
        SetEnterpriseMenuFile(CFxString(u"."));
    progress.Step();

    // 23: whatever is still empty gets the application-data folder.
    const CFxString appData = PrepareDataFolder(QString(), QString(), false);
    // Without a folder of the user's the program's own icons serve, which the shipped customization
    // names below its folder; the other keys name places to write, which stay empty then.
    if (appData.isEmpty() && m_values[kCustomIconPath].isEmpty())
        m_values[kCustomIconPath] = CFxString(Native(FromProgramFolder(QStringLiteral("../Default Files/"))));
    for (Key key : {kDriversPath,          kMenuFile,
                    kCustomIconPath,       kDefaultInternetUrl,
                    kTextEditor,           kMainDictionary,
                    kCustomDictionary,     kAltFontFile,
                    kFontFileMap,          kPrintFile,
                    kPrintSpoolExecutable, kPostScriptPrologFile,
                    kPrintSpoolerPath,     kPrinterConfigPath,
                    kPrinterDescPath,      kPrinterStyleSheetPath,
                    kColorBookPath,        kPageSetupOverridesTemplatePath,
                    kToolPalettePath,      kLogFilePath,
                    kPlotLogFilePath}) {
        if (IsPathList(key) ? m_lists[key].empty() : m_values[key].isEmpty()) {
            if (IsPathList(key))
                m_lists[key] = {appData};
            else
                m_values[key] = appData;
        }
    }
    progress.Step();

    // 24, 25: drawing templates and the template of new drawings.
    initLanguageFolder({kTemplateDwgPath, "Template/"});
    if (GetSmartNewTemplateFile().isEmpty()) {
        const QString file =
            GetTemplateDwgPath().toQString() + HostVariable(&CFxHostAppServices::getQXTEMPLATE).toQString();
        if (QFile::exists(file))
            SetSmartNewTemplateFile(CFxString(Native(file)));
    }
    progress.Step();

    // 26 to 29: XLOAD folder, texture maps, tablet menu, macro templates, references, macro host.
    if (GetXLoadPath().isEmpty())
        SetXLoadPath(appData);
    if (m_lists[kTextureMapPath].empty())
        m_lists[kTextureMapPath] = {appData};
    if (GetAltTabletMenuFile().isEmpty())
        SetAltTabletMenuFile(appData);
    progress.Step();
    if (IsEmptyOrMissing(GetVstaTemplates()))
        SetVstaTemplates(
            CFxString(FromProgramFolder(QStringLiteral("..") + QDir::separator() + "VSTATemplates")));
    progress.Step();
    if (IsEmptyOrMissing(GetXrefPath()) && !drawings.empty())
        SetXrefPath(firstDrawings);
    progress.Step();
    if (GetVstaHostId().isEmpty())
        SetVstaHostId(CFxString(CRaDuvuzarer().getVSTAHostId()));
}
