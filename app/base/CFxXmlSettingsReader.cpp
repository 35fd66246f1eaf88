#include "CFxXmlSettingsReader.h"

#include "CFxXmlSettingsScanner.h"
#include "FxXmlDocument.h"
#include "FxSettingsLiterals.h"

#include <QBuffer>

#include <algorithm>
#include <limits>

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

QVariant CFxXmlSettingsReader::ConvertText(int type, const QString& text, bool* converted) {
    return ConvertText(type, QStringRef(&text), converted);
}

// The common types are converted here directly, exactly as the variant conversion would do it
// (an integer keeps the low bits of a wider number, text that does not convert gives zero); the
// others go through the variant conversion.
QVariant CFxXmlSettingsReader::ConvertText(int type, const QStringRef& text, bool* converted) {
    bool ok = true;
    QVariant value;
    switch (type) {
    case QMetaType::UnknownType:
        ok = false;
        break;
    case QMetaType::QString:
        value = text.toString();
        break;
    case QMetaType::QByteArray:
        value = QByteArray::fromBase64(text.toLatin1());
        break;
    case QMetaType::Int: {
        const qlonglong number = text.toLongLong(&ok);
        value = ok ? QVariant(int(number)) : QVariant(type, nullptr);
        ok = ok && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
        break;
    }
    case QMetaType::LongLong: {
        const qlonglong number = text.toLongLong(&ok);
        value = ok ? QVariant(number) : QVariant(type, nullptr);
        break;
    }
    case QMetaType::Double: {
        const double number = text.toDouble(&ok);
        value = ok ? QVariant(number) : QVariant(type, nullptr);
        break;
    }
    default:
        value = QVariant(text.toString());
        ok = value.convert(type);
        if (!ok)
            value = QVariant(type, nullptr);
        break;
    }
    if (converted)
        *converted = ok;
    return value;
}

QString CFxXmlSettingsReader::DescribeBadValue(const BadValue& bad) {
    constexpr int kShown = kMaxBadValueText - 1;
    QString text = bad.text.left(kShown);
    for (QChar& c : text)
        if (!c.isPrint())
            c = QLatin1Char('?');
    if (bad.text.size() > kShown)
        text += QStringLiteral("...");
    const QString place = bad.line > 0 ? QStringLiteral("line %1: ").arg(bad.line) : QString();
    return bad.type.isEmpty() || TypeOfName(bad.type) == QMetaType::UnknownType
               ? QStringLiteral("%1the value \"%2\" of %3 has no known type (\"%4\")")
                     .arg(place, text, bad.key, bad.type.left(kShown))
               : QStringLiteral("%1the value \"%2\" of %3 does not convert to %4")
                     .arg(place, text, bad.key, bad.type);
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

namespace {
// "line L, column C" of a byte offset, the column counted in characters as an editor shows it.
QString PlaceOf(const QByteArray& bytes, int offset, int& line) {
    // (A negative start would search from the end.)
    const int lineStart = offset > 0 ? bytes.lastIndexOf('\n', offset - 1) + 1 : 0;
    line = 1 + int(std::count(bytes.constBegin(), bytes.constBegin() + lineStart, '\n'));
    const int column = 1 + QString::fromUtf8(bytes.constData() + lineStart, offset - lineStart).size();
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}
} // namespace

bool CFxXmlSettingsReader::Read(QIODevice& device) {
    QByteArray bytes;
    if (!ReadBounded(device, bytes)) {
        m_map.clear();
        m_error = QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileSize);
        return false;
    }
    return Read(bytes);
}

bool CFxXmlSettingsReader::Read(const QByteArray& bytes) {
    m_map.clear();
    ResetSpellings();
    m_error.clear();
    m_errorLine = 0;
    m_keyCharacters = 0;
    m_typeNames.clear();
    m_sawRoot = false;
    m_badValues.clear();
    if (s_fastPath && ReadPlain(bytes))
        return true;
    // The XML reader refuses a whole block of text around a byte that is not UTF-8 and names the
    // block's start as the place: the text before the byte is read instead, and the byte's own
    // place is named unless that text holds an earlier fault.
    const int valid = CFxXmlSettingsScanner::ValidUtf8Length(bytes);
    QBuffer buffer;
    buffer.setData(valid < bytes.size() ? bytes.left(valid) : bytes);
    buffer.open(QIODevice::ReadOnly);
    m_xml.setDevice(&buffer);
    m_xml.setNamespaceProcessing(false);
    bool read = ReadXml();
    const bool endedEarly = m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    m_xml.setDevice(nullptr);
    if (valid < bytes.size() && (read || endedEarly)) {
        m_error = PlaceOf(bytes, valid, m_errorLine) + QStringLiteral(": a byte that is not UTF-8 text");
        read = false;
    }
    return read;
}

namespace {
bool IsSpoilt(const QString& text) {
    return text.contains(QChar::ReplacementCharacter);
}

// A key whose name, or a text whose characters, hold the replacement character of a byte that was
// not UTF-8 is no longer what the file held: it is left out as a value that does not convert.
void LeaveOutSpoiltValues(QHash<QString, QVariant>& values,
                          QVector<CFxXmlSettingsReader::BadValue>* badValues) {
    constexpr int kKept = CFxXmlSettingsReader::kMaxBadValueText;
    for (auto it = values.begin(); it != values.end();) {
        const bool text = it.value().userType() == QMetaType::QString;
        if (!IsSpoilt(it.key()) && !(text && IsSpoilt(it.value().toString()))) {
            ++it;
            continue;
        }
        if (badValues)
            badValues->append({it.key(), QStringLiteral("QString"),
                               text ? it.value().toString().left(kKept) : QString(), 0});
        it = values.erase(it);
    }
}
} // namespace

QHash<QString, QVariant> CFxXmlSettingsReader::Salvage(QByteArray text, QString& firstDamage,
                                                       QVector<BadValue>* badValues) {
    CFxXmlSettingsReader reader;
    const auto keep = [&reader, badValues] {
        if (badValues)
            *badValues = reader.BadValues();
        return reader.TakeValues();
    };
    if (reader.Read(text))
        return keep();
    firstDamage = reader.ErrorString();
    QHash<QString, QVariant> beforeDamage = keep();
    // Each line left out costs a read of the whole text: a text far larger than a settings file
    // gives what came before the damage.
    if (text.size() > kMaxSalvagedSize)
        return beforeDamage;
    // A byte that is not UTF-8 becomes the replacement character, which marks the names and texts it
    // spoilt: they are left out, so that what the file held before is taken from elsewhere.
    const bool spoilt = CFxXmlSettingsScanner::ValidUtf8Length(text) < text.size();
    if (spoilt)
        text = QString::fromUtf8(text).toUtf8();
    for (int left = 0; left <= kMaxSalvagedLines; ++left) {
        if (reader.Read(text)) {
            QHash<QString, QVariant> values = keep();
            if (spoilt)
                LeaveOutSpoiltValues(values, badValues);
            return values;
        }
        const int line = reader.ErrorLine();
        int start = 0;
        for (int i = 1; i < line && start >= 0; ++i) {
            start = text.indexOf('\n', start);
            if (start >= 0)
                ++start;
        }
        const int end = start < 0 ? -1 : text.indexOf('\n', start);
        if (line <= 0 || start < 0 || end <= start)
            break;
        // The line stays as an empty one, so that later faults keep their line numbers.
        text.remove(start, end - start);
    }
    return beforeDamage;
}

bool CFxXmlSettingsReader::s_fastPath = true;

QSettings::SettingsMap CFxXmlSettingsReader::TakeMap() {
    QSettings::SettingsMap map;
    for (auto it = m_map.constBegin(); it != m_map.constEnd(); ++it)
        map.insert(it.key(), it.value());
    m_map.clear();
    return map;
}

// The whole content of the device, read without ever holding more than the size limit.
bool CFxXmlSettingsReader::ReadBounded(QIODevice& device, QByteArray& bytes) {
    if (!device.isSequential()) {
        if (device.size() - device.pos() > kMaxFileSize)
            return false;
        bytes = device.readAll();
        return true;
    }
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = device.read(chunk, sizeof chunk);
        if (got <= 0 && !device.waitForReadyRead(0))
            return true;
        if (got > 0) {
            if (bytes.size() + got > kMaxFileSize)
                return false;
            bytes.append(chunk, int(got));
        }
    }
}

// A document of the plain form the writer produces is read from the scanner's events, through
// the same steps as the XML reader's; any other document, and any limit reached, leaves it to
// the XML reader, which also gives the error.
bool CFxXmlSettingsReader::ReadPlain(const QByteArray& bytes) {
    if (CFxXmlSettingsScanner::ValidUtf8Length(bytes) != bytes.size())
        return false;
    // Decoded by its size: the conversion from a byte array alone would stop at the first NUL byte,
    // and the scanner would read a shorter document than the full reader does.
    const QString text = QString::fromUtf8(bytes.constData(), bytes.size());
    CFxXmlSettingsScanner scanner;
    if (!scanner.Scan(text, kMaxDepth) || scanner.Events().isEmpty())
        return false;
    m_xml.clear();
    m_events = &scanner.Events();
    m_current = &m_events->front();
    m_next = 1;
    m_sawRoot = true;
    ReadElement(RootKey(), 0);
    m_events = nullptr;
    m_current = nullptr;
    // A value that does not convert is named by its line, which only the full reader knows.
    if (!m_xml.hasError() && m_badValues.isEmpty())
        return true;
    m_xml.clear();
    m_map.clear();
    ResetSpellings();
    m_keyCharacters = 0;
    m_sawRoot = false;
    m_badValues.clear();
    return false;
}

bool CFxXmlSettingsReader::ReadXml() {
    bool sawRoot = false;
    while (!m_xml.atEnd() && !m_xml.hasError()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::DTD:
            m_xml.raiseError(QStringLiteral("document type declarations are not allowed"));
            break;
        case QXmlStreamReader::StartElement:
            sawRoot = m_sawRoot = true;
            ReadElement(RootKey(), 0);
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
        const auto* buffer = qobject_cast<const QBuffer*>(m_xml.device());
        m_errorLine = int(m_xml.lineNumber());
        m_error = QStringLiteral("line %1, column %2: %3")
                      .arg(m_xml.lineNumber())
                      .arg(m_xml.columnNumber())
                      .arg(FxReadableXmlMessage(m_xml.errorString(), buffer ? buffer->data() : QByteArray(),
                                                m_xml.lineNumber(), m_xml.columnNumber()));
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
    if (m_events) {
        isList = StoreValue(key, m_current->hasType, m_current->type, m_current->value);
    } else {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        isList = StoreValue(key, attributes.hasAttribute(kXmlType), attributes.value(kXmlType),
                            attributes.value(kXmlValue));
    }
    ReadChildren(key, depth);
    if (isList)
        Store(key, ListItems(key));
}

// Stores the value of an element with a type, unless it is a list; answers whether it is one.
bool CFxXmlSettingsReader::StoreValue(const Key& key, bool hasType, const QStringRef& typeName,
                                      const QStringRef& text) {
    const int type = hasType ? TypeOfName(typeName) : int(QMetaType::UnknownType);
    const bool isList = hasType && IsListType(type);
    if (!hasType || isList)
        return isList;
    bool converted = false;
    Store(key, ConvertText(type, text, &converted));
    // An element with neither type nor value is what the writer makes of a value of no type.
    const bool noValue = type == QMetaType::UnknownType && typeName.isEmpty() && text.isEmpty();
    if (!converted && !noValue && !key.spelt.isEmpty() && !m_xml.hasError()) {
        BadValue bad;
        bad.key = key.spelt;
        bad.type = typeName.toString();
        bad.text = text.left(kMaxBadValueText).toString();
        bad.line = m_events ? 0 : int(m_xml.lineNumber());
        m_badValues.append(bad);
    }
    return false;
}

// Moves to the next child element of the current one; false at the end of the current one
// (which is then passed) or on an error.
bool CFxXmlSettingsReader::NextChild() {
    if (!m_events)
        return m_xml.readNextStartElement();
    if (m_xml.hasError() || m_next >= m_events->size())
        return false;
    const CFxXmlSettingsScanner::Event& event = m_events->at(m_next++);
    if (!event.start)
        return false;
    m_current = &event;
    return true;
}

void CFxXmlSettingsReader::ReadChildren(const Key& key, int depth) {
    while (NextChild()) {
        const QString name =
            m_events ? m_current->name.toString() : m_xml.attributes().value(kXmlName).toString();
        Key child = key;
        if (!CheckName(key, name, child.names))
            return;
        Descend(child, name);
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

// Checks a name before it is split and recorded, so that a long name of many components is
// refused before it costs anything. names is the key level count to extend.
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
    m_keyCharacters += length;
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
        const SpellingNode* item =
            key.node->children.value(kXmlListElementPrefix + QString::number(items.size()));
        auto it = item ? m_map.constFind(key.spelt + kKeySeparator + item->name) : m_map.constEnd();
        if (it == m_map.constEnd())
            return items;
        items.append(it.value());
    }
}

void CFxXmlSettingsReader::ResetSpellings() {
    m_nodes.clear();
    m_root.children.clear();
}

CFxXmlSettingsReader::Key CFxXmlSettingsReader::RootKey() {
    Key key;
    key.node = &m_root;
    return key;
}

// The node of a name below parent, made with this spelling when the name is new.
CFxXmlSettingsReader::SpellingNode* CFxXmlSettingsReader::Child(SpellingNode* parent, const QString& name) {
    SpellingNode*& child = parent->children[name.toCaseFolded()];
    if (!child) {
        m_nodes.emplace_back();
        child = &m_nodes.back();
        child->name = name;
    }
    return child;
}

// Extends the key by the names of a "/"-separated relative path, each spelt as first met.
void CFxXmlSettingsReader::Descend(Key& key, const QString& names) {
    const auto extend = [&](const QString& name) {
        key.node = Child(key.node, name);
        if (!key.spelt.isEmpty())
            key.spelt += kKeySeparator;
        key.spelt += key.node->name;
    };
    if (!names.contains(kKeySeparator.at(0))) {
        if (!names.isEmpty())
            extend(names);
        return;
    }
    for (const QStringRef& part : names.splitRef(kKeySeparator, Qt::SkipEmptyParts))
        extend(part.toString());
}

void CFxXmlSettingsReader::Store(const Key& key, const QVariant& value) {
    if (!key.spelt.isEmpty() && !m_xml.hasError())
        m_map.insert(key.spelt, value);
}
