// Where the remembered folders come from: the host variables that keep them
// between runs, and the current profile's folder settings. The system services
// read them through these two classes so that the host services and the
// profile's support files can take over by deriving from them.
#pragma once

#include "CFxString.h"

#include "OdString.h"

#include <map>
#include <string>
#include <vector>

// String and integer host variables by name. This base keeps them in memory for
// the session, which is what the program has until the host services carry them.
class CFxHostFolderVariables {
public:
    virtual ~CFxHostFolderVariables() = default;

    // Empty, or 0, for a variable that was never set.
    virtual OdString GetString(const char* name);
    // True when the variable took the value.
    virtual bool SetString(const char* name, const OdString& value);
    virtual int GetInt(const char* name);
    virtual bool SetInt(const char* name, int value);

private:
    std::map<std::string, OdString> m_strings;
    std::map<std::string, int> m_ints;
};

// The folder settings of the current profile. This base has none: no folders,
// no reference folder, the default-location preference off.
class CFxProfileFolders {
public:
    virtual ~CFxProfileFolders() = default;

    virtual std::vector<CFxString> GetDrawingsPaths() { return {}; }
    virtual std::vector<CFxString> GetSupportPaths() { return {}; }
    virtual std::vector<CFxString> GetFontsPaths() { return {}; }
    virtual CFxString GetXrefPath() { return {}; }
    // The folders for log files and for temporary files; empty while the profile names none.
    virtual CFxString GetLogFilePath() { return {}; }
    virtual CFxString GetTempFilePath() { return {}; }
    virtual bool GetUseDefaultFileLocationSetting() { return false; }
};
