// A drawing of 100,000 lines written to and read from disk as DXF and as a drawing file; against
// a plain read of the same files' bytes from disk in the same run. Reports MB/s of each and the
// ratio of each write and read to the plain read last.
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdFileStreamBuf.h"
#include "OdRxObjectImpl.h"
#include "OdWrFileBuf.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLines = 100000;

OdStaticRxObject<OdDbHostAppServices>& services() {
    static OdStaticRxObject<OdDbHostAppServices> s;
    return s;
}

OdDbDatabasePtr drawingOfLines() {
    OdDbDatabasePtr db = services().createDatabase();
    db->disableUndoRecording(true);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    for (int i = 0; i < kLines; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->disableUndoRecording(true);
        line->setDatabaseDefaults(db);
        line->setStartPoint(OdGePoint3d(i * 0.25, i * 0.5 + 0.125, 0.0));
        line->setEndPoint(OdGePoint3d(i * 0.25 + 10.0, i * 0.5 - 3.75, 1.5));
        model->appendOdDbEntity(line);
    }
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
        OdFileStreamBufPtr file = OdFileStreamBuf::createObject();
        file->open(OdString(fileName(type)), Oda::kFileRead, Oda::kOpenExisting);
        OdDbDatabasePtr db = services().readFile(file.get());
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

BENCHMARK_CAPTURE(BM_Write, dxf, OdDb::kDxf, "BM_Write/dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, dxf, OdDb::kDxf, "BM_Read/dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, dxf, OdDb::kDxf, "BM_PlainRead/dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, dwg, OdDb::kDwg, "BM_Write/dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, dwg, OdDb::kDwg, "BM_Read/dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, dwg, OdDb::kDwg, "BM_PlainRead/dwg")->Unit(benchmark::kMillisecond);

// Passes the results on to the console and keeps the time per iteration of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0)
                m_seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        for (const char* format : {"dxf", "dwg"}) {
            std::string plain = std::string("BM_PlainRead/") + format;
            auto base = m_seconds.find(plain);
            if (base == m_seconds.end() || base->second <= 0)
                continue;
            for (const char* op : {"BM_Write/", "BM_Read/"}) {
                std::string name = op + std::string(format);
                auto it = m_seconds.find(name);
                if (it == m_seconds.end())
                    continue;
                double mb = bytesPerRun()[name] / 1e6;
                std::printf(
                    "%d lines, %s%s: %.1f MB in %.1f ms, %.1f MB/s; %.1f times a plain read of the file\n",
                    kLines, op + 3, format, mb, it->second * 1e3, mb / it->second, it->second / base->second);
            }
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    std::remove(fileName(OdDb::kDxf).c_str());
    std::remove(fileName(OdDb::kDwg).c_str());
    benchmark::Shutdown();
    return 0;
}
