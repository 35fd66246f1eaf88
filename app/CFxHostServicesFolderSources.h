// The remembered folders' sources while the program runs: the host variables of the host
// services, by name, and the current profile's search folders.
#pragma once

#include "CFxFolderSources.h"

// Strings and integers of the host services' own variables by name; a name the host services do
// not keep as that kind, or the time before they exist, falls back to the session's memory.
class CFxHostServicesFolderVariables : public CFxHostFolderVariables {
public:
    OdString GetString(const char* name) override;
    bool SetString(const char* name, const OdString& value) override;
    int GetInt(const char* name) override;
    bool SetInt(const char* name, int value) override;
};

// The current profile's drawings, support and fonts folders; none while no profile is current.
class CFxCurrentProfileFolders : public CFxProfileFolders {
public:
    std::vector<CFxString> GetDrawingsPaths() override;
    std::vector<CFxString> GetSupportPaths() override;
    std::vector<CFxString> GetFontsPaths() override;
};
