/*
 * Keeps wheel remainders in one shared object. A caller adds its new delta to the remainder, takes
 * out whole steps and stores what is left.
 */
#include "CFxMouseWheelAccumulator.h"

#include <algorithm>
#include <climits>

CFxMouseWheelAccumulator* CFxMouseWheelAccumulator::instance() {
    static CFxMouseWheelAccumulator accumulator;
    return &accumulator;
}

int CFxMouseWheelAccumulator::getAccumulatedDelta(int delta, enumInterface which) const {
    // Nothing is stored here: with 50 kept and a delta of 80 this gives 130, and 50 stays kept.
    const long long kept = which >= 0 && which < eInterfaceCount ? m_remainders[which] : 0;
    // Clamped so that a wild delta cannot overflow.
    return static_cast<int>(std::clamp<long long>(kept + delta, INT_MIN, INT_MAX));
}

void CFxMouseWheelAccumulator::setAccumulatedDelta(int remainder, enumInterface which) {
    if (which >= 0 && which < eInterfaceCount)
        m_remainders[which] = remainder;
}
