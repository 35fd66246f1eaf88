#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringRef>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

class QIODevice;

// One attribute of the element a reader stands on, as views into its attributes' text.
class FxXmlAttribute {
public:
    FxXmlAttribute(const QString* text, int name, int nameSize, int local, int value, int valueSize)
        : m_text(text), m_name(name), m_nameSize(nameSize), m_local(local), m_value(value),
          m_valueSize(valueSize) {}
    QStringRef qualifiedName() const { return QStringRef(m_text, m_name, m_nameSize); }
    QStringRef name() const { return QStringRef(m_text, m_local, m_name + m_nameSize - m_local); }
    QStringRef value() const { return QStringRef(m_text, m_value, m_valueSize); }

private:
    const QString* m_text;
    int m_name, m_nameSize, m_local, m_value, m_valueSize;
};

// The attributes of an element: one text holding every name and value, and where each lies. A
// copy holds its own text, so it stays good while the reader moves on.
class FxXmlAttributes {
public:
    QStringRef value(QLatin1String qualifiedName) const;
    bool hasAttribute(QLatin1String qualifiedName) const { return Find(qualifiedName) >= 0; }
    int size() const { return int(m_entries.size()); }
    FxXmlAttribute at(int i) const;

    class const_iterator {
    public:
        const_iterator(const FxXmlAttributes* owner, int i) : m_owner(owner), m_i(i) {}
        FxXmlAttribute operator*() const { return m_owner->at(m_i); }
        const_iterator& operator++() {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_i != other.m_i; }

    private:
        const FxXmlAttributes* m_owner;
        int m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    friend class FxXmlReader;
    struct Entry {
        int name, nameSize, local, value, valueSize;
    };
    int Find(QLatin1String qualifiedName) const;
    void Clear();
    // Appends an attribute whose name and value the caller has put at the given places of m_text.
    void Add(int name, int nameSize, int local, int value, int valueSize) {
        m_entries.push_back({name, nameSize, local, value, valueSize});
    }

    QString m_text;
    std::vector<Entry> m_entries;
};

// A pull reader of XML with the calls of Qt's stream reader that the customization files need.
// Plain UTF-8 files of elements and attributes, as the program writes them, are read by a scanner
// of its own, several times faster than Qt's reader. Anything else (another encoding, a document
// type, comments, processing instructions, namespaces, character data with references, and every
// fault) is handed to Qt's reader, which reads the document again from its start up to the token
// reached and goes on from there: the tokens, the errors and their places are always Qt's.
class FxXmlReader {
public:
    using TokenType = QXmlStreamReader::TokenType;

    // Bytes read from a device at a time.
    static constexpr int kChunk = 256 * 1024;

    // Reads from the device's present place, chunk bytes at a time; a sequential device is read by
    // Qt's reader alone.
    explicit FxXmlReader(QIODevice* device, int chunk = kChunk);
    explicit FxXmlReader(const QByteArray& data);
    ~FxXmlReader();
    FxXmlReader(const FxXmlReader&) = delete;
    FxXmlReader& operator=(const FxXmlReader&) = delete;

    TokenType readNext();
    TokenType tokenType() const { return m_qt ? m_qt->tokenType() : m_type; }
    bool atEnd() const { return m_qt ? m_qt->atEnd() : m_type == QXmlStreamReader::EndDocument; }
    bool isStartElement() const { return tokenType() == QXmlStreamReader::StartElement; }
    bool isEndElement() const { return tokenType() == QXmlStreamReader::EndElement; }
    bool readNextStartElement();
    void skipCurrentElement();

    QStringRef name() const;
    QStringRef qualifiedName() const;
    QStringRef text() const;
    const FxXmlAttributes& attributes() const;
    QXmlStreamNamespaceDeclarations namespaceDeclarations() const;
    bool isWhitespace() const;
    bool isCDATA() const { return m_qt && m_qt->isCDATA(); }

    void raiseError(const QString& message);
    bool hasError() const { return m_qt && m_qt->hasError(); }
    QString errorString() const { return m_qt ? m_qt->errorString() : QString(); }
    qint64 lineNumber() const { return m_qt ? m_qt->lineNumber() : 0; }
    qint64 columnNumber() const { return m_qt ? m_qt->columnNumber() : 0; }

    // The bytes of the start tag the scanner stands on, without its closing ">" or "/>": a
    // well-formed tag of plain names, to be copied as it is. Empty when Qt's reader reads. The
    // bytes are good until the reader moves on.
    QByteArray OpenTagText() const;
    // True while the reader's own scanner reads; for tests.
    bool ReadsByItself() const { return !m_qt; }

private:
    enum class Scan { Done, More, Other };

    void HandToQt();
    // What a scan that met the end of the bytes read so far gives.
    Scan Short() const;
    Scan ScanToken();
    Scan ScanDeclaration(const char*& p, const char* end);
    Scan ScanStartTag(const char*& p, const char* end);
    Scan ScanEndTag(const char*& p, const char* end);
    Scan ScanText(const char*& p, const char* end);
    Scan ScanValue(const char*& p, const char* end, char quote);
    void ReadMore();
    // Whether the element being scanned has an attribute of that name already.
    bool HasAttributeNamed(const char* name, int size) const;

    // Qt's reader, once the scanner has handed over.
    std::unique_ptr<QXmlStreamReader> m_qt;
    QIODevice* m_device = nullptr;
    qint64 m_deviceStart = 0;
    bool m_deviceDone = true;
    int m_chunk = kChunk;
    // The bytes not yet read past, from m_pos on.
    QByteArray m_data;
    int m_pos = 0;
    // Tokens handed out by the scanner, which Qt's reader passes over when it takes over.
    qint64 m_count = 0;
    TokenType m_type = QXmlStreamReader::NoToken;
    // The element name or the character data of the present token.
    QString m_text;
    bool m_whitespace = false;
    FxXmlAttributes m_attributes;
    mutable FxXmlAttributes m_qtAttributes;
    mutable qint64 m_qtAttributesToken = -1;
    // Names of the open elements, as read; an empty element's end comes as the next token.
    std::vector<QByteArray> m_open;
    bool m_endOfEmpty = false;
    // Where the present start tag lies in m_data.
    int m_tagAt = 0;
    int m_tagSize = 0;
    bool m_rootDone = false;
};
