#pragma once
// Marks the removals and renames the one remover and the one writer of whole files make, for a
// tracer of the program's file calls that the tests load into it (LD_PRELOAD): a removal or a
// rename made while no mark is set came from somewhere else. Without the tracer, nothing happens.

#include <dlfcn.h>

class FxOnePlaceCall {
public:
    FxOnePlaceCall() { Mark(1); }
    ~FxOnePlaceCall() { Mark(-1); }
    FxOnePlaceCall(const FxOnePlaceCall&) = delete;
    FxOnePlaceCall& operator=(const FxOnePlaceCall&) = delete;

private:
    static void Mark(int step) {
        using MarkFunction = void (*)(int);
        static const MarkFunction mark =
            reinterpret_cast<MarkFunction>(::dlsym(RTLD_DEFAULT, "fx_file_call_trace_mark"));
        if (mark)
            mark(step);
    }
};
