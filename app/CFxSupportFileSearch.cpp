/*
 * Finds the file behind a name and remembers the answer. FindFile asks the earlier results first,
 * then the SDK's search, and then looks through the profile's folders, with a table of hints
 * deciding about extensions, downloads and what a miss does. For hints 4 and 5 with a database,
 * SDK results go into the drawing's own record; other results go into m_cache under a normalised
 * key. The profile, the SDK, printing and downloading are reached through the functions in
 * Environment, so another set can be passed to the constructor. Downloaded files are kept until
 * the destructor removes them.
 */
#include "CFxSupportFileSearch.h"
#include "FxOwnFilesQt.h"

#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxFindFileDatabaseData.h"
#include "CFxFolderNameIndex.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "HTTPServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// What a find-file hint means to the search.
struct HintRule {
    int hint;
    // Appended when the name has no extension.
    const char* extension;
    // Chooses the folders FolderList adds at the end, and whether SearchFolders accepts a folder
    // as a match.
    int folderMode;
    // A URL is fetched first.
    bool fetchRemote;
    // A miss gives an empty result without a report.
    bool silentMiss;
    // A miss tries the profile's reference folder.
    bool tryXrefFolder;
};

// Hints 1 and 2 search alike and differ only in the miss: 1 returns empty at once, while 2 goes
// through ReportMiss.
constexpr HintRule HintRules[] = {
    {0, nullptr, CFxSupportFileSearch::GeneralFolders, true, false, false},
    {1, ".SHX", CFxSupportFileSearch::FontFolders, false, true, false},
    {2, ".SHX", CFxSupportFileSearch::FontFolders, false, false, false},
    {3, ".TTF", CFxSupportFileSearch::FontFolders, false, true, false},
    {4, nullptr, CFxSupportFileSearch::GeneralFolders, true, false, false},
    {5, nullptr, CFxSupportFileSearch::GeneralFolders, false, false, true},
    {6, ".PAT", CFxSupportFileSearch::GeneralFolders, false, false, false},
    {8, ".FMP", CFxSupportFileSearch::FontFolders, false, false, false},
};
// Serves a hint without a row, such as 7: nothing is appended or fetched, and a miss goes to
// ReportMiss.
constexpr HintRule OtherHint = {-1, nullptr, CFxSupportFileSearch::GeneralFolders, false, false, false};

const HintRule& RuleFor(int hint) {
    for (const HintRule& rule : HintRules)
        if (rule.hint == hint)
            return rule;
    return OtherHint;
}

// Missing files that are normal and never worth a message.
const char* const QuietMissingFiles[] = {"ACAD.RX", "STARTUP.RX", "ACAD.PAT", "ACADISO.PAT", "TXT.SHX"};

bool EndsWithSeparator(const QString& path) {
    return path.endsWith(QDir::separator()) || path.endsWith(QLatin1Char('/'));
}

// An empty folder stays empty; with a separator added, a name joined to it would point at the
// root.
QString WithSeparator(const QString& folder) {
    return folder.isEmpty() || EndsWithSeparator(folder) ? folder : folder + QDir::separator();
}

CFxString AbsoluteNative(const CFxString& path) {
    return QDir::toNativeSeparators(QFileInfo(path.toQString()).absoluteFilePath());
}

void Append(std::vector<CFxString>& list, const std::vector<CFxString>& more) {
    list.insert(list.end(), more.begin(), more.end());
}

} // namespace

bool FindFileCacheEntry::IsValid() const {
    // A recorded miss has no path to check; a hit holds only as long as its file exists.
    return !found || QFile::exists(path.toQString());
}

CFxSupportFileSearch::Environment CFxSupportFileSearch::DefaultEnvironment() {
    Environment env;
    // The SDK's own search of the host services (the base class's, not the override that leads
    // back here); nothing before the host services exist.
    env.sdkFindFile = [](const CFxString& name, OdDbDatabase* database, int hint) {
        CFxSystemServices* services = GetFxSystemServices();
        CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
        if (!host)
            return CFxString();
        // The qualified call bypasses virtual dispatch. A plain call would reach the override,
        // which comes back into this search, and would not end.
        return CFxString(host->OdDbHostAppServices::findFile(
            name.toOdString(), database, static_cast<OdDbBaseHostAppServices::FindFileHint>(hint)));
    };
    env.drawingRecord = DrawingFindFileRecord;
    env.attachingDatabase = [] { return static_cast<OdDbDatabase*>(nullptr); };
    // The current profile's search folders; none while no profile is current.
    env.supportFolders = [] {
        CFxSupportFolders folders;
        CFxSystemServices* services = GetFxSystemServices();
        CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
        CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
        // A null at any step leaves the lists empty, so a search before a profile is current still
        // tries the other folders.
        if (CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr) {
            folders.supportPaths = files->GetSupportPaths();
            folders.drawingsPaths = files->GetDrawingsPaths();
            folders.fontsPaths = files->GetFontsPaths();
        }
        return folders;
    };
    env.activeDrawingPrefix = [] { return CFxString(); };
    env.print = [](const CFxString& text) {
        if (CFxSystemServices* services = GetFxSystemServices())
            services->Print(text, nullptr);
    };
    // The lambda copies env.print, so print has to be set before this line, and replacing it later
    // does not redirect download errors.
    env.download = [print = env.print](const CFxString& url, const CFxString& localFile) {
        HTTPServices services;
        const HRESULT result = services.DownloadFile(url, localFile);
        if (result < 0 && !services.ErrorString().isEmpty())
            print(CFxString(QStringLiteral("\n%1\n").arg(services.ErrorString())));
        return result;
    };
    return env;
}

CFxSupportFileSearch::CFxSupportFileSearch() : CFxSupportFileSearch(DefaultEnvironment()) {}

CFxSupportFileSearch::CFxSupportFileSearch(Environment environment)
    : m_env(std::move(environment)), m_names(std::make_unique<CFxFolderNameIndex>()) {}

// The drawing's "FINDFILEDATA" history: what the search found for that drawing before.
CFxSupportFileSearch::DrawingRecord* CFxSupportFileSearch::DrawingFindFileRecord(OdDbDatabase* database) {
    // A null or foreign database falls through to a null result. The pointer leads into the top
    // history entry, so the callers fetch it anew for each lookup and store instead of keeping it.
    auto* db = dynamic_cast<CFxDatabase*>(database);
    CFxDatabaseHistory* history = db ? db->GetDatabaseHistory() : nullptr;
    CFxHistoryStack* stack = history ? history->GetHistory(CFxString("FINDFILEDATA")) : nullptr;
    if (!stack || stack->IsEmpty())
        return nullptr;
    auto* data = dynamic_cast<CFxFindFileDatabaseData*>(&stack->Top());
    return data ? &data->GetData() : nullptr;
}

CFxSupportFileSearch::~CFxSupportFileSearch() {
    // Each download lies in the program's own download folder.
    const QString root = m_downloadDir ? m_downloadDir->path() : QString();
    // The download folder still exists here, because members are destroyed only after the
    // destructor's body.
    for (const auto& entry : m_downloaded)
        FxRemoveFileInOwnFolder(entry.second.toQString(), root);
}

CFxString CFxSupportFileSearch::NormalizeFileKey(const CFxString& name) {
    // Cleaning and upper case make different spellings share a key: fonts/../Txt.shx and txt.shx
    // both give TXT.SHX. A relative and an absolute name of the same file keep separate keys.
    return QDir::toNativeSeparators(QDir::cleanPath(name.toQString())).toUpper();
}

CFxString CFxSupportFileSearch::FileNameKey(const CFxString& name) {
    // The folder part is dropped, so x/plan.dwg and y/PLAN.DWG share the key PLAN.DWG and with it
    // one entry in the drawing's record.
    return QFileInfo(QDir::cleanPath(name.toQString())).fileName().toUpper();
}

bool CFxSupportFileSearch::IsReportableMissingFile(const CFxString& name) {
    // Only the file name counts, so a quiet file stays quiet in whatever folder it was asked for.
    const QString fileName = QFileInfo(name.toQString()).fileName().toUpper();
    for (const char* quiet : QuietMissingFiles)
        if (fileName == QLatin1String(quiet))
            return false;
    return true;
}

bool CFxSupportFileSearch::FileExists(const CFxString& path) {
    return QFile::exists(path.toQString());
}

int CFxSupportFileSearch::ProbeFileAccess(const CFxString& path) {
    const QString file = path.toQString();
    if (QFile::exists(file))
        return 0;
    // Created exclusively, so that only a probe file of our own is ever removed.
    QFile probe(file);
    // The open also fails when the file has appeared since the first test; the second look turns
    // that case into success. Callers compare the result with 0 only.
    if (!probe.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return QFile::exists(file) ? 0 : 5;
    probe.close();
    FxNoteOwnFile(file);
    FxRemoveOwnFile(file);
    return 0;
}

bool CFxSupportFileSearch::CheckFileAccess(const CFxString& path) {
    return ProbeFileAccess(path) == 0;
}

bool CFxSupportFileSearch::LookUpFindFileCache(const CFxString& key, CFxString& path) const {
    auto it = m_cache.find(key);
    // A recorded miss is not an answer: it returns false, the search runs again, and a file
    // created in the meantime is found.
    if (it == m_cache.end() || !it->second.found || !it->second.IsValid())
        return false;
    path = it->second.path;
    return true;
}

CFxString CFxSupportFileSearch::FindFile(const CFxString& name, bool reportMissing, OdDbDatabase* database,
                                         int hint) {
    if (name.isEmpty())
        return CFxString();
    // Without a database, hints 4 and 5 use m_cache like the other hints.
    const bool drawingRelated = database && (hint == 4 || hint == 5);
    const CFxString key = NormalizeFileKey(name);
    OdDbDatabase* attaching = drawingRelated && m_env.attachingDatabase ? m_env.attachingDatabase() : nullptr;

    if (m_cacheEnabled) {
        CFxString known;
        if (drawingRelated) {
            // The drawing's own record goes before that of the attaching drawing. Both lookups
            // return only paths that exist, so no further test is needed here.
            known = FindInDrawingFileData(database, name);
            if (known.isEmpty() && attaching)
                known = FindInDrawingFileData(attaching, name);
            if (!known.isEmpty())
                return known;
        } else if (LookUpFindFileCache(key, known)) {
            return known;
        }
    }

    // The SDK gets the name exactly as given, before the hint's rule is applied: with hint 1 it is
    // asked for romans, while the folder search below looks for romans.SHX.
    const CFxString bySdk = m_env.sdkFindFile ? m_env.sdkFindFile(name, database, hint) : CFxString();
    if (!bySdk.isEmpty()) {
        const CFxString path = AbsoluteNative(bySdk);
        // The drawing's record is written even while the cache is off; the switch only stops it
        // from being read above.
        if (drawingRelated) {
            StoreInDrawingFileData(database, name, path);
            if (attaching)
                StoreInDrawingFileData(attaching, name, path);
        } else if (m_cacheEnabled) {
            m_cache[key] = FindFileCacheEntry{name, path, true, false};
        }
        return path;
    }

    const HintRule& rule = RuleFor(hint);
    CFxString candidate = name;
    // The suffix is what follows the last dot, so romans gets .SHX under hint 1, but romans.v2
    // already has a suffix and stays as it is.
    const QString suffix = QFileInfo(name.toQString()).suffix();
    // The result can be ignored because candidate holds the original name after a failed download,
    // and the folder search goes on with that.
    if (rule.fetchRemote)
        DownloadRemoteFile(name, candidate);
    else if (rule.extension && suffix.isEmpty())
        candidate += CFxString(rule.extension);

    CFxString result;
    bool found = SearchSupportFile(candidate, rule.folderMode, result) == 0;
    // This returns ahead of ReportMiss, so reportMissing has no effect for hints 1 and 3.
    if (!found && rule.silentMiss) {
        if (m_cacheEnabled)
            m_cache[key] = FindFileCacheEntry{name, CFxString(), true, false};
        return CFxString();
    }
    if (!found && rule.tryXrefFolder) {
        const QString xref = m_env.supportFolders ? m_env.supportFolders().xrefPath.toQString() : QString();
        const QString path =
            xref.isEmpty() ? QString() : m_names->ExistingPath(WithSeparator(xref) + candidate.toQString());
        if (!path.isEmpty()) {
            result = path;
            found = true;
        }
    }
    // The report and its key use the name the caller gave, not the candidate with an added
    // extension.
    if (!found)
        return ReportMiss(name, key, reportMissing);

    result = AbsoluteNative(result);
    // A drawing-related name found in the folders is not remembered, so the next request searches
    // them again.
    if (!drawingRelated && m_cacheEnabled)
        m_cache[key] = FindFileCacheEntry{name, result, true, false};
    return result;
}

// Reports a missing file once per name while the cache is on; every time while it is off.
CFxString CFxSupportFileSearch::ReportMiss(const CFxString& name, const CFxString& key, bool report) {
    bool print = report;
    if (m_cacheEnabled) {
        // An entry made here has found set to false, so LookUpFindFileCache passes over it and it
        // serves only to hold back repeated messages. An entry left by an earlier hit whose file
        // has gone is reused.
        auto it = m_cache.find(key);
        if (it == m_cache.end())
            it = m_cache.emplace(key, FindFileCacheEntry{key, CFxString(), false, report}).first;
        else if (it->second.reported)
            print = false;
        it->second.reported = true;
    }
    if (print && IsReportableMissingFile(name) && m_env.print) {
        const QString text = QCoreApplication::translate("CFxSystemServicesImpl", "\nFile not found - %1\n");
        m_env.print(text.arg(name.toQString()));
    }
    return CFxString();
}

CFxString CFxSupportFileSearch::DownloadFolder() {
    // The folder is made by the first download that needs it. One that could not be created is
    // dropped again, so the next download makes a new attempt.
    if (!m_downloadDir) {
        m_downloadDir =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarvek-downloads-XXXXXX"));
        if (!m_downloadDir->isValid()) {
            m_downloadDir.reset();
            return CFxString();
        }
    }
    return m_downloadDir->path();
}

HRESULT CFxSupportFileSearch::DownloadRemoteFile(const CFxString& name, CFxString& path) {
    // A name fetched before is answered with its local file, without another transfer.
    auto known = m_downloaded.find(name);
    if (known != m_downloaded.end()) {
        path = known->second;
        return 0;
    }
    // Set before the first failure return, so the caller always gets a usable name back.
    path = name;
    if (name.find(CFxString("://")) < 0)
        return E_FAIL;
    CFxString upper = name;
    if (upper.makeUpper().find(CFxString("HTTP://")) > 0)
        return E_FAIL;

    // Each download gets a folder of its own, so that two URLs ending in the same
    // file name do not meet, and the file keeps the name the caller asked for.
    const QString root = DownloadFolder().toQString();
    if (root.isEmpty())
        return E_FAIL;
    // The counter moves on for failed attempts too, so a folder number is not used twice. Two URLs
    // ending in a.dwg land in 1/a.dwg and 2/a.dwg.
    const QString folder = root + QStringLiteral("/%1").arg(++m_downloadCount);
    // A URL that ends in a slash has no file name and gets a fixed one.
    QString fileName = QFileInfo(name.toQString()).fileName();
    if (fileName.isEmpty())
        fileName = QStringLiteral("download");
    if (!QDir().mkpath(folder))
        return E_FAIL;
    const QString local = QDir::toNativeSeparators(QDir(folder).filePath(fileName));
    // A failed download leaves no entry in m_downloaded, so asking for the same name again tries
    // once more.
    if (!m_env.download || m_env.download(name, local) < 0) {
        FxRemoveOwnFolder(folder, root, true);
        return E_FAIL;
    }
    m_downloaded[name] = local;
    path = local;
    return 0;
}

int CFxSupportFileSearch::SearchSupportFile(const CFxString& name, int mode, CFxString& path) {
    path.empty();
    // FontFolders is the highest mode accepted, so a mode added after it would be refused here
    // until this test is changed.
    if (name.isEmpty() || mode > FontFolders)
        return -1;
    return SearchFolders(name, mode, path);
}

std::vector<CFxString> CFxSupportFileSearch::FolderList(int mode) const {
    const CFxSupportFolders folders = m_env.supportFolders ? m_env.supportFolders() : CFxSupportFolders();
    // The order is the priority, because SearchFolders stops at the first match: a file in a
    // drawings folder hides one of the same name in a support or font folder.
    std::vector<CFxString> list = folders.drawingsPaths;
    list.push_back(folders.templateDwgPath);
    list.push_back(folders.plotStyleTablesPath);
    Append(list, folders.supportPaths);
    list.push_back(folders.linetypesPath);
    list.push_back(folders.multilineStylePath);
    list.push_back(CFxUtils::applicationDirPath());
    list.push_back(CFxUtils::workingDirPath());
    if (mode == MenuFolders)
        Append(list, folders.menusPaths);
    else if (mode == FontFolders) {
        Append(list, folders.fontsPaths);
        // The fonts shipped with the program come last, so that the alternate font is always there.
        list.push_back(CFxString(QDir::cleanPath(CFxUtils::applicationDirPath().toQString() +
                                                 QStringLiteral("/../Default Files/Fonts"))));
    }
    return list;
}

int CFxSupportFileSearch::SearchFolders(const CFxString& name, int mode, CFxString& path) {
    const QString file = name.toQString();
    // The name as it stands goes before every folder, so a file that is directly reachable is not
    // replaced by a namesake from the profile.
    const QString given = m_names->ExistingPath(file);
    if (!given.isEmpty()) {
        path = AbsoluteNative(given);
        return 0;
    }

    // A name with a folder part that cannot be reached: an absolute one is not
    // found; a relative one is looked for under each folder below.
    QString folderPart = QFileInfo(file).path();
    // The probe fails when the file is absent and cannot be created, as in a folder that does not
    // exist. Then C:/old/a.shx counts as a drive path and ends the search, while sub/a.shx goes on
    // to the folders below. If the probe succeeds, the search continues for both kinds.
    if (!folderPart.isEmpty() && folderPart != QLatin1String(".") && ProbeFileAccess(name) != 0) {
        bool drive = false;
        if (folderPart.size() > 2 && folderPart[1] == QLatin1Char(':') &&
            (folderPart[2] == QLatin1Char('\\') || folderPart[2] == QLatin1Char('/'))) {
            drive = true;
            folderPart = folderPart.mid(2);
        }
        if (drive || folderPart.isEmpty() || folderPart.startsWith(QLatin1Char('\\')) ||
            folderPart.startsWith(QLatin1Char('/')))
            return -1;
    }

    const QString prefix = m_env.activeDrawingPrefix ? m_env.activeDrawingPrefix().toQString() : QString();
    // The active drawing's folder goes ahead of the whole list; an empty prefix skips this step.
    const QString inPrefix =
        prefix.isEmpty() ? QString() : m_names->ExistingPath(WithSeparator(prefix) + file);
    if (!inPrefix.isEmpty()) {
        path = AbsoluteNative(inPrefix);
        return 0;
    }

    for (const CFxString& entry : FolderList(mode)) {
        // One entry may hold several folders separated by semicolons, tried from left to right.
        for (const CFxString& part : entry.SplitW(CFxString(";"))) {
            // A relative name keeps its folder part, so sub/a.shx is looked for in the sub folder
            // of each entry.
            const QString candidate = m_names->ExistingPath(WithSeparator(part.toQString()) + file);
            if (candidate.isEmpty())
                continue;
            // A folder that bears the wanted name is no menu or font file, so the search moves on;
            // the general mode accepts it.
            if (mode != GeneralFolders && QFileInfo(candidate).isDir())
                continue;
            path = AbsoluteNative(candidate);
            return 0;
        }
    }
    return -1;
}

CFxString CFxSupportFileSearch::FindInDrawingFileData(OdDbDatabase* database, const CFxString& name) {
    DrawingRecord* record = m_env.drawingRecord ? m_env.drawingRecord(database) : nullptr;
    if (!record)
        return CFxString();
    const CFxString key = FileNameKey(name);
    CFxString result;
    // Suppose PLAN.DWG is stored as D:/a/plan.dwg and E:/b/plan.dwg is asked for. If the E: file
    // exists, it replaces the stored path and is returned; if not, the D: path is returned as long
    // as its file exists.
    auto it = record->find(key);
    if (it != record->end())
        result = it->second;
    // The name itself exists but another path is stored: the name as given wins from now on.
    if (!result.isEmpty() && FileExists(name) && !name.equalNoCase(result)) {
        (*record)[key] = name;
        result = name;
    }
    // A stored path whose file has gone stays in the record but reads as not found, so FindFile
    // goes on searching.
    return FileExists(result) ? result : CFxString();
}

void CFxSupportFileSearch::StoreInDrawingFileData(OdDbDatabase* database, const CFxString& name,
                                                  const CFxString& path) {
    // Without a record nothing is kept; with one, the new path replaces an earlier one for the
    // same file name.
    if (DrawingRecord* record = m_env.drawingRecord ? m_env.drawingRecord(database) : nullptr)
        (*record)[FileNameKey(name)] = path;
}
