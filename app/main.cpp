// Process entry of TARVEKQT.
#include "FxMain.h"
#include "FxStartupGlobals.h"

namespace {
// The compiled-in resource tree is registered before `main` and released at exit.
struct CompiledResources {
    CompiledResources() { RegisterCompiledResources(); }
    ~CompiledResources() { UnregisterCompiledResources(); }
} g_compiledResources;
} // namespace

int main(int argc, char* argv[]) {
    const int result = TarvekMain(argc, argv);
    // Exit statuses are 8 bits on Linux. A Windows status (an event-loop result or
    // an HRESULT) is mapped to 0 for success and 1 for any failure, so that a
    // failure code whose low byte is 0 is never reported as success.
    return result == 0 ? 0 : 1;
}
