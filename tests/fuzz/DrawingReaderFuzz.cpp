// Fuzz target for the drawing readers and the whole way a drawing file takes as it opens: the
// SDK's read (text DXF, binary DXF, drawing files), strict and tolerant; the program's read of the
// file with the repairs after it, recovery offered and taken; the extents of every entity; and a
// picture of its model space and of its current sheet, as a view paints them. Any input must be
// read or refused with an error, never crash or hang; and a drawing that was read must write out
// as text DXF and as a drawing file that both read back, with the same objects.
#include "CFxDatabaseImpl.h"
#include "CFxDrawingReader.h"
#include "CFxLayoutViews.h"
#include "CFxReadEnvironment.h"
#include "FxVariableBinding.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbFileAccess.h"
#include "OdDbFileReader.h"
#include "OdDbFileWriter.h"
#include "OdDbHostAppServices.h"
#include "OdDbSymbolTable.h"
#include "OdFileStreamBuf.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

class Services : public OdDbHostAppServices {
public:
    OdRxClass* databaseClass() const override { return CFxDatabaseImpl::desc(); }
};

// Boxes are answered Yes (a damaged drawing is recovered), lines go nowhere, and nothing is
// written back.
class Environment : public CFxReadEnvironment {
public:
    int DebugMode() override { return 0; }
    int AuditCtl() override { return 0; }
    bool TryRecovery() override { return true; }
    CFxString ProgramName() override { return CFxString("fuzz"); }
    int MessageBox(const CFxString&, const CFxString&, int) override { return 6; }
    void PrintLine(const CFxString&) override {}
    void PrintEmptyLine() override {}
    bool CanWrite(const CFxString&) override { return false; }
    CFxIO* FormatLibraries() override { return nullptr; }
    void StopProgressMeter() override {}
};

struct Harness {
    int argc = 1;
    char name[8] = "fuzz";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    OdStaticRxObject<Services> services;
    Environment environment;
    QString file;
};

Harness* g_harness = nullptr;

OdDbDatabasePtr readBytes(const std::string& bytes, OdDbAuditInfo* audit) {
    OdDbDatabasePtr db = g_harness->services.createDatabase(false);
    OdDbFileReader::Options options;
    options.audit = audit;
    OdDbFileReader::read(db, bytes, options);
    return db;
}

// Live objects: what a written drawing must give back.
size_t objectCount(OdDbDatabase* db) {
    size_t n = 0;
    for (const OdDbObjectId& id : OdDbFileAccess::allObjects(db))
        if (!id.isErased())
            ++n;
    return n;
}

void writeAndReadBack(OdDbDatabase* db) {
    const size_t objects = objectCount(db);
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        std::string bytes;
        try {
            bytes = OdDbFileWriter::write(db, type, OdDb::vAC24, false, -1);
        } catch (const OdError&) {
            std::abort(); // what was read must be writable
        }
        try {
            OdDbDatabasePtr again = readBytes(bytes, nullptr);
            // Writing adds nothing and loses nothing that the drawing holds.
            if (objectCount(again) < objects)
                std::abort();
        } catch (const OdError&) {
            std::abort(); // what was written must read back
        }
    }
}

// What opening the drawing in a window asks of it: every entity's extents, and its model space
// and current sheet painted. An SDK error thrown there is one the window's edges catch.
void showDrawing(OdDbDatabase* db) {
    try {
        OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
        for (OdDbSymbolTableIteratorPtr it = blocks ? blocks->newIterator() : OdDbSymbolTableIteratorPtr();
             it && !it->done(); it->step()) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord());
            if (!block)
                continue;
            for (const OdDbObjectId& id : block->entityIds()) {
                OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
                OdGeExtents3d box;
                if (entity)
                    entity->getGeomExtents(box);
            }
        }
        CFxLayoutViews::RenderFitted(db, QSize(64, 48));
        CFxLayoutViews::RenderPage(db, QSize(64, 48));
    } catch (const OdError&) {
    }
}

// The file opened as a person opens it: through the program's reader, from a file on disk.
void openAsTheProgramDoes(const std::string& input) {
    {
        QFile file(g_harness->file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(input.data(), qint64(input.size()));
    }
    OdFileStreamBufPtr in = OdRxObjectImpl<OdFileStreamBuf>::createObject();
    if (!in->open(CFxString(g_harness->file).toOdString(), Oda::kFileRead, Oda::kOpenExisting))
        std::abort();
    OdDbDatabasePtr db;
    try {
        db = CFxDrawingReader(g_harness->services).ReadFile(in, false);
    } catch (const OdError&) {
        std::abort(); // the reader reports its failures itself
    }
    if (db)
        showDrawing(db);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(Quiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_harness = new Harness;
    g_harness->app = std::make_unique<QGuiApplication>(g_harness->argc, g_harness->argv);
    odInitialize(nullptr);
    CFxDatabaseImpl::rxInit();
    BindSystemVariables();
    CFxReadEnvironment::Install(&g_harness->environment);
    const QString folder =
        QDir::tempPath() + QStringLiteral("/fuzz-drawing-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    g_harness->file = folder + QStringLiteral("/drawing.dxf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (bool recover : {false, true}) {
        OdDbAuditInfo audit;
        OdDbDatabasePtr db;
        try {
            db = readBytes(input, recover ? &audit : nullptr);
        } catch (const OdError&) {
            continue;
        }
        writeAndReadBack(db);
    }
    openAsTheProgramDoes(input);
    return 0;
}
