/*
 * Keeps the hook in an atomic pointer. Installing swaps it in one step, and odAssert loads it
 * once, so the pointer tested is the one called.
 */
#include "OdAssert.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<OdAssertFuncType> g_assertFunc{nullptr};
} // namespace

OdAssertFuncType odSetAssertFunc(OdAssertFuncType func) {
    return g_assertFunc.exchange(func);
}

void odAssert(const char* expression, const char* fileName, int lineNumber) {
    if (OdAssertFuncType func = g_assertFunc.load())
        func(expression, fileName, lineNumber);
    else
        std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", expression, fileName, lineNumber);
}
