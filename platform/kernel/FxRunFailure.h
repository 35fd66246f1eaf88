#pragma once
// A run that failed at something a batch must see (a script stopped at a failure, a customization
// that could not be written at exit) ends with exit status 1 instead of 0. Process-wide.

// Marks the run as failed; it stays so until the process ends.
void FxMarkRunFailed();
// Whether the run was marked as failed.
bool FxRunFailed();

// Notes that the run is a batch: its start-up script is one nobody at the screen follows, so that
// what that script's end fails at (settings it changed that cannot be written) fails the run. A
// session the person drives keeps the status the person's quit gives it.
void FxMarkBatchRun();
bool FxIsBatchRun();
