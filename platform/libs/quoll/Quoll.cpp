// The LISP engine library: its two factory exports.

#include "QuollEngine.h"

extern "C" __attribute__((visibility("default"))) CQuollEngine* CreateQuoll() {
    try {
        return new QuollEngine;
    } catch (...) {
        return nullptr;
    }
}

extern "C" __attribute__((visibility("default"))) void DeleteQuoll(CQuollEngine* engine) {
    delete static_cast<QuollEngine*>(engine);
}
