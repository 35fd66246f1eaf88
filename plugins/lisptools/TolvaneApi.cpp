/*
 * Hands result chains to LISP and then frees them. The scalar helpers build a one-buffer chain and
 * pass it on, so a failed build ends as nil through the same null check.
 */
#include "TolvaneApi.h"

namespace tolvane {

TolvaneState& State() {
    static TolvaneState state;
    return state;
}

void ReturnLong(int32_t value) {
    ReturnValueAndRelease(kvt_buildlist(kRtLong, value, 0));
}

void ReturnStringValue(const char* text) {
    ReturnValueAndRelease(kvt_buildlist(kRtString, text, 0));
}

void ReturnListAndRelease(kvt_resbufA* chain) {
    if (!chain) {
        kvt_retnil();
        return;
    }
    kvt_retlist(chain);
    kvt_relrb(chain);
}

void ReturnValueAndRelease(kvt_resbufA* chain) {
    if (!chain) {
        kvt_retnil();
        return;
    }
    kvt_retval(chain);
    kvt_relrb(chain);
}

} // namespace tolvane
