#include "FxTranslations.h"

#include "CFxApplication.h"
#include "CFxEditorReactorImpl.h"

#include <QTranslator>

namespace {

// Without an application object there is nothing to install into; the translators are freed.
void InstallInApplication(const std::vector<QTranslator*>& translators) {
    if (CFxApplication* app = GetFxApplication()) {
        app->SetTranslators(translators);
        return;
    }
    for (QTranslator* translator : translators)
        delete translator;
}

} // namespace

void LoadStartupTranslations() {
    SetFxTranslatorsInstaller(&InstallInApplication);
    LoadTranslations(0);
}
