// The folders that file dialogs start in: one remembered folder per kind of file
// (host variables that persist between runs, with a profile folder as fallback),
// the folder of the file last opened or saved in this session, the folder to
// save a drawing in, and the extension the open dialog offers first.
#pragma once

#include "CFxHostServicesFolderSources.h"

class CFxFileData;

class CFxRememberedFolders {
public:
    enum Kind { kOpen, kAttach, kInsert, kShape, kScript, kLisp };

    // The remembered folders are the current host services' variables. A profile
    // that is not set (or set to null) is an empty one; the profile set here is
    // not owned.
    void SetProfileFolders(CFxProfileFolders* profile) { m_profile = profile; }
    CFxHostServicesFolderVariables& GetHostVariables() { return m_variables; }
    CFxProfileFolders& GetProfileFolders() { return m_profile ? *m_profile : m_noProfile; }

    // The kind's host variable as stored; when it is empty, the kind's profile
    // folder (an empty folder when the profile has none).
    CFxString GetFolder(Kind kind);
    // Remembers the folder of the file, with a trailing separator, in native
    // separators; an empty path clears it. The open kind also becomes the
    // session's last-used folder.
    void SetFolder(Kind kind, const CFxString& filePath);
    // Remembers the saved file's folder as the open folder and the last-used
    // folder, and the path itself as SAVENAME.
    void SetLastSaveFile(const CFxString& filePath);
    // New drawings: the last-used folder, or the first drawings folder when there
    // is none or the profile asks for the default location. Saved drawings: the
    // absolute folder of their file, created again when it is missing. A null
    // record counts as a new drawing.
    CFxString GetDefaultSaveFolder(const CFxFileData* fileData);
    // The extension of OPENFILTERINDEX's file type, with its dot; ".dwg" for
    // any value without one.
    CFxString GetOpenFilterExtension();

    const CFxString& GetLastUsedFolder() const { return m_lastUsedFolder; }

private:
    static CFxString FolderOf(const CFxString& filePath, const QString& separator);
    static CFxString FirstOf(const std::vector<CFxString>& folders);
    CFxString Fallback(Kind kind);

    CFxHostServicesFolderVariables m_variables;
    CFxProfileFolders m_noProfile;
    CFxProfileFolders* m_profile = nullptr;
    CFxString m_lastUsedFolder;
};
