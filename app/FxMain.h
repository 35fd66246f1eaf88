// The life of the application process: start-up, the Qt event loop and shutdown.
#pragma once

// Runs the program on the given arguments (program path first) and returns the
// event loop's result, or 0 when the process ends before the loop: after handing
// its arguments to a running instance, or when start-up asked to quit.
int TarvekMain(int argc, char** argv);
