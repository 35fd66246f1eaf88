// Opening drawings through the running services: the kernel database's load by name goes
// through the host services' reader, and a file that cannot be opened at all is reported
// instead of ending the caller.
#include "FxServicesFixture.h"

#include "CFxDatabase.h"
#include "FxOpenFailure.h"
#include "CFxDrawingReader.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxSaveEnvironment.h"
#include "CFxUtils.h"
#include "OdFileStreamBuf.h"
#include "OdRxObjectImpl.h"

#include <QFile>
#include <QTemporaryDir>

TEST_F(FxServicesTest, LoadFileReadsThroughTheHostServicesAndReportsFilesThatCannotBeOpened) {
    Initialize();
    RecordMessageBoxes();
    QTemporaryDir dir;
    // A new drawing of the services has the standard table style.
    OdDbDatabasePtr made = services().GetHostAppServices()->createDatabase(true);
    EXPECT_FALSE(made->getCTABLESTYLE().isNull());
    const QString path = dir.filePath("plan.DwG");
    {
        OdFileStreamBufPtr out = OdRxObjectImpl<OdFileStreamBuf>::createObject();
        ASSERT_TRUE(
            out->open(CFxString(path).toOdString(), Oda::kFileRead | Oda::kFileWrite, Oda::kCreateAlways));
        made->writeFile(out, OdDb::kDwg, OdDb::vAC24);
    }

    OdCodePageId codePage = CP_UNDEFINED;
    OdDbDatabasePtr db = CFxDatabase::LoadFile(CFxString(path), &codePage, CFxString());
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(codePage, made->getDWGCODEPAGE());
    CFxFileData* record = CFxDatabase::cast(db)->GetFileData();
    EXPECT_EQ(record->GetFilename(), CFxString(path));
    EXPECT_EQ(record->GetType(), CFxFileData::kDwg);
    EXPECT_TRUE(record->IsLocked());
    EXPECT_TRUE(messageBoxes.isEmpty());
    db.release();

    // The host services' read by name passes the open failure on; the kernel's load reports it.
    const QString missing = dir.filePath("missing.dwg");
    EXPECT_THROW(services().GetHostAppServices()->readFile(CFxString(missing).toOdString()), OdError);
    EXPECT_TRUE(CFxDatabase::LoadFile(CFxString(missing), nullptr, CFxString()).isNull());
    const QString failure = "Unable to open file " + missing + ": no such file.";
    EXPECT_EQ(messageBoxes, QStringList{failure}) << "the box names the file and the reason";
    // The caller of the open takes the same words, once.
    EXPECT_EQ(FxTakeOpenFailure(), failure);
    EXPECT_EQ(FxTakeOpenFailure(), QString());
}

// Only objects of an earlier version of the architectural module are worth a warning.
TEST(EarlierVersionObjects, OnlyCode448FromAecBaseOfKindOneIsWarnedAbout) {
    const struct {
        const char* name;
        OdError error;
        bool warned;
    } cases[] = {
        {"AecBase kind 1",
         OdError(eEarlierVersionObjects, OdString("old"), OdErrorContext(OdString("AecBase"), 1)), true},
        {"name in other case",
         OdError(eEarlierVersionObjects, OdString("old"), OdErrorContext(OdString("AECBASE"), 1)), true},
        {"other kind",
         OdError(eEarlierVersionObjects, OdString("old"), OdErrorContext(OdString("AecBase"), 2)), false},
        {"other module",
         OdError(eEarlierVersionObjects, OdString("old"), OdErrorContext(OdString("Other"), 1)), false},
        {"no context", OdError(eEarlierVersionObjects), false},
        {"other code", OdError(eInvalidInput, OdString("x"), OdErrorContext(OdString("AecBase"), 1)), false},
    };
    for (const auto& c : cases) {
        OdString text;
        EXPECT_EQ(CFxDrawingReader::EarlierVersionObjectsText(c.error, text), c.warned) << c.name;
        EXPECT_EQ(text.isEmpty(), !c.warned) << c.name;
    }
}

// Saving a ZVK or DWF target goes through the services' loader.
TEST_F(FxServicesTest, SavingZvkAndDwfGoesThroughTheFormatLibraries) {
    QTemporaryDir programDir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(FX_TEST_FORMAT_LIBS "/libTessary.so"),
                            programDir.filePath("libTessary.so")));
    const CFxString savedProgramDir = CFxUtils::applicationDirPath();
    SetApplicationDirPath(CFxString(programDir.path()));
    Initialize();
    OdDbDatabasePtr db = services().GetHostAppServices()->createDatabase(true);
    CFxDatabasePtr drawing = CFxDatabase::cast(db);
    CFxSaveEnvironment* env = CFxSaveEnvironment::Get();
    const QString zvk = programDir.filePath("plan.zvk");
    EXPECT_TRUE(env->WriteZvkFile(drawing, CFxString(zvk), static_cast<CFxFileData::ZvkVersion>(5)));
    QFile written(zvk);
    EXPECT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("zvk 5\n"));
    // No DWF library in the program folder: the save fails quietly.
    EXPECT_FALSE(env->WriteDwfFile(drawing, CFxString(programDir.filePath("plan.dwf"))));
    SetApplicationDirPath(savedProgramDir);
}
