#include "CFxSettingsImpl.h"
#include "FxSaveFile.h"
#include "FxLockFile.h"
#include "FxOwnFiles.h"

#include "CFxXmlSettingsReader.h"
#include "CFxXmlSettingsScanner.h"
#include "FxPrivateRuntimeDir.h"
#include "FxSettingsFolder.h"
#include "FxSettingsLiterals.h"
#include "FxXmlSettingsFormat.h"

#include "CFxUserIO.h"

#include "OdGePoint3d.h"
#include "FxRegularFileQt.h"
#include "FxSettingsSourcesQt.h"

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
#include <iterator>

#include <sys/stat.h>

namespace {
CFxSettingsImpl::PathRule g_pathRule = nullptr;
CFxSettingsImpl::NoticeSink g_noticeSink = nullptr;
CFxSettingsImpl::ValueRule g_valueRule = nullptr;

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

void CFxSettingsImpl::SetNoticeSink(NoticeSink sink) {
    g_noticeSink = sink;
}

void CFxSettingsImpl::SetValueRule(ValueRule rule) {
    g_valueRule = rule;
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

// A name that is no complete path has a file only in the folder the path rule gives it: without
// one (no settings folder serves) the store has no file, rather than one in the working folder.
QString CFxSettingsImpl::FilePath() const {
    const QString path = g_pathRule ? g_pathRule(m_kind, m_profileName, m_copy) : QString();
    if (!path.isEmpty())
        return path;
    const QString name = m_profileName.toQString();
    return !g_pathRule || QDir::isAbsolutePath(name) ? name : QString();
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
    if (!synced)
        ForgetUnwrittenChanges();
    m_changed.clear();
    m_removed.clear();
    // The settings stay while they are what the file holds, so that the next Open need not read
    // the file again unless it changed.
    m_kept = synced && m_status == QSettings::NoError;
    if (!m_kept)
        ClearValues();
}

namespace {
// The file as a write leaves it: a write renames a new file into place, so its inode changes
// with every write, and the time is kept to the nanosecond.
CFxSettingsImpl::Stamp StampOf(const QString& path) {
    CFxSettingsImpl::Stamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.size = st.st_size;
    stamp.time = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
    return stamp;
}

// Whether anything is there under the name, also a link that leads nowhere.
bool EntryExists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Why a file that is there could not be read, as the person would say it.
QString UnreadableReason(const QString& path, int error) {
    const QString reason = FxWhyUnreadable(path, FxSettingsSourceKind::kFile);
    return reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(error)) : reason;
}

// Takes out the values that the value rule refuses, and answers what is wrong with each ("the
// value "0" of variables/APERTURE is out of its range, 1 to 50").
QStringList TakeRefusedValues(QHash<QString, QVariant>& values) {
    QStringList refused;
    if (!g_valueRule)
        return refused;
    for (auto it = values.begin(); it != values.end();) {
        const QString why = g_valueRule(it.key(), it.value());
        if (why.isEmpty()) {
            ++it;
            continue;
        }
        refused << QStringLiteral("the value \"%1\" of %2 %3")
                       .arg(it.value().toString().left(CFxXmlSettingsReader::kMaxBadValueText), it.key(),
                            why);
        it = values.erase(it);
    }
    return refused;
}

// The settings a file of the format gives when it reads whole (values that do not convert left
// out, and those the value rule refuses when judged); false when it is missing, unreadable,
// damaged or holds no settings element.
bool ReadWholeSettings(const QString& path, QHash<QString, QVariant>& values, bool judged = true) {
    QByteArray bytes;
    CFxXmlSettingsReader reader;
    if (FxReadRegularFile(path, CFxXmlSettingsReader::kMaxFileSize, bytes) != FxFileReadStatus::kRead ||
        !reader.Read(bytes) || !reader.HasDocumentElement())
        return false;
    const QVector<CFxXmlSettingsReader::BadValue> bad = reader.BadValues();
    values = reader.TakeValues();
    for (const CFxXmlSettingsReader::BadValue& value : bad)
        values.remove(value.key);
    if (judged)
        TakeRefusedValues(values);
    return true;
}

// Two values are the same setting when they are of one type and equal.
bool SameValue(const QVariant& a, const QVariant& b) {
    return a.isValid() == b.isValid() && a.userType() == b.userType() && a == b;
}

// How long a write waits for another process's write of the same file to end, and the age past
// which a write lock counts as left by a writer that never ended.
constexpr std::chrono::milliseconds kWriteLockWait(3000);
constexpr std::chrono::seconds kWriteLockStaleAge(30);

// Takes the lock that keeps two writers of the file apart. A lock file (or its removal guard) that
// is no regular file refuses the write with words: reading it could block for good, and it is left
// as it is. A lock another writer still holds after the wait, or one that cannot be made, lets the
// write go on without it.
bool TakeWriteLock(FxLockFile& lock, const QString& path, QString& failure) {
    lock.SetStaleAge(kWriteLockStaleAge);
    const FxLockResult taken = lock.TryLock(kWriteLockWait);
    if (taken == FxLockResult::kNotRegular) {
        failure = QFile::decodeName(
            FxOddLockFileText(QFile::encodeName(path).toStdString(), lock.OddName()).c_str());
        return false;
    }
    if (taken != FxLockResult::kTaken)
        qWarning("Settings file %s: written without the lock of another writer", qUtf8Printable(path));
    return true;
}
} // namespace

QString CFxSettingsImpl::LastGoodCopyPath(const QString& path) {
    return path + QStringLiteral(".good");
}

QString CFxSettingsImpl::DamagedCopyPath(const QString& path) {
    return path + QStringLiteral(".bad");
}

QString CFxSettingsImpl::WriteLockPath(const QString& path) {
    return path + QStringLiteral(".lock-settings");
}

// Changes dropped unwritten are no longer what this session saw in the file: set again, they
// count as changes and are tried again.
void CFxSettingsImpl::ForgetUnwrittenChanges() {
    for (auto it = m_changed.constBegin(); it != m_changed.constEnd(); ++it) {
        m_seen.remove(it.key().toCaseFolded());
        m_forced.insert(it.key().toCaseFolded());
    }
    for (const QString& removed : m_removed)
        m_seen.remove(removed.toCaseFolded());
}

void CFxSettingsImpl::ClearValues() {
    m_values.clear();
    m_spellings.Clear();
    m_spellingsBuilt = false;
    m_groupsBuilt = false;
    m_changed.clear();
    m_removed.clear();
}

// Reads the file into the store. A damaged file (cut, emptied, malformed, with values that do
// not convert) is kept beside itself as "<file>.bad"; what it still gives stays, and what it no
// longer gives is taken from its last good copy, so that the next write repairs it without
// putting defaults over the person's settings. A missing or unreadable file is served from its
// last good copy or, for a main file, from its restore point. The person is told each time.
void CFxSettingsImpl::Load() {
    const bool kept = m_kept && m_path == m_keptPath;
    if (m_path != m_keptPath)
        m_folderSeen = false;
    m_kept = false;
    m_keptPath = m_path;
    m_folderSeen = m_folderSeen || (!m_path.isEmpty() && QFileInfo(QFileInfo(m_path).absolutePath()).isDir());
    if (kept && StampOf(m_path) == m_stamp)
        return;
    ClearValues();
    m_spareGoodCopy = false;
    m_keepAsItIs = false;
    m_stamp = StampOf(m_path);
    try {
        LoadFile();
    } catch (const std::exception& error) {
        // A file that costs more memory than there is must not cost the settings too.
        qWarning("Settings file %s: %s", qUtf8Printable(m_path), error.what());
        ClearValues();
        m_status = QSettings::FormatError;
        TakeDamagedFile(QHash<QString, QVariant>(),
                        QStringLiteral(": it could not be read in the memory at hand"), false);
    }
}

void CFxSettingsImpl::LoadFile() {
    if (!m_readOnly)
        FxNoteSettingsSource(m_path, FxSettingsSourceKind::kFile, "settings");
    QByteArray text;
    errno = 0;
    const FxFileReadStatus status = FxReadRegularFile(m_path, CFxXmlSettingsReader::kMaxFileSize, text);
    const int error = errno;
    // A file behind something that is no folder (a file or a FIFO in the place of its folder) is
    // not missing: it cannot be read, and the defaults that serve are not written over it.
    if (status == FxFileReadStatus::kMissing && !EntryExists(m_path) && error != ENOTDIR)
        return RestoreMissingFile();
    if (status != FxFileReadStatus::kRead && status != FxFileReadStatus::kTooLarge)
        return TakeUnreadableFile(UnreadableReason(m_path, error));
    QHash<QString, QVariant> values;
    QVector<CFxXmlSettingsReader::BadValue> bad;
    QString damage;
    CFxXmlSettingsReader reader;
    if (status == FxFileReadStatus::kTooLarge) {
        damage = QStringLiteral(": it is larger than %1 bytes").arg(CFxXmlSettingsReader::kMaxFileSize);
    } else if (text.isEmpty()) {
        damage = QStringLiteral(": it is empty");
    } else if (!reader.Read(text)) {
        QString first;
        values = CFxXmlSettingsReader::Salvage(text, first, &bad);
        damage = QStringLiteral(" at ") + first;
    } else if (!reader.HasDocumentElement()) {
        damage = QStringLiteral(": it holds no settings element (it may have been cut)");
    } else {
        bad = reader.BadValues();
        values = reader.TakeValues();
        if (!bad.isEmpty())
            damage = QStringLiteral(" at ") + CFxXmlSettingsReader::DescribeBadValue(bad.front());
    }
    // A value that does not convert, or that its rule refuses, is left out, so that the good copy
    // or the default serves.
    for (const CFxXmlSettingsReader::BadValue& value : bad)
        values.remove(value.key);
    const QStringList refused = TakeRefusedValues(values);
    if (damage.isEmpty() && !refused.isEmpty())
        damage = QStringLiteral(": ") + refused.front();
    if (damage.isEmpty()) {
        m_values = std::move(values);
        KeepLastGoodCopy(text);
        return;
    }
    while (damage.endsWith(QLatin1Char('.')))
        damage.chop(1);
    const int more = bad.size() + refused.size() - 1;
    if (more > 0)
        damage += refused.isEmpty()
                      ? QStringLiteral(" (and %1 more values that do not convert)").arg(more)
                      : QStringLiteral(" (and %1 more values that do not convert or are refused)").arg(more);
    qWarning("Settings file %s is damaged%s", qUtf8Printable(m_path), qUtf8Printable(damage));
    m_status = QSettings::FormatError;
    TakeDamagedFile(values, damage, !text.isEmpty());
}

// A damaged file gives what it still gives; the rest comes from its last good copy (or a main
// profile file's restore point), and all of it is written back at the next write.
void CFxSettingsImpl::TakeDamagedFile(const QHash<QString, QVariant>& values, const QString& damage,
                                      bool keepCopy) {
    const bool kept = keepCopy && !m_readOnly && KeepMalformedFile(m_path);
    m_values = values;
    const bool nothingLeft = m_values.isEmpty();
    QString source;
    const int filled = FillFromCopies(source);
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        m_changed.insert(it.key(), it.value());
    QStringList parts;
    if (kept)
        parts << QStringLiteral("it is kept as %1").arg(QDir::toNativeSeparators(DamagedCopyPath(m_path)));
    if (filled > 0 && nothingLeft)
        parts << QStringLiteral("its settings are taken from %1").arg(source);
    else if (filled == 1)
        parts << QStringLiteral("1 setting it no longer gives is taken from %1").arg(source);
    else if (filled > 1)
        parts << QStringLiteral("%1 settings it no longer gives are taken from %2").arg(filled).arg(source);
    else if (source.isEmpty())
        parts << QStringLiteral("there is no last good copy: the defaults serve for what it no longer gives");
    parts.prepend(
        QStringLiteral("Settings file %1 is damaged%2").arg(QDir::toNativeSeparators(m_path), damage));
    Notice(parts.join(QStringLiteral("; ")) + QLatin1Char('.'));
}

// A file that is there but cannot be read (no permission, a folder, a FIFO, a link loop) is left
// as it is; the session takes its settings from the last good copy. A session that changes
// nothing writes nothing; one that changes a setting writes them all back in place where it can.
void CFxSettingsImpl::TakeUnreadableFile(const QString& reason) {
    qWarning("Settings file %s cannot be read: %s", qUtf8Printable(m_path), qUtf8Printable(reason));
    m_status = QSettings::AccessError;
    QString source;
    FillFromCopies(source);
    // With no copy to take them from, the defaults serve: written back, they would replace the
    // settings the file holds. It is left as it is.
    m_keepAsItIs = source.isEmpty();
    Notice(QStringLiteral("Settings file %1 cannot be read (%2); %3.")
               .arg(QDir::toNativeSeparators(m_path), reason,
                    source.isEmpty()
                        ? QStringLiteral("the defaults serve for this session, and it is left as "
                                         "it is")
                        : QStringLiteral("its settings are taken from %1").arg(source)));
}

// The malformed file stays in place until the next successful write replaces it; a copy beside
// it keeps its content for the user after that.
bool CFxSettingsImpl::KeepMalformedFile(const QString& path) const {
    // The copy holds the same settings: it is as private as the file it keeps. It replaces the copy
    // of an earlier damage in one step.
    if (FxCopyWholeFile(path, DamagedCopyPath(path), CFxXmlSettingsReader::kMaxFileSize, true))
        return true;
    qWarning("Settings file %s is malformed; no copy could be kept", qUtf8Printable(path));
    return false;
}

// A main file keeps a last good copy beside it (a restore point is a copy already): the file as
// last written or read whole, so that a damaged or missing file does not cost the settings.
bool CFxSettingsImpl::KeepsLastGoodCopy() const {
    return !m_copy && !m_readOnly && !m_path.isEmpty();
}

// The copy's name is the program's own choice: it is never written through a link. A copy that
// cannot be written (a FIFO or a folder in its place, a full disk) is told to the person once a
// run, since the repairs of a damaged file rely on it.
void CFxSettingsImpl::KeepLastGoodCopy(const QByteArray& text) {
    if (!KeepsLastGoodCopy() || text.isEmpty() || m_spareGoodCopy)
        return;
    const QString path = LastGoodCopyPath(m_path);
    const QFileInfo good(path);
    if (good.isFile() && !good.isSymLink() && good.size() == text.size() &&
        good.lastModified() >= QFileInfo(m_path).lastModified())
        return;
    FxSaveFile file(path, FxSaveTarget::kNoLinks);
    if (file.open(QIODevice::WriteOnly) && (FxKeepPrivate(file), file.write(text) == text.size()) &&
        file.commit())
        return;
    qWarning("Settings file %s: its last good copy could not be written: %s", qUtf8Printable(m_path),
             qUtf8Printable(file.Failure()));
    static QSet<QString> told;
    if (told.contains(path))
        return;
    told.insert(path);
    QString reason = file.Failure();
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    Notice(QStringLiteral("The last good copy of settings file %1 cannot be kept (%2); damage to the file "
                          "can no longer be repaired from it.")
               .arg(QDir::toNativeSeparators(m_path), reason));
}

// The restore point of a profile's main file: the "_copy" twin the path rule names.
QString CFxSettingsImpl::RestorePointPath() const {
    if (!KeepsLastGoodCopy() || m_kind != 0 || !g_pathRule)
        return QString();
    const QString path = g_pathRule(m_kind, m_profileName, true);
    return path == m_path ? QString() : path;
}

// Settings the last good copy (or else the restore point) holds and the store does not; answers
// how many were taken, and source names the file they came from ("its last good copy <path>"),
// empty when neither could be read. A good copy that is there but not whole is not replaced for
// the rest of the session: it may hold more than the store now does.
int CFxSettingsImpl::FillFromCopies(QString& source) {
    source.clear();
    if (!KeepsLastGoodCopy())
        return 0;
    const QString goodPath = LastGoodCopyPath(m_path);
    QHash<QString, QVariant> copy;
    if (ReadWholeSettings(goodPath, copy)) {
        source = QStringLiteral("its last good copy %1").arg(QDir::toNativeSeparators(goodPath));
    } else {
        m_spareGoodCopy = EntryExists(goodPath);
        const QString restorePoint = RestorePointPath();
        if (restorePoint.isEmpty() || !ReadWholeSettings(restorePoint, copy))
            return 0;
        source = QStringLiteral("its restore point %1").arg(QDir::toNativeSeparators(restorePoint));
    }
    int filled = 0;
    for (auto it = copy.constBegin(); it != copy.constEnd(); ++it) {
        if (Value(QString(), it.key(), false).isValid())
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
    QString source;
    if (FillFromCopies(source) == 0)
        return;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        m_changed.insert(it.key(), it.value());
    Notice(QStringLiteral("Settings file %1 was missing; it is rebuilt from %2.")
               .arg(QDir::toNativeSeparators(m_path), source));
}

// Each notice is said once by a store: a file read again at every open would repeat it.
void CFxSettingsImpl::Notice(const QString& text) {
    if (m_said.contains(text))
        return;
    m_said.insert(text);
    if (g_noticeSink)
        g_noticeSink(text);
    else
        CFxUserIO::WriteNotice(CFxString(text));
}

// Writes the store when something changed, through a temporary file renamed over the old one,
// so that a failed or interrupted write leaves the previous file whole. Another process may
// write the same file (a second instance on the same settings): a lock beside the file keeps the
// two writes apart, and each takes in what the other wrote before it.
bool CFxSettingsImpl::Sync() {
    // Without a file (no settings folder serves, which start-up has said) nothing is kept.
    if (m_readOnly || m_path.isEmpty()) {
        m_changed.clear();
        m_removed.clear();
    }
    const std::vector<GroupMerge*> merges = m_readOnly ? std::vector<GroupMerge*>() : PendingMerges();
    if (m_changed.isEmpty() && m_removed.isEmpty() && merges.empty())
        return true;
    // A file that gave only the defaults is not written: what the session set of its own (the
    // defaults it wrote back) is no loss, what the person set or opened is said.
    if (m_keepAsItIs && !m_personChanged && merges.empty()) {
        m_changed.clear();
        m_removed.clear();
        return true;
    }
    QString failure;
    QByteArray text;
    FxLockFile lock(QFile::encodeName(WriteLockPath(m_path)).toStdString(), FxLockKind::kSettingsWrite);
    const QString folder = QFileInfo(m_path).absolutePath();
    // A folder that held the file when it was read and is gone now was removed meanwhile (a profile
    // renamed or deleted by another copy of the program): made again, it would bring back part of
    // what was removed.
    const QString folderProblem =
        m_folderSeen && !EntryExists(folder)
            ? QStringLiteral(
                  "its folder %1 was removed since its settings were read (the profile was renamed "
                  "or deleted meanwhile), and it is not made again")
                  .arg(QDir::toNativeSeparators(folder))
            : FxMakeFolderOrSayWhy(folder);
    if (m_keepAsItIs) {
        failure = QStringLiteral("Cannot write %1: it could not be read at the start of this session, and "
                                 "the defaults written over it would replace the settings it holds.")
                      .arg(QDir::toNativeSeparators(m_path));
    } else if (!folderProblem.isEmpty()) {
        failure = QStringLiteral("Cannot write %1: %2.").arg(QDir::toNativeSeparators(m_path), folderProblem);
    } else if (TakeWriteLock(lock, m_path, failure)) {
        MergeChangesIntoFile();
        MergeGroups(merges);
        if (!m_changed.isEmpty() || !m_removed.isEmpty())
            failure = WriteValues(text);
    }
    if (!failure.isEmpty()) {
        if (m_status == QSettings::NoError)
            m_status = QSettings::AccessError;
        qWarning("Settings file %s could not be written; the previous file is unchanged: %s",
                 qUtf8Printable(m_path), qUtf8Printable(failure));
        // Said once for a run of failed writes, while the person can still act on it.
        if (m_writeFailure.isEmpty())
            Notice(QStringLiteral("The settings could not be saved: %1").arg(failure));
        m_writeFailure = failure;
        return false;
    }
    m_writeFailure.clear();
    KeepLastGoodCopy(text);
    m_changed.clear();
    m_removed.clear();
    for (GroupMerge* merge : merges)
        merge->Written();
    return true;
}

// The lists merged by change are made from the file as it is now, under the write lock, so that no
// other writer changes it before this write ends. The last Close writes: the store is held open
// for them meanwhile.
void CFxSettingsImpl::MergeGroups(const std::vector<GroupMerge*>& merges) {
    m_syncing = true;
    ++m_openCount;
    for (GroupMerge* merge : merges)
        merge->Merge(*this);
    --m_openCount;
    m_syncing = false;
}

// Writes every value to the file; answers why it failed, empty when it was written.
QString CFxSettingsImpl::WriteValues(QByteArray& text) {
    QSettings::SettingsMap ordered;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        ordered.insert(it.key(), it.value());
    FxRemoveLeftCompanions();
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    FxSaveFile file(m_path);
    // Settings say much about the user (folders, servers, what was typed): they are the user's only.
    if (!WriteXmlSettings(buffer, ordered) || !file.open(QIODevice::WriteOnly) ||
        (FxKeepPrivate(file), file.write(text) != text.size()) || !file.commit())
        return file.Failure().isEmpty() ? QStringLiteral("Cannot write %1.").arg(m_path) : file.Failure();
    m_stamp = StampOf(m_path);
    return QString();
}

std::vector<CFxSettingsImpl::GroupMerge*> CFxSettingsImpl::PendingMerges() const {
    std::vector<GroupMerge*> pending;
    std::copy_if(m_merges.begin(), m_merges.end(), std::back_inserter(pending),
                 [](const GroupMerge* merge) { return merge->HasChanges(); });
    return pending;
}

void CFxSettingsImpl::AddGroupMerge(GroupMerge* merge) {
    if (merge && std::find(m_merges.begin(), m_merges.end(), merge) == m_merges.end())
        m_merges.push_back(merge);
}

void CFxSettingsImpl::RemoveGroupMerge(GroupMerge* merge) {
    m_merges.erase(std::remove(m_merges.begin(), m_merges.end(), merge), m_merges.end());
}

// When another store or process wrote the file since it was read, its content is read again and
// this store's removals and settings are applied over it. A file that does not read whole then
// gives nothing: the store's own settings are written.
void CFxSettingsImpl::MergeChangesIntoFile() {
    if (StampOf(m_path) == m_stamp)
        return;
    QHash<QString, QVariant> values;
    if (!ReadWholeSettings(m_path, values, false))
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
    if (m_syncPending || m_syncing || !QCoreApplication::instance() || !m_syncContext)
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

// A value read is noted as what this session saw of the key (the comparison of a later set).
QVariant CFxSettingsImpl::Value(const QString& group, const QString& key, bool seen) const {
    if (!CheckOpen("reading"))
        return QVariant();
    const QString joined = CFxSettingsKeyIndex::Join(group, key);
    if (joined.isEmpty())
        return QVariant();
    auto it = m_values.constFind(joined);
    if (it == m_values.constEnd())
        it = m_values.constFind(Spellings().Resolve(joined));
    const QVariant value = it == m_values.constEnd() ? QVariant() : it.value();
    if (seen)
        m_seen.insert(joined.toCaseFolded(), value);
    return value;
}

// A value the same as the one this session last read or set is no change of its own: writing it
// would put a stale value over what another process wrote meanwhile. A key the session never read
// or set is compared with what the store holds of it, the file as last read: a value the file
// already holds is no change either.
void CFxSettingsImpl::SetValue(const QString& group, const QString& key, const QVariant& value) {
    if (!CheckOpen("writing"))
        return;
    const QString joined = CFxSettingsKeyIndex::Join(group, key);
    if (joined.isEmpty())
        return;
    const QString folded = joined.toCaseFolded();
    const bool forced = m_forced.remove(folded);
    const auto seen = m_seen.constFind(folded);
    const QVariant before = seen != m_seen.constEnd() ? seen.value() : Value(group, key, false);
    const bool unchanged = !forced && SameValue(before, value);
    m_seen.insert(folded, value);
    // (Where the store shows another value, another process wrote it since: theirs stays.)
    if (unchanged)
        return;
    m_personChanged = m_personChanged || forced;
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

// A removal is this session's for each key it saw as the store now holds it (or never looked
// at); a key it saw missing or with another value was written by another process since, and
// stays.
void CFxSettingsImpl::RemoveKey(const CFxString& group, const CFxString& key) {
    if (!CheckOpen("RemoveKey"))
        return;
    const QString resolved = Resolve(group, key);
    const QString below = resolved + kKeySeparator;
    const auto covers = [&](const QString& name) {
        return resolved.isEmpty() || name == resolved || name.startsWith(below);
    };
    // Settings set since the last write that the removal covers are dropped from the changes.
    for (auto it = m_changed.begin(); it != m_changed.end();)
        it = covers(it.key()) ? m_changed.erase(it) : ++it;
    QStringList mine;
    bool all = true;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        if (!covers(it.key()))
            continue;
        const auto seen = m_seen.constFind(it.key().toCaseFolded());
        if (seen == m_seen.constEnd() || SameValue(seen.value(), it.value()))
            mine << it.key();
        else
            all = false;
    }
    for (const QString& removed : mine)
        m_seen.insert(removed.toCaseFolded(), QVariant());
    if (mine.isEmpty())
        return;
    if (all) {
        m_removed.append(resolved);
        Remove(resolved);
    } else {
        for (const QString& removed : mine) {
            m_removed.append(removed);
            Remove(removed);
        }
    }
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

// The next set of the key counts as a change, whatever it sets.
void CFxSettingsImpl::TakeAsChange(const CFxString& group, const CFxString& key) {
    const QString joined = CFxSettingsKeyIndex::Join(group, key);
    if (!joined.isEmpty())
        m_forced.insert(joined.toCaseFolded());
}

bool CFxSettingsImpl::TakeFromLastGoodCopy(const CFxString& group, const CFxString& key) {
    if (!CheckOpen("TakeFromLastGoodCopy") || !KeepsLastGoodCopy())
        return false;
    QHash<QString, QVariant> copy;
    if (!ReadWholeSettings(LastGoodCopyPath(m_path), copy))
        return false;
    const QString joined = CFxSettingsKeyIndex::Join(group, key);
    auto found = copy.constFind(joined);
    for (auto it = copy.constBegin(); found == copy.constEnd() && it != copy.constEnd(); ++it)
        if (it.key().compare(joined, Qt::CaseInsensitive) == 0)
            found = it;
    if (found == copy.constEnd() || SameValue(Value(group, key, false), found.value()))
        return false;
    TakeAsChange(group, key);
    SetValue(group, key, found.value());
    return true;
}

OdGePoint2d CFxSettingsImpl::GetPoint(const CFxString& group, const CFxString& key) const {
    const OdGePoint3d point = ParsePoint(GetString(group, key));
    return OdGePoint2d(point.x, point.y);
}
