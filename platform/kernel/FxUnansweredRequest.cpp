#include "FxUnansweredRequest.h"

#include <QString>

#include <utility>

namespace {
FxUnansweredRequestHook& Hook() {
    static FxUnansweredRequestHook hook;
    return hook;
}
} // namespace

FxUnansweredRequestHook FxSetUnansweredRequestHook(FxUnansweredRequestHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

bool FxRequestGoesUnanswered(const QString& prompt) {
    // A copy: the hook may replace itself while it runs.
    const FxUnansweredRequestHook hook = Hook();
    return hook && hook(prompt);
}
