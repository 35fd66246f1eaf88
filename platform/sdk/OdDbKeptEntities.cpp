#include "OdDbKeptEntities.h"

#include "OdDbDatabase.h"
#include "OdDbDrawnCount.h"
#include "OdDbEntityShapes.h"
#include "OdDbGroupCursor.h"
#include "OdDbHatchFill.h"
#include "OdDbMLeaderShape.h"
#include "OdDbOcs.h"
#include "OdDbSymbolTable.h"
#include "OdGeFitCurve.h"
#include "OdGeSamplingBudget.h"
#include "OdGiWorldDraw.h"

#include <algorithm>
#include <cmath>

namespace {

// How many vertices of a leader or multiline are read at most.
const int kMaxVertices = 100000;

// The counts the groups of the kinds kept as their groups set, each taken as many as were read.
const OdDbDrawnCount kLeaderVertices("LEADER", "vertices");
const OdDbDrawnCount kMlineVertices("MLINE", "vertices");
const OdDbDrawnCount kWipeoutVertices("WIPEOUT", "vertices of its frame");
const OdDbDrawnCount kMeshVertices("MESH", "vertices");
const OdDbDrawnCount kMeshFaces("MESH", "faces");

OdGeVector3d normalOr(const OdGePoint3d& given) {
    const OdGeVector3d n = given.asVector();
    return n.isZeroLength() ? OdGeVector3d::kZAxis : n.normal();
}

// A point: the mark the drawing's point style gives it.
void drawPoint(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase* db, OdDbKeptDrawCache&) {
    OdDbGroupCursor in(groups);
    in.seekMarker("AcDbPoint");
    OdGePoint3d position;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    for (; !in.atEnd(); in.next())
        if (in.code() == 10)
            position = in.point();
        else if (in.code() == 210)
            normal = normalOr(in.point());
    odDbDrawPointMark(wd, db, position, normal);
}

// A solid or trace: the quadrilateral of its four corners filled, the third and fourth corners
// taken crosswise (1, 2, 4, 3) as the format defines; a triangle where the fourth is the third.
void drawQuadrilateral(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase*, OdDbKeptDrawCache&) {
    OdDbGroupCursor in(groups);
    in.seekMarker("AcDbTrace");
    OdGePoint3d corner[4];
    bool given[4] = {false, false, false, false};
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    for (; !in.atEnd(); in.next()) {
        const int code = in.code();
        if (code >= 10 && code <= 13) {
            corner[code - 10] = in.point();
            given[code - 10] = true;
        } else if (code == 210) {
            normal = normalOr(in.point());
        }
    }
    if (!given[3])
        corner[3] = corner[2];
    OdGePoint3d loop[4] = {corner[0], corner[1], corner[3], corner[2]};
    OdUInt32 count = corner[3].isEqualTo(corner[2]) ? 3 : 4;
    for (OdGePoint3d& p : loop)
        p = odDbOcsToWcs(p, normal);
    wd->geometry().fill(loop, &count, 1);
}

// A 3D face: the edges its flags do not hide (1 hides the first edge, 2 the second, 4 the
// third, 8 the fourth); a triangle has its third corner as fourth.
void drawFace(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase*, OdDbKeptDrawCache&) {
    OdDbGroupCursor in(groups);
    in.seekMarker("AcDbFace");
    OdGePoint3d corner[4];
    bool given[4] = {false, false, false, false};
    int hidden = 0;
    for (; !in.atEnd(); in.next()) {
        const int code = in.code();
        if (code >= 10 && code <= 13) {
            corner[code - 10] = in.point();
            given[code - 10] = true;
        } else if (code == 70) {
            hidden = in.integer();
        }
    }
    if (!given[3])
        corner[3] = corner[2];
    // Visible edges that follow each other go as one polyline.
    std::vector<OdGePoint3d> run;
    auto flush = [&] {
        if (run.size() > 1)
            wd->geometry().polyline(OdUInt32(run.size()), run.data());
        run.clear();
    };
    for (int e = 0; e < 4; ++e) {
        const OdGePoint3d& a = corner[e];
        const OdGePoint3d& b = corner[(e + 1) % 4];
        if ((hidden & (1 << e)) || a.isEqualTo(b)) {
            flush();
            continue;
        }
        if (run.empty())
            run.push_back(a);
        run.push_back(b);
    }
    flush();
}

// A leader: the line through its vertices (a curve through them where its path is a spline),
// with an arrowhead at its first vertex unless its flag turns it off.
void drawLeader(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase* db, OdDbKeptDrawCache&) {
    OdDbGroupCursor in(groups);
    in.seekMarker("AcDbLeader");
    OdString style;
    // Files leave the arrowhead flag out where it is on.
    bool arrow = true, spline = false;
    std::vector<OdGePoint3d> vertices;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    for (; !in.atEnd(); in.next()) {
        switch (in.code()) {
        case 3:
            style = in.string();
            break;
        case 71:
            arrow = in.integer() != 0;
            break;
        case 72:
            spline = in.integer() == 1;
            break;
        case 10:
            if (vertices.size() < size_t(kMaxVertices))
                vertices.push_back(in.point());
            break;
        case 210:
            normal = normalOr(in.point());
            break;
        default:
            break;
        }
    }
    kLeaderVertices.take(vertices.size());
    if (vertices.empty())
        return;
    const std::vector<OdGePoint3d> path =
        spline && vertices.size() > 2
            ? odGeFitCurvePoints(vertices, OdGeVector3d(), OdGeVector3d(),
                                 OdGeSamplingBudget::samplesPerSpan(vertices.size() - 1))
            : vertices;
    wd->geometry().polyline(OdUInt32(path.size()), path.data());
    if (arrow && path.size() > 1) {
        const OdDbDimensionLook look = OdDbDimensionLook::of(db, style);
        // The arrowhead is never longer than half the first segment.
        const double size = std::min(look.arrowSize, vertices[0].distanceTo(vertices[1]) / 2);
        odDbDrawArrowhead(wd, path[0], path[0] - path[1], normal, size);
    }
}

// A multiline: each of its elements as a line through the vertices, set off from them along
// each vertex's miter by the element's first parameter (the offset its style gives it, scaled).
// The lines are made once from its groups and kept until they change.
using MlineLines = std::vector<std::vector<OdGePoint3d>>;

std::shared_ptr<const MlineLines> readMline(const OdResBuf* groups) {
    OdDbGroupCursor in(groups);
    in.seekMarker("AcDbMline");
    bool closed = false;
    int elements = 0;
    auto made = std::make_shared<MlineLines>();
    MlineLines& lines = *made;
    OdGePoint3d vertex;
    OdGeVector3d miter;
    size_t element = 0;
    int vertices = 0;
    for (; !in.atEnd(); in.next()) {
        switch (in.code()) {
        case 71:
            closed = (in.integer() & 2) != 0;
            break;
        case 73:
            elements = std::clamp(in.integer(), 0, 1024);
            lines.assign(size_t(elements), {});
            break;
        case 11:
            vertex = in.point();
            element = 0;
            ++vertices;
            break;
        case 13:
            miter = in.point().asVector();
            break;
        case 74: {
            // The element's parameters follow: the first is its offset along the miter.
            const int count = in.integer();
            double offset = 0.0;
            if (count > 0 && in.nextCode() == 41) {
                in.next();
                offset = in.real();
            }
            if (element < lines.size() && vertices <= kMaxVertices)
                lines[element].push_back(vertex + miter * offset);
            ++element;
            break;
        }
        default:
            break;
        }
    }
    kMlineVertices.take(vertices);
    for (std::vector<OdGePoint3d>& line : lines)
        if (closed && line.size() > 2)
            line.push_back(line.front());
    return made;
}

// Each element is a piece: a view that paints in parts, or a look made in steps, begins again at
// the element it stopped in.
void drawMline(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase*, OdDbKeptDrawCache& cache) {
    if (!cache)
        cache = readMline(groups);
    const MlineLines& lines = *static_cast<const MlineLines*>(cache.get());
    for (size_t element = size_t(wd->firstPiece()); element < lines.size(); ++element) {
        if (wd->regenAbort())
            return;
        wd->beginPiece(element);
        if (lines[element].size() > 1)
            wd->geometry().polyline(OdUInt32(lines[element].size()), lines[element].data());
    }
}

// A dimension: the block that shows it where it names one that the drawing has; otherwise drawn
// from its definition points. An arc length dimension (ARC_DIMENSION) has a section of its own
// after the common one, whose group 70 says whether it measures part of its arc; so has a jogged
// radius dimension (LARGE_RADIAL_DIMENSION), with its chord point, shown centre and jog point.
void drawDimension(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase* db, OdDbKeptDrawCache&) {
    OdDbGroupCursor in(groups);
    in.seekMarker("AcDbDimension");
    OdDbDimensionShape shape;
    OdString block, style;
    bool arcLength = false, jogged = false;
    // The definition points by their codes.
    const std::pair<int, OdGePoint3d OdDbDimensionShape::*> points[] = {
        {10, &OdDbDimensionShape::dimLine}, {11, &OdDbDimensionShape::textMiddle},
        {13, &OdDbDimensionShape::p13},     {14, &OdDbDimensionShape::p14},
        {15, &OdDbDimensionShape::p15},     {16, &OdDbDimensionShape::p16}};
    for (; !in.atEnd(); in.next()) {
        for (const auto& point : points)
            if (in.code() == point.first)
                shape.*point.second = in.point();
        shape.hasTextMiddle = shape.hasTextMiddle || in.code() == 11;
        switch (in.code()) {
        case 2:
            block = in.string();
            break;
        case 3:
            style = in.string();
            break;
        case 1:
            shape.text = in.string();
            break;
        case 100:
            arcLength = arcLength || in.string().iCompare(OdString("AcDbArcDimension")) == 0;
            jogged = jogged || in.string().iCompare(OdString("AcDbRadialDimensionLarge")) == 0;
            break;
        case 70:
            if (!arcLength)
                shape.flags = in.integer();
            break;
        case 50:
            shape.rotation = in.real() * 3.14159265358979323846 / 180.0;
            break;
        case 210:
            shape.normal = normalOr(in.point());
            break;
        default:
            break;
        }
    }
    if (!block.isEmpty() && db) {
        OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
        if (blocks && odDbDrawDimensionBlock(wd, blocks->getAt(block)))
            return;
    }
    if (arcLength)
        shape.flags = (shape.flags & ~0x0f) | OdDbDimensionShape::kArcLength;
    if (jogged)
        shape.flags = (shape.flags & ~0x0f) | OdDbDimensionShape::kJoggedRadius;
    // The text's middle is in the dimension's plane, as drawn from the points.
    shape.textMiddle = odDbOcsToWcs(shape.textMiddle, shape.normal);
    odDbDrawDimension(wd, shape, OdDbDimensionLook::of(db, style));
}

// A wipeout: its frame filled with the background of the view, so that it hides what was drawn
// before it, and the frame drawn round it. The frame is given in the pixels of an image whose
// pixel (0, 0) is centred on the top left and whose rows run downwards: a pixel is the vectors
// 11 and 12 and the image 13 pixels large. Two vertices are the corners of a rectangle; without
// any the frame is the whole image.
void drawWipeout(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase*, OdDbKeptDrawCache&) {
    OdDbGroupCursor in(groups);
    in.seekMarker("AcDbWipeout");
    OdGePoint3d origin, size;
    OdGeVector3d u(1.0, 0.0, 0.0), v(0.0, 1.0, 0.0);
    std::vector<OdGePoint2d> frame;
    for (; !in.atEnd(); in.next()) {
        switch (in.code()) {
        case 10:
            origin = in.point();
            break;
        case 11:
            u = in.point().asVector();
            break;
        case 12:
            v = in.point().asVector();
            break;
        case 13:
            size = in.point();
            break;
        case 14:
            if (frame.size() < size_t(kMaxVertices))
                frame.emplace_back(in.point().x, in.point().y);
            break;
        default:
            break;
        }
    }
    kWipeoutVertices.take(frame.size());
    const double width = std::max(size.x, 1.0), height = std::max(size.y, 1.0);
    if (frame.size() < 2)
        frame = {OdGePoint2d(-0.5, -0.5), OdGePoint2d(width - 0.5, height - 0.5)};
    if (frame.size() == 2)
        frame = {frame[0], OdGePoint2d(frame[1].x, frame[0].y), frame[1],
                 OdGePoint2d(frame[0].x, frame[1].y)};
    else if (frame.front().isEqualTo(frame.back()))
        frame.pop_back();
    std::vector<OdGePoint3d> corners;
    for (const OdGePoint2d& p : frame)
        corners.push_back(origin + u * (p.x + 0.5) + v * (height - 0.5 - p.y));
    if (corners.size() < 3)
        return;
    OdGiSubEntityTraits& traits = wd->subEntityTraits();
    const OdUInt16 color = traits.color();
    const OdUInt32 trueColor = traits.trueColor();
    traits.setColor(OdGiSubEntityTraits::kColorBackground);
    const OdUInt32 count = OdUInt32(corners.size());
    wd->geometry().fill(corners.data(), &count, 1);
    traits.setColor(color);
    traits.setTrueColor(trueColor);
    corners.push_back(corners.front());
    wd->geometry().polyline(OdUInt32(corners.size()), corners.data());
}

// A hatch: filled, its pattern cut to its boundary, or its boundary. What it fills is worked out
// once from its groups and kept until they change: once with curved edges cut into a fixed number
// of chords (for its extents and picks), and once for the view that shows it, where its curved
// edges follow their curves within a part of a pixel; that one is made again when the view's
// scale moves past a power of two.
struct HatchFills {
    std::shared_ptr<const OdDbHatchFill> fixed;
    mutable std::shared_ptr<const OdDbHatchFill> viewed;
};

// The fills of a hatch's groups, made at the first ask and kept in the cache.
const HatchFills& hatchFillsOf(const OdResBuf* groups, OdDbKeptDrawCache& cache) {
    if (!cache) {
        auto fills = std::make_shared<HatchFills>();
        fills->fixed = std::make_shared<const OdDbHatchFill>(groups);
        cache = fills;
    }
    return *static_cast<const HatchFills*>(cache.get());
}

void drawHatch(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase*, OdDbKeptDrawCache& cache) {
    const HatchFills& fills = hatchFillsOf(groups, cache);
    // Asked only of a curved hatch: a view draws one that asks again at every scale.
    const double deviation = fills.fixed->isCurved() ? wd->deviation() : 0.0;
    if (!(deviation > 0.0) || !std::isfinite(deviation)) {
        fills.fixed->draw(wd);
        return;
    }
    const double tolerance = std::exp2(std::floor(std::log2(deviation)));
    if (!fills.viewed || fills.viewed->tolerance() != tolerance)
        fills.viewed = std::make_shared<const OdDbHatchFill>(groups, tolerance);
    fills.viewed->draw(wd);
}

// A hatch's edges: its boundary as its paths give it, not the pattern lines it draws, in pieces
// and the smooth curves of its elliptical and spline edges.
void hatchEdges(const OdResBuf* groups, OdGeCurveSegments* segments, std::vector<OdGeSmoothCurve>* curves) {
    OdDbHatchBoundary boundary;
    OdDbHatchFill::boundaryOf(groups, boundary);
    if (segments)
        segments->insert(segments->end(), boundary.pieces.begin(), boundary.pieces.end());
    if (curves)
        curves->insert(curves->end(), boundary.curves.begin(), boundary.curves.end());
}

// A polygon of boundary paths (MPOLYGON): filled in its fill colour (group 63) where its solid
// flag (71) says so, else its pattern's lines drawn where it names a pattern, and its paths always
// drawn as its outline. Its groups after its marker are a hatch's in another order: version (70),
// elevation point, normal, pattern name and solid flag, then the paths (a polyline path saying
// whether it is closed, 73, before whether it has bulges, 72) and the pattern, and its own groups
// after those. A copy of its groups in a hatch's order lets the hatch's reading serve.
struct MPolygonLook {
    OdResBufPtr asHatch; // null where the groups hold no paths
    bool solid = false;
    bool pattern = false;
    OdUInt16 fillColor = 256; // by layer where the polygon gives none
    double elevation = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
};

bool isMarker(const OdResBuf* rb, const char* name) {
    return rb->restype() == 100 && rb->kind() == OdResBuf::kString &&
           rb->getString().iCompare(OdString(name)) == 0;
}

MPolygonLook readMPolygon(const OdResBuf* groups) {
    MPolygonLook look;
    const OdResBuf* rb = groups;
    while (rb && !isMarker(rb, "AcDbMPolygon"))
        rb = rb->next().get();
    OdGePoint3d elevation;
    OdString pattern;
    const OdResBuf* paths = nullptr;
    for (rb = rb ? rb : groups; rb && !paths; rb = rb->next().get()) {
        const OdDbGroupCursor value(rb);
        switch (rb->restype()) {
        case 10:
            elevation = value.point();
            break;
        case 210:
            look.normal = normalOr(value.point());
            break;
        case 2:
            pattern = value.string();
            break;
        case 71:
            look.solid = value.integer() == 1;
            break;
        case 91:
            paths = rb;
            break;
        default:
            break;
        }
    }
    if (!paths)
        return look;
    for (const OdResBuf* after = paths; after; after = after->next().get())
        if (after->restype() == 63)
            look.fillColor = OdUInt16(std::clamp(OdDbGroupCursor(after).integer(), 0, 256));
    look.pattern = !look.solid && !pattern.isEmpty() && pattern.iCompare(OdString("SOLID")) != 0;
    look.elevation = elevation.z;
    const OdResBufPtr head = OdResBuf::newRb(100, "AcDbHatch");
    OdResBufPtr tail = head;
    for (const OdResBufPtr& group :
         {OdResBuf::newRb(10, elevation), OdResBuf::newRb(210, OdGePoint3d::kOrigin + look.normal),
          OdResBuf::newRb(2, look.solid ? OdString("SOLID") : pattern),
          OdResBuf::newRb(70, OdInt16(look.solid ? 1 : 0))}) {
        tail->setNext(group.get());
        tail = group;
    }
    const OdResBufPtr rest = odDbCopyChain(paths);
    tail->setNext(rest.get());
    // A polyline path's flags (92, bit 2) are followed by its closed flag and its bulge flag.
    const int kPolylinePath = 2;
    for (OdResBufPtr at = rest; at; at = at->next()) {
        const OdResBufPtr closed = at->next(), bulges = closed ? closed->next() : OdResBufPtr();
        if (at->restype() != 92 || !(OdDbGroupCursor(at.get()).integer() & kPolylinePath) || !bulges ||
            closed->restype() != 73 || bulges->restype() != 72)
            continue;
        const OdResBufPtr after = bulges->next();
        at->setNext(bulges.get());
        bulges->setNext(closed.get());
        closed->setNext(after.get());
    }
    look.asHatch = head;
    return look;
}

struct MPolygonDrawing {
    MPolygonLook look;
    mutable OdDbKeptDrawCache fills; // the hatch's fills of its chain
};

void drawMPolygon(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase* db,
                  OdDbKeptDrawCache& cache) {
    if (!cache) {
        auto made = std::make_shared<MPolygonDrawing>();
        made->look = readMPolygon(groups);
        cache = made;
    }
    const MPolygonDrawing& polygon = *static_cast<const MPolygonDrawing*>(cache.get());
    const MPolygonLook& look = polygon.look;
    if (!look.asHatch)
        return;
    if (look.solid) {
        OdGiSubEntityTraits& traits = wd->subEntityTraits();
        const OdUInt16 color = traits.color();
        const OdUInt32 trueColor = traits.trueColor();
        traits.setColor(look.fillColor);
        drawHatch(look.asHatch.get(), wd, db, polygon.fills);
        traits.setColor(color);
        traits.setTrueColor(trueColor);
    } else if (look.pattern) {
        drawHatch(look.asHatch.get(), wd, db, polygon.fills);
    }
    if (wd->regenAbort())
        return;
    const HatchFills& fills = hatchFillsOf(look.asHatch.get(), polygon.fills);
    const OdDbHatchFill& outline = fills.viewed ? *fills.viewed : *fills.fixed;
    std::vector<OdGePoint3d> points;
    for (const std::vector<OdGePoint2d>& loop : outline.loops()) {
        points.clear();
        for (const OdGePoint2d& p : loop)
            points.push_back(odDbOcsToWcs(OdGePoint3d(p.x, p.y, look.elevation), look.normal));
        points.push_back(points.front());
        wd->geometry().polyline(OdUInt32(points.size()), points.data());
    }
}

// A polygon's edges are its paths, as a hatch's are.
void mpolygonEdges(const OdResBuf* groups, OdGeCurveSegments* segments,
                   std::vector<OdGeSmoothCurve>* curves) {
    const MPolygonLook look = readMPolygon(groups);
    if (look.asHatch)
        hatchEdges(look.asHatch.get(), segments, curves);
}

// The edges of a kind through its function, for a kind that has one.
using KeptEdges = void (*)(const OdResBuf*, OdGeCurveSegments*, std::vector<OdGeSmoothCurve>*);
void keptEdges(KeptEdges edges, const OdResBuf* groups, OdGeCurveSegments* segments,
               std::vector<OdGeSmoothCurve>* curves) {
    if (edges)
        edges(groups, segments, curves);
}

// A multileader: its leaders, landings and content as its context data holds them, worked out
// once from its groups and kept until they change.
void drawMLeader(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase* db,
                 OdDbKeptDrawCache& cache) {
    if (!cache)
        cache = std::make_shared<const OdDbMLeaderShape>(groups);
    static_cast<const OdDbMLeaderShape*>(cache.get())->draw(wd, const_cast<OdDbDatabase*>(db));
}

// A table: the anonymous block that shows it (its grid lines and cell texts, named by group 2, or
// by the block record of group 343), placed as a block reference places its block.
void drawTable(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase* db, OdDbKeptDrawCache&) {
    OdDbGroupCursor in(groups);
    in.seekMarker("AcDbBlockReference");
    OdString name;
    OdDbObjectId record;
    OdGePoint3d position;
    OdGeVector3d scale(1.0, 1.0, 1.0), normal = OdGeVector3d::kZAxis;
    double rotation = 0.0;
    bool placement = true; // in the reference's section, before the table's own
    for (; !in.atEnd(); in.next()) {
        const int code = in.code();
        if (code == 100)
            placement = false;
        else if (code == 343)
            record = in.objectId();
        else if (!placement)
            continue;
        else if (code == 2)
            name = in.string();
        else if (code == 10)
            position = in.point();
        else if (code >= 41 && code <= 43)
            (code == 41 ? scale.x : code == 42 ? scale.y : scale.z) = in.real();
        else if (code == 50)
            rotation = in.real() * 3.14159265358979323846 / 180.0;
        else if (code == 210)
            normal = normalOr(in.point());
    }
    OdDbObjectId block = record;
    if (!name.isEmpty() && db)
        if (OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject()))
            if (const OdDbObjectId named = blocks->getAt(name); !named.isNull())
                block = named;
    for (double* s : {&scale.x, &scale.y, &scale.z})
        if (*s == 0.0)
            *s = 1.0;
    const OdGeMatrix3d xform = OdGeMatrix3d::translation(odDbOcsToWcs(position, normal).asVector()) *
                               OdGeMatrix3d::planeToWorld(normal) *
                               OdGeMatrix3d::rotation(rotation, OdGeVector3d::kZAxis) *
                               OdGeMatrix3d::scaling(scale);
    odDbDrawBlockThrough(wd, block, xform);
}

// A subdivision mesh: the edges of the faces of its base mesh (its smoothing is not drawn). Its
// vertices and faces are read once from its groups, into closed outlines kept until they change.
struct MeshOutlines {
    std::vector<OdGePoint3d> points; // each face's corners and its first again
    std::vector<OdUInt32> counts;    // of points, a face after the other
};

// Vertices and face-list entries a mesh is read with at most: a file may claim any number.
const int kMaxMeshVertices = 1000000, kMaxMeshFaceEntries = 4000000;

std::shared_ptr<const MeshOutlines> readMesh(const OdResBuf* groups) {
    OdDbGroupCursor in(groups);
    in.seekMarker("AcDbSubDMesh");
    std::vector<OdGePoint3d> vertices;
    auto outlines = std::make_shared<MeshOutlines>();
    for (; !in.atEnd(); in.next()) {
        if (in.code() == 92) {
            const int count = std::clamp(in.integer(), 0, kMaxMeshVertices);
            // Room made once: a list grown by doubling moves itself whole, many times over.
            vertices.reserve(size_t(count));
            for (int i = 0; i < count && in.nextCode() == 10; ++i) {
                in.next();
                vertices.push_back(in.point());
            }
        } else if (in.code() == 93) {
            // Each face: its number of corners, then their vertex indices.
            int entries = std::clamp(in.integer(), 0, kMaxMeshFaceEntries);
            // A face of n corners takes n + 1 entries and n + 1 outline points; faces are mostly
            // triangles, of four entries each.
            outlines->points.reserve(size_t(entries));
            outlines->counts.reserve(size_t(entries) / 4);
            while (entries > 0 && in.nextCode() == 90) {
                in.next();
                const int corners = in.integer();
                --entries;
                const size_t first = outlines->points.size();
                for (int k = 0; k < corners && entries > 0 && in.nextCode() == 90; ++k, --entries) {
                    in.next();
                    const int index = in.integer();
                    if (index >= 0 && size_t(index) < vertices.size())
                        outlines->points.push_back(vertices[size_t(index)]);
                }
                if (outlines->points.size() - first < 2) {
                    outlines->points.resize(first);
                    continue;
                }
                outlines->points.push_back(outlines->points[first]);
                outlines->counts.push_back(OdUInt32(outlines->points.size() - first));
            }
        }
    }
    kMeshVertices.take(vertices.size());
    kMeshFaces.take(outlines->counts.size());
    return outlines;
}

void drawMesh(const OdResBuf* groups, OdGiWorldDraw* wd, const OdDbDatabase*, OdDbKeptDrawCache& cache) {
    if (!cache)
        cache = readMesh(groups);
    const MeshOutlines& mesh = *static_cast<const MeshOutlines*>(cache.get());
    // Each face is a piece: a view that paints in parts, or a look made in steps, stops between
    // two of a million faces and begins again at the next.
    const size_t first = std::min(size_t(wd->firstPiece()), mesh.counts.size());
    const OdGePoint3d* at = mesh.points.data();
    for (size_t face = 0; face < first; ++face)
        at += mesh.counts[face];
    for (size_t face = first; face < mesh.counts.size(); at += mesh.counts[face++]) {
        if (wd->regenAbort())
            return;
        wd->beginPiece(face);
        wd->geometry().polyline(mesh.counts[face], at);
    }
}

} // namespace

#define ODDB_DEFINE_KEPT_ENTITY(Class, name, draw, edges)                                                    \
    ODDB_DEFINE_MEMBERS(Class, OdDbProxyEntity)                                                              \
    OdString Class::dxfName() const {                                                                        \
        const OdString given = originalDxfName();                                                            \
        return given.isEmpty() ? OdString(name) : given;                                                     \
    }                                                                                                        \
    bool Class::worldDraw(OdGiWorldDraw* wd) const {                                                         \
        draw(keptGroups(), wd, database(), m_drawCache);                                                     \
        return true;                                                                                         \
    }                                                                                                        \
    OdResult Class::dxfInFields(OdDbDxfFiler* filer) {                                                       \
        m_drawCache.reset();                                                                                 \
        return OdDbProxyEntity::dxfInFields(filer);                                                          \
    }                                                                                                        \
    void Class::getCurveSegments(OdGeCurveSegments& segments, OdGsMarker) const {                            \
        assertReadEnabled();                                                                                 \
        keptEdges(edges, keptGroups(), &segments, nullptr);                                                  \
    }                                                                                                        \
    void Class::getSmoothCurves(std::vector<OdGeSmoothCurve>& curves) const {                                \
        assertReadEnabled();                                                                                 \
        keptEdges(edges, keptGroups(), nullptr, &curves);                                                    \
    }
ODDB_KEPT_ENTITY_KINDS(ODDB_DEFINE_KEPT_ENTITY)
#undef ODDB_DEFINE_KEPT_ENTITY

OdRxClass* odDbKeptEntityClass(const OdString& dxfName) {
#define ODDB_KEPT_CLASS_OF(Class, name, draw, edges)                                                         \
    if (dxfName.iCompare(OdString(name)) == 0)                                                               \
        return Class::desc();
    ODDB_KEPT_ENTITY_KINDS(ODDB_KEPT_CLASS_OF)
#undef ODDB_KEPT_CLASS_OF
    return nullptr;
}
