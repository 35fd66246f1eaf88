#pragma once

#include <QByteArray>
#include <QString>
#include <QStringRef>
#include <QVector>

#include <deque>

// A fast reader of the plain documents the settings writer produces: elements with attributes
// in double or single quotes, the five named entities and character references, whitespace
// between tags and an XML declaration of UTF-8. It does not report errors: anything else (a
// comment, text, a DTD, an unusual name, a character XML does not allow, a bad nesting) makes
// Scan answer false, and the caller reads the document with the full XML reader instead, which
// then also gives the error. What it accepts it reads exactly as the full reader would.
class CFxXmlSettingsScanner {
public:
    struct Event {
        bool start = true; // a start tag; false for an end tag (an empty element gives both)
        bool hasType = false;
        QStringRef name;
        QStringRef type;
        QStringRef value;
    };

    // More events than this leave the document to the full reader, which streams it: a file of
    // millions of tiny elements would otherwise cost gigabytes of events here.
    static constexpr int kMaxEvents = 1 << 20;

    // Scans a whole document; false when it is not of the plain form (or nests deeper than
    // maxDepth, or gives more than kMaxEvents). The events refer to text, which must outlive them.
    bool Scan(const QString& text, int maxDepth);
    const QVector<Event>& Events() const { return m_events; }

    // The length of the longest prefix of text that is well-formed UTF-8.
    static int ValidUtf8Length(const QByteArray& text);

private:
    bool SkipDeclaration();
    void SkipSpace();
    bool Name(QStringRef& name);
    bool AttributeValue(QStringRef& value);
    bool StartTag(QStringRef& tag, bool& empty);

    const QString* m_text = nullptr;
    const QChar* m_data = nullptr;
    int m_size = 0;
    int m_pos = 0;
    QVector<Event> m_events;
    // Attribute values that held references, decoded; a deque keeps their addresses.
    std::deque<QString> m_decoded;
};
