#pragma once
// Group streams of drawing files: the groups of objects (OdDbDxfGroup) as the text of an ASCII
// DXF file or as compact binary (binary DXF, and the sections of drawing files).
//
// In the stream a point is three groups: x under its own code, y under code + 10, z under
// code + 20 (2D points leave z out). The writer splits points and the reader joins them again,
// so objects see one point group. Values take the type of their group code (OdDxfCode); handles
// and references are hexadecimal text.

#include "OdCodePageId.h"
#include "OdDbMemoryDxfFiler.h"

#include <string>

class OdDbGroupWriter {
public:
    enum Format { kText, kBinary };

    // precision: significant digits of reals in text; 16 or more (or -1) writes the shortest text
    // that reads back exactly. utf8: texts as UTF-8, otherwise ASCII with \U+XXXX escapes.
    OdDbGroupWriter(Format format, int precision = -1, bool utf8 = true);

    void write(const OdDbDxfGroup& group);
    void writeString(int code, const OdString& value);
    void writeInt(int code, OdInt64 value);
    void writeDouble(int code, double value);
    void writeHandle(int code, OdUInt64 handle);

    // The bytes written so far.
    size_t size() const { return m_out.size() + m_staged; }
    // What was written so far; a caller that keeps the reference asks again after writing more.
    std::string& buffer() {
        flush();
        return m_out;
    }
    // The code page of texts when they are not UTF-8.
    void setCodePage(OdCodePageId codePage) { m_codePage = codePage; }
    // Binary streams whose texts carry control characters in caret notation, as text does (the
    // sections of drawing files). Without it a binary stream cannot hold a NUL in a text, and
    // writing one raises eInvalidInput rather than cut the text.
    void setEscapeControls(bool escape) { m_escape = escape; }

private:
    void putCode(int code);
    void putText(const std::string& text);
    void putText(const char* text, size_t length);
    void flatDouble(int code, double value);
    // Bytes go to a small area first and into the buffer a few hundred at a time: a file is
    // millions of fields of a few bytes, each of which a string append would cost a call.
    void put(const char* bytes, size_t count) {
        if (count > kStage - m_staged) {
            flush();
            if (count > kStage) {
                m_out.append(bytes, count);
                return;
            }
        }
        for (size_t i = 0; i < count; ++i)
            m_stage[m_staged + i] = bytes[i];
        m_staged += count;
    }
    void put(char byte) {
        if (m_staged == kStage)
            flush();
        m_stage[m_staged++] = byte;
    }
    // The value's low bytes, least significant first.
    void putLe(OdUInt64 value, int bytes) {
        if (size_t(bytes) > kStage - m_staged)
            flush();
        for (int i = 0; i < bytes; ++i)
            m_stage[m_staged++] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    void flush() {
        m_out.append(m_stage, m_staged);
        m_staged = 0;
    }

    Format m_format;
    int m_precision;
    bool m_utf8;
    OdCodePageId m_codePage = CP_ANSI_1252;
    bool m_escape = false;
    std::string m_out;
    static constexpr size_t kStage = 512;
    char m_stage[kStage];
    size_t m_staged = 0;
};

class OdDbGroupReader {
public:
    enum Format { kText, kBinary };
    // The longest value (or line) a group may have, in bytes of the stream: four times the
    // longest LISP text in the longest escaped form. A longer one is damage (a file of one
    // endless line); the read fails there without taking the value into memory.
    static constexpr size_t kMaxValueBytes = size_t(32) << 20;

    // Reads the bytes [data, data + size), which must outlive the reader.
    OdDbGroupReader(const char* data, size_t size, Format format);

    // The next group, points joined; false at the end of the data. Malformed data raises
    // eInvalidDxfCode (a code or value that does not parse) or eEndOfFile (a group cut off),
    // with the place in the description; with tolerance on, a value that does not parse reads
    // as zero or empty and is counted in badValues instead.
    bool next(OdDbDxfGroup& group);

    // The next flat group (points not joined) with its value decoded only for the codes the
    // filter accepts; other groups come back with their code alone. Much faster than next for
    // passes that look at a few codes of a large file.
    bool skim(OdDbDxfGroup& group, bool (*decode)(int code));

    // Texts of version 2007 and later are UTF-8; older ones are in the code page the header
    // names (the Western ANSI_1252 until it does), with \U+XXXX escapes.
    void setUtf8(bool utf8) { m_utf8 = utf8; }
    void setCodePage(OdCodePageId codePage) { m_codePage = codePage; }
    void setTolerant(bool tolerant) { m_tolerant = tolerant; }
    // Binary texts in caret notation (see OdDbGroupWriter::setEscapeControls).
    void setUnescapeControls(bool unescape) { m_unescape = unescape; }
    int badValues() const { return m_badValues; }

    // Position of the next group, to come back to with seek.
    size_t tell() const { return m_pending ? m_pendingPos : m_pos; }
    // The size of the data read.
    size_t size() const { return m_size; }
    void seek(size_t position);
    // "line N" or "byte N": where the reader stands, for messages.
    OdString where() const;

private:
    // One flat group (its code in the group's code), read into the group given.
    bool readFlat(OdDbDxfGroup& flat);
    bool readTextFlat(OdDbDxfGroup& flat);
    bool readBinaryFlat(OdDbDxfGroup& flat);
    bool textView(const char*& start, size_t& length);
    bool textGroup(int& code, const char*& value, size_t& valueLen);
    void parseTextValue(int code, const char* text, size_t length, OdDbDxfGroup& value);
    OdString decodeText(const std::string& bytes) const;
    static std::string uncaret(const std::string& text);
    [[noreturn]] void fail(OdResult code, const std::string& what) const;
    [[noreturn, gnu::cold, gnu::noinline]] void lineTooLong() const;
    void badValue(const std::string& what);

    const char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    Format m_format;
    bool m_utf8 = true;
    OdCodePageId m_codePage = CP_ANSI_1252;
    bool m_tolerant = false;
    bool m_unescape = false;
    int m_badValues = 0;
    bool m_pending = false;
    size_t m_pendingPos = 0;
    OdDbDxfGroup m_pendingFlat;
    // The coordinates next joins to a point, reused for every point.
    OdDbDxfGroup m_coord;
};

// The value type of a code in the stream: what a flat group of that code holds.
enum class OdDbFlatType { kString, kBool, kInt8, kInt16, kInt32, kInt64, kDouble, kBinary, kHandle };
OdDbFlatType odDbFlatType(int code);
// Whether the code starts a point (x), whose y and z follow under code + 10 and code + 20.
bool odDbIsPointCode(int code);
