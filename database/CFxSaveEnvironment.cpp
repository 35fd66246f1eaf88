/*
 * Supplies the real operations behind a save: settings, messages, format writers and disk steps.
 * Callers reach them through Get, which prefers an installed environment over the static default,
 * and the virtual methods let a replacement change single steps. Calls into the host go through
 * the system services and fall back to a plain result without them. Paths are turned into the file
 * system's encoding before they reach the POSIX calls.
 */
#include "CFxSaveEnvironment.h"

#include "CFxDatabase.h"
#include "CFxIO.h"
#include "CFxSystemServices.h"
#include "FxSysVarByName.h"
#include "FxOwnFiles.h"
#include "FxWholeFile.h"
#include "OdDbDatabase.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CFxSaveEnvironment g_defaultEnvironment;
CFxSaveEnvironment* g_environment = nullptr;

} // namespace

bool CFxSaveEnvironment::RasterPreview() {
    return FxSysVarInteger(OdString("RASTERPREVIEW"), 1) != 0;
}

int CFxSaveEnvironment::DxfPrecision() {
    // Narrowed to 16 bits, so values from -32768 to 32767 come through unchanged.
    return static_cast<short>(FxSysVarInteger(OdString("DXFPREC"), 16));
}

CFxString CFxSaveEnvironment::ProgramName() {
    return CFxString(QCoreApplication::applicationName());
}

int CFxSaveEnvironment::MessageBox(const CFxString& text, const CFxString& caption, int flags) {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->MessageBox(text, caption, flags) : 0;
}

bool CFxSaveEnvironment::CanWrite(const CFxString& fileName) {
    OdRxSystemServices* services = odSystemServices();
    if (services)
        return services->accessFile(fileName.toOdString(), Oda::kFileWrite);
    // Without the SDK services Qt answers instead, and a file that does not exist yet counts as
    // not writable.
    return QFileInfo(fileName.toQString()).isWritable();
}

void CFxSaveEnvironment::WriteDrawing(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType type,
                                      OdDb::DwgVersion version, bool thumbnail, int precision) {
    db->writeFile(stream, type, version, thumbnail, precision);
}

namespace {

// The loader of the optional libraries, from the system services; null without them.
CFxIO* FormatLibraries() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetIO() : nullptr;
}

} // namespace

bool CFxSaveEnvironment::WriteZvkFile(CFxDatabase* db, const CFxString& fileName,
                                      CFxFileData::ZvkVersion version) {
    CFxIO* io = FormatLibraries();
    // The temporary smart pointer holds a reference to the drawing until the writer returns.
    return io && io->WriteZvkFile(OdDbDatabasePtr(db), fileName, version);
}

bool CFxSaveEnvironment::WriteDwfFile(CFxDatabase* db, const CFxString& fileName) {
    CFxIO* io = FormatLibraries();
    return io && io->WriteDwfFile(OdDbDatabasePtr(db), fileName);
}

// Saving keeps to the formats a drawing is opened for editing in; an SHP file is only read.
bool CFxSaveEnvironment::WriteShpFile(CFxDatabase*, const CFxString&) {
    return false;
}

void CFxSaveEnvironment::PrintLine(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(text, nullptr);
}

QString CFxSaveEnvironment::MakeCompanion(const QString& target) {
    std::string companion;
    const int fd = FxCreateCompanion(QFile::encodeName(target).toStdString(), companion);
    // Nothing may disturb errno between the failed call and the return, since the caller reads the
    // reason there.
    if (fd < 0)
        return QString();
    ::close(fd);
    // Closing the descriptor leaves the empty file on disk, which keeps the name taken until the
    // save writes to it.
    return QFile::decodeName(companion.c_str());
}

bool CFxSaveEnvironment::IsFile(const QString& path) {
    return QFileInfo(path).isFile();
}

bool CFxSaveEnvironment::Exists(const QString& path) {
    return QFileInfo::exists(path);
}

bool CFxSaveEnvironment::Remove(const QString& path) {
    return FxRemoveOwnFile(QFile::encodeName(path).toStdString()) == FxRemoval::kRemoved;
}

bool CFxSaveEnvironment::Duplicate(const QString& from, const QString& to) {
    // Neither call overwrites an existing second name: link fails on it and QFile::copy refuses
    // it. A link shares the content without copying, and it keeps the old drawing reachable when
    // the first name is later given to a new file.
    const bool made = ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
                      QFile::copy(from, to);
    // The second name is this save's own until it is put in place.
    if (made)
        FxNoteOwnFile(QFile::encodeName(to).toStdString());
    return made;
}

bool CFxSaveEnvironment::Replace(const QString& from, const QString& to) {
    return FxPlaceWholeFile(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString());
}

bool CFxSaveEnvironment::KeepAttributes(const QString& original, const QString& companion) {
    struct stat st;
    // Any failure of stat counts as nothing to keep, not just a missing original.
    if (::stat(QFile::encodeName(original).constData(), &st) != 0)
        return true;
    // The mask keeps the set-id and sticky bits, while creation below gets only the plain ones,
    // further cut by the umask. For an original of 02664 and a umask of 022, the companion starts
    // as 0644 and fchmod then makes it 02664.
    const mode_t permissions = st.st_mode & 07777;
    // Without O_TRUNC an existing companion keeps its content. O_NOFOLLOW makes the open fail on a
    // symbolic link, so the mode and group cannot land on the link's target.
    const int fd = ::open(QFile::encodeName(companion).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, permissions & 0777);
    if (fd < 0)
        return false;
    // The group first: changing it may clear the set-group-id bit, which the mode then restores.
    // Only the owner's groups are allowed; a group the user is not in stays the default one.
    if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0)
        qWarning("The group of %s could not be given to the saved drawing", qUtf8Printable(original));
    // fchmod ignores the umask, so the bits arrive exactly. Its result alone decides the answer; a
    // refused group only warns.
    const bool kept = ::fchmod(fd, permissions) == 0;
    ::close(fd);
    return kept;
}

CFxSaveEnvironment* CFxSaveEnvironment::Get() {
    return g_environment ? g_environment : &g_defaultEnvironment;
}

void CFxSaveEnvironment::Install(CFxSaveEnvironment* environment) {
    // Just the pointer is kept, so restore the default with null before the installed object is
    // destroyed.
    g_environment = environment;
}
