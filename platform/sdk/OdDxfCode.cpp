/*
 * Maps a group code to its value type from a table of ranges. _getType expands the ranges once
 * into a flat vector for the codes 0 to 1071 and 5000 to 5031, and scans the ranges for other
 * codes. isString and isObjectId classify the type it returns.
 */
#include "OdDxfCode.h"

#include <cstddef>
#include <vector>

namespace {

// A run of codes with one type. Both ends are included, so a single code has first equal to last.
struct Range {
    int first;
    int last;
    OdDxfCode::Type type;
};

// Group-code ranges of the DXF format. Codes 10-19, 110-119, 210-219 and 1010-1019 carry whole
// points; the codes 10 and 20 above them carry the separate Y and Z coordinates and are doubles.
const Range kRanges[] = {
    {-5, -5, OdDxfCode::Unknown},
    {-4, -4, OdDxfCode::String},
    {-3, -3, OdDxfCode::Unknown},
    {-2, -1, OdDxfCode::ObjectId},
    {0, 0, OdDxfCode::Name},
    {1, 1, OdDxfCode::String},
    {2, 2, OdDxfCode::Name},
    {3, 4, OdDxfCode::String},
    {5, 5, OdDxfCode::Handle},
    {6, 7, OdDxfCode::Name},
    {8, 8, OdDxfCode::LayerName},
    {9, 9, OdDxfCode::Name},
    {10, 19, OdDxfCode::Point},
    {20, 49, OdDxfCode::Double},
    {50, 59, OdDxfCode::Angle},
    {60, 79, OdDxfCode::Integer16},
    {90, 99, OdDxfCode::Integer32},
    {100, 102, OdDxfCode::String},
    {105, 105, OdDxfCode::Handle},
    {110, 119, OdDxfCode::Point},
    {120, 149, OdDxfCode::Double},
    {160, 169, OdDxfCode::Integer64},
    {170, 179, OdDxfCode::Integer16},
    {210, 219, OdDxfCode::Point},
    {220, 239, OdDxfCode::Double},
    {270, 279, OdDxfCode::Integer16},
    {280, 289, OdDxfCode::Integer8},
    {290, 299, OdDxfCode::Bool},
    {300, 309, OdDxfCode::String},
    {310, 319, OdDxfCode::BinaryChunk},
    {320, 329, OdDxfCode::Handle},
    {330, 339, OdDxfCode::SoftPointerId},
    {340, 349, OdDxfCode::HardPointerId},
    {350, 359, OdDxfCode::SoftOwnershipId},
    {360, 369, OdDxfCode::HardOwnershipId},
    {370, 389, OdDxfCode::Integer16},
    {390, 399, OdDxfCode::HardPointerId},
    {400, 409, OdDxfCode::Integer16},
    {410, 419, OdDxfCode::String},
    {420, 429, OdDxfCode::Integer32},
    {430, 439, OdDxfCode::String},
    {440, 459, OdDxfCode::Integer32},
    {460, 469, OdDxfCode::Double},
    {470, 479, OdDxfCode::String},
    {480, 481, OdDxfCode::HardPointerId},
    {999, 999, OdDxfCode::String},
    {1000, 1000, OdDxfCode::String},
    {1001, 1001, OdDxfCode::Name},
    {1002, 1002, OdDxfCode::String},
    {1003, 1003, OdDxfCode::LayerName},
    {1004, 1004, OdDxfCode::BinaryChunk},
    {1005, 1005, OdDxfCode::Handle},
    {1010, 1019, OdDxfCode::Point},
    {1020, 1042, OdDxfCode::Double},
    {1060, 1070, OdDxfCode::Integer16},
    {1071, 1071, OdDxfCode::Integer32},
    // Result-buffer type codes of values.
    {5001, 5001, OdDxfCode::Double},
    {5002, 5002, OdDxfCode::Point},
    {5003, 5003, OdDxfCode::Integer16},
    {5004, 5004, OdDxfCode::Angle},
    {5005, 5005, OdDxfCode::String},
    {5006, 5006, OdDxfCode::ObjectId},
    {5008, 5008, OdDxfCode::Angle},
    {5009, 5009, OdDxfCode::Point},
    {5010, 5010, OdDxfCode::Integer32},
};

} // namespace

namespace {
// The first range that holds the code wins. Codes in the gaps, such as 80 or 5007, come out as
// Unknown.
OdDxfCode::Type typeByRange(int code) {
    for (const Range& r : kRanges)
        if (code >= r.first && code <= r.last)
            return r.type;
    return OdDxfCode::Unknown;
}
} // namespace

OdDxfCode::Type OdDxfCode::_getType(int code) {
    // Every group of every file asks, and every result buffer made: the codes of files and those
    // of result buffers come from tables made once.
    constexpr int kFileCodes = 1072, kResultFirst = 5000, kResultCodes = 32;
    // C++ initialises a function-local static once and makes concurrent first callers wait, so the
    // vector is complete before anyone reads it, and constant from then on.
    static const std::vector<Type> types = [] {
        // Both sets share one vector: file codes take the slots 0 to 1071 and result codes follow
        // from slot 1072. Code 5003 is found in slot 1072 + 5003 - 5000 = 1075, which holds
        // Integer16.
        std::vector<Type> t(kFileCodes + kResultCodes);
        for (int c = 0; c < kFileCodes; ++c)
            t[static_cast<std::size_t>(c)] = typeByRange(c);
        for (int c = 0; c < kResultCodes; ++c)
            t[static_cast<std::size_t>(kFileCodes + c)] = typeByRange(kResultFirst + c);
        return t;
    }();
    // The test against 0 must come before the cast, which would turn a negative code into a huge
    // index.
    if (code >= 0 && code < kFileCodes)
        return types[static_cast<std::size_t>(code)];
    if (code >= kResultFirst && code < kResultFirst + kResultCodes)
        return types[static_cast<std::size_t>(kFileCodes + code - kResultFirst)];
    // Negative codes end here: -4 gives String and -1 gives ObjectId.
    return typeByRange(code);
}

bool OdDxfCode::isString(int code) {
    Type t = _getType(code);
    return t == Name || t == String || t == LayerName;
}

// Relies on the order of the enum, where the id types run without a gap from 13 to 17. Handle (12)
// and Integer64 (18) lie just outside, so code 330 is an id and code 5 is not. A type inserted
// between them would count as an id.
bool OdDxfCode::isObjectId(int code) {
    Type t = _getType(code);
    return t >= ObjectId && t <= HardOwnershipId;
}
