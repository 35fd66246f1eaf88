#include "FxModuleLibrary.h"

#include "CFxUtils.h"

#include <QDir>
#include <QLibrary>

std::unique_ptr<QLibrary> LoadModuleLibrary(const QString& fileName) {
    QString base = fileName;
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    auto library =
        std::make_unique<QLibrary>(QDir(CFxUtils::applicationDirPath().toQString()).filePath(base));
    if (!library->load())
        return nullptr;
    return library;
}
