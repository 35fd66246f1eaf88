#include "CFxXmlSettingsReader.h"

#include "FxSettingsLiterals.h"

#include <QFileDevice>

namespace {
bool IsListType(int type) {
    return type == QMetaType::QVariantList;
}

// Types whose value can be built from text; pointers, void and user types cannot.
bool IsStorableType(int type) {
    if (type == QMetaType::UnknownType || type == QMetaType::Void || type >= QMetaType::User ||
        type == QMetaType::VoidStar || !QMetaType::isRegistered(type))
        return false;
    return !(QMetaType::typeFlags(type) & QMetaType::PointerToQObject);
}
} // namespace

QString CFxXmlSettingsReader::DeviceName(const QIODevice& device) {
    auto file = qobject_cast<const QFileDevice*>(&device);
    return file ? file->fileName() : QStringLiteral("(device)");
}

int CFxXmlSettingsReader::TypeOfName(const QString& typeName) {
    const int type = QVariant::nameToType(typeName.toLatin1().constData());
    return IsStorableType(type) ? type : int(QMetaType::UnknownType);
}

QVariant CFxXmlSettingsReader::ConvertText(int type, const QString& text) {
    return ConvertText(type, QStringRef(&text));
}

// The common types are converted here directly, exactly as the variant conversion would do it
// (an integer keeps the low bits of a wider number, text that does not convert gives zero); the
// others go through the variant conversion.
QVariant CFxXmlSettingsReader::ConvertText(int type, const QStringRef& text) {
    bool ok = false;
    switch (type) {
    case QMetaType::UnknownType:
        return QVariant();
    case QMetaType::QString:
        return text.toString();
    case QMetaType::QByteArray:
        return QByteArray::fromBase64(text.toLatin1());
    case QMetaType::Int: {
        const qlonglong value = text.toLongLong(&ok);
        return ok ? QVariant(int(value)) : QVariant(type, nullptr);
    }
    case QMetaType::LongLong: {
        const qlonglong value = text.toLongLong(&ok);
        return ok ? QVariant(value) : QVariant(type, nullptr);
    }
    case QMetaType::Double: {
        const double value = text.toDouble(&ok);
        return ok ? QVariant(value) : QVariant(type, nullptr);
    }
    default: {
        QVariant value(text.toString());
        if (value.convert(type))
            return value;
        return QVariant(type, nullptr);
    }
    }
}

// Documents name few types, so the last ones met are looked up without building a name.
int CFxXmlSettingsReader::TypeOfName(const QStringRef& typeName) {
    for (const auto& known : m_typeNames)
        if (known.first == typeName)
            return known.second;
    const QString name = typeName.toString();
    const int type = TypeOfName(name);
    if (m_typeNames.size() < 16)
        m_typeNames.append(qMakePair(name, type));
    return type;
}

bool CFxXmlSettingsReader::Read(QIODevice& device) {
    m_map.clear();
    m_spellings.Clear();
    m_error.clear();
    m_keyCharacters = 0;
    m_typeNames.clear();
    if (!device.isSequential() && device.size() > kMaxFileSize) {
        m_error = QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileSize);
        return false;
    }
    m_xml.setDevice(&device);
    m_xml.setNamespaceProcessing(false);
    bool sawRoot = false;
    while (!m_xml.atEnd() && !m_xml.hasError()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::DTD:
            m_xml.raiseError(QStringLiteral("document type declarations are not allowed"));
            break;
        case QXmlStreamReader::StartElement:
            sawRoot = true;
            ReadElement(Key(), 0);
            break;
        default:
            break;
        }
    }
    if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !sawRoot) {
        m_map.clear();
        return true;
    }
    if (m_xml.hasError()) {
        m_error = QStringLiteral("line %1, column %2: %3")
                      .arg(m_xml.lineNumber())
                      .arg(m_xml.columnNumber())
                      .arg(m_xml.errorString());
        return false;
    }
    return true;
}

// Reads the element at the reader's position up to its end tag, storing the value of an
// element with a type under key. The attributes are read before the children: the reader
// reuses their storage for every element.
void CFxXmlSettingsReader::ReadElement(const Key& key, int depth) {
    if (depth > kMaxDepth || key.names > kMaxDepth) {
        m_xml.raiseError(
            QStringLiteral("elements or keys are nested more than %1 levels deep").arg(kMaxDepth));
        return;
    }
    bool isList = false;
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const bool hasType = attributes.hasAttribute(kXmlType);
        const int type = hasType ? TypeOfName(attributes.value(kXmlType)) : int(QMetaType::UnknownType);
        isList = hasType && IsListType(type);
        if (hasType && !isList)
            Store(key, ConvertText(type, attributes.value(kXmlValue)));
    }
    ReadChildren(key, depth);
    if (isList)
        Store(key, ListItems(key));
}

void CFxXmlSettingsReader::ReadChildren(const Key& key, int depth) {
    while (m_xml.readNextStartElement()) {
        const QString name = m_xml.attributes().value(kXmlName).toString();
        Key child = key;
        if (!CheckName(key, name, child.names))
            return;
        m_spellings.Descend(child.folded, child.spelt, name);
        ReadElement(child, depth + 1);
    }
}

namespace {
int CountNames(const QString& path) {
    int names = 0;
    bool inName = false;
    for (const QChar c : path) {
        const bool separator = c == kKeySeparator.at(0);
        names += !separator && !inName;
        inName = !separator;
    }
    return names;
}
} // namespace

// Checks a name before it is split and recorded: the index keeps one entry per prefix of a
// key, so a long name of many components would otherwise take memory of the square of its
// length. names is the key level count to extend.
bool CFxXmlSettingsReader::CheckName(const Key& parent, const QString& name, int& names) {
    if (name.size() > kMaxNameLength) {
        m_xml.raiseError(QStringLiteral("a name is longer than %1 characters").arg(kMaxNameLength));
        return false;
    }
    const int added = CountNames(name);
    names += added;
    if (names > kMaxDepth) {
        m_xml.raiseError(QStringLiteral("keys are nested more than %1 levels deep").arg(kMaxDepth));
        return false;
    }
    const int length = parent.spelt.size() + 1 + name.size();
    if (length > kMaxKeyLength) {
        m_xml.raiseError(QStringLiteral("a key is longer than %1 characters").arg(kMaxKeyLength));
        return false;
    }
    m_keyCharacters += qint64(length) * qMax(added, 1);
    if (m_keyCharacters > kMaxKeyCharacters) {
        m_xml.raiseError(QStringLiteral("the keys take more than %1 characters").arg(kMaxKeyCharacters));
        return false;
    }
    return true;
}

// The values stored under key/list_element_0, key/list_element_1 and so on, up to the first
// missing one. Taking the items from the keys keeps the list and its item keys in agreement,
// whatever order or duplicates the file holds, so that writing the list back changes neither.
QVariantList CFxXmlSettingsReader::ListItems(const Key& key) const {
    QVariantList items;
    for (;;) {
        const QString folded =
            key.folded + kKeySeparator + kXmlListElementPrefix + QString::number(items.size());
        const QString spelt = m_spellings.Spelling(folded);
        auto it = spelt.isEmpty() ? m_map.constEnd() : m_map.constFind(spelt);
        if (it == m_map.constEnd())
            return items;
        items.append(it.value());
    }
}

void CFxXmlSettingsReader::Store(const Key& key, const QVariant& value) {
    if (!key.spelt.isEmpty() && !m_xml.hasError())
        m_map.insert(key.spelt, value);
}
