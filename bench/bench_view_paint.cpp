// Painting 10^5 lines of a drawing through a drawing view into a 1000 x 800 image, against
// QPainter::drawLine of the same 10^5 segments already in window coordinates, in the same run.
// Prints milliseconds per pass and their ratio.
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
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 100000;
const QSize kSize(1000, 800);

struct Drawing {
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    CFxLayoutViews views;
    std::vector<QLineF> screenLines;

    Drawing() {
        db = services.createDatabase();
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        for (int i = 0; i < kLines; ++i) {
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
        for (int i = 0; i < kLines; ++i) {
            const double x = i % 1000, y = i / 1000;
            const OdGePoint3d a = view.WorldToScreen(OdGePoint3d(x, y, 0));
            const OdGePoint3d b = view.WorldToScreen(OdGePoint3d(x + 3, y + 2, 0));
            screenLines.emplace_back(a.x, a.y, b.x, b.y);
        }
    }
};

Drawing& drawing() {
    static Drawing d;
    return d;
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
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        d.views.Paint(painter, Qt::white);
    }
}

BENCHMARK(BM_DrawLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times lines, view;
        if (reporter.Find("BM_DrawLines", lines) && reporter.Find("BM_PaintView", view))
            std::printf("%d lines in %dx%d: drawLine %.1f ms, view %.1f ms, view/drawLine %.2f\n", kLines,
                        kSize.width(), kSize.height(), lines.real * 1e3, view.real * 1e3,
                        view.real / lines.real);
    });
}
