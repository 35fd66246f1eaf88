// What every LISP function of the plug-in shares: the result-buffer type codes, the plug-in's state
// words, the argument chain of the call in progress and the ways a result is handed to LISP.
#pragma once

#include "kvt.h"

#include <cstdint>

#define TOLVANE_EXPORT extern "C" __attribute__((visibility("default")))

namespace tolvane {

enum : short {
    kRtReal = 5001,
    kRtPoint2d = 5002,
    kRtShort = 5003,
    kRtAngle = 5004,
    kRtString = 5005,
    kRtEntityName = 5006,
    kRtSelectionSet = 5007,
    kRtOrientation = 5008,
    kRtPoint3d = 5009,
    kRtLong = 5010,
    kRtVoid = 5014,
    kRtListBegin = 5016,
    kRtListEnd = 5017,
    kRtDottedPair = 5018,
    kRtNil = 5019,
    kRtT = 5021,
};

constexpr int kRtNorm = 5100;
constexpr int kRtFailure = -5000;
constexpr int kRtError = -5001;

// The plug-in's three state words, all zero when it is loaded.
struct TolvaneState {
    // Bit 0 enables the optional error and warning texts.
    int32_t errorMessageFlags = 0;
    // Bit 0 is set while a drag mode started by Fx_InitDragMode is active.
    int32_t dragModeFlags = 0;
    // The cursor that Fx_HourGlassOn replaced.
    void* savedCursor = nullptr;
};
TolvaneState& State();

inline bool ErrorTextsEnabled() {
    return (State().errorMessageFlags & 1) != 0;
}

// The argument chain of the call in progress, fetched on construction and released exactly once:
// by Release() when a function gives it back early, else when it goes out of scope (after the
// result is set, so that a string result may point into it).
class TolvaneArgs {
public:
    TolvaneArgs() : m_chain(kvt_getargs()) {}
    ~TolvaneArgs() { Release(); }
    TolvaneArgs(const TolvaneArgs&) = delete;
    TolvaneArgs& operator=(const TolvaneArgs&) = delete;

    kvt_resbufA* First() const { return m_chain; }
    void Release() {
        if (m_chain)
            kvt_relrb(m_chain);
        m_chain = nullptr;
    }

private:
    kvt_resbufA* m_chain;
};

inline bool IsInteger(const kvt_resbufA* rb) {
    return rb && (rb->restype == kRtShort || rb->restype == kRtLong);
}
// A short widened with its sign, a long as it is.
inline int32_t IntegerOf(const kvt_resbufA* rb) {
    return rb->restype == kRtShort ? int32_t(rb->value.shortValue) : rb->value.longValue;
}
inline bool IsString(const kvt_resbufA* rb) {
    return rb && rb->restype == kRtString && rb->value.string;
}
inline bool IsPoint(const kvt_resbufA* rb) {
    return rb && (rb->restype == kRtPoint2d || rb->restype == kRtPoint3d);
}

// Results handed over as a one-buffer chain (kvt_retval), nil when the chain cannot be built.
void ReturnLong(int32_t value);
void ReturnStringValue(const char* text);
// Hands the chain over as a list (or as a value) and releases it; nil for a null chain.
void ReturnListAndRelease(kvt_resbufA* chain);
void ReturnValueAndRelease(kvt_resbufA* chain);

} // namespace tolvane
