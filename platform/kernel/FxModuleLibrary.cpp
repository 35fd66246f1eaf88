#include "FxModuleLibrary.h"

#include "CFxUtils.h"

#include <QDir>
#include <QLibrary>

namespace {

// The file in the folder whose name matches "lib<base>.so" ignoring case, as the names of the
// libraries are written in capitals ("QUOLL.DLL") while the files are not; empty when none does.
QString FindIgnoringCase(const QDir& folder, const QString& base) {
    const QString wanted = QStringLiteral("lib%1.so").arg(base);
    for (const QString& name : folder.entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return QString();
}

} // namespace

std::unique_ptr<QLibrary> LoadModuleLibrary(const QString& fileName) {
    QString base = fileName;
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    const QDir folder(CFxUtils::applicationDirPath().toQString());
    auto library = std::make_unique<QLibrary>(folder.filePath(base));
    if (library->load())
        return library;
    const QString other = FindIgnoringCase(folder, base);
    if (other.isEmpty())
        return nullptr;
    library = std::make_unique<QLibrary>(other);
    return library->load() ? std::move(library) : nullptr;
}
