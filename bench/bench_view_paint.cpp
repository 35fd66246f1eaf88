// Painting a drawing through a drawing view into a 1000 x 800 image.
//
// - A full repaint of 100,000 mixed entities (lines in seven colours, circles, arcs, polylines and
//   texts) at the drawing's extents against the raw replay of the QPainter calls that very paint
//   made (the floor), in the same run; and the same zoomed in 20 times about the centre, where
//   most entities lie off the window.
// - A pan step of 100 pixels over 500,000 lines: the picture is scrolled and only the uncovered
//   strip painted, against the same step repainting the whole window (goal: at most a quarter).
// - A repaint of 5,000 texts with their layouts kept against one where the scale changes and
//   each text is laid out again.
// Prints milliseconds per pass and the ratios with their goals last: each the median of the ratios
// of interleaved repetitions, with their spread; the mixed drawing's over 61 rounds of a block of
// its repaints and a block of their replays side by side.
#include "FxBenchMixedDrawing.h"
#include "FxBenchTimings.h"

#include "CFxLayoutViews.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "OdRxObjectImpl.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <cstdio>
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

// 100,000 mixed entities, with the calls of a repaint at extents and of one zoomed in 20 times.
struct MixedDrawing {
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    CFxLayoutViews views;
    CFxView extents, zoomed;
    FxCallRecorder extentsCalls{kSize}, zoomedCalls{kSize};

    MixedDrawing() {
        db = services.createDatabase();
        db->disableUndoRecording(true);
        FxAppendMixedEntities(db.get(), 100000);
        views.Update(db.get(), kSize);
        views.ZoomExtents();
        views.Update(db.get(), kSize);
        extents = *views.GetMainView();
        zoomed = extents;
        zoomed.ZoomAbout(20.0, zoomed.GetTarget());
        Record(extents, extentsCalls);
        Record(zoomed, zoomedCalls);
    }
    // Keeps the calls of a repaint through the view (a first paint has drawn the entities).
    void Record(const CFxView& view, FxCallRecorder& calls) {
        *views.GetMainView() = view;
        QImage image(kSize, QImage::Format_RGB32);
        Repaint(views, image);
        QPainter painter(&calls);
        views.Paint(painter, Qt::white);
    }
};

MixedDrawing& mixedDrawing() {
    static MixedDrawing d;
    return d;
}

// The raw replay of the calls a repaint through the view made.
void Replay(const FxCallRecorder& calls, QImage& image) {
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setClipRect(image.rect());
    painter.setBrush(Qt::NoBrush);
    calls.Replay(painter);
}

// The view's repaint of the mixed drawing at extents or zoomed in against the raw replay of its
// calls, in 61 rounds of a block of each, which goes first changing from round to round; each
// round's ratio is kept, so that the two of a round meet the same moment of the machine. Five
// repetitions of half a second each, interleaved at random, left a middle half of 1.37 to 1.67
// around a goal of 1.5, and the median crossed it in about one run in three.
FxRatio MixedRounds(bool zoomedIn) {
    MixedDrawing& d = mixedDrawing();
    *d.views.GetMainView() = zoomedIn ? d.zoomed : d.extents;
    const FxCallRecorder& calls = zoomedIn ? d.zoomedCalls : d.extentsCalls;
    QImage image(kSize, QImage::Format_RGB32);
    Repaint(d.views, image);
    const int block = zoomedIn ? 20 : 2; // some 40 ms of each
    std::vector<double> ratios;
    for (int round = 0; round < 61; ++round) {
        double seconds[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < block; ++i) {
                if (which == 0)
                    Repaint(d.views, image);
                else
                    Replay(calls, image);
            }
            seconds[which] = clock.nsecsElapsed() / 1e9;
        }
        ratios.push_back(seconds[0] / seconds[1]);
    }
    std::printf("100000 mixed entities%s: the replay draws %zu lines and %zu texts\n",
                zoomedIn ? " zoomed in 20 times" : " at extents", calls.Lines(), calls.Texts());
    return FxRatioOfRounds(ratios);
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

// One pan step of 100 pixels right and back, each scrolling the picture of 500,000 lines. The
// view is put back at the end, so that every repetition (of this and of the repainting step) pans
// over the same lines, however many steps a run takes.
void BM_PanStep(benchmark::State& state) {
    Drawing& d = bigDrawing();
    const CFxView start = d.View();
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
    d.View() = start;
}

// The same pan step painting the whole picture again: what the scroll saves.
void BM_PanStepRepainted(benchmark::State& state) {
    Drawing& d = bigDrawing();
    const CFxView start = d.View();
    QImage image(kSize, QImage::Format_RGB32);
    Repaint(d, image);
    double step = 100;
    for (auto _ : state) {
        d.views.PanPixels(step, 0);
        Repaint(d, image);
        step = -step;
    }
    d.View() = start;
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

// Each benchmark and its floor run in repetitions interleaved with each other, so that the ratios
// between them do not follow the machine's load.
constexpr int kRepetitions = 5;
BENCHMARK(BM_DrawLines)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PaintView)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PaintZoomedIn)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PanStep)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PanStepRepainted)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PaintTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTextsRelaid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FxUseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    return FxRunBenchmarks(
        argc, argv,
        [](const FxTimingReporter& r) {
            r.PrintGoal("100000 mixed entities at extents: view repaint / replay of its calls",
                        MixedRounds(false), 1.5);
            r.PrintGoal("100000 mixed entities zoomed in 20 times: view repaint / replay of its calls",
                        MixedRounds(true), 1.5);
            r.PrintRatio("100000 lines at extents: view repaint / drawLine of the lines", "BM_PaintView",
                         "BM_DrawLines");
            r.PrintRatio("zoomed in 20 times: repaint / full repaint", "BM_PaintZoomedIn", "BM_PaintView",
                         0.3);
            r.PrintRatio("pan step of 100 pixels over 500000 lines: scrolled / repainted whole", "BM_PanStep",
                         "BM_PanStepRepainted", 0.25);
            r.PrintRatio("5000 texts: repaint with kept layouts / laid out again", "BM_PaintTexts",
                         "BM_PaintTextsRelaid");
        },
        true);
}
