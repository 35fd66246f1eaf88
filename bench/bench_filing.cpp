// A drawing of 100,000 lines written to and read from disk as DXF and as a drawing file, against
// a plain read of the same file's bytes in the same run. Saving streams the file as it is made,
// so a save should take no longer than reading the drawing back (goal: at most 1.0, the median of
// the interleaved repetitions' own ratios). Then the peak memory of opening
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

std::map<std::string, double>& bytesPerRun() {
    static std::map<std::string, double> bytes;
    return bytes;
}

void BM_Write(benchmark::State& state, OdDb::SaveType type, const char* name) {
    OdDbDatabasePtr db = drawingOfLines();
    OdUInt64 size = 0;
    for (auto _ : state)
        size = writeDrawing(db, type);
    bytesPerRun()[name] = double(size);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

void BM_Read(benchmark::State& state, OdDb::SaveType type, const char* name) {
    OdUInt64 size = writeDrawing(drawingOfLines(), type);
    for (auto _ : state) {
        OdDbDatabasePtr db = readDrawing(type);
        if (OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject())->entityIds().size() != kLines)
            state.SkipWithError("the lines did not come back");
    }
    bytesPerRun()[name] = double(size);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// The baseline: the file's bytes read from disk into memory, nothing more.
void BM_PlainRead(benchmark::State& state, OdDb::SaveType type, const char* name) {
    OdUInt64 size = writeDrawing(drawingOfLines(), type);
    std::vector<char> buffer(size);
    for (auto _ : state) {
        std::ifstream in(fileName(type), std::ios::binary);
        in.read(buffer.data(), static_cast<std::streamsize>(size));
        benchmark::DoNotOptimize(buffer.data());
    }
    bytesPerRun()[name] = double(size);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// Saving and reading run fifteen times each, interleaved, and the median of the rounds' own ratios
// is judged: one run of either moves by a tenth or more on a busy machine, enough to flip the
// ratio, and this virtual machine has slow moments lasting seconds (the first three of seven
// rounds of a run read 280 ms against 176 ms for the rest), which seven rounds could not outvote.
constexpr int kRuns = 15;
BENCHMARK_CAPTURE(BM_Write, dxf, OdDb::kDxf, "BM_Write/dxf")
    ->Repetitions(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, dxf, OdDb::kDxf, "BM_Read/dxf")->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, dxf, OdDb::kDxf, "BM_PlainRead/dxf")
    ->Repetitions(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, dwg, OdDb::kDwg, "BM_Write/dwg")
    ->Repetitions(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, dwg, OdDb::kDwg, "BM_Read/dwg")->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, dwg, OdDb::kDwg, "BM_PlainRead/dwg")
    ->Repetitions(kRuns)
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
    const int status = FxRunBenchmarks(
        argc, argv,
        [](const FxTimingReporter& r) {
            for (const char* format : {"dxf", "dwg"}) {
                const std::string suffix = std::string("/") + format;
                FxTimingReporter::Times write, read;
                if (r.FindMedian("BM_Write" + suffix, write) && r.FindMedian("BM_Read" + suffix, read))
                    std::printf("%d lines as %s: %.1f MB, save %.1f ms, read %.1f ms (medians)\n", kLines,
                                format, bytesPerRun()["BM_Write" + suffix] / 1e6, write.real * 1e3,
                                read.real * 1e3);
                r.PrintRatio((std::string(format) + ": save / read").c_str(), "BM_Write" + suffix,
                             "BM_Read" + suffix, 1.0);
                r.PrintRatio((std::string(format) + ": read / plain read of the bytes").c_str(),
                             "BM_Read" + suffix, "BM_PlainRead" + suffix);
            }
        },
        true);
    PrintPeakOfOpenAndSave();
    std::remove(fileName(OdDb::kDxf).c_str());
    std::remove(fileName(OdDb::kDwg).c_str());
    return status;
}
