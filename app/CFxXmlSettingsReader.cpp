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

QVariant CFxXmlSettingsReader::ConvertText(const QString& typeName, const QString& text) {
    const int type = QVariant::nameToType(typeName.toLatin1().constData());
    if (!IsStorableType(type))
        return QVariant();
    if (type == QMetaType::QByteArray)
        return QByteArray::fromBase64(text.toLatin1());
    QVariant value(text);
    if (type == QMetaType::QString || value.convert(type))
        return value;
    return QVariant(type, nullptr);
}

bool CFxXmlSettingsReader::Read(QIODevice& device) {
    m_map.clear();
    m_spellings.Clear();
    m_error.clear();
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
            ReadElement(Key(), m_xml.attributes(), 0, nullptr);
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
        m_map.clear();
        return false;
    }
    return true;
}

// Reads the element at the reader's position up to its end tag. Returns true, with the value
// in *value when asked, when the element is a value.
bool CFxXmlSettingsReader::ReadElement(const Key& key, const QXmlStreamAttributes& attributes, int depth,
                                       QVariant* value) {
    if (depth > kMaxDepth) {
        m_xml.raiseError(QStringLiteral("elements are nested more than %1 levels deep").arg(kMaxDepth));
        return false;
    }
    if (!attributes.hasAttribute(kXmlType)) {
        ReadChildren(key, depth, nullptr);
        return false;
    }
    const QString typeName = attributes.value(kXmlType).toString();
    QVariant result;
    if (IsListType(QVariant::nameToType(typeName.toLatin1().constData()))) {
        QVariantList items;
        ReadChildren(key, depth, &items);
        result = items;
    } else {
        result = ConvertText(typeName, attributes.value(kXmlValue).toString());
        ReadChildren(key, depth, nullptr);
    }
    Store(key, result);
    if (value)
        *value = result;
    return true;
}

// Reads every child element with its key below key; the values of children that are values
// are appended to items when given.
void CFxXmlSettingsReader::ReadChildren(const Key& key, int depth, QVariantList* items) {
    while (m_xml.readNextStartElement()) {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        Key child = key;
        m_spellings.Descend(child.folded, child.spelt, attributes.value(kXmlName).toString());
        QVariant item;
        const bool isValue = ReadElement(child, attributes, depth + 1, items ? &item : nullptr);
        if (items && isValue)
            items->append(item);
    }
}

void CFxXmlSettingsReader::Store(const Key& key, const QVariant& value) {
    if (!key.spelt.isEmpty() && !m_xml.hasError())
        m_map.insert(key.spelt, value);
}
