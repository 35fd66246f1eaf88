#include "CFxFileData.h"

#include "FxLockFile.h"
#include "FxWholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Whether the lock file of a drawing, and the guard of its removal, are regular files or absent:
// the lock taker leaves anything else alone, and the drawing can then be neither held nor told
// held. Only looks; the writers of whole files refuse the drawing with the same look.
bool HoldFilesUsable(const QString& lockName) {
    const std::string odd = FxLockFile::OddFileOf(Local(lockName));
    if (odd.empty())
        return true;
    qWarning("%s is not a regular file and is left alone", odd.c_str());
    return false;
}

// A fresh lock on the file's lock file. Age never makes a hold stale: a drawing may stay open for
// days; only a holder that no longer runs frees it.
std::unique_ptr<FxLockFile> NewHold(const CFxString& fileName) {
    return std::make_unique<FxLockFile>(Local(CFxFileData::LockFileName(fileName).toQString()),
                                        FxLockKind::kDrawingHold);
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
    FxLockFile::SetUnreadablePause(pause);
}

bool CFxFileData::Lock(bool lock) {
    if (!lock) {
        // Releasing removes the lock file while it is still the one the hold made: one that
        // something else put in its place since (a FIFO, a link) stays.
        m_hold.reset();
        return true;
    }
    if (IsLocked())
        return true;
    if (m_fileName.isEmpty())
        return false;
    std::unique_ptr<FxLockFile> hold = NewHold(m_fileName);
    if (hold->TryLock() != FxLockResult::kTaken) {
        if (!hold->OddName().empty())
            qWarning("%s is not a regular file and is left alone", hold->OddName().c_str());
        return false;
    }
    m_hold = std::move(hold);
    return true;
}

bool CFxFileData::IsLocked() const {
    return m_hold && m_hold->IsLocked();
}

bool CFxFileData::IsLockedGlobal() const {
    // A lock file that is no regular file tells nothing and is never read; the writers of whole
    // files refuse the drawing for it with words of their own.
    if (IsLocked() || m_fileName.isEmpty())
        return false;
    return NewHold(m_fileName)->IsHeldByAnother();
}
