// Opening a drawing of 100,000 entities through the host services' read (reader by extension,
// the repairs after reading, DXF text re-alignment, the file record and its hold) against the
// SDK's plain read of the same file, for DXF and DWG, in the same run. Prints milliseconds per
// read and the ratio of each pair.
#include "CFxDrawingReader.h"
#include "FxBenchDrawing.h"
#include "FxBenchTimings.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "OdFileStreamBuf.h"
#include "OdRxObjectImpl.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kEntities = 100000;

// Builds one drawing in memory and saves it in both formats, so the DXF and DWG reads work on the
// same entities.
struct ReadFixture {
    ReadFixture() {
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        // Texts fall on i = 0, 10, 20 and so on: 10,000 texts and 90,000 lines. The continue below
        // keeps the total at kEntities.
        for (int i = 0; i < kEntities; ++i) {
            // One text in ten, justified, so that the re-alignment has work to do.
            if (i % 10 == 0) {
                OdDbTextPtr text = OdDbText::createObject();
                text->setTextString(OdString("Room"));
                text->setHorizontalMode(1);
                // Only the alignment point is given; the text's position stays at its default.
                text->setAlignmentPoint(OdGePoint3d(i, 0, 0));
                model->appendOdDbEntity(text);
                continue;
            }
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(i, 0, 0));
            line->setEndPoint(OdGePoint3d(i, 1, 0));
            model->appendOdDbEntity(line);
        }
        // Gives up the write access to model space before the database is saved.
        model.release();
        dxf = Write("plan.dxf", OdDb::kDxf);
        dwg = Write("plan.dwg", OdDb::kDwg);
    }
    // The stream is local, so its last reference here goes when the function returns, before a
    // benchmark opens the file for reading.
    OdString Write(const char* name, OdDb::SaveType type) {
        const OdString path = CFxString(dir.filePath(name)).toOdString();
        OdFileStreamBufPtr out = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        out->open(path, Oda::kFileRead | Oda::kFileWrite, Oda::kCreateAlways);
        drawing.db->writeFile(out, type, OdDb::vAC24);
        return path;
    }

    // The drawing and the folder are declared first because the constructor body needs both; the
    // folder deletes the two files when the fixture is destroyed at exit.
    FxBenchDrawing drawing;
    QTemporaryDir dir;
    OdString dxf, dwg;
};

// Built on the first call, which comes from a benchmark's argument list before its timed loop, so
// making the files is never measured.
ReadFixture& fixture() {
    static ReadFixture f;
    return f;
}

// The callers pass the raw pointer on; the returned smart pointer is a temporary that keeps the
// stream alive until the read has returned.
OdFileStreamBufPtr Open(const OdString& path) {
    OdFileStreamBufPtr in = OdRxObjectImpl<OdFileStreamBuf>::createObject();
    in->open(path, Oda::kFileRead, Oda::kOpenExisting);
    return in;
}

void PlainRead(benchmark::State& state, const OdString& path) {
    for (auto _ : state) {
        // The qualified name bypasses virtual dispatch, so an override in the services' class is
        // not run. Opening the stream and destroying the database are timed here and in HostRead
        // alike.
        OdDbDatabasePtr db = fixture().drawing.services.OdDbHostAppServices::readFile(Open(path).get());
        benchmark::DoNotOptimize(db.get());
    }
}

void HostRead(benchmark::State& state, const OdString& path) {
    for (auto _ : state) {
        OdDbDatabasePtr db = CFxDrawingReader(fixture().drawing.services).ReadFile(Open(path).get(), false);
        // A failed read could end early and pass for a fast one, so it is reported as an error.
        if (!db)
            state.SkipWithError("the drawing was not read");
        benchmark::DoNotOptimize(db.get());
    }
}

void BM_PlainReadDxf(benchmark::State& state) {
    PlainRead(state, fixture().dxf);
}
void BM_HostReadDxf(benchmark::State& state) {
    HostRead(state, fixture().dxf);
}
void BM_PlainReadDwg(benchmark::State& state) {
    PlainRead(state, fixture().dwg);
}
void BM_HostReadDwg(benchmark::State& state) {
    HostRead(state, fixture().dwg);
}

// Benchmarks run in the order of registration, which puts the two reads of a format next to each
// other.
BENCHMARK(BM_PlainReadDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostReadDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadDwg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostReadDwg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        // The names are put together from these suffixes and must match the registered functions;
        // after a rename the lookup fails and the line is missing. Times are in seconds: 0.25
        // against 0.30 prints 250 ms, 300 ms and 1.20.
        for (const char* kind : {"Dxf", "Dwg"}) {
            FxTimingReporter::Times plain, host;
            if (reporter.Find(std::string("BM_PlainRead") + kind, plain) &&
                reporter.Find(std::string("BM_HostRead") + kind, host))
                std::printf("%d entities, %s: SDK read %.0f ms, host read %.0f ms, host/SDK %.2f\n",
                            kEntities, kind, plain.real * 1e3, host.real * 1e3, host.real / plain.real);
        }
    });
}
