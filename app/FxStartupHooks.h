// Seams through which start-up reaches the maker's libraries (resources, driver
// blacklist, crash reports, update check) and the host variables it touches. The
// defaults call the stand-in libraries; the others (host variables, the
// application-data dialog) do nothing and report success until their subsystems
// plug in. Tests replace single hooks to watch or steer start-up.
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
    // Called with every module load and unload, class registration and removal and
    // stage step of the system services, in order.
    std::function<void(const QString& step)> serviceTrace;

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
    // The program folder, where start-up looks for the optional Kestrum module file.
    std::function<QString()> programFolder;
    // The system language differs from the one saved at the last shutdown: empties
    // the profile's menu file and sets the host variable LANGUAGE again.
    std::function<void()> languageChanged;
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
// Records one step of the system services through the service-trace hook.
void FxTraceServiceStep(const QString& step);
