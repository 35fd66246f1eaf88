// An embedded drawing of about 50 MB saved into a compound file in memory and loaded back by a
// second object, against writing the same drawing to a DWG file and reading it back directly, in
// the same run. The object writes and reads the content once each, so it should take at most 1.5
// times the direct round trip. Nine rounds of two of each, side by side.
#include "FxBenchTimings.h"

#include "../tests/common/FxTempUserFolders.h"
#include "CFxApplication.h"
#include "CFxDatabase.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxOleObject.h"
#include "CFxSystemServicesImpl.h"
#include "FxStartupHooks.h"
#include "FxStorage.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdFileStreamBuf.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

constexpr int kLines = 300000;

struct Program {
    Program() {
        FxUseOffscreenPlatform();
        const QString folder = programFolder.path();
        GetFxStartupHooks().programFolder = [folder] { return folder; };
        app = std::make_unique<CFxApplication>(argc, argv);
        SetFxApplication(app.get());
        app->GetSystemServices().Initialize(nullptr, nullptr, nullptr);
    }
    // The drawing goes first, then the services, while the application still exists.
    void Shutdown() {
        while (app->GetSystemServices().GetInitializationCount() > 0)
            app->GetSystemServices().Uninitialize();
        app.reset();
        SetFxApplication(nullptr);
        SetFxSystemServices(nullptr);
    }
    FxTempUserFolders userFolders;
    QTemporaryDir programFolder;
    int argc = 1;
    char name[6] = "bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<CFxApplication> app;
};

Program& program() {
    static Program p;
    return p;
}

CFxDatabasePtr& drawing() {
    static CFxDatabasePtr db;
    if (db.isNull()) {
        OdDbDatabasePtr made = program().app->GetSystemServices().GetHostAppServices()->createDatabase(true);
        db = CFxDatabase::cast(made);
        db->disableUndoRecording(true);
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        for (int i = 0; i < kLines; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setDatabaseDefaults(db.get());
            line->setStartPoint(OdGePoint3d(i * 0.25, i * 0.5 + 0.125, 0.0));
            line->setEndPoint(OdGePoint3d(i * 0.25 + 10.0, i * 0.5 - 3.75, 1.5));
            model->appendOdDbEntity(line);
        }
    }
    return db;
}

CFxOleObject* newObject() {
    CComObject<CFxOleObject>* object = nullptr;
    CComObject<CFxOleObject>::CreateInstance(&object);
    object->AddRef();
    return object;
}

double g_contentBytes = 0;

// Saves the drawing into a compound file in memory and loads it back by a second object.
bool OleSaveLoad(CFxOleObject* source) {
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
    StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &storage);
    bool back = SUCCEEDED(static_cast<IPersistStorage*>(source)->Save(storage, FALSE));
    STATSTG stat;
    bytes->Stat(&stat, STATFLAG_NONAME);
    g_contentBytes = double(stat.cbSize.QuadPart);
    CFxOleObject* target = newObject();
    back = back && SUCCEEDED(static_cast<IPersistStorage*>(target)->Load(storage)) && target->GetDatabase();
    target->DeleteTempFile();
    static_cast<IOleObject*>(target)->Release();
    storage->Release();
    bytes->Release();
    return back;
}

// Writes the drawing to a DWG file and reads it back.
bool DirectWriteRead() {
    const QString path = QDir(program().programFolder.path()).filePath(QStringLiteral("direct.dwg"));
    {
        OdFileStreamBufPtr out = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        out->open(CFxString(path).toOdString(), Oda::kFileWrite, Oda::kCreateAlways);
        drawing()->writeFile(out, OdDb::kDwg, OdDb::vAC24, false, 16);
    }
    return !CFxDatabase::LoadFile(CFxString(path), nullptr, CFxString()).isNull();
}

// The ratio of each round: two embedded round trips over two direct ones, run as embedded,
// direct, direct, embedded (or the other way round in every second round), so that both meet the
// same moments of the machine's load.
std::vector<double> g_ratios;

void BM_EmbeddedAgainstDirect(benchmark::State& state) {
    CFxOleObject* source = newObject();
    source->SetDatabase(drawing().get());
    source->SetPictureSize(640, 480);
    for (auto _ : state) {
        const bool embeddedFirst = g_ratios.size() % 2 == 0;
        double embedded = 0, direct = 0;
        bool failed = false;
        for (int k = 0; k < 4; ++k) {
            const bool isEmbedded = (k == 0 || k == 3) == embeddedFirst;
            bool back = false;
            const double seconds =
                FxSecondsOf([&] { back = isEmbedded ? OleSaveLoad(source) : DirectWriteRead(); });
            failed = failed || !back;
            (isEmbedded ? embedded : direct) += seconds;
        }
        if (failed) {
            state.SkipWithError("the drawing did not come back");
            break;
        }
        state.SetIterationTime(embedded + direct);
        g_ratios.push_back(embedded / direct);
    }
    static_cast<IOleObject*>(source)->Release();
}

BENCHMARK(BM_EmbeddedAgainstDirect)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9);

} // namespace

int main(int argc, char** argv) {
    const int status = FxRunBenchmarks(argc, argv, [](const FxTimingReporter& r) {
        std::printf("compound file of the embedded drawing: %.1f MB\n", g_contentBytes / 1e6);
        r.PrintGoal("embedded save and load / direct write and read", FxRatioOfRounds(g_ratios), 1.5);
    });
    drawing().release();
    program().Shutdown();
    return status;
}
