#include "FxModuleCode.h"

#include <algorithm>

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

namespace {

// Frames looked at on the stack: deeper callers are the event loop and the program's start.
constexpr int kMaxFrames = 256;

// The extensions whose code runs, outermost first. Calls into extension code come from the GUI
// thread; another thread keeps a list of its own.
std::vector<void*>& RunningExtensions() {
    thread_local std::vector<void*> running;
    return running;
}

} // namespace

void* FxModuleOfAddress(const void* address) {
    if (!address)
        return nullptr;
    Dl_info info{};
    struct link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return nullptr;
    return map;
}

void* FxModuleImage(void* handle) {
    struct link_map* map = nullptr;
    if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0)
        return nullptr;
    return map;
}

bool FxAddressInModule(const void* address, void* module) {
    void* image = FxModuleImage(module);
    return image && FxModuleOfAddress(address) == image;
}

std::vector<void*> FxModulesOnStack() {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::vector<void*> modules;
    for (int i = 0; i < count; ++i) {
        // A return address points after its call; one byte back lies inside the calling code.
        void* module = FxModuleOfAddress(static_cast<const char*>(frames[i]) - 1);
        if (module && std::find(modules.begin(), modules.end(), module) == modules.end())
            modules.push_back(module);
    }
    return modules;
}

bool FxModuleIsRunning(void* module) {
    void* image = FxModuleImage(module);
    if (!image)
        return false;
    const std::vector<void*> modules = FxModulesOnStack();
    return std::find(modules.begin(), modules.end(), image) != modules.end();
}

void* FxRunningExtension() {
    const std::vector<void*>& running = RunningExtensions();
    return running.empty() ? nullptr : running.back();
}

void FxEnterExtension(void* handle) {
    RunningExtensions().push_back(handle);
}

void FxLeaveExtension() {
    std::vector<void*>& running = RunningExtensions();
    if (!running.empty())
        running.pop_back();
}

bool FxCallbackOwner::BelongsTo(void* module) const {
    return module && (extension == module || FxAddressInModule(code, module));
}
