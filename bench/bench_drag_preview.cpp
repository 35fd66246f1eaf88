// 1000 repaints of the preview of geometry dragged over a drawing view: once dragged from another
// process, so that the objects come from the drag's drawing file, and once from this drawing,
// whose objects are already in memory. The drag file is read once per drag, so the two should
// take about the same time. Prints milliseconds per 1000 repaints and the ratio last.
#include "CFxDocumentImpl.h"
#include "CFxFileBuf.h"
#include "CFxHitTestInfo.h"
#include "CFxMainTracker.h"
#include "CFxTrackerContext.h"
#include "CFxView.h"
#include "FxBenchDrawing.h"
#include "FxBenchServices.h"
#include "FxBenchTimings.h"
#include "FxGeometryDragFormat.h"
#include "FxInputParts.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRepaints = 1000;
constexpr int kLines = 200;

// Counts what the preview draws instead of painting it.
class CountingContext : public CFxTrackerContext {
public:
    // Both lookups return the one view, whatever the position. The pointer is borrowed and must be
    // set before the first repaint, which Bench does.
    CFxView* GetView() const override { return view; }
    CFxView* GetViewAt(int, int) const override { return view; }
    CFxInputPointManager* GetInputPointManager() const override { return nullptr; }
    QPainter* GetPainter() const override { return nullptr; }
    void DrawDrawable(const OdGiDrawable*, bool, bool) override { ++drawn; }
    CFxView* view = nullptr;
    long drawn = 0;
};

// A drag event carrying the given data, with the pointer at the centre of the 640 x 480 screen
// rectangle that Bench gives the view.
class DragOver : public CFxHitTestInfo {
public:
    DragOver(CFxDocument* document, const FxGeometryDragData& data) {
        m_kind = kDragEvent;
        m_document = document;
        m_dragData = data;
        m_x = 320;
        m_y = 240;
    }
};

// Sets up one document with 200 lines and two descriptions of the same drag: a file written from
// those lines, and the addresses of the lines themselves.
struct Bench : FxBenchDocument {
    Bench() : FxBenchDocument(true) {
        view.SetScreenRect(QRect(0, 0, 640, 480));
        context.view = &view;

        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbObjectIdArray ids;
        for (int i = 0; i < kLines; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(i, 0, 0));
            line->setEndPoint(OdGePoint3d(i, 10, 0));
            // The ids serve both the file and the in-memory list below, so the two previews have
            // the same objects to draw.
            ids.push_back(space->appendOdDbEntity(line));
        }
        const QString file = CFxMainTracker::MakeTemporaryDrawingName(QDir::tempPath());
        OdStaticRxObject<CFxFileBuf> stream;
        stream.open(CFxString(file).toOdString(), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
        // The origin as base point leaves the lines at their coordinates in the written drawing.
        db->wblock(ids, OdGePoint3d::kOrigin)->writeFile(&stream, OdDb::kDwg, OdDb::vAC24, false, 16);
        // Closed before any repaint, so that the tracker finds a completely written file.
        stream.close();

        fromFile.sourceDatabase = 1;
        fromFile.fileName = CFxString(file);
        inMemory.fromThisProcess = true;
        // Only addresses are stored here, so this data is usable just as long as the database and
        // its objects live.
        inMemory.sourceDatabase = FxDragAddress(db.get());
        for (unsigned i = 0; i < ids.size(); ++i)
            inMemory.objectIds.push_back(FxDragAddress(ids[i].stub()));
    }
    // The bench is a static object, so the drag file stays until the program exits.
    ~Bench() { CFxMainTracker::RemoveTemporaryDrawings(); }

    CFxView view;
    CountingContext context;
    CFxMainTracker tracker{nullptr};
    FxGeometryDragData fromFile, inMemory;
};

// Built by whichever benchmark asks first. Both pass a member of it to Repaints, so the setup is
// over before the timed loop starts.
Bench& bench() {
    static Bench b;
    return b;
}

// One iteration is 1000 repaints of a single event. The tracker and context are shared by both
// benchmarks, and the drawn count runs on through them without a reset.
void Repaints(benchmark::State& state, const FxGeometryDragData& data) {
    Bench& b = bench();
    DragOver event(b.document.get(), data);
    for (auto _ : state)
        for (int i = 0; i < kRepaints; ++i)
            b.tracker.DrawDDTracker(&b.context, &event);
    benchmark::DoNotOptimize(b.context.drawn);
}

void BM_PreviewFromDragFile(benchmark::State& state) {
    Repaints(state, bench().fromFile);
}

void BM_PreviewInMemory(benchmark::State& state) {
    Repaints(state, bench().inMemory);
}

BENCHMARK(BM_PreviewFromDragFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewInMemory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times file, memory;
        if (!reporter.Find("BM_PreviewFromDragFile", file) || !reporter.Find("BM_PreviewInMemory", memory))
            return;
        // The times are seconds per iteration, and an iteration is 1000 repaints: 0.25 s prints as
        // 250.0 ms, which is 0.25 ms for one repaint.
        std::printf("%d repaints of %d objects: from the drag file %.1f ms, in memory %.1f ms, ratio %.2f\n",
                    kRepaints, kLines, file.real * 1e3, memory.real * 1e3, file.real / memory.real);
    });
}
