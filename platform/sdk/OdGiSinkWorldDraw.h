#pragma once
// Draws drawables into a geometry sink: keeps the stack of model transforms, brings every
// primitive to world coordinates, and gives nested drawables (the entities of a block) the traits
// of their own: colour ByBlock takes the colour of what nests them, and layer "0" its layer.
// Nesting is limited, so that a block that contains itself ends.

#include "OdGiDrawable.h"
#include "OdGiGeometrySink.h"
#include "OdGiWorldDraw.h"

#include <vector>

class OdGiSinkWorldDraw : public OdGiWorldDraw, public OdGiWorldGeometry, public OdGiDrawableTraits {
public:
    // How deep drawables may nest inside each other.
    static const int kMaxNesting = 16;

    explicit OdGiSinkWorldDraw(OdGiGeometrySink* sink);

    // Draws one drawable (with its traits) and everything it nests.
    void drawAll(const OdGiDrawable* drawable) { draw(drawable); }
    // Hidden drawables draw nothing unless asked for (their extents).
    void setDrawInvisible(bool draw) { m_drawInvisible = draw; }
    const OdGeMatrix3d& modelToWorld() const { return m_xforms.back(); }
    int depth() const { return m_depth; }

    OdGiWorldGeometry& geometry() const override { return const_cast<OdGiSinkWorldDraw&>(*this); }
    OdGiSubEntityTraits& subEntityTraits() const override { return const_cast<OdGiSinkWorldDraw&>(*this); }

    void polyline(OdUInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal) override;
    void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
    void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                     const OdGeVector3d& startVector, double sweepAngle) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
              double height, double width, double oblique, const OdString& msg) override;
    void fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops) override;
    void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint, bool bothWays) override {
        const OdGeMatrix3d& m = modelToWorld();
        m_sink->ray(m * basePoint, m * throughPoint, bothWays, m_traits);
    }
    void pushModelTransform(const OdGeMatrix3d& xfm) override;
    void popModelTransform() override;
    void draw(const OdGiDrawable* drawable) override;
    bool takeReference(OdDbStub* block, const OdGeExtents3d& blockExtents, OdUInt64 size) override {
        return m_sink->reference(block, blockExtents, size, modelToWorld(), m_traits);
    }
    bool regenAbort() const override { return m_sink->aborted(); }
    double deviation() const override;
    void drewSimplified(OdGiSimplification what) override { m_sink->simplified(what); }
    void addWork(OdUInt64 units) override { m_sink->work(units); }
    // Pieces are the outermost drawable's: a block's entities draw from their first.
    OdUInt64 firstPiece() const override { return m_depth == 1 ? m_sink->firstPiece() : 0; }
    void beginPiece(OdUInt64 piece) override {
        if (m_depth == 1)
            m_sink->beginPiece(piece);
    }
    bool measuresOnly() const override { return m_sink->measuresOnly(); }

    void setColor(OdUInt16 colorIndex) override {
        m_traits.color = colorIndex;
        m_traits.trueColor = 0;
    }
    OdUInt16 color() const override { return m_traits.color; }
    void setTrueColor(OdUInt32 packed) override { m_traits.trueColor = packed; }
    OdUInt32 trueColor() const override { return m_traits.trueColor; }
    void setLayer(OdDbStub* layerId) override { m_traits.layer = layerId; }
    OdDbStub* layer() const override { return m_traits.layer; }
    void setLineType(OdDbStub* linetypeId) override { m_traits.linetype = linetypeId; }
    OdDbStub* lineType() const override { return m_traits.linetype; }
    void setTextFont(const OdFont* font) override { m_traits.font = font; }
    const OdFont* textFont() const override { return m_traits.font; }

private:
    // Whether the layer is layer "0"; the last answers are kept, as entities of a block share few
    // layers.
    bool isLayerZero(OdDbStub* layer);

    OdGiGeometrySink* m_sink;
    OdDbStub* m_layerZero = nullptr;
    OdDbStub* m_otherLayer = nullptr;
    std::vector<OdGeMatrix3d> m_xforms;
    OdGiGeometrySink::Traits m_traits;
    int m_depth = 0;
    bool m_drawInvisible = false;
};
