// Opening and closing the kernel library.
#pragma once

// fxInit and fxUninit are counted: the first fxInit initialises the installed
// allocator, the matching last fxUninit writes the performance timers (when they
// are enabled) and releases the allocator's pool. An fxUninit without an open
// fxInit does nothing.
void fxInit();
void fxUninit();
bool fxIsInitialized();
int fxInitCount();
