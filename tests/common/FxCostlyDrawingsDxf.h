// Small DXF drawings whose entities cost much to draw: long splines and splines of a high degree,
// hatches of many boundary vertices under a fine pattern, a hatch with a spline edge, a block grid
// of many copies, and blocks nested level by level with overlapping inserts. Each is a valid file
// of a few kilobytes to a few megabytes, written in plain groups without handles, as other
// programs' simple writers do.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace FxCostlyDrawingsDxf {

using Groups = std::vector<std::string>;

inline Groups& operator<<(Groups& groups, const std::string& group) {
    groups.push_back(group);
    return groups;
}
inline Groups& operator<<(Groups& groups, const Groups& more) {
    groups.insert(groups.end(), more.begin(), more.end());
    return groups;
}
inline Groups& operator<<(Groups&& groups, const std::string& group) {
    return groups << group;
}
inline Groups& operator<<(Groups&& groups, const Groups& more) {
    return groups << more;
}
inline std::string Join(const Groups& groups) {
    std::string text;
    for (const std::string& g : groups)
        text += g + '\n';
    return text;
}
inline std::string Int(long long v) {
    return std::to_string(v);
}

// The groups of a file whose ENTITIES section holds `entities` and whose BLOCKS section holds
// `blocks` (both already as groups), one a line; a file with a view of its own keeps the view it
// was saved with (100 units high about (50, 50)), so that opening it measures nothing.
inline std::string File(const Groups& entities, const Groups& blocks = {}, bool ownView = false) {
    Groups s;
    if (ownView)
        s << Groups{"0",  "SECTION", "2",     "TABLES", "0",       "TABLE", "2",      "VPORT", "70",
                    "1",  "0",       "VPORT", "2",      "*ACTIVE", "70",    "0",      "10",    "0",
                    "20", "0",       "11",    "1",      "21",      "1",     "12",     "50",    "22",
                    "50", "40",      "100",   "41",     "1.5",     "0",     "ENDTAB", "0",     "ENDSEC"};
    if (!blocks.empty())
        s << "0"
          << "SECTION"
          << "2"
          << "BLOCKS" << blocks << "0"
          << "ENDSEC";
    s << "0"
      << "SECTION"
      << "2"
      << "ENTITIES" << entities << "0"
      << "ENDSEC"
      << "0"
      << "EOF";
    return Join(s);
}

inline std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The knots (group 40) of a clamped spline of that many control points: uniform inside, the ends
// repeated degree + 1 times.
inline Groups ClampedKnots(int count, int degree) {
    Groups s;
    const int inner = count - degree - 1;
    for (int i = 0; i <= degree; ++i)
        s << "40"
          << "0";
    for (int i = 1; i <= inner; ++i)
        s << "40" << Int(i);
    for (int i = 0; i <= degree; ++i)
        s << "40" << Int(inner + 1);
    return s;
}

// A clamped spline of that many control points along a wave, uniform knots.
inline Groups Spline(int count, int degree) {
    Groups s = {"0",          "SPLINE",   "8",  "0",  "100",       "AcDbEntity", "100",
                "AcDbSpline", "70",       "8",  "71", Int(degree), "72",         Int(count + degree + 1),
                "73",         Int(count), "74", "0"};
    s << ClampedKnots(count, degree);
    for (int i = 0; i < count; ++i)
        s << "10" << Int(i) << "20" << Number(std::sin(i * 0.3) * 5) << "30"
          << "0";
    return s;
}

// A spline given by fit points alone.
inline Groups FitSpline(int count) {
    Groups s = {"0", "SPLINE", "8", "0",  "100", "AcDbEntity", "100", "AcDbSpline", "70",
                "8", "71",     "3", "72", "0",   "73",         "0",   "74",         Int(count)};
    for (int i = 0; i < count; ++i)
        s << "11" << Int(i) << "21" << Number(std::sin(i * 0.01) * 50) << "31"
          << "0";
    return s;
}

// The pattern groups of a user pattern of parallel lines at 45 degrees `spacing` apart.
inline Groups UserPattern(double spacing) {
    const double r = spacing / std::sqrt(2.0);
    return {"75", "0",  "76", "0", "52", "0", "41", "1",        "77", "0",       "78", "1",
            "53", "45", "43", "0", "44", "0", "45", Number(-r), "46", Number(r), "79", "0"};
}

// A hatch whose boundary is a polygon of that many vertices round a circle of radius 100 about
// (x, y), under a pattern of lines about `lines` of which cross it.
inline Groups PolygonHatch(int vertices, int lines, double x = 0, double y = 0) {
    Groups s = {"0",   "HATCH", "8", "0",    "100", "AcDbEntity", "100", "AcDbHatch", "10",
                "0",   "20",    "0", "30",   "0",   "210",        "0",   "220",       "0",
                "230", "1",     "2", "USER", "70",  "0",          "71",  "0",         "91",
                "1",   "92",    "2", "72",   "0",   "73",         "1",   "93",        Int(vertices)};
    for (int i = 0; i < vertices; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / vertices;
        s << "10" << Number(x + 100 * std::cos(a)) << "20" << Number(y + 100 * std::sin(a));
    }
    s << "97"
      << "0";
    return s << UserPattern(200.0 / lines);
}

// A solid polygon (MPOLYGON) whose outer path is a polygon of that many vertices round a circle of
// radius 100 about the origin, about a square hole.
inline Groups PolygonMPolygon(int vertices) {
    Groups s = {"0",   "MPOLYGON", "8",   "0",          "100", "AcDbEntity", "100", "AcDbMPolygon",
                "70",  "1",        "10",  "0",          "20",  "0",          "30",  "0",
                "210", "0",        "220", "0",          "230", "1",          "2",   "SOLID",
                "71",  "1",        "91",  "2",          "92",  "3",          "73",  "1",
                "72",  "0",        "93",  Int(vertices)};
    for (int i = 0; i < vertices; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / vertices;
        s << "10" << Number(100 * std::cos(a)) << "20" << Number(100 * std::sin(a));
    }
    s << "92"
      << "3"
      << "73"
      << "1"
      << "72"
      << "0"
      << "93"
      << "4";
    s << "10"
      << "-20"
      << "20"
      << "-20"
      << "10"
      << "20"
      << "20"
      << "-20"
      << "10"
      << "20"
      << "20"
      << "20"
      << "10"
      << "-20"
      << "20"
      << "20";
    return s << "76"
             << "1"
             << "63"
             << "5"
             << "11"
             << "0"
             << "21"
             << "0"
             << "99"
             << "0";
}

// That many fine-pattern hatches of 10,000 boundary vertices, ten to a row, side by side.
inline Groups FineHatches(int count) {
    Groups s;
    for (int i = 0; i < count; ++i)
        s << PolygonHatch(10000, 99000, i % 10 * 220.0, i / 10 * 220.0);
    return s;
}

// A hatch bounded by one spline edge of that degree and count of control points and a line back
// to its start, under a user pattern.
inline Groups SplineEdgeHatch(int count, int degree) {
    Groups s = {"0",         "HATCH",   "8",   "0",  "100", "AcDbEntity", "100",
                "AcDbHatch", "10",      "0",   "20", "0",   "30",         "0",
                "210",       "0",       "220", "0",  "230", "1",          "2",
                "USER",      "70",      "0",   "71", "0",   "91",         "1",
                "92",        "1",       "93",  "2",  "72",  "4",          "94",
                Int(degree), "73",      "0",   "74", "0",   "95",         Int(count + degree + 1),
                "96",        Int(count)};
    s << ClampedKnots(count, degree);
    for (int i = 0; i < count; ++i)
        s << "10" << Number(i * 0.1) << "20" << Number(10 * std::sin(i * 0.05));
    s << "72"
      << "1"
      << "10" << Number((count - 1) * 0.1) << "20" << Number(10 * std::sin((count - 1) * 0.05)) << "11"
      << "0"
      << "21"
      << "0"
      << "97"
      << "0";
    return s << UserPattern(0.5);
}

// A square hatch of side 100 (its corner at the origin) under one family of level rows 100 / rows
// apart, whose dash list is a dot and that many gaps of that length: few dots, and many items
// between them.
inline Groups GappedDots(int gaps, int rows, double gap = 0.1) {
    Groups s = {"0",   "HATCH",       "8",   "0",
                "100", "AcDbEntity",  "100", "AcDbHatch",
                "10",  "0",           "20",  "0",
                "30",  "0",           "210", "0",
                "220", "0",           "230", "1",
                "2",   "USER",        "70",  "0",
                "71",  "0",           "91",  "1",
                "92",  "3",           "72",  "0",
                "73",  "1",           "93",  "4",
                "10",  "0",           "20",  "0",
                "10",  "100",         "20",  "0",
                "10",  "100",         "20",  "100",
                "10",  "0",           "20",  "100",
                "97",  "0",           "75",  "0",
                "76",  "0",           "52",  "0",
                "41",  "1",           "77",  "0",
                "78",  "1",           "53",  "0",
                "43",  "0",           "44",  "0",
                "45",  "0",           "46",  Number(100.0 / rows),
                "79",  Int(gaps + 1), "49",  "0"};
    char item[32];
    std::snprintf(item, sizeof item, "%.6g", -gap);
    for (int i = 0; i < gaps; ++i)
        s << "49" << item;
    return s;
}

// A hatch whose boundary is a polygon of that many vertices round a circle of radius 100 about
// the origin, under that many pattern line families at angles a little apart, each of lines 100
// apart: few pieces, and each family walks every vertex.
inline Groups ManyFamilies(int vertices, int families) {
    Groups s = {"0",   "HATCH", "8", "0",    "100", "AcDbEntity", "100", "AcDbHatch", "10",
                "0",   "20",    "0", "30",   "0",   "210",        "0",   "220",       "0",
                "230", "1",     "2", "USER", "70",  "0",          "71",  "0",         "91",
                "1",   "92",    "2", "72",   "0",   "73",         "1",   "93",        Int(vertices)};
    for (int i = 0; i < vertices; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / vertices;
        s << "10" << Number(100 * std::cos(a)) << "20" << Number(100 * std::sin(a));
    }
    s << Groups{"97", "0", "75", "0", "76", "0", "52", "0", "41", "1", "77", "0", "78", Int(families)};
    for (int f = 0; f < families; ++f) {
        const double degrees = 180.0 * f / families, a = degrees * 3.14159265358979323846 / 180;
        s << Groups{"53", Number(degrees),           "43", "0", "44", "0", "45", Number(-100 * std::sin(a)),
                    "46", Number(100 * std::cos(a)), "79", "0"};
    }
    return s;
}

// A hatch of two paths: one bounded by a cubic spline edge of `controls` control points and a
// line back to its start, below it one bounded by a spline edge given by `fits` fit points alone
// and a line back, both about 2,000 units long, under a user pattern.
inline Groups SplineEdgesHatch(int controls, int fits) {
    Groups s = {"0",         "HATCH",      "8",   "0",  "100", "AcDbEntity", "100",
                "AcDbHatch", "10",         "0",   "20", "0",   "30",         "0",
                "210",       "0",          "220", "0",  "230", "1",          "2",
                "USER",      "70",         "0",   "71", "0",   "91",         "2",
                "92",        "1",          "93",  "2",  "72",  "4",          "94",
                "3",         "73",         "0",   "74", "0",   "95",         Int(controls + 4),
                "96",        Int(controls)};
    s << ClampedKnots(controls, 3);
    const double step = 2000.0 / (controls - 1);
    for (int i = 0; i < controls; ++i)
        s << "10" << Number(i * step) << "20" << Number(10 + 10 * std::sin(i * 0.05));
    s << Groups{"72", "1", "10", "2000", "20", Number(10 + 10 * std::sin((controls - 1) * 0.05)),
                "11", "0", "21", "10",   "97", "0"};
    s << Groups{"92", "1",  "93", "2",  "72", "4",  "94", "3",  "73",
                "0",  "74", "0",  "95", "0",  "96", "0",  "97", Int(fits)};
    const double fitStep = 2000.0 / (fits - 1);
    for (int i = 0; i < fits; ++i)
        s << "11" << Number(i * fitStep) << "21" << Number(-10 - 5 * std::sin(i * 0.01));
    s << Groups{"72", "1", "10", "2000", "20", Number(-10 - 5 * std::sin((fits - 1) * 0.01)),
                "11", "0", "21", "-10",  "97", "0"};
    return s << UserPattern(0.5);
}

// An ellipse of radii 10 and 5 round (50, 0) with those start and end parameters.
inline Groups Ellipse(double start, double end) {
    return {"0",  "ELLIPSE", "8",  "0",   "100", "AcDbEntity",  "100", "AcDbEllipse", "10",
            "50", "20",      "0",  "30",  "0",   "11",          "10",  "21",          "0",
            "31", "0",       "40", "0.5", "41",  Number(start), "42",  Number(end)};
}

// A line from the origin, and an ellipse beside it for each pair of parameters a turn cannot
// change (start 1e300, end -1e300, start 1e17): a loop that steps the end by a turn until it
// passes the start never ends.
inline Groups EllipsesPastATurn() {
    Groups s = {"0", "LINE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "40", "21", "0", "31", "0"};
    return s << Ellipse(1e300, 0) << Ellipse(0, -1e300) << Ellipse(1e17, 0);
}

// A lightweight polyline of that many vertices along a row, a unit apart, every one bulged into
// a half circle that turns alternately up and down.
inline Groups BulgedPolyline(int vertices) {
    Groups s = {"0",   "LWPOLYLINE",   "8",  "0",           "100", "AcDbEntity",
                "100", "AcDbPolyline", "90", Int(vertices), "70",  "0"};
    for (int i = 0; i < vertices; ++i)
        s << "10" << Int(i % 1000) << "20" << Int(i / 1000) << "42" << std::string(i % 2 ? "1" : "-1");
    return s;
}

// A lightweight polyline of that many vertices along the same rows as BulgedPolyline, straight.
inline Groups StraightPolyline(int vertices) {
    Groups s = {"0",   "LWPOLYLINE",   "8",  "0",           "100", "AcDbEntity",
                "100", "AcDbPolyline", "90", Int(vertices), "70",  "0"};
    for (int i = 0; i < vertices; ++i)
        s << "10" << Int(i % 1000) << "20" << Int(i / 1000);
    return s;
}

// The groups of a vertex entity with those subclass markers at (x, y, z) with those flags.
inline Groups Vertex(const Groups& markers, double x, double y, double z, int flags) {
    Groups s = {"0", "VERTEX", "8", "0", "100", "AcDbEntity"};
    for (const std::string& marker : markers)
        s << "100" << marker;
    return s << Groups{"10", Number(x), "20", Number(y), "30", Number(z), "70", Int(flags)};
}

inline Groups SequenceEnd() {
    return {"0", "SEQEND", "8", "0"};
}

// A 2D polyline (one VERTEX entity a point) of that many vertices along the same rows as
// BulgedPolyline, straight or each segment bulged into a half circle turning alternately up and
// down. With `frame`, every fifth vertex is a spline frame point, which is not drawn.
inline Groups Polyline2d(int vertices, bool bulged = false, bool frame = false) {
    Groups s = {"0", "POLYLINE", "8", "0",  "100", "AcDbEntity", "100", "AcDb2dPolyline", "66", "1", "10",
                "0", "20",       "0", "30", "0",   "70",         "0"};
    for (int i = 0; i < vertices; ++i) {
        const bool isFrame = frame && i % 5 == 2;
        s << Vertex({"AcDbVertex", "AcDb2dVertex"}, i % 1000, i / 1000, 0, isFrame ? 16 : frame ? 8 : 0);
        if (bulged)
            s << "42" << std::string(i % 2 ? "1" : "-1");
    }
    return s << SequenceEnd();
}

// A 3D polyline of that many vertices along the same rows, rising and falling a little.
inline Groups Polyline3d(int vertices) {
    Groups s = {"0", "POLYLINE", "8", "0",  "100", "AcDbEntity", "100", "AcDb3dPolyline", "66", "1", "10",
                "0", "20",       "0", "30", "0",   "70",         "8"};
    for (int i = 0; i < vertices; ++i)
        s << Vertex({"AcDbVertex", "AcDb3dPolylineVertex"}, i % 1000, i / 1000, i % 7 * 0.1, 32);
    return s << SequenceEnd();
}

// A polygon mesh of m rows of n points, a unit apart, rising and falling a little.
inline Groups PolygonMesh(int m, int n) {
    Groups s = {"0",  "POLYLINE", "8",  "0",    "100", "AcDbEntity", "100", "AcDbPolygonMesh",
                "66", "1",        "10", "0",    "20",  "0",          "30",  "0",
                "70", "16",       "71", Int(m), "72",  Int(n)};
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            s << Vertex({"AcDbVertex", "AcDbPolygonMeshVertex"}, j, i, (i + j) % 5 * 0.1, 64);
    return s << SequenceEnd();
}

// Block A: a line, with attributes.
inline Groups BlockA() {
    return {"0",  "BLOCK", "8",  "0",    "2",  "A", "70", "2",      "10", "0", "20", "0",
            "30", "0",     "0",  "LINE", "8",  "0", "10", "0",      "20", "0", "30", "0",
            "11", "1",     "21", "1",    "31", "0", "0",  "ENDBLK", "8",  "0"};
}

// One insert of block A holding that many attributes, texts on a grid of 300 columns.
inline Groups AttributedInsertGroups(int attributes) {
    Groups s = {"0", "INSERT", "8", "0", "66", "1", "2", "A", "10", "0", "20", "0", "30", "0"};
    for (int i = 0; i < attributes; ++i)
        s << Groups{"0", "ATTRIB", "8",   "0", "10",         Int(i % 300), "20",         Int(i / 300), "30",
                    "0", "40",     "0.5", "1", "V" + Int(i), "2",          "T" + Int(i), "70",         "0"};
    return s << SequenceEnd();
}

// The drawing of one insert of block A holding that many attributes.
inline std::string AttributedInsert(int attributes) {
    return File(AttributedInsertGroups(attributes), BlockA());
}

// A polyface mesh of that many triangles over a square grid of vertices, as many as the triangles
// take up to 100 by 100 (a mesh names at most 32767 vertices): the triangles go round the grid's
// cells again and again.
inline Groups Polyface(int faces) {
    const int side = std::clamp(int(std::ceil(std::sqrt(faces / 2.0))) + 1, 2, 100),
              cells = (side - 1) * (side - 1);
    Groups s = {"0",   "POLYLINE",
                "8",   "0",
                "100", "AcDbEntity",
                "100", "AcDbPolyFaceMesh",
                "66",  "1",
                "10",  "0",
                "20",  "0",
                "30",  "0",
                "70",  "64",
                "71",  Int(side * side),
                "72",  Int(std::min(faces, 32767))};
    for (int v = 0; v < side * side; ++v)
        s << Vertex({"AcDbVertex", "AcDbPolyFaceMeshVertex"}, v % side, v / side, 0, 192);
    for (int f = 0; f < faces; ++f) {
        const int cell = f / 2 % cells, x = cell % (side - 1), y = cell / (side - 1),
                  corner = y * side + x + 1;
        const int second = f % 2 ? corner + 1 : corner + side + 1,
                  third = f % 2 ? corner + side + 1 : corner + side;
        s << Vertex({"AcDbFaceRecord"}, 0, 0, 0, 128) << "71" << Int(corner) << "72" << Int(second) << "73"
          << Int(third);
    }
    return s << SequenceEnd();
}

// A solid hatch of that many nested square loops round the origin, a unit apart: each is an
// island in the one round it.
inline Groups NestedIslands(int loops) {
    Groups s = {"0",  "HATCH", "8",  "0", "100", "AcDbEntity", "100", "AcDbHatch", "10",  "0",
                "20", "0",     "30", "0", "210", "0",          "220", "0",         "230", "1",
                "2",  "SOLID", "70", "1", "71",  "0",          "91",  Int(loops)};
    for (int i = 1; i <= loops; ++i) {
        const std::string a = Int(i), b = Int(-i);
        s << "92"
          << "2"
          << "72"
          << "0"
          << "73"
          << "1"
          << "93"
          << "4"
          << "10" << b << "20" << b << "10" << a << "20" << b << "10" << a << "20" << a << "10" << b << "20"
          << a << "97"
          << "0";
    }
    return s << "75"
             << "0"
             << "76"
             << "1"
             << "98"
             << "0";
}

// A hatch bounded by one path of that many line edges round a circle of radius 100, under a
// pattern of lines about `lines` of which cross it.
inline Groups EdgeHatch(int edges, int lines) {
    Groups s = {"0",  "HATCH", "8",  "0",   "100", "AcDbEntity", "100", "AcDbHatch", "10", "0",       "20",
                "0",  "30",    "0",  "210", "0",   "220",        "0",   "230",       "1",  "2",       "USER",
                "70", "0",     "71", "0",   "91",  "1",          "92",  "1",         "93", Int(edges)};
    const auto at = [edges](int i, char axis) {
        const double a = 2 * 3.14159265358979323846 * (i % edges) / edges;
        return Number(100 * (axis == 'x' ? std::cos(a) : std::sin(a)));
    };
    for (int i = 0; i < edges; ++i)
        s << "72"
          << "1"
          << "10" << at(i, 'x') << "20" << at(i, 'y') << "11" << at(i + 1, 'x') << "21" << at(i + 1, 'y');
    s << "97"
      << "0";
    return s << UserPattern(200.0 / lines);
}

// The groups of block `name` with those entities, its base point at the origin.
inline Groups Block(const std::string& name, const Groups& entities) {
    Groups s = {"0", "BLOCK", "8", "0", "2", name, "70", "0", "10", "0", "20", "0", "30", "0"};
    return s << entities << "0"
             << "ENDBLK"
             << "8"
             << "0";
}

// The entities in block C, inserted that many times along rows of a hundred, `spacing` apart;
// `blocks` are the blocks the entities name.
inline std::string InBlock(const Groups& entities, int inserts, double spacing, const Groups& blocks = {}) {
    Groups s;
    for (int i = 0; i < inserts; ++i)
        s << "0"
          << "INSERT"
          << "8"
          << "0"
          << "2"
          << "C"
          << "10" << Number(i % 100 * spacing) << "20" << Number(i / 100 * spacing) << "30"
          << "0";
    return File(s, Groups(blocks) << Block("C", entities));
}

// The entities in block C, inserted as one grid of columns by rows, `spacing` apart; `blocks` are
// the blocks the entities name.
inline std::string InGrid(const Groups& entities, int columns, int rows, double spacing,
                          const Groups& blocks = {}) {
    const Groups insert = {"0",   "INSERT",
                           "8",   "0",
                           "100", "AcDbEntity",
                           "100", "AcDbMInsertBlock",
                           "2",   "C",
                           "10",  "0",
                           "20",  "0",
                           "30",  "0",
                           "70",  Int(columns),
                           "71",  Int(rows),
                           "44",  Number(spacing),
                           "45",  Number(spacing)};
    return File(insert, Groups(blocks) << Block("C", entities));
}

// The entities that many times over, each copy where the first lies; `blocks` are the blocks the
// entities name. The text of the copies is repeated, not their groups, so that many copies of a
// large entity take little more memory than the file.
inline std::string Copies(const Groups& entities, int copies, const Groups& blocks = {}) {
    const std::string one = Join(entities), file = File({}, blocks);
    const std::string end = Join({"0", "ENDSEC", "0", "EOF"});
    std::string text = file.substr(0, file.size() - end.size());
    text.reserve(text.size() + one.size() * size_t(copies) + end.size());
    for (int i = 0; i < copies; ++i)
        text += one;
    return text + end;
}

// Block B: a line and a circle.
inline Groups BlockB() {
    return {"0",  "BLOCK", "8",  "0",    "2",  "B",   "70", "0",      "10", "0", "20", "0",
            "30", "0",     "0",  "LINE", "8",  "0",   "10", "0",      "20", "0", "30", "0",
            "11", "1",     "21", "1",    "31", "0",   "0",  "CIRCLE", "8",  "0", "10", "0.5",
            "20", "0.5",   "30", "0",    "40", "0.4", "0",  "ENDBLK", "8",  "0"};
}

// Block B inserted as one grid of columns by rows, 2 apart.
inline Groups GridInsert(int columns, int rows) {
    return {"0",  "INSERT", "8",  "0", "100", "AcDbEntity", "100", "AcDbMInsertBlock", "2",  "B", "10", "0",
            "20", "0",      "30", "0", "70",  Int(columns), "71",  Int(rows),          "44", "2", "45", "2"};
}

// The drawing of block B inserted as a grid of columns by rows.
inline std::string Grid(int columns, int rows) {
    return File(GridInsert(columns, rows), BlockB());
}

// A pattern hatch of that many square loops side by side in rows, each 0.6 wide and a unit from
// the next.
inline Groups HatchOfLoops(int loops) {
    const int side = int(std::ceil(std::sqrt(double(loops))));
    Groups s = {"0",  "HATCH", "8",  "0", "100", "AcDbEntity", "100", "AcDbHatch", "10",  "0",
                "20", "0",     "30", "0", "210", "0",          "220", "0",         "230", "1",
                "2",  "USER",  "70", "0", "71",  "0",          "91",  Int(loops)};
    for (int i = 0; i < loops; ++i) {
        const double x = i % side, y = i / side;
        s << Groups{"92", "2", "72", "0", "73", "1", "93", "4"};
        for (const auto& corner : {std::make_pair(0.0, 0.0), std::make_pair(0.6, 0.0),
                                   std::make_pair(0.6, 0.6), std::make_pair(0.0, 0.6)})
            s << "10" << Number(x + corner.first) << "20" << Number(y + corner.second);
        s << "97"
          << "0";
    }
    return s << UserPattern(0.2);
}

// A subdivision mesh of triangles over a square grid of side by side vertices, a unit apart:
// 2 (side - 1)^2 faces.
inline Groups SubDMesh(int side) {
    Groups s = {"0",  "MESH", "8",  "0", "100", "AcDbEntity", "100", "AcDbSubDMesh",
                "71", "2",    "72", "0", "91",  "0",          "92",  Int(side * side)};
    for (int v = 0; v < side * side; ++v)
        s << "10" << Int(v % side) << "20" << Int(v / side) << "30"
          << "0";
    const int faces = 2 * (side - 1) * (side - 1);
    s << "93" << Int(faces * 4);
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int a = y * side + x, b = a + 1, c = a + side + 1, d = a + side;
            s << Groups{"90", "3", "90", Int(a), "90", Int(b), "90", Int(c)};
            s << Groups{"90", "3", "90", Int(a), "90", Int(c), "90", Int(d)};
        }
    return s << Groups{"94", "0", "95", "0", "90", "0"};
}

// A multiline of that many vertices along rows of a thousand, three units apart, of two elements
// half a unit either side of its vertices.
inline Groups Mline(int vertices) {
    Groups s = {"0",  "MLINE",       "8",   "0", "100", "AcDbEntity", "100", "AcDbMline",
                "2",  "STANDARD",    "40",  "1", "70",  "0",          "71",  "1",
                "72", Int(vertices), "73",  "2", "10",  "0",          "20",  "0",
                "30", "0",           "210", "0", "220", "0",          "230", "1"};
    for (int i = 0; i < vertices; ++i)
        s << "11" << Int(i % 1000) << "21" << Int(i / 1000 * 3) << "31"
          << "0" << Groups{"12", "1", "22", "0",   "32", "0", "13", "0", "23", "1",    "33", "0",
                           "74", "1", "41", "0.5", "75", "0", "74", "1", "41", "-0.5", "75", "0"};
    return s;
}

// A leader through that many vertices along rows of a thousand, an arrowhead at its first.
inline Groups Leader(int vertices) {
    Groups s = {"0",        "LEADER", "8", "0",  "100", "AcDbEntity", "100", "AcDbLeader", "3",
                "Standard", "71",     "1", "72", "0",   "73",         "3",   "76",         Int(vertices)};
    for (int i = 0; i < vertices; ++i)
        s << "10" << Int(i % 1000) << "20" << Int(i / 1000) << "30"
          << "0";
    return s;
}

// A wipeout framed by a polygon of that many vertices round a circle of radius 40 about (50, 50),
// given in the pixels of an image 1000 pixels square a tenth of a unit large.
inline Groups Wipeout(int vertices) {
    Groups s = {"0",  "WIPEOUT", "8",  "0", "100", "AcDbEntity", "100", "AcDbWipeout", "90", "0",
                "10", "0",       "20", "0", "30",  "0",          "11",  "0.1",         "21", "0",
                "31", "0",       "12", "0", "22",  "0.1",        "32",  "0",           "13", "1000",
                "23", "1000",    "70", "7", "280", "1",          "71",  "2",           "91", Int(vertices)};
    for (int i = 0; i < vertices; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / vertices;
        s << "14" << Number(500 + 400 * std::cos(a)) << "24" << Number(500 + 400 * std::sin(a));
    }
    return s;
}

// A multileader of one leader whose line runs through that many vertices along rows of a
// thousand, an arrowhead at its first.
inline Groups MLeader(int vertices) {
    Groups s = {"0",   "MULTILEADER",
                "8",   "0",
                "100", "AcDbEntity",
                "100", "AcDbMLeader",
                "270", "2",
                "300", "CONTEXT_DATA{",
                "40",  "1",
                "302", "LEADER{",
                "290", "1",
                "291", "0",
                "10",  Int(vertices % 1000),
                "20",  Int(vertices / 1000 + 1),
                "30",  "0",
                "304", "LEADER_LINE{"};
    for (int i = 0; i < vertices; ++i)
        s << "10" << Int(i % 1000) << "20" << Int(i / 1000) << "30"
          << "0";
    return s << Groups{"91", "0", "305", "}", "303", "}", "301", "}", "170", "1", "42", "0.18"};
}

// A line of text of that many characters, a unit high.
inline Groups LongText(int characters) {
    std::string text;
    for (int i = 0; i < characters; ++i)
        text += char('A' + i % 26);
    return {"0",  "TEXT", "8",  "0", "100", "AcDbEntity", "100", "AcDbText", "10",  "0",
            "20", "0",    "30", "0", "40",  "1",          "1",   text,       "100", "AcDbText"};
}

// A line of text whose underline is switched on and off around every other letter, that many
// times ("%%uA%%uB" repeated), a unit high.
inline Groups UnderlinedText(int runs) {
    std::string text;
    for (int i = 0; i < runs; ++i)
        text += "%%uA%%uB";
    return {"0",  "TEXT", "8",  "0", "100", "AcDbEntity", "100", "AcDbText", "10",  "0",
            "20", "0",    "30", "0", "40",  "1",          "1",   text,       "100", "AcDbText"};
}

// A paragraph text of that many lines, a unit high, each a line of its own.
inline Groups ParagraphText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "Line " + Int(i) + "\\P";
    Groups s = {"0",  "MTEXT", "8",  "0", "100", "AcDbEntity", "100", "AcDbMText", "10", "0",
                "20", "0",     "30", "0", "40",  "1",          "41",  "100",       "71", "1"};
    size_t at = 0;
    for (; text.size() - at > 250; at += 250)
        s << "3" << text.substr(at, 250);
    return s << "1" << text.substr(at);
}

// Block *T1, the grid lines and cell texts of a table of rows by columns, cells four units wide
// and one high.
inline Groups TableBlock(int rows, int columns) {
    Groups s = {"0", "BLOCK", "8", "0", "2", "*T1", "70", "1", "10", "0", "20", "0", "30", "0"};
    auto line = [&s](double x0, double y0, double x1, double y1) {
        s << Groups{"0",  "LINE", "8",  "0",        "10", Number(x0), "20", Number(y0),
                    "30", "0",    "11", Number(x1), "21", Number(y1), "31", "0"};
    };
    for (int r = 0; r <= rows; ++r)
        line(0, r, 4.0 * columns, r);
    for (int c = 0; c <= columns; ++c)
        line(4.0 * c, 0, 4.0 * c, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            s << Groups{"0",  "TEXT", "8",  "0",   "10", Number(4.0 * c + 0.2), "20", Number(r + 0.2),
                        "30", "0",    "40", "0.5", "1",  Int(r) + "," + Int(c)};
    return s << Groups{"0", "ENDBLK", "8", "0"};
}

// A table shown by block *T1.
inline Groups Table() {
    return {"0",  "ACAD_TABLE", "8",  "0", "100", "AcDbEntity", "100", "AcDbBlockReference", "2", "*T1",
            "10", "0",          "20", "0", "30",  "0",          "100", "AcDbTable"};
}

// Block *D1, that many lines half a unit long along rows of a thousand, a unit apart: the block
// that shows a dimension.
inline Groups DimensionBlock(int lines) {
    Groups s = {"0", "BLOCK", "8", "0", "2", "*D1", "70", "1", "10", "0", "20", "0", "30", "0"};
    for (int i = 0; i < lines; ++i) {
        const std::string x = Int(i % 1000), y = Int(i / 1000);
        s << Groups{"0", "LINE", "8", "0", "10", x, "20", y, "30", "0", "11", x + ".5", "21", y, "31", "0"};
    }
    return s << Groups{"0", "ENDBLK", "8", "0"};
}

// An aligned dimension shown by block *D1.
inline Groups DimensionShownByBlock() {
    return {"0",   "DIMENSION",  "8",   "0",
            "100", "AcDbEntity", "100", "AcDbDimension",
            "2",   "*D1",        "10",  "0",
            "20",  "-1",         "30",  "0",
            "70",  "33",         "100", "AcDbAlignedDimension",
            "13",  "0",          "23",  "0",
            "33",  "0",          "14",  "999",
            "24",  "0",          "34",  "0"};
}

// A costly kind of content, a sample of an entity class of the program's registry whose size grows
// with its data (vertices, faces, loops, attributes, characters, copies): its name and class, the
// content at full size, drawn alone, and at the size each of many copies has, the distance that
// keeps copies apart, a world point on it (the first copy), the box of the full-size content
// (low x, low y, high x, high y), and the blocks it names, at full size or at a copy's.
struct Content {
    const char* name;
    const char* className;
    Groups (*alone)();
    Groups (*each)();
    double spacing;
    double x, y;
    double box[4];
    Groups (*blocks)(bool alone) = nullptr;
    Groups Blocks(bool full) const { return blocks ? blocks(full) : Groups(); }
};

// A row of Contents.
inline Content Costly(const char* name, const char* className, Groups (*alone)(), Groups (*each)(),
                      double spacing, double x, double y, std::array<double, 4> box,
                      Groups (*blocks)(bool) = nullptr) {
    return {name, className, alone, each, spacing, x, y, {box[0], box[1], box[2], box[3]}, blocks};
}

inline const std::vector<Content>& Contents() {
    static const std::vector<Content> contents = {
        Costly(
            "ellipse", "OdDbEllipse", [] { return EllipsesPastATurn(); }, [] { return EllipsesPastATurn(); },
            80, 40, 0, {0, -10, 60, 10}),
        Costly(
            "spline", "OdDbSpline", [] { return Spline(20000, 3); }, [] { return Spline(2000, 100); }, 2100,
            0, 0, {0, -5, 20000, 5}),
        Costly(
            "fitspline", "OdDbSpline", [] { return FitSpline(300000); }, [] { return FitSpline(3000); }, 3100,
            0, 0, {0, -50, 300000, 50}),
        Costly(
            "finehatch", "OdDbKeptHatch", [] { return PolygonHatch(10000, 99000); },
            [] { return PolygonHatch(10000, 2000); }, 220, 100, 0, {-100, -100, 100, 100}),
        Costly(
            "mpolygon", "OdDbKeptMPolygon", [] { return PolygonMPolygon(100000); },
            [] { return PolygonMPolygon(1000); }, 220, 100, 0, {-100, -100, 100, 100}),
        Costly(
            "dotgaps", "OdDbKeptHatch", [] { return GappedDots(32766, 99000); },
            [] { return GappedDots(3000, 1000); }, 110, 0, 50, {0, 0, 100, 100}),
        Costly(
            "families", "OdDbKeptHatch", [] { return ManyFamilies(100000, 30000); },
            [] { return ManyFamilies(1000, 300); }, 220, 100, 0, {-100, -100, 100, 100}),
        Costly(
            "splinehatch", "OdDbKeptHatch", [] { return SplineEdgesHatch(20000, 100000); },
            [] { return SplineEdgesHatch(200, 1000); }, 2100, 0, 10, {0, -15, 2000, 20}),
        Costly(
            "islands", "OdDbKeptHatch", [] { return NestedIslands(100000); },
            [] { return NestedIslands(100); }, 220, 1, 0, {-100000, -100000, 100000, 100000}),
        Costly(
            "edgehatch", "OdDbKeptHatch", [] { return EdgeHatch(300000, 1000); },
            [] { return EdgeHatch(3000, 100); }, 220, 100, 0, {-100, -100, 100, 100}),
        Costly(
            "loops", "OdDbKeptHatch", [] { return HatchOfLoops(100000); }, [] { return HatchOfLoops(100); },
            12, 0, 0, {0, 0, 317, 317}),
        Costly(
            "bulges", "OdDbPolyline", [] { return BulgedPolyline(1000000); },
            [] { return BulgedPolyline(2000); }, 1100, 0, 0, {0, -1, 1000, 1000}),
        Costly(
            "poly2d", "OdDb2dPolyline", [] { return Polyline2d(1000000); }, [] { return Polyline2d(2000); },
            1100, 500, 0, {0, 0, 999, 999}),
        Costly(
            "poly3d", "OdDb3dPolyline", [] { return Polyline3d(1000000); }, [] { return Polyline3d(2000); },
            1100, 500, 0, {0, 0, 999, 999}),
        Costly(
            "polyface", "OdDbPolyFaceMesh", [] { return Polyface(300000); }, [] { return Polyface(2000); },
            110, 0, 0, {0, 0, 99, 99}),
        Costly(
            "polygonmesh", "OdDbPolygonMesh", [] { return PolygonMesh(1000, 1000); },
            [] { return PolygonMesh(40, 50); }, 60, 0.5, 0, {0, 0, 999, 999}),
        Costly(
            "mesh", "OdDbKeptMesh", [] { return SubDMesh(708); }, [] { return SubDMesh(30); }, 40, 0.5, 0,
            {0, 0, 707, 707}),
        Costly(
            "mline", "OdDbKeptMline", [] { return Mline(100000); }, [] { return Mline(1000); }, 1100, 500,
            0.5, {0, -0.5, 999, 298}),
        Costly(
            "leader", "OdDbKeptLeader", [] { return Leader(100000); }, [] { return Leader(1000); }, 1100, 500,
            0, {0, 0, 999, 99}),
        Costly(
            "wipeout", "OdDbKeptWipeout", [] { return Wipeout(100000); }, [] { return Wipeout(1000); }, 110,
            90.05, 49.95, {10, 10, 90, 90}),
        Costly(
            "mleader", "OdDbKeptMLeader", [] { return MLeader(1000000); }, [] { return MLeader(1000); }, 1100,
            500, 0, {0, 0, 999, 1000}),
        Costly(
            "dimblock", "OdDbKeptDimension", [] { return DimensionShownByBlock(); },
            [] { return DimensionShownByBlock(); }, 1100, 0.25, 0, {0, -1, 1000, 100},
            [](bool full) { return full ? DimensionBlock(100000) : DimensionBlock(100); }),
        Costly(
            "table", "OdDbKeptTable", [] { return Table(); }, [] { return Table(); }, 50, 0.1, 0.5,
            {0, 0, 400, 1000}, [](bool full) { return full ? TableBlock(1000, 100) : TableBlock(10, 10); }),
        Costly(
            "text", "OdDbText", [] { return LongText(1000000); }, [] { return LongText(1000); }, 1100, 0.3,
            0.3, {0, 0, 1000000, 1}),
        Costly(
            "underlines", "OdDbText", [] { return UnderlinedText(250000); },
            [] { return UnderlinedText(250); }, 1100, 0.3, 0.3, {0, -0.2, 500000, 1}),
        Costly(
            "mtext", "OdDbMText", [] { return ParagraphText(100000); }, [] { return ParagraphText(100); },
            200, 0.3, -0.5, {0, -170000, 100, 0}),
        Costly(
            "attributes", "OdDbBlockReference", [] { return AttributedInsertGroups(100000); },
            [] { return AttributedInsertGroups(100); }, 320, 0.5, 0.5, {0, 0, 300, 334},
            [](bool) { return BlockA(); }),
        Costly(
            "minsert", "OdDbMInsertBlock", [] { return GridInsert(1000, 1000); },
            [] { return GridInsert(10, 10); }, 25, 0, 0, {0, 0, 2000, 2000}, [](bool) { return BlockB(); }),
    };
    return contents;
}

// The entity classes of the registry whose size does not grow with their data, and why: they have
// no costly sample. Every entity class the program registers is a content's or one of these (a
// class may be named here before it is registered).
struct FixedKind {
    const char* className;
    const char* why;
};

inline const std::vector<FixedKind>& FixedKinds() {
    static const char* const kPoints = "a few points and numbers";
    static const char* const kOwned = "drawn by the polyline or mesh that owns it";
    static const char* const kDimension =
        "a few points and a text; the block that shows it is a block's content";
    static const std::vector<FixedKind> kinds = {
        {"OdDbLine", kPoints},
        {"OdDbArc", kPoints},
        {"OdDbCircle", kPoints},
        {"OdDbRay", kPoints},
        {"OdDbXline", kPoints},
        {"OdDbPoint", kPoints},
        {"OdDbKeptPoint", kPoints},
        {"OdDbKeptSolid", kPoints},
        {"OdDbKeptTrace", kPoints},
        {"OdDbKeptFace", kPoints},
        {"OdDb2dVertex", kOwned},
        {"OdDb3dPolylineVertex", kOwned},
        {"OdDbPolyFaceMeshVertex", kOwned},
        {"OdDbPolygonMeshVertex", kOwned},
        {"OdDbFaceRecord", kOwned},
        {"OdDbSequenceEnd", kOwned},
        {"OdDbBlockBegin", "a block's start, drawn by nothing"},
        {"OdDbBlockEnd", "a block's end, drawn by nothing"},
        {"OdDbViewport", "its frame; what it shows is the viewport placement's"},
        {"OdDbOle2Frame", "its frame; the document it holds is not drawn"},
        {"OdDbRasterImage", "draws nothing"},
        {"OdDbProxyEntity", "draws nothing"},
        {"OdDbAttribute", "a text drawn as the text sample is; many of an insert are the attributes sample"},
        {"OdDbAttributeDefinition", "a text drawn as the text sample is"},
        {"OdDbAlignedDimension", kDimension},
        {"OdDbRotatedDimension", kDimension},
        {"OdDb2LineAngularDimension", kDimension},
        {"OdDb3PointAngularDimension", kDimension},
        {"OdDbDiametricDimension", kDimension},
        {"OdDbRadialDimension", kDimension},
        {"OdDbOrdinateDimension", kDimension},
        {"OdDbKeptArcDimension", kDimension},
        {"OdDbKeptLargeRadialDimension", kDimension},
    };
    return kinds;
}

// One drawing of the matrix of costly content by placement: its name ("<content>_<placement>"),
// its text, the content, whether it is the content alone, and whether the actions take place on
// the sheet, through a viewport.
struct Placed {
    std::string name;
    std::function<std::string()> text;
    const Content* content;
    bool alone;
    bool sheet = false;
};

// The content at full size in model space, seen on Layout1 through a viewport that shows its box
// whole: 250 by 180 about (150, 100) on the paper.
inline std::string ThroughViewport(const Content& content) {
    const double* b = content.box;
    const double width = std::max(b[2] - b[0], 1e-3), height = std::max(b[3] - b[1], 1e-3);
    const double viewHeight = std::max(height, width * 180.0 / 250.0) * 1.05;
    Groups entities = content.alone();
    entities << Groups{"0",   "VIEWPORT",
                       "8",   "0",
                       "67",  "1",
                       "100", "AcDbEntity",
                       "100", "AcDbViewport",
                       "10",  "150",
                       "20",  "100",
                       "30",  "0",
                       "40",  "250",
                       "41",  "180",
                       "68",  "1",
                       "69",  "2",
                       "12",  Number((b[0] + b[2]) / 2),
                       "22",  Number((b[1] + b[3]) / 2),
                       "45",  Number(viewHeight)};
    return File(entities, content.Blocks(true));
}

// The point on the content, in the coordinates of the view the actions take place in: the model's,
// or the paper's where the content is seen through the viewport ThroughViewport makes.
inline void PointerAt(const Placed& cell, double& x, double& y) {
    const Content& c = *cell.content;
    x = c.x;
    y = c.y;
    if (!cell.sheet)
        return;
    const double* b = c.box;
    const double width = std::max(b[2] - b[0], 1e-3), height = std::max(b[3] - b[1], 1e-3);
    const double scale = 180.0 / (std::max(height, width * 180.0 / 250.0) * 1.05);
    x = 150 + (c.x - (b[0] + b[2]) / 2) * scale;
    y = 100 + (c.y - (b[1] + b[3]) / 2) * scale;
}

// Each content alone, in a block inserted 1,000 times, in a grid of 100 by 100, 300 times and
// through a viewport.
inline std::vector<Placed> Matrix() {
    std::vector<Placed> cells;
    for (const Content& c : Contents()) {
        const Content* content = &c;
        cells.push_back({std::string(c.name) + "_alone",
                         [content] { return File(content->alone(), content->Blocks(true)); }, content, true});
        cells.push_back(
            {std::string(c.name) + "_block1000",
             [content] { return InBlock(content->each(), 1000, content->spacing, content->Blocks(false)); },
             content, false});
        cells.push_back({std::string(c.name) + "_grid100",
                         [content] {
                             return InGrid(content->each(), 100, 100, content->spacing,
                                           content->Blocks(false));
                         },
                         content, false});
        cells.push_back({std::string(c.name) + "_copies300",
                         [content] { return Copies(content->each(), 300, content->Blocks(false)); }, content,
                         false});
        cells.push_back({std::string(c.name) + "_viewport", [content] { return ThroughViewport(*content); },
                         content, true, true});
    }
    return cells;
}

// Block L<n> inserts ten L<n-1> that overlap (a tenth apart), down to L0 with one line; the
// entities hold one insert of the top block: 10^levels lines, all within a few units.
inline std::string NestedOverlapping(int levels) {
    Groups blocks = {"0",  "BLOCK", "8",  "0",    "2",  "L0", "70", "0",      "10", "0", "20", "0",
                     "30", "0",     "0",  "LINE", "8",  "0",  "10", "0",      "20", "0", "30", "0",
                     "11", "1",     "21", "1",    "31", "0",  "0",  "ENDBLK", "8",  "0"};
    for (int level = 1; level <= levels; ++level) {
        blocks << "0"
               << "BLOCK"
               << "8"
               << "0"
               << "2"
               << "L" + Int(level) << "70"
               << "0"
               << "10"
               << "0"
               << "20"
               << "0"
               << "30"
               << "0";
        for (int i = 0; i < 10; ++i)
            blocks << "0"
                   << "INSERT"
                   << "8"
                   << "0"
                   << "2"
                   << "L" + Int(level - 1) << "10" << Number(i * 0.1) << "20" << Number((i % 3) * 0.1) << "30"
                   << "0";
        blocks << "0"
               << "ENDBLK"
               << "8"
               << "0";
    }
    const Groups top = {"0", "INSERT", "8", "0", "2", "L" + Int(levels), "10", "0", "20", "0", "30", "0"};
    return File(top, blocks);
}

} // namespace FxCostlyDrawingsDxf
