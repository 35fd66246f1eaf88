// Drawings whose content costs much to look at near the pointer, for the snaps, picks and
// selections that a pointer resting on it asks for: each kind of costly content (long splines,
// a spline of many fit points, a hatch of many boundary vertices, a polyline of many vertices)
// placed alone, in a block inserted 1,000 times over itself, in a grid of block copies, and as
// 300 copies over one another. Every drawing also holds a marker line across the content at x =
// kMarkerX, from y = -kMarkerReach to kMarkerReach, whose crossings with the content an
// intersection snap finds.
#pragma once

#include "FxCostlyDrawingsDxf.h"

#include <functional>
#include <string>

namespace FxCostlyPointerDxf {

using namespace FxCostlyDrawingsDxf;

constexpr double kMarkerX = 50.5;
constexpr double kMarkerReach = 150;

// A content for the pointer: its name, its entities' groups, placed at the origin (a spline or a polyline
// from x = 0 along a wave of height 5, a hatch round a circle of radius 100 about the origin), and the size
// of its box.
struct PointerContent {
    const char* name;
    std::function<Groups()> groups;
    double width, height;
};

// A polyline of that many vertices along a wave, every fourth segment bulged.
inline Groups WavePolyline(int count) {
    Groups s = {"0",   "LWPOLYLINE",   "8",  "0",        "100", "AcDbEntity",
                "100", "AcDbPolyline", "90", Int(count), "70",  "0"};
    for (int i = 0; i < count; ++i) {
        s << "10" << Number(i * 0.01) << "20" << Number(std::sin(i * 0.003) * 5);
        if (i % 4 == 0)
            s << "42"
              << "0.2";
    }
    return s;
}

inline const PointerContent kSpline2000{"spline2000", [] { return Spline(2000, 3); }, 2000, 10};
inline const PointerContent kSpline20000{"spline20000", [] { return Spline(20000, 3); }, 20000, 10};
inline const PointerContent kFitSpline{"fit1000000", [] { return FitSpline(1000000); }, 1000000, 100};
inline const PointerContent kHatch{"hatch100000", [] { return PolygonHatch(100000, 99000); }, 200, 200};
inline const PointerContent kSmallHatch{"hatch10000", [] { return PolygonHatch(10000, 9900); }, 200, 200};
inline const PointerContent kPolyline{"polyline1000000", [] { return WavePolyline(1000000); }, 10000, 10};

// A filled hatch of the square from (0,0) to (10,10) with the square from (3,3) to (7,7) as an
// island: the island's inside is a hole, unfilled.
inline Groups IslandHatch() {
    Groups s = {"0",  "HATCH", "8",  "0", "100", "AcDbEntity", "100", "AcDbHatch", "10",  "0",
                "20", "0",     "30", "0", "210", "0",          "220", "0",         "230", "1",
                "2",  "SOLID", "70", "1", "71",  "0",          "91",  "2"};
    const double squares[2][2] = {{0, 10}, {3, 7}};
    for (const auto& square : squares) {
        const double lo = square[0], hi = square[1];
        const double corners[5][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}};
        s << "92" << (lo == 0 ? "1" : "16") << "93"
          << "4";
        for (int k = 0; k < 4; ++k)
            s << "72"
              << "1"
              << "10" << Number(corners[k][0]) << "20" << Number(corners[k][1]) << "11"
              << Number(corners[k + 1][0]) << "21" << Number(corners[k + 1][1]);
        s << "97"
          << "0";
    }
    return s << "75"
             << "0"
             << "76"
             << "1"
             << "98"
             << "0";
}

// How the content is placed.
enum class Placement { kAlone, kBlock1000, kGrid, kCopies300 };

inline const char* NameOf(Placement placement) {
    switch (placement) {
    case Placement::kAlone:
        return "alone";
    case Placement::kBlock1000:
        return "block1000";
    case Placement::kGrid:
        return "grid";
    case Placement::kCopies300:
        return "copies300";
    }
    return "";
}

inline Groups Marker() {
    return {"0",  "LINE",
            "8",  "0",
            "10", Number(kMarkerX),
            "20", Number(-kMarkerReach),
            "30", "0",
            "11", Number(kMarkerX),
            "21", Number(kMarkerReach),
            "31", "0"};
}

inline Groups Insert(const std::string& block, double x, double y) {
    return {"0", "INSERT", "8", "0", "2", block, "10", Number(x), "20", Number(y), "30", "0"};
}

// The drawing of the content placed so: the block "C" holds it where it is placed in a block; a
// block's inserts and the copies lie a hundredth apart, one over the other, so that all of them
// lie under a pointer resting on one; the grid's copies lie side by side, 100 by 100 of them,
// a tenth of their size apart.
inline std::string Drawing(const PointerContent& content, Placement placement) {
    Groups entities = Marker();
    Groups blocks;
    const Groups groups = content.groups();
    switch (placement) {
    case Placement::kAlone:
        entities << groups;
        break;
    case Placement::kBlock1000:
        blocks << Block("C", groups);
        for (int i = 0; i < 1000; ++i)
            entities << Insert("C", i * 0.01, 0);
        break;
    case Placement::kGrid:
        blocks << Block("C", groups);
        entities << Groups{"0",   "INSERT",
                           "8",   "0",
                           "100", "AcDbEntity",
                           "100", "AcDbMInsertBlock",
                           "2",   "C",
                           "10",  "0",
                           "20",  "0",
                           "30",  "0",
                           "70",  "100",
                           "71",  "100",
                           "44",  Number(content.width * 1.1),
                           "45",  Number(content.height * 1.1)};
        break;
    case Placement::kCopies300: {
        // Each copy moved by its own hundredth: the first point of each group 10 of the content
        // shifts, so copies are made by moving every x.
        for (int copy = 0; copy < 300; ++copy) {
            Groups moved = groups;
            for (size_t g = 0; g + 1 < moved.size(); g += 2)
                if (moved[g] == "10" || moved[g] == "11")
                    moved[g + 1] = Number(std::stod(moved[g + 1]) + copy * 0.01);
            entities << moved;
        }
        break;
    }
    }
    return File(entities, blocks);
}

} // namespace FxCostlyPointerDxf
