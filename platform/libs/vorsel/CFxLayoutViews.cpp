#include "CFxLayoutViews.h"

#include "CFxDatabase.h"
#include "CFxGsModel.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

#include "CFxViewPainter.h"
#include "FxViewGrid.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLayout.h"
#include "OdDbObjectIterator.h"
#include "OdDbSymbolTable.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdError.h"
#include "OdGiSinkWorldDraw.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace {

OdDbViewportTableRecordPtr ActiveRecord(OdDbDatabase* database, OdDb::OpenMode mode) {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(database->getViewportTableId().openObject());
    if (table.isNull())
        return OdDbViewportTableRecordPtr();
    OdDbObjectId id = table->getAt(OdString("*ACTIVE"));
    return OdDbViewportTableRecord::cast(id.openObject(mode));
}

// Sets a view to look at target + centre (in the camera's eye plane, turned by the view twist)
// with the field height, and a width that follows the window's aspect.
void LookThrough(CFxView& view, const OdGePoint3d& target, const OdGeVector3d& direction,
                 const OdGePoint2d& centre, double height, double aspect, double twist = 0.0) {
    view.SetCamera(target, direction, CFxView::TwistedUp(direction, twist), height * aspect, height);
    view.Pan(OdGeVector3d(centre.x, centre.y, 0.0));
}

double Aspect(const QRect& rect) {
    return rect.width() > 0 && rect.height() > 0 ? double(rect.width()) / rect.height() : 4.0 / 3.0;
}

// Page set-up lengths are millimetres; a sheet in inches divides them.
double PaperUnit(const OdDbPlotSettings& settings) {
    return settings.getPlotPaperUnits() == 0 ? 25.4 : 1.0;
}

// Paper units per drawing unit: the set-up's standard scale when it uses one (flag 16), else its
// custom scale. A scale that cannot be used counts as 1:1.
double PlotScale(const OdDbPlotSettings& settings) {
    constexpr OdInt16 kUseStandardScale = 16;
    const double scale = (settings.getPlotLayoutFlags() & kUseStandardScale)
                             ? settings.getStdScale()
                             : settings.getScaleNumerator() / settings.getScaleDenominator();
    return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

} // namespace

CFxLayoutViews::PaperOutline CFxLayoutViews::GetPaperOutline(const OdDbLayout& layout) {
    PaperOutline outline;
    // Millimetres of paper per drawing unit.
    const double unit = PaperUnit(layout) * PlotScale(layout);
    double width = layout.getPaperWidth() / unit, height = layout.getPaperHeight() / unit;
    if (!(width > 0.0 && height > 0.0 && std::isfinite(width) && std::isfinite(height))) {
        const OdGePoint2d a = layout.getLimMin(), b = layout.getLimMax();
        outline.paper = OdGeExtents3d(OdGePoint3d(a.x, a.y, 0.0), OdGePoint3d(b.x, b.y, 0.0));
        outline.printable = outline.paper;
        const OdDbDatabase* database = layout.database();
        outline.millimetres = database && database->getMEASUREMENT() == 1 ? 1.0 : 25.4;
        return outline;
    }
    outline.millimetres = unit;
    // Margins of the media (left, bottom, right, top) turn with the plot: a quarter turn
    // anticlockwise brings the media's top edge to the sheet's left.
    double m[4] = {layout.getLeftMargin() / unit, layout.getBottomMargin() / unit,
                   layout.getRightMargin() / unit, layout.getTopMargin() / unit};
    const int turns = layout.getPlotRotation() & 3;
    if (turns % 2)
        std::swap(width, height);
    double sheet[4];
    for (int side = 0; side < 4; ++side)
        sheet[side] = std::max(0.0, m[(side + 3 * turns) % 4]);
    // The plot origin is where the paper-space origin lands from the printable area's lower
    // left corner.
    const OdGePoint3d corner(-layout.getPlotOriginX() / unit - sheet[0],
                             -layout.getPlotOriginY() / unit - sheet[1], 0.0);
    outline.paper = OdGeExtents3d(corner, corner + OdGeVector3d(width, height, 0.0));
    const OdGePoint3d low = corner + OdGeVector3d(sheet[0], sheet[1], 0.0);
    const OdGePoint3d high = corner + OdGeVector3d(width - sheet[2], height - sheet[3], 0.0);
    if (low.x < high.x && low.y < high.y)
        outline.printable = OdGeExtents3d(low, high);
    return outline;
}

void CFxLayoutViews::Clear() {
    m_views.clear();
    m_active = 0;
    m_database = nullptr;
}

bool CFxLayoutViews::SheetKey::operator==(const SheetKey& other) const {
    return database == other.database && changes == other.changes && size == other.size &&
           layout == other.layout && block == other.block && camera == other.camera;
}

CFxLayoutViews::SheetKey CFxLayoutViews::KeyOf(OdDbDatabase* database, const QSize& size) const {
    SheetKey key;
    key.database = database;
    key.size = size;
    if (!database || m_model || !m_hasPaperCamera || m_views.empty())
        return key;
    key.changes = database->changeVersion();
    key.layout = database->currentLayoutId().stub();
    key.block = m_paperBlock.stub();
    const auto camera = m_paperCamera.CameraKey();
    key.camera.assign(camera.begin(), camera.end());
    return key;
}

void CFxLayoutViews::Update(OdDbDatabase* database, const QSize& size) {
    // A sheet's views as they were built last, when nothing they were built from changed.
    if (!m_model && m_built.database && KeyOf(database, size) == m_built)
        return;
    // Views are built afresh and copied into the ones that exist, so that a view handed out
    // before stays valid while the layout keeps that many views.
    std::vector<std::unique_ptr<CFxView>> kept;
    kept.swap(m_views);
    m_active = 0;
    if (database != m_database)
        m_hasPaperCamera = false;
    m_database = database;
    m_size = size;
    m_paper = PaperOutline();
    if (database) {
        OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
        OdDbObjectId blockId =
            layout.isNull() ? database->getModelSpaceId() : layout->getBlockTableRecordId();
        m_model = blockId == database->getModelSpaceId() || blockId.isNull();
        if (!m_model)
            m_paper = GetPaperOutline(*layout);
        if (m_model)
            BuildModel();
        else
            BuildSheet(*layout);
    }
    for (auto& view : m_views)
        view->SetViewChangeSink(this);
    for (size_t i = 0; i < m_views.size() && i < kept.size(); ++i) {
        *kept[i] = *m_views[i];
        m_views[i] = std::move(kept[i]);
    }
    m_built = KeyOf(database, size);
}

void CFxLayoutViews::BuildModel() {
    auto view = std::make_unique<CFxView>();
    view->SetScreenRect(QRect(QPoint(0, 0), m_size));
    view->SetContent(m_database, m_database->getModelSpaceId());
    view->SetActive(true);
    if (OdDbViewportTableRecordPtr record = ActiveRecord(m_database, OdDb::kForRead)) {
        view->SetViewportObjectId(record->objectId());
        LookThrough(*view, record->target(), record->viewDirection(), record->centerPoint(), record->height(),
                    Aspect(view->GetScreenRect()));
    }
    m_views.push_back(std::move(view));
}

void CFxLayoutViews::BuildSheet(const OdDbLayout& layout) {
    const OdDbObjectId blockId = layout.getBlockTableRecordId();
    auto paper = std::make_unique<CFxView>();
    const QRect rect(QPoint(0, 0), m_size);
    if (m_hasPaperCamera && m_paperBlock == blockId) {
        *paper = m_paperCamera;
    } else {
        paper->SetScreenRect(rect);
        paper->SetContent(m_database, blockId);
        OdGeExtents3d box;
        if (paper->GetExtents(box))
            paper->ZoomExtents(box, 1.02);
        else
            ZoomPaper(*paper);
        m_paperBlock = blockId;
        m_hasPaperCamera = true;
    }
    paper->SetScreenRect(rect);
    paper->SetContent(m_database, blockId);
    paper->SetPaperSpace(true);
    paper->SetViewportNumber(1);
    m_paperCamera = *paper;
    m_views.push_back(std::move(paper));

    const OdGeMatrix3d toScreen = m_views.front()->worldToScreen();
    layout.visitModelViewports([&](const OdDbViewport& viewport, long number) {
        AddViewportView(viewport, number, toScreen);
        return true;
    });
    // The active model viewport, when its frame shows, is worked in; else the paper.
    const OdDbObjectId active = layout.activeModelViewport();
    for (size_t i = 1; i < m_views.size() && !active.isNull(); ++i)
        if (m_views[i]->GetViewportObjectId() == active)
            m_active = i;
    m_views[m_active]->SetActive(true);
}

void CFxLayoutViews::AddViewportView(const OdDbViewport& viewport, long number,
                                     const OdGeMatrix3d& toScreen) {
    const OdGePoint3d c = viewport.centerPoint();
    const double w = viewport.width() / 2.0, h = viewport.height() / 2.0;
    const OdGePoint3d a = toScreen * OdGePoint3d(c.x - w, c.y + h, c.z);
    const OdGePoint3d b = toScreen * OdGePoint3d(c.x + w, c.y - h, c.z);
    const QRect frame = QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized().toAlignedRect();
    if (frame.isEmpty())
        return;
    auto view = std::make_unique<CFxView>();
    view->SetScreenRect(frame);
    view->SetContent(m_database, m_database->getModelSpaceId());
    view->SetViewportNumber(number);
    view->SetViewportObjectId(viewport.objectId());
    const double aspect = viewport.height() > 0.0 ? viewport.width() / viewport.height() : Aspect(frame);
    LookThrough(*view, viewport.viewTarget(), viewport.viewDirection(), viewport.viewCenter(),
                viewport.viewHeight(), aspect, viewport.twistAngle());
    m_views.push_back(std::move(view));
}

// A sheet with nothing on it shows the whole paper, with a small margin.
bool CFxLayoutViews::ZoomPaper(CFxView& view) const {
    if (!m_paper.paper.isValidExtents())
        return false;
    OdGeExtents3d box = m_paper.paper;
    return view.ZoomExtents(box.transformBy(view.worldToEye()), 1.05);
}

void CFxLayoutViews::PaintPaper(QPainter& painter, const CFxView& view) const {
    auto screenRect = [&view](const OdGeExtents3d& box) {
        const OdGePoint3d a = view.WorldToScreen(box.minPoint());
        const OdGePoint3d b = view.WorldToScreen(box.maxPoint());
        return QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
    };
    if (!m_paper.paper.isValidExtents())
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QPen pen(Qt::white, 0);
    painter.setPen(pen);
    painter.drawRect(screenRect(m_paper.paper));
    const OdGeExtents3d& inside = m_paper.printable;
    const bool wholePaper = inside.minPoint().isEqualTo(m_paper.paper.minPoint()) &&
                            inside.maxPoint().isEqualTo(m_paper.paper.maxPoint());
    if (inside.isValidExtents() && !wholePaper) {
        pen.setStyle(Qt::DashLine);
        pen.setColor(Qt::gray);
        painter.setPen(pen);
        painter.drawRect(screenRect(m_paper.printable));
    }
    painter.restore();
}

void CFxLayoutViews::PaintActiveFrame(QPainter& painter, const QColor& foreground) const {
    if (!IsViewportActive())
        return;
    painter.save();
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(foreground, 3));
    painter.drawRect(QRectF(GetActiveView()->GetScreenRect()).adjusted(-0.5, -0.5, -0.5, -0.5));
    painter.restore();
}

CFxView* CFxLayoutViews::GetViewAt(int x, int y) const {
    for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
        if ((*it)->IsPointInView(x, y))
            return it->get();
    return nullptr;
}

QImage CFxLayoutViews::RenderFitted(OdDbDatabase* database, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    CFxLayoutViews views;
    views.Update(database, size);
    CFxView* view = views.GetMainView();
    OdGeExtents3d box;
    if (view && view->GetExtents(box))
        view->ZoomExtents(box, 1.05);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        views.Paint(painter, Qt::black);
    }
    return image;
}

QImage CFxLayoutViews::RenderPage(OdDbDatabase* database, const QSize& size) {
    CFxLayoutViews views;
    views.Update(database, size);
    CFxView* paper = views.GetMainView();
    const PaperOutline outline = views.GetCurrentPaper();
    if (views.IsModelLayout() || !paper || !outline.paper.isValidExtents())
        return RenderFitted(database, size);
    // The paper fills the picture; the viewports are laid out again over the paper view's new
    // camera, which the views keep for their sheet.
    OdGeExtents3d box = outline.paper;
    paper->ZoomExtents(box.transformBy(paper->worldToEye()), 1.0);
    views.StoreModelCamera();
    views.Update(database, size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const OdGeExtents3d& printable = outline.printable.isValidExtents() ? outline.printable : outline.paper;
    const OdGePoint3d a = views.GetMainView()->WorldToScreen(printable.minPoint());
    const OdGePoint3d b = views.GetMainView()->WorldToScreen(printable.maxPoint());
    // A pixel more, so that the dashed outline of the printable area is drawn whole.
    painter.setClipRect(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized().adjusted(-1, -1, 1, 1));
    views.Paint(painter, Qt::black);
    return image;
}

void CFxLayoutViews::Paint(QPainter& painter, const QColor& foreground) const {
    BeginPaint();
    PaintSome(painter, foreground, kNoDeadline);
}

void CFxLayoutViews::BeginPaint() const {
    m_paintCache.BeginPaint(true);
    m_budget.BeginPicture();
    m_undrawn = false;
    m_outlines = false;
    m_simplified = 0;
    m_drawnDepth = OdGiSinkWorldDraw::kMaxNesting + 1;
    // The list of what the window shows is kept from one picture to the next: a repaint of an
    // unchanged view uses it again, and one of many entities does not grow it again.
    PaintJob job;
    job.visible.swap(m_job.visible);
    m_job = std::move(job);
}

bool CFxLayoutViews::PaintSome(QPainter& painter, const QColor& foreground, const Deadline& deadline) const {
    m_budget.BeginPart(deadline);
    m_paintCache.SetBudget(&m_budget);
    const bool whole = PaintViews(m_job, painter, foreground, deadline);
    m_paintCache.SetBudget(nullptr);
    return whole;
}

// One view after the other, each in steps: the entities changed since the last paint are
// measured, those the window shows are listed (and the paper drawn), then what they draw is
// recorded, so that the block references among them can be planned before any is drawn, then
// they are drawn. Each step counts against the picture's budget and stops where its part ends,
// also inside an entity or a block's replay, and goes on from there at the next call.
bool CFxLayoutViews::PaintViews(PaintJob& job, QPainter& painter, const QColor& foreground,
                                const Deadline& deadline) const {
    // Highlighted entities (selected ones) are drawn dashed.
    auto* database = dynamic_cast<CFxDatabase*>(m_database);
    const CFxGsModel* model = database ? database->GetGsModel() : nullptr;
    if (model && !model->HasHighlights())
        model = nullptr;
    for (; job.view < m_views.size(); ++job.view, job.step = PaintJob::kMeasuring) {
        const CFxView& view = *m_views[job.view];
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(view.GetBlockId().openObject());
        if (block.isNull())
            continue;
        painter.save();
        // Within what the caller clips to (a strip uncovered by a pan), the view's own frame.
        painter.setClipRect(view.GetScreenRect(), Qt::IntersectClip);
        CFxViewPainter sink(&painter, &view, foreground);
        // Without culling the window reaches as far as window coordinates go.
        const QRectF window = m_cull ? painter.clipBoundingRect() : QRectF(-1e300, -1e300, 2e300, 2e300);
        sink.SetWindow(window);
        sink.SetCache(&m_paintCache);
        sink.SetBudget(&m_budget);
        const double pixelSize = view.GetPixelSize();
        const bool finished = PaintView(job, view, *block, sink, model, pixelSize, painter, deadline);
        sink.Flush();
        m_simplified |= sink.DrewSimplified() | m_paintCache.TakeSimplified();
        m_outlines = m_outlines || sink.LeftOverBudget();
        if (sink.LeftUndrawn()) {
            m_undrawn = true;
            m_drawnDepth = std::min(m_drawnDepth, sink.GetDrawnDepth());
        }
        painter.restore();
        if (!finished)
            return false;
    }
    return true;
}

bool CFxLayoutViews::PaintView(PaintJob& job, const CFxView& view, const OdDbBlockTableRecord& block,
                               CFxViewPainter& sink, const CFxGsModel* model, double pixelSize,
                               QPainter& painter, const Deadline& deadline) const {
    const CFxPaintCache::Window window = sink.GetWindow(sink.GetWindowRect());
    if (job.step == PaintJob::kMeasuring) {
        if (!m_paintCache.Measure(block, m_budget))
            return false;
        job.step = PaintJob::kListing;
    }
    if (job.step == PaintJob::kListing) {
        // The grid lies behind the paper and the drawing of the main view; its lines count like
        // any others.
        if (job.view == 0 && m_grid.on)
            m_budget.Spend(FxPaintViewGrid(painter, view, m_grid, painter.background().color()));
        if (view.IsPaperSpace())
            PaintPaper(painter, view);
        m_paintCache.Visible(block, window, job.visible);
        job.next = 0;
        job.withReferences.clear();
        job.step = PaintJob::kRecording;
    } else {
        m_paintCache.Resume(block);
    }
    if (job.step == PaintJob::kRecording) {
        // What the entities drew is recorded first, so that the block references among them
        // can be planned before any is drawn; only the recordings that hold references are
        // listed, not one per entity shown.
        // Past its share of the budget, what is not recorded yet is drawn from the drawing, or
        // as its outline once the budget is spent.
        // Where every entity of the space was found kept before and nothing changed since, the
        // pass would find the same again: it is counted as made.
        const bool whole = job.next == 0;
        if (whole && m_paintCache.AllKept(pixelSize)) {
            if (!m_budget.RecordingExhausted())
                m_paintCache.UsedKept(job.visible.size());
            job.next = job.visible.size();
        }
        const OdUInt64 changesBefore = m_paintCache.Changes();
        for (size_t done = 0; job.next < job.visible.size(); ++job.next, ++done) {
            if (done > 0 && m_budget.PartOverBetween())
                return false;
            const OdUInt32 position = job.visible[job.next];
            const CFxPaintCache::Recording* recording =
                m_budget.RecordingExhausted() ? m_paintCache.Kept(position)
                                              : m_paintCache.Recorded(position, pixelSize, &m_budget);
            if (recording && recording->references)
                job.withReferences.push_back(position);
        }
        if (whole && job.withReferences.empty() && !m_budget.RecordingExhausted())
            m_paintCache.NoteAllFound(pixelSize, changesBefore);
        job.plan = CFxViewPainter::Plan();
        job.step = PaintJob::kPlanning;
    }
    if (job.step == PaintJob::kPlanning) {
        // How deep the block references are drawn, planned in parts where it takes long.
        std::vector<const CFxPaintCache::Recording*> recordings;
        if (!job.plan.started) {
            recordings.reserve(job.withReferences.size());
            for (OdUInt32 position : job.withReferences)
                recordings.push_back(m_paintCache.Kept(position));
        }
        if (!sink.PlanReferences(recordings, job.plan, deadline))
            return false;
        job.depthLimit = sink.GetDepthLimit();
        job.plan = CFxViewPainter::Plan();
        job.next = 0;
        job.step = PaintJob::kDrawing;
    }
    sink.SetDepthLimit(job.depthLimit);
    const std::vector<OdDbObjectId>& ids = block.entityIds();
    for (size_t done = 0; job.next < job.visible.size(); ++job.next, ++done) {
        if (done > 0 && job.resume.skip == 0 && m_budget.PartOverBetween())
            return false;
        const OdUInt32 position = job.visible[job.next];
        if (position >= ids.size())
            continue;
        const OdDbObjectId& id = ids[position];
        if (model)
            sink.SetDashed(model->GetHighlightFlags(id) != 0);
        if (m_budget.Exhausted()) {
            DrawOutline(sink, id, position);
            continue;
        }
        // An item may take longer than a part (an insert of deeply nested blocks, a polyline of a
        // million vertices): it is drawn in parts, each going on where the last one ended.
        sink.BeginItem(job.resume);
        if (const CFxPaintCache::Recording* recording = m_paintCache.Kept(position)) {
            sink.Replay(m_paintCache, *recording);
        } else if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject())) {
            // Not recorded (beyond the cache's cap or its share of the budget): drawn from the
            // drawing.
            sink.DrawEntity(entity.get());
        }
        if (sink.Paused()) {
            job.resume = sink.ResumeAfterPause();
            return false;
        }
        job.resume = CFxViewPainter::Resume();
        if (sink.Stopped())
            DrawOutline(sink, id, position);
    }
    return true;
}

void CFxLayoutViews::DrawOutline(CFxViewPainter& sink, const OdDbObjectId& id, OdUInt32 position) const {
    double low[3], high[3];
    if (!m_paintCache.Extents(position, low, high))
        return;
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (entity.isNull() || entity->visibility() == OdDb::kInvisible)
        return;
    CFxViewPainter::Traits traits;
    traits.layer = entity->layerId().stub();
    traits.color = static_cast<OdUInt16>(entity->colorIndex());
    sink.DrawBox(low, high, traits);
    m_outlines = true;
}

bool CFxLayoutViews::PaintScrolled(QImage& scene, const CFxView& before, const QColor& background,
                                   const QColor& foreground) const {
    const CFxView* view = m_views.size() == 1 ? GetMainView() : nullptr;
    if (!view || scene.devicePixelRatioF() != 1.0 || scene.size() != view->GetScreenRect().size() ||
        view->GetScreenRect().topLeft() != QPoint(0, 0) || before.GetScreenRect() != view->GetScreenRect() ||
        before.GetFieldWidth() != view->GetFieldWidth() ||
        before.GetFieldHeight() != view->GetFieldHeight() ||
        !before.GetViewDirection().isEqualTo(view->GetViewDirection(), OdGeTol(0.0)) ||
        !before.GetUpVector().isEqualTo(view->GetUpVector(), OdGeTol(0.0)))
        return false;
    // Where a point of the drawing went on the screen; the camera only moved sideways.
    const OdGePoint3d was = before.WorldToScreen(before.GetTarget());
    const OdGePoint3d is = view->WorldToScreen(before.GetTarget());
    const double dx = is.x - was.x, dy = is.y - was.y;
    const int x = int(std::lround(dx)), y = int(std::lround(dy));
    if (std::fabs(dx - x) > 1e-6 || std::fabs(dy - y) > 1e-6 || std::abs(x) >= scene.width() ||
        std::abs(y) >= scene.height())
        return false;
    const QImage old = scene.copy();
    const QRect all = scene.rect();
    QPainter painter(&scene);
    painter.fillRect(all, background);
    painter.setBackground(background);
    painter.drawImage(QPoint(x, y), old);
    const QRegion uncovered = QRegion(all).subtracted(QRegion(all.translated(x, y)));
    for (const QRect& strip : uncovered) {
        painter.save();
        painter.setClipRect(strip);
        painter.fillRect(strip, background);
        PaintJob job;
        PaintViews(job, painter, foreground, kNoDeadline);
        painter.restore();
    }
    return true;
}

bool CFxLayoutViews::ZoomExtents(double marginFactor) {
    CFxView* view = GetActiveView();
    OdGeExtents3d box;
    if (!view)
        return false;
    if (!view->GetExtents(box)) {
        if (view != GetMainView() || m_model || !ZoomPaper(*view))
            return false;
        StoreCamera(*view);
        return true;
    }
    view->ZoomExtents(box, marginFactor);
    StoreCamera(*view);
    return true;
}

bool CFxLayoutViews::ZoomWindow(const OdGePoint3d& corner1, const OdGePoint3d& corner2) {
    CFxView* view = GetActiveView();
    if (!view || !view->ZoomWindow(corner1, corner2))
        return false;
    StoreCamera(*view);
    return true;
}

void CFxLayoutViews::ZoomAbout(double factor, int x, int y) {
    if (CFxView* view = GetActiveView()) {
        view->ZoomAbout(factor, view->ScreenToWorld(x, y));
        StoreCamera(*view);
    }
}

void CFxLayoutViews::PanPixels(double dx, double dy) {
    if (CFxView* view = GetActiveView()) {
        const double pixel = view->GetPixelSize();
        // Dragging the drawing right moves the camera left.
        view->Pan(OdGeVector3d(-dx * pixel, dy * pixel, 0.0));
        StoreCamera(*view);
    }
}

void CFxLayoutViews::ViewChanged(CFxView& view) {
    if (&view == GetMainView() || &view == GetActiveView())
        StoreCamera(view);
}

void CFxLayoutViews::StoreCamera(const CFxView& view) {
    if (!m_database)
        return;
    if (&view == GetMainView() && !m_model) {
        m_paperCamera = view;
        CFxSystemServices* services = GetFxSystemServices();
        if (CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr)
            frame->SheetViewChanged();
        return;
    }
    // A zoom, pan or wheel step alone leaves the drawing unchanged: the record or the viewport is
    // written (a save keeps the view) but the drawing's changed mark stays what it was, so
    // closing asks nothing.
    auto* drawing = dynamic_cast<CFxDatabase*>(m_database);
    const short changed = drawing ? drawing->getDBMOD() : 0;
    if (&view == GetMainView())
        WriteModelCamera(view);
    else
        WriteViewportCamera(view);
    if (drawing)
        drawing->setDBMOD(changed);
}

namespace {
// The view's centre relative to the target, in the view's eye frame, as a kept view holds it. False
// for a camera whose matrix cannot be turned round: nothing is then stored.
bool CentreFromTarget(const CFxView& view, const OdGePoint3d& target, OdGePoint2d& centre) {
    OdGeMatrix3d toEye;
    try {
        toEye = view.worldToEye();
    } catch (const OdError&) {
        return false;
    }
    const OdGePoint3d eye = OdGePoint3d(target).transformBy(toEye);
    centre.set(-eye.x, -eye.y);
    return true;
}
} // namespace

// The viewport keeps its target, direction and twist; its view's centre is stored relative to
// the target in the turned eye frame, as the view through it is built.
void CFxLayoutViews::WriteViewportCamera(const CFxView& view) {
    OdDbViewportPtr viewport = OdDbViewport::cast(view.GetViewportObjectId().openObject(OdDb::kForWrite));
    OdGePoint2d centre;
    if (viewport.isNull() || !CentreFromTarget(view, viewport->viewTarget(), centre))
        return;
    viewport->setViewCenter(centre);
    viewport->setViewHeight(view.GetFieldHeight());
}

void CFxLayoutViews::WriteModelCamera(const CFxView& view) {
    OdDbViewportTableRecordPtr record = ActiveRecord(m_database, OdDb::kForWrite);
    if (record.isNull())
        return;
    // The record keeps its target; the view's centre is stored relative to it in eye coordinates.
    OdGePoint2d centre;
    if (!CentreFromTarget(view, record->target(), centre))
        return;
    record->setCenterPoint(centre);
    record->setHeight(view.GetFieldHeight());
    record->setWidth(view.GetFieldWidth());
    record->setViewDirection(view.GetViewDirection());
}
