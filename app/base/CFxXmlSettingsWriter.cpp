/*
 * Collects settings in a tree of elements, one for each name in a key, and renders that tree as
 * XML text. Adding a value splits its key, finds or creates the nodes on the way and leaves type
 * and text on the last one; a list goes one level further down, item by item. Writing leaves the
 * tree as it is, so a value must be added before the write that is to contain it.
 */
#include "CFxXmlSettingsWriter.h"

#include "CFxSettingsKeyIndex.h"
#include "FxSettingsLiterals.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstdio>

// children owns the nodes and childByFoldedName only points to them; the pointers stay good
// because a growing vector moves its unique_ptrs, not the nodes. tag and type do not own their
// characters, which must outlive the node.
struct CFxXmlSettingsWriter::Node {
    QLatin1String tag;
    QString name;
    bool hasType = false;
    QLatin1String type;
    bool hasValue = false;
    QString value;
    std::vector<std::unique_ptr<Node>> children;
    QHash<QString, Node*> childByFoldedName;

    explicit Node(QLatin1String elementTag, const QString& elementName = QString())
        : tag(elementTag), name(elementName) {}

    // An existing child keeps its tag whatever childTag says: a name first met as a group stays
    // one when it later gets a value, which the reader accepts because it goes by the type
    // attribute.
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
    const bool allSafe = std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x20 && c.unicode() < 0xD800) || c == QLatin1Char('\t') ||
               c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
    if (allSafe)
        return text;
    QString safe;
    safe.reserve(text.size());
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text[i];
        // A surrogate pair stands for a code point from U+10000 to U+10FFFF, all of them allowed,
        // so both halves are copied without a check.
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

// Defined here because unique_ptr can delete a Node only where that type is complete.
CFxXmlSettingsWriter::~CFxXmlSettingsWriter() = default;

QString CFxXmlSettingsWriter::ValueText(const QVariant& value) {
    switch (static_cast<int>(value.type())) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return QString::asprintf("%.15g", number);
        // The longest finite result, such as -1.23456789012345e-308, has 22 characters, so it fits
        // with its terminator. Rounding to 15 digits writes 0.1 + 0.2 as 0.3.
        char text[32];
        const int length = std::snprintf(text, sizeof text, "%.15g", number);
        return QString::fromLatin1(text, length);
    }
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
    for (int i = 0; i < names.size(); ++i)
        node = &node->Child(names[i], i + 1 < names.size() ? kXmlGroup : kXmlSetting);
    // Set even for an invalid variant, since an element without a type attribute would be read
    // back as a group.
    node->hasType = true;
    node->type = value.isValid() ? QLatin1String(value.typeName()) : QLatin1String("");
    if (value.type() == QVariant::List) {
        // Drops the value an earlier Add may have left on this key. A list of two items then gets
        // children numbered 0 and 1, and an item that is itself a list nests the same way.
        node->hasValue = false;
        const QVariantList items = value.toList();
        for (int i = 0; i < items.size(); ++i)
            AddBelow(*node, kXmlListElementPrefix + QString::number(i), items[i]);
        return;
    }
    node->hasValue = true;
    node->value = ValueText(value);
}

namespace {
// Appends text as the value of an XML attribute: markup characters and the whitespace that
// attribute normalisation would otherwise turn into spaces become references.
bool NeedsEscape(QChar c) {
    // Keep this set equal to the cases in AppendEscaped: a character missing here would slip
    // through its shortcut unescaped. The apostrophe needs no entry because AppendAttribute quotes
    // with double quotes.
    switch (c.unicode()) {
    case '<':
    case '>':
    case '&':
    case '"':
    case '\t':
    case '\n':
    case '\r':
        return true;
    default:
        return false;
    }
}

void AppendEscaped(QString& out, const QString& text) {
    if (std::none_of(text.begin(), text.end(), NeedsEscape)) {
        out += text;
        return;
    }
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\t':
            out += QLatin1String("&#9;");
            break;
        case '\n':
            out += QLatin1String("&#10;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        default:
            out += c;
        }
    }
}

void AppendAttribute(QString& out, QLatin1String name, const QString& value) {
    out += QLatin1Char(' ');
    out += name;
    out += QLatin1String("=\"");
    AppendEscaped(out, XmlSafe(value));
    out += QLatin1Char('"');
}

// Type names are the variant library's, plain ASCII.
void AppendAttribute(QString& out, QLatin1String name, QLatin1String value) {
    // The explicit QString selects the overload above; passing value on as it is would call this
    // function again without end.
    AppendAttribute(out, name, QString(value));
}
} // namespace

// The document is built as text in memory and written in one call: a settings file is small,
// and this is much faster than a stream writer's character-by-character encoding.
bool CFxXmlSettingsWriter::Write(QIODevice& device) const {
    // CFxXmlSettingsScanner takes this exact spelling; a form it does not list would send the
    // document to the full reader.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    WriteNode(text, *m_root, 0);
    text += QLatin1Char('\n');
    const QByteArray bytes = text.toUtf8();
    // A short write counts as a failure, just like the -1 of a device error.
    return device.write(bytes) == bytes.size();
}

void CFxXmlSettingsWriter::WriteNode(QString& out, const Node& node, int depth) {
    const QString indent(depth * 4, QLatin1Char(' '));
    out += QLatin1Char('\n');
    out += indent;
    out += QLatin1Char('<');
    out += node.tag;
    if (node.tag != kXmlSettingsElement)
        AppendAttribute(out, kXmlName, node.name);
    if (node.hasType)
        AppendAttribute(out, kXmlType, node.type);
    if (node.hasValue)
        AppendAttribute(out, kXmlValue, node.value);
    if (node.children.empty()) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    // Walks the vector, not the hash, so that the output order follows the order of the Add calls.
    for (const auto& child : node.children)
        WriteNode(out, *child, depth + 1);
    out += QLatin1Char('\n');
    out += indent;
    out += QLatin1String("</");
    out += node.tag;
    out += QLatin1Char('>');
}
