#include "CFxFileData.h"

#include "FxWholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <sys/stat.h>

namespace {

void SleepBriefly(int) {
    QThread::msleep(100);
}

CFxFileData::RetryPause g_retryPause = SleepBriefly;

// Whether a lock file another hold failed on stays unreadable: a holder writes its process id
// right after creating the file, so a file still empty or unparseable after a few pauses was
// left by a process killed in between, or written by something else, and holds nothing.
bool StaysUnreadable(QLockFile& probe) {
    qint64 pid = 0;
    QString host, application;
    for (int attempt = 0; attempt < CFxFileData::kUnreadableHoldRetries; ++attempt) {
        if (probe.getLockInfo(&pid, &host, &application))
            return false;
        g_retryPause(attempt);
    }
    return !probe.getLockInfo(&pid, &host, &application);
}

// Removes an unreadable lock file once it has stayed so, guarded the way the lock library guards
// its own removal of stale files, so that of two processes clearing it only one removes it (and
// not the fresh lock the other may have made since).
bool ClearUnreadableHold(QLockFile& probe, const QString& lockName) {
    if (!StaysUnreadable(probe))
        return false;
    QLockFile removal(lockName + QStringLiteral(".rmlock"));
    if (!removal.tryLock(0))
        return false;
    qint64 pid = 0;
    QString host, application;
    if (probe.getLockInfo(&pid, &host, &application))
        return false;
    qWarning("Lock file %s stays unreadable and is removed as stale", qUtf8Printable(lockName));
    return QFile::remove(lockName) || !QFile::exists(lockName); // gone meanwhile: free all the same
}

// Clears the guard of a lock file's removal when its taker was killed before it wrote its process
// id: the lock library takes such an empty guard for a live one for half a minute, and meanwhile
// no stale lock file behind it could be cleared, so a drawing would stay held by a dead process.
void ClearAbandonedRemovalGuard(const QString& lockName) {
    const QString guardName = lockName + QStringLiteral(".rmlock");
    if (!QFileInfo::exists(guardName))
        return;
    QLockFile guard(guardName);
    guard.setStaleLockTime(0);
    if (guard.tryLock(0))
        return; // its holder had ended; released and removed when guard goes
    if (guard.error() == QLockFile::LockFailedError)
        ClearUnreadableHold(guard, guardName);
}

// The lock files that records of this process hold, so that a live lock file with this process's
// id tells a hold of another document here from one left by an earlier process with the same id.
QSet<QString>& HeldHere() {
    static QSet<QString> held;
    return held;
}

// Whether the lock file of a drawing, and the guard of its removal, are regular files or absent.
// The lock library opens and reads both without a check of its own: a FIFO under either name would
// block the program for good, a link could lead anywhere, and clearing one would remove what
// another program made. Such a file is left alone, and the drawing can then be neither held nor
// told held. Only looks; the writers of whole files refuse the drawing with the same look.
bool HoldFilesUsable(const QString& lockName) {
    for (const QString& name : {lockName, lockName + QStringLiteral(".rmlock")}) {
        struct stat st {};
        if (::lstat(QFile::encodeName(name).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            qWarning("%s is not a regular file and is left alone", qUtf8Printable(name));
            return false;
        }
    }
    return true;
}

// A fresh lock object on the file's lock file. Age never makes a hold stale: a drawing may stay
// open for days; only a holder that no longer runs frees it.
std::unique_ptr<QLockFile> NewHold(const CFxString& fileName) {
    auto hold = std::make_unique<QLockFile>(CFxFileData::LockFileName(fileName).toQString());
    hold->setStaleLockTime(0);
    return hold;
}

// Whether another session holds the file open for editing, for every writer of whole files. Only
// a lock file that is there can hold: most files written (settings, exports) never have one, and
// looking for it costs a single look-up.
bool HeldElsewhere(const std::string& path) {
    const CFxString fileName(QFile::decodeName(path.c_str()));
    const QString lockName = CFxFileData::LockFileName(fileName).toQString();
    if (!QFileInfo::exists(lockName) || !HoldFilesUsable(lockName))
        return false;
    CFxFileData probe;
    probe.SetFilename(fileName);
    return probe.IsLockedGlobal();
}

[[maybe_unused]] const bool g_holdCheckInstalled = (FxSetWholeFileHoldCheck(&HeldElsewhere), true);

} // namespace

CFxFileData::CFxFileData() = default;

CFxFileData::CFxFileData(const CFxFileData& other)
    : m_fileName(other.m_fileName), m_newFile(other.m_newFile), m_readOnly(other.m_readOnly),
      m_type(other.m_type), m_dwgVersion(other.m_dwgVersion), m_zvkVersion(other.m_zvkVersion) {}

CFxFileData& CFxFileData::operator=(const CFxFileData& other) {
    if (this == &other)
        return *this;
    Lock(false);
    m_fileName = other.m_fileName;
    m_newFile = other.m_newFile;
    m_readOnly = other.m_readOnly;
    m_type = other.m_type;
    m_dwgVersion = other.m_dwgVersion;
    m_zvkVersion = other.m_zvkVersion;
    return *this;
}

CFxFileData::~CFxFileData() {
    Lock(false);
}

CFxString CFxFileData::GetAutoName() {
    static int count = 0;
    return CFxString(QStringLiteral("Drawing%1.dwg").arg(++count));
}

int CFxFileData::DrawingTypeOfName(const QString& fileName, int otherwise) {
    static const struct {
        const char* suffix;
        FileType type;
    } kSuffixes[] = {{"dxf", kDxf}, {"dwg", kDwg}, {"dwt", kDwt}};
    const QString suffix = QFileInfo(fileName).suffix();
    for (const auto& row : kSuffixes)
        if (suffix.compare(QLatin1String(row.suffix), Qt::CaseInsensitive) == 0)
            return row.type;
    return otherwise;
}

QString CFxFileData::ResolvedName(const CFxString& fileName) {
    const QFileInfo info(fileName.toQString());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

CFxString CFxFileData::LockFileName(const CFxString& fileName) {
    return CFxString(
        QFile::decodeName(FxLockFileName(QFile::encodeName(ResolvedName(fileName)).toStdString()).c_str()));
}

void CFxFileData::SetUnreadableHoldPause(RetryPause pause) {
    g_retryPause = pause ? pause : SleepBriefly;
}

bool CFxFileData::Lock(bool lock) {
    if (!lock) {
        if (m_hold)
            HeldHere().remove(m_holdName);
        // Releasing removes the lock file. One that something else has put in its place since
        // (a FIFO, a link) is not the hold's and stays: the lock object, which would remove it,
        // is let go without being destroyed.
        if (m_hold && !HoldFilesUsable(m_holdName))
            static_cast<void>(m_hold.release());
        m_hold.reset(); // unlocks and removes the lock file
        return true;
    }
    if (IsLocked())
        return true;
    if (m_fileName.isEmpty() || !HoldFilesUsable(LockFileName(m_fileName).toQString()))
        return false;
    ClearAbandonedRemovalGuard(LockFileName(m_fileName).toQString());
    std::unique_ptr<QLockFile> hold = NewHold(m_fileName);
    if (!hold->tryLock(0) &&
        !(hold->error() == QLockFile::LockFailedError &&
          ClearUnreadableHold(*hold, LockFileName(m_fileName).toQString()) && hold->tryLock(0)))
        return false;
    // What the lock file says about the user (the process and host) is for this user only.
    m_holdName = LockFileName(m_fileName).toQString();
    QFile::setPermissions(m_holdName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    HeldHere().insert(m_holdName);
    m_hold = std::move(hold);
    return true;
}

bool CFxFileData::IsLocked() const {
    return m_hold && m_hold->isLocked();
}

bool CFxFileData::IsLockedGlobal() const {
    // A lock file that is no regular file tells nothing and is never read; the writers of whole
    // files refuse the drawing for it with words of their own.
    if (IsLocked() || m_fileName.isEmpty() || !HoldFilesUsable(LockFileName(m_fileName).toQString()))
        return false;
    // Trying the hold clears a stale lock file and tells a live one apart from none at all.
    ClearAbandonedRemovalGuard(LockFileName(m_fileName).toQString());
    std::unique_ptr<QLockFile> probe = NewHold(m_fileName);
    if (probe->tryLock(0))
        return false;
    if (probe->error() != QLockFile::LockFailedError)
        return false; // no lock file can be made here, so nobody holds one
    qint64 pid = 0;
    QString host, application;
    if (!probe->getLockInfo(&pid, &host, &application))
        return !ClearUnreadableHold(*probe, LockFileName(m_fileName).toQString()) || !probe->tryLock(0);
    const bool sameHost = host.isEmpty() || host == QSysInfo::machineHostName();
    if (sameHost && pid == QCoreApplication::applicationPid())
        return HeldHere().contains(LockFileName(m_fileName).toQString());
    return true;
}
