#pragma once

#include "CFxSettingsKeyIndex.h"

#include <QSettings>
#include <QPair>
#include <QVector>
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
    // Longer "name" attributes and longer keys are refused before they are split or stored.
    static constexpr int kMaxNameLength = 1024;
    static constexpr int kMaxKeyLength = 4096;
    // Bound on the characters the key paths of one document may occupy in memory, so that
    // memory stays proportional to the file whatever its keys look like.
    static constexpr qint64 kMaxKeyCharacters = 32 * 1024 * 1024;

    // False when the document is malformed, too large or too deep; a device holding no
    // document element reads as an empty map.
    bool Read(QIODevice& device);
    QString ErrorString() const { return m_error; }
    // The keys read; after a failed Read, the values read before the error, so that a caller
    // can keep what a damaged tail did not destroy.
    QSettings::SettingsMap TakeMap() { return std::move(m_map); }
    // The first spelling of every key and group path read, after a successful Read.
    CFxSettingsKeyIndex TakeSpellings() { return std::move(m_spellings); }

    static QString DeviceName(const QIODevice& device);
    // The variant type of a type name; QMetaType::UnknownType for names of no type that text
    // converts to.
    static int TypeOfName(const QString& typeName);
    // The value text converted to a type; an unknown type gives an invalid value, text that
    // does not convert gives the type's zero value.
    static QVariant ConvertText(int type, const QString& text);
    static QVariant ConvertText(int type, const QStringRef& text);

private:
    // A key as spelt in the map and folded for comparison.
    struct Key {
        QString spelt;
        QString folded;
        int names = 0;
    };

    void ReadElement(const Key& key, int depth);
    int TypeOfName(const QStringRef& typeName);
    void ReadChildren(const Key& key, int depth);
    QVariantList ListItems(const Key& key) const;
    void Store(const Key& key, const QVariant& value);
    bool CheckName(const Key& parent, const QString& name, int& names);

    QXmlStreamReader m_xml;
    QSettings::SettingsMap m_map;
    CFxSettingsKeyIndex m_spellings;
    QString m_error;
    qint64 m_keyCharacters = 0;
    QVector<QPair<QString, int>> m_typeNames;
};
