// Complex sequences through the entity maker: polylines and meshes with their vertices,
// references with their attributes, and block definitions, chain by chain as entmake gets them.
#include "CFxAPI.h"
#include "CFxBagFilerImpl.h"
#include "CFxUserIOImpl.h"
#include "FxApiTestFixture.h"
#include "OdDb2dPolyline.h"
#include "OdDbAttribute.h"
#include "OdDbBlockBegin.h"
#include "OdDbCircle.h"
#include "OdDbDimension.h"
#include "OdDbMInsertBlock.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbSymbolTable.h"

#include <QFileInfo>
#include <QtGlobal>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;

// kOk is also the answer to a chain that a pending sequence has only taken in, so it does not
// prove that an entity exists. A finished block definition answers kBlockMade instead, which tells
// it apart from both.
constexpr int kOk = 5100, kError = -5001, kBlockMade = -5005;

// Every test feeds chains through Make to the one entity maker that api holds. What is pending
// there carries over from chain to chain, so the order of the calls is part of each test. The
// results are then read back from the drawing itself, through Content, Attributes and BlockNamed,
// and not from the maker.
class ComplexEntitySequencesTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        // The class dictionary belongs to the whole process while SetUp runs before each test, so
        // the class is registered only when the dictionary does not have it yet.
        if (!odrxFindClass(OdString("CFxBagFilerImpl")))
            CFxBagFilerImpl::rxInit();
        api->AttachDocument(document.get());
        // INSERT chains need a definition to refer to. DOOR holds a line and no attribute
        // definition, so the tags and texts the tests find on references can come only from the
        // ATTRIB chains.
        door = AddBlock("DOOR", [](OdDbBlockTableRecord* b) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setEndPoint(OdGePoint3d(1, 2, 0));
            b->appendOdDbEntity(line);
        });
    }
    CFxEntityMaker& maker() { return api->GetEntityMaker(); }

    // Makes what the chain describes through the entmake operation: the status, and the entity
    // name converted back to an id.
    int Make(kvt_resbufW* chain, OdDbObjectId* id = nullptr) {
        // Starts as a value other than zero, so that a zero name after the call is one the
        // operation wrote.
        int64_t name[2] = {-1, -1};
        const int status = api->EntMakeXW(chain, name);
        if (id)
            CFxAPI::GetObjectId(name, *id);
        // Make takes over the chain and frees it whatever the status, so a chain can be fed once
        // and must not be touched afterwards. To feed the same content again, build it again.
        api->FreeResbufChainW(chain);
        return status;
    }
    // The chains the sequence tests use, by word.
    kvt_resbufW* Chain(const std::string& word) {
        // Static, so that the lambdas below can use the points without capturing them, and so that
        // the points live as long as the map does.
        static const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {4, 3, 0};
        // The map is built once and outlives the test that first asks for it. That is why each
        // builder gets the api as an argument: a captured one would belong to a test that has
        // ended. Each list is a run of group code and value pairs closed by 0.
        static const std::map<std::string, std::function<kvt_resbufW*(CFxAPIImpl&)>> chains = {
            {"POLYLINE", [](CFxAPIImpl& x) { return x.BuildListW(5020, u"POLYLINE", 66, 1, 70, 1, 0); }},
            {"VERTEX", [](CFxAPIImpl& x) { return x.BuildListW(5020, u"VERTEX", 10, c, 0); }},
            {"SEQEND", [](CFxAPIImpl& x) { return x.BuildListW(5020, u"SEQEND", 0); }},
            {"INSERT", [](CFxAPIImpl& x) { return x.BuildListW(5020, u"INSERT", 2, u"DOOR", 10, b, 0); }},
            {"ATTRIB",
             [](CFxAPIImpl& x) {
                 // Group 1 is the text and group 2 the tag, so this attribute has the tag NO and
                 // the text 7.
                 return x.BuildListW(5020, u"ATTRIB", 10, b, 40, 0.5, 1, u"7", 2, u"NO", 0);
             }},
            {"BLOCK", [](CFxAPIImpl& x) { return x.BuildListW(5020, u"BLOCK", 2, u"NEW", 70, 0, 10, a, 0); }},
            {"ENDBLK", [](CFxAPIImpl& x) { return x.BuildListW(5020, u"ENDBLK", 0); }},
            {"LINE", [](CFxAPIImpl& x) { return x.BuildListW(5020, u"LINE", 10, a, 11, c, 0); }},
            {"CIRCLE", [](CFxAPIImpl& x) { return x.BuildListW(5020, u"CIRCLE", 10, a, 40, 2.0, 0); }},
            {"DIMENSION", [](CFxAPIImpl& x) { return x.BuildListW(5020, u"DIMENSION", 70, 1, 10, c, 0); }},
            {"LAYER", [](CFxAPIImpl& x) { return x.BuildListW(5020, u"LAYER", 2, u"MEANWHILE", 70, 0, 0); }},
        };
        // A word that is not in the map throws here, where operator[] could not be used on a const
        // map and an empty builder would hide the misspelling.
        return chains.at(word)(*api);
    }
    OdDbObjectId AddBlock(const char* name, const std::function<void(OdDbBlockTableRecord*)>& fill) {
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(OdString(name));
        const OdDbObjectId id =
            OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite))->add(record);
        // Runs after the record has joined the table, so what fill appends goes into a record that
        // already belongs to the drawing.
        fill(record.get());
        return id;
    }
    // The id is null when the table has no live record of that name; the tests use this to show
    // that a definition was not made.
    OdDbObjectId BlockNamed(const char* name) {
        return OdDbSymbolTable::cast(db->getBlockTableId().openObject())->getAt(OdString(name));
    }
    // The DXF names of a block's live entities, in order.
    std::vector<std::string> Content(const OdDbObjectId& blockId) {
        std::vector<std::string> names;
        // A null id gives a null block, no iterator and so an empty list. An empty answer
        // therefore does not tell an empty block from a missing one; ask BlockNamed for that.
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        for (OdDbObjectIteratorPtr it = block ? block->newIterator() : OdDbObjectIteratorPtr();
             it && !it->done(); it->step())
            names.push_back(CFxString(it->objectId().openObject()->dxfName()).ansi_str());
        return names;
    }
    std::vector<std::string> ModelSpace() { return Content(db->getModelSpaceId()); }
    // The id must be that of a block reference. The order of the answer is the order in which the
    // reference holds its attributes, which the tests index into.
    std::vector<OdDbObjectId> Attributes(const OdDbObjectId& referenceId) {
        std::vector<OdDbObjectId> ids;
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.openObject());
        for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step())
            ids.push_back(it->objectId());
        return ids;
    }
    CFxString LastInputText() {
        CFxString text;
        api->GetUserIO()->CopyInputText(text);
        return text;
    }
    // Ends whatever is pending and empties the current space and the block "NEW".
    void Reset() {
        // Comes before the erasing, so that no sequence is still open when the entities it may
        // belong to go.
        int none = CFxEntityMaker::kNone;
        maker().MakeEntityFromChain(&none);
        // The id of NEW is null after a row that made no block; the record is then null as well
        // and the inner loop does not run.
        for (const OdDbObjectId& block : {db->getModelSpaceId(), BlockNamed("NEW")}) {
            OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject());
            for (OdDbObjectIteratorPtr it = record ? record->newIterator() : OdDbObjectIteratorPtr();
                 it && !it->done(); it->step())
                it->objectId().openObject(OdDb::kForWrite)->erase(true);
        }
        // Erasing the record makes BlockNamed("NEW") null again, which the next row of the
        // transition table counts on.
        if (OdDbObjectPtr block = BlockNamed("NEW").openObject(OdDb::kForWrite))
            block->erase(true);
    }
    // Kept so that tests can check that a reference points to this very record, and that a
    // redefinition keeps it.
    OdDbObjectId door;
};

using Names = std::vector<std::string>;

// The transitions of the state machine: each row feeds its chains in turn and checks every
// status, the pending bits left and what the current space then holds.
TEST_F(ComplexEntitySequencesTest, TransitionTable) {
    const int P = CFxEntityMaker::kPolylinePending, R = CFxEntityMaker::kInsertPending,
              B = CFxEntityMaker::kBlockPending;
    // statuses runs parallel to chains and must have the same length. space is the content of
    // model space only, so members of an open or finished block never appear in it: the rows that
    // start with BLOCK all expect it empty.
    struct Row {
        const char* name;
        std::vector<std::string> chains;
        std::vector<int> statuses;
        int pending;
        Names space;
    } rows[] = {
        {"none, BLOCK", {"BLOCK"}, {kOk}, B, {}},
        {"none, POLYLINE", {"POLYLINE"}, {kOk}, P, {}},
        {"none, INSERT makes the reference", {"INSERT"}, {kOk}, R, {"INSERT"}},
        {"none, entity", {"LINE"}, {kOk}, 0, {"LINE"}},
        {"none, links without their sequence",
         {"VERTEX", "ATTRIB", "SEQEND", "ENDBLK"},
         {kError, kError, kError, kError},
         0,
         {}},
        {"polyline, VERTEX, SEQEND",
         {"POLYLINE", "VERTEX", "VERTEX", "SEQEND"},
         {kOk, kOk, kOk, kOk},
         0,
         {"POLYLINE"}},
        {"polyline, other chain: dropped, chain not made, next made",
         {"POLYLINE", "VERTEX", "LINE", "LINE"},
         {kOk, kOk, kError, kOk},
         0,
         {"LINE"}},
        {"polyline, POLYLINE", {"POLYLINE", "POLYLINE"}, {kOk, kError}, 0, {}},
        {"polyline without vertex adds nothing", {"POLYLINE", "SEQEND"}, {kOk, kError}, 0, {}},
        {"reference, ATTRIB", {"INSERT", "ATTRIB"}, {kOk, kOk}, R, {"INSERT"}},
        {"reference, SEQEND", {"INSERT", "ATTRIB", "SEQEND"}, {kOk, kOk, kOk}, 0, {"INSERT"}},
        {"reference, INSERT", {"INSERT", "INSERT"}, {kOk, kOk}, R, {"INSERT", "INSERT"}},
        {"reference, other chain ends it",
         {"INSERT", "ATTRIB", "LINE"},
         {kOk, kOk, kOk},
         0,
         {"INSERT", "LINE"}},
        {"B, entity and DIMENSION", {"BLOCK", "LINE", "DIMENSION"}, {kOk, kOk, kOk}, B, {}},
        {"B, POLYLINE", {"BLOCK", "POLYLINE", "VERTEX"}, {kOk, kOk, kOk}, B | P, {}},
        {"B, INSERT", {"BLOCK", "INSERT", "ATTRIB"}, {kOk, kOk, kOk}, B | R, {}},
        {"B, ENDBLK", {"BLOCK", "LINE", "ENDBLK"}, {kOk, kOk, kBlockMade}, 0, {}},
        {"B, VERTEX abandons, ENDBLK then fails",
         {"BLOCK", "VERTEX", "ENDBLK"},
         {kOk, kError, kError},
         0,
         {}},
        {"B, BLOCK", {"BLOCK", "BLOCK", "ENDBLK"}, {kOk, kError, kError}, 0, {}},
        {"B + polyline, SEQEND", {"BLOCK", "POLYLINE", "VERTEX", "SEQEND"}, {kOk, kOk, kOk, kOk}, B, {}},
        {"B + polyline, other chain abandons all",
         {"BLOCK", "POLYLINE", "VERTEX", "LINE", "ENDBLK"},
         {kOk, kOk, kOk, kError, kError},
         0,
         {}},
        {"B + reference, SEQEND", {"BLOCK", "INSERT", "ATTRIB", "SEQEND"}, {kOk, kOk, kOk, kOk}, B, {}},
        {"B + reference, other chain ends it", {"BLOCK", "INSERT", "LINE"}, {kOk, kOk, kOk}, B, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each status depends on the chains before it. In the row POLYLINE, VERTEX, LINE, LINE the
        // first LINE meets a pending polyline, drops it and is itself refused; the second finds
        // nothing pending and is made, so the space ends with one LINE.
        for (size_t i = 0; i < row.chains.size(); ++i)
            EXPECT_EQ(Make(Chain(row.chains[i])), row.statuses[i]) << row.chains[i];
        // The mask keeps bits 8 to 19, where the pending flags are compared, and leaves out the
        // low eight bits, which a row does not describe.
        EXPECT_EQ(maker().GetSequenceState() & 0xFFF00, row.pending);
        EXPECT_EQ(ModelSpace(), row.space);
        // NEW must exist exactly when the last chain answered kBlockMade, so in a row that
        // finishes the block ENDBLK has to come last.
        EXPECT_EQ(BlockNamed("NEW").isNull(), row.statuses.back() != kBlockMade);
        // Without this a row that ends with something pending, such as the lone BLOCK, would hand
        // its state and its entities to the next row.
        Reset();
    }
}

TEST_F(ComplexEntitySequencesTest, ClosedPolylineWithItsVerticesInOrder) {
    const double points[3][3] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    OdDbObjectId id;
    ASSERT_EQ(Make(api->BuildListW(5020, u"POLYLINE", 66, 1, 70, 1, 62, 3, 0), &id), kOk);
    // A chain that only joins a pending polyline succeeds without naming an entity; the name comes
    // with SEQEND.
    EXPECT_TRUE(id.isNull());
    for (const auto& p : points) {
        ASSERT_EQ(Make(api->BuildListW(5020, u"VERTEX", 10, p, 0), &id), kOk);
        EXPECT_TRUE(id.isNull());
    }
    // All three vertices have been accepted by now, yet the drawing holds nothing until the
    // sequence ends.
    EXPECT_TRUE(ModelSpace().empty());
    ASSERT_EQ(Make(Chain("SEQEND"), &id), kOk);
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(id.openObject());
    ASSERT_TRUE(polyline);
    EXPECT_TRUE(polyline->isClosed());
    EXPECT_EQ(polyline->colorIndex(), 3);
    std::vector<OdGePoint3d> made;
    for (const OdDb2dVertexPtr& v : polyline->vertices())
        made.push_back(v->position());
    EXPECT_EQ(made,
              (std::vector<OdGePoint3d>{OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 3, 0)}));
    EXPECT_FALSE(polyline->openSequenceEnd().isNull());
}

TEST_F(ComplexEntitySequencesTest, PolyfaceMeshTakesMeshVerticesAndFaceRecords) {
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Group 70 with 64 asks for a polyface mesh; 71 and 72 announce four vertices and one face.
    ASSERT_EQ(Make(api->BuildListW(5020, u"POLYLINE", 66, 1, 70, 64, 71, 4, 72, 1, 0)), kOk);
    // 192 is 128 + 64, the flags of a mesh corner, where a face record has 128 alone. Each chain
    // holds group 10 twice, first with corner 0 and then with its own point, and the later one
    // counts: the third vertex is checked below to be at (1, 1, 0).
    for (const auto& p : corners)
        ASSERT_EQ(Make(api->BuildListW(5020, u"VERTEX", 10, corners[0], 70, 192, 10, p, 0)), kOk);
    // Groups 71 to 74 number the corners from 1. The minus of -4 hides the edge that starts at
    // corner 4.
    ASSERT_EQ(Make(api->BuildListW(5020, u"VERTEX", 10, corners[0], 70, 128, 71, 1, 72, 2, 73, 3, 74, -4, 0)),
              kOk);
    OdDbObjectId id;
    ASSERT_EQ(Make(Chain("SEQEND"), &id), kOk);
    OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::cast(id.openObject());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->numVertices(), 4);
    EXPECT_EQ(mesh->numFaces(), 1);
    std::vector<OdGePoint3d> positions;
    OdDbFaceRecordPtr face;
    // The iterator walks corners and face records alike, so the class of each object decides where
    // it goes.
    for (OdDbObjectIteratorPtr it = mesh->vertexIterator(); !it->done(); it->step()) {
        OdDbObjectPtr v = it->objectId().openObject();
        if (OdDbPolyFaceMeshVertexPtr corner = OdDbPolyFaceMeshVertex::cast(v))
            positions.push_back(corner->position());
        else
            face = OdDbFaceRecord::cast(v);
    }
    EXPECT_EQ(positions[2], OdGePoint3d(1, 1, 0));
    ASSERT_TRUE(face);
    OdInt16 last = 0;
    // The index counts from 0, so 3 is the fourth corner, and its sign must have survived.
    face->getVertexAt(3, last);
    EXPECT_EQ(last, -4);
    // Three visible edges: the one from the hidden corner is left out.
    OdGeCurveSegments edges;
    mesh->getCurveSegments(edges);
    // The face has the edges 1-2, 2-3, 3-4 and 4-1; the last starts at the negative corner, which
    // leaves 3 of the 4.
    EXPECT_EQ(edges.size(), 3u);
    // The entity walk goes through the mesh's vertices.
    int64_t meshName[2], next[2];
    CFxAPI::GetEntityName(id, meshName);
    // The walk must step from the mesh into its own first vertex, not on to a following entity.
    ASSERT_EQ(api->EntNext(meshName, next), kOk);
    OdDbObjectId firstVertex;
    CFxAPI::GetObjectId(next, firstVertex);
    EXPECT_TRUE(OdDbPolyFaceMeshVertex::cast(firstVertex.openObject()));
}

// The vertex with 70 = 32 is the one that does not suit a plain polyline. Every chain is still
// answered with kOk, and so is SEQEND, so the shift shows only in the finished polyline: points 1
// and 2 are there and point 3 is missing.
TEST_F(ComplexEntitySequencesTest, VertexThatDoesNotSuitKeepsItsChainsPlace) {
    const double a[3] = {1, 0, 0}, b[3] = {2, 0, 0}, c[3] = {3, 0, 0};
    ASSERT_EQ(Make(api->BuildListW(5020, u"POLYLINE", 70, 0, 0)), kOk);
    ASSERT_EQ(Make(api->BuildListW(5020, u"VERTEX", 10, a, 0)), kOk);
    ASSERT_EQ(Make(api->BuildListW(5020, u"VERTEX", 10, b, 70, 32, 0)), kOk);
    ASSERT_EQ(Make(api->BuildListW(5020, u"VERTEX", 10, c, 0)), kOk);
    OdDbObjectId id;
    ASSERT_EQ(Make(Chain("SEQEND"), &id), kOk);
    std::vector<OdGePoint3d> made;
    for (const OdDb2dVertexPtr& v : OdDb2dPolyline::cast(id.openObject())->vertices())
        made.push_back(v->position());
    // The third vertex took the second chain; the last chain was not used.
    EXPECT_EQ(made, (std::vector<OdGePoint3d>{OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0)}));
}

TEST_F(ComplexEntitySequencesTest, ReferenceWithTwoAttributesAndItsSequenceEnd) {
    const double at[3] = {5, 5, 0};
    OdDbObjectId fromInsert, fromEnd;
    ASSERT_EQ(Make(Chain("INSERT"), &fromInsert), kOk);
    ASSERT_FALSE(fromInsert.isNull());
    ASSERT_EQ(Make(api->BuildListW(5020, u"ATTRIB", 10, at, 40, 0.5, 1, u"7", 2, u"NO", 0)), kOk);
    ASSERT_EQ(Make(api->BuildListW(5020, u"ATTRIB", 10, at, 40, 0.5, 1, u"oak", 2, u"WOOD", 0)), kOk);
    // The colour on SEQEND belongs to the sequence end entity, checked below, while the name
    // answered is that of the reference, the same as INSERT gave.
    ASSERT_EQ(Make(api->BuildListW(5020, u"SEQEND", 62, 2, 0), &fromEnd), kOk);
    EXPECT_EQ(fromEnd, fromInsert);
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(fromInsert.openObject());
    EXPECT_EQ(reference->blockTableRecord(), door);
    const std::vector<OdDbObjectId> attributes = Attributes(fromInsert);
    ASSERT_EQ(attributes.size(), 2u);
    OdDbAttributePtr second = OdDbAttribute::cast(attributes[1].openObject());
    EXPECT_EQ(second->tag(), OdString("WOOD"));
    EXPECT_EQ(second->textString(), OdString("oak"));
    // The chain had no layer group; the attribute must have been given a layer all the same.
    EXPECT_FALSE(second->layer().isEmpty());
    OdDbEntityPtr end = OdDbEntity::cast(reference->openSequenceEnd());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->colorIndex(), 2);
    // SEQEND has closed the reference, so a further ATTRIB has nothing to join.
    EXPECT_EQ(Make(Chain("ATTRIB")), kError);
}

// Outside a block definition an attribute reaches the reference only with SEQEND. Here ATTRIB was
// answered with kOk, yet LINE ends the sequence first, so the reference stays in the drawing with
// neither attribute nor sequence end. Unlike a chain that interrupts a polyline, the LINE is made.
TEST_F(ComplexEntitySequencesTest, ReferenceEndedByAnotherChainKeepsNoAttribute) {
    OdDbObjectId reference, line;
    ASSERT_EQ(Make(Chain("INSERT"), &reference), kOk);
    ASSERT_EQ(Make(Chain("ATTRIB")), kOk);
    ASSERT_EQ(Make(Chain("LINE"), &line), kOk);
    EXPECT_FALSE(line.isNull());
    EXPECT_TRUE(Attributes(reference).empty());
    EXPECT_TRUE(OdDbBlockReference::cast(reference.openObject())->sequenceEndId().isNull());
}

TEST_F(ComplexEntitySequencesTest, ColumnsOrRowsBeforeTheNameAndMultipleInserts) {
    const double at[3] = {0, 0, 0};
    // Groups 70 and 71 count columns and rows. A count above 1 in either gives a multiple insert,
    // a count of 1 a plain reference, and a count that comes before the block name is refused.
    struct Row {
        const char* name;
        kvt_resbufW* chain;
        OdRxClass* cls; // null: refused
    } rows[] = {
        {"two columns", api->BuildListW(5020, u"INSERT", 2, u"DOOR", 10, at, 70, 2, 44, 3.0, 0),
         OdDbMInsertBlock::desc()},
        {"three rows", api->BuildListW(5020, u"INSERT", 2, u"DOOR", 71, 3, 45, 2.0, 0),
         OdDbMInsertBlock::desc()},
        {"one column", api->BuildListW(5020, u"INSERT", 2, u"DOOR", 70, 1, 0), OdDbBlockReference::desc()},
        {"count before the name", api->BuildListW(5020, u"INSERT", 70, 1, 2, u"DOOR", 0), nullptr},
        {"no name", api->BuildListW(5020, u"INSERT", 10, at, 0), nullptr},
        {"a block the drawing lacks", api->BuildListW(5020, u"INSERT", 2, u"NOSUCH", 0), nullptr},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // References from earlier rows stay in model space, so a refused row is measured against
        // the count just before it and not against zero.
        const size_t before = ModelSpace().size();
        OdDbObjectId id;
        const int status = Make(row.chain, &id);
        if (!row.cls) {
            EXPECT_EQ(status, kError);
            EXPECT_EQ(ModelSpace().size(), before);
            continue;
        }
        ASSERT_EQ(status, kOk);
        // isA compares the exact class. A cast would not do, because a multiple insert is also a
        // block reference and would pass for one.
        EXPECT_EQ(id.openObject()->isA(), row.cls);
        // Ends the reference that is still waiting for attributes, so that the next row starts
        // with nothing pending.
        Make(Chain("SEQEND"));
    }
}

TEST_F(ComplexEntitySequencesTest, FailingAttributeKeepsItsDefaults) {
    OdDbObjectId reference;
    ASSERT_EQ(Make(Chain("INSERT"), &reference), kOk);
    // The extended data names an application the drawing does not know. Neither this chain nor
    // SEQEND reports it: the attribute is added, but even the tag given before the failing group
    // is not kept.
    ASSERT_EQ(Make(api->BuildListW(5020, u"ATTRIB", 2, u"TAG", -3, 1001, u"NOSUCHAPP", 1000, u"x", 0)), kOk);
    ASSERT_EQ(Make(Chain("SEQEND")), kOk);
    const std::vector<OdDbObjectId> attributes = Attributes(reference);
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_TRUE(OdDbAttribute::cast(attributes[0].openObject())->tag().isEmpty());
}

// ---- block definitions -----------------------------------------------------------------------

TEST_F(ComplexEntitySequencesTest, AnonymousBlockAnswersItsNameThroughTheLastInput) {
    const double base[3] = {1, 1, 0};
    ASSERT_EQ(Make(api->BuildListW(5020, u"BLOCK", 2, u"*U", 70, 1, 10, base, 0)), kOk);
    ASSERT_EQ(Make(Chain("LINE")), kOk);
    OdDbObjectId id;
    ASSERT_EQ(Make(Chain("ENDBLK"), &id), kBlockMade);
    // The result is a block and not an entity, so no entity name comes back, and the generated
    // block name has to be fetched from the last input.
    EXPECT_TRUE(id.isNull());
    char16_t name[64] = {};
    ASSERT_EQ(api->GetInputW(name, 64), kOk);
    const OdDbObjectId block =
        OdDbSymbolTable::cast(db->getBlockTableId().openObject())->getAt(OdString(name));
    ASSERT_FALSE(block.isNull());
    EXPECT_NE(OdString(name), OdString("*U"));
    EXPECT_EQ(Content(block), Names{"LINE"});
    EXPECT_EQ(OdDbBlockTableRecord::cast(block.openObject())->origin(), OdGePoint3d(1, 1, 0));
}

TEST_F(ComplexEntitySequencesTest, NothingReachesTheDrawingBeforeTheEndButATableRecord) {
    ASSERT_EQ(Make(Chain("BLOCK")), kOk);
    ASSERT_EQ(Make(Chain("LINE")), kOk);
    // A layer is a table record, not a member of the block: it goes to its table at once, leaves
    // the definition open and does not show up in the content of NEW.
    ASSERT_EQ(Make(Chain("LAYER")), kOk);
    EXPECT_TRUE(BlockNamed("NEW").isNull());
    EXPECT_TRUE(ModelSpace().empty());
    EXPECT_FALSE(
        OdDbSymbolTable::cast(db->getLayerTableId().openObject())->getAt(OdString("MEANWHILE")).isNull());
    EXPECT_EQ(maker().GetSequenceState() & CFxEntityMaker::kBlockPending, CFxEntityMaker::kBlockPending);
    ASSERT_EQ(Make(Chain("ENDBLK")), kBlockMade);
    EXPECT_EQ(Content(BlockNamed("NEW")), Names{"LINE"});
}

TEST_F(ComplexEntitySequencesTest, RedefinitionKeepsTheRecordAndHoldsOnlyTheNewContent) {
    ASSERT_EQ(Make(api->BuildListW(5020, u"BLOCK", 2, u"door", 0)), kOk);
    ASSERT_EQ(Make(Chain("CIRCLE")), kOk);
    ASSERT_EQ(Make(Chain("ENDBLK")), kBlockMade);
    // The same id means that existing references to DOOR stay valid. The chain said door in lower
    // case, so the lookup ignores case, and the last input gives the name as the table holds it.
    EXPECT_EQ(BlockNamed("DOOR"), door);
    EXPECT_EQ(Content(door), Names{"CIRCLE"});
    EXPECT_EQ(LastInputText(), CFxString(u"DOOR"));
    // A layout's block is not redefined.
    ASSERT_EQ(Make(api->BuildListW(5020, u"BLOCK", 2, u"*Model_Space", 0)), kOk);
    // The BLOCK chain and its members are accepted even for a layout's name; only ENDBLK refuses.
    ASSERT_EQ(Make(Chain("CIRCLE")), kOk);
    EXPECT_EQ(Make(Chain("ENDBLK")), kError);
}

TEST_F(ComplexEntitySequencesTest, MembersOfEveryKindInArrivalOrder) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    // Inside a definition the SEQEND of a polyline without vertices answers kOk, though in model
    // space it answers an error. The last POLYLINE ends the pending reference and stays open
    // itself for the two vertices below.
    const char* steps[] = {"BLOCK", "POLYLINE", "SEQEND", "DIMENSION", "INSERT", "ATTRIB", "POLYLINE"};
    for (const char* step : steps)
        ASSERT_EQ(Make(Chain(step)), kOk) << step;
    ASSERT_EQ(Make(api->BuildListW(5020, u"VERTEX", 10, a, 0)), kOk);
    ASSERT_EQ(Make(api->BuildListW(5020, u"VERTEX", 10, b, 0)), kOk);
    ASSERT_EQ(Make(Chain("SEQEND")), kOk);
    ASSERT_EQ(Make(Chain("ENDBLK")), kBlockMade);
    // The polyline without vertices is left out; the reference was ended by the next chain.
    const OdDbObjectId block = BlockNamed("NEW");
    EXPECT_EQ(Content(block), (Names{"DIMENSION", "INSERT", "POLYLINE"}));
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject());
    OdDbObjectIteratorPtr it = record->newIterator();
    // DIMENSION with 70 = 1 is an aligned dimension, inside a definition as outside.
    EXPECT_EQ(it->objectId().openObject()->isA(), OdDbAlignedDimension::desc());
    it->step();
    const std::vector<OdDbObjectId> attributes = Attributes(it->objectId());
    // Within a definition the attribute is kept although another chain, not SEQEND, ended the
    // reference; in model space it would be lost.
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(OdDbAttribute::cast(attributes[0].openObject())->textString(), OdString("7"));
    it->step();
    EXPECT_EQ(OdDb2dPolyline::cast(it->objectId().openObject())->vertices().size(), 2u);
    EXPECT_TRUE(ModelSpace().empty());
}

TEST_F(ComplexEntitySequencesTest, NothingOfAnAbandonedDefinitionJoinsALaterOne) {
    ASSERT_EQ(Make(Chain("BLOCK")), kOk);
    ASSERT_EQ(Make(Chain("LINE")), kOk);
    ASSERT_EQ(Make(Chain("INSERT")), kOk);
    // With a reference pending inside the block, an entity such as LINE would only end the
    // reference. A VERTEX abandons the whole definition, so the line and the reference made so far
    // must not turn up in LATER.
    ASSERT_EQ(Make(Chain("VERTEX")), kError);
    ASSERT_EQ(Make(api->BuildListW(5020, u"BLOCK", 2, u"LATER", 0)), kOk);
    ASSERT_EQ(Make(Chain("CIRCLE")), kOk);
    ASSERT_EQ(Make(Chain("ENDBLK")), kBlockMade);
    EXPECT_EQ(Content(BlockNamed("LATER")), Names{"CIRCLE"});
    EXPECT_TRUE(BlockNamed("NEW").isNull());
    // A BLOCK without a name starts nothing.
    EXPECT_NE(Make(api->BuildListW(5020, u"BLOCK", 70, 0, 0)), kOk);
    // An error here shows that the nameless BLOCK left no definition open.
    EXPECT_EQ(Make(Chain("ENDBLK")), kError);
}

// Chains that lack what their kind needs, or hold a value out of range, make nothing and say why.
TEST_F(ComplexEntitySequencesTest, IncompleteChainsMakeNothingAndSetErrno) {
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0};
    // Rows that lack a group their entity needs expect 47, rows with a value out of range expect
    // 22. For colours 0 to 256 are taken, so -1 and 257 are the nearest values refused.
    struct Case {
        const char* name;
        std::function<kvt_resbufW*(CFxAPIImpl&)> chain;
        short errorNumber;
    } cases[] = {
        {"LINE without its end", [&](CFxAPIImpl& x) { return x.BuildListW(5020, u"LINE", 10, a, 0); }, 47},
        {"LINE without points", [&](CFxAPIImpl& x) { return x.BuildListW(5020, u"LINE", 8, u"0", 0); }, 47},
        {"CIRCLE without radius", [&](CFxAPIImpl& x) { return x.BuildListW(5020, u"CIRCLE", 10, a, 0); }, 47},
        {"CIRCLE with radius 0",
         [&](CFxAPIImpl& x) { return x.BuildListW(5020, u"CIRCLE", 10, a, 40, 0.0, 0); }, 22},
        {"colour 257", [&](CFxAPIImpl& x) { return x.BuildListW(5020, u"LINE", 62, 257, 10, a, 11, b, 0); },
         22},
        {"colour -1", [&](CFxAPIImpl& x) { return x.BuildListW(5020, u"CIRCLE", 62, -1, 10, a, 40, 1.0, 0); },
         22},
    };
    for (const Case& c : cases) {
        // Cleared for each row, since neighbouring rows expect the same number and one left over
        // from the row before would pass for this row's.
        db->setERRNO(0);
        EXPECT_EQ(Make(c.chain(*api)), kError) << c.name;
        EXPECT_EQ(db->getERRNO(), c.errorNumber) << c.name;
        EXPECT_TRUE(ModelSpace().empty()) << c.name;
    }
    // The whole chains, colours 0 and 256 included, are made.
    EXPECT_EQ(Make(api->BuildListW(5020, u"LINE", 62, 256, 10, a, 11, b, 0)), kOk);
    EXPECT_EQ(Make(api->BuildListW(5020, u"CIRCLE", 62, 0, 10, a, 40, 1.0, 0)), kOk);
    EXPECT_EQ(ModelSpace(), (Names{"LINE", "CIRCLE"}));
}

// A block definition belongs to the module that opened it: what the user's own LISP (or another
// extension) makes meanwhile goes to the drawing, and cannot end or disturb it.
// The file of a module loaded in this process, standing for an extension that is loaded.
std::string LoadedModule(const void* symbol) {
    Dl_info info{};
    // dladdr answers 0 for an address in no loaded module. The empty string then returned is also
    // what stands for the user's own calls, so callers must check for it before using it as a
    // module.
    return dladdr(symbol, &info) && info.dli_fname ? info.dli_fname : "";
}

// While this lives, chains count as coming from the given module; outside it they are the user's
// own. The destructor also runs when a failed ASSERT leaves the test early, so the module does not
// leak into the next test. It resets to the user rather than to the module before, so scopes must
// not be nested.
struct CallerScope {
    explicit CallerScope(const std::string& module) { FxApiSetCallingModule(module.c_str()); }
    ~CallerScope() { FxApiSetCallingModule(""); }
};

TEST_F(ComplexEntitySequencesTest, AnOpenBlockTakesChainsOnlyFromItsOwner) {
    // Two functions from different shared libraries give two real module files. Both must be
    // loaded, because the definition of a module that is not loaded is dropped.
    const std::string one = LoadedModule(reinterpret_cast<const void*>(&qVersion));
    const std::string two = LoadedModule(reinterpret_cast<const void*>(&dlopen));
    ASSERT_FALSE(one.empty() || two.empty() || one == two);
    {
        CallerScope owner(one);
        ASSERT_EQ(Make(Chain("BLOCK")), kOk);
    }
    // The open definition does not catch this LINE: it goes to model space, as the check of both
    // foreign entities below shows.
    EXPECT_EQ(Make(Chain("LINE")), kOk) << "the user's own entmake";
    EXPECT_EQ(Make(Chain("ENDBLK")), kError) << "not the user's to end";
    {
        CallerScope other(two);
        EXPECT_EQ(Make(Chain("CIRCLE")), kOk);
        // The refusal must leave the first definition as it was; its owner goes on with it below.
        EXPECT_EQ(Make(Chain("BLOCK")), kError) << "no second definition meanwhile";
    }
    EXPECT_EQ(ModelSpace(), (Names{"LINE", "CIRCLE"}));
    {
        CallerScope owner(one);
        ASSERT_EQ(Make(Chain("CIRCLE")), kOk);
        ASSERT_EQ(Make(Chain("ENDBLK")), kBlockMade);
    }
    EXPECT_EQ(Content(BlockNamed("NEW")), Names{"CIRCLE"});
}

// A definition whose extension was unloaded meanwhile is dropped, with a message, at the next
// entmake of anyone.
TEST_F(ComplexEntitySequencesTest, TheOpenBlockOfAnUnloadedExtensionIsDropped) {
    {
        // No module of this path is loaded in the process, which is what makes the definition
        // count as left behind.
        CallerScope gone("/extensions/unloaded.so");
        ASSERT_EQ(Make(Chain("BLOCK")), kOk);
    }
    // The drop comes first and does not cost this chain anything: the LINE is made in model space
    // and not in the abandoned block.
    EXPECT_EQ(Make(Chain("LINE")), kOk);
    EXPECT_NE(services.printed.find("The block definition that unloaded.so left open was dropped."),
              std::string::npos)
        << services.printed;
    EXPECT_EQ(maker().GetSequenceState() & CFxEntityMaker::kBlockPending, 0);
    EXPECT_EQ(ModelSpace(), Names{"LINE"});
}

// When the command or function of the extension that opened it ends, its open definition is
// dropped with a message; the user's own open definition stays for the next typed line.
TEST_F(ComplexEntitySequencesTest, AnExtensionsOpenBlockIsDroppedWhenItsCommandEnds) {
    const std::string one = LoadedModule(reinterpret_cast<const void*>(&qVersion));
    // This call and ResetUndoGroupAgain stand for the start and the end of a command here; the
    // definition is dropped by the second.
    api->ResetUndoGroup(CFxString());
    {
        CallerScope owner(one);
        ASSERT_EQ(Make(Chain("BLOCK")), kOk);
        ASSERT_EQ(Make(Chain("LINE")), kOk);
    }
    EXPECT_EQ(services.printed.find("left open"), std::string::npos) << "not before the command ends";
    api->ResetUndoGroupAgain();
    // The message gives the file name without its directory, so the expected text is cut from the
    // path in the same way.
    const std::string file = QFileInfo(QString::fromStdString(one)).fileName().toStdString();
    EXPECT_NE(services.printed.find("The block definition that " + file + " left open was dropped."),
              std::string::npos)
        << services.printed;
    EXPECT_EQ(maker().GetSequenceState() & CFxEntityMaker::kBlockPending, 0);
    EXPECT_EQ(Make(Chain("ENDBLK")), kError);
    EXPECT_TRUE(BlockNamed("NEW").isNull());

    // The same steps without a CallerScope, so the definition is the user's. It outlasts the end
    // of the command and still takes a member and its ENDBLK.
    api->ResetUndoGroup(CFxString());
    ASSERT_EQ(Make(Chain("BLOCK")), kOk);
    api->ResetUndoGroupAgain();
    ASSERT_EQ(Make(Chain("CIRCLE")), kOk);
    EXPECT_EQ(Make(Chain("ENDBLK")), kBlockMade);
    EXPECT_EQ(Content(BlockNamed("NEW")), Names{"CIRCLE"});
}

} // namespace
