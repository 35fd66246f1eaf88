/*
 * Turns hexadecimal text into a 64-bit handle and back, one digit per four bits.
 */
#include "OdDbHandle.h"

OdDbHandle::OdDbHandle(const OdString& hex) {
    OdString text(hex);
    text.trim();
    if (text.isEmpty() || text.getLength() > 16)
        return;
    OdUInt64 v = 0;
    for (int i = 0; i < text.getLength(); ++i) {
        OdChar c = text[i];
        int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                    : c >= u'a' && c <= u'f' ? c - u'a' + 10
                    : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                             : -1;
        if (digit < 0)
            return;
        v = (v << 4) | static_cast<OdUInt64>(digit);
    }
    // Stored only after every digit has parsed, so "12G" leaves the handle null, not 0x12.
    m_value = v;
}

OdString OdDbHandle::ascii() const {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    OdUInt64 v = m_value;
    // The body runs once even for zero, which gives "0" instead of empty text.
    do {
        out.insert(out.begin(), kDigits[v & 0xF]);
        v >>= 4;
    } while (v);
    return OdString(out);
}
