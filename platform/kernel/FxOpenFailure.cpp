#include "FxOpenFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxDatabase", text);
}

} // namespace

QString FxOpenFailureText(const QString& fileName, const QString& reason) {
    QString clause = reason.trimmed();
    while (clause.endsWith(QLatin1Char('.')))
        clause.chop(1);
    // A reason that starts a sentence of its own ("File not found") reads on after the colon; a
    // word in capitals ("DXF") stays as it is.
    if (clause.size() > 1 && clause[0].isUpper() && clause[1].isLower())
        clause[0] = clause[0].toLower();
    return Tr("Unable to open file %1: %2.").arg(QDir::toNativeSeparators(fileName), clause);
}

QString FxFileOpenReason(const QString& fileName) {
    if (fileName.isEmpty())
        return Tr("no file name was given");
    const QByteArray name = QFile::encodeName(fileName);
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return errno == EACCES ? Tr("no permission to reach it") : Tr("no such file");
    if (S_ISDIR(st.st_mode))
        return Tr("it is a folder");
    if (!S_ISREG(st.st_mode))
        return Tr("it is not a regular file");
    if (::access(name.constData(), R_OK) != 0)
        return Tr("no permission to read it");
    return QString();
}
