/*
 * Defines the common interface identifiers, compares GUIDs and turns them into text and back.
 * FxGuidFromString does all the parsing: FxGuid and CLSIDFromString wrap it and differ in what
 * they accept and how they report failure. FxGuidToString gives the braced upper-case form, which
 * StringFromGUID2 copies into a caller's buffer.
 */
#include "FxGuid.h"

#include "FxDispatch.h"

#include <cctype>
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

// Orders by the fields in turn and then by the last eight bytes as unsigned values, which agrees
// with operator==, so GUIDs can serve as keys of ordered containers.
bool operator<(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1)
        return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2)
        return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3)
        return a.Data3 < b.Data3;
    return std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) < 0;
}

namespace {

// The number of `digits` hexadecimal digits at `at`, or false (also for a sign or a "0x").
bool ReadHex(const QString& text, int at, int digits, quint64& value) {
    // The digits are checked one by one because toULongLong alone would also take a sign, a prefix
    // or blanks.
    const QStringRef part = text.midRef(at, digits);
    for (const QChar c : part)
        if (c.unicode() > 0x7F || !std::isxdigit(c.toLatin1()))
            return false;
    bool ok = false;
    value = part.toULongLong(&ok, 16);
    return ok;
}

} // namespace

// Read by hand: GUID tables are read in static initializers, where compiling a pattern costs
// start-up time.
bool FxGuidFromString(const QString& text, GUID& guid) {
    // Braces come as a pair or not at all. 32 digits and 4 hyphens make 36 characters, 38 with
    // braces; this length check keeps all the indexing below inside the text.
    const bool braced = text.startsWith(QLatin1Char('{'));
    if (braced != text.endsWith(QLatin1Char('}')) || text.size() != (braced ? 38 : 36))
        return false;
    const int base = braced ? 1 : 0;
    static const int kGroupDigits[] = {8, 4, 4, 4, 12};
    quint64 groups[5] = {};
    // Each step skips a group and its hyphen: in braced text the groups start at 1, 10, 15, 20 and
    // 25, and the last ends at 37, where the closing brace stands.
    for (int i = 0, at = base; i < 5; at += kGroupDigits[i] + 1, ++i) {
        if (!ReadHex(text, at, kGroupDigits[i], groups[i]))
            return false;
        if (i < 4 && text[at + kGroupDigits[i]] != QLatin1Char('-'))
            return false;
    }
    // The result is written only from here on, so a text that fails leaves guid as it was.
    guid.Data1 = static_cast<uint32_t>(groups[0]);
    guid.Data2 = static_cast<uint16_t>(groups[1]);
    guid.Data3 = static_cast<uint16_t>(groups[2]);
    // The last two groups, 16 and 48 bits, form one number that is taken apart from the top byte
    // down: C000 and 000000000046 give 0xC000000000000046, so Data4[0] is C0 and Data4[7] is 46.
    const quint64 tail = groups[3] << 48 | groups[4];
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<uint8_t>(tail >> (8 * (7 - i)));
    return true;
}

QString FxGuidToString(const GUID& guid) {
    QString text = QStringLiteral("{%1-%2-%3-")
                       .arg(guid.Data1, 8, 16, QLatin1Char('0'))
                       .arg(guid.Data2, 4, 16, QLatin1Char('0'))
                       .arg(guid.Data3, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        // The fourth group of the text is the first two bytes of Data4, so the last hyphen goes
        // before byte 2.
        if (i == 2)
            text += QLatin1Char('-');
        text += QStringLiteral("%1").arg(guid.Data4[i], 2, 16, QLatin1Char('0'));
    }
    return (text + QLatin1Char('}')).toUpper();
}

GUID FxGuid(const char* text) {
    GUID guid;
    // Text that does not parse gives a default GUID, with no other sign of the failure.
    if (!FxGuidFromString(QString::fromLatin1(text), guid))
        guid = GUID();
    return guid;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
    if (!clsid)
        return E_INVALIDARG;
    const QString read = text ? QString::fromUtf16(text) : QString();
    // Stricter than FxGuidFromString, which also takes text without braces. Null text is read as
    // empty and fails here too, and any failure resets clsid.
    if (!read.startsWith(QLatin1Char('{')) || !FxGuidFromString(read, *clsid)) {
        *clsid = CLSID();
        return CO_E_CLASSSTRING;
    }
    return S_OK;
}

int StringFromGUID2(const GUID& guid, LPOLESTR buffer, int capacity) {
    const QString text = FxGuidToString(guid);
    // The braced text has 38 characters, so the buffer needs room for 39 with the closing zero. A
    // smaller one is left untouched and the answer is 0; otherwise it is 39.
    if (!buffer || capacity < text.size() + 1)
        return 0;
    for (int i = 0; i < text.size(); ++i)
        buffer[i] = text[i].unicode();
    buffer[text.size()] = 0;
    return text.size() + 1;
}
