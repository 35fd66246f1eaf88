/*
 * Keeps the words of the latest failure in one static string; setting overwrites it, and taking
 * swaps it out, leaving it empty.
 */
#include "FxErrorDescription.h"

namespace {

std::u16string& Slot() {
    static std::u16string words;
    return words;
}

} // namespace

void FxSetErrorDescription(std::u16string description) {
    Slot() = std::move(description);
}

std::u16string FxTakeErrorDescription() {
    std::u16string words;
    words.swap(Slot());
    return words;
}

HRESULT FxReportError(HRESULT hr, std::u16string description) {
    FxSetErrorDescription(std::move(description));
    return hr;
}
