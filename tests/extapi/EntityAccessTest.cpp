// Entity access of the extension API: walking both spaces by handle and into complex entities,
// the walk cursor, erasing and restoring, reading chains with and without extended data,
// changing and making objects, names and handles.
#include "CFxBagFilerImpl.h"
#include "FxApiTestFixture.h"
#include "FxDbExtensions.h"
#include "OdDb2dPolyline.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdDbSymbolTables.h"
#include "kvt_resbufW.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

namespace {

using fxapitest::ApiDocumentTest;

// Holds an entity name as the API's calls pass it, two 64-bit values. Both zero is the null name,
// and a fresh Name starts that way, so a failed call that writes nothing leaves it null.
struct Name {
    int64_t value[2] = {0, 0};
    // Reads the second value back as the object's stub pointer without checking it, so use it only
    // on names the API has filled in. The made-up names in these tests stay plain arrays and never
    // come through here.
    OdDbObjectId id() const { return OdDbObjectId(reinterpret_cast<OdDbStub*>(value[1])); }
};

Name NameOf(const OdDbObjectId& id) {
    Name name;
    CFxAPI::GetEntityName(id, name.value);
    return name;
}

// Each test gets a drawing from ApiDocumentTest, attached to the api object. The helpers turn
// name-based calls into object ids, so that the tests can compare entities directly.
class EntityAccessTest : public ApiDocumentTest {
protected:
    // The base comes first because it provides the api and the document used below.
    void SetUp() override {
        ApiDocumentTest::SetUp();
        // Class registration lasts for the whole process while SetUp runs for each test, so the
        // class is registered only when it cannot be found.
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
        // Calls work on the attached document; a wrapper without one refuses them, as the last
        // test shows.
        api->AttachDocument(document.get());
        // Changed objects drop their cached chains, as in the program.
        InitDbExtensions();
    }
    // Undoes SetUp in reverse: the extensions go while the base's document still exists.
    void TearDown() override {
        UninitDbExtensions();
        ApiDocumentTest::TearDown();
    }
    // The caller may pass a temporary straight from createObject, since it lives until the whole
    // call expression ends. Defaults are taken from the database explicitly, as the entity belongs
    // to none until it is appended.
    OdDbObjectId Append(const OdDbObjectId& blockId, OdDbEntity* entity) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
        entity->setDatabaseDefaults(db.get());
        return block->appendOdDbEntity(entity);
    }
    OdDbObjectId AddTo(const OdDbObjectId& blockId) { return Append(blockId, OdDbLine::createObject()); }
    OdDbObjectId ModelSpace() { return db->getModelSpaceId(); }
    OdDbObjectId PaperSpace() { return db->getPaperSpaceId(); }
    // The entity after the one given (null id: the first), or null when EntNext fails.
    OdDbObjectId Next(const OdDbObjectId& from, int* status = nullptr) {
        Name in = NameOf(from);
        Name out;
        // A null pointer, not a null name, asks for the first entity.
        const int result = api->EntNext(from.isNull() ? nullptr : in.value, out.value);
        if (status)
            *status = result;
        // The name is read only on 5100. A failure gives the null id, so a test that needs to know
        // how the walk ended passes status as well.
        return result == 5100 ? out.id() : OdDbObjectId();
    }
    // Like Next, but the position comes from the cursor kept in the api object and the code picks
    // the direction: 0 gives the first entity, 1 the last, 2 the next and 3 the previous one.
    OdDbObjectId Walk(int code, int* status = nullptr) {
        Name out;
        const int result = api->EntWalk(code, out.value);
        if (status)
            *status = result;
        return result == 5100 ? out.id() : OdDbObjectId();
    }
    short Errno() { return db->getERRNO(); }
    void Erase(const OdDbObjectId& id, bool erasing = true) {
        // Opening with the erased flag set lets the same call restore an entity: erase(false) has
        // to reach an object that is already erased.
        id.openObject(OdDb::kForWrite, true)->erase(erasing);
    }
    // Adds extended data of two applications to the entity.
    void AddXdata(const OdDbObjectId& id) {
        // Both applications are registered before the data that names them is set.
        for (const char* app : {"ALPHA", "BETA"})
            api->RegAppW(CFxString(app).c_str());
        // Builds 1001 ALPHA, 1000 "a", 1001 BETA, 1070 7. The head stays in data while last moves
        // along, and each 1001 opens the section of its application.
        OdResBufPtr data = OdResBuf::newRb(1001, OdString("ALPHA"));
        OdResBufPtr last = data;
        for (OdResBufPtr rb : {OdResBuf::newRb(1000, OdString("a")), OdResBuf::newRb(1001, OdString("BETA")),
                               OdResBuf::newRb(1070, static_cast<OdInt16>(7))}) {
            last->setNext(rb);
            last = rb;
        }
        id.openObject(OdDb::kForWrite)->setXData(data);
    }
    // The restypes of a chain (and the application names), space separated; the chain is freed.
    std::string Codes(kvt_resbufW* chain) {
        // A null chain gives the empty string, which is how a test tells that nothing was read.
        std::string text;
        for (kvt_resbufW* rb = chain; rb; rb = rb->next) {
            text += (text.empty() ? "" : " ") + std::to_string(rb->restype);
            if (rb->restype == 1001)
                text += ":" + CFxString(rb->value.string).toUtf8();
        }
        // The text is complete by now, so the chain can go; callers must not touch it after this
        // call.
        api->FreeResbufChainW(chain);
        return text;
    }
    // Cuts the list of codes down to its extended data part. For "-1 0 5 -3 1001:ALPHA 1000" the
    // result is "-3 1001:ALPHA 1000", and without a -3 it is "none". The chain is freed by Codes.
    std::string Xdata(kvt_resbufW* chain) {
        const std::string codes = Codes(chain);
        const size_t at = codes.find("-3");
        return at == std::string::npos ? "none" : codes.substr(at);
    }
};

TEST_F(EntityAccessTest, NextMergesBothSpacesByHandle) {
    const OdDbObjectId a = AddTo(ModelSpace());
    const OdDbObjectId b = AddTo(PaperSpace());
    const OdDbObjectId c = AddTo(ModelSpace());
    // The expected order rests on handles rising as entities are made, so this is checked first;
    // otherwise a failure below would say nothing about the merge.
    ASSERT_TRUE(a.getHandle() < b.getHandle() && b.getHandle() < c.getHandle());
    EXPECT_EQ(Next(OdDbObjectId()), a);
    EXPECT_EQ(Next(a), b);
    EXPECT_EQ(Next(b), c);
    int status = 0;
    // Nothing follows c in either space, so the walk ends with -5001 and no entity.
    EXPECT_TRUE(Next(c, &status).isNull());
    EXPECT_EQ(status, -5001);
    // Erased entities are stepped over in either space.
    Erase(b);
    // The step starts in model space and its neighbour by handle, b in paper space, is erased, so
    // the answer is c.
    EXPECT_EQ(Next(a), c);
    Erase(a);
    EXPECT_EQ(Next(OdDbObjectId()), c);
}

// The walk steps on from its last answer by position: entities erased, restored or appended in
// between, and a step from an older answer, give what a search from the start gives.
TEST_F(EntityAccessTest, NextGoesOnFromItsLastAnswerThroughChanges) {
    const OdDbObjectId a = AddTo(ModelSpace());
    const OdDbObjectId b = AddTo(PaperSpace());
    const OdDbObjectId c = AddTo(ModelSpace());
    const OdDbObjectId d = AddTo(PaperSpace());
    EXPECT_EQ(Next(OdDbObjectId()), a);
    EXPECT_EQ(Next(a), b);
    // Erases the entity that would come next after the last answer, b. The step must pass over it
    // to d.
    Erase(c);
    EXPECT_EQ(Next(b), d);
    // Appended after the walk had reached d, the last entity until then, so a stored end of the
    // walk would miss it.
    const OdDbObjectId e = AddTo(ModelSpace());
    EXPECT_EQ(Next(d), e);
    EXPECT_EQ(Next(a), b) << "a step from an older answer";
    Erase(c, false);
    // The restored c is again the nearest handle after b, although the same step gave d while c
    // was erased.
    EXPECT_EQ(Next(b), c);
    Erase(d);
    // With d erased, the step from c goes on to e, the entity appended during the walk.
    EXPECT_EQ(Next(c), e);
    int status = 0;
    EXPECT_TRUE(Next(e, &status).isNull());
    EXPECT_EQ(status, -5001);
}

TEST_F(EntityAccessTest, NextStepsIntoReferencesAndPolylinesAndOnAfterTheirEnd) {
    const OdDbObjectId before = AddTo(ModelSpace());
    const OdDbObjectId refId = Append(ModelSpace(), OdDbBlockReference::createObject());
    OdDbObjectId attributes[2];
    {
        OdDbBlockReferencePtr ref = OdDbBlockReference::cast(refId.openObject(OdDb::kForWrite));
        // The ids are kept in the order of appending, which is the order the walk must give them
        // back in.
        for (OdDbObjectId& attribute : attributes)
            attribute = ref->appendAttribute(OdDbAttribute::createObject());
    }
    const OdDbObjectId lineId = Append(ModelSpace(), OdDb2dPolyline::createObject());
    OdDbObjectId vertex;
    {
        OdDb2dPolylinePtr pline = OdDb2dPolyline::cast(lineId.openObject(OdDb::kForWrite));
        pline->appendVertex(OdDb2dVertex::createObject());
        // Only the second vertex is kept: stepping from the last vertex is what has to lead to the
        // sequence end.
        vertex = pline->appendVertex(OdDb2dVertex::createObject());
    }
    const OdDbObjectId after = AddTo(ModelSpace());
    // The sequence ends are entities with names of their own, and the walk stops at each before it
    // leaves the complex entity.
    const OdDbObjectId refEnd = OdDbBlockReference::cast(refId.openObject())->openSequenceEnd()->objectId();
    const OdDbObjectId plineEnd = OdDb2dPolyline::cast(lineId.openObject())->openSequenceEnd()->objectId();

    EXPECT_EQ(Next(before), refId);
    EXPECT_EQ(Next(refId), attributes[0]);
    EXPECT_EQ(Next(attributes[0]), attributes[1]);
    EXPECT_EQ(Next(attributes[1]), refEnd);
    // From the reference's sequence end the walk climbs back to model space and goes on with the
    // entity after the reference, not after the attribute.
    EXPECT_EQ(Next(refEnd), lineId);
    EXPECT_EQ(Next(vertex), plineEnd);
    EXPECT_EQ(Next(plineEnd), after);
    // The last entity never is a sub-entity.
    Name last;
    EXPECT_EQ(api->EntLast(last.value), 5100);
    EXPECT_EQ(last.id(), after);
}

TEST_F(EntityAccessTest, NextInsideABlockDefinitionStaysInIt) {
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString("PART"));
    const OdDbObjectId blockId = table->add(block);
    // Both records are let go before AddTo opens the block by its id for writing.
    table.release();
    block.release();
    const OdDbObjectId first = AddTo(blockId);
    // Its handle lies between first and second. A merge by handle, as done for the two spaces,
    // would return it; a walk inside a definition must not.
    AddTo(PaperSpace());
    const OdDbObjectId second = AddTo(blockId);
    EXPECT_EQ(Next(first), second);
    int status = 0;
    EXPECT_TRUE(Next(second, &status).isNull());
    EXPECT_EQ(status, -5001);
    // Reaching the end of the block is no error, so the number stays 0, unlike for the stray
    // entity in the next test.
    EXPECT_EQ(Errno(), 0);
}

TEST_F(EntityAccessTest, NextOfAnEntityItsOwnerDoesNotListSetsErrno8) {
    // An entity whose owner block does not list it.
    OdDbObjectId stray = db->addOdDbObject(OdDbLine::createObject(), OdDbObjectId());
    // Sets the owner without appending, so the line points to model space while the block's own
    // list lacks it.
    stray.openObject(OdDb::kForWrite)->setOwnerId(ModelSpace());
    int status = 0;
    EXPECT_TRUE(Next(stray, &status).isNull());
    EXPECT_EQ(status, -5001);
    // The status is the same -5001 as at an ordinary end; only the error number 8 tells the two
    // apart.
    EXPECT_EQ(Errno(), 8);
}

TEST_F(EntityAccessTest, LastOfBothSpacesAndOfAnEmptyDrawing) {
    Name last;
    // A value that is not null beforehand shows that EntLast writes the null name itself when it
    // fails.
    last.value[1] = 99;
    EXPECT_EQ(api->EntLast(last.value), -5001);
    EXPECT_EQ(last.value[1], 0) << "the null name on an empty drawing";
    EXPECT_EQ(api->EntNext(nullptr, last.value), -5001);
    const OdDbObjectId model = AddTo(ModelSpace());
    EXPECT_EQ(api->EntLast(last.value), 5100);
    EXPECT_EQ(last.id(), model) << "paper space is empty";
    // Made later, this entity has the higher handle, so it takes over as the last one although it
    // lies in the other space.
    const OdDbObjectId paper = AddTo(PaperSpace());
    EXPECT_EQ(api->EntLast(last.value), 5100);
    EXPECT_EQ(last.id(), paper);
}

TEST_F(EntityAccessTest, WalkMovesFromTheCursorWithoutMovingIt) {
    const OdDbObjectId a = AddTo(ModelSpace());
    const OdDbObjectId b = AddTo(ModelSpace());
    const OdDbObjectId c = AddTo(ModelSpace());
    EXPECT_EQ(Walk(4), a) << "a null cursor starts at the first entity";
    // The cursor stands at a, so 2 gives b. The answer does not become the new cursor, which is
    // why the same call gives b again and not c.
    EXPECT_EQ(Walk(2), b);
    EXPECT_EQ(Walk(2), b) << "twice in a row: the same entity";
    EXPECT_EQ(Walk(1), c);
    EXPECT_EQ(Walk(0), a);
    int status = 0;
    // The cursor is still a, which has nothing before it.
    EXPECT_TRUE(Walk(3, &status).isNull());
    EXPECT_EQ(status, -5001);
    // A code the walk does not know fails in the same way as a step past the end.
    EXPECT_TRUE(Walk(5, &status).isNull());
    EXPECT_EQ(status, -5001);
    // Only this call moves the cursor to a chosen entity. From c the previous one is b, and there
    // is no next one.
    api->SetEntWalkCursor(c);
    EXPECT_EQ(Walk(3), b);
    EXPECT_TRUE(Walk(2, &status).isNull());
    // A cursor outside the layout's block starts the walk again.
    api->SetEntWalkCursor(AddTo(PaperSpace()));
    // The walk begins again at a, so the next entity is b. Afterwards the cursor reads a: the
    // paper space entity has been replaced.
    EXPECT_EQ(Walk(2), b);
    EXPECT_EQ(api->GetEntWalkCursor(), a);
}

TEST_F(EntityAccessTest, DelErasesAndRestoresAndIsEntityHoldsInBothStates) {
    const Name line = NameOf(AddTo(ModelSpace()));
    // EntDel toggles: the first call erases the line and the second one, below, restores it
    // through the same name.
    EXPECT_EQ(api->EntDel(line.value), 5100);
    EXPECT_TRUE(line.id().isErased());
    EXPECT_EQ(api->IsEntity(line.value), 5100);
    EXPECT_EQ(api->EntGetW(line.value, 0), nullptr) << "erased: not read without openErased";
    // With openErased set the erased line is still read; Codes also frees the chain.
    EXPECT_NE(Codes(api->EntGetW(line.value, 1)), "");
    EXPECT_EQ(api->EntDel(line.value), 5100);
    EXPECT_FALSE(line.id().isErased());
    EXPECT_EQ(api->IsEntity(line.value), 5100);
    // Any object, not only entities.
    const Name layerTable = NameOf(db->getLayerTableId());
    // The layer table is a real object but no entity, so the name is refused with 2. A null
    // pointer gets the same number.
    EXPECT_EQ(api->IsEntity(layerTable.value), -5001);
    EXPECT_EQ(Errno(), 2);
    EXPECT_EQ(api->IsEntity(nullptr), -5001);
    EXPECT_EQ(Errno(), 2);
    const Name none;
    EXPECT_EQ(api->IsEntity(none.value), -5001);
    // The null name fails without an error number, and the 2 from the call before is gone as well.
    EXPECT_EQ(Errno(), 0);
    EXPECT_EQ(api->EntDel(none.value), -5001);
}

TEST_F(EntityAccessTest, GetReadsTheChainNameFirstAndExtendedDataOnlyWhenAsked) {
    const OdDbObjectId id = AddTo(ModelSpace());
    AddXdata(id);
    const Name line = NameOf(id);
    kvt_resbufW* chain = api->EntGetW(line.value, 0);
    ASSERT_NE(chain, nullptr);
    // The chain starts with the entity's own name, the place where EntModW expects it too.
    EXPECT_EQ(chain->restype, -1);
    EXPECT_EQ(chain->value.name[1], line.value[1]);
    // The line carries extended data by now, yet the plain read leaves it out.
    EXPECT_EQ(Xdata(chain), "none");

    struct Row {
        const char* label;
        std::vector<const char16_t*> apps;
        const char* xdata;
    } rows[] = {
        {"no list", {}, "-3 1001:ALPHA 1000 1001:BETA 1070"},
        {"star", {u"*"}, "-3 1001:ALPHA 1000 1001:BETA 1070"},
        {"plain name in other case", {u"beta"}, "-3 1001:BETA 1070"},
        {"pattern", {u"AL*"}, "-3 1001:ALPHA 1000"},
        {"no match", {u"GAMMA"}, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Stays null for the row without names, so that row tests a call with no list, which gives
        // the data of both applications.
        kvt_resbufW* apps = nullptr;
        for (const char16_t* app : row.apps)
            api->AppendResbufW(&apps, 1001, app, 0);
        EXPECT_EQ(Xdata(api->EntGetXW(line.value, apps, 0)), row.xdata);
        api->FreeResbufChainW(apps);
    }
    // Points to no object. The name must be refused, and a null pointer is told apart from it by
    // error number 4 instead of 2.
    const int64_t forged[2] = {0, 12345};
    EXPECT_EQ(api->EntGetXW(forged, nullptr, 0), nullptr);
    EXPECT_EQ(Errno(), 2);
    EXPECT_EQ(api->EntGetW(forged, 0), nullptr);
    EXPECT_EQ(Errno(), 2) << "a name of no entity says so, as EntGetX does";
    EXPECT_EQ(api->EntGetW(nullptr, 0), nullptr);
    EXPECT_EQ(Errno(), 4);
}

// An entity's chain is made in one block, yet each record is the caller's to release on its own:
// a string replaced, a record appended, one taken out and released alone, then the rest. Run many
// times over, nothing stays behind (a record, header or string left would add 100 * 32 bytes).
TEST_F(EntityAccessTest, GetGivesOneBlockReleasedRecordByRecord) {
    const OdDbObjectId id = AddTo(ModelSpace());
    const Name line = NameOf(id);
    EXPECT_EQ(Codes(api->EntGetW(line.value, 0)), "-1 0 5 330 100 8 100 10 11");
    auto run = [&] {
        kvt_resbufA* chain = api->EntGetA(line.value, 0);
        ASSERT_NE(chain, nullptr);
        // The records handed out are the front part of larger host records, and the cast reaches
        // the header that the whole block shares.
        kvt_chainheader* header = reinterpret_cast<kvt_hostrecordA*>(chain)->header;
        int count = 0;
        for (kvt_resbufA* rb = chain; rb; rb = rb->next, ++count)
            EXPECT_EQ(reinterpret_cast<kvt_hostrecordA*>(rb)->header, header);
        // The header counts the records of its block, and at this point no record has been added
        // or taken out.
        EXPECT_EQ(header->count, count);
        kvt_resbufA* type = chain->next;
        ASSERT_STREQ(type->value.string, "LINE");
        // The old string goes back through StrFreeA and the new one comes from StrDupA, so
        // releasing the chain later can free it like any other string.
        api->StrFreeA(type->value.string);
        type->value.string = api->StrDupA("CIRCLE");
        const int32_t colour = 1;
        // This call reports success with 0, not 5100. The new record is made on its own and joins
        // the tail of a chain that was made in one block.
        ASSERT_EQ(api->AppendResbufA(&chain, 62, &colour, 0), 0);
        // The group after the type is 5, the handle, as the list of codes above shows.
        kvt_resbufA* handle = type->next;
        type->next = handle->next;
        // Releasing follows the next pointers. Without this cut, releasing the handle record would
        // take the rest of the chain with it, and the release below would free it twice.
        handle->next = nullptr;
        api->RelRbA(handle);
        api->RelRbA(chain);
    };
    // One run before measuring, so that whatever is allocated once and kept already counts in the
    // baseline.
    run();
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 100; ++i)
        run();
    // The margin allows for small shifts in the heap but not for a leak in each run: 32 bytes left
    // 100 times is 3200, well above 1024.
    EXPECT_LT(mallinfo2().uordblks, before + 1024);
}

TEST_F(EntityAccessTest, ModAppliesACopyAndMergesExtendedData) {
    const OdDbObjectId id = AddTo(ModelSpace());
    AddXdata(id);
    const Name line = NameOf(id);
    const double end[3] = {5, 6, 0};
    api->FreeResbufChainW(api->EntGetW(line.value, 0)); // cached
    kvt_resbufW* chain = api->BuildListW(-1, line.value, 11, end, 8, u"0", 0);
    EXPECT_EQ(api->EntModW(chain), 5100);
    EXPECT_EQ(OdDbLine::cast(id.openObject())->endPoint(), OdGePoint3d(5, 6, 0));
    kvt_resbufW* read = api->EntGetW(line.value, 0);
    kvt_resbufW* found = nullptr;
    // The record found belongs to read, so its value is checked before that chain is freed.
    ASSERT_EQ(CFxAPI::GetResBuf(read, 11, found), 5100);
    EXPECT_EQ(found->value.point[1], 6.0) << "read back changed, not from the chain cached before";
    api->FreeResbufChainW(read);
    EXPECT_EQ(Xdata(api->EntGetXW(line.value, nullptr, 0)), "-3 1001:ALPHA 1000 1001:BETA 1070")
        << "no -3 in the chain: extended data kept";
    EXPECT_EQ(chain->next->value.point[0], 5.0) << "the caller's chain is not changed";
    api->RelRbW(chain);
    // A bare 1001 of one application drops that application's data only.
    chain = api->BuildListW(-1, line.value, -3, 1001, u"ALPHA", 0);
    EXPECT_EQ(api->EntModW(chain), 5100);
    api->RelRbW(chain);
    EXPECT_EQ(Xdata(api->EntGetXW(line.value, nullptr, 0)), "-3 1001:BETA 1070");

    // An application that is not registered: ERRNO 33, the entity as it was.
    chain = api->BuildListW(-1, line.value, 11, end, -3, 1001, u"NOSUCHAPP", 1000, u"x", 0);
    EXPECT_EQ(api->EntModW(chain), -5001);
    EXPECT_EQ(Errno(), 33);
    api->RelRbW(chain);
    // A chain that does not start with the name.
    chain = api->BuildListW(5020, u"LINE", -1, line.value, 0);
    EXPECT_EQ(api->EntModW(chain), -5001);
    EXPECT_EQ(Errno(), 2);
    api->RelRbW(chain);
    EXPECT_EQ(api->EntModW(nullptr), -5001);
    EXPECT_EQ(Errno(), 2);
    const int64_t forged[2] = {0, 12345};
    chain = api->BuildListW(-1, forged, 0);
    EXPECT_EQ(api->EntModW(chain), -5001);
    EXPECT_EQ(Errno(), 2);
    api->RelRbW(chain);
}

TEST_F(EntityAccessTest, MakeXReturnsTheNameAndTableRecordsGoToTheTableFunctions) {
    const double centre[3] = {1, 2, 0};
    // A code of 0 ends the argument list, so the type group cannot be given as 0; 5020 takes its
    // place.
    kvt_resbufW* chain = api->BuildListW(5020, u"CIRCLE", 10, centre, 40, 2.0, 0);
    Name made;
    EXPECT_EQ(api->EntMakeXW(chain, made.value), 5100);
    api->RelRbW(chain);
    OdDbCirclePtr circle = OdDbCircle::cast(made.id().openObject());
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->radius(), 2.0);
    EXPECT_EQ(circle->ownerId(), ModelSpace());
    // Closes the circle before EntModW needs it for writing.
    circle.release();
    // A chain that names one group changes that group only.
    chain = api->BuildListW(-1, made.value, 40, 5.0, 0);
    EXPECT_EQ(api->EntModW(chain), 5100);
    api->RelRbW(chain);
    circle = OdDbCircle::cast(made.id().openObject());
    EXPECT_EQ(circle->radius(), 5.0);
    EXPECT_EQ(circle->center(), OdGePoint3d(1, 2, 0));
    // The maker holds no result id once the calls are over; the caller has it only through the
    // name.
    EXPECT_TRUE(api->GetEntityMaker().GetResultId().isNull());
    chain = api->BuildListW(5020, u"NOSUCHTHING", 0);
    EXPECT_EQ(api->EntMakeW(chain), -5001);
    api->RelRbW(chain);
    chain = api->BuildListW(8, u"0", 0);
    EXPECT_EQ(api->EntMakeXW(chain, made.value), -5001) << "no group 0";
    // The Name still held the circle, so this shows that a failed make overwrites it with the null
    // name.
    EXPECT_EQ(made.value[1], 0);
    api->RelRbW(chain);
}

TEST_F(EntityAccessTest, HandEntFindsLiveObjectsOfTheActiveDrawing) {
    const OdDbObjectId id = AddTo(ModelSpace());
    const CFxString handle(id.getHandle().ascii());
    Name found;
    EXPECT_EQ(api->HandEntW(handle.c_str(), found.value), 5100);
    EXPECT_EQ(found.id(), id);
    // The temporary narrow string lives until the call returns, so its pointer may be passed on.
    EXPECT_EQ(api->HandEntA(handle.ansi_str().c_str(), found.value), 5100);
    Erase(id);
    // The erased line keeps its handle, but only live objects are found.
    EXPECT_EQ(api->HandEntW(handle.c_str(), found.value), -5001);
    // In turn a handle nobody has, no digits at all, letters that are not hexadecimal, and 17
    // digits, one more than a 64-bit handle can hold.
    for (const char16_t* text : {u"FFFFFF", u"", u"xyz", u"12345678901234567"})
        EXPECT_EQ(api->HandEntW(text, found.value), -5001) << CFxString(text).toUtf8();
}

TEST_F(EntityAccessTest, WithoutADrawingEverythingFails) {
    // Never attached to a document. The fixture's drawing is open all the while, so these calls
    // must not fall back on it.
    CKVTWrapper unbound;
    Name out;
    EXPECT_EQ(unbound.EntNext(nullptr, out.value), -5001);
    EXPECT_EQ(unbound.EntLast(out.value), -5001);
    EXPECT_EQ(unbound.EntWalk(0, out.value), -5001);
    // Calls that return a chain show failure by null instead of a status.
    EXPECT_EQ(unbound.EntGetW(out.value, 0), nullptr);
    EXPECT_EQ(unbound.EntModW(nullptr), -5001);
    EXPECT_EQ(unbound.EntMakeW(nullptr), -5001);
    EXPECT_EQ(unbound.IsEntity(out.value), -5001);
    EXPECT_EQ(unbound.HandEntW(u"1", out.value), -5001);
}

} // namespace
