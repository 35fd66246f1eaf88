/*
 * Hands out ids for clipboard format names from one list shared by the whole process, where a
 * name's position is its id minus 0xC000. Names are appended and not removed, so an id keeps its
 * meaning, and both functions work under the same mutex.
 */
#include "FxClipboardFormats.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;
constexpr UINT kLastRegisteredFormat = 0xFFFF;

struct RegisteredFormats {
    QMutex mutex;
    QStringList names; // index i holds the name of id 0xC000 + i
};

RegisteredFormats& Formats() {
    static RegisteredFormats formats;
    return formats;
}

} // namespace

UINT RegisterClipboardFormatW(LPCOLESTR formatName) {
    if (!formatName || !*formatName)
        return 0;
    const QString name = QString::fromUtf16(formatName);
    RegisteredFormats& formats = Formats();
    QMutexLocker lock(&formats.mutex);
    for (int i = 0; i < formats.names.size(); ++i) {
        if (formats.names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return kFirstRegisteredFormat + UINT(i);
    }
    // The range holds 16384 names: with 16383 stored the next gets 0xFFFF, with 16384 the sum is
    // 0x10000 and is refused.
    if (kFirstRegisteredFormat + UINT(formats.names.size()) > kLastRegisteredFormat)
        return 0;
    formats.names.append(name);
    return kFirstRegisteredFormat + UINT(formats.names.size() - 1);
}

int GetClipboardFormatNameW(UINT format, LPOLESTR name, int maxCount) {
    if (!name || maxCount < 1 || format < kFirstRegisteredFormat || format > kLastRegisteredFormat)
        return 0;
    RegisteredFormats& formats = Formats();
    QMutexLocker lock(&formats.mutex);
    const int index = int(format - kFirstRegisteredFormat);
    if (index >= formats.names.size())
        return 0;
    const QString& registered = formats.names.at(index);
    // One unit is kept for the terminator: a 7-character name with maxCount 5 gives 4 characters,
    // and maxCount 1 gives an empty string and 0.
    const int count = std::min(int(registered.size()), maxCount - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(registered.utf16()), count, name);
    name[count] = u'\0';
    return count;
}
