// The processor time the calling thread has used. A bound such as "Escape is asked at least once
// a second" is about the work done between two moments; a loaded machine stretches the time on
// the wall clock between them many times over, but not the work, so such a bound is checked in
// this time. What a bound on it cannot see is a thread that waits (on a pipe, a lock, a timer):
// a check that a call does not block says so on its own.
#pragma once

#include <chrono>
#include <ctime>

inline std::chrono::nanoseconds FxThreadCpuTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
