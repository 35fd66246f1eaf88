#include "FxOpenFailure.h"

#include "CFxScriptedAnswers.h"
#include "FxClause.h"
#include "FxInputRefusal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("FxOpenFailure", text);
}

QString& LastFailure() {
    static QString text;
    return text;
}

QString& LastRecovery() {
    static QString text;
    return text;
}

// The kept words, forgotten as they are given.
QString Take(QString& kept) {
    QString text;
    text.swap(kept);
    return text;
}

// The reason as it reads after a colon, or words saying that the file could not be read.
QString ReasonAfterColon(const QString& reason) {
    const QString why = FxAsClause(reason);
    return why.isEmpty() ? Tr("the file could not be read") : why;
}

} // namespace

// The reasons a person meets most in words of their own; the system's for the rest.
QString FxFileErrorReason(int error, bool reading) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Tr("no such file");
    case EACCES:
    case EPERM:
        return reading ? Tr("no permission to read it") : Tr("no permission to reach it");
    case EISDIR:
        return Tr("it is a folder");
    case EINVAL:
    case ENXIO:
        return Tr("it is not a regular file");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString FxOpenFailureText(const QString& fileName, const QString& reason) {
    return Tr("Unable to open file %1: %2.")
        .arg(QDir::toNativeSeparators(fileName), ReasonAfterColon(reason));
}

QString FxRecoveryNeededText(const QString& fileName, const QString& reason) {
    return Tr("Drawing file %1 requires recovery: %2.")
        .arg(QDir::toNativeSeparators(fileName), ReasonAfterColon(reason));
}

QString FxFileOpenReason(const QString& fileName) {
    if (fileName.isEmpty())
        return Tr("no file name was given");
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return FxFileErrorReason(errno, false);
    if (S_ISDIR(st.st_mode))
        return Tr("it is a folder");
    if (!S_ISREG(st.st_mode))
        return Tr("it is not a regular file");
    // A regular file opened without waiting: only the permission can refuse it now.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FxFileErrorReason(errno, true);
    ::close(fd);
    return QString();
}

bool FxBoxNeedsCommandLine() {
    return !CFxScriptedAnswers::IsUnattended() && !CFxScriptedAnswers::IsHeadless();
}

void FxNoteOpenFailure(const QString& text) {
    LastFailure() = text;
    if (!text.isEmpty())
        FxNoteInputRefusal(FxRefusal::OpenFailed, text);
}

QString FxLastOpenFailure() {
    return LastFailure();
}

QString FxTakeOpenFailure() {
    // The refusal lives as long as the failure: whoever takes the failure has answered it.
    FxForgetInputRefusal(FxRefusal::OpenFailed);
    return Take(LastFailure());
}

void FxNoteOpenRecovery(const QString& text) {
    LastRecovery() = text;
}

QString FxLastOpenRecovery() {
    return LastRecovery();
}

QString FxTakeOpenRecovery() {
    return Take(LastRecovery());
}

namespace {

QStringList& OpenNotices() {
    static QStringList lines;
    return lines;
}

// Lines kept for a drawing whose open never took them (its read failed) are dropped past this many.
constexpr int kMaxOpenNotices = 64;

} // namespace

void FxNoteOpenNotice(const QString& text) {
    if (OpenNotices().size() < kMaxOpenNotices)
        OpenNotices() << text;
}

QStringList FxTakeOpenNotices() {
    QStringList taken;
    taken.swap(OpenNotices());
    return taken;
}
