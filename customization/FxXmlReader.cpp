/*
 * Reads XML tokens straight from the bytes in m_data and changes over, once and for good, to a
 * QXmlStreamReader when a scan gives Other. readNext counts the token and calls ScanToken, which
 * picks the scan that fits the next bytes and the open elements. More makes ReadMore fetch bytes
 * and the same token is scanned again from its start; Done leaves the result in m_type, m_text and
 * m_attributes. HandToQt uses the count to bring Qt's reader to the same place, and from then on
 * the accessors, which look at m_qt first, answer from it.
 */
#include "FxXmlReader.h"

#include <QIODevice>

#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Names of plain ASCII without a namespace prefix; the scanner hands any other name to Qt's reader.
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendAscii(QString& text, const char* begin, const char* end) {
    const int old = text.size();
    text.resize(old + int(end - begin));
    QChar* out = text.data() + old;
    for (const char* p = begin; p < end; ++p)
        *out++ = QChar(ushort(uchar(*p)));
}

void AppendCode(QString& text, char32_t code) {
    if (code < 0x10000) {
        text += QChar(ushort(code));
    } else {
        text += QChar(QChar::highSurrogate(code));
        text += QChar(QChar::lowSurrogate(code));
    }
}

// Short means that the bytes end inside the character or reference, Bad that Qt's reader must
// decide. The decoders move p only on Done.
enum class Decoded { Done, Short, Bad };

// One character of UTF-8 that is not ASCII. The C1 controls and what is not an XML character are
// left to Qt's reader.
Decoded DecodeUtf8(const char*& p, const char* end, char32_t& code) {
    const auto byte = [](const char* at) { return uchar(*at); };
    const uchar first = byte(p);
    int size = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        size = 2;
        code = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        size = 3;
        code = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        size = 4;
        code = first & 0x07;
    } else {
        return Decoded::Bad;
    }
    if (end - p < size)
        return Decoded::Short;
    for (int i = 1; i < size; ++i) {
        const uchar next = byte(p + i);
        if ((next & 0xC0) != 0x80)
            return Decoded::Bad;
        // The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // E0 80 AF would give 0x2F, a slash in three bytes, and such overlong forms are refused.
    // Two-byte ones cannot get here, since the lead bytes C0 and C1 are turned down above.
    const bool overlong = (size == 3 && code < 0x800) || (size == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code < 0xA0 || !IsXmlChar(code))
        return Decoded::Bad;
    p += size;
    return Decoded::Done;
}

// A reference after "&": one of the five named ones or a character number.
Decoded DecodeReference(const char*& p, const char* end, char32_t& code) {
    // The search covers the 12 bytes after the ampersand. If all 12 are there without a semicolon,
    // the reference is too long for this decoder; with fewer, the rest may still come.
    const char* semicolon =
        static_cast<const char*>(std::memchr(p + 1, ';', size_t(qMin<ptrdiff_t>(end - p - 1, 12))));
    if (!semicolon)
        return end - p < 13 ? Decoded::Short : Decoded::Bad;
    const char* name = p + 1;
    const int size = int(semicolon - name);
    static const struct {
        const char* name;
        char32_t code;
    } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& named : kNamed)
        if (int(std::strlen(named.name)) == size && std::memcmp(named.name, name, size_t(size)) == 0) {
            code = named.code;
            p = semicolon + 1;
            return Decoded::Done;
        }
    if (size < 2 || name[0] != '#')
        return Decoded::Bad;
    const bool hex = name[1] == 'x';
    const char* digit = name + (hex ? 2 : 1);
    if (digit == semicolon)
        return Decoded::Bad;
    code = 0;
    for (; digit < semicolon; ++digit) {
        const char c = *digit;
        int value = -1;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        if (value < 0)
            return Decoded::Bad;
        // The reference #x41 gives 4, then 4 * 16 + 1 = 65, the letter A. Checking the limit after
        // each digit keeps the 32-bit value from overflowing, however many digits follow.
        code = code * (hex ? 16 : 10) + char32_t(value);
        if (code > 0x10FFFF)
            return Decoded::Bad;
    }
    if (!IsXmlChar(code))
        return Decoded::Bad;
    p = semicolon + 1;
    return Decoded::Done;
}

bool SameName(const QString& text, int at, int size, const char* name, int nameSize) {
    if (size != nameSize)
        return false;
    const QChar* chars = text.constData() + at;
    for (int i = 0; i < size; ++i)
        if (chars[i].unicode() != ushort(uchar(name[i])))
            return false;
    return true;
}

} // namespace

int FxXmlAttributes::Find(QLatin1String qualifiedName) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (SameName(m_text, entry.name, entry.nameSize, qualifiedName.data(), qualifiedName.size()))
            return int(i);
    }
    return -1;
}

QStringRef FxXmlAttributes::value(QLatin1String qualifiedName) const {
    const int i = Find(qualifiedName);
    return i < 0 ? QStringRef() : at(i).value();
}

// The index is not checked and must lie from 0 to size() - 1. The result points into this object's
// m_text, so it is good only while this object lives and stays unchanged.
FxXmlAttribute FxXmlAttributes::at(int i) const {
    const Entry& entry = m_entries[size_t(i)];
    return FxXmlAttribute(&m_text, entry.name, entry.nameSize, entry.local, entry.value, entry.valueSize);
}

void FxXmlAttributes::Clear() {
    m_text.resize(0);
    m_entries.clear();
}

// A sequential device cannot be taken back for the replay in HandToQt, so Qt's reader gets it from
// the first token. The chunk is at least 1, because a read of no bytes would be taken for the end.
FxXmlReader::FxXmlReader(QIODevice* device, int chunk) : m_chunk(qMax(chunk, 1)) {
    if (!device || device->isSequential()) {
        m_qt = std::make_unique<QXmlStreamReader>(device);
        return;
    }
    m_device = device;
    m_deviceStart = device->pos();
    m_deviceDone = false;
}

// All bytes are present and m_deviceDone keeps its default of true, so ScanToken never asks for
// more here.
FxXmlReader::FxXmlReader(const QByteArray& data) : m_data(data) {}

FxXmlReader::~FxXmlReader() = default;

// Makes Qt's reader stand on the token last given out, by reading m_count tokens anew. This needs
// a count that leaves out a token still being fetched, and a scanner that splits the document into
// the same tokens as Qt's reader.
void FxXmlReader::HandToQt() {
    if (m_device) {
        m_qt = std::make_unique<QXmlStreamReader>();
        if (m_device->seek(m_deviceStart))
            m_qt->setDevice(m_device);
        else
            m_qt->raiseError(m_device->errorString());
    } else {
        m_qt = std::make_unique<QXmlStreamReader>(m_data);
    }
    for (qint64 i = 0; i < m_count && !m_qt->hasError(); ++i)
        m_qt->readNext();
    m_data.clear();
    m_open.clear();
}

void FxXmlReader::ReadMore() {
    if (m_deviceDone)
        return;
    // Bytes already read past are dropped and the begun token moves to the front. Pointers into
    // m_data, and the bytes given by OpenTagText, are void afterwards.
    m_data.remove(0, m_pos);
    m_pos = 0;
    const int old = m_data.size();
    m_data.resize(old + m_chunk);
    const qint64 read = m_device->read(m_data.data() + old, m_chunk);
    m_data.resize(old + int(qMax<qint64>(read, 0)));
    if (read <= 0)
        m_deviceDone = true;
}

QXmlStreamReader::TokenType FxXmlReader::readNext() {
    // Raised before the scan, since ScanToken knows the first token by a count of 1.
    ++m_count;
    if (m_qt)
        return m_qt->readNext();
    Scan scan = m_type == QXmlStreamReader::EndDocument ? Scan::Other : ScanToken();
    // Each read adds bytes or marks the end, where a scan no longer asks for more.
    while (scan == Scan::More) {
        ReadMore();
        scan = ScanToken();
    }
    if (scan == Scan::Done)
        return m_type;
    // If the fourth token fails, the count goes back to 3, Qt's reader replays three tokens, and
    // its next one is the fourth.
    --m_count;
    HandToQt();
    ++m_count;
    return m_qt->readNext();
}

bool FxXmlReader::readNextStartElement() {
    while (readNext() != QXmlStreamReader::Invalid) {
        if (isEndElement())
            return false;
        if (isStartElement())
            return true;
    }
    return false;
}

// Must be called on a start element, which the depth of 1 stands for. With one empty child the
// depth goes 2, 1, 0, and the reader stops on the element's own end.
void FxXmlReader::skipCurrentElement() {
    for (int depth = 1; depth > 0 && readNext() != QXmlStreamReader::Invalid;) {
        if (isEndElement())
            --depth;
        else if (isStartElement())
            ++depth;
    }
}

QStringRef FxXmlReader::name() const {
    if (m_qt)
        return m_qt->name();
    return isStartElement() || isEndElement() ? QStringRef(&m_text) : QStringRef();
}

QStringRef FxXmlReader::qualifiedName() const {
    return m_qt ? m_qt->qualifiedName() : name();
}

QStringRef FxXmlReader::text() const {
    if (m_qt)
        return m_qt->text();
    return m_type == QXmlStreamReader::Characters ? QStringRef(&m_text) : QStringRef();
}

const FxXmlAttributes& FxXmlReader::attributes() const {
    static const FxXmlAttributes kNone;
    if (!m_qt)
        return m_type == QXmlStreamReader::StartElement ? m_attributes : kNone;
    // The attributes are converted once per token: m_count grows with every readNext, so an equal
    // number means the same token. The start value of -1 equals no count.
    if (m_qtAttributesToken != m_count) {
        m_qtAttributesToken = m_count;
        m_qtAttributes.Clear();
        const QXmlStreamAttributes attributes = m_qt->attributes();
        for (const QXmlStreamAttribute& attribute : attributes) {
            QString& text = m_qtAttributes.m_text;
            const int name = text.size();
            text += attribute.qualifiedName();
            // For "x:id" put at 0 the text ends at 4 and the local name has 2 characters, so local
            // is 2, the name size 4 and the value starts at 4.
            const int local = text.size() - attribute.name().size();
            const int value = text.size();
            text += attribute.value();
            m_qtAttributes.Add(name, local + attribute.name().size() - name, local, value,
                               text.size() - value);
        }
    }
    return m_qtAttributes;
}

QByteArray FxXmlReader::OpenTagText() const {
    if (m_qt || m_type != QXmlStreamReader::StartElement)
        return QByteArray();
    // The array refers to m_data without copying, so a caller that keeps it past the next readNext
    // needs a deep copy.
    return QByteArray::fromRawData(m_data.constData() + m_tagAt, m_tagSize);
}

QXmlStreamNamespaceDeclarations FxXmlReader::namespaceDeclarations() const {
    return m_qt ? m_qt->namespaceDeclarations() : QXmlStreamNamespaceDeclarations();
}

bool FxXmlReader::isWhitespace() const {
    return m_qt ? m_qt->isWhitespace() : m_type == QXmlStreamReader::Characters && m_whitespace;
}

// The scanner has no error state of its own, so the reader changes over first. The replay ends on
// the present token, and the error is raised there.
void FxXmlReader::raiseError(const QString& message) {
    if (!m_qt)
        HandToQt();
    m_qt->raiseError(message);
}

// While bytes may still come, a token cut off is scanned again after the next read; once the data
// has ended, it is left to Qt's reader.
FxXmlReader::Scan FxXmlReader::Short() const {
    return m_deviceDone ? Scan::Other : Scan::More;
}

FxXmlReader::Scan FxXmlReader::ScanToken() {
    if (m_endOfEmpty) {
        // The end of an empty element: its name is still the token's text.
        m_endOfEmpty = false;
        m_type = QXmlStreamReader::EndElement;
        m_rootDone = m_open.empty();
        return Scan::Done;
    }
    const char* const begin = m_data.constData() + m_pos;
    const char* const end = m_data.constData() + m_data.size();
    const char* p = begin;
    Scan scan = Scan::Other;
    if (m_count == 1) {
        scan = ScanDeclaration(p, end);
    } else if (m_open.empty()) {
        // Before the root element or after it, only white space.
        while (p < end && IsSpace(*p))
            ++p;
        if (p == end) {
            if (!m_deviceDone)
                return Scan::More;
            if (!m_rootDone)
                return Scan::Other;
            m_type = QXmlStreamReader::EndDocument;
            scan = Scan::Done;
        } else if (!m_rootDone && *p == '<') {
            scan = ScanStartTag(p, end);
        }
    } else if (end - p < 2) {
        return Short();
    } else if (*p == '<') {
        if (p[1] == '/')
            scan = ScanEndTag(p, end);
        else if (p[1] != '!' && p[1] != '?')
            scan = ScanStartTag(p, end);
    } else {
        scan = ScanText(p, end);
    }
    // Only a finished token moves m_pos, so after More the token can be scanned again from its
    // first byte.
    if (scan == Scan::Done)
        m_pos = int(p - m_data.constData());
    return scan;
}

// The XML declaration, or none: a start of document either way. Only UTF-8 is read here.
FxXmlReader::Scan FxXmlReader::ScanDeclaration(const char*& p, const char* end) {
    static const char kBom[] = "\xEF\xBB\xBF";
    if (end - p < 3 && !m_deviceDone)
        return Scan::More;
    if (end - p >= 3 && std::memcmp(p, kBom, 3) == 0)
        p += 3;
    if (end - p < 6 && !m_deviceDone)
        return Scan::More;
    if (end - p < 6 || std::memcmp(p, "<?xml", 5) != 0) {
        // Without a declaration nothing but the byte order mark is passed over, so the next scan
        // begins at this byte. A first byte that is neither markup nor white space, as in UTF-16
        // with its mark, goes to Qt's reader.
        if (p == end || (*p != '<' && !IsSpace(*p)))
            return Scan::Other;
        m_type = QXmlStreamReader::StartDocument;
        return Scan::Done;
    }
    const char* close = nullptr;
    for (const char* q = p + 5; q + 1 < end && !close; ++q)
        if (q[0] == '?' && q[1] == '>')
            close = q;
    if (!close)
        return end - p < 256 ? Short() : Scan::Other;
    // version="1.0", then an optional encoding of UTF-8 and an optional standalone, as written.
    const QByteArray declaration = QByteArray(p + 5, int(close - p - 5)).simplified();
    static const char* const kForms[] = {
        "version=\"1.0\"",
        "version=\"1.0\" encoding=\"UTF-8\"",
        "version=\"1.0\" encoding=\"utf-8\"",
        "version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"",
        "version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"",
        "version=\"1.0\" standalone=\"yes\"",
        "version=\"1.0\" standalone=\"no\"",
    };
    for (const char* form : kForms)
        if (declaration == form && IsSpace(p[5])) {
            p = close + 2;
            m_type = QXmlStreamReader::StartDocument;
            return Scan::Done;
        }
    return Scan::Other;
}

FxXmlReader::Scan FxXmlReader::ScanStartTag(const char*& p, const char* end) {
    const char* name = ++p;
    if (p == end)
        return Short();
    if (!IsNameStart(*p))
        return Scan::Other;
    while (p < end && IsNameChar(*p))
        ++p;
    const int nameSize = int(p - name);
    m_text.resize(0);
    AppendAscii(m_text, name, p);
    m_attributes.Clear();
    QString& text = m_attributes.m_text;
    for (;;) {
        // Remembers where the white space began: if p is still there, an attribute would follow
        // without a space before it.
        const char* space = p;
        while (p < end && IsSpace(*p))
            ++p;
        if (end - p < 2)
            return Short();
        if (*p == '>' || (p[0] == '/' && p[1] == '>')) {
            // The tag starts one byte before its name. With that byte at 0, the name is at 1, and
            // a closing mark at 8 gives 8 - 1 + 1 = 8 bytes.
            m_tagAt = int(name - 1 - m_data.constData());
            m_tagSize = int(p - name + 1);
            m_endOfEmpty = *p == '/';
            p += m_endOfEmpty ? 2 : 1;
            // An empty element is not put on the stack; m_endOfEmpty makes the next ScanToken give
            // its end.
            if (!m_endOfEmpty)
                m_open.emplace_back(name, nameSize);
            m_type = QXmlStreamReader::StartElement;
            return Scan::Done;
        }
        if (p == space || !IsNameStart(*p))
            return Scan::Other;
        const char* attribute = p;
        while (p < end && IsNameChar(*p))
            ++p;
        const int attributeSize = int(p - attribute);
        // A name stops at a colon, so this catches xmlns with or without a prefix. A repeated name
        // is a fault that Qt's reader reports.
        const bool declaresNamespace = attributeSize >= 5 && std::memcmp(attribute, "xmlns", 5) == 0;
        if (declaresNamespace || HasAttributeNamed(attribute, attributeSize))
            return Scan::Other;
        while (p < end && IsSpace(*p))
            ++p;
        if (p == end)
            return Short();
        if (*p != '=')
            return Scan::Other;
        ++p;
        while (p < end && IsSpace(*p))
            ++p;
        if (p == end)
            return Short();
        if (*p != '"' && *p != '\'')
            return Scan::Other;
        // Name and value lie back to back in the text and are kept as offsets, which stay right
        // when it grows. A first attribute id with the value 7 gives at 0, value 2 and a value
        // size of 1.
        const int at = text.size();
        AppendAscii(text, attribute, attribute + attributeSize);
        const int value = text.size();
        const Scan scan = ScanValue(p, end, *p);
        if (scan != Scan::Done)
            return scan;
        m_attributes.Add(at, attributeSize, at, value, text.size() - value);
    }
}

bool FxXmlReader::HasAttributeNamed(const char* name, int size) const {
    for (const FxXmlAttributes::Entry& entry : m_attributes.m_entries)
        if (SameName(m_attributes.m_text, entry.name, entry.nameSize, name, size))
            return true;
    return false;
}

// An attribute's value from its opening quote: references replaced, no white space but the space
// (Qt's reader turns tabs and line ends into spaces, and that is left to it).
FxXmlReader::Scan FxXmlReader::ScanValue(const char*& p, const char* end, char quote) {
    QString& text = m_attributes.m_text;
    ++p;
    for (;;) {
        const char* run = p;
        while (p < end && uchar(*p) >= 0x20 && uchar(*p) < 0x80 && *p != quote && *p != '&' && *p != '<')
            ++p;
        AppendAscii(text, run, p);
        if (p == end)
            return Short();
        if (*p == quote) {
            ++p;
            return Scan::Done;
        }
        char32_t code = 0;
        // Bad stays for what neither branch takes: a left angle bracket or a control character
        // such as a tab.
        Decoded decoded = Decoded::Bad;
        if (*p == '&')
            decoded = DecodeReference(p, end, code);
        else if (uchar(*p) >= 0x80)
            decoded = DecodeUtf8(p, end, code);
        if (decoded == Decoded::Short)
            return Short();
        if (decoded == Decoded::Bad)
            return Scan::Other;
        AppendCode(text, code);
    }
}

FxXmlReader::Scan FxXmlReader::ScanEndTag(const char*& p, const char* end) {
    p += 2;
    const char* name = p;
    while (p < end && IsNameChar(*p))
        ++p;
    const int nameSize = int(p - name);
    while (p < end && IsSpace(*p))
        ++p;
    if (p == end)
        return Short();
    // ScanToken comes here only with an element open, so back() exists. A name that differs from
    // it is left to Qt's reader as a fault.
    const QByteArray& open = m_open.back();
    if (*p != '>' || open.size() != nameSize || std::memcmp(open.constData(), name, size_t(nameSize)) != 0)
        return Scan::Other;
    ++p;
    m_text.resize(0);
    AppendAscii(m_text, name, name + nameSize);
    m_open.pop_back();
    m_rootDone = m_open.empty();
    m_type = QXmlStreamReader::EndElement;
    return Scan::Done;
}

// Character data up to the next markup, without references, sections or carriage returns.
FxXmlReader::Scan FxXmlReader::ScanText(const char*& p, const char* end) {
    m_text.resize(0);
    m_whitespace = true;
    while (p < end && *p != '<') {
        const char* run = p;
        // A carriage return, an ampersand or a closing square bracket stops the run and ends as
        // Bad below, which hands the whole text to Qt's reader.
        while (p < end && uchar(*p) < 0x80 && (uchar(*p) >= 0x20 || *p == '\n' || *p == '\t') && *p != '<' &&
               *p != '&' && *p != ']') {
            m_whitespace = m_whitespace && (*p == ' ' || *p == '\n' || *p == '\t');
            ++p;
        }
        AppendAscii(m_text, run, p);
        if (p == end || *p == '<')
            break;
        char32_t code = 0;
        const Decoded decoded = uchar(*p) >= 0x80 ? DecodeUtf8(p, end, code) : Decoded::Bad;
        if (decoded == Decoded::Short)
            return Short();
        if (decoded == Decoded::Bad)
            return Scan::Other;
        AppendCode(m_text, code);
        m_whitespace = false;
    }
    // Text is finished only at a left angle bracket, so the end of a chunk never splits it into
    // two tokens.
    if (p == end)
        return Short();
    m_type = QXmlStreamReader::Characters;
    return Scan::Done;
}
