// Painting the lines of a drawing through a drawing view into a 1000 x 800 image.
//
// - A full repaint of 100,000 lines at the drawing's extents against QPainter::drawLine of the
//   same segments already in window coordinates (the floor), in the same run.
// - The same view zoomed in 20 times about its centre: most lines lie off the window and are
//   skipped, so the repaint is a fraction of the full one.
// - A pan step of 100 pixels over 500,000 lines: the picture is scrolled and only the uncovered
//   strip painted.
// - A repaint of 5,000 texts with their layouts kept against one where the scale changes and
//   each text is laid out again.
// Prints milliseconds per pass and the ratios with their goals last.
#include "FxBenchTimings.h"

#include "CFxLayoutViews.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbText.h"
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

void Repaint(const CFxLayoutViews& views, QImage& image) {
    image.fill(Qt::black);
    QPainter painter(&image);
    views.Paint(painter, Qt::white);
}

void Repaint(Drawing& d, QImage& image) {
    Repaint(d.views, image);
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

// 5,000 texts of a room schedule, letters some ten pixels high.
struct TextDrawing {
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    CFxLayoutViews views;

    TextDrawing() {
        db = services.createDatabase();
        db->disableUndoRecording(true);
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        for (int i = 0; i < 5000; ++i) {
            OdDbTextPtr text = OdDbText::createObject();
            text->setPosition(OdGePoint3d((i % 50) * 20.0, (i / 50) * 8.0, 0));
            text->setHeight(2.5);
            text->setTextString(OdString::formatted(u"Room %d", i));
            model->appendOdDbEntity(text);
        }
        model.release();
        views.Update(db.get(), kSize);
        views.ZoomExtents();
        views.Update(db.get(), kSize);
        views.GetMainView()->ZoomAbout(4.0, views.GetMainView()->GetTarget());
    }
};

TextDrawing& textDrawing() {
    static TextDrawing d;
    return d;
}

// Repaints keep each text's layout.
void BM_PaintTexts(benchmark::State& state) {
    TextDrawing& d = textDrawing();
    QImage image(kSize, QImage::Format_RGB32);
    Repaint(d.views, image);
    for (auto _ : state)
        Repaint(d.views, image);
}

// The view scale changes a little before every repaint: every text is laid out again, which is
// what each repaint cost before layouts were kept.
void BM_PaintTextsRelaid(benchmark::State& state) {
    TextDrawing& d = textDrawing();
    QImage image(kSize, QImage::Format_RGB32);
    const CFxView before = *d.views.GetMainView();
    double factor = 1.0001;
    for (auto _ : state) {
        d.views.GetMainView()->ZoomAbout(factor, d.views.GetMainView()->GetTarget());
        Repaint(d.views, image);
        factor = 1.0 / factor;
    }
    *d.views.GetMainView() = before;
}

// The floor, the full repaint and the zoomed-in one run in repetitions interleaved with each
// other, so that the ratios between them do not follow the machine's load; the fastest counts.
constexpr int kRepetitions = 5;
BENCHMARK(BM_DrawLines)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PaintView)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PaintZoomedIn)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PanStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStepRepainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTextsRelaid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    return FxRunBenchmarks(
        argc, argv,
        [](const FxTimingReporter& r) {
            r.PrintRatio("100000 lines at extents: view repaint / drawLine floor", "BM_PaintView",
                         "BM_DrawLines", 1.5);
            r.PrintRatio("zoomed in 20 times: repaint / full repaint", "BM_PaintZoomedIn", "BM_PaintView",
                         0.3);
            FxTimingReporter::Times pan;
            if (r.Find("BM_PanStep", pan))
                std::printf("pan step of 100 pixels over 500000 lines: %.1f ms (goal under 100 ms)\n",
                            pan.real * 1e3);
            r.PrintRatio("pan step scrolled / repainted whole", "BM_PanStep", "BM_PanStepRepainted");
            r.PrintRatio("5000 texts: repaint with kept layouts / laid out again", "BM_PaintTexts",
                         "BM_PaintTextsRelaid");
        },
        true);
}
