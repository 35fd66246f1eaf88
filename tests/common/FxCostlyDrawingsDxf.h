// Small DXF drawings whose entities cost much to draw: long splines and splines of a high degree,
// hatches of many boundary vertices under a fine pattern, a hatch with a spline edge, a block grid
// of many copies, and blocks nested level by level with overlapping inserts. Each is a valid file
// of a few kilobytes to a few megabytes, written in plain groups without handles, as other
// programs' simple writers do.
#pragma once

#include <algorithm>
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

// One insert of block A (a line) holding that many attributes, texts on a grid of 300 columns.
inline std::string AttributedInsert(int attributes) {
    const Groups block = {"0",  "BLOCK", "8",  "0",    "2",  "A", "70", "2",      "10", "0", "20", "0",
                          "30", "0",     "0",  "LINE", "8",  "0", "10", "0",      "20", "0", "30", "0",
                          "11", "1",     "21", "1",    "31", "0", "0",  "ENDBLK", "8",  "0"};
    Groups s = {"0", "INSERT", "8", "0", "66", "1", "2", "A", "10", "0", "20", "0", "30", "0"};
    for (int i = 0; i < attributes; ++i)
        s << Groups{"0", "ATTRIB", "8",   "0", "10",         Int(i % 300), "20",         Int(i / 300), "30",
                    "0", "40",     "0.5", "1", "V" + Int(i), "2",          "T" + Int(i), "70",         "0"};
    return File(s << "0"
                  << "SEQEND"
                  << "8"
                  << "0",
                block);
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

// The entities in block C, inserted that many times along rows of a hundred, `spacing` apart.
inline std::string InBlock(const Groups& entities, int inserts, double spacing) {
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
    return File(s, Block("C", entities));
}

// The entities in block C, inserted as one grid of columns by rows, `spacing` apart.
inline std::string InGrid(const Groups& entities, int columns, int rows, double spacing) {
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
    return File(insert, Block("C", entities));
}

// The entities that many times over, each copy where the first lies.
// The text of the copies is repeated, not their groups, so that many copies of a large entity
// take little more memory than the file.
inline std::string Copies(const Groups& entities, int copies) {
    const std::string one = Join(entities), file = File({});
    const std::string end = Join({"0", "ENDSEC", "0", "EOF"});
    std::string text = file.substr(0, file.size() - end.size());
    text.reserve(text.size() + one.size() * size_t(copies) + end.size());
    for (int i = 0; i < copies; ++i)
        text += one;
    return text + end;
}

// A costly kind of content: at full size, drawn alone, and at the size each of many copies has;
// the distance that keeps copies apart, and a world point on it (the first copy).
struct Content {
    const char* name;
    Groups (*alone)();
    Groups (*each)();
    double spacing;
    double x, y;
};

inline const std::vector<Content>& Contents() {
    static const std::vector<Content> contents = {
        {"ellipse", [] { return EllipsesPastATurn(); }, [] { return EllipsesPastATurn(); }, 80, 40, 0},
        {"spline", [] { return Spline(20000, 3); }, [] { return Spline(2000, 100); }, 2100, 0, 0},
        {"finehatch", [] { return PolygonHatch(10000, 99000); }, [] { return PolygonHatch(10000, 2000); },
         220, 100, 0},
        {"bulges", [] { return BulgedPolyline(1000000); }, [] { return BulgedPolyline(2000); }, 1100, 0, 0},
        {"polyface", [] { return Polyface(300000); }, [] { return Polyface(2000); }, 110, 0, 0},
        {"islands", [] { return NestedIslands(100000); }, [] { return NestedIslands(100); }, 220, 1, 0},
        {"fitspline", [] { return FitSpline(300000); }, [] { return FitSpline(3000); }, 3100, 0, 0},
        {"edgehatch", [] { return EdgeHatch(300000, 1000); }, [] { return EdgeHatch(3000, 100); }, 220, 100,
         0},
    };
    return contents;
}

// One drawing of the matrix of costly content by placement: its name ("<content>_<placement>"),
// its text, the content, and whether it is the content alone.
struct Placed {
    std::string name;
    std::function<std::string()> text;
    const Content* content;
    bool alone;
};

// Each content alone, in a block inserted 1,000 times, in a grid of 100 by 100 and 300 times.
inline std::vector<Placed> Matrix() {
    std::vector<Placed> cells;
    for (const Content& c : Contents()) {
        const Content* content = &c;
        cells.push_back(
            {std::string(c.name) + "_alone", [content] { return File(content->alone()); }, content, true});
        cells.push_back({std::string(c.name) + "_block1000",
                         [content] { return InBlock(content->each(), 1000, content->spacing); }, content,
                         false});
        cells.push_back({std::string(c.name) + "_grid100",
                         [content] { return InGrid(content->each(), 100, 100, content->spacing); }, content,
                         false});
        cells.push_back({std::string(c.name) + "_copies300",
                         [content] { return Copies(content->each(), 300); }, content, false});
    }
    return cells;
}

// Block B (a line and a circle) inserted as a grid of columns by rows, 2 apart.
inline std::string Grid(int columns, int rows) {
    const Groups block = {"0",  "BLOCK", "8",  "0",    "2",  "B",   "70", "0",      "10", "0", "20", "0",
                          "30", "0",     "0",  "LINE", "8",  "0",   "10", "0",      "20", "0", "30", "0",
                          "11", "1",     "21", "1",    "31", "0",   "0",  "CIRCLE", "8",  "0", "10", "0.5",
                          "20", "0.5",   "30", "0",    "40", "0.4", "0",  "ENDBLK", "8",  "0"};
    const Groups insert = {
        "0",  "INSERT", "8",  "0", "100", "AcDbEntity", "100", "AcDbMInsertBlock", "2",  "B", "10", "0",
        "20", "0",      "30", "0", "70",  Int(columns), "71",  Int(rows),          "44", "2", "45", "2"};
    return File(insert, block);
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
