// Painting the lines of a drawing through a drawing view into a 1000 x 800 image.
//
// - A full repaint of 100,000 lines at the drawing's extents against QPainter::drawLine of the
//   same segments already in window coordinates (the floor), in the same run.
// - The same view zoomed in 20 times about its centre: most lines lie off the window and are
//   skipped, so the repaint is a fraction of the full one.
// - A pan step of 100 pixels over 500,000 lines: the picture is scrolled and only the uncovered
//   strip painted.
// Prints milliseconds per pass and the ratios with their goals last.
#include "FxBenchTimings.h"

#include "CFxLayoutViews.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdRxObjectImpl.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <vector>

namespace {

const QSize kSize(1000, 800);

struct Drawing {
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    CFxLayoutViews views;
    std::vector<QLineF> screenLines;

    explicit Drawing(int lines) {
        db = services.createDatabase();
        db->disableUndoRecording(true);
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        for (int i = 0; i < lines; ++i) {
            const double x = i % 1000, y = i / 1000;
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(x, y, 0));
            line->setEndPoint(OdGePoint3d(x + 3, y + 2, 0));
            model->appendOdDbEntity(line);
        }
        model.release();
        views.Update(db.get(), kSize);
        views.ZoomExtents();
        views.Update(db.get(), kSize);
        const CFxView& view = *views.GetMainView();
        for (int i = 0; i < lines; ++i) {
            const double x = i % 1000, y = i / 1000;
            const OdGePoint3d a = view.WorldToScreen(OdGePoint3d(x, y, 0));
            const OdGePoint3d b = view.WorldToScreen(OdGePoint3d(x + 3, y + 2, 0));
            screenLines.emplace_back(a.x, a.y, b.x, b.y);
        }
    }
    CFxView& View() { return *views.GetMainView(); }
};

Drawing& drawing() {
    static Drawing d(100000);
    return d;
}

Drawing& bigDrawing() {
    static Drawing d(500000);
    return d;
}

void Repaint(Drawing& d, QImage& image) {
    image.fill(Qt::black);
    QPainter painter(&image);
    d.views.Paint(painter, Qt::white);
}

void BM_DrawLines(benchmark::State& state) {
    Drawing& d = drawing();
    QImage image(kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::white, 0));
        for (const QLineF& line : d.screenLines)
            painter.drawLine(line);
    }
}

void BM_PaintView(benchmark::State& state) {
    Drawing& d = drawing();
    QImage image(kSize, QImage::Format_RGB32);
    Repaint(d, image); // the entities have drawn once
    for (auto _ : state)
        Repaint(d, image);
}

void BM_PaintZoomedIn(benchmark::State& state) {
    Drawing& d = drawing();
    const CFxView before = d.View();
    d.View().ZoomAbout(20.0, d.View().GetTarget());
    QImage image(kSize, QImage::Format_RGB32);
    Repaint(d, image);
    for (auto _ : state)
        Repaint(d, image);
    d.View() = before;
}

// One pan step of 100 pixels right and back, each scrolling the picture of 500,000 lines.
void BM_PanStep(benchmark::State& state) {
    Drawing& d = bigDrawing();
    QImage image(kSize, QImage::Format_RGB32);
    Repaint(d, image);
    double step = 100;
    for (auto _ : state) {
        const CFxView before = d.View();
        d.views.PanPixels(step, 0);
        if (!d.views.PaintScrolled(image, before, Qt::black, Qt::white))
            state.SkipWithError("the pan did not scroll the picture");
        step = -step;
    }
}

// The same pan step painting the whole picture again: what the scroll saves.
void BM_PanStepRepainted(benchmark::State& state) {
    Drawing& d = bigDrawing();
    QImage image(kSize, QImage::Format_RGB32);
    Repaint(d, image);
    double step = 100;
    for (auto _ : state) {
        d.views.PanPixels(step, 0);
        Repaint(d, image);
        step = -step;
    }
}

BENCHMARK(BM_DrawLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintZoomedIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStepRepainted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& r) {
        r.PrintRatio("100000 lines at extents: view repaint / drawLine floor", "BM_PaintView", "BM_DrawLines",
                     1.5);
        r.PrintRatio("zoomed in 20 times: repaint / full repaint", "BM_PaintZoomedIn", "BM_PaintView", 0.3);
        FxTimingReporter::Times pan;
        if (r.Find("BM_PanStep", pan))
            std::printf("pan step of 100 pixels over 500000 lines: %.1f ms (goal under 100 ms)\n",
                        pan.real * 1e3);
        r.PrintRatio("pan step scrolled / repainted whole", "BM_PanStep", "BM_PanStepRepainted");
    });
}
