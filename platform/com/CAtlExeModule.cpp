/*
 * Runs a program as a COM local server, from its registration switches to the end of its message
 * loop. WinMain either carries out a switch and returns its result, or registers missing classes
 * and enters Run, which publishes the class objects, runs the message loop, and revokes them. Lock
 * and Unlock count what holds the server; at zero the program is asked to quit, directly or, with
 * m_delayShutdown, through a monitor thread that first waits for a quiet span. The monitor's
 * signal and stop flags are guarded by m_eventMutex, the quit action by m_quitMutex.
 */
#include "CAtlExeModule.h"
#include "FxSaveFile.h"

#include "CRegObject.h"
#include "FxClassObjects.h"
#include "FxGlobalInterfaceTable.h"
#include "FxGuid.h"
#include "FxPrivateRuntimeDir.h"
#include "FxRegistry.h"
#include "FxRegularFileQt.h"
#include "FxTypeLib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <chrono>
#include <cstdio>
#include <system_error>

#include <unistd.h>

// The switches are kept without their introducer, because ParseCommandLine strips the "-" or "/"
// before it compares, ignoring case.
const char* const CAtlExeModule::kRegServer = "RegServer";
const char* const CAtlExeModule::kUnregServer = "UnregServer";
const char* const CAtlExeModule::kRegServerPerUser = "RegServerPerUser";
const char* const CAtlExeModule::kUnregServerPerUser = "UnregServerPerUser";

CAtlExeModule::CAtlExeModule() {
    // A failure cannot be returned from a constructor, so it is kept in m_initFailed and WinMain
    // answers it with -1.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_comInitialized = SUCCEEDED(hr);
    m_initFailed = FAILED(hr);
}

CAtlExeModule::~CAtlExeModule() {
    // Destroying a std::thread that is still joinable terminates the process, so the monitor is
    // joined first. After a normal Run this does nothing, as PostMessageLoop has joined it
    // already.
    StopMonitor();
    if (m_git)
        m_git->Release();
    // Only a successful CoInitializeEx may be balanced by CoUninitialize, and the interface table
    // has to be released while COM is still up.
    if (m_comInitialized)
        CoUninitialize();
}

LONG CAtlExeModule::Lock() {
    return ++m_lockCount;
}

LONG CAtlExeModule::Unlock() {
    // The new count is kept in a local, so the test and the returned value agree even if another
    // thread changes m_lockCount meanwhile.
    const LONG count = --m_lockCount;
    if (count == 0) {
        if (m_delayShutdown) {
            // The activity mark is set before the signal: a monitor whose quiet span runs out
            // between the two sees the mark and does not quit on old information.
            m_activity = true;
            SignalShutdownEvent();
        } else {
            PostQuit();
        }
    }
    return count;
}

LONG CAtlExeModule::GetLockCount() {
    return m_lockCount;
}

HRESULT CAtlExeModule::GetGITPtr(IGlobalInterfaceTable** table) {
    if (!table)
        return E_POINTER;
    // The table is made on the first call, and the mutex keeps two first callers from making two.
    // No reference is added for the caller: the module's own is released in the destructor.
    std::lock_guard<std::mutex> lock(m_gitMutex);
    if (!m_git) {
        const HRESULT hr = FxCreateGlobalInterfaceTable(&m_git);
        if (FAILED(hr)) {
            *table = nullptr;
            return hr;
        }
    }
    *table = m_git;
    return S_OK;
}

HRESULT CAtlExeModule::AddCommonRGSReplacements(CRegObject& registrar) {
    return registrar.AddReplacement(QStringLiteral("APPID"), AppIdText());
}

int CAtlExeModule::WinMain(int argc, char** argv) {
    if (m_initFailed)
        return -1;
    m_argc = argc;
    m_argv = argv;
    HRESULT hr = S_OK;
    // False means that a registration switch was carried out: hr then holds its result and the
    // server never starts.
    if (ParseCommandLine(CommandLineFromArguments(argc, argv), &hr)) {
        RegisterWhenMissing();
        hr = Run();
    }
    return hr;
}

namespace {

// The record of the last start that found every class registered: the hives' fingerprint then
// and the classes it looked at. While neither changed, the next start need not read the hives.
QString RegistrationCheckFile() {
    return FxRegistry::StorageFolder() + QStringLiteral("/classes.checked");
}

// Classes without a registry script are left out, as the check passes over them too. Adding or
// removing a scripted class changes the record and so forces a full check, even with unchanged
// hives.
QByteArray RegistrationCheckRecord(const QByteArray& hives, const QList<FxObjectMapEntry>& classes) {
    QByteArray record = hives;
    for (const FxObjectMapEntry& entry : classes)
        if (entry.registryScript)
            record += FxGuidToString(entry.clsid).toLatin1() + '\n';
    return record;
}

bool RegistrationCheckHolds(const QByteArray& record) {
    QByteArray stored;
    return FxReadRegularFile(RegistrationCheckFile(), 64 << 10, stored) == FxFileReadStatus::kRead &&
           stored == record;
}

// A record that cannot be written only costs the next start a full check.
void KeepRegistrationCheck(const QByteArray& record) {
    FxSaveFile file(RegistrationCheckFile());
    if (!file.open(QIODevice::WriteOnly))
        return;
    FxKeepPrivate(file);
    file.write(record);
    file.commit();
}

} // namespace

// Registers every class for the user when one of them has no local server. One read-only session
// looks at them all: each session reads every hive. A start that finds the hives as the last
// full check left them skips the session.
void CAtlExeModule::RegisterWhenMissing() {
    // The fingerprint is taken before the hives are read. A change made during the check then
    // differs from the stored record, and the next start looks again.
    const QByteArray record = RegistrationCheckRecord(FxRegistry::HivesFingerprint(), ObjectMap());
    if (RegistrationCheckHolds(record))
        return;
    bool missing = false;
    {
        // The block closes the read-only session before the registration below starts writing.
        const FxRegistry registry(FxRegistry::Access::kReadOnly);
        for (const FxObjectMapEntry& entry : ObjectMap())
            missing =
                missing || (entry.registryScript && FxClassLocalServer(registry, entry.clsid).isEmpty());
        // A registry that did not open proves nothing about the classes, so no record is kept for
        // it.
        if (!missing && registry.IsOpen())
            KeepRegistrationCheck(record);
    }
    if (!missing)
        return;
    // The per-user setting is shared by the registration calls, so the previous value is put back
    // afterwards. The results are not passed on: the start continues even when registration fails.
    const bool perUser = AtlGetPerUserRegistration();
    AtlSetPerUserRegistration(true);
    if (SUCCEEDED(RegisterAppId()))
        RegisterServer(true);
    AtlSetPerUserRegistration(perUser);
}

namespace {

// A registration switch ends the program at once, before any window: a failure is said on standard
// error, with the registry's own words where it could not be opened.
void SayRegistrationFailure(const QString& word, HRESULT result) {
    // Success, S_FALSE included, prints nothing.
    if (SUCCEEDED(result))
        return;
    const QString why = FxRegistry::LastFailure();
    const QString text = why.isEmpty()
                             ? QStringLiteral("/%1 failed: the registry could not be written (error 0x%2).")
                                   .arg(word)
                                   .arg(quint32(result), 8, 16, QLatin1Char('0'))
                             : QStringLiteral("/%1 failed: %2").arg(word, why);
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

} // namespace

// Returns true when the program should go on to run, false when a registration switch was carried
// out, with its outcome in result. The first such switch ends the scan.
bool CAtlExeModule::ParseCommandLine(const QString& commandLine, HRESULT* result) {
    *result = S_OK;
    const QString introducers = QStringLiteral("-/");
    for (int i = 0; i < commandLine.size(); ++i) {
        if (!introducers.contains(commandLine[i]))
            continue;
        int end = i + 1;
        while (end < commandLine.size() && commandLine[end] != QLatin1Char(' ') &&
               commandLine[end] != QLatin1Char('\t'))
            ++end;
        // The word runs from after the introducer to the next space or tab: in "/RegServer x", i
        // is 0 and end is 10, which gives the nine letters "RegServer".
        const QString word = commandLine.mid(i + 1, end - i - 1);
        auto is = [&word](const char* name) {
            return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        // The setting has to be in place before the calls below, since the type library steps read
        // it to choose between the user's and the machine's registration.
        const bool perUser = is(kUnregServerPerUser) || is(kRegServerPerUser);
        if (perUser)
            AtlSetPerUserRegistration(true);
        // Unregistering takes the classes away before the AppID, the reverse of the order used for
        // registering.
        if (is(kUnregServer) || is(kUnregServerPerUser)) {
            *result = UnregisterServer(true);
            if (SUCCEEDED(*result))
                *result = UnregisterAppId();
            SayRegistrationFailure(word, *result);
            return false;
        }
        if (is(kRegServer) || is(kRegServerPerUser)) {
            *result = RegisterAppId();
            if (SUCCEEDED(*result))
                *result = RegisterServer(true);
            SayRegistrationFailure(word, *result);
            return false;
        }
    }
    return true;
}

HRESULT CAtlExeModule::Run() {
    const HRESULT hr = PreMessageLoop();
    if (FAILED(hr))
        return hr;
    // S_FALSE is a success too, but means there are no class objects to serve: the message loop is
    // skipped while PostMessageLoop still runs.
    if (hr == S_OK)
        RunMessageLoop();
    return PostMessageLoop();
}

HRESULT CAtlExeModule::PreMessageLoop() {
    HRESULT hr = RegisterClassObjects();
    // The monitor starts only after the classes are registered. With an empty object map
    // m_delayShutdown is cleared, so PostMessageLoop does not wait for clients either.
    if (hr == S_OK && m_delayShutdown && !StartMonitor())
        hr = E_FAIL;
    else if (hr == S_FALSE)
        m_delayShutdown = false;
    // Run returns at once on a failure, without PostMessageLoop, so classes registered before the
    // failing one are revoked here.
    if (FAILED(hr))
        RevokeClassObjects();
    return hr;
}

HRESULT CAtlExeModule::PostMessageLoop() {
    // The monitor is joined first, so it can post no further quit. Revoking comes before the wait,
    // so that no new client can reach the class objects while the last ones leave.
    StopMonitor();
    const HRESULT hr = RevokeClassObjects();
    if (m_delayShutdown && m_pause > 0)
        WaitForClientsToLeave(m_pause);
    return hr;
}

void CAtlExeModule::WaitForClientsToLeave(DWORD milliseconds) {
    // Without a live automation object no client holds the server: nothing to wait for. Unlock
    // signals the event under its mutex, so the last client leaving ends the wait at once.
    std::unique_lock<std::mutex> lock(m_eventMutex);
    m_eventCv.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_lockCount <= 0; });
}

HRESULT CAtlExeModule::RegisterAppId() {
    return RunScript(AppIdScript(), true);
}

HRESULT CAtlExeModule::UnregisterAppId() {
    return RunScript(AppIdScript(), false);
}

// Stops at the first script that fails; the entries before it stay registered. The type library
// comes last.
HRESULT CAtlExeModule::RegisterServer(bool typeLibrary) {
    for (const FxObjectMapEntry& entry : ObjectMap()) {
        if (!entry.registryScript)
            continue;
        const HRESULT hr = RunScript(entry.registryScript, true);
        if (FAILED(hr))
            return hr;
    }
    return typeLibrary ? RegisterTypeLibrary() : S_OK;
}

HRESULT CAtlExeModule::UnregisterServer(bool typeLibrary) {
    for (const FxObjectMapEntry& entry : ObjectMap()) {
        if (!entry.registryScript)
            continue;
        const HRESULT hr = RunScript(entry.registryScript, false);
        if (FAILED(hr))
            return hr;
    }
    return typeLibrary ? UnregisterTypeLibrary() : S_OK;
}

HRESULT CAtlExeModule::RunScript(int id, bool doRegister) {
    const QString script = RegistryScript(id);
    if (script.isEmpty())
        return E_FAIL;
    CRegObject registrar;
    // The program path is put in quotes so that a path with blanks stays one word in the
    // registered command.
    HRESULT hr = registrar.AddReplacement(QStringLiteral("MODULE"),
                                          QLatin1Char('"') + ProgramPath() + QLatin1Char('"'));
    if (SUCCEEDED(hr))
        hr = AddCommonRGSReplacements(registrar);
    if (FAILED(hr))
        return hr;
    return doRegister ? registrar.StringRegister(script) : registrar.StringUnregister(script);
}

HRESULT CAtlExeModule::RegisterTypeLibrary() {
    const QString program = ProgramPath();
    FxTypeLibrary library;
    HRESULT hr = LoadTypeLib(program, library);
    if (FAILED(hr)) {
        // When the program file yields no type library, one beside it is tried: for "/opt/a.b.exe"
        // that is "/opt/a.b.tlb", as only the last suffix is dropped.
        const QFileInfo info(program);
        hr = LoadTypeLib(info.dir().filePath(info.completeBaseName() + QStringLiteral(".tlb")), library);
    }
    if (FAILED(hr))
        return hr;
    const QString helpDir =
        QDir::toNativeSeparators(library.helpFile.isEmpty() ? QFileInfo(program).absolutePath()
                                                            : QFileInfo(library.helpFile).absolutePath());
    return AtlGetPerUserRegistration() ? RegisterTypeLibForUser(library, program, helpDir)
                                       : RegisterTypeLib(library, program, helpDir);
}

HRESULT CAtlExeModule::UnregisterTypeLibrary() {
    FxTypeLibrary library;
    library.libid = TypeLibraryId();
    const QString program = ProgramPath();
    FxTypeLibrary loaded;
    // The loaded library supplies the version and language to unregister, but only if its id is
    // this module's; otherwise the defaults of FxTypeLibrary stand.
    if (SUCCEEDED(LoadTypeLib(program, loaded)) && loaded.libid == library.libid)
        library = loaded;
    return AtlGetPerUserRegistration()
               ? UnRegisterTypeLibForUser(library.libid, library.major, library.minor, library.lcid)
               : UnRegisterTypeLib(library.libid, library.major, library.minor, library.lcid);
}

HRESULT CAtlExeModule::RegisterClassObjects() {
    const QList<FxObjectMapEntry> map = ObjectMap();
    if (map.isEmpty())
        return S_FALSE;
    for (const FxObjectMapEntry& entry : map) {
        if (!entry.create)
            continue;
        IUnknown* classObject = nullptr;
        HRESULT hr = entry.create(&classObject);
        // A creator that reports success without an object counts as a failure, since the object
        // is used right below.
        if (SUCCEEDED(hr) && !classObject)
            hr = E_POINTER;
        if (FAILED(hr))
            return hr;
        DWORD cookie = 0;
        hr =
            CoRegisterClassObject(entry.clsid, classObject, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
        // Released before hr is tested, so that a failed registration does not leak the object.
        classObject->Release(); // the table keeps its own reference
        if (FAILED(hr))
            return hr;
        m_classCookies.append(cookie);
    }
    return S_OK;
}

HRESULT CAtlExeModule::RevokeClassObjects() {
    HRESULT result = S_OK;
    // A failure does not stop the loop: every cookie is tried and the first error is returned. The
    // list is then emptied, so a second call does nothing and returns S_OK.
    for (DWORD cookie : m_classCookies) {
        const HRESULT hr = CoRevokeClassObject(cookie);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    m_classCookies.clear();
    return result;
}

bool CAtlExeModule::StartMonitor() {
    {
        // The stop flag is cleared before the thread exists; left set from an earlier stop, it
        // would end the new monitor at once.
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_stopMonitor = false;
    }
    try {
        m_monitor = std::thread(&CAtlExeModule::MonitorShutdown, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CAtlExeModule::StopMonitor() {
    if (!m_monitor.joinable())
        return;
    {
        // Setting the flag under the mutex keeps the monitor from missing it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_stopMonitor = true;
    }
    m_eventCv.notify_all();
    m_monitor.join();
}

void CAtlExeModule::SignalShutdownEvent() {
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_eventSignalled = true;
    }
    m_eventCv.notify_all();
}

// Works like an auto-reset event: a signal sent before the wait is still seen, and taking it
// clears it. False means either time out or stop, so the caller has to look at m_stopMonitor to
// tell them apart.
bool CAtlExeModule::WaitForShutdownEvent(DWORD milliseconds) {
    std::unique_lock<std::mutex> lock(m_eventMutex);
    auto ready = [this] { return m_eventSignalled || m_stopMonitor; };
    if (milliseconds == INFINITE)
        m_eventCv.wait(lock, ready);
    else if (!m_eventCv.wait_for(lock, std::chrono::milliseconds(milliseconds), ready))
        return false;
    if (m_stopMonitor)
        return false;
    m_eventSignalled = false;
    return true;
}

void CAtlExeModule::MonitorShutdown() {
    for (;;) {
        if (!WaitForShutdownEvent(INFINITE))
            return; // stopped
        bool signalled = true;
        while (signalled) {
            // Each further signal within m_timeout starts the quiet span again; only a span that
            // runs out without one leaves the inner loop.
            m_activity = false;
            signalled = WaitForShutdownEvent(m_timeout);
            std::lock_guard<std::mutex> lock(m_eventMutex);
            if (m_stopMonitor)
                return;
        }
        // A client that came back during the quiet span, or an Unlock just about to signal,
        // cancels the quit, and the monitor waits for the next signal.
        if (m_activity || m_lockCount > 0)
            continue;
        PostQuit();
        return;
    }
}

void CAtlExeModule::SetQuitPoster(std::function<void()> postQuit) {
    std::lock_guard<std::mutex> lock(m_quitMutex);
    m_postQuit = std::move(postQuit);
}

void CAtlExeModule::PostQuit() {
    std::function<void()> postQuit;
    {
        // The action is copied under the lock and called outside it, so it may itself call
        // SetQuitPoster without a deadlock.
        std::lock_guard<std::mutex> lock(m_quitMutex);
        postQuit = m_postQuit;
    }
    if (postQuit) {
        postQuit();
        return;
    }
    // The GUI thread's event loop takes the queued call as the request to quit.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, "quit", Qt::QueuedConnection);
}

QString CAtlExeModule::CommandLineFromArguments(int argc, char** argv) {
    QStringList parts;
    for (int i = 0; i < argc && argv && argv[i]; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // Quotes keep an empty argument, or one with blanks, recognizable in the joined line: the
        // arguments fx, a b and an empty one become fx "a b" "".
        const bool quote =
            argument.isEmpty() || argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('\t'));
        parts << (quote ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
    }
    return parts.join(QLatin1Char(' '));
}

// A process status has only eight bits. E_FAIL (0x80004005) gives 5, while a failure whose low
// byte is zero, such as 0x80040100, gives 1 so that it does not pass for success.
int CAtlExeModule::ExitStatus(int winMainResult) {
    if (winMainResult == -1)
        return 255;
    const int low = winMainResult & 0xFF;
    return FAILED(winMainResult) && low == 0 ? 1 : low;
}

QString CAtlExeModule::ModuleFileName() {
    char buffer[4096];
    // readlink writes no terminating null, so the string is built from the returned length. A
    // failure gives an empty string.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return length > 0 ? QString::fromLocal8Bit(buffer, static_cast<int>(length)) : QString();
}
