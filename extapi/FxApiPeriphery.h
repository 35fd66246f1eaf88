#pragma once
// What the extension API's environment, file and registry operations share: the host services
// and the current profile's support files they read, and the copying of texts into a caller's
// buffer, which never writes past the size the caller gave.

#include <QString>

#include <string>

class CFxHostAppServices;
class CFxString;
class CFxSystemFiles;
class CFxSystemServices;

// The program's host services, or null before they exist.
CFxHostAppServices* FxApiHostServices();
// The support files of the current profile, or null without one.
CFxSystemFiles* FxApiSystemFiles();

// The text with its terminating zero into the buffer when it fits into size characters: true;
// false and nothing written when it does not (or for a null buffer).
bool FxCopyWhole(const QString& text, char16_t* buffer, int size);
bool FxCopyWhole(const std::string& text, char* buffer, int size);
// A wide text in the locale's encoding, as the 8-bit twins answer it.
std::string FxAnsiOf(const char16_t* text);
// At most size - 1 characters of the text and a terminating zero; nothing for a null buffer or a
// size below 1.
void FxCopyCut(const QString& text, char16_t* buffer, int size);
void FxCopyCut(const std::string& text, char* buffer, int size);
// The same for a string in the caller's encoding: the locale's for char, UTF-16 for char16_t.
void FxCopyCut(const CFxString& text, char* buffer, int size);
void FxCopyCut(const CFxString& text, char16_t* buffer, int size);

// How an 8-bit twin hands the wide answer on: whole or refused, cut to the buffer, or cut to the
// buffer only when the wide call succeeded.
enum class FxAnsiAnswer { kWhole, kCut, kCutOnSuccess };

// An 8-bit twin of a wide call with a text answer: call(wide buffer, size) runs on a temporary
// buffer of the caller's size (starting empty), whose text is copied in the locale's encoding as
// `answer` says. -5001 without a buffer or room; otherwise the call's status (-5001 where a whole
// answer does not fit).
template <class Api, class WideCall>
int FxAnsiTwin(Api& api, char* buffer, int size, FxAnsiAnswer answer, WideCall call) {
    constexpr int kNorm = 5100;
    constexpr int kError = -5001;
    api.ClearError();
    if (!buffer || size < 1)
        return kError;
    char16_t* wide = api.StrMallocW(size);
    if (!wide)
        return kError;
    wide[0] = 0;
    int status = call(wide, size);
    if (answer == FxAnsiAnswer::kCut || (answer == FxAnsiAnswer::kCutOnSuccess && status == kNorm))
        FxCopyCut(FxAnsiOf(wide), buffer, size);
    else if (answer == FxAnsiAnswer::kWhole && status == kNorm && !FxCopyWhole(FxAnsiOf(wide), buffer, size))
        status = kError;
    api.StrFreeW(wide);
    return status;
}

// An 8-bit argument converted to UTF-16 with the locale's codec for a wide call: a null text
// stays null.
class FxWideArg {
public:
    explicit FxWideArg(const char* text);
    const char16_t* get() const { return m_null ? nullptr : m_text.c_str(); }

private:
    bool m_null;
    std::u16string m_text;
};

// The support search without its "File not found" line for its span: an extension asks about files
// that may well be missing, and its call's answer says so.
class FxQuietFileSearch {
public:
    FxQuietFileSearch();
    ~FxQuietFileSearch();
    FxQuietFileSearch(const FxQuietFileSearch&) = delete;
    FxQuietFileSearch& operator=(const FxQuietFileSearch&) = delete;

private:
    CFxSystemServices* m_services;
};
