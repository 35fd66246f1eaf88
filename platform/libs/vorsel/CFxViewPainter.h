#pragma once
// Paints what entities draw into a geometry sink onto a QPainter through one view: world points
// go to window pixels, colours come by index, by layer or by block, and what lies on a layer
// that is off or frozen is left out. Line types are drawn solid. Lines and points are gathered per
// pen (one per colour, plain or dashed) and drawn together; texts and filled areas are drawn as
// they come.

#include "CFxPaintCache.h"
#include "OdGiGeometrySink.h"
#include "OdGiSinkWorldDraw.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <unordered_map>
#include <vector>

class CFxView;
class OdFont;
class OdDbEntity;
class QPainter;

class CFxViewPainter : public OdGiGeometrySink {
public:
    // The painter's clipping and transform are the caller's; foreground is the colour of index 7.
    CFxViewPainter(QPainter* painter, const CFxView* view, const QColor& foreground);
    // Draws what is still gathered.
    ~CFxViewPainter() override;

    // Draws one entity and what it nests (gathered with the rest until Flush).
    void DrawEntity(const OdDbEntity* entity);
    // Draws transient geometry (a tracker's drawable) the same way.
    void DrawDrawable(const OdGiDrawable* drawable);
    // Draws what an entity drew before, as the paint cache keeps it.
    void Replay(const CFxPaintCache& cache, const CFxPaintCache::Recording& recording);
    // The view's mapping and a rectangle of the window, to cull extents against.
    CFxPaintCache::Window GetWindow(const QRectF& rect) const;
    // Draws the gathered lines and points now.
    void Flush();
    // Highlighted geometry is drawn with dashed lines.
    void SetDashed(bool dashed);
    // The colour of an index of the standard 256-colour table (1 to 255; 7 is the foreground).
    static QColor IndexColor(int index, const QColor& foreground);

    ODGI_DECLARE_SINK_CALLS

private:
    struct LayerLook {
        bool visible = true;
        int color = 7;
    };
    const LayerLook& Layer(OdDbStub* layer);
    // Picks the pen for the traits; false when the primitive is not drawn.
    bool UsePen(const Traits& traits);
    QPointF ToScreen(const OdGePoint3d& p) const {
        return QPointF(m_m[0][0] * p.x + m_m[0][1] * p.y + m_m[0][2] * p.z + m_m[0][3],
                       m_m[1][0] * p.x + m_m[1][1] * p.y + m_m[1][2] * p.z + m_m[1][3]);
    }
    // Paints a text with the layout kept for it, making what the layout lacks.
    void PaintText(const CFxPaintCache::Text& text, CFxPaintCache::TextLayout& layout, const Traits& traits);
    // Makes the text's font (the style's family, or the painter's, at the 100 pixels texts are
    // drawn with before they are scaled), its characters and the measures of its glyphs.
    void Shape(const OdString& message, const OdFont* textFont, CFxPaintCache::TextLayout& layout);
    // Draws window points with the pen picked last; `allNear` tells that none needs clipping.
    void DrawPoints(const std::vector<QPointF>& points, bool allNear);
    // Draws a polyline in world points with the pen picked last.
    void Stroke(const OdGePoint3d* points, OdUInt32 count);
    // A filled area is gathered loop by loop into one path, which is drawn when the area ends.
    void AddFillLoop(const OdGePoint3d* points, OdUInt32 count);
    void EndFill();

    QPainter* m_painter;
    const CFxView* m_view;
    QColor m_foreground;
    double m_m[2][4];
    double m_pixelSize;
    // The painter's font as it came: texts are shaped from it, and it is put back at the end.
    QFont m_font;
    bool m_fontChanged = false;
    std::unordered_map<OdDbStub*, LayerLook> m_layers;
    const LayerLook* m_look = nullptr; // of m_lookLayer
    OdDbStub* m_lookLayer = nullptr;
    bool m_dashed = false;
    // Reused for every entity and primitive, so that painting allocates little.
    OdGiSinkWorldDraw m_draw;
    std::vector<QPointF> m_points;
    std::vector<OdGePoint3d> m_world;
    // The filled area being gathered, drawn with the pen picked for it.
    QPainterPath m_fillPath;
    bool m_filling = false;

    // What is gathered for one pen, drawn kBatch lines at a time at most.
    struct Batch {
        QPen pen;
        std::vector<QLineF> lines;
        std::vector<QPointF> points;
        bool pending = false; // listed in m_pending
    };
    static constexpr size_t kBatch = 4096;
    static constexpr int kPens = 2 * 257; // colour indices 0 to 256, plain and dashed
    void AddLine(const QPointF& a, const QPointF& b) {
        m_batch->lines.emplace_back(a, b);
        // Batches stay small enough to be reused without growing.
        if (m_batch->lines.size() == kBatch)
            DrawBatch(*m_batch);
    }
    void DrawBatch(Batch& batch);
    std::vector<Batch> m_batches;
    int m_batchOf[kPens];
    Batch* m_batch = nullptr; // of the pen picked last
    // The traits that pen was picked for: a line with the same goes to the batch at once.
    static constexpr OdUInt16 kNoColor = 0xFFFF;
    OdDbStub* m_lastLayer = nullptr;
    OdUInt16 m_lastColor = kNoColor;
    std::vector<int> m_pending; // pens with something gathered
};
