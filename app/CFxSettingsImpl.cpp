#include "CFxSettingsImpl.h"

#include "FxSettingsLiterals.h"
#include "FxXmlSettingsFormat.h"

#include <QFile>

#include <algorithm>

namespace {
CFxSettingsImpl::PathRule g_pathRule = nullptr;

std::vector<QString> ToVector(const QStringList& list) {
    return std::vector<QString>(list.begin(), list.end());
}

bool ContainsName(const QStringList& names, const QString& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& each) { return each.compare(name, Qt::CaseInsensitive) == 0; });
}
} // namespace

void CFxSettingsImpl::SetPathRule(PathRule rule) {
    g_pathRule = rule;
}

CFxSettingsImpl::CFxSettingsImpl(std::int32_t kind, const QString& profileName, bool copy)
    : m_kind(kind), m_profileName(profileName), m_copy(copy) {}

// An owner that forgets the last Close would otherwise lose the pending changes.
CFxSettingsImpl::~CFxSettingsImpl() {
    if (m_reader) {
        qWarning("Settings store %s destroyed while open; closing it", qUtf8Printable(m_reader->fileName()));
        m_openCount = 1;
        Close();
    }
}

QString CFxSettingsImpl::FilePath() const {
    const QString path = g_pathRule ? g_pathRule(m_kind, m_profileName, m_copy) : QString();
    return path.isEmpty() ? m_profileName : path;
}

void CFxSettingsImpl::Open() {
    if (m_openCount++ > 0)
        return;
    const QString path = FilePath();
    m_reader = new QSettings(path, RegisterXmlSettingsFormat());
    m_status = m_reader->status();
    if (m_status == QSettings::FormatError)
        KeepMalformedFile(path);
    RebuildSpellings();
}

void CFxSettingsImpl::Close() {
    if (m_openCount <= 0) {
        qWarning("Settings store %s closed more often than opened", qUtf8Printable(m_profileName));
        return;
    }
    if (--m_openCount > 0)
        return;
    m_reader->sync();
    if (m_status == QSettings::NoError && m_reader->status() != QSettings::NoError) {
        m_status = m_reader->status();
        qWarning("Settings file %s could not be written; the previous file is unchanged",
                 qUtf8Printable(m_reader->fileName()));
    }
    delete m_reader;
    m_reader = nullptr;
    m_spellings.Clear();
}

// The malformed file stays in place until the next successful write replaces it; a copy
// beside it keeps its content for the user after that.
void CFxSettingsImpl::KeepMalformedFile(const QString& path) const {
    const QString keptPath = path + QStringLiteral(".bad");
    QFile::remove(keptPath);
    if (QFile::copy(path, keptPath))
        qWarning("Settings file %s is malformed and reads as empty; a copy is kept as %s",
                 qUtf8Printable(path), qUtf8Printable(keptPath));
    else
        qWarning("Settings file %s is malformed and reads as empty; no copy could be kept",
                 qUtf8Printable(path));
}

void CFxSettingsImpl::RebuildSpellings() {
    m_spellings.Clear();
    for (const QString& key : m_reader->allKeys())
        m_spellings.Add(key);
}

QString CFxSettingsImpl::Resolve(const QString& group, const QString& key) const {
    return m_spellings.Resolve(CFxSettingsKeyIndex::Join(group, key));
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
    return m_reader->value(Resolve(group, key));
}

void CFxSettingsImpl::SetValue(const QString& group, const QString& key, const QVariant& value) {
    if (!CheckOpen("writing"))
        return;
    const QString resolved = Resolve(group, key);
    if (resolved.isEmpty())
        return;
    m_reader->setValue(resolved, value);
    m_spellings.Add(resolved);
}

bool CFxSettingsImpl::HasGroup(const QString& path) const {
    if (!m_reader)
        return false;
    const QString normalized = CFxSettingsKeyIndex::Join(path, QString());
    const int slash = normalized.lastIndexOf(kKeySeparator);
    if (slash < 0)
        return ContainsName(m_reader->childGroups(), normalized);
    return HasChildGroup(normalized.left(slash), normalized.mid(slash + 1));
}

bool CFxSettingsImpl::HasChildGroup(const QString& group, const QString& child) const {
    return m_reader && !child.isEmpty() && ContainsName(Children(group, true), child);
}

bool CFxSettingsImpl::Contains(const QString& group, const QString& key) const {
    return CheckOpen("Contains") && m_reader->contains(Resolve(group, key));
}

std::vector<QString> CFxSettingsImpl::GetChildGroups(const QString& group) const {
    return CheckOpen("GetChildGroups") ? ToVector(Children(group, true)) : std::vector<QString>();
}

std::vector<QString> CFxSettingsImpl::GetChildKeys(const QString& group) const {
    return CheckOpen("GetChildKeys") ? ToVector(Children(group, false)) : std::vector<QString>();
}

std::int32_t CFxSettingsImpl::GetInt(const QString& group, const QString& key) const {
    return Value(group, key).toInt();
}

double CFxSettingsImpl::GetDouble(const QString& group, const QString& key) const {
    return Value(group, key).toDouble();
}

QString CFxSettingsImpl::GetString(const QString& group, const QString& key) const {
    return Value(group, key).toString();
}

QByteArray CFxSettingsImpl::GetBytes(const QString& group, const QString& key) const {
    return Value(group, key).toByteArray();
}

std::vector<QString> CFxSettingsImpl::GetStrings(const QString& group,
                                                 const std::vector<QString>& keys) const {
    std::vector<QString> values;
    values.reserve(keys.size());
    for (const QString& key : keys)
        values.push_back(GetString(group, key));
    return values;
}

// Keys without a matching value are stored as empty text.
void CFxSettingsImpl::SetStrings(const QString& group, const std::vector<QString>& keys,
                                 const std::vector<QString>& values) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        SetString(group, keys[i], i < values.size() ? values[i] : QString());
}

void CFxSettingsImpl::SetBytes(const QString& group, const QString& key, const QByteArray& value) {
    SetValue(group, key, value);
}

void CFxSettingsImpl::SetString(const QString& group, const QString& key, const QString& value) {
    SetValue(group, key, value);
}

void CFxSettingsImpl::SetDouble(const QString& group, const QString& key, double value) {
    SetValue(group, key, value);
}

void CFxSettingsImpl::SetUInt64(const QString& group, const QString& key, std::uint64_t value) {
    SetValue(group, key, QVariant::fromValue<qulonglong>(value));
}

void CFxSettingsImpl::SetInt(const QString& group, const QString& key, std::int32_t value) {
    SetValue(group, key, QVariant::fromValue<int>(value));
}

void CFxSettingsImpl::RemoveKey(const QString& group, const QString& key) {
    if (!CheckOpen("RemoveKey"))
        return;
    const QString resolved = Resolve(group, key);
    m_reader->remove(resolved);
    m_spellings.RemoveBelow(resolved);
}

void CFxSettingsImpl::RemoveGroup(const QString& group) {
    if (!CheckOpen("RemoveGroup"))
        return;
    const QString resolved = Resolve(group, QString());
    for (bool groups : {false, true}) {
        for (const QString& child : Children(resolved, groups)) {
            const QString path = CFxSettingsKeyIndex::Join(resolved, child);
            m_reader->remove(path);
            m_spellings.RemoveBelow(path);
        }
    }
}

bool CFxSettingsImpl::GetBool(const QString& group, const QString& key) const {
    return GetInt(group, key) != 0;
}

std::int16_t CFxSettingsImpl::GetShort(const QString& group, const QString& key) const {
    return static_cast<std::int16_t>(GetInt(group, key));
}

std::int8_t CFxSettingsImpl::GetChar(const QString& group, const QString& key) const {
    return static_cast<std::int8_t>(GetInt(group, key));
}

std::uint32_t CFxSettingsImpl::GetUInt(const QString& group, const QString& key) const {
    return static_cast<std::uint32_t>(GetInt(group, key));
}

std::uint64_t CFxSettingsImpl::GetUInt64(const QString& group, const QString& key) const {
    return Value(group, key).toULongLong();
}

bool CFxSettingsImpl::IsEmpty() {
    const bool wasOpen = IsOpen();
    if (!wasOpen)
        Open();
    const bool empty = m_reader->allKeys().isEmpty();
    if (!wasOpen)
        Close();
    return empty;
}

void CFxSettingsImpl::SetBool(const QString& group, const QString& key, std::int32_t value) {
    SetInt(group, key, value);
}

void CFxSettingsImpl::SetLong(const QString& group, const QString& key, std::int32_t value) {
    SetInt(group, key, value);
}
