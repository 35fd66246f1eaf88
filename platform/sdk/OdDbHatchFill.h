#pragma once
// A hatch as its groups describe it, made ready to draw: its boundary paths (lines, arcs,
// elliptic arcs, splines and polylines with bulges, flattened into loops of points in the
// hatch's plane), the island style that says which loops count, and its pattern's lines. A solid
// hatch draws as a filled area; a pattern hatch draws its pattern lines cut to the boundary by
// the even-odd rule (an island is a hole, an island in it filled again); a hatch whose groups
// hold no pattern lines, or whose pattern costs more to cut than a drawing may (more lines than
// it can show, or more work), draws its boundary. Made once per change of the hatch and kept with
// it, it cuts its pattern in steps from its first draw on and keeps the pieces.

#include "OdDbHatchPatternCut.h"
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
    static constexpr size_t kMaxPieces = OdDbHatchPatternCut::kMaxPieces;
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
    // false when there are none to draw or the pattern is too fine.
    bool patternPieces(std::vector<std::pair<OdGePoint2d, OdGePoint2d>>& pieces) const;
    // Whether the hatch draws a simpler form than it is: its boundary for a pattern too fine to
    // draw, or a boundary past what one hatch is flattened into.
    bool drawsSimplified() const {
        cutPattern();
        return m_simplified || m_cut.tooFine() || (m_solid && !fillsWhole());
    }
    // The work the pattern's cut took so far (OdDbHatchPatternCut).
    std::uint64_t cutWork() const { return m_cut.work(); }

private:
    OdDbHatchFill(const OdResBuf* groups, double tolerance, OdDbHatchBoundary* boundary);
    void readPaths(class OdDbGroupCursor& in, int paths);
    void readPattern(class OdDbGroupCursor& in, int lines);
    OdGePoint3d toWorld(const OdGePoint2d& p) const;
    // Whether a solid hatch is filled: its loops and points within what one fill takes.
    bool fillsWhole() const;
    // Whether the pattern is still to be cut (some of it).
    bool cutting() const;
    // The pattern's pieces, the cut finished now where it was not, the window answering between
    // its steps: empty when there are none to draw or the pattern is too fine.
    const std::vector<std::pair<OdGePoint2d, OdGePoint2d>>& cutPattern() const;
    // Goes on with the cut for a draw: false when the draw's view ended its part between two
    // steps, and the cut goes on at its next one.
    bool cutFor(OdGiWorldDraw* wd) const;

    bool m_solid = false;
    double m_tolerance = 0.0;
    bool m_curved = false;
    double m_elevation = 0.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    std::vector<std::vector<OdGePoint2d>> m_loops;
    std::vector<OdDbHatchPatternLine> m_pattern;
    bool m_simplified = false;               // the boundary was read in a simpler form
    OdDbHatchBoundary* m_boundary = nullptr; // takes the edges as they are read, for boundaryOf
    mutable OdDbHatchPatternCut m_cut;
    // The steps of the cut that views counted as work, which a view painting in parts counts again
    // (and passes over) as it takes the cut up again.
    mutable std::uint64_t m_counted = 0;
};
