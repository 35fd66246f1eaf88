// Seams through which start-up reaches the maker's libraries (resources, driver
// blacklist, crash reports, update check, command modules) and the host variables
// it touches. The defaults call the stand-in libraries and load the command
// modules; the others (host variables, the application-data dialog) do nothing and
// report success until their subsystems plug in. Tests replace single hooks
// to watch or steer start-up.
#pragma once

#include <QString>
#include <functional>

class QSplashScreen;

// Product texts of the resources library.
struct FxProductTexts {
    QString manufacturer;
    QString url;
    QString programName;
    QString driverProblemsSupportUrl;
    QString crashReportEmail;
    QString crashReportTitle;
    QString crashScriptUrl;
};

// What the render library's driver blacklist found for this machine.
struct FxDriverReport {
    bool blackListed = false;
    QString blackListedDriverInfo;
    bool backBufferProblem = false;
    bool intelProblem = false;
};

// Arguments handed to the crash-report manager when it is installed.
struct FxCrashSetup {
    QString programName;
    QString productVersion;
    QString email;
    QString title;
    QString scriptUrl;
    int options[5] = {1, 2, 3, 0, 0};
    QString messagesFolder;
    QString tempFolder;
};

struct FxStartupHooks {
    FxStartupHooks();

    // Called with the name of every step that `main` takes, in order.
    std::function<void(const char* step)> trace;

    std::function<FxProductTexts()> productTexts;
    std::function<FxDriverReport()> checkDriver;
    std::function<void(bool)> writeGLInfoFile;
    // Host variables that the driver checks read and change.
    std::function<int()> getDevOptions;
    std::function<void(int)> setDevOptions;
    std::function<void(int)> setDebugMode;
    std::function<bool()> getAutoNew;
    // The profile's last new-file template: folder and file name.
    std::function<QString()> lastNewFileTemplate;
    // Loads the command modules through the SDK's module linker; false when a
    // required module could not be loaded.
    std::function<bool()> loadModules;
    // Installs crash reports; false when there is no crash manager.
    std::function<bool(const FxCrashSetup&)> installCrashManager;
    std::function<void()> shutdownCrashManager;
    std::function<void(int)> startAppCast;
    std::function<void(QSplashScreen*)> setSplashScreen;
};

// The hooks in force. Assign `FxStartupHooks()` to restore the defaults.
FxStartupHooks& GetFxStartupHooks();

// Records one step of start-up through the trace hook.
void FxTraceStartupStep(const char* step);
