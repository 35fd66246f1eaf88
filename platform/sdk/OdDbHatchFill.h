#pragma once
// A hatch as its groups describe it, made ready to draw: its boundary paths (lines, arcs,
// elliptic arcs, splines and polylines with bulges, flattened into loops of points in the
// hatch's plane), the island style that says which loops count, and its pattern's lines. A solid
// hatch draws as a filled area; a pattern hatch draws its pattern lines cut to the boundary by
// the even-odd rule (an island is a hole, an island in it filled again); a hatch whose groups
// hold no pattern lines, or whose pattern would take more lines than a drawing can show, draws
// its boundary. Made once per change of the hatch and kept with it, it cuts its pattern at the
// first draw and keeps the pieces.

#include "OdGeCurveSegment.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint2d.h"
#include "OdGeSmoothCurve.h"

#include <vector>

class OdGiWorldDraw;
class OdResBuf;

// A hatch's boundary as its edges are, in world coordinates: its lines and circular arcs (of arc
// edges, circles given as ellipses and polyline bulges), and the chords of its elliptical and
// spline edges, each naming its curve among `curves`.
struct OdDbHatchBoundary {
    OdGeCurveSegments pieces;
    std::vector<OdGeSmoothCurve> curves;
};

class OdDbHatchFill {
public:
    // The most pattern pieces one hatch draws; a pattern finer than that draws its boundary.
    static constexpr size_t kMaxPieces = 100000;
    // The most loops and points one solid hatch fills: filling costs the window's painter about
    // the square of the loops that cross a row of pixels, and a solid of more draws its boundary.
    static const size_t kMaxFillLoops = 10000;
    static const size_t kMaxFillPoints = size_t(1) << 20;

    // Reads the groups of a hatch, from its subclass marker on. Curved edges are cut into chords
    // within the tolerance of their curves (OdGiWorldDraw::deviation) as far as the budget of a
    // curve allows, or into a fixed number of chords where it is 0.
    explicit OdDbHatchFill(const OdResBuf* groups, double tolerance = 0.0)
        : OdDbHatchFill(groups, tolerance, nullptr) {}
    // The boundary of the hatch of these groups, every path of it, as its edges are: what its
    // snaps find points on. At most kMaxPieces pieces: the edges after those are left out.
    static void boundaryOf(const OdResBuf* groups, OdDbHatchBoundary& boundary);

    void draw(OdGiWorldDraw* wd) const;

    bool isSolid() const { return m_solid; }
    // Whether some edge is curved: then its chords depend on the tolerance it was made for.
    bool isCurved() const { return m_curved; }
    double tolerance() const { return m_tolerance; }
    // The loops that count for the island style, in the hatch's plane.
    const std::vector<std::vector<OdGePoint2d>>& loops() const { return m_loops; }
    // The pattern's pieces cut to the boundary, in the hatch's plane (a dot has both ends equal);
    // false when there are none to draw or more than kMaxPieces.
    bool patternPieces(std::vector<std::pair<OdGePoint2d, OdGePoint2d>>& pieces) const;
    // Whether the hatch draws a simpler form than it is: its boundary for a pattern too fine to
    // draw, or a boundary past what one hatch is flattened into.
    bool drawsSimplified() const {
        cutPattern();
        return m_simplified || m_tooFine || (m_solid && !fillsWhole());
    }

private:
    OdDbHatchFill(const OdResBuf* groups, double tolerance, OdDbHatchBoundary* boundary);
    struct PatternLine {
        double angle = 0.0; // radians
        OdGePoint2d base;
        OdGeVector2d offset;
        std::vector<double> dashes;
    };
    void readPaths(class OdDbGroupCursor& in, int paths);
    void readPattern(class OdDbGroupCursor& in, int lines);
    // Adds the pieces of one pattern line family; false when the budget runs out.
    bool addFamily(const PatternLine& line, std::vector<std::pair<OdGePoint2d, OdGePoint2d>>& pieces) const;
    OdGePoint3d toWorld(const OdGePoint2d& p) const;
    // Whether a solid hatch is filled: its loops and points within what one fill takes.
    bool fillsWhole() const;
    // The pattern's pieces, cut at the first call and kept: empty when there are none to draw or
    // more than kMaxPieces (m_tooFine).
    const std::vector<std::pair<OdGePoint2d, OdGePoint2d>>& cutPattern() const;

    bool m_solid = false;
    double m_tolerance = 0.0;
    bool m_curved = false;
    double m_elevation = 0.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    std::vector<std::vector<OdGePoint2d>> m_loops;
    std::vector<PatternLine> m_pattern;
    bool m_simplified = false;               // the boundary was read in a simpler form
    OdDbHatchBoundary* m_boundary = nullptr; // takes the edges as they are read, for boundaryOf
    mutable bool m_cut = false;
    mutable bool m_tooFine = false;
    mutable std::vector<std::pair<OdGePoint2d, OdGePoint2d>> m_pieces;
};
