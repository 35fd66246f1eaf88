#pragma once
// The views of a drawing's current layout. The model layout has one view whose camera is the
// active viewport record ("*ACTIVE"); changes of that view are written back into the record.
// A sheet has its paper view and, for each viewport entity that is on, a model view through
// the viewport, clipped to the viewport's frame.

#include "CFxPaintCache.h"
#include "CFxPaintDeadline.h"
#include "CFxViewPainter.h"
#include "CFxView.h"
#include "FxDrawingGrid.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

class CFxGsModel;
class CFxViewPainter;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbLayout;
class OdDbViewport;
class QImage;
class QPainter;

class CFxLayoutViews : public CFxViewChangeSink {
public:
    // Builds the views again for the drawing's current layout and the window size. A null
    // drawing leaves no views. A sheet's views are kept while nothing of the drawing, the window's
    // size and the paper view changed: a sheet of a hundred thousand viewports is looked at by
    // every paint and every pointer event.
    void Update(OdDbDatabase* database, const QSize& size);
    void Clear();

    using Deadline = CFxPaintDeadline;
    static constexpr Deadline kNoDeadline{};

    // Paints every view within the painter's clip; the caller has filled the background.
    // Entities whose extents miss the clip are left out unless culling is off.
    void Paint(QPainter& painter, const QColor& foreground) const;
    // The same in parts, so that a large drawing leaves the window answering while it is drawn:
    // BeginPaint starts a picture, and each PaintSome goes on painting into it (the same picture,
    // the views unchanged) until the deadline; true once the picture is whole.
    void BeginPaint() const;
    bool PaintSome(QPainter& painter, const QColor& foreground, const Deadline& deadline) const;
    // Whether the last Paint left block references undrawn for the budget of the painter, and
    // how many levels of nesting it drew in full.
    bool LeftReferencesUndrawn() const { return m_undrawn; }
    // Whether the last Paint drew some entities as their outlines, past the picture's budget.
    bool DrewOutlines() const { return m_outlines; }
    // What the last Paint drew in a simpler form, as too costly in full (OdGiSimplification
    // flags).
    unsigned DrewSimplified() const { return m_simplified; }
    int GetDrawnReferenceDepth() const { return m_drawnDepth; }
    // After a pan of the one view of the model layout by whole pixels since `before` (the view
    // as the scene was painted), scrolls the scene and paints only the strips it uncovers; false
    // (the scene untouched) for any other change.
    bool PaintScrolled(QImage& scene, const CFxView& before, const QColor& background,
                       const QColor& foreground) const;
    // A picture of the drawing's current layout, black on white, its main view fitted to the
    // extents with a margin of 5%; the drawing's own view stays as it is.
    static QImage RenderFitted(OdDbDatabase* database, const QSize& size);
    // A picture of the current sheet's page as the page set-up lays it out: the picture is the
    // whole paper (GetPaperOutline), the printable area is dashed, and only what lies inside it
    // is drawn, paper space and what its viewports show. The picture should have the paper's
    // aspect. The model layout has no page: it is drawn fitted (RenderFitted).
    static QImage RenderPage(OdDbDatabase* database, const QSize& size);
    void SetCulling(bool cull) { m_cull = cull; }
    // The drawing grid the main view shows behind the drawing (off unless set: pictures for
    // plots and previews show none).
    void SetGrid(const FxDrawingGrid& grid) { m_grid = grid; }
    const FxDrawingGrid& GetGrid() const { return m_grid; }
    // Memory what entities drew may keep between paints; beyond it entities draw each time.
    void SetPaintMemoryCap(size_t bytes) { m_paintCache.SetMemoryCap(bytes); }
    const CFxPaintCache& GetPaintCache() const { return m_paintCache; }
    // The drawing is made again (REGEN): what the entities drew, and their measures, are dropped
    // and made again at the next paint.
    void Regenerate() { m_paintCache.Clear(); }

    const std::vector<std::unique_ptr<CFxView>>& GetViews() const { return m_views; }
    bool IsModelLayout() const { return m_model; }
    // The model view, or the paper view of a sheet.
    CFxView* GetMainView() const { return m_views.empty() ? nullptr : m_views.front().get(); }
    // The view worked in, which zooms and pans and takes the pointer's points: the main view, or
    // on a sheet the view through its active model viewport.
    CFxView* GetActiveView() const { return m_active < m_views.size() ? m_views[m_active].get() : nullptr; }
    // Whether model space is worked in through a viewport of the sheet.
    bool IsViewportActive() const { return m_active > 0 && m_active < m_views.size(); }
    // The frame of the active viewport drawn bold over the picture; nothing while the main view is
    // worked in.
    void PaintActiveFrame(QPainter& painter, const QColor& foreground) const;
    // The view under a window position: a sheet viewport before the paper view.
    CFxView* GetViewAt(int x, int y) const;

    // Zooms and pans of the active view; its camera is kept (StoreCamera).
    bool ZoomExtents(double marginFactor = 1.02);
    bool ZoomWindow(const OdGePoint3d& corner1, const OdGePoint3d& corner2);
    void ZoomAbout(double factor, int x, int y);
    void PanPixels(double dx, double dy);
    // Keeps the view's camera: the model view's in the active viewport record, the paper view's
    // for its sheet, a sheet viewport's view in its viewport. The drawing's changed mark (DBMOD)
    // stays as it was, a view change being no change of the drawing.
    void StoreCamera(const CFxView& view);
    void StoreModelCamera() {
        if (const CFxView* view = GetMainView())
            StoreCamera(*view);
    }
    // A bracketed change of the main or the active view (automation zooms) is kept like a zoom of
    // the window.
    void ViewChanged(CFxView& view) override;

    // The sheet of a layout in its paper space: the whole paper and the printable area inside
    // it, from the page set-up (paper size, margins, plot origin, rotation and scale) in the
    // layout's drawing units; a page set-up without a paper size gives the layout's limits as
    // the sheet, in millimetres in a metric drawing and in inches otherwise.
    struct PaperOutline {
        OdGeExtents3d paper;
        OdGeExtents3d printable;
        double millimetres = 1.0; // of paper per drawing unit
    };
    static PaperOutline GetPaperOutline(const OdDbLayout& layout);
    // The outline of the current sheet; invalid extents in the model layout.
    const PaperOutline& GetCurrentPaper() const { return m_paper; }

private:
    void BuildModel();
    void BuildSheet(const OdDbLayout& layout);
    // The view through the viewport, its frame where `toScreen` (the paper view's) puts it.
    void AddViewportView(const OdDbViewport& viewport, long number, const OdGeMatrix3d& toScreen);
    // What a sheet's views were built from: the drawing and its changes, the window's size, the
    // sheet and its paper view's camera.
    struct SheetKey {
        OdDbDatabase* database = nullptr;
        OdUInt64 changes = 0;
        QSize size;
        OdDbStub* layout = nullptr;
        OdDbStub* block = nullptr;
        std::vector<double> camera;
        bool operator==(const SheetKey& other) const;
    };
    SheetKey KeyOf(OdDbDatabase* database, const QSize& size) const;
    bool ZoomPaper(CFxView& view) const;
    void WriteModelCamera(const CFxView& view);
    static void WriteViewportCamera(const CFxView& view);
    void PaintPaper(QPainter& painter, const CFxView& view) const;
    // How far a picture painted in parts has got: the view, its step, the entities its window
    // shows, the next of them, those whose recordings hold block references, and how deep the
    // references are drawn.
    struct PaintJob {
        enum Step { kMeasuring, kListing, kRecording, kPlanning, kDrawing };
        size_t view = 0;
        Step step = kMeasuring;
        std::vector<OdUInt32> visible;
        size_t next = 0;
        CFxViewPainter::Resume resume; // where the next entity goes on
        std::vector<OdUInt32> withReferences;
        int depthLimit = 0;
        CFxViewPainter::Plan plan;
    };
    // Paints the views within the painter's clip until the deadline; true once all are painted.
    bool PaintViews(PaintJob& job, QPainter& painter, const QColor& foreground,
                    const Deadline& deadline) const;
    // The outline of the entity at that position of the view's space, standing for it past the
    // budget.
    void DrawOutline(CFxViewPainter& sink, const OdDbObjectId& id, OdUInt32 position) const;
    bool PaintView(PaintJob& job, const CFxView& view, const OdDbBlockTableRecord& block,
                   CFxViewPainter& sink, const CFxGsModel* model, double pixelSize, QPainter& painter,
                   const Deadline& deadline) const;

    OdDbDatabase* m_database = nullptr;
    QSize m_size;
    bool m_model = true;
    std::vector<std::unique_ptr<CFxView>> m_views;
    size_t m_active = 0; // the view worked in
    // The paper view keeps its camera while its sheet stays current.
    OdDbObjectId m_paperBlock;
    bool m_hasPaperCamera = false;
    CFxView m_paperCamera;
    SheetKey m_built; // of the sheet's views now built
    PaperOutline m_paper;
    // What the entities drew, kept between paints.
    mutable CFxPaintCache m_paintCache;
    bool m_cull = true;
    FxDrawingGrid m_grid;
    mutable bool m_undrawn = false;
    mutable bool m_outlines = false;
    // What the picture painted now may still take.
    mutable CFxPaintBudget m_budget;
    mutable unsigned m_simplified = 0;
    mutable int m_drawnDepth = 0;
    mutable PaintJob m_job;
};
