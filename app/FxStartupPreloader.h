// Work of the start that needs nothing the main thread builds, done on a thread of its own while
// the main thread makes the program's statics and the application object: the system's font
// configuration is read (the application's first font query would otherwise read it on the main
// thread, before the first frame), and the start-up modules are mapped and linked, so that the
// module linker's later load of each finds it in memory rather than reading and linking it then.
// The linker still loads, registers and unloads every module as before: the handles taken here
// are given back by `Release`, once the start-up loads are done, so that a later unload frees
// the module as it did.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FxStartupPreloader {
public:
    // `moduleNames` are found as the module linker finds them; one that is missing or is not a
    // library is passed over without a word (its own load says what failed, as it did). The
    // modules are linked once `AllowLinking` is called: a module's statics may refer to the
    // program's, which must be made first.
    explicit FxStartupPreloader(std::vector<std::string> moduleNames);
    ~FxStartupPreloader();
    FxStartupPreloader(const FxStartupPreloader&) = delete;
    FxStartupPreloader& operator=(const FxStartupPreloader&) = delete;

    void AllowLinking();
    // Waits for the thread; the modules stay loaded.
    void Wait();
    // Waits for the thread and gives back the modules' handles; modules not linked yet are not
    // linked any more. Safe to call again.
    void Release();

private:
    enum class Linking { kWaiting, kAllowed, kDropped };

    void Run();
    void SetLinking(Linking linking, std::vector<std::string> files);

    std::vector<std::string> m_moduleNames;
    std::vector<std::string> m_moduleFiles;
    std::vector<void*> m_handles;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Linking m_linking = Linking::kWaiting;
    std::thread m_thread;
};

// The program's own preloader: started once among the program's first statics, allowed to link
// first thing in `main`, and released once the start-up loads are done, or as `main` returns
// (before the program's statics go) when the program ends sooner.
void FxStartProgramPreloader();
void FxAllowProgramPreloaderLinking();
void FxReleaseProgramPreloader();
