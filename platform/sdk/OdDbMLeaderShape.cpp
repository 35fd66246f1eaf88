/*
 * Turns the flat list of groups a multileader carries into leaders, a text and a block, then draws
 * them. The constructor finds the context data and hands it to readContext(), which follows the
 * opening and closing groups to tell whose value each code is. The constructor then reads the
 * display settings behind that data and completes the leader paths. draw() works from the members
 * so filled, leaders first and content after, each part within its own colour scope.
 */
#include "OdDbMLeaderShape.h"

#include "OdDbDrawnCount.h"
#include "OdDbEntityShapes.h"
#include "OdDbGroupCursor.h"
#include "OdDbMTextLayout.h"
#include "OdFontServices.h"
#include "OdGeFitCurve.h"
#include "OdGeSamplingBudget.h"
#include "OdGiWorldDraw.h"

#include <algorithm>
#include <cmath>

namespace {

// Where a group of the multileader stands: before or after its context data, in the context
// data, in a leader of it, or in a line of that leader. The sections open and close with
// groups of their own ("CONTEXT_DATA{" and "}" and the like).
enum Section { kTop, kContext, kLeader, kLine };

const OdDbDrawnCount kVertices("MULTILEADER", "vertices of its leader lines");

// The text is compared as well as the code, since codes are shared: 304 opens a line inside a
// leader but holds the text's contents in the context data itself.
bool opens(const OdDbGroupCursor& in, int code, const char* text) {
    return in.code() == code && in.string() == OdString(text);
}

OdGeVector3d unitOr(const OdGeVector3d& v, const OdGeVector3d& fallback) {
    // A zero-length vector has no direction to normalise, so the fallback stands in for it.
    return v.isZeroLength() ? fallback : v.normal();
}

double positive(double value, double fallback) {
    // A NaN fails the first test and an infinity the second; like 0 and -2, both give the
    // fallback.
    return value > 0.0 && std::isfinite(value) ? value : fallback;
}

} // namespace

OdDbMLeaderShape::OdDbMLeaderShape(const OdResBuf* groups) {
    OdDbGroupCursor in(groups);
    in.seekMarker("AcDbMLeader");
    // The arrowhead size after the context data is the style's; the context's, already scaled,
    // comes first where it is given.
    double contextArrow = 0.0, styleArrow = 0.0;
    bool afterContext = false;
    for (; !in.atEnd(); in.next()) {
        if (opens(in, 300, "CONTEXT_DATA{")) {
            // readContext() starts on the first group inside the braces and stops on the closing
            // one, which the loop's own next() then steps over.
            in.next();
            readContext(in);
            contextArrow = m_arrowSize;
            afterContext = true;
            continue;
        }
        // Groups ahead of the context data are passed over, so that a code there is not taken for
        // one of the settings below.
        if (!afterContext)
            continue;
        switch (in.code()) {
        case 170:
            // 0 hides the lines, 2 draws them as curves and other values draw them straight.
            m_lines = in.integer() != 0;
            m_spline = in.integer() == 2;
            break;
        case 91:
            m_lineColor = OdUInt32(in.integer());
            break;
        case 290:
        case 291:
            // Both flags must allow doglegs: a 0 in either group hides them, whichever comes
            // first.
            m_doglegs = m_doglegs && in.integer() != 0;
            break;
        case 342:
            m_arrowBlock = in.objectId();
            break;
        case 42:
            styleArrow = in.real();
            break;
        default:
            break;
        }
    }
    // A context size of 0 with a style size of 2.5 gives 2.5; with neither positive the size is
    // 0.18.
    m_arrowSize = positive(contextArrow, positive(styleArrow, 0.18));
    // Each line runs on to its leader's last point; a curve through the vertices is made once.
    for (Branch& branch : m_branches)
        for (std::vector<OdGePoint3d>& path : branch.lines) {
            // A path that already ends at the last point is left alone, as adding it again would
            // make a segment of no length. A line without vertices becomes a single point here,
            // which drawBranch() skips.
            if (branch.hasLast && (path.empty() || !path.back().isEqualTo(branch.last)))
                path.push_back(branch.last);
            // Two points stay a straight segment. The fitted points replace the vertices, so the
            // arrowhead later takes its direction from the start of the curve.
            if (m_spline && path.size() > 2)
                path = odGeFitCurvePoints(path, OdGeVector3d(), OdGeVector3d(),
                                          OdGeSamplingBudget::samplesPerSpan(path.size() - 1));
        }
}

// The section decides what a code means: 10 is a vertex within a line but the last point within a
// leader. Each level closes with a "}" under its own code (305, 303, 301), and a closing group
// counts only in the section it belongs to.
void OdDbMLeaderShape::readContext(OdDbGroupCursor& in) {
    Section section = kContext;
    OdGeVector3d planeX = OdGeVector3d::kXAxis, planeY = OdGeVector3d::kYAxis;
    bool reversed = false;
    size_t vertices = 0;
    for (; !in.atEnd(); in.next()) {
        const int code = in.code();
        if (section == kContext && opens(in, 301, "}"))
            break;
        if (section == kContext && opens(in, 302, "LEADER{")) {
            section = kLeader;
            // The entry is made on opening, because the groups inside the leader are stored
            // through back().
            m_branches.emplace_back();
            continue;
        }
        if (section == kLeader && opens(in, 303, "}")) {
            section = kContext;
            continue;
        }
        if (section == kLeader && opens(in, 304, "LEADER_LINE{")) {
            section = kLine;
            m_branches.back().lines.emplace_back();
            continue;
        }
        if (section == kLine && opens(in, 305, "}")) {
            section = kLeader;
            continue;
        }
        if (section == kLine) {
            // The count runs over the lines of all leaders and goes on past the cap: further
            // points are dropped, but reading continues so that the closing groups are still
            // found.
            if (code == 10 && ++vertices <= kMaxVertices)
                m_branches.back().lines.back().push_back(in.point());
            m_simplified = m_simplified || vertices > kMaxVertices;
            continue;
        }
        if (section == kLeader) {
            Branch& branch = m_branches.back();
            if (code == 290)
                branch.hasLast = in.integer() != 0;
            else if (code == 291)
                branch.hasDogleg = in.integer() != 0;
            else if (code == 10)
                branch.last = in.point();
            else if (code == 11)
                branch.dogleg = in.point().asVector();
            else if (code == 40)
                branch.doglegLength = in.real();
            continue;
        }
        switch (code) {
        case 140:
            m_arrowSize = in.real();
            break;
        case 41:
            // A height that is not positive and finite leaves the one already set, at first 0.18.
            m_text.height = positive(in.real(), m_text.height);
            break;
        case 290:
            m_text.shown = in.integer() != 0;
            break;
        case 304:
            m_text.contents = in.string();
            break;
        case 11:
            m_text.normal = unitOr(in.point().asVector(), OdGeVector3d::kZAxis);
            break;
        case 340:
            m_text.style = in.objectId();
            break;
        case 12:
            m_text.location = in.point();
            break;
        case 13:
            m_text.direction = unitOr(in.point().asVector(), OdGeVector3d::kXAxis);
            break;
        case 43:
            m_text.width = std::max(0.0, in.real());
            break;
        case 45:
            // 0 becomes 1.0, 0.1 becomes 0.25 and 9 becomes 4.0.
            m_text.lineSpacing = std::clamp(positive(in.real(), 1.0), 0.25, 4.0);
            break;
        case 90:
            m_text.color = OdUInt32(in.integer());
            break;
        case 171:
            m_text.attachment = std::clamp(in.integer(), 1, 9);
            break;
        case 296:
            m_block.shown = in.integer() != 0;
            break;
        case 341:
            m_block.block = in.objectId();
            break;
        case 14:
            m_block.normal = unitOr(in.point().asVector(), OdGeVector3d::kZAxis);
            break;
        case 15:
            m_block.location = in.point();
            break;
        case 16:
            m_block.scale = in.point().asVector();
            break;
        case 46:
            m_block.rotation = in.real();
            break;
        case 93:
            m_block.color = OdUInt32(in.integer());
            break;
        case 111:
            planeX = in.point().asVector();
            break;
        case 112:
            planeY = in.point().asVector();
            break;
        case 297:
            reversed = in.integer() != 0;
            break;
        default:
            break;
        }
    }
    kVertices.take(vertices);
    // Worked out after the loop because the two axes and the reversal may come in any order.
    // Parallel axes have no cross product to use and give the world Z axis.
    m_normal = unitOr(planeX.crossProduct(planeY), OdGeVector3d::kZAxis) * (reversed ? -1.0 : 1.0);
}

void OdDbMLeaderShape::draw(OdGiWorldDraw* wd, OdDbDatabase* db) const {
    if (m_simplified)
        wd->drewSimplified(kOdGiSimplerLeader);
    {
        // The inner block ends this colour scope before the text and the block set theirs.
        const OdDbColorScope color(wd, m_lineColor);
        for (const Branch& branch : m_branches) {
            if (wd->regenAbort())
                return;
            drawBranch(wd, branch);
        }
    }
    if (m_text.shown && !m_text.contents.isEmpty()) {
        OdDbMTextFrame frame;
        frame.location = m_text.location;
        frame.normal = m_text.normal;
        // The part of the direction along the normal is taken out, so that the text runs within
        // its plane: with normal Z, (0.6, 0, 0.8) becomes (1, 0, 0). A direction along the normal
        // leaves nothing and gives the plane's arbitrary X axis.
        frame.direction =
            unitOr(m_text.direction - m_text.normal * m_text.normal.dotProduct(m_text.direction),
                   OdGeMatrix3d::arbitraryXAxis(m_text.normal));
        frame.height = m_text.height;
        frame.width = m_text.width;
        frame.widthFactor = odDbStyleWidthFactor(m_text.style);
        frame.attachment = m_text.attachment;
        frame.lineSpacingFactor = m_text.lineSpacing;
        frame.font = OdFontServices::instance().styleFont(db, m_text.style);
        const OdDbColorScope color(wd, m_text.color);
        OdDbMTextLayout(m_text.contents, frame).draw(wd);
    }
    if (m_block.shown && !m_block.block.isNull()) {
        const OdGeVector3d& s = m_block.scale;
        // Applied from right to left: scale, turn, tilt into the plane, move. A scale of 0 on an
        // axis counts as 1, since it would flatten the block.
        const OdGeMatrix3d xform =
            OdGeMatrix3d::translation(m_block.location.asVector()) *
            OdGeMatrix3d::planeToWorld(m_block.normal) *
            OdGeMatrix3d::rotation(m_block.rotation, OdGeVector3d::kZAxis) *
            OdGeMatrix3d::scaling(
                OdGeVector3d(s.x == 0.0 ? 1.0 : s.x, s.y == 0.0 ? 1.0 : s.y, s.z == 0.0 ? 1.0 : s.z));
        const OdDbColorScope color(wd, m_block.color);
        odDbDrawBlockThrough(wd, m_block.block, xform);
    }
}

void OdDbMLeaderShape::drawBranch(OdGiWorldDraw* wd, const Branch& branch) const {
    for (const std::vector<OdGePoint3d>& path : branch.lines) {
        // The arrowhead below needs path[1] for its direction, so a single point is not enough.
        if (path.size() < 2 || !m_lines)
            continue;
        wd->geometry().polyline(OdUInt32(path.size()), path.data());
        drawArrowhead(wd, path[0], path[0] - path[1]);
    }
    // Doglegs do not depend on m_lines: they can show while the lines are hidden.
    if (m_doglegs && branch.hasDogleg && branch.hasLast && branch.doglegLength > 0.0 &&
        std::isfinite(branch.doglegLength) && !branch.dogleg.isZeroLength()) {
        // Only the vector's direction counts: from (10, 5, 0), a dogleg (3, 0, 0) of length 2 ends
        // at (12, 5, 0).
        const OdGePoint3d ends[2] = {branch.last, branch.last + branch.dogleg.normal() * branch.doglegLength};
        wd->geometry().polyline(2, ends);
    }
}

void OdDbMLeaderShape::drawArrowhead(OdGiWorldDraw* wd, const OdGePoint3d& tip,
                                     const OdGeVector3d& direction) const {
    // Two equal first points give the arrowhead nowhere to point.
    if (direction.isZeroLength())
        return;
    // An arrowhead block points along its x axis with its tip at its origin, a unit long.
    if (!m_arrowBlock.isNull()) {
        // With the normal as third axis, y completes a right-handed system; scaling all three by
        // the arrow size brings the unit-long block to that size.
        const OdGeVector3d x = direction.normal(), y = m_normal.crossProduct(x);
        const OdGeMatrix3d xform =
            OdGeMatrix3d().setCoordSystem(tip, x * m_arrowSize, y * m_arrowSize, m_normal * m_arrowSize);
        // A false result falls through to the plain arrowhead.
        if (odDbDrawBlockThrough(wd, m_arrowBlock, xform))
            return;
    }
    odDbDrawArrowhead(wd, tip, direction, m_normal, m_arrowSize);
}
