#include "CFxSettingsImpl.h"
#include "FxSaveFile.h"

#include "CFxXmlSettingsReader.h"
#include "CFxXmlSettingsScanner.h"
#include "FxPrivateRuntimeDir.h"
#include "FxSettingsLiterals.h"
#include "FxXmlSettingsFormat.h"

#include "CFxUserIO.h"

#include "OdGePoint3d.h"
#include "FxRegularFileQt.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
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
    double coordinates[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        coordinates[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return OdGePoint3d::kOrigin;
    }
    return OdGePoint3d(coordinates[0], coordinates[1], coordinates[2]);
}

} // namespace

void CFxSettingsImpl::SetPathRule(PathRule rule) {
    g_pathRule = rule;
}

CFxSettingsImpl::CFxSettingsImpl(std::int32_t kind, const CFxString& profileName, bool copy)
    : m_kind(kind), m_profileName(profileName), m_copy(copy) {}

// An owner that forgets the last Close would otherwise lose the pending changes.
CFxSettingsImpl::~CFxSettingsImpl() {
    if (IsOpen()) {
        qWarning("Settings store %s destroyed while open; closing it", qUtf8Printable(m_path));
        m_openCount = 1;
        Close();
    }
}

QString CFxSettingsImpl::FilePath() const {
    const QString path = g_pathRule ? g_pathRule(m_kind, m_profileName, m_copy) : QString();
    return path.isEmpty() ? m_profileName.toQString() : path;
}

void CFxSettingsImpl::Open() {
    if (m_openCount++ > 0)
        return;
    m_path = FilePath();
    m_status = QSettings::NoError;
    m_syncContext = std::make_unique<QObject>();
    Load();
}

void CFxSettingsImpl::Close() {
    if (m_openCount <= 0) {
        qWarning("Settings store %s closed more often than opened", qUtf8Printable(m_profileName));
        return;
    }
    if (--m_openCount > 0)
        return;
    const bool synced = Sync();
    m_syncContext.reset();
    m_syncPending = false;
    m_changed.clear();
    m_removed.clear();
    // The settings stay while they are what the file holds, so that the next Open need not read
    // the file again unless it changed.
    m_kept = synced && m_status == QSettings::NoError;
    if (!m_kept) {
        m_values.clear();
        m_spellings.Clear();
        m_spellingsBuilt = false;
        m_groupsBuilt = false;
    }
}

namespace {
void StampOf(const QString& path, qint64& size, qint64& time) {
    const QFileInfo info(path);
    size = info.exists() ? info.size() : -1;
    time = info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
}
} // namespace

QString CFxSettingsImpl::LastGoodCopyPath(const QString& path) {
    return path + QStringLiteral(".good");
}

QString CFxSettingsImpl::DamagedCopyPath(const QString& path) {
    return path + QStringLiteral(".bad");
}

// Reads the file into the store. A malformed file is kept beside itself as "<file>.bad"; what it
// still gives stays, and what it no longer gives is taken from its last good copy, so that the
// next write repairs it without putting defaults over the person's settings. A missing file is
// rebuilt from its last good copy or, for a main file, from its restore point.
void CFxSettingsImpl::Load() {
    const bool kept = m_kept && m_path == m_keptPath;
    m_kept = false;
    m_keptPath = m_path;
    if (kept) {
        qint64 size = 0, time = 0;
        StampOf(m_path, size, time);
        if (size == m_fileSize && time == m_fileTime)
            return;
    }
    m_values.clear();
    m_spellings.Clear();
    m_spellingsBuilt = false;
    m_groupsBuilt = false;
    m_changed.clear();
    m_removed.clear();
    StampOf(m_path, m_fileSize, m_fileTime);
    if (!QFileInfo::exists(m_path)) {
        RestoreMissingFile();
        return;
    }
    QByteArray text;
    if (!ReadFile(m_values, true, &text))
        return;
    if (m_status != QSettings::FormatError) {
        KeepLastGoodCopy(text);
        return;
    }
    const int filled = FillFromLastGoodCopy();
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        m_changed.insert(it.key(), it.value());
    const QString taken =
        filled == 1 ? QStringLiteral("; 1 setting it no longer gives is taken from its last good copy")
        : filled > 1
            ? QStringLiteral("; %1 settings it no longer gives are taken from its last good copy").arg(filled)
            : QString();
    QString damage = m_damage;
    while (damage.endsWith(QLatin1Char('.')))
        damage.chop(1);
    Notice(QStringLiteral("Settings file %1 is damaged at %2; it is kept as %3%4.")
               .arg(QDir::toNativeSeparators(m_path), damage,
                    QDir::toNativeSeparators(DamagedCopyPath(m_path)), taken));
}

// Reads the store's file; a missing or empty file reads as empty. False when it could not be
// read or was malformed (which sets the status); with keepDamaged what the damaged file still
// gives is kept in values, and the file is kept as "<file>.bad". text gets the bytes read.
bool CFxSettingsImpl::ReadFile(QHash<QString, QVariant>& values, bool keepDamaged, QByteArray* text) {
    QByteArray bytes;
    const FxFileReadStatus status = FxReadRegularFile(m_path, CFxXmlSettingsReader::kMaxFileSize, bytes);
    if (status == FxFileReadStatus::kMissing)
        return true;
    if (status != FxFileReadStatus::kRead && status != FxFileReadStatus::kTooLarge) {
        if (m_status == QSettings::NoError)
            m_status = QSettings::AccessError;
        qWarning("Settings file %s cannot be read", qUtf8Printable(m_path));
        if (keepDamaged)
            Notice(QStringLiteral("Settings file %1 cannot be read (%2); its settings are not changed.")
                       .arg(QDir::toNativeSeparators(m_path), status == FxFileReadStatus::kNotRegular
                                                                  ? QStringLiteral("not a regular file")
                                                                  : QString::fromLocal8Bit(strerror(errno))));
        return false;
    }
    if (text)
        *text = bytes;
    CFxXmlSettingsReader reader;
    if (status == FxFileReadStatus::kRead && (bytes.isEmpty() || reader.Read(bytes))) {
        values = reader.TakeValues();
        return true;
    }
    m_damage =
        status == FxFileReadStatus::kTooLarge
            ? QStringLiteral("its size: it is larger than %1 bytes").arg(CFxXmlSettingsReader::kMaxFileSize)
            : reader.ErrorString();
    qWarning("Settings file %s is not valid: %s", qUtf8Printable(m_path), qUtf8Printable(m_damage));
    if (m_status == QSettings::NoError)
        m_status = QSettings::FormatError;
    if (!keepDamaged)
        return false;
    KeepMalformedFile(m_path);
    if (status == FxFileReadStatus::kRead)
        values = CFxXmlSettingsReader::Salvage(bytes, m_damage);
    return true;
}

// The malformed file stays in place until the next successful write replaces it; a copy beside
// it keeps its content for the user after that.
void CFxSettingsImpl::KeepMalformedFile(const QString& path) const {
    const QString keptPath = DamagedCopyPath(path);
    QFile::remove(keptPath);
    if (QFile::copy(path, keptPath)) {
        // The copy holds the same settings: it is as private as the file it keeps.
        QFile::setPermissions(keptPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qWarning("Settings file %s is malformed; a copy is kept as %s", qUtf8Printable(path),
                 qUtf8Printable(keptPath));
    } else {
        qWarning("Settings file %s is malformed; no copy could be kept", qUtf8Printable(path));
    }
}

namespace {
// The settings a whole file of the format gives; false when it is missing or not whole.
bool ReadWholeSettings(const QString& path, QHash<QString, QVariant>& values) {
    QByteArray bytes;
    CFxXmlSettingsReader reader;
    if (FxReadRegularFile(path, CFxXmlSettingsReader::kMaxFileSize, bytes) != FxFileReadStatus::kRead ||
        !reader.Read(bytes))
        return false;
    values = reader.TakeValues();
    return true;
}
} // namespace

// A main file keeps a last good copy beside it (a restore point is a copy already): the file as
// last written or read whole, so that a damaged or missing file does not cost the settings.
bool CFxSettingsImpl::KeepsLastGoodCopy() const {
    return !m_copy && !m_path.isEmpty();
}

void CFxSettingsImpl::KeepLastGoodCopy(const QByteArray& text) const {
    if (!KeepsLastGoodCopy() || text.isEmpty())
        return;
    const QString path = LastGoodCopyPath(m_path);
    const QFileInfo good(path);
    if (good.exists() && good.size() == text.size() &&
        good.lastModified() >= QFileInfo(m_path).lastModified())
        return;
    FxSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || (FxKeepPrivate(file), file.write(text) != text.size()) ||
        !file.commit())
        qWarning("Settings file %s: its last good copy could not be written", qUtf8Printable(m_path));
}

// Settings the last good copy holds and the store does not; answers how many were taken.
int CFxSettingsImpl::FillFromLastGoodCopy() {
    QHash<QString, QVariant> good;
    if (!KeepsLastGoodCopy() || !ReadWholeSettings(LastGoodCopyPath(m_path), good))
        return 0;
    int filled = 0;
    for (auto it = good.constBegin(); it != good.constEnd(); ++it) {
        if (Value(QString(), it.key()).isValid())
            continue;
        m_values.insert(Spellings().Add(it.key()), it.value());
        ++filled;
    }
    m_groupsBuilt = false;
    return filled;
}

// A profile's main file that is gone (deleted to "reset" the settings, or lost) is rebuilt from
// its last good copy, or else from its restore point (the "_copy" twin), and written back at the
// next write; the person is told which. Other stores start empty, as a first start does.
void CFxSettingsImpl::RestoreMissingFile() {
    if (!KeepsLastGoodCopy() || m_kind != 0)
        return;
    const QString restorePoint = g_pathRule ? g_pathRule(m_kind, m_profileName, true) : QString();
    for (const QString& source : {LastGoodCopyPath(m_path), restorePoint}) {
        if (source.isEmpty() || source == m_path || !ReadWholeSettings(source, m_values))
            continue;
        for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
            m_changed.insert(it.key(), it.value());
        Notice(QStringLiteral("Settings file %1 was missing; it is rebuilt from %2.")
                   .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(source)));
        return;
    }
}

void CFxSettingsImpl::Notice(const QString& text) const {
    CFxUserIO::WriteNotice(CFxString(text));
}

// Writes the store when something changed, through a temporary file renamed over the old one,
// so that a failed or interrupted write leaves the previous file whole.
bool CFxSettingsImpl::Sync() {
    if (m_changed.isEmpty() && m_removed.isEmpty())
        return true;
    MergeChangesIntoFile();
    const QFileInfo info(m_path);
    QSettings::SettingsMap ordered;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        ordered.insert(it.key(), it.value());
    FxRemoveStaleSaveTemporaries(m_path);
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    FxSaveFile file(m_path);
    // Settings say much about the user (folders, servers, what was typed): they are the user's only.
    const bool written = WriteXmlSettings(buffer, ordered) && FxMakePrivatePath(info.absolutePath()) &&
                         file.open(QIODevice::WriteOnly) &&
                         (FxKeepPrivate(file), file.write(text) == text.size()) && file.commit();
    if (!written) {
        if (m_status == QSettings::NoError)
            m_status = QSettings::AccessError;
        qWarning("Settings file %s could not be written; the previous file is unchanged",
                 qUtf8Printable(m_path));
        return false;
    }
    KeepLastGoodCopy(text);
    m_changed.clear();
    m_removed.clear();
    StampOf(m_path, m_fileSize, m_fileTime);
    return true;
}

// When another store or process wrote the file since it was read, its content is read again and
// this store's removals and settings are applied over it.
void CFxSettingsImpl::MergeChangesIntoFile() {
    qint64 size = 0, time = 0;
    StampOf(m_path, size, time);
    if (size == m_fileSize && time == m_fileTime)
        return;
    QHash<QString, QVariant> values;
    if (!ReadFile(values, false, nullptr))
        return;
    std::swap(m_values, values);
    m_spellingsBuilt = false;
    m_groupsBuilt = false;
    for (const QString& removed : m_removed)
        Remove(removed);
    for (auto it = m_changed.constBegin(); it != m_changed.constEnd(); ++it)
        m_values.insert(Spellings().Add(it.key()), it.value());
}

// While the event loop runs, a change reaches the file soon after, as it would have had the
// program ended without closing the store.
void CFxSettingsImpl::Changed() {
    if (m_syncPending || !QCoreApplication::instance() || !m_syncContext)
        return;
    m_syncPending = true;
    QTimer::singleShot(0, m_syncContext.get(), [this] {
        m_syncPending = false;
        Sync();
    });
}

CFxSettingsKeyIndex& CFxSettingsImpl::Spellings() const {
    if (!m_spellingsBuilt) {
        m_spellings.Clear();
        for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
            m_spellings.Add(it.key());
        m_spellingsBuilt = true;
    }
    return m_spellings;
}

// A key that exists as given is its own spelling; any other takes the spelling of the longest
// known prefix.
QString CFxSettingsImpl::Resolve(const QString& group, const QString& key) const {
    const QString joined = CFxSettingsKeyIndex::Join(group, key);
    if (joined.isEmpty() || m_values.contains(joined))
        return joined;
    return Spellings().Resolve(joined);
}

bool CFxSettingsImpl::CheckOpen(const char* operation) const {
    if (IsOpen())
        return true;
    qWarning("Settings store %s: %s on a closed store is ignored", qUtf8Printable(m_profileName), operation);
    return false;
}

// Child groups (or keys) of a group, spelt as stored, in ascending order.
QStringList CFxSettingsImpl::Children(const QString& group, bool groups) const {
    const QString resolved = Resolve(group, QString());
    const QString prefix = resolved.isEmpty() ? QString() : resolved + kKeySeparator;
    QStringList names;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        const QStringRef rest = it.key().midRef(prefix.size());
        const int separator = rest.indexOf(kKeySeparator);
        if (groups == (separator < 0))
            continue;
        names.append((groups ? rest.left(separator) : rest).toString());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QVariant CFxSettingsImpl::Value(const QString& group, const QString& key) const {
    if (!CheckOpen("reading"))
        return QVariant();
    const QString joined = CFxSettingsKeyIndex::Join(group, key);
    if (joined.isEmpty())
        return QVariant();
    auto it = m_values.constFind(joined);
    if (it == m_values.constEnd())
        it = m_values.constFind(Spellings().Resolve(joined));
    return it == m_values.constEnd() ? QVariant() : it.value();
}

void CFxSettingsImpl::SetValue(const QString& group, const QString& key, const QVariant& value) {
    if (!CheckOpen("writing"))
        return;
    const QString joined = CFxSettingsKeyIndex::Join(group, key);
    if (joined.isEmpty())
        return;
    const QString resolved = Spellings().Add(joined);
    m_values.insert(resolved, value);
    if (m_groupsBuilt)
        AddGroupsOf(resolved);
    m_changed.insert(resolved, value);
    Changed();
}

// Removes the key and every key below it; an empty key removes everything.
void CFxSettingsImpl::Remove(const QString& resolved) {
    if (resolved.isEmpty()) {
        m_values.clear();
    } else {
        m_values.remove(resolved);
        const QString below = resolved + kKeySeparator;
        for (auto it = m_values.begin(); it != m_values.end();)
            it = it.key().startsWith(below) ? m_values.erase(it) : std::next(it);
    }
    if (m_spellingsBuilt)
        m_spellings.RemoveBelow(resolved);
    m_groupsBuilt = false;
}

void CFxSettingsImpl::AddGroupsOf(const QString& key) const {
    for (int separator = key.indexOf(kKeySeparator); separator > 0;
         separator = key.indexOf(kKeySeparator, separator + 1))
        m_groups.insert(key.left(separator).toCaseFolded());
}

// The profile's groups load option by option, each asking whether its group is there: a set of the
// group paths answers each without a walk over every key.
const QSet<QString>& CFxSettingsImpl::Groups() const {
    if (!m_groupsBuilt) {
        m_groups.clear();
        for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
            AddGroupsOf(it.key());
        m_groupsBuilt = true;
    }
    return m_groups;
}

bool CFxSettingsImpl::HasGroup(const CFxString& path) const {
    if (!IsOpen())
        return false;
    const QString normalized = CFxSettingsKeyIndex::Join(path, QString());
    return !normalized.isEmpty() && Groups().contains(normalized.toCaseFolded());
}

bool CFxSettingsImpl::HasChildGroup(const CFxString& group, const CFxString& child) const {
    const QString name = child.toQString();
    if (!IsOpen() || name.isEmpty() || name.contains(kKeySeparator))
        return false;
    return Groups().contains(CFxSettingsKeyIndex::Join(group, name).toCaseFolded());
}

bool CFxSettingsImpl::Contains(const CFxString& group, const CFxString& key) const {
    return CheckOpen("Contains") && m_values.contains(Resolve(group, key));
}

std::vector<CFxString> CFxSettingsImpl::GetChildGroups(const CFxString& group) const {
    return CheckOpen("GetChildGroups") ? ToVector(Children(group, true)) : std::vector<CFxString>();
}

std::vector<CFxString> CFxSettingsImpl::GetChildKeys(const CFxString& group) const {
    return CheckOpen("GetChildKeys") ? ToVector(Children(group, false)) : std::vector<CFxString>();
}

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
    // Settings set since the last write that the removal covers are dropped from the changes.
    const QString below = resolved + kKeySeparator;
    for (auto it = m_changed.begin(); it != m_changed.end();)
        it = resolved.isEmpty() || it.key() == resolved || it.key().startsWith(below) ? m_changed.erase(it)
                                                                                      : ++it;
    m_removed.append(resolved);
    Remove(resolved);
    Changed();
}

void CFxSettingsImpl::RemoveGroup(const CFxString& group) {
    if (!CheckOpen("RemoveGroup"))
        return;
    const QString resolved = Resolve(group, QString());
    for (bool groups : {false, true})
        for (const QString& child : Children(resolved, groups))
            RemoveKey(resolved, child);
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

std::uint64_t CFxSettingsImpl::GetUInt64(const CFxString& group, const CFxString& key) const {
    return Value(group, key).toULongLong();
}

OdString CFxSettingsImpl::GetOdString(const CFxString& group, const CFxString& key) const {
    return GetString(group, key).toOdString();
}

bool CFxSettingsImpl::IsEmpty() {
    const bool wasOpen = IsOpen();
    if (!wasOpen)
        Open();
    const bool empty = m_values.isEmpty();
    if (!wasOpen)
        Close();
    return empty;
}

void CFxSettingsImpl::SetBool(const CFxString& group, const CFxString& key, std::int32_t value) {
    SetInt(group, key, value);
}

void CFxSettingsImpl::SetLong(const CFxString& group, const CFxString& key, std::int32_t value) {
    SetInt(group, key, value);
}

OdGePoint2d CFxSettingsImpl::GetPoint(const CFxString& group, const CFxString& key) const {
    const OdGePoint3d point = ParsePoint(GetString(group, key));
    return OdGePoint2d(point.x, point.y);
}
