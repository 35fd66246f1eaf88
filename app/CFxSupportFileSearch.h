// The support-file search of the system services: turns a requested file name
// into a full path. It asks the drawing SDK first, then the profile's folders,
// adds the usual extension for fonts and patterns, fetches remote files named
// by a URL, remembers results (process-wide and per drawing) and reports a
// missing file once in the command window.
#pragma once

#include "CFxString.h"
#include "FxComTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CFxFolderNameIndex;
class OdDbDatabase;
class QTemporaryDir;

// The current profile's support folders, as far as the search reads them.
struct CFxSupportFolders {
    std::vector<CFxString> drawingsPaths;
    CFxString templateDwgPath;
    CFxString plotStyleTablesPath;
    std::vector<CFxString> supportPaths;
    CFxString linetypesPath;
    CFxString multilineStylePath;
    std::vector<CFxString> menusPaths;
    std::vector<CFxString> fontsPaths;
    CFxString xrefPath;
};

struct FindFileCacheEntry {
    // The name as requested, or the normalised name for an entry made by a miss.
    CFxString requestedName;
    CFxString path;
    bool found = false;
    bool reported = false;

    // A found entry is valid only while its file exists.
    bool IsValid() const;
};

class CFxSupportFileSearch {
public:
    // File-name key to the path found for one drawing.
    using DrawingRecord = std::map<CFxString, CFxString>;

    // What the search needs from the rest of the program; tests replace parts of it.
    struct Environment {
        // The drawing SDK's own search; empty when it did not find the file.
        std::function<CFxString(const CFxString& name, OdDbDatabase* database, int hint)> sdkFindFile;
        // The drawing's find-file record, or null when it has none.
        std::function<DrawingRecord*(OdDbDatabase* database)> drawingRecord;
        // The drawing that receives an external reference being attached, or null.
        std::function<OdDbDatabase*()> attachingDatabase;
        std::function<CFxSupportFolders()> supportFolders;
        // DWGPREFIX of the active document's drawing; empty without one.
        std::function<CFxString()> activeDrawingPrefix;
        // Text for the command window.
        std::function<void(const CFxString& text)> print;
        // Fetches a URL into a local file; negative on failure.
        std::function<HRESULT(const CFxString& url, const CFxString& localFile)> download;
    };
    static Environment DefaultEnvironment();
    // The drawing's own find-file record, kept in its "FINDFILEDATA" history; null for a drawing
    // of another class or without that history.
    static DrawingRecord* DrawingFindFileRecord(OdDbDatabase* database);

    // Folder modes of the search.
    enum FolderMode { GeneralFolders = 0, MenuFolders = 1, FontFolders = 2 };

    CFxSupportFileSearch();
    explicit CFxSupportFileSearch(Environment environment);
    // Removes the local copies of downloaded files.
    ~CFxSupportFileSearch();
    CFxSupportFileSearch(const CFxSupportFileSearch&) = delete;
    CFxSupportFileSearch& operator=(const CFxSupportFileSearch&) = delete;

    // The full path in native separators, or empty when not found. hint is the
    // SDK's find-file hint (font, pattern, referenced drawing...).
    CFxString FindFile(const CFxString& name, bool reportMissing, OdDbDatabase* database, int hint);
    // True when the file exists or could be created there.
    bool CheckFileAccess(const CFxString& path);
    void EnableFindFileCache(bool enable) { m_cacheEnabled = enable; }
    bool IsFindFileCacheEnabled() const { return m_cacheEnabled; }

    // The steps of FindFile.
    HRESULT DownloadRemoteFile(const CFxString& name, CFxString& path);
    int SearchSupportFile(const CFxString& name, int mode, CFxString& path);
    int SearchFolders(const CFxString& name, int mode, CFxString& path);
    CFxString FindInDrawingFileData(OdDbDatabase* database, const CFxString& name);
    void StoreInDrawingFileData(OdDbDatabase* database, const CFxString& name, const CFxString& path);
    bool LookUpFindFileCache(const CFxString& key, CFxString& path) const;
    // 0 when the file exists or can be created (a probe file is then created and
    // removed again), 5 when it cannot.
    static int ProbeFileAccess(const CFxString& path);
    static bool FileExists(const CFxString& path);

    // Cache key: clean path in native separators, upper-cased.
    static CFxString NormalizeFileKey(const CFxString& name);
    // Per-drawing key: the upper-cased file name part of the clean path.
    static CFxString FileNameKey(const CFxString& name);
    static bool IsReportableMissingFile(const CFxString& name);

    const std::map<CFxString, CFxString>& GetDownloadedFiles() const { return m_downloaded; }

private:
    std::vector<CFxString> FolderList(int mode) const;
    CFxString ReportMiss(const CFxString& name, const CFxString& key, bool report);
    CFxString DownloadFolder();

    Environment m_env;
    std::unique_ptr<CFxFolderNameIndex> m_names;
    std::map<CFxString, FindFileCacheEntry> m_cache;
    bool m_cacheEnabled = true;
    // URL exactly as requested to its local copy.
    std::map<CFxString, CFxString> m_downloaded;
    // Private to this process, so that other users and other runs cannot meet its files.
    std::unique_ptr<QTemporaryDir> m_downloadDir;
    int m_downloadCount = 0;
};
