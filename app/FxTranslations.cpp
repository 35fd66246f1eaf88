#include "FxTranslations.h"

#include "CFxApplication.h"

#include <QDir>
#include <QLocale>
#include <QTranslator>

QString LanguageFolderName() {
    return QLocale::system().name() + QDir::separator();
}

void LoadTranslations(bool) {
    CFxApplication* app = GetFxApplication();
    if (!app)
        return;
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/messages/") +
                      LanguageFolderName());
    std::vector<QTranslator*> translators;
    for (const QString& file : folder.entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name)) {
        auto* translator = new QTranslator;
        if (translator->load(folder.filePath(file)))
            translators.push_back(translator);
        else
            delete translator;
    }
    app->SetTranslators(translators);
}
