/*
 * Serves variables by name through the host services' typed getters and setters, and folders from
 * the current profile's support files. Read and Write expand the FX_SYSVARS_HOST table into a
 * chain of name comparisons, while the overloads of ReadAs and WriteAs, chosen at compile time,
 * decide whether a variable's type fits the request. Neither the host nor the profile is
 * remembered: both are looked up again on each call, so a change of either takes effect at once.
 */
#include "CFxHostServicesFolderSources.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"

#include <cstring>

namespace {
typedef CFxHostAppServicesImpl Host;

// Reading and writing a variable of the host services as a string or an integer: variables of
// other types are not of the kind asked for.
template <class T> bool ReadAs(const T&, OdString&) {
    return false;
}
bool ReadAs(const OdString& value, OdString& out) {
    return out = value, true;
}
template <class T> bool ReadAs(const T&, int&) {
    return false;
}
bool ReadAs(short value, int& out) {
    return out = value, true;
}
bool ReadAs(long value, int& out) {
    return out = static_cast<int>(value), true;
}

// Chosen when the setter's parameter type does not fit the value's kind. The setter is not called,
// and both the return value and result are false.
template <class T, class V> bool WriteAs(Host*, bool (Host::*)(T), const V&, bool& result) {
    return result = false, false;
}
bool WriteAs(Host* host, bool (Host::*set)(OdString), const OdString& value, bool& result) {
    return result = (host->*set)(value), true;
}
bool WriteAs(Host* host, bool (Host::*set)(short), int value, bool& result) {
    // The setter takes a short, so the value has to lie within the range of that type to arrive
    // unchanged.
    return result = (host->*set)(static_cast<short>(value)), true;
}
bool WriteAs(Host* host, bool (Host::*set)(long), int value, bool& result) {
    return result = (host->*set)(value), true;
}

// Reads the named variable into out; false when the host services lack it or it is of another kind.
template <class Out> bool Read(const char* name, Out& out) {
    Host* host = Host::Current();
    if (!host)
        return false;
// Each row becomes one if statement: #NAME is the variable's name as text and get##NAME its
// getter. The comparison heeds letter case, and the first match returns even when the type does
// not fit.
#define FX_READ_ROW(ID, NAME, ...)                                                                           \
    if (std::strcmp(name, #NAME) == 0)                                                                       \
        return ReadAs(host->get##NAME(), out);
    FX_SYSVARS_HOST(FX_READ_ROW)
#undef FX_READ_ROW
    return false;
}

template <class In> bool Write(const char* name, const In& value, bool& result) {
    Host* host = Host::Current();
    if (!host)
        return false;
// The member pointer carries the setter's parameter type into overload resolution, which is how a
// row picks its WriteAs. The return value tells whether a setter was called, and result tells what
// that setter answered.
#define FX_WRITE_ROW(ID, NAME, ...)                                                                          \
    if (std::strcmp(name, #NAME) == 0)                                                                       \
        return WriteAs(host, &Host::set##NAME, value, result);
    FX_SYSVARS_HOST(FX_WRITE_ROW)
#undef FX_WRITE_ROW
    return false;
}

CFxSystemFiles* CurrentSystemFiles() {
    CFxProfile* profile = GetFxCurrentProfile();
    return profile ? profile->GetSystemFiles() : nullptr;
}
} // namespace

OdString CFxHostServicesFolderVariables::GetString(const char* name) {
    OdString value;
    return Read(name, value) ? value : OdString();
}

bool CFxHostServicesFolderVariables::SetString(const char* name, const OdString& value) {
    bool result = false;
    // Both must hold: a fitting setter was found, and it accepted the value.
    return Write(name, value, result) && result;
}

int CFxHostServicesFolderVariables::GetInt(const char* name) {
    int value = 0;
    return Read(name, value) ? value : 0;
}

bool CFxHostServicesFolderVariables::SetInt(const char* name, int value) {
    bool result = false;
    return Write(name, value, result) && result;
}

namespace {
// The value of one getter of the current profile's support files; empty without a profile.
template <class Value> Value CurrentValue(Value (CFxSystemFiles::*getter)() const) {
    CFxSystemFiles* files = CurrentSystemFiles();
    return files ? (files->*getter)() : Value();
}
} // namespace

std::vector<CFxString> CFxCurrentProfileFolders::GetDrawingsPaths() {
    return CurrentValue(&CFxSystemFiles::GetDrawingsPaths);
}

std::vector<CFxString> CFxCurrentProfileFolders::GetSupportPaths() {
    return CurrentValue(&CFxSystemFiles::GetSupportPaths);
}

std::vector<CFxString> CFxCurrentProfileFolders::GetFontsPaths() {
    return CurrentValue(&CFxSystemFiles::GetFontsPaths);
}

CFxString CFxCurrentProfileFolders::GetXrefPath() {
    return CurrentValue(&CFxSystemFiles::GetXrefPath);
}

CFxString CFxCurrentProfileFolders::GetLogFilePath() {
    return CurrentValue(&CFxSystemFiles::GetLogFilePath);
}

CFxString CFxCurrentProfileFolders::GetTempFilePath() {
    return CurrentValue(&CFxSystemFiles::GetTempPath);
}

bool CFxCurrentProfileFolders::GetUseDefaultFileLocationSetting() {
    CFxProfile* profile = GetFxCurrentProfile();
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    CFxPreferencesSystem* system = preferences ? preferences->GetSystemPreferences() : nullptr;
    // A missing profile, preferences object or System group reads as false.
    return system && system->GetUseDefaultFileLocationSetting() != 0;
}
