// The command modules are real shared objects in the program folder, loaded through the module
// linker by the names the start-up stages use.

#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCommandContext.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbObjectIterator.h"
#include "OdDbPolyline.h"
#include "OdDbSymbolTable.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxRasterServices.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

// Each test starts with FX_BIN_DIR as the module folder and the runtime up, and leaves neither
// behind. The folders are set before odInitialize, so they are in place for whatever is loaded
// afterwards.
struct CommandModules : ::testing::Test {
    void SetUp() override {
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        odInitialize(nullptr);
    }
    void TearDown() override {
        odUninitialize();
        // The absent marks are kept outside the fixture. Without this line the mark that one test
        // puts on Merrion would still hold when the EXPLODE test loads Merrion in the same
        // process.
        OdRxSystemServices::clearAbsentModules();
        OdRxSystemServices::setModuleFolders({});
    }
};

// Start-up cannot do without these seven, while it can go on without the five below. The loading
// test treats both lists alike.
const char* const kRequired[] = {"Lomond", "Ostrey",  "Prenley", "TD_DynBlocks",
                                 "Sedley", "Merrion", "Dallow"};
const char* const kOptional[] = {"Kestrum", "Harrowby", "Tollard", "PdfModuleVI", "RxRasterServices"};

} // namespace

TEST_F(CommandModules, EveryModuleLoadsFromTheProgramFolderAndUnloads) {
    std::vector<const char*> names(std::begin(kRequired), std::end(kRequired));
    names.insert(names.end(), std::begin(kOptional), std::end(kOptional));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // With true as the second argument a module that cannot be loaded comes back as null; with
        // false the same failure throws an OdError.
        OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString(name), true);
        ASSERT_FALSE(module.isNull());
        // Loading and unloading take the bare name, but a loaded module reports its file name: the
        // name, OD_MODULE_SUFFIX and ".tx".
        EXPECT_EQ(module->moduleName(), OdString(name) + OdString(OD_MODULE_SUFFIX ".tx"));
    }
    // The loop's own pointers are gone by now, so the count shows that the linker itself keeps the
    // modules loaded: 7 + 5 = 12.
    EXPECT_EQ(odrxDynamicLinker()->numModules(), names.size());
    for (const char* name : names)
        EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OdString(name))) << name;
    EXPECT_EQ(odrxDynamicLinker()->numModules(), 0u);
}

TEST_F(CommandModules, KestrumFileHasTheNameTheStartupProbeForms) {
    // The path is put together by hand and looked up on disk without the linker, so a change of
    // the file's name or suffix shows here even if the linker still finds the module some other
    // way.
    const std::string path = std::string(FX_BIN_DIR) + "/Kestrum" + OD_MODULE_SUFFIX + ".tx";
    EXPECT_EQ(::access(path.c_str(), R_OK), 0) << path;
}

TEST_F(CommandModules, AnAbsentRequiredModuleGivesNullSilentlyAndANamedErrorOtherwise) {
    // The file is still in the folder; the mark makes the linker behave as if it were not, so
    // nothing has to be moved or renamed on disk.
    OdRxSystemServices::setModuleAbsent(OdString("Merrion"), true);
    EXPECT_TRUE(odrxDynamicLinker()->loadModule(OdString("Merrion"), true).isNull());
    try {
        odrxDynamicLinker()->loadModule(OdString("Merrion"), false);
        // FAIL records the failure and returns from the test, so the handler below deals with the
        // linker's error alone.
        FAIL() << "no error for a missing module";
    } catch (const OdError& e) {
        // A find that gives -1 found nothing, so this asks that the message name the module.
        EXPECT_NE(e.description().find(OdString("Merrion")), -1);
    }
    // The rest of the set still loads.
    EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString("Dallow"), true).isNull());
}

TEST_F(CommandModules, PdfUnderlayCommandsGoWithTheirGroupWhileTheModuleStays) {
    OdRxModulePtr pdf = odrxDynamicLinker()->loadModule(OdString("PdfModuleVI"), true);
    ASSERT_FALSE(pdf.isNull());
    OdEdCommandPtr attach = odedRegCmds()->lookupCmd(OdString("pdfattach"));
    ASSERT_FALSE(attach.isNull());
    EXPECT_EQ(attach->groupName(), OdString("PdfUnderlay"));
    // Run without a context, the command must report an error instead of reaching through the null
    // pointer.
    EXPECT_THROW(attach->execute(nullptr), OdError);
    // The command's code lies in the module. A pointer still held when the module is unloaded
    // could call into code that is no longer there, so it is let go first.
    attach.release();

    EXPECT_TRUE(odedRegCmds()->removeGroup(OdString("PdfUnderlay")));
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString("PDFCLIP")).isNull());
    // Removing the group takes the commands away but does not unload the module: it is still the
    // one module counted.
    EXPECT_EQ(odrxDynamicLinker()->numModules(), 1u);
    pdf.release();
    // Unloading after the group is gone is harmless.
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OdString("PdfModuleVI")));

    // Loaded again, the commands come back; unloading takes them away with the group.
    EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString("PdfModuleVI")).isNull());
    EXPECT_FALSE(odedRegCmds()->lookupCmd(OdString("PDFCLIP")).isNull());
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OdString("PdfModuleVI")));
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString("PDFCLIP")).isNull());
    const std::vector<OdString> groups = odedRegCmds()->groupNames();
    // Looking a command up shows that the command is gone; this shows that no empty group of that
    // name stays behind either.
    EXPECT_EQ(std::count(groups.begin(), groups.end(), OdString("PdfUnderlay")), 0);
}

TEST_F(CommandModules, RasterServicesModuleIsARasterServiceWithoutDecoders) {
    OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString("RxRasterServices"), false);
    // The module object is itself the raster service, so a cast reaches it and no service has to
    // be asked for separately.
    OdRxRasterServicesPtr services = OdRxRasterServices::cast(module.get());
    ASSERT_FALSE(services.isNull());
    EXPECT_TRUE(services->loadRasterImage(nullptr).isNull());
}

namespace {
class DrawingContext : public OdDbCommandContext {
public:
    // The command finds its drawing through this. The pointer is a plain one that does not keep
    // the drawing alive; the test's db does that.
    OdRxObject* baseDatabase() override { return db; }
    OdDbDatabase* db = nullptr;
};

// The DXF names in the order in which the block's iterator gives them, so a comparison checks the
// order of the entities as well as their kinds.
std::vector<OdString> kindsIn(const OdDbObjectId& space) {
    std::vector<OdString> kinds;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.safeOpenObject());
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        kinds.push_back(it->objectId().safeOpenObject()->dxfName());
    return kinds;
}
} // namespace

// EXPLODE replaces the newest object of the current space by its parts; an object that does not
// break up stays.
TEST_F(CommandModules, ExplodeReplacesTheNewestObjectByItsParts) {
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString("Merrion"), false).isNull());
    OdEdCommandPtr explode = odedRegCmds()->lookupCmd(OdString("EXPLODE"));
    ASSERT_FALSE(explode.isNull());
    // Declared before the drawing it makes, so it outlives it.
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db = services.createDatabase();
    OdStaticRxObject<DrawingContext> context;
    context.db = db.get();
    const OdDbObjectId model = db->getModelSpaceId();
    // Opens the space for writing just for this one statement: the opened record is a temporary
    // and is let go before a command runs.
    auto append = [&](OdDbEntity* entity, const OdDbObjectId& space) {
        entity->setDatabaseDefaults(db);
        return OdDbBlockTableRecord::cast(space.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(entity);
    };

    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 makes a half circle from (0,
    // 0) to (2, 0). The next vertex has no bulge, which gives a straight piece to (2, 5): one ARC
    // and one LINE.
    polyline->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
    polyline->addVertexAt(1, OdGePoint2d(2, 0));
    polyline->addVertexAt(2, OdGePoint2d(2, 5));
    polyline->setColorIndex(3);
    append(polyline, model);
    // The command opens the newest object itself, so the test first gives up its own hold on it,
    // as it does with the objects below.
    polyline.release();
    explode->execute(&context);
    EXPECT_EQ(kindsIn(model), (std::vector<OdString>{OdString("ARC"), OdString("LINE")}));

    // A block reference gives copies of its block's entities, moved with it.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString("B"));
    // The block must be in the table before anything can be appended to it or refer to it, as both
    // go by this id.
    const OdDbObjectId blockId =
        OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    block.release();
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    append(line, blockId);
    line.release();
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(OdGePoint3d(10, 0, 0));
    append(reference, model);
    reference.release();
    explode->execute(&context);
    // The ARC and the LINE of the first explosion and the copy of the block's one line: 2 + 1 = 3.
    ASSERT_EQ(kindsIn(model).size(), 3u);
    EXPECT_EQ(kindsIn(blockId).size(), 1u) << "the block keeps its entities";

    // A line does not break up: it stays.
    explode->execute(&context);
    // The newest object is now the line copied out of the block, so the command meets a line and
    // the count stays 3.
    EXPECT_EQ(kindsIn(model).size(), 3u);
    // The command and the drawing go before the module whose code has worked on them is unloaded.
    explode.release();
    db.release();
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OdString("Merrion")));
}

TEST_F(CommandModules, KestrumBringsThePlotPreviewCommand) {
    OdRxModulePtr kestrum = odrxDynamicLinker()->loadModule(OdString("Kestrum"), true);
    ASSERT_FALSE(kestrum.isNull());
    OdEdCommandPtr preview = odedRegCmds()->lookupCmd(OdString("preview"));
    ASSERT_FALSE(preview.isNull());
    // The group is written in capitals, unlike the module's name.
    EXPECT_EQ(preview->groupName(), OdString("KESTRUM"));
}
