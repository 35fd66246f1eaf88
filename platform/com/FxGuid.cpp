#include "FxGuid.h"

#include "FxDispatch.h"

#include <QRegularExpression>

#include <cstring>

// Constant-initialised, so usable by every static initializer.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IGlobalInterfaceTable = {0x00000146, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = kIidIDispatch;

bool operator==(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

bool operator<(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1)
        return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2)
        return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3)
        return a.Data3 < b.Data3;
    return std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) < 0;
}

bool FxGuidFromString(const QString& text, GUID& guid) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\{?([0-9A-Fa-f]{8})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-"
                       "([0-9A-Fa-f]{4})-([0-9A-Fa-f]{12})\\}?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || text.startsWith(QLatin1Char('{')) != text.endsWith(QLatin1Char('}')))
        return false;
    guid.Data1 = match.captured(1).toUInt(nullptr, 16);
    guid.Data2 = static_cast<uint16_t>(match.captured(2).toUInt(nullptr, 16));
    guid.Data3 = static_cast<uint16_t>(match.captured(3).toUInt(nullptr, 16));
    const QString tail = match.captured(4) + match.captured(5);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<uint8_t>(tail.midRef(2 * i, 2).toUInt(nullptr, 16));
    return true;
}

QString FxGuidToString(const GUID& guid) {
    QString text = QStringLiteral("{%1-%2-%3-")
                       .arg(guid.Data1, 8, 16, QLatin1Char('0'))
                       .arg(guid.Data2, 4, 16, QLatin1Char('0'))
                       .arg(guid.Data3, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            text += QLatin1Char('-');
        text += QStringLiteral("%1").arg(guid.Data4[i], 2, 16, QLatin1Char('0'));
    }
    return (text + QLatin1Char('}')).toUpper();
}

GUID FxGuid(const char* text) {
    GUID guid;
    if (!FxGuidFromString(QString::fromLatin1(text), guid))
        guid = GUID();
    return guid;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
    if (!clsid)
        return E_INVALIDARG;
    const QString read = text ? QString::fromUtf16(text) : QString();
    if (!read.startsWith(QLatin1Char('{')) || !FxGuidFromString(read, *clsid)) {
        *clsid = CLSID();
        return CO_E_CLASSSTRING;
    }
    return S_OK;
}

int StringFromGUID2(const GUID& guid, LPOLESTR buffer, int capacity) {
    const QString text = FxGuidToString(guid);
    if (!buffer || capacity < text.size() + 1)
        return 0;
    for (int i = 0; i < text.size(); ++i)
        buffer[i] = text[i].unicode();
    buffer[text.size()] = 0;
    return text.size() + 1;
}
