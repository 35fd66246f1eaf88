// The remembered folders' sources while the program runs: the host variables of the host
// services, by name, and the current profile's search folders.
#pragma once

#include "CFxFolderSources.h"

#include "OdString.h"

// Strings and integers of the current host services' own variables by name, read and set through
// their getters and setters (so a change notifies and records undo). A name the host services do
// not keep as that kind, or the time before they exist, reads as empty or 0 and takes no value.
class CFxHostServicesFolderVariables {
public:
    OdString GetString(const char* name);
    // True when the variable took the value.
    bool SetString(const char* name, const OdString& value);
    int GetInt(const char* name);
    bool SetInt(const char* name, int value);
};

// The current profile's drawings, support, fonts and temporary folders and its default-location
// option; none while no profile is current.
class CFxCurrentProfileFolders : public CFxProfileFolders {
public:
    std::vector<CFxString> GetDrawingsPaths() override;
    std::vector<CFxString> GetSupportPaths() override;
    std::vector<CFxString> GetFontsPaths() override;
    CFxString GetXrefPath() override;
    CFxString GetLogFilePath() override;
    CFxString GetTempFilePath() override;
    // UseDefaultFileLocationSetting of the current profile's System group, not 0.
    bool GetUseDefaultFileLocationSetting() override;
};
