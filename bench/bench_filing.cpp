// A drawing of 100,000 lines written to and read from disk as DXF and as a drawing file, against
// a plain read of the same file's bytes in the same run. Saving streams the file as it is made,
// so a save should take no longer than reading the drawing back (goal: at most 1.0, the median of
// the rounds' own ratios, each round a save and a read side by side, twice). Then the peak memory of opening
// the drawing file and saving it again, against the file's size.
#include "FxBenchDrawing.h"
#include "FxBenchTimings.h"

#include "OdFileStreamBuf.h"
#include "OdWrFileBuf.h"

#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kLines = 100000;

OdStaticRxObject<OdDbHostAppServices>& services() {
    static OdStaticRxObject<OdDbHostAppServices> s;
    return s;
}

OdDbDatabasePtr drawingOfLines() {
    odInitialize(nullptr);
    OdDbDatabasePtr db = services().createDatabase();
    db->disableUndoRecording(true);
    FxAppendLines(db.get(), kLines, [](int i, OdGePoint3d& start, OdGePoint3d& end) {
        start.set(i * 0.25, i * 0.5 + 0.125, 0.0);
        end.set(i * 0.25 + 10.0, i * 0.5 - 3.75, 1.5);
    });
    return db;
}

std::string fileName(OdDb::SaveType type) {
    return "/tmp/bench_filing_" + std::to_string(getpid()) + (type == OdDb::kDxf ? ".dxf" : ".dwg");
}

OdUInt64 writeDrawing(OdDbDatabase* db, OdDb::SaveType type) {
    OdWrFileBufPtr file = OdWrFileBuf::createObject();
    if (!file->open(OdString(fileName(type)), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways))
        throw OdError(eCantOpenFile);
    db->writeFile(file, type, OdDb::vAC24);
    return file->length();
}

OdDbDatabasePtr readDrawing(OdDb::SaveType type) {
    OdFileStreamBufPtr file = OdFileStreamBuf::createObject();
    file->open(OdString(fileName(type)), Oda::kFileRead, Oda::kOpenExisting);
    return services().readFile(file.get());
}

// The rounds of one format: the seconds of each save, read and plain read of the file's bytes.
struct Rounds {
    std::vector<double> save, read, plain;
    double bytes = 0;
};

std::map<std::string, Rounds>& rounds() {
    static std::map<std::string, Rounds> r;
    return r;
}

// One round: save, read and a plain read of the file's bytes (the baseline: from disk into
// memory, nothing more), then the same again in the opposite order, so that a save and the read
// it is set against run side by side and meet the same moment of the machine's load.
void BM_SaveAndRead(benchmark::State& state, OdDb::SaveType type, const char* format) {
    OdDbDatabasePtr db = drawingOfLines();
    const OdUInt64 size = writeDrawing(db, type);
    std::vector<char> buffer(size);
    Rounds& r = rounds()[format];
    r.bytes = double(size);
    for (auto _ : state) {
        double save = 0, read = 0, plain = 0;
        const auto saveOnce = [&] { save += FxSecondsOf([&] { writeDrawing(db, type); }); };
        const auto readOnce = [&] {
            OdDbDatabasePtr back;
            read += FxSecondsOf([&] { back = readDrawing(type); });
            if (OdDbBlockTableRecord::cast(back->getModelSpaceId().safeOpenObject())->entityIds().size() !=
                kLines)
                state.SkipWithError("the lines did not come back");
        };
        const auto plainOnce = [&] {
            plain += FxSecondsOf([&] {
                std::ifstream in(fileName(type), std::ios::binary);
                in.read(buffer.data(), static_cast<std::streamsize>(size));
                benchmark::DoNotOptimize(buffer.data());
            });
        };
        saveOnce();
        readOnce();
        plainOnce();
        plainOnce();
        readOnce();
        saveOnce();
        state.SetIterationTime(save + read + plain);
        r.save.push_back(save / 2);
        r.read.push_back(read / 2);
        r.plain.push_back(plain / 2);
    }
}

// Fifteen rounds: one save or read moves by a tenth or more on a busy machine, enough to flip the
// ratio, and this virtual machine has slow moments lasting seconds (the first three of seven
// rounds of a run read 280 ms against 176 ms for the rest), which a few rounds could not outvote.
constexpr int kRounds = 15;
BENCHMARK_CAPTURE(BM_SaveAndRead, dxf, OdDb::kDxf, "dxf")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAndRead, dwg, OdDb::kDwg, "dwg")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRounds)
    ->Unit(benchmark::kMillisecond);

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// The peak memory of opening the drawing file and saving it again, over the file's size. The
// peak is reset first (clear_refs 5), so that it counts from the memory in use before the open.
void PrintPeakOfOpenAndSave() {
    const OdUInt64 size = writeDrawing(drawingOfLines(), OdDb::kDwg);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKb("VmRSS:");
    {
        OdDbDatabasePtr db = readDrawing(OdDb::kDwg);
        writeDrawing(db, OdDb::kDwg);
    }
    const long peak = statusKb("VmHWM:");
    if (before < 0 || peak < 0)
        return;
    const double grown = (peak - before) * 1024.0;
    std::printf("open and save of a %.1f MB drawing file: peak memory %.1f MB, %.2f times the file (goal at "
                "most 2.5)\n",
                size / 1e6, grown / 1e6, grown / double(size));
}

} // namespace

int main(int argc, char** argv) {
    bool missed = false;
    const int status = FxRunBenchmarks(argc, argv, [&](const FxTimingReporter&) {
        for (const char* format : {"dxf", "dwg"}) {
            const Rounds& r = rounds()[format];
            std::printf("%d lines as %s: %.1f MB, save %.1f ms, read %.1f ms (medians of %zu rounds)\n",
                        kLines, format, r.bytes / 1e6, FxMedian(r.save) * 1e3, FxMedian(r.read) * 1e3,
                        r.save.size());
            missed = !FxPrintRatio((std::string(format) + ": save / read").c_str(), FxRatioOf(r.save, r.read),
                                   1.0) ||
                     missed;
            FxPrintRatio((std::string(format) + ": read / plain read of the bytes").c_str(),
                         FxRatioOf(r.read, r.plain));
        }
    });
    PrintPeakOfOpenAndSave();
    std::remove(fileName(OdDb::kDxf).c_str());
    std::remove(fileName(OdDb::kDwg).c_str());
    return status != 0 ? status : (missed ? 1 : 0);
}
