// The kernel's assertion handling.
#pragma once

// With the custom handler on (UseCustomAssert(true)) a failed assertion asks the
// user: Abort ends the process, Ignore goes on, Ignore All goes on and ignores
// every later assertion. With the handler off, or with all assertions ignored,
// the failure is only logged. While the handler is on it also receives the
// drawing SDK's assertions.
void SetIgnoreAll(bool ignore);
bool IsIgnoreAll();
void UseCustomAssert(bool use);
bool IsCustomAssertUsed();

// Reports a failed assertion; returns after logging or after the user chose to go on.
void FxAssertFailed(const char* expression, const char* file, int line);
// Failed assertions reported since the process started.
int FxAssertFailureCount();

#define FX_ASSERT(expr) ((expr) ? (void)0 : FxAssertFailed(#expr, __FILE__, __LINE__))
