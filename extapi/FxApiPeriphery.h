#pragma once
// What the extension API's environment, file and registry operations share: the host services
// and the current profile's support files they read, and the copying of texts into a caller's
// buffer, which never writes past the size the caller gave.

#include <QString>

#include <string>

class CFxHostAppServices;
class CFxSystemFiles;

// The program's host services, or null before they exist.
CFxHostAppServices* FxApiHostServices();
// The support files of the current profile, or null without one.
CFxSystemFiles* FxApiSystemFiles();

// The text with its terminating zero into the buffer when it fits into size characters: true;
// false and nothing written when it does not (or for a null buffer).
bool FxCopyWhole(const QString& text, char16_t* buffer, int size);
bool FxCopyWhole(const std::string& text, char* buffer, int size);
// At most size - 1 characters of the text and a terminating zero; nothing for a null buffer or a
// size below 1.
void FxCopyCut(const QString& text, char16_t* buffer, int size);
void FxCopyCut(const std::string& text, char* buffer, int size);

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
