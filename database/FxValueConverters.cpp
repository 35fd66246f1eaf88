#include "FxValueConverters.h"

#include <QString>
#include <cstdint>

namespace {
// QString::toInt with base 10: 0 for a text that is not a whole decimal number or lies outside
// the signed 32-bit range.
std::int32_t DecimalInt32(const CFxString& text) {
    bool ok = false;
    const int value = text.toQString().toInt(&ok, 10);
    return ok ? value : 0;
}
} // namespace

bool StringToBool(const CFxString& text) {
    if (text.compareA("OFF") == 0)
        return false;
    return text.compareA("ON") == 0 || text.compareA("1") == 0;
}

short StringToShort(const CFxString& text) {
    return static_cast<short>(static_cast<std::uint16_t>(DecimalInt32(text)));
}

double StringToDouble(const CFxString& text) {
    bool ok = false;
    const double value = text.toQString().toDouble(&ok);
    return ok ? value : 0.0;
}

OdDb::LineWeight StringToLineWeight(const CFxString& text) {
    return static_cast<OdDb::LineWeight>(DecimalInt32(text));
}

OdDb::ProxyImage StringToProxyImage(const CFxString& text) {
    return static_cast<OdDb::ProxyImage>(DecimalInt32(text));
}

unsigned long StringToUnsignedLong(const CFxString& text) {
    return static_cast<std::uint32_t>(DecimalInt32(text));
}

// Converted from UTF-16 as it is: going through a narrow code page would lose the characters it
// cannot represent, such as those of a font name or a folder in another script.
OdString StringToOdString(const CFxString& text) {
    return text.toOdString();
}
