#include "FxStartupHooks.h"

#include "CFxAutoUpdateManager.h"
#include "CFxCrashManager.h"
#include "CFxDriverBlacklist.h"
#include "CRaDuvuzarer.h"
#include "OdRxInit.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

FxProductTexts ProductTexts() {
    const CRaDuvuzarer resources;
    FxProductTexts texts;
    texts.manufacturer = resources.getManufacturer();
    texts.url = resources.getUrl();
    texts.programName = resources.getProgramName();
    texts.driverProblemsSupportUrl = resources.getDriverProblemsSupportUrl();
    texts.crashReportEmail = resources.getCrashReportEmail();
    texts.crashReportTitle = resources.getCrashReportTitle();
    texts.crashScriptUrl = resources.getCrashScriptUrl();
    return texts;
}

FxDriverReport CheckDriver() {
    const CFxDriverBlacklist blacklist;
    FxDriverReport report;
    report.blackListed = blacklist.IsDriverBlackListed();
    report.blackListedDriverInfo = blacklist.GetBlackListedDriverInfo();
    report.backBufferProblem = blacklist.IsBackBufferProblem();
    report.intelProblem = blacklist.IsIntelProblem();
    return report;
}

// Until the crash attachments are collected, the report goes without them.
int NoAttachments(std::int32_t) {
    return 1;
}

bool InstallCrashManager(const FxCrashSetup& setup) {
    CFxCrashManager* manager = GetCrashManager();
    if (!manager)
        return false;
    manager->Install(setup.programName, setup.productVersion, &NoAttachments, setup.email, setup.title,
                     setup.scriptUrl, setup.options, 0, QString(), setup.messagesFolder, setup.tempFolder);
    return true;
}

void ShutdownCrashManager() {
    if (CFxCrashManager* manager = GetCrashManager())
        manager->Shutdown();
}

struct ModuleRow {
    const char* name;
    bool required;
    bool onlyWhenFilePresent;
};

// The command modules in load order. A required module that does not load makes
// start-up fail; the others are left out silently.
const ModuleRow kCommandModules[] = {
    {"Lomond", true, false},       {"Ostrey", true, false}, {"Prenley", true, false},
    {"TD_DynBlocks", true, false}, {"Sedley", true, false}, {"Kestrum", false, true},
    {"Merrion", true, false},      {"Dallow", true, false}, {"Harrowby", false, false},
    {"Tollard", false, false},
};

bool ModuleFilePresent(const char* name) {
    const QString path =
        QStringLiteral("%1/%2%3").arg(QCoreApplication::applicationDirPath(), QString::fromLatin1(name),
                                      QStringLiteral(OD_MODULE_SUFFIX ".tx"));
    return QFileInfo::exists(path);
}

// Loads every command module of the table through the SDK's module linker; false
// when a required one is missing (all the others are still loaded).
bool LoadCommandModules() {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker)
        return false;
    bool allRequired = true;
    for (const ModuleRow& row : kCommandModules) {
        if (row.onlyWhenFilePresent && !ModuleFilePresent(row.name))
            continue;
        const bool loaded = !linker->loadModule(OdString(row.name), true).isNull();
        if (row.required && !loaded)
            allRequired = false;
    }
    return allRequired;
}

} // namespace

FxStartupHooks::FxStartupHooks()
    : trace([](const char*) {}), productTexts(&ProductTexts), checkDriver(&CheckDriver),
      writeGLInfoFile([](bool asynchronous) { CFxDriverBlacklist().WriteGLInfoFile(asynchronous); }),
      getDevOptions([] { return 1; }), setDevOptions([](int) {}), setDebugMode([](int) {}),
      getAutoNew([] { return true; }), lastNewFileTemplate([] { return QString(); }),
      loadModules(&LoadCommandModules), installCrashManager(&InstallCrashManager),
      shutdownCrashManager(&ShutdownCrashManager),
      startAppCast([](int interval) { GetFxAutoUpdateManager()->StartAppCast(interval); }),
      setSplashScreen([](QSplashScreen*) {}) {}

FxStartupHooks& GetFxStartupHooks() {
    static FxStartupHooks hooks;
    return hooks;
}

void FxTraceStartupStep(const char* step) {
    if (GetFxStartupHooks().trace)
        GetFxStartupHooks().trace(step);
}
