// The EXE-server module: decides from the command line whether the process
// registers or unregisters its automation server and ends, or runs. Running, it
// registers the class objects, starts the idle monitor, runs the message loop
// (RunMessageLoop, supplied by the program) and revokes the class objects.
//
// The idle monitor: once the lock count, held by every live automation object,
// falls to 0, the application is told to quit when no new activity comes for
// the time-out (5000 ms).
#pragma once

#include "FxComTypes.h"

#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CRegObject;
class IGlobalInterfaceTable;

// One class of the object map.
struct FxObjectMapEntry {
    using CreateClassObject = HRESULT (*)(IUnknown** classObject);

    CLSID clsid;
    int registryScript = 0;             // resource id of its registry script; 0 for none
    CreateClassObject create = nullptr; // its class factory; null counts as registered
};

class CAtlExeModule {
public:
    // The switch words after "-" or "/".
    static const char* const kRegServer;
    static const char* const kUnregServer;
    static const char* const kRegServerPerUser;
    static const char* const kUnregServerPerUser;

    CAtlExeModule();
    virtual ~CAtlExeModule();
    CAtlExeModule(const CAtlExeModule&) = delete;
    CAtlExeModule& operator=(const CAtlExeModule&) = delete;

    virtual LONG Lock();
    virtual LONG Unlock();
    virtual LONG GetLockCount();
    virtual HRESULT GetGITPtr(IGlobalInterfaceTable** table);
    virtual HRESULT AddCommonRGSReplacements(CRegObject& registrar);

    // -1 when the module could not be initialised; otherwise the result of the
    // registration switch, or of Run. Keeps the arguments for RunMessageLoop.
    int WinMain(int argc, char** argv);
    // Scans the whole command line; true when the program should run. Otherwise
    // the registration was done and `result` holds its code.
    bool ParseCommandLine(const QString& commandLine, HRESULT* result);
    HRESULT Run();

    // A program the user starts registers its classes and type library for the user when it
    // finds a class of its object map unregistered, so that clients find it without a
    // "/RegServer" run first; a failure leaves the run alone.
    void RegisterWhenMissing();

    HRESULT RegisterAppId();
    HRESULT UnregisterAppId();
    HRESULT RegisterServer(bool typeLibrary);
    HRESULT UnregisterServer(bool typeLibrary);

    // The command line of a process from its arguments; arguments with blanks
    // or tabs are put in double quotes.
    static QString CommandLineFromArguments(int argc, char** argv);
    // The process exit status for a WinMain result: the system keeps 8 bits, so a
    // failure whose low byte is 0 becomes 1, and -1 becomes 255.
    static int ExitStatus(int winMainResult);
    // The full path of the running program.
    static QString ModuleFileName();

    // Idle time-out (5000 ms), longest wait after revoking for clients still holding objects
    // (1000 ms) and how the quit reaches the application (by default a queued quit of the Qt
    // application).
    void SetTimeout(DWORD milliseconds) { m_timeout = milliseconds; }
    void SetPause(DWORD milliseconds) { m_pause = milliseconds; }
    void SetQuitPoster(std::function<void()> postQuit);
    bool IsDelayShutdown() const { return m_delayShutdown; }

protected:
    virtual HRESULT PreMessageLoop();
    virtual void RunMessageLoop() = 0;
    virtual HRESULT PostMessageLoop();

    // What the program supplies: the AppID text (no braces), its registry
    // script's id, the scripts, the object map, the type library and the path
    // of the program file.
    virtual QString AppIdText() const = 0;
    virtual int AppIdScript() const = 0;
    virtual QString RegistryScript(int id) const = 0;
    virtual QList<FxObjectMapEntry> ObjectMap() const = 0;
    virtual GUID TypeLibraryId() const = 0;
    virtual QString ProgramPath() const { return ModuleFileName(); }

    int m_argc = 0;
    char** m_argv = nullptr;

private:
    HRESULT RunScript(int id, bool doRegister);
    HRESULT RegisterTypeLibrary();
    HRESULT UnregisterTypeLibrary();
    HRESULT RegisterClassObjects();
    HRESULT RevokeClassObjects();
    bool StartMonitor();
    void StopMonitor();
    void MonitorShutdown();
    void PostQuit();
    // Waits for the shutdown event (auto-reset); false on time-out or stop.
    bool WaitForShutdownEvent(DWORD milliseconds);
    void SignalShutdownEvent();
    // After the class objects are revoked: waits up to the pause while an automation client
    // still holds an object of the server.
    void WaitForClientsToLeave(DWORD milliseconds);

    std::atomic<LONG> m_lockCount{0};
    std::atomic<bool> m_activity{false};
    bool m_delayShutdown = true;
    bool m_comInitialized = false;
    bool m_initFailed = false;
    DWORD m_timeout = 5000;
    DWORD m_pause = 1000;

    std::mutex m_eventMutex;
    std::condition_variable m_eventCv;
    bool m_eventSignalled = false;
    bool m_stopMonitor = false;
    std::thread m_monitor;

    std::mutex m_quitMutex;
    std::function<void()> m_postQuit;
    IGlobalInterfaceTable* m_git = nullptr;
    std::mutex m_gitMutex;
    QList<DWORD> m_classCookies;
};
