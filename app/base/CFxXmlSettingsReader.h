#pragma once

#include "CFxSettingsKeyIndex.h"
#include "CFxXmlSettingsScanner.h"

#include <QSettings>
#include <QHash>
#include <QPair>
#include <QVector>
#include <QXmlStreamReader>

#include <deque>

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
    // Bound on the characters the keys of one document may occupy in memory, so that memory
    // stays proportional to the file however deeply its keys nest.
    static constexpr qint64 kMaxKeyCharacters = 32 * 1024 * 1024;

    // A value whose text does not convert to its named type (or whose type is no type a value
    // can have): the map holds the type's zero value for it (or an invalid value), and the
    // settings store counts it as damage.
    static constexpr int kMaxBadValueText = 41;
    struct BadValue {
        QString key;
        QString type;
        QString text; // the first kMaxBadValueText characters
        int line = 0;
    };

    // False when the document is malformed, too large or too deep; a device holding no
    // document element reads as an empty map.
    bool Read(QIODevice& device);
    bool Read(const QByteArray& bytes);
    QString ErrorString() const { return m_error; }
    // Whether the last Read met a document element: an empty or cut file has none.
    bool HasDocumentElement() const { return m_sawRoot; }
    // The values of the last Read that did not convert, in document order.
    const QVector<BadValue>& BadValues() const { return m_badValues; }
    // "the value "x" of key does not convert to type" for a bad value, its text shortened.
    static QString DescribeBadValue(const BadValue& bad);
    // The keys read; after a failed Read, the values read before the error, so that a caller
    // can keep what a damaged tail did not destroy.
    QSettings::SettingsMap TakeMap();
    // The same, unordered, which is cheaper to build and to look up.
    QHash<QString, QVariant> TakeValues() { return std::move(m_map); }

    // Reads what a damaged document still gives: a byte that is not UTF-8 text is replaced, and a
    // line the reader refuses is left out (kMaxSalvagedLines at most, each costing one read of
    // the document); past that, the keys read before the damage. firstDamage gets the place and
    // the reason of the first damage.
    static constexpr int kMaxSalvagedLines = 16;
    static constexpr int kMaxSalvagedSize = 8 * 1024 * 1024;
    // badValues, when given, gets the values of what is kept that did not convert.
    static QHash<QString, QVariant> Salvage(QByteArray text, QString& firstDamage,
                                            QVector<BadValue>* badValues = nullptr);

    static QString DeviceName(const QIODevice& device);
    // Plain documents are read by a fast scanner unless this is off (tests compare both ways).
    static void SetFastPath(bool on) { s_fastPath = on; }
    // The variant type of a type name; QMetaType::UnknownType for names of no type that text
    // converts to.
    static int TypeOfName(const QString& typeName);
    // The value text converted to a type; an unknown type gives an invalid value, text that
    // does not convert gives the type's zero value (and converted false, as does an integer that
    // 32 bits cannot hold, whose low bits are kept).
    static QVariant ConvertText(int type, const QString& text, bool* converted = nullptr);
    static QVariant ConvertText(int type, const QStringRef& text, bool* converted = nullptr);

private:
    // One name of a key path, as first spelt, and the names below it by their folded form. Each
    // node keeps only its own name, so memory grows with the document, not with its keys.
    struct SpellingNode {
        QString name;
        QHash<QString, SpellingNode*> children;
    };
    // A key as spelt in the map, and its node.
    struct Key {
        QString spelt;
        SpellingNode* node = nullptr;
        int names = 0;
    };

    static bool ReadBounded(QIODevice& device, QByteArray& bytes);
    bool ReadPlain(const QByteArray& bytes);
    bool ReadXml();
    int ErrorLine() const { return m_errorLine; }
    bool NextChild();
    bool StoreValue(const Key& key, bool hasType, const QStringRef& typeName, const QStringRef& text);
    void ReadElement(const Key& key, int depth);
    int TypeOfName(const QStringRef& typeName);
    void ReadChildren(const Key& key, int depth);
    QVariantList ListItems(const Key& key) const;
    void Store(const Key& key, const QVariant& value);
    bool CheckName(const Key& parent, const QString& name, int& names);

    static bool s_fastPath;

    QXmlStreamReader m_xml;
    QHash<QString, QVariant> m_map;
    void Descend(Key& key, const QString& names);
    void ResetSpellings();
    Key RootKey();
    SpellingNode* Child(SpellingNode* parent, const QString& name);

    std::deque<SpellingNode> m_nodes;
    SpellingNode m_root;
    QString m_error;
    int m_errorLine = 0;
    bool m_sawRoot = false;
    QVector<BadValue> m_badValues;
    qint64 m_keyCharacters = 0;
    QVector<QPair<QString, int>> m_typeNames;
    // While a plain document is read from the scanner's events: the events, the current
    // element's and the index of the next.
    const QVector<CFxXmlSettingsScanner::Event>* m_events = nullptr;
    const CFxXmlSettingsScanner::Event* m_current = nullptr;
    int m_next = 0;
};
