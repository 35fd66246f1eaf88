/*
 * Counts nested scopes, adding one in the constructor and subtracting one in the destructor.
 */
#include "FxHeldInput.h"

namespace {
int heldInputDepth = 0;
} // namespace

int FxHeldInputDepth() {
    return heldInputDepth;
}

FxHeldInputScope::FxHeldInputScope() {
    ++heldInputDepth;
}

FxHeldInputScope::~FxHeldInputScope() {
    --heldInputDepth;
}
