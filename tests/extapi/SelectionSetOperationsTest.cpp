// Operations of the extension API on registered selection sets by name, and the picks of one
// entity, on a drawing with three circles and a line.
#include "FxSetOperationsFixture.h"

#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbSymbolTable.h"

#include <gtest/gtest.h>

namespace {

using fxapitest::SetOperationsTest;

// Checks the API calls on selection sets, which travel as a pair of 64-bit numbers instead of
// objects. MakeSet leaves a set's name in a two-element buffer, the tests hand that name to api,
// and they compare the returned status, the number from Errno() and the output buffers. Calls that
// work give 5100, failing ones -5001, and a cancelled pick -5002. Many output variables start with
// odd values such as 7 or -1, so that a call that writes nothing is noticed. AsVector copies a
// name into a vector because EXPECT_EQ on raw arrays would compare addresses.
std::vector<int64_t> AsVector(const int64_t* name) {
    return {name[0], name[1]};
}

// A select hook that turns down whatever entity it is given, so the hook test needs no particular
// entity.
int Refuse(const int64_t*) {
    return -5001;
}

TEST_F(SetOperationsTest, LengthAndMembersByIndex) {
    int64_t set[2];
    MakeSet({circles[0], circles[1], line}, set);
    int32_t count = -1;
    EXPECT_EQ(api->SsLength(set, &count), 5100);
    EXPECT_EQ(count, 3);

    int64_t entity[2] = {7, 7};
    EXPECT_EQ(api->SsName(set, 2, entity), 5100);
    EXPECT_EQ(AsVector(entity), Name(line));
    struct Row {
        int32_t index;
        short error;
    };
    // With three members the valid indexes are 0 to 2, so -1 and 3 are the nearest values outside
    // on either side.
    for (const Row& row : {Row{-1, 88}, Row{3, 88}}) {
        // Refilled in each round, otherwise the zeros of the previous round would hide a call that
        // leaves the buffer alone.
        entity[0] = entity[1] = 7;
        EXPECT_EQ(api->SsName(set, row.index, entity), -5001) << row.index;
        EXPECT_EQ(Errno(), row.error) << row.index;
        EXPECT_EQ(AsVector(entity), (std::vector<int64_t>{0, 0})) << "cleared first";
    }

    const int64_t unregistered[2] = {1, 999999};
    EXPECT_EQ(api->SsName(unregistered, 0, entity), -5001);
    EXPECT_EQ(Errno(), 2);
    EXPECT_EQ(api->SsLength(unregistered, &count), -5001);
    EXPECT_EQ(Errno(), 2);
    // The count was 3 from the first call, so 0 shows that a failing SsLength overwrites it.
    EXPECT_EQ(count, 0);
}

TEST_F(SetOperationsTest, AddNamesTheResultWithOneBufferOrTwo) {
    int64_t made[2] = {5, 5};
    // A null set pointer asks for a new set, and with a null entity that set stays empty. A name
    // of two zeros is something else and is refused further down.
    EXPECT_EQ(api->SsAdd(nullptr, nullptr, made), 5100) << "a new empty set";
    int32_t count = -1;
    EXPECT_EQ(api->SsLength(made, &count), 5100) << "registered";
    EXPECT_EQ(count, 0);

    const std::vector<int64_t> circle = Name(circles[0]);
    int64_t result[2] = {9, 9};
    EXPECT_EQ(api->SsAdd(circle.data(), made, result), 5100);
    EXPECT_EQ(AsVector(result), AsVector(made)) << "two buffers";
    // A copy of the name, so that made stays untouched as the value to compare with after the call
    // has written over its own input.
    int64_t same[2] = {made[0], made[1]};
    EXPECT_EQ(api->SsAdd(Name(line).data(), same, same), 5100);
    EXPECT_EQ(AsVector(same), AsVector(made)) << "one buffer";
    EXPECT_EQ(api->SsLength(made, &count), 5100);
    EXPECT_EQ(count, 2);

    const int64_t none[2] = {0, 0};
    EXPECT_EQ(api->SsAdd(circle.data(), none, result), -5001);
    EXPECT_EQ(AsVector(result), (std::vector<int64_t>{0, 0}));
    const int64_t badEntity[2] = {1, 2};
    EXPECT_EQ(api->SsAdd(badEntity, made, result), -5001);
    EXPECT_EQ(Errno(), 2);
    const int64_t unregistered[2] = {1, 999999};
    EXPECT_EQ(api->SsAdd(circle.data(), unregistered, result), -5001);
    // Unlike the bad entity just above, which gives 2, a bad set name is told only by the status.
    EXPECT_EQ(Errno(), 0) << "no error number for an unregistered set";
}

TEST_F(SetOperationsTest, AddTakesOnlyEntitiesOfTheCurrentSpace) {
    int64_t set[2];
    MakeSet({}, set);
    const OdDbObjectId paper = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), db->getPaperSpaceId());
    // Set and result share one buffer. The later SsAdd with the same buffer can succeed only if
    // this refusal leaves the set's name in it.
    EXPECT_EQ(api->SsAdd(Name(paper).data(), set, set), -5001);
    int32_t count = -1;
    api->SsLength(set, &count);
    EXPECT_EQ(count, 0) << "nothing added";

    // An attribute of a block reference of model space lies one owner further.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    // The block has to be in the block table before a reference can point to it, as the reference
    // takes the block's id.
    block->setName(OdString("TAG"));
    const OdDbObjectId blockId =
        OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite))->add(block);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    Append(reference.get());
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    const OdDbObjectId attributeId = reference->appendAttribute(attribute.get());
    // Both pointers are let go before the API is called, so that the test does not keep the
    // objects open for writing.
    reference.release();
    attribute.release();
    EXPECT_EQ(api->SsAdd(Name(attributeId).data(), set, set), 5100);
    EXPECT_EQ(api->SsMemb(Name(attributeId).data(), set), 5100);
}

TEST_F(SetOperationsTest, ARefusingSelectHookKeepsTheEntityOut) {
    // The link and the hook are set up for this test alone and are both taken back at its end.
    document->kvtLink = api.get();
    int64_t set[2];
    MakeSet({}, set);
    api->AddSelectHookW(Refuse, nullptr);
    EXPECT_EQ(api->SsAdd(Name(line).data(), set, set), -5001);
    // A refusal by a hook has its own number, 94, which tells it from an unusable entity name with
    // 2.
    EXPECT_EQ(Errno(), 94);
    int32_t count = -1;
    // Succeeds only if the refused SsAdd left the set's name in the shared buffer.
    EXPECT_EQ(api->SsLength(set, &count), 5100);
    EXPECT_EQ(count, 0);
    api->ClearSelectHooks();
    document->kvtLink = nullptr;
}

TEST_F(SetOperationsTest, MembershipRemovalAndTheDocumentNumber) {
    int64_t set[2];
    MakeSet({circles[0]}, set);
    EXPECT_EQ(api->SsMemb(Name(circles[0]).data(), set), 5100);
    EXPECT_EQ(api->SsMemb(Name(line).data(), set), -5001);
    EXPECT_EQ(Errno(), 2);
    // Removing an entity that is not a member is a failure, not a silent success. The set still
    // holds its circle, which the next call removes.
    EXPECT_EQ(api->SsDel(Name(line).data(), set), -5001);
    EXPECT_EQ(api->SsDel(Name(circles[0]).data(), set), 5100);
    EXPECT_EQ(api->SsMemb(Name(circles[0]).data(), set), -5001);

    // 40000 is above 32767, the largest signed 16-bit value. Read with sign from 16 bits it would
    // come out as 40000 - 65536 = -25536.
    document->SetFxNumber(40000);
    int32_t number = 0;
    EXPECT_EQ(api->SsDocumentNumber(set, &number), 5100);
    EXPECT_EQ(number, 40000) << "taken without sign";
    const int64_t none[2] = {0, 0};
    EXPECT_EQ(api->SsDocumentNumber(none, &number), -5001);
    // The variable held 40000 from the call before, so -1 is written by the failing call itself.
    EXPECT_EQ(number, -1);
    EXPECT_EQ(Errno(), 2);
    const int64_t unregistered[2] = {1, 999999};
    EXPECT_EQ(api->SsDocumentNumber(unregistered, &number), -5001);
    // The zero name and an unregistered name fail with the same status; only the error number, 2
    // or 0, separates them.
    EXPECT_EQ(Errno(), 0);
}

TEST_F(SetOperationsTest, EntityValidity) {
    const OdDbObjectId erased = AddCircle(40);
    OdDbObjectPtr gone = erased.openObject(OdDb::kForWrite);
    // Erasing keeps the object id, so a name can still be made from it below although the entity
    // no longer counts as valid.
    gone->erase(true);
    gone.release();
    struct Row {
        const char* what;
        std::vector<int64_t> name;
        int status;
        short error;
    };
    // The null name is the one failing row without an error number. A null pointer, checked after
    // the loop, does give 2. The table record shows that a live database object is not enough: it
    // must be an entity.
    const std::vector<Row> rows = {
        {"an entity", Name(line), 5100, 0},
        {"an entity name whose first long is not 0", {1, Name(line)[1]}, -5001, 2},
        {"the null name", {0, 0}, -5001, 0},
        {"an erased entity", Name(erased), -5001, 2},
        {"a table record", Name(db->getModelSpaceId()), -5001, 2},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(api->IsEntityValid(row.name.data()), row.status) << row.what;
        EXPECT_EQ(Errno(), row.error) << row.what;
    }
    EXPECT_EQ(api->IsEntityValid(nullptr), -5001);
    EXPECT_EQ(Errno(), 2);
}

TEST_F(SetOperationsTest, TransformMovesEveryMemberAndStopsAtANonEntity) {
    int64_t set[2];
    MakeSet({line, circles[0]}, set);
    // The translation stands in the last column, so points are treated as column vectors: x grows
    // by 5 and y by 7. The line's start goes from (0, 50) to (5, 57).
    const double move[4][4] = {{1, 0, 0, 5}, {0, 1, 0, 7}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(api->XformSs(set, move), 5100);
    OdDbLinePtr moved = OdDbLine::cast(line.openObject());
    EXPECT_EQ(moved->startPoint(), OdGePoint3d(5, 57, 0));
    moved.release();

    // A member that is no entity stops the operation there; those before it stay moved.
    CFxSelectionSet* registered = api->GetSelectionSets()->Lookup(set);
    // Filled through the set object and not through SsAdd, which takes only entities of the
    // current space and so would not let the layer table in. The set stays registered under the
    // same name.
    registered->Clear();
    registered->Append(circles[1], true);
    registered->Append(db->getLayerTableId(), true);
    registered->Append(circles[2], true);
    if (registered->GetCount() == 3) {
        EXPECT_EQ(api->XformSs(set, move), -5001);
        // The circle before the table has moved from (10, 0) to (15, 7), while the one after it is
        // still at (20, 0).
        EXPECT_EQ(OdDbCircle::cast(circles[1].openObject())->center(), OdGePoint3d(15, 7, 0));
        EXPECT_EQ(OdDbCircle::cast(circles[2].openObject())->center(), OdGePoint3d(20, 0, 0));
    }
    const int64_t unregistered[2] = {1, 999999};
    EXPECT_EQ(api->XformSs(unregistered, move), -5001);
    EXPECT_EQ(Errno(), 2);
}

TEST_F(SetOperationsTest, EraseEmptiesTheSetAndForgetsTheUndo) {
    db->startUndoRecord();
    // Created after the undo mark, so that there is a recorded change which EraseSs has to drop.
    const OdDbObjectId late = AddCircle(60);
    int64_t set[2];
    MakeSet({circles[0], circles[1], late}, set);
    EXPECT_EQ(api->EraseSs(set), 5100);
    for (const OdDbObjectId& id : {circles[0], circles[1], late})
        EXPECT_TRUE(id.isErased());
    int32_t count = -1;
    EXPECT_EQ(api->SsLength(set, &count), 5100) << "still registered";
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(db->hasUndo()) << "undo no longer reaches before the call";
}

TEST_F(SetOperationsTest, SetFirstTakesLiveSetsOnlyAndAlwaysNotifies) {
    int64_t set[2];
    MakeSet({circles[0], line}, set);
    EXPECT_EQ(api->SsSetFirst(set), 5100);
    EXPECT_EQ(document->main.GetIdArray(), (std::vector<OdDbObjectId>{circles[0], line}));

    EXPECT_EQ(api->SsSetFirst(nullptr), 5100);
    EXPECT_EQ(document->main.GetCount(), 0u);
    // One entry for each of the two calls: clearing the selection with null notifies just as
    // setting it does.
    EXPECT_EQ(api->sent, (std::vector<std::pair<int, int>>{{12, 1}, {12, 1}}));

    // A name of a set that is gone no longer reaches it: the selection is cleared instead.
    api->SsSetFirst(set);
    EXPECT_EQ(api->SsFree(set), 5100);
    // A stale name is no failure here, in contrast to SsLength or SsDocumentNumber, which return
    // -5001 for a name that is not registered.
    EXPECT_EQ(api->SsSetFirst(set), 5100);
    EXPECT_EQ(document->main.GetCount(), 0u);
}

TEST_F(SetOperationsTest, SsNameXDescribesTheMember) {
    int64_t set[2];
    MakeSet({circles[1]}, set);
    kvt_resbufW* chain = nullptr;
    // The chain for a member begins with a 5003 buffer holding a short and goes on with a 5006
    // buffer holding the entity name. The caller gets the chain and gives it back with RelRbW.
    ASSERT_EQ(api->SsNameXW(&chain, set, 0, 0), 5100);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, 5003);
    EXPECT_EQ(chain->value.shortValue, 0) << "no block references";
    EXPECT_EQ(chain->next->restype, 5006);
    ASSERT_NE(chain->next, nullptr);
    EXPECT_EQ(AsVector(chain->next->value.name), Name(circles[1]));
    api->RelRbW(chain);

    EXPECT_EQ(api->SsNameXW(&chain, set, 1, 0), -5001);
    // The variable still pointed to the released chain, so the failing call must reset it; a
    // caller could otherwise release the chain twice.
    EXPECT_EQ(chain, nullptr);
    kvt_resbufA* ansi = nullptr;
    EXPECT_EQ(api->SsNameXA(&ansi, set, 0, 0), 5100);
    ASSERT_NE(ansi, nullptr);
    EXPECT_EQ(ansi->next->restype, 5006);
    // Each chain goes back through the release call of its own character width, RelRbA here and
    // RelRbW above.
    api->RelRbA(ansi);
    const int64_t unregistered[2] = {1, 999999};
    EXPECT_EQ(api->SsNameXW(&chain, unregistered, 0, 0), -5001);
    EXPECT_EQ(Errno(), 2);
}

TEST_F(SetOperationsTest, EntSelPicksWithPickAutoOffAndBack) {
    // The pick point lands on the line.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(10, 50, 0)));
    int64_t entity[2] = {0, 0};
    double point[3] = {0, 0, 0};
    EXPECT_EQ(api->EntSelW(u"", entity, point), 5100) << services.printed;
    EXPECT_EQ(AsVector(entity), Name(line));
    // An empty prompt is replaced by a default one.
    EXPECT_NE(services.printed.find("Specify entity"), std::string::npos) << services.printed;
    EXPECT_EQ(variables.getPICKAUTO(), 1);

    document->Queue(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 0, 0)));
    EXPECT_EQ(api->EntSelW(u"Pick", entity, point), 5100);
    EXPECT_EQ(AsVector(entity), Name(circles[0]));
    EXPECT_DOUBLE_EQ(point[0], 1.0);

    // The queued cancel takes the place of a point. PICKAUTO has to be restored on this way out
    // too, not only after a hit.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(api->EntSelW(u"Pick", entity, point), -5002);
    EXPECT_EQ(variables.getPICKAUTO(), 1) << "back after a cancelled pick";
}

TEST_F(SetOperationsTest, NestedPickNeedsAPointAndGivesItsContainers) {
    double matrix[4][4];
    kvt_resbufW* containers = nullptr;
    int64_t entity[2] = {0, 0};
    // A null point buffer is refused although EntSelW has an output for the same purpose; no input
    // is queued for this call.
    EXPECT_EQ(api->NEntSelW(u"", entity, nullptr, matrix, &containers), -5001);
    EXPECT_EQ(variables.getPICKAUTO(), 1);

    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString("B"));
    const OdDbObjectId blockId =
        OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite))->add(block);
    block.release();
    const OdDbObjectId inner = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), blockId);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(OdGePoint3d(100, 100, 0));
    const OdDbObjectId referenceId = Append(reference.get());
    reference.release();

    // The reference stands at (100, 100), so this point is (2, 0) inside the block, on the inner
    // line from (0, 0) to (4, 0). No input is queued, as the point is passed in.
    double point[3] = {102, 100, 0};
    ASSERT_EQ(api->NEntSelPW(u"", entity, point, 1, matrix, &containers), 5100) << services.printed;
    // The pick returns the line inside the block; the reference around it comes back in the
    // containers chain, with a single entry for one level of nesting.
    EXPECT_EQ(AsVector(entity), Name(inner));
    EXPECT_DOUBLE_EQ(matrix[0][3], 100.0);
    ASSERT_NE(containers, nullptr);
    EXPECT_EQ(containers->restype, 5006);
    EXPECT_EQ(AsVector(containers->value.name), Name(referenceId));
    EXPECT_EQ(containers->next, nullptr);
    api->RelRbW(containers);
    EXPECT_EQ(variables.getPICKAUTO(), 1);
}

TEST_F(SetOperationsTest, WithoutADrawingEveryOperationFails) {
    // This wrapper never gets a document attached. The names passed to it do not matter, and even
    // a valid entity of the fixture's drawing is refused.
    CKVTWrapper detached;
    const int64_t set[2] = {1, 1};
    int32_t count = 5;
    EXPECT_EQ(detached.SsLength(set, &count), -5001);
    EXPECT_EQ(count, 0);
    int64_t result[2];
    EXPECT_EQ(detached.SsAdd(nullptr, nullptr, result), -5001);
    EXPECT_EQ(detached.EraseSs(set), -5001);
    EXPECT_EQ(detached.SsSetFirst(nullptr), -5001);
    EXPECT_EQ(detached.EntSelW(u"", result, nullptr), -5001);
    EXPECT_EQ(detached.IsEntityValid(Name(line).data()), -5001);
}

} // namespace
