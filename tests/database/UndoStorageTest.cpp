// The undo store: blocks in memory up to the budget, older ones in the swap file and back, the
// record iterator, clearing, blocks too large for the budget, and a swap file that cannot be
// written. Then a drawing whose undo history runs through a small store.

#include "CFxUndoControllerImpl.h"
#include "DatabaseVariablesFixture.h"
#include "OdFlatMemStream.h"
#include "OdRxClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
const OdUInt64 kEmpty = CFxUndoControllerImpl::kEmptyUsed;
const OdUInt64 kOverhead = CFxUndoControllerImpl::kBlockOverhead;

// A payload of the given size whose bytes tell it apart from payloads of other seeds.
std::vector<OdUInt8> Payload(size_t size, OdUInt8 seed) {
    std::vector<OdUInt8> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<OdUInt8>(seed + i * 7);
    return bytes;
}

void Push(OdDbUndoController* store, const std::vector<OdUInt8>& payload, OdUInt8 type) {
    OdFlatMemStreamPtr source = OdFlatMemStream::createNew();
    source->putBytes(payload.data(), static_cast<OdUInt32>(payload.size()));
    source->seek(0, OdDb::kSeekFromStart);
    store->pushData(source, static_cast<OdUInt32>(payload.size()), type);
}

struct Popped {
    OdUInt8 type;
    std::vector<OdUInt8> payload;
};

Popped Pop(OdDbUndoController* store) {
    OdFlatMemStreamPtr target = OdFlatMemStream::createNew();
    Popped popped;
    popped.type = store->popData(target);
    popped.payload.assign(target->data(), target->data() + target->length());
    return popped;
}

std::vector<int> IteratedTypes(OdDbUndoController* store) {
    std::vector<int> types;
    for (OdRxIteratorPtr it = store->newRecordIterator(); !it->done(); it->next())
        types.push_back(OdDbUndoControllerRecord::cast(it->object())->type());
    return types;
}

QByteArray Record(const std::vector<OdUInt8>& payload, OdUInt8 type) {
    QByteArray bytes(1, static_cast<char>(type));
    bytes.append(reinterpret_cast<const char*>(payload.data()), static_cast<int>(payload.size()));
    const OdUInt32 length = static_cast<OdUInt32>(payload.size() + 1);
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((length >> (8 * i)) & 0xFF));
    return bytes;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The swap files go to a folder of the test's own.
class TempFolderEnvironment : public CFxDatabaseEnvironment {
public:
    QString TempFilesPath() const override { return folder; }
    QString folder;
};
} // namespace

class UndoStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        environment.folder = temp.path();
        CFxDatabaseEnvironment::Install(&environment);
    }
    void TearDown() override { CFxDatabaseEnvironment::Install(nullptr); }

    QStringList SwapFiles() const { return QDir(temp.path()).entryList({"*.und"}, QDir::Files); }
    OdSmartPtr<CFxUndoControllerImpl> NewStore(OdUInt32 budget) {
        return CFxUndoControllerImpl::create(budget);
    }

    QTemporaryDir temp;
    TempFolderEnvironment environment;
};

TEST_F(UndoStorageTest, FreshStoreHoldsNothing) {
    OdSmartPtr<CFxUndoControllerImpl> store = NewStore(CFxUndoControllerImpl::kDefaultBudget);
    EXPECT_FALSE(store->hasData());
    EXPECT_EQ(store->GetUsed(), kEmpty);
    EXPECT_EQ(store->GetBudget(), 100663295u);
    OdRxIteratorPtr it = store->newRecordIterator();
    EXPECT_TRUE(it->done());
    EXPECT_FALSE(it->next());
    EXPECT_EQ(FxErrorOf([&] { it->object(); }), eIteratorDone);
    EXPECT_EQ(FxErrorOf([&] { Pop(store); }), eEndOfFile);
    EXPECT_TRUE(SwapFiles().isEmpty());
}

// A and B fit the budget, C does not: A and B go to the file, oldest first, and come back before
// they are popped.
TEST_F(UndoStorageTest, BlockThatDoesNotFitSwapsTheOthersOut) {
    const auto a = Payload(9, 1), b = Payload(19, 2), c = Payload(29, 3);
    OdSmartPtr<CFxUndoControllerImpl> store = NewStore(240);
    Push(store, a, 0xA);
    Push(store, b, 0xB);
    EXPECT_EQ(store->GetUsed(), kEmpty + 10 + kOverhead + 20 + kOverhead);
    EXPECT_TRUE(SwapFiles().isEmpty());

    Push(store, c, 0xC);
    EXPECT_EQ(store->GetUsed(), kEmpty + 30 + kOverhead);
    EXPECT_EQ(store->GetBlocksInMemory(), 1u);
    EXPECT_EQ(store->GetBlocksInFile(), 2u);
    ASSERT_EQ(SwapFiles().size(), 1) << store->GetSwapFileName().toStdString();
    EXPECT_TRUE(store->GetSwapFileName().endsWith(".und"));
    EXPECT_EQ(FileBytes(store->GetSwapFileName()), Record(a, 0xA) + Record(b, 0xB));
    EXPECT_EQ(IteratedTypes(store), (std::vector<int>{0xC, 0xB, 0xA}));

    Popped popped = Pop(store);
    EXPECT_EQ(popped.type, 0xC);
    EXPECT_EQ(popped.payload, c);
    EXPECT_EQ(store->GetUsed(), kEmpty);
    EXPECT_TRUE(store->hasData());

    popped = Pop(store);
    EXPECT_EQ(popped.type, 0xB);
    EXPECT_EQ(popped.payload, b);
    EXPECT_EQ(store->GetUsed(), kEmpty + 10 + kOverhead);
    EXPECT_EQ(FileBytes(store->GetSwapFileName()), QByteArray());

    popped = Pop(store);
    EXPECT_EQ(popped.type, 0xA);
    EXPECT_EQ(popped.payload, a);
    EXPECT_FALSE(store->hasData());
    EXPECT_EQ(FxErrorOf([&] { Pop(store); }), eEndOfFile);
}

TEST_F(UndoStorageTest, BlockThatExactlyReachesTheBudgetStaysInMemory) {
    OdSmartPtr<CFxUndoControllerImpl> store = NewStore(kEmpty + 10 + kOverhead + 20);
    Push(store, Payload(9, 1), 1);
    Push(store, Payload(19, 2), 2);
    EXPECT_EQ(store->GetBlocksInMemory(), 2u);
    EXPECT_EQ(store->GetBlocksInFile(), 0u);
    EXPECT_TRUE(SwapFiles().isEmpty());
}

// Five blocks of 50 bytes (78 accounted) with a budget of 300: A-D end in the file. The first
// read-back takes D, C and B (234) but not A (312), cuts the file after A and counts it still.
TEST_F(UndoStorageTest, ReadBackStopsAtTheReloadBudgetAndCutsTheFile) {
    OdSmartPtr<CFxUndoControllerImpl> store = NewStore(300);
    std::vector<std::vector<OdUInt8>> payloads;
    for (OdUInt8 i = 0; i < 5; ++i) {
        payloads.push_back(Payload(49, i));
        Push(store, payloads.back(), i);
    }
    ASSERT_EQ(store->GetBlocksInFile(), 4u);
    EXPECT_EQ(Pop(store).payload, payloads[4]);

    EXPECT_EQ(Pop(store).payload, payloads[3]);
    EXPECT_EQ(store->GetBlocksInFile(), 1u);
    EXPECT_EQ(store->GetBlocksInMemory(), 2u);
    EXPECT_EQ(FileBytes(store->GetSwapFileName()), Record(payloads[0], 0));
    EXPECT_EQ(IteratedTypes(store), (std::vector<int>{2, 1, 0}));

    for (int i = 2; i >= 0; --i) {
        Popped popped = Pop(store);
        EXPECT_EQ(popped.type, i);
        EXPECT_EQ(popped.payload, payloads[static_cast<size_t>(i)]);
    }
    EXPECT_FALSE(store->hasData());
}

TEST_F(UndoStorageTest, ClearRemovesTheFileAndTheNextSwapMakesANewOne) {
    OdSmartPtr<CFxUndoControllerImpl> store = NewStore(200);
    for (OdUInt8 i = 0; i < 3; ++i)
        Push(store, Payload(49, i), i);
    const QString first = store->GetSwapFileName();
    ASSERT_TRUE(QFile::exists(first));

    store->clearData();
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(store->hasData());
    EXPECT_EQ(store->GetUsed(), kEmpty);
    EXPECT_TRUE(store->newRecordIterator()->done());

    for (OdUInt8 i = 0; i < 3; ++i)
        Push(store, Payload(49, i), i);
    EXPECT_TRUE(QFile::exists(store->GetSwapFileName()));
    EXPECT_NE(store->GetSwapFileName(), first);

    const QString second = store->GetSwapFileName();
    store.release();
    EXPECT_FALSE(QFile::exists(second));
}

// A profile without a temporary-files folder sends the swap file to the system's.
TEST_F(UndoStorageTest, EmptyTempPathUsesTheSystemTempFolder) {
    environment.folder.clear();
    OdSmartPtr<CFxUndoControllerImpl> store = NewStore(200);
    for (OdUInt8 i = 0; i < 3; ++i)
        Push(store, Payload(49, i), i);
    const QString path = store->GetSwapFileName();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(QFile::exists(path));
    store.release();
    EXPECT_FALSE(QFile::exists(path));
}

// A block as large as the budget goes straight to the file behind the blocks in memory, and a
// read-back takes it although it exceeds the reload budget.
TEST_F(UndoStorageTest, OversizedBlockRoundTripsThroughTheFile) {
    const auto small = Payload(9, 1), big = Payload(300, 2), after = Payload(9, 3);
    OdSmartPtr<CFxUndoControllerImpl> store = NewStore(200);
    Push(store, small, 1);
    Push(store, big, 2);
    EXPECT_EQ(store->GetBlocksInMemory(), 0u);
    EXPECT_EQ(store->GetBlocksInFile(), 2u);
    EXPECT_EQ(store->GetUsed(), kEmpty);
    Push(store, after, 3);
    EXPECT_EQ(IteratedTypes(store), (std::vector<int>{3, 2, 1}));

    EXPECT_EQ(Pop(store).payload, after);
    Popped popped = Pop(store);
    EXPECT_EQ(popped.type, 2);
    EXPECT_EQ(popped.payload, big);
    EXPECT_EQ(store->GetBlocksInFile(), 1u);
    EXPECT_EQ(Pop(store).payload, small);
    EXPECT_FALSE(store->hasData());
}

// The temporary-files folder is a plain file, so no swap file can be made there: every block
// stays in memory, in order, and one warning is given.
TEST_F(UndoStorageTest, UnwritableTempFolderKeepsBlocksInMemory) {
    const QString notAFolder = temp.filePath("plain-file");
    QFile plain(notAFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    environment.folder = notAFolder;

    OdSmartPtr<CFxUndoControllerImpl> store = NewStore(200);
    testing::internal::CaptureStderr();
    for (OdUInt8 i = 0; i < 6; ++i)
        Push(store, Payload(49, i), i);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->GetBlocksInMemory(), 6u);
    EXPECT_EQ(store->GetUsed(), kEmpty + 6 * (50 + kOverhead));
    EXPECT_EQ(store->GetSwapFileName(), QString());
    EXPECT_NE(warnings.find("Undo steps cannot be written"), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("Undo steps", warnings.find("Undo steps") + 1), std::string::npos) << warnings;
    for (int i = 5; i >= 0; --i)
        EXPECT_EQ(Pop(store).payload, Payload(49, static_cast<OdUInt8>(i)));
    EXPECT_FALSE(store->hasData());
}

// A swap file cut short from outside: the newest block in it cannot be read whole, so the pop
// fails with a file error, hands out nothing and keeps counting the blocks.
TEST_F(UndoStorageTest, DamagedSwapFileFailsThePopAndKeepsTheSteps) {
    OdSmartPtr<CFxUndoControllerImpl> store = NewStore(200);
    for (OdUInt8 i = 0; i < 3; ++i)
        Push(store, Payload(49, i), i);
    Pop(store);
    QFile file(store->GetSwapFileName());
    ASSERT_TRUE(file.resize(30));

    OdFlatMemStreamPtr target = OdFlatMemStream::createNew();
    const OdResult error = FxErrorOf([&] { store->popData(target); });
    EXPECT_NE(error, eOk);
    EXPECT_NE(error, eEndOfFile);
    EXPECT_EQ(target->length(), 0u);
    EXPECT_TRUE(store->hasData());
    EXPECT_EQ(store->GetBlocksInFile(), 2u);
    EXPECT_EQ(IteratedTypes(store), (std::vector<int>{1, 0}));
}

TEST_F(UndoStorageTest, IteratorWalksTheLiveListNewestFirst) {
    OdSmartPtr<CFxUndoControllerImpl> store = NewStore(200);
    for (OdUInt8 i = 0; i < 3; ++i)
        Push(store, Payload(49, i), i);
    OdRxIteratorPtr it = store->newRecordIterator();
    EXPECT_EQ(OdDbUndoControllerRecord::cast(it->object())->type(), 2);
    EXPECT_TRUE(it->next());
    Pop(store);
    Pop(store); // the entry under the position is gone
    EXPECT_TRUE(it->done());
    EXPECT_EQ(FxErrorOf([&] { it->object(); }), eIteratorDone);
}

TEST_F(UndoStorageTest, ClassRegistration) {
    CFxUndoControllerImpl::rxInit();
    EXPECT_EQ(FxErrorOf([] { CFxUndoControllerImpl::rxInit(); }), eExtendedError);
    OdRxObjectPtr made = CFxUndoControllerImpl::desc()->create();
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isKindOf(CFxUndoController::desc()));
    EXPECT_EQ(static_cast<CFxUndoControllerImpl*>(made.get())->GetBudget(),
              CFxUndoControllerImpl::kDefaultBudget);
    made.release();
    CFxUndoControllerImpl::rxUninit();
    EXPECT_EQ(FxErrorOf([] { CFxUndoControllerImpl::rxUninit(); }), eNotInitializedYet);
}

// A drawing whose host services hand out small stores: three groups of variable changes are undone
// and redone while their steps move between memory and the swap file.
namespace {
class SmallStoreHostServices : public FxTestHostServices {
public:
    OdDbUndoControllerPtr newUndoController() override {
        OdSmartPtr<CFxUndoControllerImpl> store = CFxUndoControllerImpl::create(budget);
        stores.push_back(store.get());
        return OdDbUndoControllerPtr(store.get());
    }
    OdUInt32 budget = 0;
    std::vector<CFxUndoControllerImpl*> stores;
};
} // namespace

TEST_F(UndoStorageTest, DrawingUndoAndRedoRunThroughSwappingStore) {
    OdStaticRxObject<SmallStoreHostServices> services;
    services.budget = 600;
    OdDbDatabasePtr made = services.createDatabase();
    CFxDatabaseImplPtr db(static_cast<CFxDatabaseImpl*>(made.get()));
    const OdString longName(std::string(200, 'h'));
    for (int step = 1; step <= 3; ++step) {
        db->StartUndoRecord(CFxString(u"CHANGE"));
        db->setCIRCLERAD(step);
        db->setHPNAME(longName + OdString(std::to_string(step)));
    }
    db->startUndoRecord();
    ASSERT_FALSE(services.stores.empty());
    CFxUndoControllerImpl* undoStore = services.stores.front();
    EXPECT_GT(undoStore->GetBlocksInFile(), 0u);

    const double radii[] = {2, 1, 0};
    for (double radius : radii) {
        db->undo();
        EXPECT_EQ(db->getCIRCLERAD(), radius);
    }
    for (int step = 1; step <= 3; ++step) {
        db->redo();
        EXPECT_EQ(db->getCIRCLERAD(), step);
        EXPECT_EQ(db->getHPNAME(), longName + OdString(std::to_string(step)));
    }
    db->undo();
    EXPECT_EQ(db->getCIRCLERAD(), 2);
}
