#include "FxStartupPreloader.h"

#include "FxStartupModules.h"
#include "OdRxSystemServices.h"

#include <dlfcn.h>
#include <memory>
#include <system_error>
#include <unistd.h>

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

// The folder of the running program, from the link the system keeps to it.
std::string ProgramFolder() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        return std::string();
    path.resize(static_cast<size_t>(length));
    return path.substr(0, path.rfind('/'));
}

std::unique_ptr<FxStartupPreloader>& ProgramPreloader() {
    static std::unique_ptr<FxStartupPreloader> preloader;
    return preloader;
}

} // namespace

FxStartupPreloader::FxStartupPreloader(std::vector<std::string> moduleFiles)
    : m_moduleFiles(std::move(moduleFiles)) {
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
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_linking != Linking::kWaiting; });
        if (m_linking == Linking::kDropped)
            return;
    }
    // The same flags as the module linker's, so that its load finds the module linked already.
    for (const std::string& file : m_moduleFiles)
        if (void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
            m_handles.push_back(handle);
}

void FxStartupPreloader::SetLinking(Linking linking) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_linking != Linking::kWaiting)
            return;
        m_linking = linking;
    }
    m_changed.notify_all();
}

void FxStartupPreloader::AllowLinking() {
    SetLinking(Linking::kAllowed);
}

void FxStartupPreloader::Wait() {
    if (m_thread.joinable())
        m_thread.join();
}

void FxStartupPreloader::Release() {
    SetLinking(Linking::kDropped);
    Wait();
    for (void* handle : m_handles)
        ::dlclose(handle);
    m_handles.clear();
}

std::vector<std::string> FxStartupPreloader::StartupModuleFiles() {
    const std::string folder = ProgramFolder();
    if (folder.empty())
        return {};
    std::vector<std::string> files;
    for (const char* name : FxStartupModuleNames())
        files.push_back(folder + "/" + name + OD_MODULE_SUFFIX ".tx");
    return files;
}

void FxStartProgramPreloader() {
    std::unique_ptr<FxStartupPreloader>& preloader = ProgramPreloader();
    if (!preloader)
        preloader = std::make_unique<FxStartupPreloader>(FxStartupPreloader::StartupModuleFiles());
}

void FxAllowProgramPreloaderLinking() {
    if (const std::unique_ptr<FxStartupPreloader>& preloader = ProgramPreloader())
        preloader->AllowLinking();
}

void FxReleaseProgramPreloader() {
    if (const std::unique_ptr<FxStartupPreloader>& preloader = ProgramPreloader())
        preloader->Release();
}
