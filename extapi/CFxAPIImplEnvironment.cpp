// Named values outside the drawing: special names for the program's and the profile's folders,
// process environment variables, the configuration INI file named by INIFILENAME and the
// application-data INI file APPDATA.INI in the program's folder.

#include "CFxAPIImpl.h"
#include "CFxHostAppServices.h"
#include "CFxString.h"
#include "CFxUtils.h"
#include "FxApiPeriphery.h"
#include "FxPrivateProfile.h"
#include "FxSpecialNames.h"
#include "FxWinEnvironment.h"
#include "OdError.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
// GetEnv resolves special names into a buffer of its own of this many characters.
constexpr int kSpecialValueRoom = 1040;
// Section and key of an application-data value: at most this many characters each.
constexpr int kMaxAppDataName = 255;
// The application-data file's path is built in a buffer of this many characters.
constexpr int kAppDataPathRoom = 775;
// The error number of a special value that does not fit the caller's buffer.
constexpr short kErrnoNoRoom = 99;

// A name looked up among the special names: not one, one whose value is too long for GetEnv's
// own buffer (refused by every caller alike), or its value.
struct Special {
    bool isSpecial = false;
    bool tooLong = false;
    QString value;
};

Special LookUpSpecial(const QString& name) {
    const std::optional<QString> value =
        FxSpecialNameValue(name, FxApiSystemFiles(), CFxUtils::applicationDirPath().toQString());
    if (!value)
        return Special();
    return Special{true, value->size() >= kSpecialValueRoom, *value};
}

// The configuration INI file: INIFILENAME as it is, read at each call.
QString ConfigFile() {
    CFxHostAppServices* host = FxApiHostServices();
    return host ? CFxString(host->getINIFILENAME()).toQString() : QStringLiteral("APPLICATION.INI");
}

std::u16string Wide(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

// The section and key of an application-data key path "APPDATA/.../key": the text before and
// after its last "/". False for a path that does not begin so, an empty key, or a section or
// key longer than 255 characters.
bool SplitAppDataPath(const char16_t* keyPath, std::u16string& section, std::u16string& key) {
    if (!keyPath)
        return false;
    const QString path = QString::fromUtf16(keyPath);
    if (!path.startsWith(QLatin1String("APPDATA/"), Qt::CaseInsensitive))
        return false;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString sectionText = path.left(slash);
    const QString keyText = path.mid(slash + 1);
    if (keyText.isEmpty() || sectionText.size() > kMaxAppDataName || keyText.size() > kMaxAppDataName)
        return false;
    section = Wide(sectionText);
    key = Wide(keyText);
    return true;
}

bool AppDataFile(std::u16string& file) {
    const QString path = CFxUtils::applicationDirPath().toQString() + QStringLiteral("/APPDATA.INI");
    if (path.size() >= kAppDataPathRoom)
        return false;
    file = Wide(path);
    return true;
}

// The twins of both character widths differ only in these conversions.
QString NameText(const char* name) {
    return QString::fromLocal8Bit(name);
}

QString NameText(const char16_t* name) {
    return QString::fromUtf16(name);
}

void CopyUnbounded(const QString& value, char* buffer) {
    const std::string bytes = CFxString(value).ansi_str();
    std::copy(bytes.begin(), bytes.end(), buffer);
    buffer[bytes.size()] = 0;
}

void CopyUnbounded(const QString& value, char16_t* buffer) {
    std::copy_n(reinterpret_cast<const char16_t*>(value.utf16()), value.size(), buffer);
    buffer[value.size()] = 0;
}

bool CopyWhole(const QString& value, char* buffer, int size) {
    return FxCopyWhole(CFxString(value).ansi_str(), buffer, size);
}

bool CopyWhole(const QString& value, char16_t* buffer, int size) {
    return FxCopyWhole(value, buffer, size);
}

// The process environment variable cut to the buffer; false when it is not set.
bool CopyVariable(const char* name, char* buffer, int size) {
    const char* value = std::getenv(name);
    if (value)
        FxCopyCut(std::string(value), buffer, size);
    return value != nullptr;
}

bool CopyVariable(const char16_t* name, char16_t* buffer, int size) {
    const char16_t* value = _wgetenv(name);
    if (value)
        FxCopyCut(QString::fromUtf16(value), buffer, size);
    return value != nullptr;
}

// An INI file value into the buffer: 5100 when one was read, -5001 for none or no buffer.
template <typename Char>
int ProfileString(const Char* section, const Char* key, const Char* defaultValue, Char* buffer, int size,
                  const Char* file) {
    if (!buffer || size < 1)
        return kRtError;
    DWORD read = 0;
    if constexpr (std::is_same_v<Char, char>)
        read = GetPrivateProfileStringA(section, key, defaultValue, buffer, DWORD(size), file);
    else
        read = GetPrivateProfileStringW(section, key, defaultValue, buffer, DWORD(size), file);
    return read > 0 ? kRtNorm : kRtError;
}

// A special name's value into a buffer the caller made large enough for any of them.
template <typename Char> int ResolveSpecial(CFxAPIImpl& api, const Char* name, Char* buffer) {
    api.ClearError();
    if (!name || !buffer)
        return kRtError;
    const Special special = LookUpSpecial(NameText(name));
    if (!special.isSpecial || special.tooLong)
        return kRtError;
    CopyUnbounded(special.value, buffer);
    return kRtNorm;
}

// A value of an INI file section when both are named, else a special name's value or a process
// environment variable.
template <typename Char>
int GetEnvironmentValue(CFxAPIImpl& api, const Char* name, const Char* section, const Char* file, int size,
                        Char* buffer) {
    api.ClearError();
    if (!buffer || !name || !*name || size < 1)
        return kRtError;
    try {
        if (section && file)
            return *section && *file
                       ? ProfileString(section, name, static_cast<const Char*>(nullptr), buffer, size, file)
                       : kRtError;
        const Special special = LookUpSpecial(NameText(name));
        if (special.isSpecial) {
            if (special.tooLong)
                return kRtError;
            if (CopyWhole(special.value, buffer, size))
                return kRtNorm;
            api.SetErrno(kErrnoNoRoom);
            return kRtError;
        }
        return CopyVariable(name, buffer, size) ? kRtNorm : kRtError;
    } catch (const OdError&) {
        return kRtError;
    }
}

} // namespace

int CFxAPIImpl::ResolveSpecialNameA(const char* name, char* buffer) {
    return ResolveSpecial(*this, name, buffer);
}

int CFxAPIImpl::ResolveSpecialNameW(const char16_t* name, char16_t* buffer) {
    return ResolveSpecial(*this, name, buffer);
}

int CFxAPIImpl::GetEnvA(const char* name, const char* section, const char* file, int size, char* buffer) {
    return GetEnvironmentValue(*this, name, section, file, size, buffer);
}

int CFxAPIImpl::GetEnvW(const char16_t* name, const char16_t* section, const char16_t* file, int size,
                        char16_t* buffer) {
    return GetEnvironmentValue(*this, name, section, file, size, buffer);
}

int CFxAPIImpl::SetEnvA(const char* name, const char* value) {
    return SetEnvW(FxWideArg(name).get(), FxWideArg(value).get());
}

int CFxAPIImpl::SetEnvW(const char16_t* name, const char16_t* value) {
    ClearError();
    if (!name || !*name || !value)
        return kRtError;
    const QString variable = QString::fromUtf16(name);
    // A name with "=" would set another variable than the one named.
    if (variable.contains(QLatin1Char('=')))
        return kRtError;
    const std::u16string assignment = Wide(variable + QLatin1Char('=') + QString::fromUtf16(value));
    return _wputenv(assignment.c_str()) == 0 ? kRtNorm : kRtError;
}

int CFxAPIImpl::GetConfStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                               int size) {
    ClearError();
    const QByteArray file = ConfigFile().toLocal8Bit();
    return ProfileString(section, key, defaultValue, buffer, size, file.constData());
}

int CFxAPIImpl::GetConfStringW(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                               char16_t* buffer, int size) {
    ClearError();
    const std::u16string file = Wide(ConfigFile());
    return ProfileString(section, key, defaultValue, buffer, size, file.c_str());
}

int CFxAPIImpl::GetConfIntA(const char* section, const char* key, int defaultValue) {
    return GetConfIntW(FxWideArg(section).get(), FxWideArg(key).get(), defaultValue);
}

int CFxAPIImpl::GetConfIntW(const char16_t* section, const char16_t* key, int defaultValue) {
    ClearError();
    const std::u16string file = Wide(ConfigFile());
    return int(GetPrivateProfileIntW(section, key, defaultValue, file.c_str()));
}

int CFxAPIImpl::SetConfStringA(const char* section, const char* key, const char* value) {
    return SetConfStringW(FxWideArg(section).get(), FxWideArg(key).get(), FxWideArg(value).get());
}

int CFxAPIImpl::SetConfStringW(const char16_t* section, const char16_t* key, const char16_t* value) {
    ClearError();
    const std::u16string file = Wide(ConfigFile());
    return WritePrivateProfileStringW(section, key, value, file.c_str()) ? kRtNorm : kRtError;
}

int CFxAPIImpl::SetConfIntA(const char* section, const char* key, int value) {
    return SetConfIntW(FxWideArg(section).get(), FxWideArg(key).get(), value);
}

int CFxAPIImpl::SetConfIntW(const char16_t* section, const char16_t* key, int value) {
    ClearError();
    const std::u16string text = Wide(QString::number(value, 10));
    const std::u16string file = Wide(ConfigFile());
    return WritePrivateProfileStringW(section, key, text.c_str(), file.c_str()) ? kRtNorm : kRtError;
}

int CFxAPIImpl::GetAppDataA(const char* keyPath, char* buffer, int size) {
    const FxWideArg path(keyPath);
    return FxAnsiTwin(*this, buffer, size, FxAnsiAnswer::kCut,
                      [&](char16_t* wide, int room) { return GetAppDataW(path.get(), wide, room); });
}

int CFxAPIImpl::GetAppDataW(const char16_t* keyPath, char16_t* buffer, int size) {
    ClearError();
    std::u16string section, key, file;
    if (!buffer || size < 1 || !SplitAppDataPath(keyPath, section, key) || !AppDataFile(file))
        return kRtError;
    return ProfileString(section.c_str(), key.c_str(), u"", buffer, size, file.c_str());
}

int CFxAPIImpl::SetAppDataA(const char* keyPath, const char* value) {
    return SetAppDataW(FxWideArg(keyPath).get(), FxWideArg(value).get());
}

int CFxAPIImpl::SetAppDataW(const char16_t* keyPath, const char16_t* value) {
    ClearError();
    std::u16string section, key, file;
    if (!SplitAppDataPath(keyPath, section, key) || !AppDataFile(file))
        return kRtError;
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value, file.c_str()) ? kRtNorm : kRtError;
}
