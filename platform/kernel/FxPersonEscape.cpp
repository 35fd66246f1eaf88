#include "FxPersonEscape.h"

#include <atomic>

namespace {
std::atomic<unsigned> g_escapes{0};
bool g_polling = false;
} // namespace

void FxNoteEscapePressed() {
    ++g_escapes;
}

unsigned FxEscapesPressed() {
    return g_escapes;
}

bool FxIsPollingForEscape() {
    return g_polling;
}

void FxSetPollingForEscape(bool polling) {
    g_polling = polling;
}
