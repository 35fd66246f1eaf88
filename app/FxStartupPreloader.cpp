#include "FxStartupPreloader.h"

#include "FxStartupModules.h"
#include "OdRxSystemServices.h"

#include <dlfcn.h>
#include <memory>
#include <system_error>

namespace {

// Reads the system's font configuration into the library's current one. The library is kept
// loaded: the configuration lives in it, and the window system's fonts use it next.
void ReadFontConfiguration() {
    void* library = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    using FcInitFunc = int (*)();
    if (const auto init = reinterpret_cast<FcInitFunc>(::dlsym(library, "FcInit")))
        init();
}

std::unique_ptr<FxStartupPreloader>& ProgramPreloader() {
    static std::unique_ptr<FxStartupPreloader> preloader;
    return preloader;
}

} // namespace

FxStartupPreloader::FxStartupPreloader(std::vector<std::string> moduleNames)
    : m_moduleNames(std::move(moduleNames)) {
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread: the start does the same work itself, as it always could.
    }
}

FxStartupPreloader::~FxStartupPreloader() {
    Release();
}

void FxStartupPreloader::Run() {
    ReadFontConfiguration();
    std::vector<std::string> files;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_linking != Linking::kWaiting; });
        if (m_linking == Linking::kDropped)
            return;
        files = m_moduleFiles;
    }
    // The linker's flags, so that its load finds the module linked already.
    for (const std::string& file : files)
        if (void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
            m_handles.push_back(handle);
}

void FxStartupPreloader::SetLinking(Linking linking, std::vector<std::string> files) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_linking != Linking::kWaiting)
            return;
        m_linking = linking;
        m_moduleFiles = std::move(files);
    }
    m_changed.notify_all();
}

void FxStartupPreloader::AllowLinking() {
    // Found here, on the caller's thread, with the linker's own lookup: the thread touches none of
    // the program's statics, which a program that ends soon destroys as it goes.
    std::vector<std::string> files;
    for (const std::string& name : m_moduleNames) {
        const OdString file = OdRxSystemServices::findModuleFile(OdString(name));
        if (!file.isEmpty())
            files.push_back(file.toUtf8());
    }
    SetLinking(Linking::kAllowed, std::move(files));
}

void FxStartupPreloader::Wait() {
    if (m_thread.joinable())
        m_thread.join();
}

void FxStartupPreloader::Release() {
    SetLinking(Linking::kDropped, {});
    Wait();
    for (void* handle : m_handles)
        ::dlclose(handle);
    m_handles.clear();
}

void FxStartProgramPreloader() {
    std::unique_ptr<FxStartupPreloader>& preloader = ProgramPreloader();
    if (preloader)
        return;
    const std::vector<const char*> names = FxStartupModuleNames();
    preloader = std::make_unique<FxStartupPreloader>(std::vector<std::string>(names.begin(), names.end()));
}

void FxAllowProgramPreloaderLinking() {
    if (const std::unique_ptr<FxStartupPreloader>& preloader = ProgramPreloader())
        preloader->AllowLinking();
}

void FxReleaseProgramPreloader() {
    if (const std::unique_ptr<FxStartupPreloader>& preloader = ProgramPreloader())
        preloader->Release();
}
