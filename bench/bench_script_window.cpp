// Typed command text through the command window, as a person meets it: TARVEKQT started (offscreen,
// in a private home) with a start-up script of LINE commands ("_LINE x1,y1 x2,y2" and an empty
// line each), in the start-up drawing and, as a person mostly runs one, in a drawing the script
// opens first (_OPEN of a DXF file of 10^5 lines). The script times its own steps by the
// program's clock (see FxBenchClockMark): the LINE commands, the _OPEN, and the whole of a batch.
// Every figure used to be the difference of two whole starts, and a start moves by tens of
// milliseconds from one to the next, which left the ratios' middle halves across their goals.
// Goals, ratios of one run (printed with the spread of the rounds' own ratios), in either drawing: 10^5
// commands cost at most 1.2 times ten times 10^4 commands (the cost per line does not grow with the history
// or the drawing), and at most 10 times opening a DXF file with the same 10^5 lines. A batch that
// opens three such drawings in turn and runs 10^4 commands in each costs at most 1.2 times three
// times one drawing opened and given 10^4 commands. 25 rounds start each kind once, one after the
// other, forwards in one round and backwards in the next, and a goal judges the median of the
// rounds' own ratios (this virtual machine has slow moments lasting seconds, which the starts of
// one round mostly meet together). The program runs in its private home, so whatever a script
// leaves behind goes there.
#include "FxBenchDrawing.h"
#include "FxBenchProgram.h"
#include "FxBenchTimings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFew = 10000;
constexpr int kMany = 100000;

// Line i of the scripts and of the drawing.
void LineEnds(int i, OdGePoint3d& start, OdGePoint3d& end) {
    start.set(i % 1000, i / 1000, 0);
    end.set(i % 1000 + 1, i / 1000 + 1, 0);
}

QByteArray Lines(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        OdGePoint3d start, end;
        LineEnds(i, start, end);
        text +=
            QStringLiteral("_LINE %1,%2 %3,%4\n\n").arg(start.x).arg(start.y).arg(end.x).arg(end.y).toUtf8();
    }
    return text;
}

QByteArray Open(const QString& drawing) {
    return QStringLiteral("_OPEN \"%1\"\n").arg(drawing).toUtf8();
}

// A script of LINE commands in the start-up drawing; it shows what they took.
QByteArray LinesHere(int lines) {
    return FxBenchClockMark("before") + Lines(lines) + FxBenchClockReport({{"before", kFxBenchNow}});
}

// A script that opens the drawing and gives it LINE commands; it shows what the _OPEN took, what
// the commands took and the two together.
QByteArray LinesInOpened(const QString& drawing, int lines) {
    return FxBenchClockMarkAcrossDrawings() + Open(drawing) + FxBenchClockMark("opened") + Lines(lines) +
           FxBenchClockReport({{kFxBenchMarkAcrossDrawings, "opened"},
                               {"opened", kFxBenchNow},
                               {kFxBenchMarkAcrossDrawings, kFxBenchNow}});
}

void WriteDrawing(const QString& name) {
    FxBenchWriteLinesDxf(OdString(name.toStdU16String().c_str()), kMany, LineEnds);
}

struct Files : FxBenchFolder {
    Files() {
        WriteDrawing(drawing);
        FxBenchWriteFile(few, LinesHere(kFew));
        FxBenchWriteFile(many, LinesHere(kMany));
        FxBenchWriteFile(openFew, LinesInOpened(drawing, kFew));
        FxBenchWriteFile(openMany, LinesInOpened(drawing, kMany));
        QByteArray batchText = FxBenchClockMarkAcrossDrawings();
        for (const QString& name : batchDrawings) {
            QFile::copy(drawing, name);
            batchText += Open(name) + Lines(kFew);
        }
        FxBenchWriteFile(batch, batchText + FxBenchClockReport({{kFxBenchMarkAcrossDrawings, kFxBenchNow}}));
    }
    const QString drawing = File("lines.dxf");
    const QString few = File("few.scr");
    const QString many = File("many.scr");
    const QString openFew = File("open-few.scr");
    const QString openMany = File("open-many.scr");
    const QStringList batchDrawings{File("first.dxf"), File("second.dxf"), File("third.dxf")};
    const QString batch = File("batch.scr");
};

Files& files() {
    return FxBenchFiles<Files>();
}

// The kinds of start of a round, with the number of figures each script shows.
enum Kind { kFewHere, kManyHere, kFewInOpened, kManyInOpened, kBatch, kKinds };
struct KindOf {
    const char* name;
    QString script;
    size_t figures;
};
std::vector<KindOf> Kinds() {
    const Files& f = files();
    return {{"10^4 LINE in the start-up drawing", f.few, 1},
            {"10^5 LINE in the start-up drawing", f.many, 1},
            {"_OPEN and 10^4 LINE", f.openFew, 3},
            {"_OPEN and 10^5 LINE", f.openMany, 3},
            {"batch over three drawings", f.batch, 1}};
}

// What each start's script showed (milliseconds), by kind, one entry per round.
using Rounds = std::vector<std::vector<double>>;
Rounds& Shown(Kind kind) {
    static Rounds shown[kKinds];
    return shown[kind];
}

// One round per iteration: one start of each kind, in turn, forwards in one round and backwards in
// the next, so that no kind always meets the end of a round.
void BM_Round(benchmark::State& state) {
    const std::vector<KindOf> kinds = Kinds();
    size_t round = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            const size_t kind = round % 2 ? kinds.size() - 1 - k : k;
            const std::vector<double> figures =
                FxBenchRunTimedScript(files().home, {"-nologo"}, kinds[kind].script);
            if (figures.size() != kinds[kind].figures) {
                std::fprintf(stderr, "%s: the script did not show its times\n", kinds[kind].name);
                state.SkipWithError("the program did not end normally");
                return;
            }
            Shown(Kind(kind)).push_back(figures);
        }
        ++round;
    }
}

// 25 rounds: with fifteen, the smaller figures moved across their goals from run to run.
constexpr int kRuns = 25;
BENCHMARK(BM_Round)->Iterations(kRuns)->Unit(benchmark::kSecond);

// Figure `at` of each round of a kind.
std::vector<double> Figures(Kind kind, size_t at) {
    std::vector<double> values;
    for (const std::vector<double>& round : Shown(kind))
        values.push_back(round[at]);
    return values;
}

// The figures of a kind that the rounds share.
constexpr size_t kOpenAt = 0, kLinesAt = 1, kBothAt = 2;
size_t LinesAt(Kind kind) {
    return kind == kFewInOpened || kind == kManyInOpened ? kLinesAt : 0;
}
double LineCost(Kind kind, size_t round) {
    return Shown(kind)[round][LinesAt(kind)];
}
// A round's _OPEN of the drawing of 10^5 lines: the mean of its two starts that open it.
double Opening(size_t round) {
    return (Shown(kFewInOpened)[round][kOpenAt] + Shown(kManyInOpened)[round][kOpenAt]) / 2;
}

// The median of the rounds' own ratios of f(round) over g(round).
template <class F, class G> FxRatio RatioOfRounds(F f, G g) {
    std::vector<double> ratios;
    for (size_t round = 0; round < size_t(kRuns); ++round)
        ratios.push_back(f(round) / std::max(1.0, g(round)));
    return FxRatioOfRounds(ratios);
}

// The linear and the opening goal of one drawing's scripts; false when one is missed.
bool PrintDrawingGoals(const char* drawing, Kind few, Kind many) {
    std::printf("%s: per LINE command %.4f ms of %d, %.4f ms of %d\n", drawing,
                FxMedian(Figures(few, LinesAt(few))) / kFew, kFew,
                FxMedian(Figures(many, LinesAt(many))) / kMany, kMany);
    const FxRatio linear = RatioOfRounds([&](size_t r) { return LineCost(many, r); },
                                         [&](size_t r) { return 10 * LineCost(few, r); });
    const FxRatio toOpen = RatioOfRounds([&](size_t r) { return LineCost(many, r); }, Opening);
    const std::string what = std::string(drawing) + ": " + std::to_string(kMany) + " commands / ";
    const bool linearMet = FxPrintRatio((what + "ten times " + std::to_string(kFew)).c_str(), linear, 1.2);
    return FxPrintRatio((what + "opening a DXF of the same lines").c_str(), toOpen, 10) && linearMet;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool met = true;
    const int status = FxRunBenchmarks(argc, argv, [&met](const FxTimingReporter&) {
        for (int kind = 0; kind < kKinds; ++kind)
            if (Shown(Kind(kind)).size() != size_t(kRuns)) {
                std::printf("script through the command window: not measured\n");
                met = false;
                return;
            }
        std::printf(
            "medians of %d scripts each, by the program's clock (ms): %d LINE %.0f, %d LINE %.0f in the "
            "start-up drawing; _OPEN %.0f, then %d LINE %.0f, then %d LINE %.0f; batch over three "
            "drawings %.0f\n",
            kRuns, kFew, FxMedian(Figures(kFewHere, 0)), kMany, FxMedian(Figures(kManyHere, 0)),
            FxMedian(Figures(kFewInOpened, kOpenAt)), kFew, FxMedian(Figures(kFewInOpened, kLinesAt)), kMany,
            FxMedian(Figures(kManyInOpened, kLinesAt)), FxMedian(Figures(kBatch, 0)));
        met = PrintDrawingGoals("start-up drawing", kFewHere, kManyHere);
        met = PrintDrawingGoals("opened drawing", kFewInOpened, kManyInOpened) && met;
        // Three drawings opened and given the commands in turn, against one.
        const FxRatio batch = RatioOfRounds([](size_t r) { return Shown(kBatch)[r][0]; },
                                            [](size_t r) { return 3 * Shown(kFewInOpened)[r][kBothAt]; });
        met = FxPrintRatio("batch over three drawings / three times one", batch, 1.2) && met;
    });
    return status != 0 || !met ? 1 : 0;
}
