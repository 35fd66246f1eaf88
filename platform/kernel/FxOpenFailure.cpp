#include "FxOpenFailure.h"

#include "CFxScriptedAnswers.h"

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

// The reasons a person meets most in words of their own; the system's for the rest.
QString SystemReason(int error, bool reading) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Tr("no such file");
    case EACCES:
        return reading ? Tr("no permission to read it") : Tr("no permission to reach it");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString& LastFailure() {
    static QString text;
    return text;
}

} // namespace

namespace {
// The reason as it reads after a colon: a reason that starts a sentence of its own ("File not
// found") reads on in lower case, a word in capitals ("DXF") stays as it is; no stop of its own.
QString ReasonAfterColon(const QString& reason) {
    QString why = reason.trimmed();
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    if (why.isEmpty())
        why = Tr("the file could not be read");
    if (why.size() > 1 && why[0].isUpper() && why[1].isLower())
        why[0] = why[0].toLower();
    return why;
}
} // namespace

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
        return SystemReason(errno, false);
    if (S_ISDIR(st.st_mode))
        return Tr("it is a folder");
    if (!S_ISREG(st.st_mode))
        return Tr("it is not a regular file");
    // A regular file opened without waiting: only the permission can refuse it now.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SystemReason(errno, true);
    ::close(fd);
    return QString();
}

bool FxBoxNeedsCommandLine() {
    return !CFxScriptedAnswers::IsUnattended() && !CFxScriptedAnswers::IsHeadless();
}

void FxNoteOpenFailure(const QString& text) {
    LastFailure() = text;
}

QString FxLastOpenFailure() {
    return LastFailure();
}

QString FxTakeOpenFailure() {
    QString text;
    text.swap(LastFailure());
    return text;
}
