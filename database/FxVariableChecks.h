#pragma once
// Predicates on a new value that setters use to accept or refuse it, and the acceptance rules of
// the variable table's CHECK column (FX_ACCEPT_<rule>).

#include "OdDbEnums.h"
#include "OdDbObjectId.h"
#include "OdString.h"

class CFxString;

// Both ends are included; a NaN is in no range.
inline bool IsInRange(double value, double low, double high) {
    return low <= value && value <= high;
}
inline bool IsInRange(short value, short low, short high) {
    return low <= value && value <= high;
}
inline bool IsInRange(long value, long low, long high) {
    return low <= value && value <= high;
}
// -0.0 is not negative; a NaN is refused.
inline bool IsNonNegative(double value) {
    return value >= 0.0;
}
inline bool IsZeroOrOne(signed char value) {
    return value == 0 || value == 1;
}
// True when the id opens for read, erased objects included; the object is released at once.
bool IsOpenableObjectId(const OdDbObjectId& id);
// One of the SDK's line weights: -3 (default), -2 (by block), -1 (by layer) or a width in
// hundredths of a millimetre from the standard list up to 211.
bool IsValidLineWeight(OdDb::LineWeight value);
// A version of the solid-modelling data that drawings can be saved with.
bool IsValidAcisOutVersion(short value);
// A path that names an existing folder (DirectoryExists).
bool IsValidSaveFilePath(const OdString& path);
// Whether the path names an existing folder; a file is not one, and the empty path names the
// working folder. Nothing is created.
bool DirectoryExists(CFxString path);

struct FxAcceptAny {
    template <class T> bool operator()(const T&) const { return true; }
};
struct FxAcceptNonNegative {
    bool operator()(double value) const { return IsNonNegative(value); }
};
// 0 or 1; a bool is always one of them.
struct FxAcceptZeroOrOne {
    template <class T> bool operator()(T value) const { return value == T(0) || value == T(1); }
};
// Low to high, both ends included, compared as a signed number of the variable's own type: every
// negative value fails a range that starts at 0. A long is compared whole (it is 64-bit in this
// build), so that no value beyond 32 bits wraps into a range; the bounds of each row fit its type.
struct FxAcceptRange {
    double low;
    double high;
    bool operator()(double value) const { return IsInRange(value, low, high); }
    bool operator()(short value) const {
        return IsInRange(value, static_cast<short>(low), static_cast<short>(high));
    }
    bool operator()(long value) const {
        return IsInRange(value, static_cast<long>(low), static_cast<long>(high));
    }
    bool operator()(OdDb::ProxyImage value) const {
        return IsInRange(static_cast<long>(value), static_cast<long>(low), static_cast<long>(high));
    }
};
struct FxAcceptLineWeight {
    bool operator()(OdDb::LineWeight value) const { return IsValidLineWeight(value); }
};
struct FxAcceptAcisOutVersion {
    bool operator()(short value) const { return IsValidAcisOutVersion(value); }
};
struct FxAcceptSaveFilePath {
    bool operator()(const OdString& path) const { return IsValidSaveFilePath(path); }
};
struct FxAcceptOpenableId {
    bool operator()(const OdDbObjectId& id) const { return IsOpenableObjectId(id); }
};

#define FX_ACCEPT_Any                                                                                        \
    FxAcceptAny {}
#define FX_ACCEPT_NonNegative                                                                                \
    FxAcceptNonNegative {}
#define FX_ACCEPT_ZeroOrOne                                                                                  \
    FxAcceptZeroOrOne {}
#define FX_ACCEPT_Range(low, high)                                                                           \
    FxAcceptRange {                                                                                          \
        low, high                                                                                            \
    }
#define FX_ACCEPT_OpenableId                                                                                 \
    FxAcceptOpenableId {}
#define FX_ACCEPT_LineWeight                                                                                 \
    FxAcceptLineWeight {}
#define FX_ACCEPT_AcisOutVersion                                                                             \
    FxAcceptAcisOutVersion {}
#define FX_ACCEPT_SaveFilePath                                                                               \
    FxAcceptSaveFilePath {}
