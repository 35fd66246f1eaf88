// Where the remembered folders fall back to: the current profile's folder
// settings. The system services read them through this class so that the
// profile's support files can take over by deriving from it.
#pragma once

#include "CFxString.h"

#include <vector>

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
