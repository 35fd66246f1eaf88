#include "FxStartupHooks.h"

#include <QFileInfo>

FxStartupHooks::FxStartupHooks()
    : trace([](const char*) {}), productTexts([] {
          FxProductTexts texts;
          texts.manufacturer = QStringLiteral("Tarvek");
          texts.url = QStringLiteral("tarvek.example");
          texts.programName = QStringLiteral("TARVEKQT");
          return texts;
      }),
      checkDriver([] { return FxDriverReport(); }), writeGLInfoFile([](bool) {}),
      getDevOptions([] { return 1; }), setDevOptions([](int) {}), setDebugMode([](int) {}),
      getAutoNew([] { return true; }), lastNewFileTemplate([] { return QString(); }),
      loadModules([] { return true; }), installCrashManager([](const FxCrashSetup&) { return false; }),
      shutdownCrashManager([] {}), startAppCast([](int) {}), setSplashScreen([](QSplashScreen*) {}) {}

FxStartupHooks& GetFxStartupHooks() {
    static FxStartupHooks hooks;
    return hooks;
}

void FxTraceStartupStep(const char* step) {
    if (GetFxStartupHooks().trace)
        GetFxStartupHooks().trace(step);
}
