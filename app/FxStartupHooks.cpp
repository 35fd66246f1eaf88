/*
 * Supplies the default start-up hooks and the one shared set of them that start-up calls through.
 * The defaults either forward to the resources, driver blacklist, crash, update and
 * application-data classes or are small stubs with fixed answers. Crash reporting spans two
 * parties: installing it also points the allocator's out-of-memory hook at the crash manager, and
 * shutting it down undoes that first.
 */
#include "FxStartupHooks.h"

#include "CFxAllocImpl.h"
#include "CFxAppDataManager.h"
#include "CFxAutoUpdateManager.h"
#include "CFxCrashManager.h"
#include "CFxDriverBlacklist.h"
#include "CRaDuvuzarer.h"
#include "FxCrashReportAttachments.h"

#include <QCoreApplication>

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

// The allocator's out-of-memory handler asks the crash manager for a report at once.
void RequestCrashReport(DWORD exceptionCode, ULONG_PTR) {
    // Looked up on each request, so without a manager the request is simply dropped.
    if (CFxCrashManager* manager = GetCrashManager())
        manager->ReportNow(exceptionCode, 0);
}

// Reads the current hooks, changes one and writes the set back, so that the allocator's other
// hooks survive. Null removes the request.
void SetAllocatorReportHook(void (*request)(DWORD, ULONG_PTR)) {
    CFxAllocImpl::Hooks hooks = CFxAllocImpl::GetHooks();
    hooks.requestCrashReport = request;
    CFxAllocImpl::SetHooks(hooks);
}

bool InstallCrashManager(const FxCrashSetup& setup) {
    CFxCrashManager* manager = GetCrashManager();
    if (!manager)
        return false;
    manager->Install(setup.programName, setup.productVersion, &SaveCrashReportAttachments, setup.email,
                     setup.title, setup.scriptUrl, setup.options, 0, QString(), setup.messagesFolder,
                     setup.tempFolder);
    // Set only after the install, so that a request cannot reach a manager that has not been set
    // up yet.
    SetAllocatorReportHook(&RequestCrashReport);
    return true;
}

void ShutdownCrashManager() {
    // Cleared before the shutdown, so that running out of memory meanwhile no longer calls a
    // manager that is going down.
    SetAllocatorReportHook(nullptr);
    if (CFxCrashManager* manager = GetCrashManager())
        manager->Shutdown();
}

} // namespace

// The lambdas fetch their managers when called, not here, so building or resetting the hooks
// touches none of them. The default program folder needs the application object to exist by the
// time it is asked for.
FxStartupHooks::FxStartupHooks()
    : trace([](const char*) {}), serviceTrace([](const QString&) {}), productTexts(&ProductTexts),
      checkDriver(&CheckDriver),
      writeGLInfoFile([](bool asynchronous) { CFxDriverBlacklist().WriteGLInfoFile(asynchronous); }),
      getDevOptions([] { return 1; }), setDevOptions([](int) {}), setDebugMode([](int) {}),
      getAutoNew([] { return true; }), lastNewFileTemplate([] { return QString(); }),
      programFolder([] { return QCoreApplication::applicationDirPath(); }), languageChanged([] {}),
      installCrashManager(&InstallCrashManager), shutdownCrashManager(&ShutdownCrashManager),
      startAppCast([](int interval) { GetFxAutoUpdateManager()->StartAppCast(interval); }),
      setSplashScreen([](QSplashScreen* splash) { CFxAppDataManager::Instance()->SetSplashScreen(splash); }) {
}

// Built on the first call, so code that runs during static initialisation can use it too.
FxStartupHooks& GetFxStartupHooks() {
    static FxStartupHooks hooks;
    return hooks;
}

void FxTraceStartupStep(const char* step) {
    // A hook may be assigned empty, and calling an empty std::function throws.
    if (GetFxStartupHooks().trace)
        GetFxStartupHooks().trace(step);
}

void FxTraceServiceStep(const QString& step) {
    if (GetFxStartupHooks().serviceTrace)
        GetFxStartupHooks().serviceTrace(step);
}
