#include "FxPersonEscape.h"

#include <atomic>

namespace {
std::atomic<unsigned> g_escapes{0};
} // namespace

void FxNoteEscapePressed() {
    ++g_escapes;
}

unsigned FxEscapesPressed() {
    return g_escapes;
}
