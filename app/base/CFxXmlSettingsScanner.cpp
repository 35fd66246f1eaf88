#include "CFxXmlSettingsScanner.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// Names are limited to plain ASCII; any other name goes to the full reader.
bool IsNameStart(QChar c) {
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

bool IsNameChar(QChar c) {
    const ushort u = c.unicode();
    return IsNameStart(c) || (u >= '0' && u <= '9') || u == '-' || u == '.';
}

// A character XML 1.0 allows in an attribute value as it stands; tab, line feed and carriage
// return are left out because attribute normalisation turns them into spaces.
bool IsPlainValueChar(uint code) {
    return (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
           (code >= 0x10000 && code <= 0x10FFFF);
}

bool IsXmlChar(uint code) {
    return code == 0x9 || code == 0xA || code == 0xD || IsPlainValueChar(code);
}

// The code point of a character reference's digits; 0 when they do not name one XML allows.
uint CharacterReference(const QStringRef& digits) {
    bool ok = false;
    const bool hex = digits.startsWith(QLatin1Char('x'));
    const QStringRef number = hex ? digits.mid(1) : digits;
    if (number.isEmpty() || number.size() > 8)
        return 0;
    for (QChar c : number)
        if (!(c.isDigit() || (hex && ((c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                                      (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))))
            return 0;
    const uint code = number.toUInt(&ok, hex ? 16 : 10);
    return ok && IsXmlChar(code) ? code : 0;
}

} // namespace

// The length of the longest prefix of text that is well-formed UTF-8.
int CFxXmlSettingsScanner::ValidUtf8Length(const QByteArray& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
    const int size = text.size();
    int i = 0;
    while (i < size) {
        // Runs of ASCII, the bulk of a settings file, are passed eight bytes at a time.
        while (i + 8 <= size) {
            quint64 word;
            std::memcpy(&word, bytes + i, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const unsigned char lead = bytes[i];
        int length = 1;
        unsigned int code = lead;
        if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, code = lead & 0x07;
        else if (lead >= 0xE0)
            length = lead <= 0xEF ? 3 : 0, code = lead & 0x0F;
        else if (lead >= 0xC2)
            length = 2, code = lead & 0x1F;
        else if (lead >= 0x80)
            length = 0;
        if (length == 0 || i + length > size)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        const unsigned int least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return size;
}

bool CFxXmlSettingsScanner::Scan(const QString& text, int maxDepth) {
    m_text = &text;
    m_data = text.constData();
    m_size = text.size();
    m_pos = 0;
    m_events.clear();
    m_decoded.clear();
    // Each tag gives at most two events (an empty element both); reserved at once (up to the cap),
    // the events are never moved as they grow.
    m_events.reserve(int(std::min<qint64>(2 * qint64(text.count(QLatin1Char('<'))), kMaxEvents)));
    if (!SkipDeclaration())
        return false;
    QVector<QStringRef> open;
    do {
        SkipSpace();
        if (m_pos >= m_size || m_data[m_pos] != QLatin1Char('<'))
            return false; // text, or no element at all
        ++m_pos;
        if (m_pos < m_size && m_data[m_pos] == QLatin1Char('/')) {
            ++m_pos;
            QStringRef tag;
            if (!Name(tag) || open.isEmpty() || open.last() != tag)
                return false;
            SkipSpace();
            if (m_pos >= m_size || m_data[m_pos] != QLatin1Char('>'))
                return false;
            ++m_pos;
            open.removeLast();
            Event end;
            end.start = false;
            m_events.append(end);
            continue;
        }
        QStringRef tag;
        bool empty = false;
        if (!StartTag(tag, empty))
            return false;
        if (!empty)
            open.append(tag);
        if (open.size() > maxDepth + 1 || m_events.size() > kMaxEvents)
            return false;
    } while (!open.isEmpty());
    SkipSpace();
    return m_pos == m_size;
}

// Only the declarations the writer and common tools write are taken; any other (another
// version or encoding, a standalone flag) goes to the full reader.
bool CFxXmlSettingsScanner::SkipDeclaration() {
    static const QLatin1String forms[] = {
        QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
        QLatin1String("<?xml version=\"1.0\"?>"),
    };
    if (!m_text->startsWith(QLatin1String("<?")))
        return true;
    for (const QLatin1String& form : forms) {
        if (m_text->startsWith(form)) {
            m_pos = form.size();
            return true;
        }
    }
    return false;
}

void CFxXmlSettingsScanner::SkipSpace() {
    while (m_pos < m_size && IsSpace(m_data[m_pos]))
        ++m_pos;
}

bool CFxXmlSettingsScanner::Name(QStringRef& name) {
    const int start = m_pos;
    if (m_pos >= m_size || !IsNameStart(m_data[m_pos]))
        return false;
    while (m_pos < m_size && IsNameChar(m_data[m_pos]))
        ++m_pos;
    name = m_text->midRef(start, m_pos - start);
    return true;
}

// Reads a quoted attribute value; references are decoded into a string of its own.
bool CFxXmlSettingsScanner::AttributeValue(QStringRef& value) {
    if (m_pos >= m_size || (m_data[m_pos] != QLatin1Char('"') && m_data[m_pos] != QLatin1Char('\'')))
        return false;
    const QChar quote = m_data[m_pos++];
    const int start = m_pos;
    QString decoded;
    bool hasReference = false;
    int copied = start;
    while (m_pos < m_size && m_data[m_pos] != quote) {
        const QChar c = m_data[m_pos];
        if (c == QLatin1Char('<'))
            return false;
        if (c == QLatin1Char('&')) {
            const int end = m_text->indexOf(QLatin1Char(';'), m_pos);
            if (end < 0 || end - m_pos > 12)
                return false;
            const QStringRef entity = m_text->midRef(m_pos + 1, end - m_pos - 1);
            QString replacement;
            if (entity == QLatin1String("lt"))
                replacement = QStringLiteral("<");
            else if (entity == QLatin1String("gt"))
                replacement = QStringLiteral(">");
            else if (entity == QLatin1String("amp"))
                replacement = QStringLiteral("&");
            else if (entity == QLatin1String("quot"))
                replacement = QStringLiteral("\"");
            else if (entity == QLatin1String("apos"))
                replacement = QStringLiteral("'");
            else if (entity.startsWith(QLatin1Char('#'))) {
                const uint code = CharacterReference(entity.mid(1));
                if (code == 0)
                    return false;
                replacement = QString::fromUcs4(&code, 1);
            } else {
                return false;
            }
            decoded += m_text->midRef(copied, m_pos - copied);
            decoded += replacement;
            hasReference = true;
            m_pos = end + 1;
            copied = m_pos;
            continue;
        }
        uint code = c.unicode();
        if (c.isHighSurrogate() && m_pos + 1 < m_size && m_data[m_pos + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, m_data[m_pos + 1]);
            ++m_pos;
        }
        if (!IsPlainValueChar(code))
            return false;
        ++m_pos;
    }
    if (m_pos >= m_size)
        return false;
    if (hasReference) {
        decoded += m_text->midRef(copied, m_pos - copied);
        m_decoded.push_back(decoded);
        value = QStringRef(&m_decoded.back());
    } else {
        value = m_text->midRef(start, m_pos - start);
    }
    ++m_pos; // the closing quote
    return true;
}

// A start tag at the position (after its '<'); an empty element also gives its end.
bool CFxXmlSettingsScanner::StartTag(QStringRef& tag, bool& empty) {
    Event event;
    if (!Name(tag))
        return false;
    bool seenName = false, seenType = false, seenValue = false;
    QVector<QStringRef> others;
    for (;;) {
        const int before = m_pos;
        SkipSpace();
        if (m_pos >= m_size)
            return false;
        if (m_data[m_pos] == QLatin1Char('>') || m_data[m_pos] == QLatin1Char('/'))
            break;
        QStringRef attribute;
        if (m_pos == before || !Name(attribute))
            return false;
        SkipSpace();
        if (m_pos >= m_size || m_data[m_pos] != QLatin1Char('='))
            return false;
        ++m_pos;
        SkipSpace();
        QStringRef value;
        if (!AttributeValue(value))
            return false;
        bool* seen = attribute == QLatin1String("name")    ? &seenName
                     : attribute == QLatin1String("type")  ? &seenType
                     : attribute == QLatin1String("value") ? &seenValue
                                                           : nullptr;
        if (seen) {
            if (*seen)
                return false; // a repeated attribute is an error the full reader reports
            *seen = true;
            (seen == &seenName ? event.name : seen == &seenType ? event.type : event.value) = value;
        } else {
            if (others.contains(attribute))
                return false;
            others.append(attribute);
        }
    }
    event.hasType = seenType;
    m_events.append(event);
    empty = m_data[m_pos] == QLatin1Char('/');
    if (!empty) {
        ++m_pos; // '>'
        return true;
    }
    if (m_pos + 1 >= m_size || m_data[m_pos + 1] != QLatin1Char('>'))
        return false;
    m_pos += 2;
    Event end;
    end.start = false;
    m_events.append(end);
    return true;
}
