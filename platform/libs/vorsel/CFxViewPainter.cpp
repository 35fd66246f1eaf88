#include "CFxViewPainter.h"

#include "CFxView.h"

#include "OdDbAttribute.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdFont.h"
#include "OdFontServices.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Window coordinates are kept within this distance of the window: the raster engine loses
// precision far beyond it.
const double kFarLimit = 1e6;
const QRectF kFarSquare(-kFarLimit, -kFarLimit, 2 * kFarLimit, 2 * kFarLimit);

// The part of the line a + t d (t from tLow to tHigh) within the rectangle (Liang-Barsky);
// false when none of it lies there.
bool ClipLine(const QPointF& a, const QPointF& d, const QRectF& rect, double tLow, double tHigh,
              QLineF& out) {
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                         rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            tLow = std::max(tLow, t);
        else
            tHigh = std::min(tHigh, t);
        if (tLow > tHigh)
            return false;
    }
    out = QLineF(a + d * tLow, a + d * tHigh);
    return true;
}

// Cuts a segment to the square of half-size kFarLimit about the origin; false when nothing of it
// lies inside.
bool ClipFar(QPointF& a, QPointF& b) {
    QLineF piece;
    if (!ClipLine(a, b - a, kFarSquare, 0.0, 1.0, piece))
        return false;
    a = piece.p1();
    b = piece.p2();
    return true;
}

bool IsNear(const QPointF& p) {
    return std::fabs(p.x()) < kFarLimit && std::fabs(p.y()) < kFarLimit;
}

// Cuts a closed polygon to the square of half-size kFarLimit about the origin, one side of the
// square after the other (Sutherland-Hodgman). A loop of an even-odd area cut this way keeps what
// the area covers inside the square.
void ClipLoopFar(std::vector<QPointF>& loop) {
    std::vector<QPointF> in;
    for (int side = 0; side < 4 && !loop.empty(); ++side) {
        const bool onX = side < 2;
        const double limit = (side % 2 == 0) ? -kFarLimit : kFarLimit;
        const auto inside = [&](const QPointF& p) {
            const double v = onX ? p.x() : p.y();
            return side % 2 == 0 ? v >= limit : v <= limit;
        };
        in.swap(loop);
        loop.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const QPointF& a = in[(i + in.size() - 1) % in.size()];
            const QPointF& b = in[i];
            if (inside(a) != inside(b)) {
                const double av = onX ? a.x() : a.y(), bv = onX ? b.x() : b.y();
                loop.push_back(a + (b - a) * ((limit - av) / (bv - av)));
            }
            if (inside(b))
                loop.push_back(b);
        }
    }
}

} // namespace

CFxViewPainter::CFxViewPainter(QPainter* painter, const CFxView* view, const QColor& foreground)
    : m_painter(painter), m_view(view), m_foreground(foreground), m_background(painter->background().color()),
      m_pixelSize(view->GetPixelSize()), m_arcPixel(m_pixelSize),
      m_depthLimit(OdGiSinkWorldDraw::kMaxNesting), m_font(painter->font()), m_draw(this) {
    std::fill(std::begin(m_batchOf), std::end(m_batchOf), -1);
    const OdGeMatrix3d m = view->worldToScreen();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            m_m[r][c] = m(r, c);
    m_painter->setBrush(Qt::NoBrush);
}

CFxViewPainter::~CFxViewPainter() {
    Flush();
    if (m_fontChanged)
        m_painter->setFont(m_font);
}

void CFxViewPainter::DrawBatch(Batch& batch) {
    ++m_batchesDrawn;
    m_painter->setPen(batch.pen);
    if (!batch.lines.empty())
        m_painter->drawLines(batch.lines.data(), static_cast<int>(batch.lines.size()));
    if (!batch.points.empty())
        m_painter->drawPoints(batch.points.data(), static_cast<int>(batch.points.size()));
    batch.lines.clear();
    batch.points.clear();
}

void CFxViewPainter::Flush() {
    // Pens in a fixed order, so that a picture does not depend on which entity came first.
    std::sort(m_pending.begin(), m_pending.end());
    for (int pen : m_pending) {
        Batch& batch = m_batches[static_cast<size_t>(m_batchOfKey.at(pen))];
        DrawBatch(batch);
        batch.pending = false;
    }
    m_pending.clear();
    m_lastLayer = nullptr;
    m_lastColor = kNoColor;
}

QColor CFxViewPainter::IndexColor(int index, const QColor& foreground) {
    static const QColor kBasic[10] = {QColor(0, 0, 0),      QColor(255, 0, 0),     QColor(255, 255, 0),
                                      QColor(0, 255, 0),    QColor(0, 255, 255),   QColor(0, 0, 255),
                                      QColor(255, 0, 255),  QColor(255, 255, 255), QColor(128, 128, 128),
                                      QColor(192, 192, 192)};
    if (index == 7 || index <= 0 || index > 255)
        return foreground;
    if (index < 10)
        return kBasic[index];
    if (index >= 250) {
        static const int kGrey[6] = {51, 91, 132, 173, 214, 255};
        return QColor(kGrey[index - 250], kGrey[index - 250], kGrey[index - 250]);
    }
    // Indices 10 to 249: 24 hues in steps of 15 degrees, each in five shades, full and pale.
    static const double kValue[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    const int hue = ((index - 10) / 10) * 15;
    const int step = (index - 10) % 10;
    const double value = kValue[step / 2];
    const double saturation = (step % 2) ? 0.5 : 1.0;
    return QColor::fromHsvF(hue / 360.0, saturation, value);
}

const CFxViewPainter::LayerLook& CFxViewPainter::Layer(OdDbStub* layer) {
    auto found = m_layers.find(layer);
    if (found != m_layers.end())
        return found->second;
    LayerLook look;
    if (layer) {
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(OdDbObjectId(layer).openObject());
        if (!record.isNull()) {
            look.visible = !record->isOff() && !record->isFrozen();
            look.frozen = record->isFrozen();
            look.zero = record->getName() == OdString("0");
            look.color = std::abs(record->colorIndex());
            look.trueColor = record->trueColor();
        }
    }
    return m_layers.emplace(layer, look).first->second;
}

bool CFxViewPainter::PickPen(OdDbStub* layerId, OdUInt16 traitsColor, OdUInt32 traitsTrueColor) {
    // Entities of one layer follow each other: its look is kept at hand.
    if (!m_look || layerId != m_lookLayer) {
        m_look = &Layer(layerId);
        if (m_look->zero && m_blockLayer)
            m_look = &Layer(m_blockLayer);
        m_lookLayer = layerId;
    }
    const LayerLook& layer = *m_look;
    if (!layer.visible) {
        m_lastColor = kNoColor;
        return false;
    }
    // A true colour stands in place of the index; ByBlock and ByLayer take the block's or the
    // layer's, true colour or index.
    int color = traitsColor;
    OdUInt32 rgb = traitsTrueColor;
    if (!rgb && color == kColorByBlock) {
        color = m_byBlock;
        rgb = m_byBlockTrue;
    }
    if (!rgb && color == kColorByLayer) {
        color = layer.color;
        rgb = layer.trueColor;
    } else if (!rgb && color == kColorByBlock) {
        color = 7;
    }
    m_batch = rgb ? &BatchOf(kPens + int(((rgb & 0xFFFFFF) << 1) | (m_dashed ? 1 : 0)),
                             QColor(QRgb(rgb & 0xFFFFFF)))
                  : &IndexBatch(std::clamp(color, 0, int(OdGiSubEntityTraits::kColorBackground)));
    if (!m_batch->pending) {
        m_batch->pending = true;
        m_pending.push_back(m_batch->key);
    }
    m_lastLayer = layerId;
    m_lastColor = traitsColor;
    m_lastTrueColor = traitsTrueColor;
    return true;
}

CFxViewPainter::Batch& CFxViewPainter::IndexBatch(int color) {
    const int pen = color * 2 + (m_dashed ? 1 : 0);
    if (m_batchOf[pen] >= 0)
        return m_batches[static_cast<size_t>(m_batchOf[pen])];
    const bool background = color == OdGiSubEntityTraits::kColorBackground;
    Batch& batch = BatchOf(pen, background ? m_background : IndexColor(color, m_foreground));
    m_batchOf[pen] = batch.index;
    return batch;
}

CFxViewPainter::Batch& CFxViewPainter::BatchOf(int key, const QColor& color) {
    const auto found = m_batchOfKey.find(key);
    if (found != m_batchOfKey.end())
        return m_batches[static_cast<size_t>(found->second)];
    const int index = static_cast<int>(m_batches.size());
    m_batchOfKey.emplace(key, index);
    m_batches.emplace_back();
    Batch& batch = m_batches.back();
    batch.key = key;
    batch.index = index;
    batch.pen = QPen(color, 0);
    if (m_dashed)
        batch.pen.setStyle(Qt::DashLine);
    batch.lines.reserve(kBatch);
    return batch;
}

void CFxViewPainter::DrawPoints(const QPointF* points, size_t count, bool allNear) {
    if (count == 1) {
        if (allNear)
            m_batch->points.push_back(points[0]);
        return;
    }
    // A dashed (highlighted) curve is one polyline, so that its dashes run on across its chords;
    // as separate lines each chord would start a dash again and the curve would look solid.
    if (m_dashed && allNear && count > 2) {
        m_painter->setPen(m_batch->pen);
        m_painter->drawPolyline(points, static_cast<int>(count));
        return;
    }
    for (size_t i = 1; i < count; ++i) {
        QPointF a = points[i - 1], b = points[i];
        if (allNear || ClipFar(a, b))
            AddLine(a, b);
    }
}

void CFxViewPainter::Replay(CFxPaintCache& cache, const CFxPaintCache::Recording& recording) {
    m_cache = &cache;
    ReplayRun(recording.first, recording.count);
}

void CFxViewPainter::BeginItem(const Resume& resume) {
    m_visited = resume.visitedAtPiece;
    m_skip = resume.skip;
    m_firstPiece = m_markPiece = resume.piece;
    m_markVisited = resume.visitedAtPiece;
    m_paused = false;
    m_stopped = false;
}

// The entity begins a piece with nothing of the ones before held back: the next part may begin
// there, with the units visited so far.
void CFxViewPainter::beginPiece(OdUInt64 piece) {
    if (m_paused || m_stopped)
        return;
    m_markPiece = piece;
    m_markVisited = m_visited;
}

void CFxViewPainter::work(OdUInt64 units) {
    Take(size_t(units));
}

void CFxViewPainter::ReplayRun(OdUInt32 first, OdUInt32 count) {
    const CFxPaintCache& cache = *m_cache;
    for (OdUInt32 i = first; i < first + count && !m_paused && !m_stopped; ++i) {
        // A reference below may record blocks into the cache's arrays: what they hold is read
        // afresh for every primitive.
        const CFxPaintCache::Primitive& primitive = cache.PrimitiveAt(i);
        if (primitive.fill == CFxPaintCache::kFillMore) {
            if (m_filling)
                AddFillLoop(cache.Points() + primitive.first, primitive.count);
            continue;
        }
        if (m_filling)
            EndFill();
        const bool byBlock = primitive.color == kColorByBlock && !primitive.trueColor;
        const OdUInt16 color = byBlock ? m_byBlock : primitive.color;
        const OdUInt32 trueColor = byBlock ? m_byBlockTrue : primitive.trueColor;
        if (primitive.fill == CFxPaintCache::kFillFirst) {
            // A filled area is drawn whole: its loops count as one piece.
            size_t points = primitive.count;
            for (OdUInt32 k = i + 1;
                 k < first + count && cache.PrimitiveAt(k).fill == CFxPaintCache::kFillMore; ++k)
                points += cache.PrimitiveAt(k).count;
            m_filling = UsePen(primitive.layer, color, trueColor) && Take(points);
            m_fillMasks = primitive.color == OdGiSubEntityTraits::kColorBackground;
            if (m_filling)
                AddFillLoop(cache.Points() + primitive.first, primitive.count);
        } else if (primitive.shape == CFxPaintCache::kText) {
            const CFxPaintCache::Text& t = cache.TextAt(primitive.first);
            if (!t.layout)
                t.layout = std::make_shared<CFxPaintCache::TextLayout>();
            if (UsePen(primitive.layer, color, trueColor) && Take(kTextWork))
                PaintText(t, *t.layout, TraitsOf(primitive));
        } else if (primitive.shape == CFxPaintCache::kReference) {
            const CFxPaintCache::Reference reference = cache.ReferenceAt(primitive.first);
            DrawReference(reference.block, nullptr, reference.xform, TraitsOf(primitive));
        } else if (primitive.shape == CFxPaintCache::kRay || primitive.shape == CFxPaintCache::kXline) {
            if (UsePen(primitive.layer, color, trueColor) && Take(1)) {
                const OdGePoint3d* p = cache.Points() + primitive.first;
                StrokeRay(p[0], p[1], primitive.shape == CFxPaintCache::kXline);
            }
        } else if (primitive.shape == CFxPaintCache::kArc) {
            if (UsePen(primitive.layer, color, trueColor)) {
                const CFxPaintCache::Arc& a = cache.ArcAt(primitive.first);
                m_world.clear();
                CFxPaintCache::ArcPoints(a.center, a.radius, a.normal, a.start, a.sweep, m_arcPixel, m_world);
                Stroke(m_world.data(), OdUInt32(m_world.size()));
            }
        } else if ((primitive.layer == m_lastLayer && color == m_lastColor && trueColor == m_lastTrueColor) ||
                   UsePen(primitive.layer, color, trueColor)) {
            const OdGePoint3d* p = cache.Points() + primitive.first;
            if (primitive.count == 2) {
                // A line, the commonest primitive, goes straight to its batch.
                if (!Take(1))
                    continue;
                QPointF a = ToScreen(p[0]), b = ToScreen(p[1]);
                if ((IsNear(a) && IsNear(b)) || ClipFar(a, b))
                    AddLine(a, b);
            } else {
                Stroke(p, primitive.count);
            }
        }
    }
    if (m_filling)
        EndFill();
}

void CFxViewPainter::Compose(const double m[2][4], const OdGeMatrix3d& xform, double out[2][4]) const {
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = m[r][0] * xform(0, c) + m[r][1] * xform(1, c) + m[r][2] * xform(2, c) +
                        (c == 3 ? m[r][3] : 0.0);
}

CFxViewPainter::Look CFxViewPainter::LookAt(const double low[3], const double high[3], const double m[2][4],
                                            double mid[2]) const {
    CFxPaintCache::Window window;
    std::copy(&m[0][0], &m[0][0] + 8, &window.m[0][0]);
    window.rect = m_windowRect;
    if (!window.Touches(low, high))
        return kMissed;
    double reach[2];
    window.Picture(low, high, mid, reach);
    // All of it within a pixel: a dot shows it as well as its drawing would.
    return reach[0] < 0.5 && reach[1] < 0.5 ? kDot : kWhole;
}

void CFxViewPainter::PlanReferences(const std::vector<const CFxPaintCache::Recording*>& recordings) {
    Plan plan;
    PlanReferences(recordings, plan, CFxPaintDeadline{});
}

bool CFxViewPainter::PlanReferences(const std::vector<const CFxPaintCache::Recording*>& recordings,
                                    Plan& plan, const CFxPaintDeadline& deadline) {
    m_depthLimit = OdGiSinkWorldDraw::kMaxNesting;
    if (!m_cache)
        return true;
    if (plan.done) {
        m_depthLimit = plan.depthLimit;
        return true;
    }
    // Adds the reference's place to the level when its block's drawing shows there.
    // Expanding an insert costs its block's own primitives and one for each reference among them.
    const auto place = [&](const CFxPaintCache::Reference& reference, const double m[2][4],
                           std::vector<Plan::Placed>& into, size_t& cost) {
        const CFxPaintCache::Definition* definition = m_cache->FindDefinition(reference.block);
        if (!definition)
            return;
        Plan::Placed placed;
        placed.block = reference.block;
        Compose(m, reference.xform, placed.m);
        double mid[2];
        if (LookAt(definition->low, definition->high, placed.m, mid) == kWhole) {
            into.push_back(placed);
            cost += definition->run.references ? definition->run.count : definition->own;
        }
    };
    if (!plan.started) {
        plan.started = true;
        for (const CFxPaintCache::Recording* recording : recordings) {
            if (!recording || !recording->references)
                continue;
            for (OdUInt32 i = recording->first; i < recording->first + recording->count; ++i)
                if (m_cache->PrimitiveAt(i).shape == CFxPaintCache::kReference) {
                    const CFxPaintCache::Reference reference =
                        m_cache->ReferenceAt(m_cache->PrimitiveAt(i).first);
                    place(reference, m_m, plan.level, plan.levelCost);
                    ++plan.spent;
                }
        }
    }
    // Level by level, each insert placed expanded into its nested ones, as far as the budget goes;
    // a plan that takes long goes on from where it stopped at the next part of the picture.
    size_t done = 0;
    for (; !plan.level.empty() && plan.depth <= OdGiSinkWorldDraw::kMaxNesting; ++plan.depth) {
        if (plan.index == 0) {
            // A level past the budget is left undrawn, and all below it, without expanding it.
            plan.levelEnd = plan.spent + plan.levelCost;
            if (plan.levelEnd > kReferenceBudget)
                return Finish(plan, plan.depth - 1);
        }
        for (; plan.index < plan.level.size(); ++plan.index, ++done) {
            if (done >= 4096 && (done & 255) == 0 && deadline.Passed())
                return false;
            const Plan::Placed& placed = plan.level[plan.index];
            const CFxPaintCache::Definition* definition = m_cache->FindDefinition(placed.block);
            plan.spent += definition ? definition->own : 1;
            if (definition && definition->run.references) {
                const CFxPaintCache::Recording run = definition->run;
                for (OdUInt32 i = run.first; i < run.first + run.count && plan.spent <= kReferenceBudget; ++i)
                    if (m_cache->PrimitiveAt(i).shape == CFxPaintCache::kReference) {
                        const CFxPaintCache::Reference reference =
                            m_cache->ReferenceAt(m_cache->PrimitiveAt(i).first);
                        place(reference, placed.m, plan.next, plan.nextCost);
                        ++plan.spent;
                    }
            }
            // Once the next level costs more than this one leaves of the budget, it is not drawn:
            // the rest of this level would only place inserts for it.
            if (plan.levelEnd + plan.nextCost > kReferenceBudget)
                return Finish(plan, plan.depth);
            if (plan.spent > kReferenceBudget) {
                // This level's blocks are left undrawn, and all below them.
                return Finish(plan, plan.depth - 1);
            }
        }
        plan.level.swap(plan.next);
        plan.next.clear();
        plan.index = 0;
        plan.levelCost = plan.nextCost;
        plan.nextCost = 0;
    }
    return Finish(plan, OdGiSinkWorldDraw::kMaxNesting);
}

bool CFxViewPainter::Finish(Plan& plan, int depthLimit) {
    plan.done = true;
    plan.depthLimit = m_depthLimit = depthLimit;
    plan.level = std::vector<Plan::Placed>();
    plan.next = std::vector<Plan::Placed>();
    return true;
}

bool CFxViewPainter::reference(OdDbStub* block, const OdGeExtents3d& blockExtents, OdUInt64,
                               const OdGeMatrix3d& xform, const Traits& traits) {
    DrawReference(block, &blockExtents, xform, traits);
    return true;
}

void CFxViewPainter::DrawReference(OdDbStub* block, const OdGeExtents3d* blockExtents,
                                   const OdGeMatrix3d& xform, const Traits& traits) {
    // The reference's own layer, or the one of the reference around it where it lies on "0".
    OdDbStub* layer = traits.layer;
    const LayerLook* layerLook = &Layer(layer);
    if (layerLook->zero && m_blockLayer) {
        layer = m_blockLayer;
        layerLook = &Layer(layer);
    }
    if (layerLook->frozen)
        return;
    const CFxPaintCache::Definition* definition = m_cache ? m_cache->FindDefinition(block) : nullptr;
    double low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    if (definition) {
        std::copy(definition->low, definition->low + 3, low);
        std::copy(definition->high, definition->high + 3, high);
    } else {
        OdGeExtents3d box;
        if (blockExtents)
            box = *blockExtents;
        else if (OdDbBlockTableRecordPtr record =
                     OdDbBlockTableRecord::cast(OdDbObjectId(block).openObject()))
            box = record->summary().extents;
        if (!box.isValidExtents())
            return;
        const OdGePoint3d& a = box.minPoint();
        const OdGePoint3d& b = box.maxPoint();
        low[0] = a.x, low[1] = a.y, low[2] = a.z, high[0] = b.x, high[1] = b.y, high[2] = b.z;
    }
    double m[2][4], mid[2];
    Compose(m_m, xform, m);
    const Look look = LookAt(low, high, m, mid);
    if (look == kMissed)
        return;
    if (look == kDot) {
        const QPointF dot(mid[0], mid[1]);
        if (UsePen(traits) && Take(1) && IsNear(dot))
            m_batch->points.push_back(dot);
        return;
    }
    // Past the plan's depth, or past twice the budget where no plan was made (a reference the
    // cache does not keep), the block is left undrawn: its box stands for it, so that the
    // picture still shows where it lies.
    if (m_referenceDepth > m_depthLimit || m_referenceSpent > 2 * kReferenceBudget) {
        m_undrawn = true;
        if (UsePen(traits) && Take(1))
            DrawOutline(low, high, m);
        return;
    }
    double saved[2][4];
    std::copy(&m_m[0][0], &m_m[0][0] + 8, &saved[0][0]);
    const OdUInt16 savedByBlock = m_byBlock;
    const OdUInt32 savedByBlockTrue = m_byBlockTrue;
    OdDbStub* const savedBlockLayer = m_blockLayer;
    const double savedArcPixel = m_arcPixel;
    std::copy(&m[0][0], &m[0][0] + 8, &m_m[0][0]);
    // Drawn through the painter's sink calls, a reference's colour by block is not yet resolved;
    // a reference coloured ByLayer gives its block the colour of its layer.
    if (traits.trueColor) {
        m_byBlock = traits.color;
        m_byBlockTrue = traits.trueColor;
    } else if (traits.color == kColorByLayer) {
        m_byBlock = OdUInt16(layerLook->color);
        m_byBlockTrue = layerLook->trueColor;
    } else if (traits.color != kColorByBlock) {
        m_byBlock = traits.color;
        m_byBlockTrue = 0;
    }
    m_blockLayer = layer;
    ForgetPen();
    // Chords as fine in the block as the view wants them: the block's largest scale counts.
    double scale = 0.0;
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, std::hypot(xform(0, c), xform(1, c), xform(2, c)));
    m_arcPixel = scale > 0.0 ? m_arcPixel / scale : m_arcPixel;
    ++m_referenceDepth;
    if (definition) {
        m_referenceSpent += definition->run.count;
        const CFxPaintCache::Recording run = definition->run;
        ReplayRun(run.first, run.count);
    } else {
        DrawBlock(block);
    }
    --m_referenceDepth;
    std::copy(&saved[0][0], &saved[0][0] + 8, &m_m[0][0]);
    m_byBlock = savedByBlock;
    m_byBlockTrue = savedByBlockTrue;
    m_blockLayer = savedBlockLayer;
    m_arcPixel = savedArcPixel;
    // The pen picked last may have been picked for the block's colour and layer.
    ForgetPen();
}

void CFxViewPainter::DrawBox(const double low[3], const double high[3], const Traits& traits) {
    if (UsePen(traits))
        DrawOutline(low, high, m_m);
}

void CFxViewPainter::DrawOutline(const double low[3], const double high[3], const double m[2][4]) {
    const double corners[5][2] = {
        {low[0], low[1]}, {high[0], low[1]}, {high[0], high[1]}, {low[0], high[1]}, {low[0], low[1]}};
    m_points.resize(5);
    bool allNear = true;
    for (int i = 0; i < 5; ++i) {
        const double x = corners[i][0], y = corners[i][1];
        m_points[i] = QPointF(m[0][0] * x + m[0][1] * y + m[0][2] * low[2] + m[0][3],
                              m[1][0] * x + m[1][1] * y + m[1][2] * low[2] + m[1][3]);
        allNear = allNear && IsNear(m_points[i]);
    }
    if (OutlineGathered(m_points.data()))
        return;
    DrawPoints(m_points.data(), m_points.size(), allNear);
    // A batch drawn on the way holds part of the outline only: none is known as gathered then.
    if (m_batchesDrawn != m_outlinesAtBatch)
        m_outlines.clear();
}

bool CFxViewPainter::Outline::operator==(const Outline& other) const {
    return pen == other.pen && std::equal(xy, xy + 10, other.xy);
}

size_t CFxViewPainter::OutlineHash::operator()(const Outline& outline) const {
    size_t hash = std::hash<int>()(outline.pen);
    for (double value : outline.xy)
        hash = hash * 1000003u ^ std::hash<double>()(value);
    return hash;
}

bool CFxViewPainter::OutlineGathered(const QPointF* points) {
    // Drawn again, a dashed line starts its pattern anew, a translucent or smoothed one blends again.
    const QPen& pen = m_batch->pen;
    if (m_dashed || pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
        !pen.color().isValid() || pen.color().alpha() != 255 || m_painter->opacity() != 1.0 ||
        m_painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        m_painter->testRenderHint(QPainter::Antialiasing))
        return false;
    if (m_batchesDrawn != m_outlinesAtBatch) {
        m_outlines.clear();
        m_outlinesAtBatch = m_batchesDrawn;
    }
    Outline outline;
    outline.pen = m_batch->key;
    for (int i = 0; i < 5; ++i) {
        outline.xy[2 * i] = points[i].x();
        outline.xy[2 * i + 1] = points[i].y();
    }
    return !m_outlines.insert(outline).second;
}

void CFxViewPainter::DrawBlock(OdDbStub* blockId) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(OdDbObjectId(blockId).openObject());
    if (block.isNull())
        return;
    // A draw of its own: its transforms start from the rows the painter has now.
    OdGiSinkWorldDraw draw(this);
    for (const OdDbObjectId& id : block->entityIds()) {
        if (m_paused || m_stopped)
            return;
        if (m_referenceSpent > 2 * kReferenceBudget) {
            m_undrawn = true;
            return;
        }
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (entity.isNull() || entity->isErased() || entity->isKindOf(OdDbAttributeDefinition::desc()))
            continue;
        ++m_referenceSpent;
        draw.drawAll(entity.get());
    }
}

CFxPaintCache::Window CFxViewPainter::GetWindow(const QRectF& rect) const {
    CFxPaintCache::Window window;
    std::copy(&m_m[0][0], &m_m[0][0] + 8, &window.m[0][0]);
    window.rect = rect;
    return window;
}

void CFxViewPainter::DrawEntity(const OdDbEntity* entity) {
    m_draw.drawAll(entity);
}

// A drawable is drawn at once: the caller may change the painter's state next.
void CFxViewPainter::DrawDrawable(const OdGiDrawable* drawable) {
    if (drawable)
        m_draw.drawAll(drawable);
    Flush();
}

void CFxViewPainter::SetDashed(bool dashed) {
    if (dashed == m_dashed)
        return;
    m_dashed = dashed;
    // The pen is picked again at the next primitive.
    m_lastLayer = nullptr;
    m_lastColor = kNoColor;
}

void CFxViewPainter::polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& traits) {
    if (count == 0 || !UsePen(traits))
        return;
    Stroke(points, count);
}

void CFxViewPainter::Stroke(const OdGePoint3d* points, OdUInt32 count) {
    if (count < 2) {
        if (count == 1 && Take(1))
            StrokeRun(points, 1);
        return;
    }
    // The segments an earlier part drew are counted past at once; the rest go a run at a time.
    size_t segment = 0;
    const size_t segments = count - 1;
    if (m_visited < m_skip && !m_paused && !m_stopped) {
        segment = std::min(segments, m_skip - m_visited);
        m_visited += segment;
    }
    while (segment < segments) {
        const size_t run = std::min(kRun, segments - segment);
        if (!Take(run))
            return;
        StrokeRun(points + segment, OdUInt32(run + 1));
        segment += run;
    }
}

void CFxViewPainter::StrokeRun(const OdGePoint3d* points, OdUInt32 count) {
    // The buffer only grows: a run of a few points neither shrinks nor clears it.
    if (m_points.size() < count)
        m_points.resize(count);
    QPointF* screen = m_points.data();
    bool allNear = true;
    for (OdUInt32 i = 0; i < count; ++i) {
        screen[i] = ToScreen(points[i]);
        allNear = allNear && IsNear(screen[i]);
    }
    DrawPoints(screen, count, allNear);
}

void CFxViewPainter::ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint, bool bothWays,
                         const Traits& traits) {
    if (UsePen(traits) && Take(1))
        StrokeRay(basePoint, throughPoint, bothWays);
}

void CFxViewPainter::StrokeRay(const OdGePoint3d& a, const OdGePoint3d& b, bool bothWays) {
    const QPointF start = ToScreen(a);
    const QPointF along = ToScreen(b) - start;
    // Seen end on, the line is its base point.
    if (std::hypot(along.x(), along.y()) < 1e-9) {
        if (IsNear(start))
            m_batch->points.push_back(start);
        return;
    }
    // As far as the painted part of the window reaches, a pixel more, and never beyond the
    // distance window coordinates are kept within.
    const QRectF rect = m_windowRect.adjusted(-1, -1, 1, 1).intersected(kFarSquare);
    QLineF piece;
    if (ClipLine(start, along, rect, bothWays ? -HUGE_VAL : 0.0, HUGE_VAL, piece))
        AddLine(piece.p1(), piece.p2());
}

void CFxViewPainter::fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops,
                          const Traits& traits) {
    if (loops == 0 || !UsePen(traits))
        return;
    size_t total = 0;
    for (OdUInt32 i = 0; i < loops; ++i)
        total += counts[i];
    if (!Take(total))
        return;
    m_filling = true;
    m_fillMasks = traits.color == OdGiSubEntityTraits::kColorBackground;
    for (OdUInt32 i = 0; i < loops; points += counts[i], ++i)
        AddFillLoop(points, counts[i]);
    EndFill();
}

void CFxViewPainter::AddFillLoop(const OdGePoint3d* points, OdUInt32 count) {
    if (count == 0)
        return;
    m_points.resize(count);
    bool allNear = true;
    for (OdUInt32 i = 0; i < count; ++i) {
        m_points[i] = ToScreen(points[i]);
        allNear = allNear && IsNear(m_points[i]);
    }
    if (!allNear)
        ClipLoopFar(m_points);
    if (m_points.empty())
        return;
    m_fillPath.moveTo(m_points[0]);
    for (size_t i = 1; i < m_points.size(); ++i)
        m_fillPath.lineTo(m_points[i]);
    m_fillPath.closeSubpath();
}

void CFxViewPainter::EndFill() {
    m_filling = false;
    if (m_fillPath.isEmpty())
        return;
    if (m_fillMasks) {
        Flush();
        m_fillMasks = false;
    }
    // The outline is drawn with the fill, so that an area smaller than a pixel still shows; a
    // highlighted area is shaded rather than filled, so that what lies under it shows through.
    m_fillPath.setFillRule(Qt::OddEvenFill);
    m_painter->setPen(m_batch->pen);
    m_painter->setBrush(QBrush(m_batch->pen.color(), m_dashed ? Qt::Dense5Pattern : Qt::SolidPattern));
    m_painter->drawPath(m_fillPath);
    m_painter->setBrush(Qt::NoBrush);
    m_fillPath.clear();
}

void CFxViewPainter::arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                         const OdGeVector3d& startVector, double sweep, const Traits& traits) {
    if (!UsePen(traits) || !(radius > 0.0) || !std::isfinite(radius))
        return;
    m_world.clear();
    CFxPaintCache::ArcPoints(center, radius, normal, startVector, sweep, m_arcPixel, m_world);
    Stroke(m_world.data(), OdUInt32(m_world.size()));
}

void CFxViewPainter::text(const OdGePoint3d& position, const OdGeVector3d& direction,
                          const OdGeVector3d& normal, double height, double widthFactor, double oblique,
                          const OdString& msg, const Traits& traits) {
    // Drawn once (a tracker's text): its layout is not kept.
    if (!UsePen(traits) || !Take(kTextWork))
        return;
    CFxPaintCache::TextLayout layout;
    PaintText({position, direction, normal, height, widthFactor, oblique, msg, nullptr}, layout, traits);
}

void CFxViewPainter::AddBaseline(QPointF start, const QPointF& length) {
    QPointF end = start + length;
    if ((IsNear(start) && IsNear(end)) || ClipFar(start, end))
        AddLine(start, end);
}

void CFxViewPainter::PaintText(const CFxPaintCache::Text& t, CFxPaintCache::TextLayout& layout,
                               const Traits& traits) {
    if (t.message.isEmpty() || !UsePen(traits) || !(t.height > 0.0))
        return;
    // The glyphs go into the text's frame, whose outline is the text's box and pick shape too.
    const OdGiTextFrame frame =
        odGiTextFrame(t.position, t.direction, t.normal, t.height, t.widthFactor, t.oblique);
    const QPointF origin = ToScreen(frame.origin);
    const QPointF along = ToScreen(frame.origin + frame.along) - origin;
    const QPointF upward = ToScreen(frame.origin + frame.up) - origin;
    // How high the letters stand on the screen, across their baseline.
    const double alongPixels = std::hypot(along.x(), along.y());
    const double pixels = std::fabs(along.x() * upward.y() - along.y() * upward.x()) / alongPixels;
    // A long text may begin far outside the window and still show letters in it.
    const bool windowed = t.message.getLength() > kWholeTextLength;
    if ((!IsNear(origin) && !windowed) || !(pixels > 0.0) || pixels > kFarLimit)
        return;
    // Text under two pixels high shows as the line of its baseline.
    if (pixels < 2.0 && t.width >= 0.0) {
        AddBaseline(origin, along * t.width);
        return;
    }
    if (!layout.measured)
        Measure(t.message, traits.font, layout);
    t.width = layout.width;
    if (pixels < 2.0) {
        AddBaseline(origin, along * layout.width);
        return;
    }
    if (windowed) {
        PaintTextWindow(t, layout, traits.font, origin, along, upward);
        return;
    }
    if (!layout.shaped)
        Shape(t.message, traits.font, layout);
    // The painter's transform for the text is made at once and put back after it: saving and
    // restoring the painter's whole state for every text costs more than drawing it.
    m_painter->setPen(m_batch->pen);
    m_painter->setFont(layout.font);
    m_fontChanged = true;
    // The frame's units are letter heights: the glyphs, drawn 100 pixels high and down the
    // screen, are scaled to their capitals' height up the frame and to the font's advances
    // along it (the font the text is measured with, which a shape font is drawn at).
    const QTransform base = m_painter->transform();
    QTransform m = QTransform(along.x(), along.y(), upward.x(), upward.y(), origin.x(), origin.y()) * base;
    const double across = layout.advance > 0.0 ? std::max(layout.width, 0.01) / layout.advance : 0.01;
    m.scale(across, -1.0 / layout.capitals);
    m_painter->setTransform(m);
    // The glyphs are placed for the painter's scale and turn; a pan only moves them.
    if (layout.pixelSize != m_pixelSize) {
        layout.glyphs.prepare(m, layout.font);
        layout.pixelSize = m_pixelSize;
        ++layout.layouts;
    }
    m_painter->drawStaticText(QPointF(0.0, -layout.ascent), layout.glyphs);
    m_painter->setTransform(base);
}

namespace {

double Advance(const OdFont* font, char16_t c) {
    return font ? font->advance(c) : 1.0;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Where the character at the index begins along the baseline, from the mark before it.
double PenAt(const CFxPaintCache::TextLayout& layout, const OdFont* font, const std::u16string& text,
             size_t index) {
    const size_t step = CFxPaintCache::TextLayout::kChunk;
    const size_t mark = std::min(index / step, layout.marks.size() - 1);
    double pen = layout.marks[mark];
    for (size_t i = mark * step; i < index && i < text.size(); ++i)
        pen += Advance(font, text[i]);
    return pen;
}

// The index of the character whose advance holds the place along the baseline: 0 before the
// text, its length past it.
size_t CharacterAt(const CFxPaintCache::TextLayout& layout, const OdFont* font, const std::u16string& text,
                   double along) {
    if (!(along > 0.0))
        return 0;
    const auto after = std::upper_bound(layout.marks.begin(), layout.marks.end(), along);
    const size_t mark = after == layout.marks.begin() ? 0 : size_t(after - layout.marks.begin()) - 1;
    size_t i = mark * CFxPaintCache::TextLayout::kChunk;
    double pen = layout.marks[mark];
    for (; i < text.size(); ++i) {
        const double next = pen + Advance(font, text[i]);
        if (next > along)
            break;
        pen = next;
    }
    return i;
}

// How high the first line of the characters stands above its baseline in the font.
double LineAscent(const QString& characters, const QFont& font) {
    QTextLayout line(characters, font);
    line.beginLayout();
    QTextLine first = line.createLine();
    if (first.isValid())
        first.setLeadingIncluded(true);
    line.endLayout();
    return first.isValid() ? first.ascent() : QFontMetricsF(font).ascent();
}

} // namespace

void CFxViewPainter::Measure(const OdString& message, const OdFont* textFont,
                             CFxPaintCache::TextLayout& layout) {
    layout.measured = true;
    if (message.getLength() <= kWholeTextLength) {
        layout.width = odFontTextWidth(textFont, message);
        return;
    }
    // One walk over the text notes where every so many characters begin, so that the window of
    // characters a view shows is found without walking the text again.
    const std::u16string& text = message.str();
    const size_t step = CFxPaintCache::TextLayout::kChunk;
    layout.marks.clear();
    layout.marks.reserve(text.size() / step + 1);
    double pen = 0.0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i % step == 0)
            layout.marks.push_back(pen);
        pen += Advance(textFont, text[i]);
    }
    layout.width = pen;
}

bool CFxViewPainter::SeenAlong(const QPointF& origin, const QPointF& along, const QPointF& upward,
                               double& from, double& to) const {
    // The painted part of the window in the painter's coordinates, before its own transform.
    QRectF rect = m_windowRect;
    if (const QPaintDevice* device = m_painter->device()) {
        bool invertible = false;
        const QTransform toLogical = m_painter->combinedTransform().inverted(&invertible);
        if (invertible)
            rect = rect.intersected(toLogical.mapRect(QRectF(0, 0, device->width(), device->height())));
    }
    if (m_painter->hasClipping())
        rect = rect.intersected(m_painter->clipBoundingRect());
    if (rect.isEmpty())
        return false;
    // Each corner in the text's frame: along the baseline and up the letters, in letter heights.
    const double det = along.x() * upward.y() - along.y() * upward.x();
    if (!(std::fabs(det) > 0.0))
        return false;
    double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
    for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        const QPointF d = corner - origin;
        const double frame[2] = {(d.x() * upward.y() - d.y() * upward.x()) / det,
                                 (along.x() * d.y() - along.y() * d.x()) / det};
        for (int k = 0; k < 2; ++k) {
            low[k] = std::min(low[k], frame[k]);
            high[k] = std::max(high[k], frame[k]);
        }
    }
    // Letters stand from below the baseline to above their capitals: a band the window misses
    // shows nothing of them.
    if (high[1] < -kGlyphReach || low[1] > 1.0 + kGlyphReach)
        return false;
    from = low[0] - kGlyphReach;
    to = high[0] + kGlyphReach;
    return true;
}

void CFxViewPainter::PaintTextWindow(const CFxPaintCache::Text& t, CFxPaintCache::TextLayout& layout,
                                     const OdFont* textFont, const QPointF& origin, const QPointF& along,
                                     const QPointF& upward) {
    double from = 0.0, to = 0.0;
    if (!SeenAlong(origin, along, upward, from, to) || to < 0.0 || from > layout.width)
        return;
    const std::u16string& text = t.message.str();
    const size_t chunk = CFxPaintCache::TextLayout::kChunk;
    const size_t first = CharacterAt(layout, textFont, text, from) / chunk;
    const size_t last = std::min(text.size() - 1, CharacterAt(layout, textFont, text, to)) / chunk;
    if (!(layout.capitals > 0.0))
        MakeFont(textFont, layout);
    // Chunks far from those seen go; those seen and not yet laid out are made.
    const size_t seen = last - first + 1;
    auto& chunks = layout.chunks;
    chunks.erase(std::remove_if(chunks.begin(), chunks.end(),
                                [&](const CFxPaintCache::TextLayout::Chunk& c) {
                                    return c.index + 2 * seen < first || c.index > last + 2 * seen;
                                }),
                 chunks.end());
    m_painter->setPen(m_batch->pen);
    m_painter->setFont(layout.font);
    m_fontChanged = true;
    const QTransform base = m_painter->transform();
    const QTransform frame =
        QTransform(along.x(), along.y(), upward.x(), upward.y(), origin.x(), origin.y()) * base;
    for (size_t index = first; index <= last; ++index) {
        auto found =
            std::find_if(chunks.begin(), chunks.end(),
                         [&](const CFxPaintCache::TextLayout::Chunk& c) { return c.index == index; });
        if (found == chunks.end()) {
            chunks.push_back(ChunkOf(text, textFont, layout, index));
            found = chunks.end() - 1;
        }
        CFxPaintCache::TextLayout::Chunk& c = *found;
        // As a whole text is drawn, from where the chunk begins along the baseline.
        QTransform m = frame;
        m.translate(c.start, 0.0);
        m.scale(c.advance > 0.0 ? std::max(c.width, 0.01) / c.advance : 0.01, -1.0 / layout.capitals);
        m_painter->setTransform(m);
        if (c.pixelSize != m_pixelSize) {
            c.glyphs.prepare(m, layout.font);
            c.pixelSize = m_pixelSize;
            ++layout.layouts;
        }
        m_painter->drawStaticText(QPointF(0.0, -c.ascent), c.glyphs);
    }
    m_painter->setTransform(base);
}

CFxPaintCache::TextLayout::Chunk CFxViewPainter::ChunkOf(const std::u16string& text, const OdFont* textFont,
                                                         const CFxPaintCache::TextLayout& layout,
                                                         size_t index) {
    const size_t size = CFxPaintCache::TextLayout::kChunk;
    size_t a = index * size, b = std::min(text.size(), a + size);
    // A pair of surrogates that a chunk's end would cut belongs to the chunk it begins in.
    if (a > 0 && a < text.size() && IsLowSurrogate(text[a]))
        ++a;
    if (b < text.size() && IsLowSurrogate(text[b]))
        ++b;
    CFxPaintCache::TextLayout::Chunk c;
    c.index = index;
    c.start = PenAt(layout, textFont, text, a);
    c.width = PenAt(layout, textFont, text, b) - c.start;
    const QString characters(reinterpret_cast<const QChar*>(text.data() + a), int(b - a));
    c.advance = QFontMetricsF(layout.font).horizontalAdvance(characters);
    c.ascent = LineAscent(characters, layout.font);
    c.glyphs.setTextFormat(Qt::PlainText);
    c.glyphs.setText(characters);
    return c;
}

void CFxViewPainter::MakeFont(const OdFont* textFont, CFxPaintCache::TextLayout& layout) {
    // A TrueType style draws in its own family; a shape font, and a text without a font, in the
    // face that paints fonts without glyphs (the painter's without one), at their widths.
    layout.font = m_font;
    OdString family = textFont ? textFont->typeface() : OdString();
    if (family.isEmpty())
        if (const OdFont* face = OdFontServices::instance().paintingFace())
            family = face->typeface();
    if (!family.isEmpty())
        layout.font.setFamily(QString::fromStdString(family.toUtf8()));
    layout.font.setPixelSize(100);
    const QFontMetricsF metrics(layout.font);
    // A face that tells no capital height has its capitals at about 70 % of its ascent, as the
    // fonts texts are measured with take it.
    layout.capitals = metrics.capHeight() > 0.0 ? metrics.capHeight() : 0.7 * metrics.ascent();
    if (!(layout.capitals > 0.0))
        layout.capitals = 100.0;
}

void CFxViewPainter::Shape(const OdString& message, const OdFont* textFont,
                           CFxPaintCache::TextLayout& layout) {
    MakeFont(textFont, layout);
    layout.characters = QString::fromStdString(message.toUtf8());
    layout.advance = QFontMetricsF(layout.font).horizontalAdvance(layout.characters);
    // The static text puts its first line's top at the point given; the line's ascent takes the
    // baseline back to the text's position.
    layout.ascent = LineAscent(layout.characters, layout.font);
    layout.glyphs.setTextFormat(Qt::PlainText);
    layout.glyphs.setText(layout.characters);
    layout.shaped = true;
}
