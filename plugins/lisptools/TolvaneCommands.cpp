// Host commands and drawings: (Fx_Command) runs its arguments as command input, (Fx_Close) closes
// the current drawing.

#include "TolvaneApi.h"

#include <string>

using namespace tolvane;

namespace {

constexpr size_t kMaxNameLength = 511;

} // namespace

TOLVANE_EXPORT int Command() {
    TolvaneArgs args;
    if (!args.First()) {
        kvt_retint(-1);
        return 0;
    }
    const int status = kvt_cmd(args.First());
    if (status == kRtNorm)
        kvt_retnil();
    else
        kvt_retint(status);
    return 0;
}

// The result is the name of the drawing closed; the empty string when there is no name, and the host's
// status as an integer when the name cannot be read or the drawing cannot be closed.
TOLVANE_EXPORT int Close() {
    TolvaneArgs args;
    const kvt_resbufA* flag = args.First();
    if (flag && flag->restype != kRtShort) {
        kvt_printf("Wrong argument type at calling (fx_close [0|1])\n");
        kvt_retnil();
        return 0;
    }
    const int save = flag ? flag->value.shortValue : 0;
    kvt_resbufA name{};
    const int read = kvt_getvar("DWGNAME", &name);
    if (read != kRtNorm) {
        kvt_retint(read);
        return 0;
    }
    if (name.restype != kRtString || !name.value.string) {
        kvt_retstr("");
        return 0;
    }
    const std::string copied = std::string(name.value.string).substr(0, kMaxNameLength);
    kvt_strfree(name.value.string);
    const int closed = kvt_zvkclose(save);
    if (closed == kRtNorm)
        kvt_retstr(copied.c_str());
    else
        kvt_retint(closed);
    return 0;
}
