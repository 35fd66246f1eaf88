/*
 * Resolves a folder or file word, in either of its two spellings and in any case, to one string
 * with "/" separators. The table gives the word's source, RawValue fetches the text for that
 * source from the support files or takes the caller's application folder, and FxSpecialNameValue
 * then strips separators at the end of the value and before semicolons. Nothing is cached, so a
 * lookup reads the support files as they stand.
 */
#include "FxSpecialNames.h"

#include "CFxSystemFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace {

enum class Source {
    kApplicationFolder,
    kDrivers,
    kFonts,
    kMenuFolder,
    kSupport,
    kTemp,
    kHelp,
    kDrawings,
    kAlias
};

struct SpecialName {
    const char* name;
    const char* twin;
    Source source;
};

const SpecialName kSpecialNames[] = {
    {"CADSYS", "VESKSYS", Source::kApplicationFolder},
    {"CADCFG", "VESKCFG", Source::kDrivers},
    {"CADDEV", "VESKDEV", Source::kApplicationFolder},
    {"CADFONT", "VESKFONT", Source::kFonts},
    {"CADMNU", "VESKMNU", Source::kMenuFolder},
    {"CADSUP", "VESKSUP", Source::kSupport},
    {"CADTMP", "VESKTMP", Source::kTemp},
    {"CADHLP", "VESKHLP", Source::kHelp},
    {"CADDWG", "VESKDWG", Source::kDrawings},
    {"CADCMD", "VESKCMD", Source::kApplicationFolder},
    {"CADDLG", "VESKDLG", Source::kSupport},
    {"CADKEY", "VESKKEY", Source::kAlias},
};

QString Joined(const std::vector<CFxString>& list) {
    QStringList entries;
    for (const CFxString& entry : list)
        entries << entry.toQString();
    return entries.join(QLatin1Char(';'));
}

QString Native(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Backslashes are turned first, so a mixed "a\/b" becomes "a//b" and then "a/b".
QString SingleSeparators(const QString& path) {
    static const QRegularExpression doubled(QStringLiteral("//+"));
    return Native(path).replace(doubled, QStringLiteral("/"));
}

QString RawValue(Source source, const CFxSystemFiles* files, const QString& applicationFolder) {
    // Answered before the null test because this source does not need the support files.
    if (source == Source::kApplicationFolder)
        return applicationFolder;
    if (!files)
        return QString();
    switch (source) {
    case Source::kDrivers:
        return Joined(files->GetDriversPath());
    case Source::kFonts:
        return Joined(files->GetFontsPaths());
    case Source::kMenuFolder:
        // A menu file directly under a root already yields a path ending in "/", so the added one
        // is collapsed. The caller removes what is left at the end.
        return SingleSeparators(QFileInfo(files->GetMenuFile().toQString()).absolutePath() +
                                QLatin1Char('/'));
    case Source::kSupport:
        return Joined(files->GetSupportPaths());
    case Source::kTemp:
        return files->GetTempPath().toQString();
    case Source::kHelp:
        return files->GetHelpFile().toQString();
    case Source::kDrawings:
        return Joined(files->GetDrawingsPaths());
    case Source::kAlias:
        return SingleSeparators(files->GetAliasPath().toQString() + QStringLiteral("/alias.xml"));
    case Source::kApplicationFolder:
        break;
    }
    return QString();
}

} // namespace

std::optional<QString> FxSpecialNameValue(const QString& name, const CFxSystemFiles* files,
                                          const QString& applicationFolder) {
    const QString upper = name.toUpper();
    for (const SpecialName& special : kSpecialNames) {
        if (upper != QLatin1String(special.name) && upper != QLatin1String(special.twin))
            continue;
        QString value = Native(RawValue(special.source, files, applicationFolder));
        // Removes a whole run of separators; a value of "/" alone ends up empty.
        while (value.endsWith(QLatin1Char('/')))
            value.chop(1);
        // The loop above handles the end of the string and this the inner entries: "/a/;/b/" is
        // first "/a/;/b" and then "/a;/b".
        static const QRegularExpression beforeSemicolon(QStringLiteral("/+;"));
        return value.replace(beforeSemicolon, QStringLiteral(";"));
    }
    return std::nullopt;
}
