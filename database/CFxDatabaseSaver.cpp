#include "CFxDatabaseSaver.h"

#include "CFxDatabaseImpl.h"
#include "CFxDbExtension.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxSaveEnvironment.h"
#include "FxDatabaseVariableAccess.h"
#include "FxWholeFile.h"
#include "OdDbFileWriter.h"
#include "OdEditorImpl.h"
#include "OdError.h"
#include "OdWrFileBuf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// Holds the database extension's writing state for the span of one write and gives the previous
// values back afterwards, also when the write throws.
class FxWritingFileScope {
public:
    explicit FxWritingFileScope(const OdString& finalName) : m_extension(GetFxDbExtension()) {
        if (!m_extension)
            return;
        m_previousName = m_extension->WritingFileName();
        m_previousFlag = m_extension->WritingFileFlag();
        m_extension->WritingFileName() = finalName;
        m_extension->WritingFileFlag() = true;
    }
    ~FxWritingFileScope() {
        if (!m_extension)
            return;
        m_extension->WritingFileName() = m_previousName;
        m_extension->WritingFileFlag() = m_previousFlag;
    }
    FxWritingFileScope(const FxWritingFileScope&) = delete;
    FxWritingFileScope& operator=(const FxWritingFileScope&) = delete;

private:
    CFxDbExtension* m_extension;
    OdString m_previousName;
    bool m_previousFlag = false;
};

// When Save leaves by an exception after releasing the own record's hold, gives up the working
// record's hold (which may be on the same file) and takes the own hold again.
class FxOwnHoldGuard {
public:
    FxOwnHoldGuard(CFxFileData& own, CFxFileData& working, bool wasHeld)
        : m_own(own), m_working(working), m_wasHeld(wasHeld) {}
    ~FxOwnHoldGuard() {
        if (!m_armed)
            return;
        m_working.Lock(false);
        if (m_wasHeld)
            m_own.Lock(true);
    }
    void Disarm() { m_armed = false; }
    FxOwnHoldGuard(const FxOwnHoldGuard&) = delete;
    FxOwnHoldGuard& operator=(const FxOwnHoldGuard&) = delete;

private:
    CFxFileData& m_own;
    CFxFileData& m_working;
    bool m_wasHeld;
    bool m_armed = true;
};

// Removes the companion this save made when the save leaves without putting it in place, also by
// an exception: no failed save leaves a file beside the target. The drawing is still open with its
// changes, and the target holds what it held before.
class FxCompanionGuard {
public:
    FxCompanionGuard(CFxSaveEnvironment& env, const QString& companion)
        : m_env(env), m_companion(companion) {}
    ~FxCompanionGuard() {
        if (!m_placed && !m_companion.isEmpty() && m_env.Exists(m_companion))
            m_env.Remove(m_companion);
    }
    void Placed() { m_placed = true; }
    FxCompanionGuard(const FxCompanionGuard&) = delete;
    FxCompanionGuard& operator=(const FxCompanionGuard&) = delete;

private:
    CFxSaveEnvironment& m_env;
    QString m_companion;
    bool m_placed = false;
};

QString ToQ(const CFxString& text) {
    return text.toQString();
}

// Fresh names tried for a backup's companion before the backup is given up.
constexpr int kBackupNameAttempts = 16;

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxDatabase", text);
}

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Why writing the asked-for file failed, in a sentence that names it (never its companion).
QString WholeFileFailure(const QString& asked, FxWholeFileError error, int systemError) {
    return QString::fromLocal8Bit(FxWholeFileFailureText(Local(asked), error, systemError).c_str());
}

} // namespace

CFxDatabaseSaver::CFxDatabaseSaver(CFxDatabaseImpl& db, CFxSaveEnvironment& environment)
    : m_db(db), m_env(environment) {}

QString CFxDatabaseSaver::BackupName(const QString& fileName) {
    const QFileInfo info(fileName);
    // A file that does not exist has no canonical name.
    const QString folder = info.canonicalFilePath().isEmpty() ? info.absolutePath() : info.canonicalPath();
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + info.completeBaseName() +
                                    QStringLiteral(".bak"));
}

QString CFxDatabaseSaver::ResolvedTarget(const QString& fileName) {
    return QFile::decodeName(FxResolvedWriteTarget(Local(fileName)).c_str());
}

bool CFxDatabaseSaver::IsSameFileName(const QString& a, const QString& b) {
    const QString cleanA = QDir::toNativeSeparators(QDir::cleanPath(a));
    const QString cleanB = QDir::toNativeSeparators(QDir::cleanPath(b));
    return cleanA.compare(cleanB, Qt::CaseInsensitive) == 0;
}

bool CFxDatabaseSaver::Fail(const QString& reason) {
    m_failure = reason;
    return false;
}

bool CFxDatabaseSaver::Save(const CFxFileData* target, bool noBackup) {
    CFxIncrementalTimerHelper timer(CFxString("Save file"), true, true);
    CFxFileData& own = *m_db.GetFileData();
    m_failure.clear();
    m_notice.clear();

    // A read-only drawing may be saved under another name only. Its read-only mark stays until
    // that save succeeds, so a failed attempt does not open the drawing's own file to writing.
    if (own.IsReadOnly() && (!target || IsSameFileName(ToQ(own.GetFilename()), ToQ(target->GetFilename()))))
        return Fail(Tr("The drawing is read-only; save it under another name."));

    CFxFileData working(target ? *target : own);
    if (working.GetFilename().isEmpty())
        return Fail(Tr("No file name was given."));
    const bool ownWasHeld = own.IsLocked();
    if (ownWasHeld)
        own.Lock(false);
    if (working.IsLockedGlobal())
        return Refuse(working, ownWasHeld);

    FxOwnHoldGuard ownGuard(own, working, ownWasHeld && !own.IsReadOnly());
    m_asked = ToQ(working.GetFilename());
    if (!CheckTarget())
        return false; // the guard gives the own hold back
    const bool saved = WriteAndPlace(working, noBackup, true);
    if (saved) {
        if (target) {
            own = *target;
            own.SetReadOnly(!m_env.CanWrite(own.GetFilename()));
        }
        own.SetNewFile(false);
        if (m_writtenVersion != OdDb::kDHL_Unknown)
            own.SetDwgVersion(m_writtenVersion);
    }
    ownGuard.Disarm();
    if (!own.IsReadOnly())
        own.Lock(true);
    return saved;
}

// The target is checked before anything is made beside it: a FIFO, a device or a folder is left
// as it is, and a file the user may not write is refused by its own name (a companion would take
// its permissions and fail for a reason about another file).
bool CFxDatabaseSaver::CheckTarget() {
    int systemError = 0;
    FxWholeFileError refusal = FxCheckWholeFileTarget(Local(m_asked), &systemError);
    // The drawing services' own access check has the last word on a file that is there.
    const QString targetName = ResolvedTarget(m_asked);
    if (refusal == FxWholeFileError::kNone && m_env.IsFile(targetName) &&
        !m_env.CanWrite(CFxString(targetName)))
        refusal = FxWholeFileError::kReadOnly;
    return refusal == FxWholeFileError::kNone || Fail(WholeFileFailure(m_asked, refusal, systemError));
}

bool CFxDatabaseSaver::WriteCopy(const CFxFileData& target) {
    m_failure.clear();
    m_asked = ToQ(target.GetFilename());
    if (m_asked.isEmpty())
        return Fail(Tr("No file name was given."));
    CFxFileData working(target);
    if (working.IsLockedGlobal())
        return Fail(WholeFileFailure(m_asked, FxWholeFileError::kHeld, 0));
    return CheckTarget() && WriteAndPlace(working, true, false);
}

bool CFxDatabaseSaver::WriteAndPlace(CFxFileData& working, bool noBackup, bool asSave) {
    const QString targetName = ResolvedTarget(m_asked);
    // Held while it is written, so that no other session opens a file about to be replaced.
    working.Lock(true);
    // Made afresh under a name no file had, with the target's permissions: a file of that name
    // is the user's and stays.
    const QString companion = m_env.MakeCompanion(targetName);
    if (companion.isEmpty()) {
        const int systemError = errno;
        working.Lock(false);
        return Fail(WholeFileFailure(m_asked, FxWholeFileError::kCannotCreate, systemError));
    }
    FxCompanionGuard companionGuard(m_env, companion);

    OdEditorImpl* editor = asSave ? FxVariableEditor() : nullptr;
    if (editor)
        editor->fire_beginSave(&m_db, working.GetFilename().toOdString());

    const bool written = WriteCompanion(working, companion);
    if (!written && m_failure.isEmpty())
        m_failure = Tr("This kind of file cannot be written.");
    working.Lock(false);
    if (written && asSave)
        m_db.SetTitled(true);
    const bool saved = written && PutInPlace(targetName, companion, noBackup);
    if (saved)
        companionGuard.Placed();
    if (editor && saved)
        editor->fire_saveComplete(&m_db, working.GetFilename().toOdString());
    else if (editor)
        editor->fire_abortSave(&m_db);
    return saved;
}

bool CFxDatabaseSaver::Refuse(const CFxFileData& working, bool ownWasHeld) {
    if (ownWasHeld)
        m_db.GetFileData()->Lock(true);
    const QString text =
        QCoreApplication::translate("CFxDatabase", "%1 exists and is open\nfor editing in another session "
                                                   "or by another user\nand cannot be replaced.")
            .arg(ToQ(working.GetFilename()));
    m_env.MessageBox(CFxString(text), m_env.ProgramName(), 0x40);
    return Fail(Tr("%1 is open for editing in another session.").arg(ToQ(working.GetFilename())));
}

bool CFxDatabaseSaver::WriteCompanion(const CFxFileData& working, const QString& companion) {
    switch (working.GetType()) {
    case CFxFileData::kDwg:
    case CFxFileData::kDxf:
    case CFxFileData::kBinaryDxf:
    case CFxFileData::kDwt:
        return WriteWithSdk(working, companion);
    case CFxFileData::kZvk:
        return m_env.WriteZvkFile(&m_db, CFxString(companion), working.GetZvkVersion());
    case CFxFileData::kDwf:
        return m_env.WriteDwfFile(&m_db, CFxString(companion));
    case CFxFileData::kShp:
        return m_env.WriteShpFile(&m_db, CFxString(companion));
    default:
        return false;
    }
}

bool CFxDatabaseSaver::WriteWithSdk(const CFxFileData& working, const QString& companion) {
    // A template is a drawing file under another name.
    const OdDb::SaveType saveType =
        working.GetType() == CFxFileData::kDwt ? OdDb::kDwg : static_cast<OdDb::SaveType>(working.GetType());
    const bool thumbnail = saveType == OdDb::kDwg && m_env.RasterPreview();
    const int precision = m_env.DxfPrecision();
    // A drawing read from a file version the writer does not write (an R12 DXF) is saved in the
    // oldest version it does write.
    const OdDb::DwgVersion version = OdDbFileWriter::writableVersion(saveType, working.GetDwgVersion());
    try {
        OdWrFileBufPtr stream = OdWrFileBuf::createObject();
        if (!stream->open(CFxString(companion).toOdString(), Oda::kShareDenyNo, Oda::kFileWrite,
                          Oda::kCreateAlways))
            return Fail(WholeFileFailure(m_asked, FxWholeFileError::kCannotCreate, errno));
        OdUInt64 length = 0;
        {
            FxWritingFileScope writing(working.GetFilename().toOdString());
            errno = 0; // a failed write of the stream leaves the system's reason here
            m_env.WriteDrawing(&m_db, stream.get(), saveType, version, thumbnail, precision);
            length = stream->tell();
        }
        stream.release(); // closes the file
        // Closing flushes the last buffered bytes; a file that came out short (a full disk) must
        // not take the target's place.
        if (static_cast<OdUInt64>(QFileInfo(companion).size()) != length)
            return Fail(WholeFileFailure(m_asked, FxWholeFileError::kWriteFailed, 0));
        m_writtenVersion = version;
        return true;
    } catch (const OdError& error) {
        // The stream's write failed for the system's reason (a full disk), which names the file.
        const int systemError = errno;
        if (error.code() == eFileWriteError)
            return Fail(WholeFileFailure(m_asked, FxWholeFileError::kWriteFailed, systemError));
        return Fail(CFxString(error.description()).toQString());
    } catch (const std::bad_alloc&) {
        return Fail(Tr("Out of memory"));
    }
}

bool CFxDatabaseSaver::PutInPlace(const QString& target, const QString& companion, bool noBackup) {
    if (!noBackup && m_env.IsFile(target))
        KeepBackup(target);
    if (!m_env.IsFile(companion))
        return Fail(WholeFileFailure(m_asked, FxWholeFileError::kWriteFailed, 0));
    // A writer that made its file anew gave it the default permissions.
    m_env.KeepAttributes(target, companion);
    if (!m_env.Replace(companion, target))
        return Fail(WholeFileFailure(m_asked, FxWholeFileError::kCannotPlace, errno));
    return true;
}

// The previous drawing gets its backup name while it keeps the target's, so there is no moment
// without a drawing under the target name. The backup is a whole file like any other: its name is
// checked as every target is (a FIFO, a socket or a folder stays as it is), and it is made under a
// companion of a free name and renamed. A backup is never written through a link (into another
// folder, dangling, or a loop): the link stays as it is. A backup that cannot be made keeps the
// previous one and does not stop the save; the command line says that none was made and why.
void CFxDatabaseSaver::KeepBackup(const QString& target) {
    const QString backup = BackupName(target);
    int systemError = 0;
    const FxWholeFileError refusal = FxCheckWholeFileTarget(Local(backup), &systemError, false);
    if (refusal != FxWholeFileError::kNone) {
        NoBackup(target, WholeFileFailure(backup, refusal, systemError));
        return;
    }
    // A second name of the previous drawing, under a name no file had: link and copy both refuse
    // a name that is there, and a file that is there is another's and is not touched.
    QString fresh;
    for (int attempt = 0; attempt < kBackupNameAttempts && fresh.isEmpty(); ++attempt) {
        const QString candidate = QFile::decodeName(FxCompanionName(Local(backup)).c_str());
        if (m_env.Exists(candidate))
            continue;
        errno = 0;
        if (!m_env.Duplicate(target, candidate)) {
            NoBackup(target, WholeFileFailure(backup, FxWholeFileError::kCannotCreate, errno));
            return;
        }
        fresh = candidate;
    }
    if (fresh.isEmpty()) {
        NoBackup(target, WholeFileFailure(backup, FxWholeFileError::kCannotCreate, EEXIST));
        return;
    }
    if (!m_env.Replace(fresh, backup))
        NoBackup(target, WholeFileFailure(backup, FxWholeFileError::kCannotPlace, errno));
    // Left when the rename failed, or when the backup already was the same file.
    if (m_env.Exists(fresh))
        m_env.Remove(fresh);
}

void CFxDatabaseSaver::NoBackup(const QString& target, const QString& reason) {
    m_notice = Tr("No backup of %1 was made. %2").arg(target, reason);
    m_env.PrintLine(CFxString(m_notice));
}
