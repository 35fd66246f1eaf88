/*
 * Generates the accessors of the row list and writes out by hand the members that do not fit a
 * row: a path without a put, and a pair of calls that also take a project name.
 */
#include "CFxAcadPreferencesFiles.h"

#include "FxPreferenceProperty.h"

HRESULT CFxAcadPreferencesFiles::get_Application(IAcadApplication** pAppObj) {
    return FxPreferenceApplication(pAppObj);
}

#define FX_PREFERENCE_SECTION CFxAcadPreferencesFiles
FX_PREFERENCES_FILES_PROPERTIES(FX_PREFERENCE_PROPERTY_DEFINITION)
#undef FX_PREFERENCE_SECTION

HRESULT CFxAcadPreferencesFiles::get_ConfigFile(BSTR* Path) {
    // The write callback is empty, so this store could not change the configuration file path even
    // if something wrote through it.
    return FxGetPreference(FxText{},
                           FxMakePreferenceStore([] { return FxCurrentSystemFiles(); },
                                                 [](CFxSystemFiles& files) { return files.GetConfigFile(); },
                                                 [](CFxSystemFiles&, const CFxString&) {}),
                           Path);
}

// Project files are not kept: the support files ignore the pair.
HRESULT CFxAcadPreferencesFiles::SetProjectFilePath(BSTR ProjectName, BSTR ProjectFilePath) {
    (void)ProjectName;
    return FxPutPreference(FxText{}, FX_PREF_FILES(ReservedFile), ProjectFilePath);
}

HRESULT CFxAcadPreferencesFiles::GetProjectFilePath(BSTR ProjectName, BSTR* Path) {
    (void)ProjectName;
    // The name plays no part in the lookup, so every project gets the same answer.
    return FxGetPreference(FxText{}, FX_PREF_FILES(ReservedFile), Path);
}
