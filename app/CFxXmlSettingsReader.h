#pragma once

#include "CFxSettingsKeyIndex.h"

#include <QSettings>
#include <QXmlStreamReader>

class QIODevice;

// Reads one document of the "xml" settings format into a map of keys to typed values.
//
// Tag names are not checked: an element with a "type" attribute is a value, any other
// element is a group, and the children of a value are keys below it. A list's items are its
// keys "list_element_0", "list_element_1" and so on, which also stay readable on their own.
// Names that differ only in letter case share the spelling met first, and of two elements
// resolving to one key the later wins.
class CFxXmlSettingsReader {
public:
    // Larger files are refused rather than read into memory.
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    // Deeper nesting, of elements or of key names, is refused so that a hostile file cannot
    // exhaust the stack here or when the keys are written back.
    static constexpr int kMaxDepth = 256;

    // False when the document is malformed, too large or too deep; a device holding no
    // document element reads as an empty map.
    bool Read(QIODevice& device);
    QString ErrorString() const { return m_error; }
    QSettings::SettingsMap TakeMap() { return std::move(m_map); }

    static QString DeviceName(const QIODevice& device);
    // The variant type of a type name; QMetaType::UnknownType for names of no type that text
    // converts to.
    static int TypeOfName(const QString& typeName);
    // The value text converted to a type; an unknown type gives an invalid value, text that
    // does not convert gives the type's zero value.
    static QVariant ConvertText(int type, const QString& text);

private:
    // A key as spelt in the map and folded for comparison.
    struct Key {
        QString spelt;
        QString folded;
        int names = 0;
    };

    void ReadElement(const Key& key, const QXmlStreamAttributes& attributes, int depth);
    void ReadChildren(const Key& key, int depth);
    QVariantList ListItems(const Key& key) const;
    void Store(const Key& key, const QVariant& value);

    QXmlStreamReader m_xml;
    QSettings::SettingsMap m_map;
    CFxSettingsKeyIndex m_spellings;
    QString m_error;
};
