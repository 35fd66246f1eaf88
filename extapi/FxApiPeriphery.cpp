/*
 * Looks up the host services and the current profile's support files, and moves texts between the
 * caller's buffers and the program's strings. The lookups go from the system services downwards
 * and end in null at the first missing link. The CFxString forms of FxCopyCut only convert, then
 * leave the limits to the QString and std::string forms.
 */
#include "FxApiPeriphery.h"

#include "CFxHostAppServices.h"
#include "CFxProfileManager.h"
#include "CFxString.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"

#include <QTextCodec>

#include <algorithm>

CFxHostAppServices* FxApiHostServices() {
    CFxSystemServices* services = GetFxSystemServices();
    // The cast also gives null when the host services are of another class.
    return services ? dynamic_cast<CFxHostAppServices*>(services->GetDbHostAppServices()) : nullptr;
}

CFxSystemFiles* FxApiSystemFiles() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSystemFiles() : nullptr;
}

bool FxCopyWhole(const QString& text, char16_t* buffer, int size) {
    // The terminating zero counts: "abc" needs a size of 4, and with 3 nothing is written.
    if (!buffer || text.size() + 1 > size)
        return false;
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), buffer);
    buffer[text.size()] = 0;
    return true;
}

bool FxCopyWhole(const std::string& text, char* buffer, int size) {
    if (!buffer || int(text.size()) + 1 > size)
        return false;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return true;
}

void FxCopyCut(const QString& text, char16_t* buffer, int size) {
    if (!buffer || size < 1)
        return;
    // With a size of 4, "abcdef" gives a length of 3, so "abc" is copied and the zero lands in the
    // last place, buffer[3].
    const int length = std::min(int(text.size()), size - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), length, buffer);
    buffer[length] = 0;
}

void FxCopyCut(const std::string& text, char* buffer, int size) {
    if (!buffer || size < 1)
        return;
    // Lengths here are bytes of the encoded text, not characters.
    const int length = std::min(int(text.size()), size - 1);
    std::copy_n(text.begin(), length, buffer);
    buffer[length] = 0;
}

std::string FxAnsiOf(const char16_t* text) {
    return CFxString(text).ansi_str();
}

void FxCopyCut(const CFxString& text, char* buffer, int size) {
    FxCopyCut(text.ansi_str(), buffer, size);
}

void FxCopyCut(const CFxString& text, char16_t* buffer, int size) {
    FxCopyCut(text.toQString(), buffer, size);
}

// m_null keeps a null text apart from an empty one, as m_text is empty for both.
FxWideArg::FxWideArg(const char* text) : m_null(!text) {
    if (text) {
        const QString wide = QTextCodec::codecForLocale()->toUnicode(text);
        m_text.assign(reinterpret_cast<const char16_t*>(wide.utf16()), size_t(wide.size()));
    }
}

FxQuietFileSearch::FxQuietFileSearch() : m_services(GetFxSystemServices()) {
    if (m_services)
        m_services->SetReportMissingFiles(false);
}

// Reporting is switched on whatever it was before, so the end of an inner span also ends the quiet
// of an outer one.
FxQuietFileSearch::~FxQuietFileSearch() {
    if (m_services)
        m_services->SetReportMissingFiles(true);
}
