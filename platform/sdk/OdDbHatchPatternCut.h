#pragma once
// A hatch's pattern lines cut to its boundary by the even-odd rule, made in steps. What a cut
// costs is the work it does, not the pieces it makes: each line family walks every edge of the
// boundary, each row of a family crosses it, and each item of a dash list is stepped over, gaps
// too. The cut counts that work; past kMaxWork, or past kMaxPieces pieces, the pattern is too fine
// to draw and the hatch draws its boundary instead. Each step does about kStepWork, so that
// whoever cuts can let the window answer between two steps, or leave the cut and take it up again
// at its next look (a view painting in parts).

#include "OdGePoint2d.h"
#include "OdGeVector2d.h"

#include <cstdint>
#include <utility>
#include <vector>

// A family of parallel pattern lines: its angle (radians), a point of its first line, the offset
// from one line to the next, and its dash list (a dash's length, a gap's negated, 0 a dot).
struct OdDbHatchPatternLine {
    double angle = 0.0;
    OdGePoint2d base;
    OdGeVector2d offset;
    std::vector<double> dashes;
};

class OdDbHatchPatternCut {
public:
    using Loops = std::vector<std::vector<OdGePoint2d>>;
    using Piece = std::pair<OdGePoint2d, OdGePoint2d>;
    // The most pieces one hatch draws.
    static constexpr size_t kMaxPieces = 100000;
    // The most work one cut takes, in units of about an edge walked, a crossing found or sorted,
    // or a dash list's item stepped over: about a tenth of a second.
    static constexpr std::uint64_t kMaxWork = std::uint64_t(1) << 23;
    // About the work of one step.
    static constexpr std::uint64_t kStepWork = std::uint64_t(1) << 14;

    // Goes on with the cut of the families over the loops (the same at every call) for about a
    // step; nothing once it is over.
    void step(const Loops& loops, const std::vector<OdDbHatchPatternLine>& lines);
    bool over() const { return m_phase == Phase::kOver; }
    // Whether the cut ended past its bounds: it then holds no pieces.
    bool tooFine() const { return m_tooFine; }
    std::uint64_t work() const { return m_work; }
    // The pieces cut so far, in the hatch's plane (a dot has both ends equal).
    const std::vector<Piece>& pieces() const { return m_pieces; }

private:
    enum class Phase { kFamily, kCrossings, kSort, kPieces, kOver };
    // Where a row of the family crosses the boundary: its number and the distance along it.
    struct Crossing {
        std::int64_t row;
        double x;
        bool operator<(const Crossing& o) const { return row != o.row ? row < o.row : x < o.x; }
    };
    // The family being cut, in its own frame: x along its lines, y across them.
    struct Family {
        double c = 1.0, s = 0.0;
        double spacing = 0.0, shift = 0.0, base = 0.0, baseAlong = 0.0;
        // Its dash list with runs of gaps made one gap, where each item starts within a period,
        // and the period; no items for solid lines.
        std::vector<double> dashes, starts;
        double period = 0.0;
        double across(const OdGePoint2d& p) const { return -s * p.x + c * p.y; }
        double along(const OdGePoint2d& p) const { return c * p.x + s * p.y; }
    };

    void beginFamily(const Loops& loops, const OdDbHatchPatternLine& line);
    // Finds the rows that cross the edges from the cursor on until the step's work is done.
    void findCrossings(const Loops& loops, std::uint64_t until);
    // Cuts the rows from the cursor on into pieces until the step's work is done.
    void cutRows(std::uint64_t until);
    // The pieces of one row between two of its crossings.
    void cutSpan(double y, double origin, double x0, double x1);
    void nextFamily();
    void endTooFine();
    // Counts work; false (the cut ended too fine) past the bound.
    bool spend(std::uint64_t units);

    Phase m_phase = Phase::kFamily;
    bool m_tooFine = false;
    std::uint64_t m_work = 0;
    double m_extent = -1.0; // of the loops' box, measured at the first family
    size_t m_family = 0;
    Family m_current;
    size_t m_loop = 0, m_vertex = 0; // the next edge, ending at that vertex
    std::vector<Crossing> m_crossings;
    size_t m_row = 0; // the next crossing to cut from
    std::vector<Piece> m_pieces;
};
