// The entity maker: what a chain is, DXF names to classes, objects made in the current space
// and filled from their chain, dimensions by type, and chains applied in a transaction.
#include "CFxBagFilerImpl.h"
#include "FxApiTestFixture.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdDbDimension.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbProxyEntity.h"
#include "OdDbProxyObject.h"
#include "OdDbSymbolTables.h"
#include "OdDbXrecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;

// Drives the maker step by step through Make, without EntMake, so tests can look at the status,
// the id and the error number of each stage and compare the two ways.
class EntityMakerTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        // Registered once for the process; later tests find the class already there.
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
        api->AttachDocument(document.get());
    }
    // The maker belongs to the api object and keeps its current chain and result id between calls,
    // which is why Make sets and clears them.
    CFxEntityMaker& maker() { return api->GetEntityMaker(); }
    // Makes what the chain describes as the entmake operation does; the status and the id.
    int Make(kvt_resbufW* chain, OdDbObjectId* id = nullptr) {
        // Make takes over the chain: it is freed below whether the making succeeds or not, so
        // callers pass a fresh one and do not keep it.
        int kind = 0;
        int status = maker().ClassifyChain(chain, &kind);
        if (status == 5100) {
            // MakeEntityFromChain is given only the kind, so the chain has to be set in the maker
            // before.
            maker().SetCurrentChain(chain);
            // Clears the id of an earlier make. After a failure the id then reads null instead of
            // naming the previous entity.
            maker().SetResultId(OdDbObjectId());
            status = maker().MakeEntityFromChain(&kind);
            // The chain is freed a few lines down, and the maker must not keep a pointer to it.
            maker().SetCurrentChain(nullptr);
        }
        if (id)
            *id = maker().GetResultId();
        api->FreeResbufChainW(chain); // keeps the error number
        return status;
    }
    // The iterator skips erased entities by default, so an entity that was made and then taken
    // back does not count.
    int CountInModelSpace() {
        int n = 0;
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            ++n;
        return n;
    }
    // The start and end points for groups 10 and 11; the expected values in the tests, such as (4,
    // 6, 0), come from these.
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
        // No valid kind, so the check below also shows that ClassifyChain wrote its answer. The
        // rows with "block" and "Dimension" show that letter case does not matter.
        int kind = -1;
        EXPECT_EQ(maker().ClassifyChain(chain, &kind), 5100);
        EXPECT_EQ(kind, row.kind) << CFxString(row.name).ansi_str();
        api->RelRbW(chain);
    }
    // Without a drawing no table name is known: "GROUP" is an object's name then.
    CKVTWrapper unbound;
    // The same word gave kTableRecord above. Table names are looked up in the drawing, and this
    // wrapper has none, so the word falls through to kEntity.
    kvt_resbufW* chain = api->BuildListW(5020, u"GROUP", 0);
    int kind = -1;
    EXPECT_EQ(unbound.GetEntityMaker().ClassifyChain(chain, &kind), 5100);
    EXPECT_EQ(kind, CFxEntityMaker::kEntity);
    api->RelRbW(chain);
    // No group 0, or a null name.
    chain = api->BuildListW(8, u"0", 0);
    EXPECT_EQ(maker().ClassifyChain(chain, &kind), -5001);
    EXPECT_EQ(kind, 0);
    // Turns the same record into a group 0 whose string is null. The old string is freed first,
    // since nothing else points to it, and releasing the chain then meets a null string.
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
        // A row without a class expects failure, and the class pointer must then still be null.
        // Several names may lead to one class, as LINE and 3DLINE do.
        EXPECT_EQ(maker().DxfNameToClass(CFxString(row.name), cls), row.cls ? 5100 : -5001);
        EXPECT_EQ(cls.get(), row.cls) << CFxString(row.name).ansi_str();
    }
    // A class registered after its name was found to have none is not seen for that name.
    OdRxClass* late =
        newOdRxClass(OdString("FxLateClass"), OdDbEntity::desc(), nullptr, 0, 0, 0, OdString("NOSUCHTHING"));
    OdRxClassPtr cls;
    // The earlier answer is remembered for the name, so the lookup fails although a class for it
    // now exists.
    EXPECT_EQ(maker().DxfNameToClass(CFxString(u"NOSUCHTHING"), cls), -5001);
    // The class registry outlives the test. Left in place, the class would answer to NOSUCHTHING
    // in later tests that rely on the name being unknown.
    deleteOdRxClass(late);
}

TEST_F(EntityMakerTest, LowerCaseNameMakesALineInTheCurrentSpace) {
    OdDbObjectId id;
    // Nothing in the chain says where the line goes; it lands in the current space, which is model
    // space here.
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
    // Lets go of the new block before the line is made; only its id is needed from here on.
    block.release();
    int64_t owner[2];
    CFxAPI::GetEntityName(blockId, owner);
    OdDbObjectId id;
    // Group 330 names the block ELSEWHERE, but the line still goes to the current space.
    ASSERT_EQ(Make(api->BuildListW(5020, u"LINE", 330, owner, 10, a, 11, b, 0), &id), 5100);
    EXPECT_EQ(id.openObject()->ownerId(), db->getModelSpaceId());
}

TEST_F(EntityMakerTest, ObjectThatIsNoEntityIsMadeWithoutOwner) {
    int64_t owner[2];
    CFxAPI::GetEntityName(db->getNamedObjectsDictionaryId(), owner);
    OdDbObjectId id;
    // Group 330 names the dictionary, but the record ends up without an owner, so whoever makes
    // such an object has to place it somewhere afterwards.
    ASSERT_EQ(Make(api->BuildListW(5020, u"XRECORD", 330, owner, 1, u"data", 0), &id), 5100);
    OdDbObjectPtr record = id.openObject();
    ASSERT_TRUE(OdDbXrecord::cast(record));
    EXPECT_TRUE(record->ownerId().isNull());
}

TEST_F(EntityMakerTest, RefusedChainLeavesNothingAndSetsTheErrorNumberForUnknownApplications) {
    const int before = CountInModelSpace();
    OdDbObjectId id;
    // The chain lacks an end point as well, yet the number expected is 33, the one for the
    // unregistered application.
    EXPECT_EQ(Make(api->BuildListW(5020, u"LINE", 10, a, -3, 1001, u"NOSUCHAPP", 1000, u"x", 0), &id), -5001);
    EXPECT_EQ(db->getERRNO(), 33);
    EXPECT_TRUE(id.isNull());
    // The count shows that no half-made line stays behind in model space.
    EXPECT_EQ(CountInModelSpace(), before);
    // An unknown name fails each time.
    EXPECT_EQ(Make(api->BuildListW(5020, u"NOSUCHTHING", 0)), -5001);
    // The second call meets a name already known to have no class, and has to fail just like the
    // first.
    EXPECT_EQ(Make(api->BuildListW(5020, u"NOSUCHTHING", 0)), -5001);
    EXPECT_EQ(CountInModelSpace(), before);
}

TEST_F(EntityMakerTest, DimensionsByTypeAndUnknownTypesMakeNothing) {
    // Group 70 picks the class. 38 is 32 + 6, so the ordinate type 6 must be recognised with
    // another bit set. 7 and 15 stand for no dimension type.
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
        // A negative flag leaves group 70 out altogether, and the result is then a rotated
        // dimension.
        kvt_resbufW* chain = row.flags < 0
                                 ? api->BuildListW(5020, u"DIMENSION", 10, a, 2, u"*D1", 0)
                                 : api->BuildListW(5020, u"DIMENSION", 10, a, 70, row.flags, 2, u"*D1", 0);
        OdDbObjectId id;
        const int status = Make(chain, &id);
        if (!row.cls) {
            EXPECT_EQ(status, -5001);
            // An unknown type must be refused before anything is added to the space.
            EXPECT_EQ(CountInModelSpace(), before);
            continue;
        }
        ASSERT_EQ(status, 5100);
        OdDbDimensionPtr dimension = OdDbDimension::cast(id.openObject());
        ASSERT_TRUE(dimension);
        // Compares the exact class, as the cast to OdDbDimension above succeeds for each kind of
        // dimension.
        EXPECT_EQ(dimension->isA(), row.cls);
        EXPECT_EQ(dimension->dimLinePoint(), OdGePoint3d(1, 2, 0));
        // Group 2 names the block *D1, but the new dimension refers to no block.
        EXPECT_TRUE(dimension->dimBlockId().isNull());
    }
}

TEST_F(EntityMakerTest, FailedModifyGivesTheObjectBack) {
    const OdDbObjectId id = AddLine();
    {
        // Gives the line a known end point, in a scope of its own so that it is closed before it
        // is opened again for the change.
        OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite));
        line->setEndPoint(OdGePoint3d(3, 3, 0));
    }
    // Group 11 would move the end point to (4, 6, 0), and the unregistered application then makes
    // the whole change fail. Reading (3, 3, 0) afterwards shows that the part already applied was
    // taken back.
    kvt_resbufW* chain = api->BuildListW(5020, u"LINE", 11, b, -3, 1001, u"NOSUCHAPP", 1000, u"x", 0);
    EXPECT_EQ(ModifyObjectFromChain(chain, id.openObject(OdDb::kForWrite), false, api.get()), -5001);
    EXPECT_EQ(OdDbLine::cast(id.openObject())->endPoint(), OdGePoint3d(3, 3, 0));
    api->RelRbW(chain);
    // The failing path also has to end its transaction; one left open would take in whatever is
    // changed next.
    EXPECT_EQ(db->numActiveTransactions(), 0);
}

// The groups of an entity's chain that say what it is and where, without its name and handle.
std::vector<std::string> Groups(CFxAPIImpl& api, const OdDbObjectId& id) {
    int64_t name[2];
    CFxAPI::GetEntityName(id, name);
    kvt_resbufW* chain = api.EntGetW(name, 0);
    std::vector<std::string> groups;
    for (const kvt_resbufW* rb = chain; rb; rb = rb->next) {
        // The name and the handle differ between any two entities, so comparing them would make
        // equal entities look different.
        if (rb->restype == -1 || rb->restype == 5)
            continue;
        std::string text = std::to_string(rb->restype) + ":";
        // 5005 is the type of string values, which are added as text.
        if (api.RestypeValueType(rb->restype) == 5005)
            text += CFxString(rb->value.string).ansi_str();
        else
            text += std::to_string(rb->value.point[0]) + "," + std::to_string(rb->value.point[1]) + "," +
                    std::to_string(rb->value.point[2]);
        groups.push_back(text);
    }
    // The groups were copied into strings, so nothing returned refers to the chain.
    api.RelRbW(chain);
    return groups;
}

// entmake makes a LINE or POINT chain whose every group has a setter on the entity straight
// through them: the entity is the one the general way makes from the same chain, group for group
// in entget's answer. Chains the short way declines (a new layer, a group given twice) go the
// general way, which also keeps its error numbers for a missing or out-of-range group.
TEST_F(EntityMakerTest, EntmakeOfCommonKindsMakesWhatTheGeneralWayMakes) {
    // The layer has to exist before the rows run: those naming Walls are meant for the short way,
    // which declines a layer that is new. One row writes it in lower case to show that the name is
    // still found.
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
    walls->setName(OdString("Walls"));
    OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite))->add(walls);
    walls.release();
    // Points against the Z axis, so group 210 carries a value that differs from the default
    // normal.
    const double down[3] = {0, 0, -1};
    struct Row {
        const char* what;
        // A function instead of a chain, because each row needs two equal ones: one for EntMakeXW,
        // released here, and one for Make, which frees it itself.
        std::function<kvt_resbufW*()> chain;
    } rows[] = {
        {"plain line", [&] { return api->BuildListW(5020, u"LINE", 10, a, 11, b, 0); }},
        {"every group",
         [&] {
             return api->BuildListW(5020, u"line", 8, u"walls", 10, a, 62, 3, 11, b, 6, u"Continuous", 39,
                                    2.5, 210, down, 0);
         }},
        {"colour by layer", [&] { return api->BuildListW(5020, u"LINE", 10, a, 11, b, 62, 256, 0); }},
        {"point", [&] { return api->BuildListW(5020, u"POINT", 10, a, 50, 0.5, 39, 1.0, 8, u"Walls", 0); }},
        {"new layer", [&] { return api->BuildListW(5020, u"LINE", 10, a, 11, b, 8, u"FRESH", 0); }},
        {"group twice", [&] { return api->BuildListW(5020, u"LINE", 10, a, 11, b, 10, b, 0); }},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so a name left from the row before cannot pass for a new result.
        int64_t name[2] = {0, 0};
        kvt_resbufW* chain = row.chain();
        ASSERT_EQ(api->EntMakeXW(chain, name), 5100) << row.what;
        api->RelRbW(chain);
        OdDbObjectId made;
        ASSERT_EQ(CFxAPI::GetObjectId(name, made), 5100);
        OdDbObjectId general;
        ASSERT_EQ(Make(row.chain(), &general), 5100) << row.what;
        // Two separate entities are compared by what entget says about them, group by group and in
        // order.
        EXPECT_EQ(Groups(*api, made), Groups(*api, general)) << row.what;
        EXPECT_EQ(made.openObject()->ownerId(), db->getModelSpaceId()) << row.what;
    }
    // The narrow chain gives the same entity.
    kvt_resbufA* narrow = api->BuildListA(5020, "LINE", 10, a, 11, b, 8, "Walls", 0);
    int64_t name[2] = {0, 0};
    ASSERT_EQ(api->EntMakeXA(narrow, name), 5100);
    api->RelRbA(narrow);
    OdDbObjectId made, general;
    CFxAPI::GetObjectId(name, made);
    ASSERT_EQ(Make(api->BuildListW(5020, u"LINE", 10, a, 11, b, 8, u"Walls", 0), &general), 5100);
    EXPECT_EQ(Groups(*api, made), Groups(*api, general));

    const int before = CountInModelSpace();
    // Chains that must fail, each with the error number the general way gives: 47 for the missing
    // group 11, and 22 for colour 300, which is out of range while 256 was accepted above.
    struct Refused {
        kvt_resbufW* chain;
        short errorNumber;
    } refused[] = {
        {api->BuildListW(5020, u"LINE", 10, a, 0), 47},
        {api->BuildListW(5020, u"LINE", 10, a, 11, b, 62, 300, 0), 22},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(api->EntMakeXW(r.chain, name), -5001);
        EXPECT_EQ(db->getERRNO(), r.errorNumber);
        api->RelRbW(r.chain);
    }
    // Neither refused line was left in model space.
    EXPECT_EQ(CountInModelSpace(), before);
}

// A line made the short way is undone with its undo group like any other.
TEST_F(EntityMakerTest, LineMadeTheShortWayIsUndone) {
    const int before = CountInModelSpace();
    kvt_resbufW* chain = api->BuildListW(5020, u"LINE", 10, a, 11, b, 0);
    ASSERT_EQ(api->EntMakeW(chain), 5100);
    api->RelRbW(chain);
    // Confirms that the line is there first; otherwise the count after the undo would match even
    // if nothing had been made.
    EXPECT_EQ(CountInModelSpace(), before + 1);
    // The short way must record the new line for undo itself, or this step would leave it in model
    // space.
    db->undo();
    EXPECT_EQ(CountInModelSpace(), before);
}

} // namespace
