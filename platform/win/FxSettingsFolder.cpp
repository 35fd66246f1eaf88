/*
 * Resolves the settings folder from the environment, makes it when asked and remembers why the
 * last ask failed. FxSettingsFolder takes the base from FxSettingsFolderName, adds the part below
 * it and hands the result to FxMakeFolderOrSayWhy, whose empty answer means success. The outcome
 * goes into one problem text, shared under a mutex, which FxSettingsFolderProblem reads back;
 * success clears it.
 */
#include "FxSettingsFolder.h"

#include "FxSettingsSourcesQt.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_mutex;
QString g_problem;

bool IsAbsoluteName(const QByteArray& value) {
    return value.startsWith('/');
}

void Say(const QString& text) {
    FxSayAboutSettings(text.toStdString());
}

void SetProblem(const QString& problem) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_problem = problem;
}

// Why the folder at the path, which is there, is not one: "it is a file, not a folder" ...
QString WhyNotAFolder(const QString& path, int error) {
    // The errno text stands in when FxWhyUnreadable has nothing to say of the path.
    const QString why = FxWhyUnreadable(path, FxSettingsSourceKind::kFolder);
    return why.isEmpty() ? QString::fromLocal8Bit(std::strerror(error)) : why;
}

} // namespace

QString FxSettingsFolderName() {
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (IsAbsoluteName(xdg))
        return QDir::cleanPath(QFile::decodeName(xdg));
    const QByteArray home = qgetenv("HOME");
    if (!IsAbsoluteName(home))
        return QString();
    const QString folder = QDir::cleanPath(QFile::decodeName(home) + QStringLiteral("/.config"));
    // Only a relative value is worth a line: an unset or empty variable falls back on HOME
    // silently.
    if (!xdg.isEmpty())
        Say(QStringLiteral("XDG_CONFIG_HOME (%1) is not an absolute path and is ignored: the settings are "
                           "kept in %2.")
                .arg(QFile::decodeName(xdg), QDir::toNativeSeparators(folder)));
    return folder;
}

QString FxMakeFolderOrSayWhy(const QString& folder) {
    if (!QDir::isAbsolutePath(folder))
        return QStringLiteral("\"%1\" cannot be made (it is not an absolute path)").arg(folder);
    const auto cannot = [](const QString& path, const QString& why) {
        return QStringLiteral("%1 cannot be made (%2)").arg(QDir::toNativeSeparators(path), why);
    };
    const QString clean = QDir::cleanPath(folder);
    // From the folder up to the first thing that is there: the folders below it are made.
    QStringList missing;
    struct stat info {};
    QString at = clean;
    while (::stat(QFile::encodeName(at).constData(), &info) != 0) {
        const int error = errno;
        // ENOTDIR climbs too: for /a/f/x with a file at /a/f, the climb stops at /a/f, which the
        // folder test below then names as the culprit.
        if (error != ENOENT && error != ENOTDIR)
            return cannot(at, WhyNotAFolder(at, error));
        // Prepending puts parents before children, the order mkdir needs: with only /a there,
        // /a/b/c gives /a/b, then /a/b/c.
        missing.prepend(at);
        const QString parent = QDir::cleanPath(at + QStringLiteral("/.."));
        if (parent == at)
            return cannot(at, WhyNotAFolder(at, error));
        at = parent;
    }
    // What is there must be a folder: a file or a FIFO in its place is named.
    if (!S_ISDIR(info.st_mode))
        return cannot(at, WhyNotAFolder(at, ENOTDIR));
    // EEXIST passes because another process may have made the folder since the climb; the stat
    // after the loop decides whether it is a folder.
    for (const QString& made : missing)
        if (::mkdir(QFile::encodeName(made).constData(), 0700) != 0 && errno != EEXIST)
            return cannot(made, QString::fromLocal8Bit(std::strerror(errno)));
    // Until this second stat, info describes the nearest folder that was already there, not the
    // one asked for, and the owner and mode tests below need the latter.
    if (::stat(QFile::encodeName(clean).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return cannot(clean, WhyNotAFolder(clean, ENOTDIR));
    // A folder of the user's own keeps no access for others: it holds the person's settings.
    if (info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(QFile::encodeName(clean).constData(), info.st_mode & 0700);
    return QString();
}

QString FxSettingsFolder(const QString& below, bool create) {
    const QString base = FxSettingsFolderName();
    if (base.isEmpty()) {
        const QString problem = QStringLiteral(
            "there is no settings folder: neither XDG_CONFIG_HOME nor HOME names an absolute path");
        SetProblem(problem);
        Say(QStringLiteral("The settings of this session are not kept: %1.").arg(problem));
        return QString();
    }
    const QString folder = below.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + below);
    // Without create nothing is looked up on disk: the name is returned and the problem cleared
    // even if the folder is missing.
    const QString why = create ? FxMakeFolderOrSayWhy(folder) : QString();
    if (why.isEmpty()) {
        SetProblem(QString());
        return folder;
    }
    const QString named = QDir::toNativeSeparators(base);
    // Keeps the base from being named twice. With base /x, a failure at /x reads "the settings
    // folder /x cannot be made (...)", one at /x/y reads "the settings folder /x cannot be used:
    // /x/y cannot be made (...)".
    const QString problem = why.startsWith(named + QStringLiteral(" cannot be made"))
                                ? QStringLiteral("the settings folder %1").arg(why)
                                : QStringLiteral("the settings folder %1 cannot be used: %2").arg(named, why);
    SetProblem(problem);
    Say(QStringLiteral("The settings of this session are not kept: %1.").arg(problem));
    return QString();
}

QString FxSettingsFolderProblem() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_problem;
}
