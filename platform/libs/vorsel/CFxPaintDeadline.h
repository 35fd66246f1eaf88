#pragma once
// When a paint in parts stops: a time of the system's coarse steady clock, in nanoseconds. The
// painters look at it between entities and every few dozen primitives, and go on past it until
// they have drawn something, so that every part of a picture gets on.

#include <cstdint>
#include <ctime>
#include <limits>

struct CFxPaintDeadline {
    std::int64_t untilNs = std::numeric_limits<std::int64_t>::max();

    bool Passed() const { return untilNs != std::numeric_limits<std::int64_t>::max() && NowNs() >= untilNs; }
    // A deadline that many milliseconds from now.
    static CFxPaintDeadline In(double ms) { return {NowNs() + std::int64_t(ms * 1e6)}; }
    // The coarse clock costs a few nanoseconds, little enough to look at before every entity.
    static std::int64_t NowNs() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
};
