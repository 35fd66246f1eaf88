// Window selection over lines.
//
// First the selection set alone: SelectByWindow over 100,000 lines against a plain loop that
// opens each entity and tests its box against the window.
//
// Then selecting at the idle prompt: a window over every line into a document's main selection
// set, the selection ended (grips follow it) and the set cleared again (Escape), against the same
// selection and clearing of a bare selection set, at 10,000 and 100,000 lines. With the grip
// object limit at its default no grips are shown for such selections; with the limit off every
// object shows its grips. The ratios show the cost of the main set (goal: at most 1.5 times the
// bare set at 100,000 lines, the median of interleaved repetitions' own ratios) and that it
// grows linearly.
//
// Last the path a person takes, in the program: a drawing of 100,000 mixed entities named on the
// command line opens and shows everything (ZOOM E); then a window drawn with the mouse round it at
// the idle prompt (a click, the pointer moved, a click), the selection's grips and the Properties
// palette that follow it, and Escape. What the path costs (processor time of a start that takes
// it, less that of a start that only opens and shows) against what the open and show cost (less a
// start that only quits): goal at most 1.0, the median of interleaved rounds. The longest the
// window was held during the path is printed beside it. The argument "person" measures this
// alone.
#include "CFxSelectionSetImplPrivate.h"
#include "FxBenchMixedDrawing.h"
#include "FxBenchProgram.h"
#include "FxBenchServices.h"

#include "OdDbObjectIterator.h"
#include "OdStreamBuf.h"

#include <QRegularExpression>

namespace {

constexpr int kLines = 100000;
constexpr int kPerRow = 100;
// The window takes about a quarter of the lines and cuts through some more.
const OdGePoint3d kCorner1(-0.5, -0.5, 0), kCorner2(49.7, 166.2, 0);

struct Bench : FxBenchDocument {
    Bench() : FxBenchDocument(true) {
        db->disableUndoRecording(true);
        FxAppendLines(db.get(), kLines, [](int i, OdGePoint3d& start, OdGePoint3d& end) {
            start.set(i % kPerRow, i / kPerRow, 0);
            end = start + OdGeVector3d(0.6, 0.3 + (i % 5) * 0.1, 0);
        });
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The far corner of a window over the first `lines` lines.
OdGePoint3d Corner(int lines) {
    return OdGePoint3d(kPerRow + 1, lines / kPerRow - 0.1, 0);
}

void BM_SelectByWindow(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        CFxSelectionSetImplPrivate set(nullptr, false);
        set.SetSpace(b.db.get());
        set.SetDisableRedraw(true);
        benchmark::DoNotOptimize(set.SelectByWindow(kCorner1, kCorner2, nullptr, nullptr));
    }
}

void BM_PlainExtentsLoop(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        std::vector<OdDbObjectId> inside;
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(b.db->getModelSpaceId().openObject());
        for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->entity();
            OdGeExtents3d box;
            if (entity->getGeomExtents(box) != eOk)
                continue;
            if (box.minPoint().x >= kCorner1.x && box.minPoint().y >= kCorner1.y &&
                box.maxPoint().x <= kCorner2.x && box.maxPoint().y <= kCorner2.y)
                inside.push_back(it->objectId());
        }
        benchmark::DoNotOptimize(inside.size());
    }
}

// A bare selection set: the window over the first state.range(0) lines, then cleared.
void BM_BareSelectAndClear(benchmark::State& state) {
    Bench& b = bench();
    const int lines = int(state.range(0));
    for (auto _ : state) {
        CFxSelectionSetImplPrivate set(nullptr, false);
        set.SetSpace(b.db.get());
        if (set.SelectByWindow(OdGePoint3d(-0.5, -0.5, 0), Corner(lines), nullptr, nullptr) != lines)
            state.SkipWithError("the window did not take the lines");
        set.Clear();
    }
}

// The document's main selection set with the grip object limit given by state.range(1).
void BM_MainSelectAndClear(benchmark::State& state) {
    Bench& b = bench();
    const int lines = int(state.range(0));
    b.services.gripObjectLimit = short(state.range(1));
    CFxSelectionSet* set = b.document->GetFxSelectionSet();
    for (auto _ : state) {
        if (set->SelectByWindow(OdGePoint3d(-0.5, -0.5, 0), Corner(lines), nullptr, nullptr) != lines)
            state.SkipWithError("the window did not take the lines");
        set->OnSelectionEnded();
        set->Clear();
    }
}

// Repeated and interleaved, so that the goal judges the median of the repetitions' own ratios.
constexpr int kRepetitions = 5;
BENCHMARK(BM_SelectByWindow)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_PlainExtentsLoop)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_BareSelectAndClear)
    ->Arg(10000)
    ->Arg(kLines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_MainSelectAndClear)
    ->Args({10000, 100})
    ->Args({kLines, 100})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_MainSelectAndClear)
    ->Args({10000, 0})
    ->Args({kLines, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);

// ---- the path a person takes, in the program ----

constexpr int kMixed = 100000;
constexpr int kPersonRounds = 5;
constexpr double kPersonGoal = 1.0;

struct PersonFiles : FxBenchFolder {
    PersonFiles() {
        OdDbDatabasePtr db = bench().services.createDatabase();
        db->disableUndoRecording(true);
        FxAppendMixedEntities(db.get(), kMixed);
        {
            OdWrFileBufPtr file = OdWrFileBuf::createObject();
            file->open(OdString(drawing.toStdString()), Oda::kShareDenyNo, Oda::kFileWrite,
                       Oda::kCreateAlways);
            db->writeFile(file, OdDb::kDxf, OdDb::vAC15);
        }
    }
    const QString drawing = File("mixed.dxf");
};

// The lines that show the opened drawing whole (it opens with the view it was saved with), and
// those that wait for the picture.
const char* const kShown = "wait idle idle 1\nwait paint picture whole\n";
const char* const kShowAll = "wait idle idle 1\ntype _ZOOM\nkey Return\ntype _E\nkey Return\nwait idle idle "
                             "1\nwait paint picture whole\n";

// The processor seconds of one start playing the events, its output in `output`; negative when it
// did not end well.
double PersonRun(const PersonFiles& files, const QStringList& args, const QString& events, QString& output) {
    const QString path = files.folder.filePath("events.txt");
    FxBenchWriteFile(path, events.toUtf8());
    const double before = FxBenchChildProcessorSeconds();
    if (!FxBenchRunEvents(files.home, args, path, output))
        return -1;
    return FxBenchChildProcessorSeconds() - before;
}

// The world corners of the view's frame, three pixels inside it, from the "view" probe of a start
// that opens the drawing: the window drawn with the mouse takes everything the view shows.
bool ViewCorners(const PersonFiles& files, QString corners[2]) {
    QString output;
    if (PersonRun(files, {"-nologo", files.drawing}, QString(kShowAll) + "probe view\nquit\n", output) < 0)
        return false;
    const QRegularExpressionMatch view =
        QRegularExpression(
            "probe view: view origin (\\S+),(\\S+) unit (\\S+) frame (-?\\d+),(-?\\d+) (\\d+)x(\\d+)")
            .match(output);
    if (!view.hasMatch())
        return false;
    const double ox = view.captured(1).toDouble(), oy = view.captured(2).toDouble(),
                 unit = view.captured(3).toDouble();
    const double fx = view.captured(4).toDouble(), fy = view.captured(5).toDouble();
    const double w = view.captured(6).toDouble(), h = view.captured(7).toDouble();
    const auto world = [&](double px, double py) {
        return QStringLiteral("%1,%2").arg((px - ox) / unit, 0, 'g', 12).arg((oy - py) / unit, 0, 'g', 12);
    };
    corners[0] = world(fx + 3, fy + 3);
    corners[1] = world(fx + w - 3, fy + h - 3);
    return unit > 0;
}

// The path against the open and show, round by round; false when a start did not end well.
bool MeasurePersonPath(bool& met) {
    const PersonFiles& files = FxBenchFiles<PersonFiles>();
    QString corners[2];
    if (!ViewCorners(files, corners)) {
        std::fprintf(stderr, "benchmark failed: the view of the opened drawing was not reported\n");
        return false;
    }
    const QString open = QString(kShowAll) + "probe latency\nprobe latency\n";
    const QString path = open + "click " + corners[0] + "\nmove 0,0\nmove " + corners[1] + "\nclick " +
                         corners[1] + "\n" + kShown +
                         "probe selection\nkey Escape\nwait paint picture whole\n" +
                         "probe latency\nprobe selection\n";
    std::vector<double> ratios, paths, shows, held;
    for (int round = 0; round < kPersonRounds; ++round) {
        QString quitOut, openOut, pathOut;
        const double q = PersonRun(files, {"-nologo"}, "quit\n", quitOut);
        const double o = PersonRun(files, {"-nologo", files.drawing}, open + "quit\n", openOut);
        const double p = PersonRun(files, {"-nologo", files.drawing}, path + "quit\n", pathOut);
        if (q < 0 || o < 0 || p < 0 ||
            !pathOut.contains(QStringLiteral("probe selection: selected %1 ").arg(kMixed)) ||
            !pathOut.contains("probe selection: selected 0 ")) {
            std::fprintf(stderr,
                         "benchmark failed: a start did not end well or the window did not take all\n%s",
                         pathOut.toLocal8Bit().constData());
            return false;
        }
        shows.push_back(o - q);
        paths.push_back(p - o);
        ratios.push_back((p - o) / std::max(1e-3, o - q));
        const QRegularExpressionMatch latency =
            QRegularExpression("probe latency: latency longest (\\d+)\\n[^\\n]*probe selection: selected 0 ")
                .match(pathOut);
        held.push_back(latency.hasMatch() ? latency.captured(1).toDouble() : -1);
    }
    const double ratio = FxMedian(ratios);
    std::printf("window round %d mixed entities drawn with the mouse, its grips and palette, and Escape: "
                "%.0f ms of processor time against %.0f ms to open and show; longest hold %.0f ms\n",
                kMixed, FxMedian(paths) * 1e3, FxMedian(shows) * 1e3, FxMedian(held));
    std::printf("window round everything and Escape / open and show: %.2f (goal at most %.2f)%s\n", ratio,
                kPersonGoal, ratio > kPersonGoal ? "  OVER" : "");
    std::fflush(stdout);
    met = ratio <= kPersonGoal;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // "person" measures the path a person takes alone.
    if (argc > 1 && std::string(argv[1]) == "person") {
        bench(); // the application and the drawing services
        bool met = true;
        if (!MeasurePersonPath(met))
            return 1;
        if (!met)
            std::fprintf(stderr, "goal missed\n");
        return met ? 0 : 1;
    }
    const int micro = FxRunBenchmarks(
        argc, argv,
        [](const FxTimingReporter& r) {
            r.PrintRatio("window over 100000 lines: SelectByWindow / plain extents loop", "BM_SelectByWindow",
                         "BM_PlainExtentsLoop");
            const std::string k10 = "/10000", k100 = "/" + std::to_string(kLines);
            r.PrintRatio("select all 100000 and clear, main set / bare set",
                         "BM_MainSelectAndClear" + k100 + "/100", "BM_BareSelectAndClear" + k100, 1.5);
            r.PrintRatio("the same with grips on every object (limit 0) / bare set",
                         "BM_MainSelectAndClear" + k100 + "/0", "BM_BareSelectAndClear" + k100);
            // 1.0 is linear: ten times the objects take ten times as long.
            for (const char* limit : {"/100", "/0"}) {
                const double big =
                    r.Ratio("BM_MainSelectAndClear" + k100 + limit, "BM_MainSelectAndClear" + k10 + limit);
                std::printf(
                    "main set, limit %s: time at 100000 / (10 x time at 10000) = %.2f (goal about 1)\n",
                    limit + 1, big / 10);
            }
        },
        true);
    bool met = true;
    if (!MeasurePersonPath(met))
        return 1;
    if (!met)
        std::fprintf(stderr, "goal missed\n");
    return micro == 0 && met ? 0 : 1;
}
