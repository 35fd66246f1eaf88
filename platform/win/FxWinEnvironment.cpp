/*
 * Translates wide environment calls into getenv, setenv and unsetenv by way of UTF-8, and holds
 * the error mode in an atomic. Texts handed out live in a map by name under a mutex.
 */
#include "FxWinEnvironment.h"

#include <QString>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex g_valuesMutex;
// The last value handed out for each name, kept so that the returned text outlives the call.
std::map<std::u16string, std::u16string> g_values;
std::atomic<UINT> g_errorMode{0};

} // namespace

const char16_t* _wgetenv(const char16_t* name) {
    if (!name || !*name)
        return nullptr;
    const QString key = QString::fromUtf16(name);
    if (key.contains(QLatin1Char('=')))
        return nullptr;
    const char* value = std::getenv(key.toUtf8().constData());
    if (!value)
        return nullptr;
    const QString text = QString::fromUtf8(value);
    std::lock_guard<std::mutex> lock(g_valuesMutex);
    // Map entries keep their place as others are added, so only a new read of this same name
    // disturbs its text.
    std::u16string& kept = g_values[std::u16string(name)];
    kept.assign(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    return kept.c_str();
}

int _wputenv(const char16_t* assignment) {
    if (!assignment)
        return -1;
    const QString text = QString::fromUtf16(assignment);
    const int equals = text.indexOf(QLatin1Char('='));
    // Refuses both a missing "=" (-1) and a leading one (0). The first "=" splits: "A=b=c" sets A
    // to "b=c".
    if (equals <= 0)
        return -1;
    const QByteArray name = text.left(equals).toUtf8();
    const QByteArray value = text.mid(equals + 1).toUtf8();
    const int status =
        value.isEmpty() ? ::unsetenv(name.constData()) : ::setenv(name.constData(), value.constData(), 1);
    return status == 0 ? 0 : -1;
}

UINT SetErrorMode(UINT mode) {
    return g_errorMode.exchange(mode);
}
