#pragma once
// Paints what entities draw into a geometry sink onto a QPainter through one view: world points
// go to window pixels, colours come by index, by layer or by block, and what lies on a layer
// that is off or frozen is left out. Line types are drawn solid. Lines are gathered while the pen
// stays the same and drawn together.

#include "CFxPaintCache.h"
#include "OdGiGeometrySink.h"
#include "OdGiSinkWorldDraw.h"

#include <QColor>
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

    // Draws one entity and what it nests.
    void DrawEntity(const OdDbEntity* entity);
    // Draws transient geometry (a tracker's drawable) the same way.
    void DrawDrawable(const OdGiDrawable* drawable);
    // Draws what an entity drew before, as the paint cache keeps it.
    void Replay(const CFxPaintCache::Entry& entry);
    // Whether world extents, seen through the view, touch the rectangle of the window.
    bool Touches(const OdGeExtents3d& extents, const QRectF& window) const;
    // Draws the gathered lines now.
    void Flush();
    // Highlighted geometry is drawn with dashed lines.
    void SetDashed(bool dashed);
    // The colour of an index of the standard 256-colour table (1 to 255; 7 is the foreground).
    static QColor IndexColor(int index, const QColor& foreground);

    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& traits) override;
    void arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
             const OdGeVector3d& startVector, double sweep, const Traits& traits) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& normal,
              double height, double widthFactor, double oblique, const OdString& msg,
              const Traits& traits) override;

private:
    struct LayerLook {
        bool visible = true;
        int color = 7;
    };
    const LayerLook& Layer(OdDbStub* layer);
    // Sets the pen for the traits; false when the primitive is not drawn.
    bool UsePen(const Traits& traits);
    QPointF ToScreen(const OdGePoint3d& world) const;
    // Paints a text with the layout kept for it, making what the layout lacks.
    void PaintText(const CFxPaintCache::Text& text, CFxPaintCache::TextLayout& layout, const Traits& traits);
    // Makes the text's font (the style's family, or the painter's, at the 100 pixels texts are
    // drawn with before they are scaled), its characters and the measures of its glyphs.
    void Shape(const OdString& message, const OdFont* textFont, CFxPaintCache::TextLayout& layout);
    void DrawPoints(const std::vector<QPointF>& points);

    QPainter* m_painter;
    const CFxView* m_view;
    QColor m_foreground;
    double m_m[2][4];
    double m_pixelSize;
    std::unordered_map<OdDbStub*, LayerLook> m_layers;
    int m_penColor = -1;
    bool m_dashed = false;
    // Reused for every entity and primitive, so that painting allocates little.
    OdGiSinkWorldDraw m_draw;
    std::vector<QPointF> m_points;
    std::vector<OdGePoint3d> m_world;
    // Lines gathered for the current pen, drawn kBatch at a time at most.
    static constexpr size_t kBatch = 1024;
    void AddLine(const QPointF& a, const QPointF& b);
    std::vector<QLineF> m_lines;
};
