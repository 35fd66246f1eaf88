/*
 * Keeps one settings store in an XML file behind QSettings, with values addressed by a group path
 * and a key whose spelling may differ from the stored one. Calls go between Open and Close, which
 * count their nesting: the first Open loads the file and the last Close writes pending changes and
 * frees the reader. Typed getters go through Value and typed setters through SetValue, and both
 * try the name as given before asking the spelling index for the stored form. A malformed file is
 * copied aside on opening, and the settings readable before the damage are put back into the
 * store.
 */
#include "CFxSettingsImpl.h"

#include "CFxXmlSettingsReader.h"
#include "FxSettingsLiterals.h"
#include "FxXmlSettingsFormat.h"

#include "OdGePoint3d.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

namespace {
// Shared by all stores and consulted by FilePath, so it has to be set before the first Open that
// depends on it; a store already open keeps the file it was opened with.
CFxSettingsImpl::PathRule g_pathRule = nullptr;

std::vector<CFxString> ToVector(const QStringList& list) {
    return std::vector<CFxString>(list.begin(), list.end());
}

// A point written as two or three comma-separated decimal coordinates; anything else is the
// origin.
OdGePoint3d ParsePoint(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 3)
        return OdGePoint3d::kOrigin;
    // A missing third coordinate stays 0, so "1.5, 2" gives (1.5, 2, 0). One bad part discards the
    // whole point: "1,2,x" is the origin, not (1, 2, 0).
    double coordinates[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        coordinates[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return OdGePoint3d::kOrigin;
    }
    return OdGePoint3d(coordinates[0], coordinates[1], coordinates[2]);
}

// The length of the longest prefix of text that is well-formed UTF-8.
int ValidUtf8Length(const QByteArray& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
    const int size = text.size();
    int i = 0;
    while (i < size) {
        // The lead byte fixes the sequence length and supplies the top bits of the code point.
        // Length 0 marks a byte that can't start a sequence: a stray continuation byte, 0xC0,
        // 0xC1, or anything above 0xF4.
        const unsigned char lead = bytes[i];
        int length = 1;
        unsigned int code = lead;
        if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, code = lead & 0x07;
        else if (lead >= 0xE0)
            length = lead <= 0xEF ? 3 : 0, code = lead & 0x0F;
        else if (lead >= 0xC2)
            length = 2, code = lead & 0x1F;
        else if (lead >= 0x80)
            length = 0;
        // A sequence cut off by the end of the text is left out whole, so the result never splits
        // a character.
        if (length == 0 || i + length > size)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return i;
            // Each continuation byte adds six bits. E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Smallest code point allowed for each length, indexed by length. It rejects overlong
        // forms: E0 80 AF decodes to 0x2F, below the 0x800 a three-byte sequence needs. Surrogates
        // and values above 0x10FFFF are refused in the same test.
        const unsigned int least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return size;
}

bool ContainsName(const QStringList& names, const QString& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& each) { return each.compare(name, Qt::CaseInsensitive) == 0; });
}
} // namespace

void CFxSettingsImpl::SetPathRule(PathRule rule) {
    g_pathRule = rule;
}

CFxSettingsImpl::CFxSettingsImpl(std::int32_t kind, const CFxString& profileName, bool copy)
    : m_kind(kind), m_profileName(profileName), m_copy(copy) {}

// An owner that forgets the last Close would otherwise lose the pending changes.
CFxSettingsImpl::~CFxSettingsImpl() {
    if (m_reader) {
        qWarning("Settings store %s destroyed while open; closing it", qUtf8Printable(m_reader->fileName()));
        // Drops any nested opens still counted, so that this single Close reaches zero and really
        // writes and frees the reader.
        m_openCount = 1;
        Close();
    }
}

// Without a rule, or when the rule returns an empty path, the profile name itself serves as the
// file path.
QString CFxSettingsImpl::FilePath() const {
    const QString path = g_pathRule ? g_pathRule(m_kind, m_profileName, m_copy) : QString();
    return path.isEmpty() ? m_profileName.toQString() : path;
}

void CFxSettingsImpl::Open() {
    // Only the outermost Open creates the reader; nested ones just raise the count and share it.
    if (m_openCount++ > 0)
        return;
    const QString path = FilePath();
    m_reader = new QSettings(path, RegisterXmlSettingsFormat());
    // Write through a temporary file renamed over the old one, so that a failed or interrupted
    // write leaves the previous file whole.
    m_reader->setAtomicSyncRequired(true);
    m_status = m_reader->status();
    if (m_status == QSettings::FormatError) {
        // The copy is made first, while the damaged file is still untouched; the restored keys
        // become pending changes that later replace it.
        KeepMalformedFile(path);
        KeepReadablePart(path);
    }
}

void CFxSettingsImpl::Close() {
    if (m_openCount <= 0) {
        qWarning("Settings store %s closed more often than opened", qUtf8Printable(m_profileName));
        return;
    }
    // After Open, Open, Close the count is 1 and the store stays usable; nothing is written until
    // the matching second Close.
    if (--m_openCount > 0)
        return;
    // Synced explicitly because the status can still be read afterwards; a failure while the
    // reader is being deleted would go unseen.
    m_reader->sync();
    // Only a store that opened without error is checked here, so an error already met on opening
    // isn't reported as a failed write.
    if (m_status == QSettings::NoError && m_reader->status() != QSettings::NoError) {
        m_status = m_reader->status();
        qWarning("Settings file %s could not be written; the previous file is unchanged",
                 qUtf8Printable(m_reader->fileName()));
    }
    delete m_reader;
    m_reader = nullptr;
    // The index describes the file just closed. The next Open may load other content, so it has to
    // be rebuilt from that.
    m_spellings.Clear();
    m_spellingsBuilt = false;
}

// The malformed file stays in place until the next successful write replaces it; a copy
// beside it keeps its content for the user after that.
void CFxSettingsImpl::KeepMalformedFile(const QString& path) const {
    const QString keptPath = path + QStringLiteral(".bad");
    // QFile::copy doesn't overwrite an existing file, so the earlier copy has to go first. Only
    // the latest malformed file is kept.
    QFile::remove(keptPath);
    if (QFile::copy(path, keptPath))
        qWarning("Settings file %s is malformed; a copy is kept as %s", qUtf8Printable(path),
                 qUtf8Printable(keptPath));
    else
        qWarning("Settings file %s is malformed; no copy could be kept", qUtf8Printable(path));
}

// The settings library drops the whole file when it is malformed; the keys read before the
// damage are put back so that a damaged tail costs the user only what it held. They are
// written out, without the damaged part, by the next write.
void CFxSettingsImpl::KeepReadablePart(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > CFxXmlSettingsReader::kMaxFileSize)
        return;
    // The XML reader refuses a whole block of text around an invalid byte, so the text is cut
    // at the first one first.
    QByteArray text = file.readAll();
    // Cut before the buffer is opened, since QBuffer works directly on this array and doesn't copy
    // it.
    text.truncate(ValidUtf8Length(text));
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    CFxXmlSettingsReader reader;
    reader.Read(buffer);
    const QSettings::SettingsMap kept = reader.TakeMap();
    // Written straight to the reader rather than through SetValue: the spelling index isn't built
    // yet during Open and will pick these keys up from allKeys.
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
        m_reader->setValue(it.key(), it.value());
    qWarning("Settings file %s: %d settings read before the damage are kept", qUtf8Printable(path),
             int(kept.size()));
}

// Built on the first name that is not found as given, and kept up to date from then on.
const CFxSettingsKeyIndex& CFxSettingsImpl::Spellings() const {
    if (!m_spellingsBuilt) {
        m_spellings.Clear();
        for (const QString& key : m_reader->allKeys())
            m_spellings.Add(key);
        m_spellingsBuilt = true;
    }
    return m_spellings;
}

// A key that exists as given is its own spelling; any other takes the spelling of the longest
// known prefix.
QString CFxSettingsImpl::Resolve(const QString& group, const QString& key) const {
    const QString joined = CFxSettingsKeyIndex::Join(group, key);
    // An empty path means the root and is returned as is. contains answers for keys only, so a
    // path that names just a group goes on to the index.
    if (joined.isEmpty() || m_reader->contains(joined))
        return joined;
    return Spellings().Resolve(joined);
}

bool CFxSettingsImpl::CheckOpen(const char* operation) const {
    if (m_reader)
        return true;
    qWarning("Settings store %s: %s on a closed store is ignored", qUtf8Printable(m_profileName), operation);
    return false;
}

// Child groups (or keys) of a group, spelt as stored, in ascending order.
QStringList CFxSettingsImpl::Children(const QString& group, bool groups) const {
    const QString resolved = Resolve(group, QString());
    // beginGroup changes the prefix of every later call on the shared reader, so it must be paired
    // with endGroup before returning; the other methods pass full paths. The root needs neither.
    if (!resolved.isEmpty())
        m_reader->beginGroup(resolved);
    const QStringList names = groups ? m_reader->childGroups() : m_reader->childKeys();
    if (!resolved.isEmpty())
        m_reader->endGroup();
    return names;
}

QVariant CFxSettingsImpl::Value(const QString& group, const QString& key) const {
    if (!CheckOpen("reading"))
        return QVariant();
    const QString joined = CFxSettingsKeyIndex::Join(group, key);
    if (joined.isEmpty())
        return QVariant();
    // The exact name is tried first, so a hit doesn't cost building the index. A key found under
    // neither spelling gives an invalid QVariant, which the typed getters turn into 0 or empty.
    const QVariant exact = m_reader->value(joined);
    return exact.isValid() ? exact : m_reader->value(Spellings().Resolve(joined));
}

void CFxSettingsImpl::SetValue(const QString& group, const QString& key, const QVariant& value) {
    if (!CheckOpen("writing"))
        return;
    // Writing under a different letter case updates the entry already stored instead of adding a
    // second one beside it.
    const QString resolved = Resolve(group, key);
    if (resolved.isEmpty())
        return;
    m_reader->setValue(resolved, value);
    // An index not built yet needs no update, as building it reads all keys, this one included.
    if (m_spellingsBuilt)
        m_spellings.Add(resolved);
}

// Splits the path at its last separator: "A/B/C" asks whether "A/B" has a child "C", and a path
// without one is looked up among the root groups. A closed store answers false without a warning.
bool CFxSettingsImpl::HasGroup(const CFxString& path) const {
    if (!m_reader)
        return false;
    const QString normalized = CFxSettingsKeyIndex::Join(path, QString());
    const int slash = normalized.lastIndexOf(kKeySeparator);
    if (slash < 0)
        return ContainsName(m_reader->childGroups(), normalized);
    return HasChildGroup(normalized.left(slash), normalized.mid(slash + 1));
}

// The child must be a single name, since it is compared with names one level below the group,
// ignoring case.
bool CFxSettingsImpl::HasChildGroup(const CFxString& group, const CFxString& child) const {
    return m_reader && !child.isEmpty() && ContainsName(Children(group, true), child);
}

bool CFxSettingsImpl::Contains(const CFxString& group, const CFxString& key) const {
    return CheckOpen("Contains") && m_reader->contains(Resolve(group, key));
}

std::vector<CFxString> CFxSettingsImpl::GetChildGroups(const CFxString& group) const {
    return CheckOpen("GetChildGroups") ? ToVector(Children(group, true)) : std::vector<CFxString>();
}

std::vector<CFxString> CFxSettingsImpl::GetChildKeys(const CFxString& group) const {
    return CheckOpen("GetChildKeys") ? ToVector(Children(group, false)) : std::vector<CFxString>();
}

// An absent key and text that isn't a whole number both read as 0; Contains tells an absent key
// apart.
std::int32_t CFxSettingsImpl::GetInt(const CFxString& group, const CFxString& key) const {
    return Value(group, key).toInt();
}

double CFxSettingsImpl::GetDouble(const CFxString& group, const CFxString& key) const {
    return Value(group, key).toDouble();
}

CFxString CFxSettingsImpl::GetString(const CFxString& group, const CFxString& key) const {
    return Value(group, key).toString();
}

QByteArray CFxSettingsImpl::GetBytes(const CFxString& group, const CFxString& key) const {
    return Value(group, key).toByteArray();
}

// The result has one entry per key, in the same order, with empty text for absent keys.
std::vector<CFxString> CFxSettingsImpl::GetStrings(const CFxString& group,
                                                   const std::vector<CFxString>& keys) const {
    std::vector<CFxString> values;
    values.reserve(keys.size());
    for (const CFxString& key : keys)
        values.push_back(GetString(group, key));
    return values;
}

// Keys without a matching value are stored as empty text.
void CFxSettingsImpl::SetStrings(const CFxString& group, const std::vector<CFxString>& keys,
                                 const std::vector<CFxString>& values) {
    // Pairs are matched by position, and values beyond the last key are ignored.
    for (std::size_t i = 0; i < keys.size(); ++i)
        SetString(group, keys[i], i < values.size() ? values[i] : CFxString());
}

void CFxSettingsImpl::SetBytes(const CFxString& group, const CFxString& key, const QByteArray& value) {
    SetValue(group, key, value);
}

void CFxSettingsImpl::SetString(const CFxString& group, const CFxString& key, const CFxString& value) {
    SetValue(group, key, value.toQString());
}

void CFxSettingsImpl::SetDouble(const CFxString& group, const CFxString& key, double value) {
    SetValue(group, key, value);
}

// Converted to qulonglong explicitly because std::uint64_t may be another type of the same width,
// which QVariant doesn't take directly.
void CFxSettingsImpl::SetUInt64(const CFxString& group, const CFxString& key, std::uint64_t value) {
    SetValue(group, key, QVariant::fromValue<qulonglong>(value));
}

void CFxSettingsImpl::SetInt(const CFxString& group, const CFxString& key, std::int32_t value) {
    SetValue(group, key, QVariant::fromValue<int>(value));
}

void CFxSettingsImpl::RemoveKey(const CFxString& group, const CFxString& key) {
    if (!CheckOpen("RemoveKey"))
        return;
    const QString resolved = Resolve(group, key);
    m_reader->remove(resolved);
    // QSettings::remove also deletes everything beneath the key, so the index drops the same
    // entries.
    m_spellings.RemoveBelow(resolved);
}

void CFxSettingsImpl::RemoveGroup(const CFxString& group) {
    if (!CheckOpen("RemoveGroup"))
        return;
    const QString resolved = Resolve(group, QString());
    // Children are removed one at a time, keys before subgroups, so a value stored at the group's
    // own path survives: with "A/B" and "A/B/C" both set, removing group "A/B" leaves "A/B".
    // Children returns a separate list, so removing during the loop is harmless.
    for (bool groups : {false, true}) {
        for (const QString& child : Children(resolved, groups)) {
            const QString path = CFxSettingsKeyIndex::Join(resolved, child);
            m_reader->remove(path);
            m_spellings.RemoveBelow(path);
        }
    }
}

bool CFxSettingsImpl::GetBool(const CFxString& group, const CFxString& key) const {
    return GetInt(group, key) != 0;
}

std::int16_t CFxSettingsImpl::GetShort(const CFxString& group, const CFxString& key) const {
    return static_cast<std::int16_t>(GetInt(group, key));
}

std::int8_t CFxSettingsImpl::GetChar(const CFxString& group, const CFxString& key) const {
    return static_cast<std::int8_t>(GetInt(group, key));
}

std::uint32_t CFxSettingsImpl::GetUInt(const CFxString& group, const CFxString& key) const {
    return static_cast<std::uint32_t>(GetInt(group, key));
}

// Converted straight from the stored value rather than through GetInt, so 5000000000 comes back
// whole.
std::uint64_t CFxSettingsImpl::GetUInt64(const CFxString& group, const CFxString& key) const {
    return Value(group, key).toULongLong();
}

OdString CFxSettingsImpl::GetOdString(const CFxString& group, const CFxString& key) const {
    return GetString(group, key).toOdString();
}

// A closed store is opened just for the question and closed again, with all that Open and Close
// do, including the handling of a malformed file; a store already open is left open.
bool CFxSettingsImpl::IsEmpty() {
    const bool wasOpen = IsOpen();
    if (!wasOpen)
        Open();
    const bool empty = m_reader->allKeys().isEmpty();
    if (!wasOpen)
        Close();
    return empty;
}

// The number is stored as given, not reduced to 0 or 1: a 2 stays 2, and GetBool reads it as true.
void CFxSettingsImpl::SetBool(const CFxString& group, const CFxString& key, std::int32_t value) {
    SetInt(group, key, value);
}

void CFxSettingsImpl::SetLong(const CFxString& group, const CFxString& key, std::int32_t value) {
    SetInt(group, key, value);
}

// A third coordinate is parsed and then dropped, so "1,2,3" gives (1, 2), but an unreadable one
// still turns the result into the origin.
OdGePoint2d CFxSettingsImpl::GetPoint(const CFxString& group, const CFxString& key) const {
    const OdGePoint3d point = ParsePoint(GetString(group, key));
    return OdGePoint2d(point.x, point.y);
}
