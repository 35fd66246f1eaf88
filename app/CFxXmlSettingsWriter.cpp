/*
 * Builds a tree of elements from settings keys and writes it out as an XML document. Add splits a
 * key into names, walks or grows the tree from the root, and puts the type and text on the last
 * node; a list spreads its items over child nodes through the same path. Write then walks the
 * finished tree without changing it, so elements come out in the order their names were first
 * added.
 */
#include "CFxXmlSettingsWriter.h"

#include "CFxSettingsKeyIndex.h"
#include "FxSettingsLiterals.h"

#include <QXmlStreamWriter>

// The two flags tell a missing attribute from an empty one: a pure group has neither, a list has
// only a type, and a plain setting has both.
struct CFxXmlSettingsWriter::Node {
    QLatin1String tag;
    QString name;
    bool hasType = false;
    QString type;
    bool hasValue = false;
    QString value;
    std::vector<std::unique_ptr<Node>> children;
    // The pointers refer to nodes owned by the vector above; they stay valid when it grows because
    // each node has its own allocation.
    QHash<QString, Node*> childByFoldedName;

    explicit Node(QLatin1String elementTag, const QString& elementName = QString())
        : tag(elementTag), name(elementName) {}

    // An existing child keeps its first spelling and tag, so a node made as a group stays tagged
    // as one even if it is later given a value.
    Node& Child(const QString& childName, QLatin1String childTag) {
        const QString folded = childName.toCaseFolded();
        auto it = childByFoldedName.constFind(folded);
        if (it != childByFoldedName.constEnd())
            return *it.value();
        children.push_back(std::make_unique<Node>(childTag, childName));
        childByFoldedName.insert(folded, children.back().get());
        return *children.back();
    }
};

namespace {
bool IsXmlChar(uint code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// XML 1.0 cannot carry control characters, non-characters or lone surrogates, even as
// character references; each becomes U+FFFD so that the file stays readable.
QString XmlSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text[i];
        // A full pair is copied as two units and the index skips the second: D83D DE00 passes
        // whole, while D83D alone falls to the next branch.
        if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++i];
        } else if (c.isSurrogate() || !IsXmlChar(c.unicode())) {
            safe += QChar(QChar::ReplacementCharacter);
        } else {
            safe += c;
        }
    }
    return safe;
}
} // namespace

CFxXmlSettingsWriter::CFxXmlSettingsWriter() : m_root(std::make_unique<Node>(kXmlSettingsElement)) {}

CFxXmlSettingsWriter::~CFxXmlSettingsWriter() = default;

QString CFxXmlSettingsWriter::ValueText(const QVariant& value) {
    // The cast is needed because the QVariant type enumeration has no Float entry, while QMetaType
    // does.
    switch (static_cast<int>(value.type())) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits keep 0.1 as "0.1" instead of exposing its binary rounding
        // error.
        return QString::asprintf("%.15g", value.toDouble());
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    default:
        return value.toString();
    }
}

void CFxXmlSettingsWriter::Add(const QString& key, const QVariant& value) {
    AddBelow(*m_root, key, value);
}

void CFxXmlSettingsWriter::AddBelow(Node& parent, const QString& key, const QVariant& value) {
    const QStringList names = CFxSettingsKeyIndex::Split(key);
    if (names.isEmpty())
        return;
    Node* node = &parent;
    // For a key of three names the first two ask for group elements and the last for a setting
    // element.
    for (int i = 0; i < names.size(); ++i)
        node = &node->Child(names[i], i + 1 < names.size() ? kXmlGroup : kXmlSetting);
    node->hasType = true;
    node->type = value.isValid() ? QString::fromLatin1(value.typeName()) : QString();
    if (value.type() == QVariant::List) {
        // The node may hold text from an earlier Add of the same key; clearing the flag keeps that
        // text out of the file.
        node->hasValue = false;
        const QVariantList items = value.toList();
        for (int i = 0; i < items.size(); ++i)
            AddBelow(*node, kXmlListElementPrefix + QString::number(i), items[i]);
        return;
    }
    node->hasValue = true;
    node->value = ValueText(value);
}

bool CFxXmlSettingsWriter::Write(QIODevice& device) const {
    QXmlStreamWriter xml(&device);
    xml.setCodec("UTF-8");
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    WriteNode(xml, *m_root);
    xml.writeEndDocument();
    return !xml.hasError();
}

void CFxXmlSettingsWriter::WriteNode(QXmlStreamWriter& xml, const Node& node) {
    if (node.children.empty())
        xml.writeEmptyElement(node.tag);
    else
        xml.writeStartElement(node.tag);
    if (node.tag != kXmlSettingsElement)
        xml.writeAttribute(kXmlName, XmlSafe(node.name));
    if (node.hasType)
        xml.writeAttribute(kXmlType, XmlSafe(node.type));
    if (node.hasValue)
        xml.writeAttribute(kXmlValue, XmlSafe(node.value));
    // An empty element is already closed, so writing an end tag here would close the parent
    // instead.
    if (node.children.empty())
        return;
    for (const auto& child : node.children)
        WriteNode(xml, *child);
    xml.writeEndElement();
}
