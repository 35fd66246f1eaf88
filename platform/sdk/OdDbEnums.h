#pragma once
// Enumerations of the drawing database that value types and filers need.

#include <cstdint>

namespace OdDb {

// Line weights in hundredths of a millimetre, and the three special values. Both enumerations that
// variables hold are 32 bits wide, so that any 32-bit value can be held and then judged by a rule.
enum LineWeight : int32_t {
    kLnWt000 = 0,
    kLnWt005 = 5,
    kLnWt009 = 9,
    kLnWt013 = 13,
    kLnWt015 = 15,
    kLnWt018 = 18,
    kLnWt020 = 20,
    kLnWt025 = 25,
    kLnWt030 = 30,
    kLnWt035 = 35,
    kLnWt040 = 40,
    kLnWt050 = 50,
    kLnWt053 = 53,
    kLnWt060 = 60,
    kLnWt070 = 70,
    kLnWt080 = 80,
    kLnWt090 = 90,
    kLnWt100 = 100,
    kLnWt106 = 106,
    kLnWt120 = 120,
    kLnWt140 = 140,
    kLnWt158 = 158,
    kLnWt200 = 200,
    kLnWt211 = 211,
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3
};

// Whether a number is one of the line weights above: a standard weight or one of the three
// special values.
inline bool isValidLineWeight(int value) {
    static const int kWeights[] = {0,  5,  9,  13,  15,  18,  20,  25,  30,  35,  40, 50, 53, 60,
                                   70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3};
    for (int weight : kWeights)
        if (weight == value)
            return true;
    return false;
}

// How objects of classes the program does not know are shown.
enum ProxyImage : int32_t { kProxyNotShow = 0, kProxyShow = 1, kProxyBoundingBox = 2 };

// How an object is opened through its id.
enum OpenMode { kNotOpen = -1, kForRead = 0, kForWrite = 1, kForNotify = 2 };

// Origin of a filer or stream seek.
enum FilerSeekType { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };

// Drawing format versions, by the release that introduced them.
enum DwgVersion {
    kDHL_Unknown = -1,
    vAC09 = 16, // "AC1009"
    vAC12 = 19, // "AC1012"
    vAC14 = 21, // "AC1014"
    vAC15 = 23, // "AC1015"
    vAC18 = 25, // "AC1018"
    vAC21 = 27, // "AC1021"
    vAC24 = 29, // "AC1024"
    kDHL_CURRENT = vAC24
};

// File formats writeFile produces.
enum SaveType { kDwg = 0, kDxf = 1, kDxb = 2 };

// Lengths are in imperial or metric units.
enum MeasurementValue { kEnglish = 0, kMetric = 1 };

// Whether an entity is shown; the values are those of its group 60.
enum Visibility { kVisible = 0, kInvisible = 1 };

} // namespace OdDb
