// The entity maker: what a chain is, DXF names to classes, objects made in the current space
// and filled from their chain, dimensions by type, and chains applied in a transaction.
#include "CFxBagFilerImpl.h"
#include "FxApiTestFixture.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdDbDimension.h"
#include "OdDbLayout.h"
#include "OdDbProxyEntity.h"
#include "OdDbProxyObject.h"
#include "OdDbSymbolTables.h"
#include "OdDbXrecord.h"

#include <gtest/gtest.h>

namespace {

using fxapitest::ApiDocumentTest;

class EntityMakerTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
        api->AttachDocument(document.get());
    }
    CFxEntityMaker& maker() { return api->GetEntityMaker(); }
    // Makes what the chain describes as the entmake operation does; the status and the id.
    int Make(kvt_resbufW* chain, OdDbObjectId* id = nullptr) {
        int kind = 0;
        int status = maker().ClassifyChain(chain, &kind);
        if (status == 5100) {
            maker().SetCurrentChain(chain);
            maker().SetResultId(OdDbObjectId());
            status = maker().MakeEntityFromChain(&kind);
            maker().SetCurrentChain(nullptr);
        }
        if (id)
            *id = maker().GetResultId();
        api->FreeResbufChainW(chain); // keeps the error number
        return status;
    }
    int CountInModelSpace() {
        int n = 0;
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            ++n;
        return n;
    }
    const double a[3] = {1, 2, 0};
    const double b[3] = {4, 6, 0};
};

TEST_F(EntityMakerTest, ChainKindsBySequenceWordTableNameOrElse) {
    struct Row {
        const char16_t* name;
        int kind;
    } rows[] = {
        {u"BLOCK", CFxEntityMaker::kBlock},         {u"block", CFxEntityMaker::kBlock},
        {u"LAYER", CFxEntityMaker::kTableRecord},   {u"GROUP", CFxEntityMaker::kTableRecord},
        {u"APPDATA", CFxEntityMaker::kTableRecord}, {u"LINE", CFxEntityMaker::kEntity},
        {u"Dimension", CFxEntityMaker::kDimension}, {u"SEQEND", CFxEntityMaker::kSequenceEnd},
    };
    for (const Row& row : rows) {
        kvt_resbufW* chain = api->BuildListW(5020, row.name, 0);
        int kind = -1;
        EXPECT_EQ(maker().ClassifyChain(chain, &kind), 5100);
        EXPECT_EQ(kind, row.kind) << CFxString(row.name).ansi_str();
        api->RelRbW(chain);
    }
    // Without a drawing no table name is known: "GROUP" is an object's name then.
    CKVTWrapper unbound;
    kvt_resbufW* chain = api->BuildListW(5020, u"GROUP", 0);
    int kind = -1;
    EXPECT_EQ(unbound.GetEntityMaker().ClassifyChain(chain, &kind), 5100);
    EXPECT_EQ(kind, CFxEntityMaker::kEntity);
    api->RelRbW(chain);
    // No group 0, or a null name.
    chain = api->BuildListW(8, u"0", 0);
    EXPECT_EQ(maker().ClassifyChain(chain, &kind), -5001);
    EXPECT_EQ(kind, 0);
    chain->restype = 0;
    api->StrFreeW(chain->value.string);
    chain->value.string = nullptr;
    EXPECT_EQ(maker().ClassifyChain(chain, &kind), -5001);
    api->RelRbW(chain);
}

TEST_F(EntityMakerTest, NamesFindTheirClassesOnceEach) {
    struct Row {
        const char16_t* name;
        OdRxClass* cls;
    } rows[] = {
        {u"LINE", OdDbLine::desc()},
        {u"3DLINE", OdDbLine::desc()},
        {u"BLOCKREF", OdDbBlockReference::desc()},
        {u"ATTBLOCKREF", OdDbBlockReference::desc()},
        {u"ACAD_ZOMBIE_ENTITY", OdDbProxyEntity::desc()},
        {u"ACAD_ZOMBIE_OBJECT", OdDbProxyObject::desc()},
        {u"XRECORD", OdDbXrecord::desc()},
        {u"NOSUCHTHING", nullptr},
    };
    for (const Row& row : rows) {
        OdRxClassPtr cls;
        EXPECT_EQ(maker().DxfNameToClass(CFxString(row.name), cls), row.cls ? 5100 : -5001);
        EXPECT_EQ(cls.get(), row.cls) << CFxString(row.name).ansi_str();
    }
    // A class registered after its name was found to have none is not seen for that name.
    OdRxClass* late =
        newOdRxClass(OdString("FxLateClass"), OdDbEntity::desc(), nullptr, 0, 0, 0, OdString("NOSUCHTHING"));
    OdRxClassPtr cls;
    EXPECT_EQ(maker().DxfNameToClass(CFxString(u"NOSUCHTHING"), cls), -5001);
    deleteOdRxClass(late);
}

TEST_F(EntityMakerTest, LowerCaseNameMakesALineInTheCurrentSpace) {
    OdDbObjectId id;
    ASSERT_EQ(Make(api->BuildListW(5020, u"line", 10, a, 11, b, 62, 1, 0), &id), 5100);
    OdDbLinePtr line = OdDbLine::cast(id.openObject());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->endPoint(), OdGePoint3d(4, 6, 0));
    EXPECT_EQ(line->colorIndex(), 1);
    EXPECT_EQ(line->ownerId(), db->getModelSpaceId());
}

TEST_F(EntityMakerTest, OwnerGroupNamingAnotherBlockIsIgnored) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString("ELSEWHERE"));
    const OdDbObjectId blockId =
        OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite))->add(block);
    block.release();
    int64_t owner[2];
    CFxAPI::GetEntityName(blockId, owner);
    OdDbObjectId id;
    ASSERT_EQ(Make(api->BuildListW(5020, u"LINE", 330, owner, 10, a, 11, b, 0), &id), 5100);
    EXPECT_EQ(id.openObject()->ownerId(), db->getModelSpaceId());
}

TEST_F(EntityMakerTest, ObjectThatIsNoEntityIsMadeWithoutOwner) {
    int64_t owner[2];
    CFxAPI::GetEntityName(db->getNamedObjectsDictionaryId(), owner);
    OdDbObjectId id;
    ASSERT_EQ(Make(api->BuildListW(5020, u"XRECORD", 330, owner, 1, u"data", 0), &id), 5100);
    OdDbObjectPtr record = id.openObject();
    ASSERT_TRUE(OdDbXrecord::cast(record));
    EXPECT_TRUE(record->ownerId().isNull());
}

TEST_F(EntityMakerTest, RefusedChainLeavesNothingAndSetsTheErrorNumberForUnknownApplications) {
    const int before = CountInModelSpace();
    OdDbObjectId id;
    EXPECT_EQ(Make(api->BuildListW(5020, u"LINE", 10, a, -3, 1001, u"NOSUCHAPP", 1000, u"x", 0), &id), -5001);
    EXPECT_EQ(db->getERRNO(), 33);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(CountInModelSpace(), before);
    // An unknown name fails each time.
    EXPECT_EQ(Make(api->BuildListW(5020, u"NOSUCHTHING", 0)), -5001);
    EXPECT_EQ(Make(api->BuildListW(5020, u"NOSUCHTHING", 0)), -5001);
    EXPECT_EQ(CountInModelSpace(), before);
}

TEST_F(EntityMakerTest, DimensionsByTypeAndUnknownTypesMakeNothing) {
    struct Row {
        const char* name;
        int flags; // -1: no group 70
        OdRxClass* cls;
    } rows[] = {
        {"no 70", -1, OdDbRotatedDimension::desc()},
        {"aligned", 1, OdDbAlignedDimension::desc()},
        {"ordinate with flags", 38, OdDbOrdinateDimension::desc()},
        {"type 7", 7, nullptr},
        {"type 15", 15, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = CountInModelSpace();
        kvt_resbufW* chain = row.flags < 0
                                 ? api->BuildListW(5020, u"DIMENSION", 10, a, 2, u"*D1", 0)
                                 : api->BuildListW(5020, u"DIMENSION", 10, a, 70, row.flags, 2, u"*D1", 0);
        OdDbObjectId id;
        const int status = Make(chain, &id);
        if (!row.cls) {
            EXPECT_EQ(status, -5001);
            EXPECT_EQ(CountInModelSpace(), before);
            continue;
        }
        ASSERT_EQ(status, 5100);
        OdDbDimensionPtr dimension = OdDbDimension::cast(id.openObject());
        ASSERT_TRUE(dimension);
        EXPECT_EQ(dimension->isA(), row.cls);
        EXPECT_EQ(dimension->dimLinePoint(), OdGePoint3d(1, 2, 0));
        EXPECT_TRUE(dimension->dimBlockId().isNull());
    }
}

TEST_F(EntityMakerTest, FailedModifyGivesTheObjectBack) {
    const OdDbObjectId id = AddLine();
    {
        OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
        line->setEndPoint(OdGePoint3d(3, 3, 0));
    }
    kvt_resbufW* chain = api->BuildListW(5020, u"LINE", 11, b, -3, 1001, u"NOSUCHAPP", 1000, u"x", 0);
    EXPECT_EQ(ModifyObjectFromChain(chain, id.openObject(OdDb::kForWrite), false, api.get()), -5001);
    EXPECT_EQ(OdDbLine::cast(id.openObject())->endPoint(), OdGePoint3d(3, 3, 0));
    api->RelRbW(chain);
    EXPECT_EQ(db->numActiveTransactions(), 0);
}

} // namespace
