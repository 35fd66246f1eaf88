#include "OdDbGroupStream.h"

#include "OdCodePageCodec.h"
#include "OdDxfCode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Binary chunks longer than a length byte can say carry a 32-bit length after the byte 255.
const unsigned kLongChunk = 255;

// The value of `bytes` bytes at p, least significant first.
OdUInt64 getLe(const char* p, int bytes) {
    OdUInt64 v = 0;
    if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        std::memcpy(&v, p, static_cast<size_t>(bytes));
        return v;
    }
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<OdUInt64>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string hexOf(const OdBinaryData& data) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(data.size() * 2);
    for (OdUInt8 b : data) {
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 15]);
    }
    return s;
}

// Text in the file's code page, with \U+XXXX (four hexadecimal digits, one UTF-16 unit) for
// every character the code page lacks, the form older files carry texts in. A backslash is
// escaped only where it would start such a sequence, so that the format codes of paragraph
// texts ("\P") stay as other programs write them.
std::string codePageText(const OdString& s, OdCodePageId codePage) {
    std::string out;
    for (int i = 0; i < s.getLength(); ++i) {
        char16_t c = s[i];
        bool startsEscape = c == u'\\' && i + 2 < s.getLength() && s[i + 1] == u'U' && s[i + 2] == u'+';
        if (!startsEscape && OdCodePageCodec::encode(codePage, c, out)) {
            continue;
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}
} // namespace

namespace {
OdDbFlatType flatTypeOf(OdDxfCode::Type type) {
    switch (type) {
    case OdDxfCode::Bool:
        return OdDbFlatType::kBool;
    case OdDxfCode::Integer8:
        return OdDbFlatType::kInt8;
    case OdDxfCode::Integer16:
        return OdDbFlatType::kInt16;
    case OdDxfCode::Integer32:
        return OdDbFlatType::kInt32;
    case OdDxfCode::Integer64:
        return OdDbFlatType::kInt64;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
    case OdDxfCode::Point:
        return OdDbFlatType::kDouble;
    case OdDxfCode::BinaryChunk:
        return OdDbFlatType::kBinary;
    case OdDxfCode::Handle:
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
        return OdDbFlatType::kHandle;
    default:
        return OdDbFlatType::kString;
    }
}

// What every group of a file asks twice, for the codes files use, from a table made once.
struct CodeRow {
    OdDbFlatType flat;
    bool point;
};
constexpr int kTableCodes = 1072;
const CodeRow* codeTable() {
    static const std::vector<CodeRow> rows = [] {
        std::vector<CodeRow> t(kTableCodes);
        for (int c = 0; c < kTableCodes; ++c) {
            const OdDxfCode::Type type = OdDxfCode::_getType(c);
            t[static_cast<size_t>(c)] = {flatTypeOf(type), type == OdDxfCode::Point};
        }
        return t;
    }();
    return rows.data();
}
} // namespace

bool odDbIsPointCode(int code) {
    if (code >= 0 && code < kTableCodes)
        return codeTable()[code].point;
    return OdDxfCode::_getType(code) == OdDxfCode::Point;
}

OdDbFlatType odDbFlatType(int code) {
    if (code >= 0 && code < kTableCodes)
        return codeTable()[code].flat;
    return flatTypeOf(OdDxfCode::_getType(code));
}

// ---------------------------------------------------------------------------------------------
// Writer

OdDbGroupWriter::OdDbGroupWriter(Format format, int precision, bool utf8)
    : m_format(format), m_precision(precision), m_utf8(utf8) {}

void OdDbGroupWriter::putCode(int code) {
    if (m_format == kBinary) {
        putLe(static_cast<OdUInt16>(static_cast<OdInt16>(code)), 2);
        return;
    }
    // Right-aligned in three columns, as "%3d\n" writes it; the codes files use come from a table.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t(1072);
        char buf[16];
        for (int c = 0; c < 1072; ++c)
            t[static_cast<size_t>(c)].assign(buf,
                                             static_cast<size_t>(std::snprintf(buf, sizeof buf, "%3d\n", c)));
        return t;
    }();
    if (code >= 0 && code < 1072) {
        const std::string& text = texts[static_cast<size_t>(code)];
        put(text.data(), text.size());
        return;
    }
    char buf[16];
    put(buf, static_cast<size_t>(std::snprintf(buf, sizeof buf, "%3d\n", code)));
}

void OdDbGroupWriter::putText(const char* text, size_t length) {
    put(text, length);
    put(m_format == kBinary ? '\0' : '\n');
}

void OdDbGroupWriter::putText(const std::string& text) {
    putText(text.data(), text.size());
}

void OdDbGroupWriter::writeString(int code, const OdString& value) {
    putCode(code);
    // Printable ASCII, the common case, goes out as it is.
    const std::u16string& chars = value.str();
    bool plain = true;
    for (char16_t c : chars)
        if (c < 0x20 || c >= 0x7F || c == u'^' || c == u'\\') {
            plain = false;
            break;
        }
    if (plain) {
        for (char16_t c : chars)
            put(static_cast<char>(c));
        put(m_format == kBinary ? '\0' : '\n');
        return;
    }
    std::string text = m_utf8 ? value.toUtf8() : codePageText(value, m_codePage);
    if (m_format == kText || m_escape) {
        // Control characters would break the line structure: they travel in caret notation
        // ("^J" for a line feed), and a caret itself as "^ ".
        std::string escaped;
        for (char c : text) {
            if (static_cast<unsigned char>(c) < 0x20) {
                escaped.push_back('^');
                escaped.push_back(static_cast<char>(c + 0x40));
            } else if (c == '^') {
                escaped += "^ ";
            } else {
                escaped.push_back(c);
            }
        }
        text.swap(escaped);
    } else if (text.find('\0') != std::string::npos) {
        // The NUL would end the text early and the rest would be read as groups.
        throw OdError(eInvalidInput,
                      OdString::formatted(u"The text of group %d holds a NUL character", code));
    }
    putText(text);
}

void OdDbGroupWriter::writeInt(int code, OdInt64 value) {
    OdDbFlatType type = odDbFlatType(code);
    if (type == OdDbFlatType::kDouble) {
        flatDouble(code, static_cast<double>(value));
        return;
    }
    if (type == OdDbFlatType::kString || type == OdDbFlatType::kHandle || type == OdDbFlatType::kBinary) {
        writeString(code, OdString(std::to_string(value)));
        return;
    }
    putCode(code);
    if (m_format == kText) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, value);
        putText(buf, static_cast<size_t>(res.ptr - buf));
        return;
    }
    switch (type) {
    case OdDbFlatType::kBool:
        // A flag of any other value (a file may give 7) is true, as the reader reads it back.
        putLe(value != 0 ? 1u : 0u, 1);
        break;
    case OdDbFlatType::kInt8:
        putLe(static_cast<OdUInt64>(value), 1);
        break;
    case OdDbFlatType::kInt16:
        putLe(static_cast<OdUInt64>(value), 2);
        break;
    case OdDbFlatType::kInt32:
        putLe(static_cast<OdUInt64>(value), 4);
        break;
    default:
        putLe(static_cast<OdUInt64>(value), 8);
        break;
    }
}

void OdDbGroupWriter::flatDouble(int code, double value) {
    putCode(code);
    if (!std::isfinite(value) || value == 0.0)
        value = 0.0; // no reader takes "nan" or "inf"; and a zero is "0.0", never "-0.0"
    if (m_format == kBinary) {
        OdUInt64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        putLe(bits, 8);
        return;
    }
    char buf[64];
    size_t len;
    if (m_precision < 0 || m_precision >= 16) {
        auto res = std::to_chars(buf, buf + sizeof buf - 3, value);
        len = static_cast<size_t>(res.ptr - buf);
    } else {
        len = static_cast<size_t>(
            std::snprintf(buf, sizeof buf - 3, "%.*g", m_precision < 1 ? 1 : m_precision, value));
    }
    // Other programs expect a decimal point in reals.
    if (!std::memchr(buf, '.', len) && !std::memchr(buf, 'e', len) && !std::memchr(buf, 'E', len)) {
        buf[len++] = '.';
        buf[len++] = '0';
    }
    putText(buf, len);
}

void OdDbGroupWriter::writeDouble(int code, double value) {
    OdDbFlatType type = odDbFlatType(code);
    if (type != OdDbFlatType::kDouble && type != OdDbFlatType::kString) {
        // Clamped first: a real beyond the integers has no rounding.
        writeInt(code, std::llround(std::isfinite(value) ? std::clamp(value, -9.2e18, 9.2e18) : 0.0));
        return;
    }
    flatDouble(code, value);
}

void OdDbGroupWriter::writeHandle(int code, OdUInt64 handle) {
    writeString(code, OdDbHandle(handle).ascii());
}

void OdDbGroupWriter::write(const OdDbDxfGroup& g) {
    switch (g.kind) {
    case OdDbDxfGroup::kNone:
        // Only the marker of extended data has no value; files start extended data with its
        // first 1001 group instead.
        break;
    case OdDbDxfGroup::kString:
        if (odDbFlatType(g.code) == OdDbFlatType::kString || odDbFlatType(g.code) == OdDbFlatType::kHandle)
            writeString(g.code, g.text);
        else
            writeDouble(g.code, std::strtod(g.text.toUtf8().c_str(), nullptr));
        break;
    case OdDbDxfGroup::kInt:
        writeInt(g.code, g.integer);
        break;
    case OdDbDxfGroup::kHandle:
        writeHandle(g.code, static_cast<OdUInt64>(g.integer));
        break;
    case OdDbDxfGroup::kObjectId:
        writeHandle(g.code, static_cast<OdUInt64>(g.id.getHandle()));
        break;
    case OdDbDxfGroup::kDouble:
        writeDouble(g.code, g.real[0]);
        break;
    case OdDbDxfGroup::kPoint:
        if (odDbIsPointCode(g.code)) {
            flatDouble(g.code, g.real[0]);
            flatDouble(g.code + 10, g.real[1]);
            // The integer of a point group is its dimension; 2 leaves z out.
            if (g.integer != 2)
                flatDouble(g.code + 20, g.real[2]);
        } else {
            writeDouble(g.code, g.real[0]);
        }
        break;
    case OdDbDxfGroup::kBinary:
        putCode(g.code);
        if (m_format == kText) {
            putText(hexOf(g.binary));
        } else if (g.binary.size() < kLongChunk) {
            putLe(g.binary.size(), 1);
            put(reinterpret_cast<const char*>(g.binary.getPtr()), g.binary.size());
        } else {
            putLe(kLongChunk, 1);
            putLe(g.binary.size(), 4);
            put(reinterpret_cast<const char*>(g.binary.getPtr()), g.binary.size());
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Reader

OdDbGroupReader::OdDbGroupReader(const char* data, size_t size, Format format)
    : m_data(data), m_size(size), m_format(format) {}

void OdDbGroupReader::seek(size_t position) {
    m_pending = false;
    m_pos = position > m_size ? m_size : position;
}

OdString OdDbGroupReader::where() const {
    if (m_format == kText) {
        // Counted only when asked, for messages: readers seek back and forth.
        size_t lines = 0;
        for (size_t i = 0; i < m_pos; ++i)
            if (m_data[i] == '\n')
                ++lines;
        return OdString::formatted(u"line %llu", static_cast<unsigned long long>(lines));
    }
    return OdString::formatted(u"byte %llu", static_cast<unsigned long long>(m_pos));
}

void OdDbGroupReader::fail(OdResult code, const std::string& what) const {
    throw OdError(code, OdString(what) + OdString(" at ") + where());
}

void OdDbGroupReader::badValue(const std::string& what) {
    if (!m_tolerant)
        fail(eInvalidDxfCode, what);
    ++m_badValues;
}

namespace {
// The first line feed in [p, end), or null. Lines of a DXF file are mostly a few characters long,
// where a call of memchr costs more than looking at the bytes a word at a time; longer lines go
// to memchr after the first words.
inline const char* findLineFeed(const char* p, const char* end) {
    const std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const std::uint64_t kFeeds = kOnes * '\n';
    const bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    for (int words = 0; littleEndian && words < 4 && end - p >= 8; ++words, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t x = word ^ kFeeds; // a zero byte where a line feed is
        // The lowest marked byte is the first zero byte; marks above it may be false.
        const std::uint64_t zeros = (x - kOnes) & ~x & kHighs;
        if (zeros)
            return p + (__builtin_ctzll(zeros) >> 3);
    }
    return static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
}
} // namespace

void OdDbGroupReader::lineTooLong() const {
    fail(eInvalidDxfCode, "Line longer than " + std::to_string(kMaxValueBytes) + " bytes");
}

// Every line of a file comes here, twice for most: inline, with the failure out of the way.
inline bool OdDbGroupReader::textView(const char*& start, size_t& len) {
    if (m_pos >= m_size)
        return false;
    start = m_data + m_pos;
    // Looked for no further than the longest line (and its return) may reach.
    const size_t reach = std::min(m_size - m_pos, kMaxValueBytes + 2);
    const char* nl = findLineFeed(start, start + reach);
    len = nl ? static_cast<size_t>(nl - start) : reach;
    const size_t end = len + (nl ? 1 : 0);
    if (len > 0 && start[len - 1] == '\r')
        --len;
    if (len > kMaxValueBytes)
        lineTooLong();
    m_pos += end;
    return true;
}

bool OdDbGroupReader::textGroup(int& code, const char*& value, size_t& valueLen) {
    const char* line = nullptr;
    size_t len = 0;
    if (!textView(line, len))
        return false;
    // The common form: a few digits, right-aligned by blanks. Anything else takes the careful way.
    size_t first = 0;
    while (first < len && line[first] == ' ')
        ++first;
    if (first < len && len - first <= 4) {
        int parsed = 0;
        size_t i = first;
        for (; i < len && line[i] >= '0' && line[i] <= '9'; ++i)
            parsed = parsed * 10 + (line[i] - '0');
        if (i == len) {
            code = parsed;
            if (!textView(value, valueLen))
                fail(eEndOfFile, "Group " + std::to_string(code) + " without a value");
            return true;
        }
    }
    for (;;) {
        while (len > 0 && (*line == ' ' || *line == '\t')) {
            ++line;
            --len;
        }
        while (len > 0 && (line[len - 1] == ' ' || line[len - 1] == '\t'))
            --len;
        if (len > 0 || m_pos >= m_size) // blank lines between groups are passed over
            break;
        textView(line, len);
    }
    if (len == 0)
        return false;
    long parsed = 0;
    auto result = std::from_chars(line, line + len, parsed);
    if (result.ec != std::errc() || result.ptr != line + len) {
        std::string t(line, len); // "+5" and other forms strtol reads
        char* end = nullptr;
        parsed = std::strtol(t.c_str(), &end, 10);
        if (*end != '\0')
            parsed = 1L << 20;
    }
    if (parsed < -32768 || parsed > 32767)
        fail(eInvalidDxfCode, "Invalid group code '" + std::string(line, std::min<size_t>(len, 40)) + "'");
    code = static_cast<int>(parsed);
    if (!textView(value, valueLen))
        fail(eEndOfFile, "Group " + std::to_string(code) + " without a value");
    return true;
}

bool OdDbGroupReader::skim(OdDbDxfGroup& group, bool (*decode)(int code)) {
    if (m_pending) { // a group that next read ahead: read it again
        m_pending = false;
        m_pos = m_pendingPos;
    }
    if (m_format == kBinary) {
        return readBinaryFlat(group);
    }
    int code = 0;
    const char* value = nullptr;
    size_t len = 0;
    if (!textGroup(code, value, len))
        return false;
    group.code = static_cast<OdInt16>(code);
    group.kind = OdDbDxfGroup::kNone;
    if (decode(code))
        parseTextValue(code, value, len, group);
    return true;
}

OdString OdDbGroupReader::decodeText(const std::string& bytes) const {
    if (m_utf8)
        return OdString::fromUtf8(bytes);
    // Text in the file's code page; \U+XXXX stands for any other character.
    std::u16string out;
    size_t plain = 0; // start of the bytes not yet decoded
    for (size_t i = bytes.find("\\U+"); i != std::string::npos; i = bytes.find("\\U+", i + 1)) {
        if (i + 7 > bytes.size())
            break;
        int digits[4] = {hexDigit(bytes[i + 3]), hexDigit(bytes[i + 4]), hexDigit(bytes[i + 5]),
                         hexDigit(bytes[i + 6])};
        if (digits[0] < 0 || digits[1] < 0 || digits[2] < 0 || digits[3] < 0)
            continue;
        out += OdCodePageCodec::decode(m_codePage, bytes.data() + plain, i - plain);
        out.push_back(
            static_cast<char16_t>((digits[0] << 12) | (digits[1] << 8) | (digits[2] << 4) | digits[3]));
        plain = i + 7;
        i += 6;
    }
    out += OdCodePageCodec::decode(m_codePage, bytes.data() + plain, bytes.size() - plain);
    return OdString(out.c_str(), static_cast<int>(out.size()));
}

// Undoes the caret notation of control characters in text files: "^J" is a line feed, "^ " a
// caret; a caret before anything else stands for itself.
std::string OdDbGroupReader::uncaret(const std::string& text) {
    if (text.find('^') == std::string::npos)
        return text;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '^' && next == ' ') {
            out.push_back('^');
            ++i;
        } else if (text[i] == '^' && next >= '@' && next <= '_') {
            out.push_back(static_cast<char>(next - 0x40));
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

namespace {
void trimView(const char*& p, size_t& n) {
    while (n > 0 && (*p == ' ' || *p == '\t')) {
        ++p;
        --n;
    }
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t'))
        --n;
}

// Plain ASCII text reads the same in every code page and in UTF-8.
bool plainAscii(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80 || p[i] == '^' || p[i] == '\\')
            return false;
    return true;
}

// A group made empty for the next value, keeping the storage of its text. The text of a group
// whose value is text is left for the value to overwrite (keepText), which costs less than
// making it longer again.
void clearGroup(OdDbDxfGroup& g, int code, bool keepText = false) {
    g.code = static_cast<OdInt16>(code);
    g.kind = OdDbDxfGroup::kNone;
    if (!keepText)
        g.text.empty();
    g.integer = 0;
    g.real[0] = g.real[1] = g.real[2] = 0.0;
    g.id = OdDbObjectId();
    if (!g.binary.isEmpty())
        g.binary = OdBinaryData();
}
} // namespace

void OdDbGroupReader::parseTextValue(int code, const char* p, size_t n, OdDbDxfGroup& g) {
    OdDbFlatType type = odDbFlatType(code);
    // The common forms without a copy; anything else takes the careful way below.
    const char* t = p;
    size_t tn = n;
    trimView(t, tn);
    switch (type) {
    case OdDbFlatType::kHandle:
        g.kind = OdDbDxfGroup::kString;
        g.text.assignLatin1(t, tn);
        return;
    case OdDbFlatType::kString:
        if (plainAscii(p, n)) {
            g.kind = OdDbDxfGroup::kString;
            g.text.assignLatin1(p, n);
            return;
        }
        break;
    case OdDbFlatType::kDouble: {
        double v = 0;
        auto r = std::from_chars(t, t + tn, v);
        if (tn > 0 && r.ec == std::errc() && r.ptr == t + tn && std::isfinite(v)) {
            g.kind = OdDbDxfGroup::kDouble;
            g.real[0] = v;
            return;
        }
        break;
    }
    case OdDbFlatType::kBinary:
        break;
    default: {
        long long v = 0;
        auto r = std::from_chars(t, t + tn, v);
        if (tn > 0 && r.ec == std::errc() && r.ptr == t + tn) {
            g.kind = OdDbDxfGroup::kInt;
            g.integer = v;
            return;
        }
        break;
    }
    }
    const std::string text(p, n);
    switch (type) {
    case OdDbFlatType::kString:
    case OdDbFlatType::kHandle:
        g.kind = OdDbDxfGroup::kString;
        g.text = type == OdDbFlatType::kHandle ? OdString(trimmed(text)) : decodeText(uncaret(text));
        return;
    case OdDbFlatType::kDouble: {
        std::string t = trimmed(text);
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        if (t.empty() || *end != '\0' || !std::isfinite(v)) {
            badValue("Invalid real '" + t.substr(0, 40) + "' for group " + std::to_string(code));
            v = 0.0;
        }
        g.kind = OdDbDxfGroup::kDouble;
        g.real[0] = v;
        return;
    }
    case OdDbFlatType::kBinary: {
        std::string t = trimmed(text);
        g.kind = OdDbDxfGroup::kBinary;
        g.binary.clear();
        if (t.size() % 2 != 0) {
            badValue("Invalid binary data for group " + std::to_string(code));
            return;
        }
        g.binary.resize(static_cast<unsigned>(t.size() / 2));
        for (size_t i = 0; i < t.size(); i += 2) {
            int hi = hexDigit(t[i]), lo = hexDigit(t[i + 1]);
            if (hi < 0 || lo < 0) {
                badValue("Invalid binary data for group " + std::to_string(code));
                g.binary.clear();
                return;
            }
            g.binary[static_cast<unsigned>(i / 2)] = static_cast<OdUInt8>(hi * 16 + lo);
        }
        return;
    }
    default: {
        std::string t = trimmed(text);
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(t.c_str(), &end, 10);
        if (t.empty() || *end != '\0' || errno == ERANGE) {
            // Some writers put reals where integers belong ("1.0").
            double d = std::strtod(t.c_str(), &end);
            if (t.empty() || *end != '\0' || !std::isfinite(d) || std::fabs(d) > 9.2e18) {
                badValue("Invalid integer '" + t.substr(0, 40) + "' for group " + std::to_string(code));
                d = 0.0;
            }
            v = static_cast<long long>(d);
        }
        g.kind = OdDbDxfGroup::kInt;
        g.integer = v;
        return;
    }
    }
}

bool OdDbGroupReader::readTextFlat(OdDbDxfGroup& g) {
    int code = 0;
    const char* value = nullptr;
    size_t len = 0;
    if (!textGroup(code, value, len))
        return false;
    // parseTextValue sets the text of every text or handle group.
    const OdDbFlatType type = odDbFlatType(code);
    clearGroup(g, code, type == OdDbFlatType::kString || type == OdDbFlatType::kHandle);
    parseTextValue(code, value, len, g);
    return true;
}

bool OdDbGroupReader::readBinaryFlat(OdDbDxfGroup& g) {
    if (m_pos >= m_size)
        return false;
    auto need = [&](size_t n) {
        if (m_size - m_pos < n)
            fail(eEndOfFile, "Group cut off");
    };
    auto le = [&](int bytes) {
        need(static_cast<size_t>(bytes));
        const OdUInt64 v = getLe(m_data + m_pos, bytes);
        m_pos += static_cast<size_t>(bytes);
        return v;
    };
    const int code = static_cast<OdInt16>(le(2));
    clearGroup(g, code);
    switch (odDbFlatType(code)) {
    case OdDbFlatType::kString:
    case OdDbFlatType::kHandle: {
        const size_t reach = std::min(m_size - m_pos, kMaxValueBytes + 1);
        const void* nul = std::memchr(m_data + m_pos, '\0', reach);
        if (!nul && reach < m_size - m_pos)
            fail(eInvalidDxfCode, "Text of group " + std::to_string(code) + " longer than " +
                                      std::to_string(kMaxValueBytes) + " bytes");
        if (!nul)
            fail(eEndOfFile, "Text of group " + std::to_string(code) + " cut off");
        size_t len = static_cast<size_t>(static_cast<const char*>(nul) - (m_data + m_pos));
        g.kind = OdDbDxfGroup::kString;
        if (plainAscii(m_data + m_pos, len)) {
            g.text.assignLatin1(m_data + m_pos, len);
        } else {
            std::string bytes(m_data + m_pos, len);
            g.text = decodeText(m_unescape ? uncaret(bytes) : bytes);
        }
        m_pos += len + 1;
        break;
    }
    case OdDbFlatType::kBool:
    case OdDbFlatType::kInt8:
        g.kind = OdDbDxfGroup::kInt;
        g.integer = static_cast<OdInt8>(le(1));
        if (odDbFlatType(code) == OdDbFlatType::kBool)
            g.integer = g.integer != 0;
        break;
    case OdDbFlatType::kInt16:
        g.kind = OdDbDxfGroup::kInt;
        g.integer = static_cast<OdInt16>(le(2));
        break;
    case OdDbFlatType::kInt32:
        g.kind = OdDbDxfGroup::kInt;
        g.integer = static_cast<OdInt32>(le(4));
        break;
    case OdDbFlatType::kInt64:
        g.kind = OdDbDxfGroup::kInt;
        g.integer = static_cast<OdInt64>(le(8));
        break;
    case OdDbFlatType::kDouble: {
        OdUInt64 bits = le(8);
        g.kind = OdDbDxfGroup::kDouble;
        std::memcpy(&g.real[0], &bits, sizeof bits);
        if (!std::isfinite(g.real[0])) {
            badValue("Invalid real for group " + std::to_string(code));
            g.real[0] = 0.0;
        }
        break;
    }
    case OdDbFlatType::kBinary: {
        OdUInt64 len = le(1);
        if (len == kLongChunk)
            len = le(4);
        if (len > kMaxValueBytes)
            fail(eInvalidDxfCode, "Binary group " + std::to_string(code) + " longer than " +
                                      std::to_string(kMaxValueBytes) + " bytes");
        need(static_cast<size_t>(len)); // bounded by the data, never by the length field alone
        g.kind = OdDbDxfGroup::kBinary;
        g.binary.resize(static_cast<unsigned>(len));
        if (len)
            std::memcpy(g.binary.asArrayPtr(), m_data + m_pos, static_cast<size_t>(len));
        m_pos += static_cast<size_t>(len);
        break;
    }
    }
    return true;
}

bool OdDbGroupReader::readFlat(OdDbDxfGroup& flat) {
    if (m_pending) {
        m_pending = false;
        flat.swap(m_pendingFlat);
        return true;
    }
    return m_format == kText ? readTextFlat(flat) : readBinaryFlat(flat);
}

bool OdDbGroupReader::next(OdDbDxfGroup& group) {
    // The value is read straight into the caller's group: a caller that reads into the same
    // groups again keeps the storage of their texts instead of making it for every group.
    if (!readFlat(group))
        return false;
    const int code = group.code;
    if (!odDbIsPointCode(code))
        return true;
    // Join the coordinates that follow.
    group.kind = OdDbDxfGroup::kPoint;
    group.integer = 2;
    group.real[1] = group.real[2] = 0.0;
    for (int axis = 1; axis <= 2; ++axis) {
        size_t before = m_pos;
        OdDbDxfGroup& coord = m_coord;
        if (!readFlat(coord))
            break;
        if (coord.code != code + 10 * axis) {
            m_pending = true;
            m_pendingFlat.swap(coord);
            m_pendingPos = before;
            break;
        }
        group.real[axis] =
            coord.kind == OdDbDxfGroup::kInt ? static_cast<double>(coord.integer) : coord.real[0];
        if (axis == 2)
            group.integer = 3;
    }
    return true;
}
