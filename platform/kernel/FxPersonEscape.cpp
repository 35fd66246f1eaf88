/*
 * Holds the Escape count, the polling switch and the kept Escape as process-wide state.
 */
#include "FxPersonEscape.h"

#include <atomic>
#include <utility>

namespace {
std::atomic<unsigned> g_escapes{0};
bool g_polling = false;
bool g_keptForCommand = false;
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

void FxKeepEscapeForCommand() {
    g_keptForCommand = true;
}

bool FxTakeEscapeForCommand() {
    // Reads and clears in one step; two Escapes kept before a take count as one.
    return std::exchange(g_keptForCommand, false);
}

void FxDropEscapeForCommand() {
    g_keptForCommand = false;
}
