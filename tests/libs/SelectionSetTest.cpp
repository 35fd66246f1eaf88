// Selection sets of the render library: the selection geometry of windows, crossings, polygons,
// fences and picks over a small drawing, the modes, the previous and last selections, filters,
// and objects leaving the set as they are erased.

#include "CFxGsModel.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CFxView.h"
#include "FxNestedBlocks.h"

#include "FxAddEntity.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdResBuf.h"
#include "OdWorkAnswer.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include "OdaCommon.h"
#include "OdRxInit.h"
#include "CFxString.h"

#include <QString>

#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <memory>

namespace {

typedef OdGePoint3d P;

class SelectionSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        odInitialize(nullptr);
        db = services.createDatabase();
        set = std::make_unique<CFxSelectionSetImplPrivate>(nullptr, false);
        set->SetSpace(db.get());
        line = addLine(P(0, 0, 0), P(10, 0, 0));
        OdDbCirclePtr c = OdDbCircle::createObject();
        c->setCenter(P(20, 0, 0));
        c->setRadius(2);
        circle = add(c);
        c->setColorIndex(1);
        OdDbTextPtr t = OdDbText::createObject();
        t->setPosition(P(30, 0, 0));
        t->setHeight(1);
        t->setTextString(OdString("ABC"));
        text = add(t);
    }
    void TearDown() override {
        set.reset();
        db.release();
        odUninitialize();
    }

    OdDbObjectId add(OdDbEntity* entity, OdDbObjectId into = OdDbObjectId()) {
        return FxAddEntity(db.get(), entity, into);
    }
    OdDbObjectId addLine(const P& a, const P& b, OdDbObjectId into = OdDbObjectId()) {
        return FxAddLine(db.get(), a, b, into);
    }
    std::vector<OdDbObjectId> ids() { return set->GetIdArray(); }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    std::unique_ptr<CFxSelectionSetImplPrivate> set;
    OdDbObjectId line, circle, text;
};

// Each row is one selection on a fresh set over the line (0,0)-(10,0), the circle at (20,0)
// radius 2 and the text "ABC" at (30,0) height 1.
TEST_F(SelectionSetTest, AreaSelectionsFindWhatTheyCover) {
    enum Kind { Window, Crossing, Box, Polygon, CrossingPolygon, Fence };
    struct Row {
        const char* name;
        Kind kind;
        std::vector<P> points;
        std::vector<int> expected; // 0 line, 1 circle, 2 text
    };
    const std::vector<Row> rows = {
        {"window around the line", Window, {P(-1, -1, 0), P(11, 1, 0)}, {0}},
        {"window with the line half inside", Window, {P(5, -1, 0), P(11, 1, 0)}, {}},
        {"window around the circle's box", Window, {P(17.9, -2.1, 0), P(22.1, 2.1, 0)}, {1}},
        {"crossing through half the line", Crossing, {P(5, -1, 0), P(11, 1, 0)}, {0}},
        {"crossing inside the circle touches nothing", Crossing, {P(19.5, -0.5, 0), P(20.5, 0.5, 0)}, {}},
        {"crossing inside the text box", Crossing, {P(30.5, 0.2, 0), P(30.7, 0.4, 0)}, {2}},
        {"box to the right is a window", Box, {P(5, -3, 0), P(23, 3, 0)}, {1}},
        {"box to the left is a crossing", Box, {P(23, 3, 0), P(5, -1, 0)}, {0, 1}},
        {"coincident corners", Crossing, {P(5, 0, 0), P(5, 0, 0)}, {}},
        {"polygon of no points", Polygon, {}, {}},
        {"polygon of two points", CrossingPolygon, {P(0, -1, 0), P(10, 1, 0)}, {}},
        {"triangle around line and circle", Polygon, {P(-5, -3, 0), P(30, -3, 0), P(-5, 30, 0)}, {0, 1}},
        {"crossing triangle cutting the line", CrossingPolygon, {P(5, -1, 0), P(6, -1, 0), P(5, 1, 0)}, {0}},
        {"fence of one point", Fence, {P(5, -5, 0)}, {}},
        {"fence through the line", Fence, {P(5, -5, 0), P(5, 5, 0)}, {0}},
        {"fence through circle and text", Fence, {P(15, 0.5, 0), P(40, 0.5, 0)}, {1, 2}},
    };
    const OdDbObjectId all[] = {line, circle, text};
    for (const Row& row : rows) {
        set->Clear();
        int found = 0;
        switch (row.kind) {
        case Window:
            found = set->SelectByWindow(row.points[0], row.points[1], nullptr, nullptr);
            break;
        case Crossing:
            found = set->SelectByCrossingWindow(row.points[0], row.points[1], nullptr, nullptr);
            break;
        case Box:
            found = set->SelectByBox(row.points[0], row.points[1], nullptr, nullptr);
            break;
        case Polygon:
            found = set->SelectByPolygon(row.points, nullptr, nullptr);
            break;
        case CrossingPolygon:
            found = set->SelectByCrossingPolygon(row.points, nullptr, nullptr);
            break;
        case Fence:
            found = set->SelectByFence(row.points, nullptr, nullptr);
            break;
        }
        std::vector<OdDbObjectId> expected;
        for (int index : row.expected)
            expected.push_back(all[index]);
        EXPECT_EQ(ids(), expected) << row.name;
        EXPECT_EQ(found, static_cast<int>(expected.size())) << row.name;
        EXPECT_EQ(set->GetFound(), found) << row.name;
    }
}

TEST_F(SelectionSetTest, PickTakesTheNearerObjectWithinThePickbox) {
    const OdDbObjectId upper = addLine(P(0, 0.3, 0), P(10, 0.3, 0));
    EXPECT_EQ(set->SelectByPoint(P(5, 0.2, 0), 0.5, nullptr, nullptr), 1);
    EXPECT_EQ(ids(), std::vector<OdDbObjectId>{upper});
    set->Clear();
    EXPECT_EQ(set->SelectByPoint(P(5, 0.1, 0), 0.5, nullptr, nullptr), 1);
    EXPECT_EQ(ids(), std::vector<OdDbObjectId>{line});
    set->Clear();
    EXPECT_EQ(set->SelectByPoint(P(5, 2, 0), 0.5, nullptr, nullptr), 0) << "nothing within the pickbox";
    EXPECT_EQ(set->SelectByPoint(P(5, 0.2, 0), 0.5, nullptr, nullptr, false), 2) << "every object under it";
}

// The pickbox is a size on screen: the caller turns pixels into drawing units through the view,
// so zooming in narrows what a pick reaches. Picks look through the view's plane.
TEST_F(SelectionSetTest, PickboxFollowsTheZoom) {
    CFxView view;
    view.SetScreenRect(QRect(0, 0, 400, 300));
    view.SetCamera(P(5, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 40, 30);
    const double pickbox = 3; // pixels
    EXPECT_EQ(set->SelectByPoint(P(5, 0.25, 0), pickbox * view.GetPixelSize(), &view, nullptr), 1);
    set->Clear();
    view.Zoom(10);
    EXPECT_EQ(set->SelectByPoint(P(5, 0.25, 0), pickbox * view.GetPixelSize(), &view, nullptr), 0);
}

// A nested pick through a rotated insert gives the path from the reference to the entity in its
// block, and the block transform of the reference.
TEST_F(SelectionSetTest, NestedPickGivesPathAndTransform) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString("B"));
    const OdDbObjectId blockId =
        OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    block.release();
    const OdDbObjectId inner = addLine(P(0, 0, 0), P(4, 0, 0), blockId);
    addLine(P(0, 3, 0), P(4, 3, 0), blockId);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    ref->setPosition(P(50, 0, 0));
    ref->setRotation(std::atan(1.0) * 2); // a quarter turn: the block's x axis runs up
    const OdDbObjectId refId = add(ref);
    const OdGeMatrix3d xform = ref->blockTransform();
    ref.release();

    EXPECT_EQ(set->SelectByPoint(P(50, 2, 0), 0.2, nullptr, nullptr), 1);
    EXPECT_EQ(ids(), std::vector<OdDbObjectId>{refId}) << "without the nested flag the reference";
    set->Clear();

    set->SetNestedEntSelect(true);
    ASSERT_EQ(set->SelectByPoint(P(50, 2, 0), 0.2, nullptr, nullptr), 1);
    ASSERT_EQ(ids(), std::vector<OdDbObjectId>{inner});
    CFxSubentPathPtr path = set->GetEntityData(inner);
    ASSERT_FALSE(path.isNull());
    const OdDbObjectIdArray& chain = path->subentPath().objectIds();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0], refId);
    EXPECT_EQ(chain[1], inner);
    ASSERT_NE(path->subentPathTransform(), nullptr);
    EXPECT_TRUE(path->subentPathTransform()->isEqualTo(xform));

    // A top-level entity picked in nested mode has a path of its own and no transform.
    set->Clear();
    ASSERT_EQ(set->SelectByPoint(P(5, 0, 0), 0.2, nullptr, nullptr), 1);
    EXPECT_EQ(set->GetEntityData(line)->subentPath().objectIds().size(), 1u);
    EXPECT_EQ(set->GetEntityData(line)->subentPathTransform(), nullptr);
}

TEST_F(SelectionSetTest, RemoveAndToggleModes) {
    set->SelectAll(nullptr);
    EXPECT_EQ(set->GetTotal(), 3u);
    set->SetRemoveMode(true);
    EXPECT_EQ(set->SelectByPoint(P(5, 0, 0), 0.1, nullptr, nullptr), 1);
    EXPECT_EQ(ids(), (std::vector<OdDbObjectId>{circle, text}));
    set->SetToggleMode(false);
    EXPECT_TRUE(set->IsRemoveMode()) << "turning toggling off leaves remove mode alone";
    set->SetToggleMode(true);
    EXPECT_FALSE(set->IsRemoveMode());
    set->SelectByCrossingWindow(P(5, -1, 0), P(21, 1, 0), nullptr, nullptr);
    EXPECT_EQ(ids(), (std::vector<OdDbObjectId>{text, line})) << "the circle leaves, the line comes back";
    set->SetRemoveMode(false);
    set->SelectByPoint(P(20, 2, 0), 0.1, nullptr, nullptr);
    EXPECT_EQ(ids(), (std::vector<OdDbObjectId>{text, line, circle}));
}

TEST_F(SelectionSetTest, PreviousAndLast) {
    EXPECT_EQ(set->SelectPrevious(nullptr, nullptr), 0) << "no previous selection yet";
    set->SelectByWindow(P(-1, -3, 0), P(23, 3, 0), nullptr, nullptr);
    set->OnSelectionEnded();

    CFxSelectionSetImplPrivate other(nullptr, false);
    other.SetSpace(db.get());
    EXPECT_EQ(other.SelectPrevious(nullptr, nullptr), 2);
    EXPECT_EQ(other.GetIdArray(), (std::vector<OdDbObjectId>{line, circle}));

    EXPECT_EQ(other.SelectLast(nullptr), 1);
    EXPECT_EQ(other.GetIdArray().back(), text);
    text.safeOpenObject(OdDb::kForWrite)->erase();
    other.Clear();
    other.SelectLast(nullptr);
    EXPECT_EQ(other.GetIdArray(), std::vector<OdDbObjectId>{circle}) << "the newest that is not erased";

    // The previous selection belongs to its drawing and goes with it.
    OdDbDatabasePtr second = services.createDatabase();
    other.SetSpace(second.get());
    EXPECT_EQ(other.SelectPrevious(nullptr, nullptr), 0);
    set->SetSpace(second.get());
    set->OnSelectionEnded();
    other.SetSpace(nullptr);
    second.release();
    set->SetSpace(db.get());
    EXPECT_EQ(set->SelectPrevious(nullptr, nullptr), 2) << "the first drawing keeps its own";
}

// Objects erased one by one leave the set at once; those that stay keep their order, and one that
// left and comes back is listed once, at its new place.
TEST_F(SelectionSetTest, ObjectsErasedOneByOneLeaveAndTheRestKeepTheirOrder) {
    std::vector<OdDbObjectId> more;
    for (int i = 0; i < 10; ++i)
        more.push_back(addLine(P(i, 5, 0), P(i + 0.5, 5, 0)));
    set->SelectAll(nullptr);
    for (int i = 0; i < 10; i += 2)
        more[i].safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_EQ(set->GetCount(), 8u);
    EXPECT_FALSE(set->IsMember(more[0]));
    EXPECT_TRUE(set->Remove(circle));
    EXPECT_FALSE(set->Remove(circle));
    EXPECT_TRUE(set->Append(circle, false));
    const std::vector<OdDbObjectId> expected = {line,    text,    more[1], more[3],
                                                more[5], more[7], more[9], circle};
    EXPECT_EQ(set->GetIdArray(), expected);
    EXPECT_EQ(set->GetCount(), 8u);
}

TEST_F(SelectionSetTest, ErasedObjectsLeaveEverySetAndStaleIdsAreSkipped) {
    CFxSelectionSetImplPrivate other(nullptr, false);
    other.SetSpace(db.get());
    set->SelectAll(nullptr);
    other.SelectAll(nullptr);
    circle.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_EQ(ids(), (std::vector<OdDbObjectId>{line, text}));
    EXPECT_EQ(other.GetIdArray(), (std::vector<OdDbObjectId>{line, text}));

    set->SetIdArray_obsolete({circle, line, OdDbObjectId()}, false, true);
    EXPECT_EQ(ids(), std::vector<OdDbObjectId>{line});
    set->SetIdArray(&other, true, false);
    EXPECT_EQ(ids(), (std::vector<OdDbObjectId>{line, text}));
}

TEST_F(SelectionSetTest, FiltersOnKindLayerAndColour) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString("Walls"));
    OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
    layer.release();
    OdDbEntity::cast(text.safeOpenObject(OdDb::kForWrite))->setLayer(OdString("Walls"));

    struct Row {
        int group;
        OdResBufPtr value;
        std::vector<OdDbObjectId> expected;
    };
    const std::vector<Row> rows = {
        {0, OdResBuf::newRb(0, "circle"), {circle}},
        {8, OdResBuf::newRb(8, "WALLS"), {text}},
        {62, OdResBuf::newRb(62, OdInt16(1)), {circle}},
        {10, OdResBuf::newRb(10, P(0, 0, 0)), {line, circle, text}}, // not filtered on
    };
    for (const Row& row : rows) {
        set->Clear();
        set->SelectAll(row.value);
        EXPECT_EQ(ids(), row.expected) << "group " << row.group;
        set->ClearObjectFilters();
    }
    // Filters hold together: a circle on layer Walls matches nothing.
    OdResBufPtr both = OdResBuf::newRb(0, "CIRCLE");
    both->setNext(OdResBuf::newRb(8, "Walls"));
    set->Clear();
    EXPECT_EQ(set->SelectAll(both), 0);
}

TEST_F(SelectionSetTest, RemoveFlagsPruneTheSet) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString("Locked"));
    layer->setIsLocked(true);
    OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
    layer.release();
    OdDbEntity::cast(circle.safeOpenObject(OdDb::kForWrite))->setLayer(OdString("Locked"));

    set->SelectAll(nullptr);
    set->Remove(CFxSelectionSetImplPrivate::kRemoveLockedLayers, nullptr, false);
    EXPECT_EQ(ids(), (std::vector<OdDbObjectId>{line, text}));

    set->SetRemoveFlags(CFxSelectionSetImplPrivate::kRemoveLockedLayers);
    set->Clear();
    EXPECT_EQ(set->SelectAll(nullptr), 2) << "selections leave out what the set's flags prune";

    // At the end of a request the set's own flags prune: here the locked circle set in by id.
    set->SetIdArray_obsolete({circle}, true, false);
    EXPECT_EQ(set->GetTotal(), 3u);
    set->Remove(CFxSelectionSetImplPrivate::kRemoveAtEnd, nullptr, false);
    EXPECT_EQ(ids(), (std::vector<OdDbObjectId>{line, text}));

    // Entities picked inside block references leave under the nested bit; the space's stay.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString("B"));
    const OdDbObjectId blockId =
        OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    block.release();
    const OdDbObjectId inner = addLine(P(0, 0, 0), P(1, 0, 0), blockId);
    set->SetIdArray_obsolete({inner}, true, false);
    set->Remove(CFxSelectionSetImplPrivate::kRemoveNested, nullptr, false);
    EXPECT_EQ(ids(), (std::vector<OdDbObjectId>{line, text}));

    // The frozen-layer bit prunes the text once its layer is frozen.
    OdDbLayerTableRecordPtr frozen = OdDbLayerTableRecord::createObject();
    frozen->setName(OdString("Frozen"));
    frozen->setIsFrozen(true);
    OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(frozen);
    frozen.release();
    OdDbEntity::cast(text.safeOpenObject(OdDb::kForWrite))->setLayer(OdString("Frozen"));
    set->Remove(CFxSelectionSetImplPrivate::kRemoveFrozenLayers, nullptr, false);
    EXPECT_EQ(ids(), std::vector<OdDbObjectId>{line});
}

TEST_F(SelectionSetTest, ResultsAndHighlight) {
    EXPECT_EQ(CFxSelectionSetImplPrivate::FormatResults(3).toQString(), QString("3 found"));
    set->SetDisableRedraw(true);
    set->SelectAll(nullptr);
    EXPECT_FALSE(set->IsHighlighted(line));
    set->SetDisableRedraw(false);
    EXPECT_TRUE(set->IsHighlighted(line));
    set->Remove(line);
    EXPECT_FALSE(set->IsHighlighted(line));
}

} // namespace

namespace {

// The graphics model keeps the highlight each entity is drawn with; the views dash those, and a
// change redraws the cached picture.
TEST_F(SelectionSetTest, GraphicsModelKeepsTheHighlightState) {
    CFxGsModel model(db.get());
    model.RedrawEntity(line, 1, 0, -1);
    model.RedrawEntities({line, circle}, 4, 0);
    EXPECT_EQ(model.GetHighlightFlags(line), 5);
    EXPECT_EQ(model.GetHighlightFlags(circle), 4);
    const int generation = model.GetHighlightGeneration();
    model.RedrawEntity(line, 1, 0, -1);
    EXPECT_EQ(model.GetHighlightGeneration(), generation) << "no change, no new picture";
    model.RedrawEntity(line, 0, 5, -1);
    EXPECT_EQ(model.GetHighlightFlags(line), 0);
    EXPECT_GT(model.GetHighlightGeneration(), generation);
}

// A pick on an insert of eight levels of ten nested inserts (10^8 lines) finds it whether the
// pickbox holds part of one nested line or thousands of them, and misses it where no line is
// within reach.
TEST_F(SelectionSetTest, PickOnADeeplyNestedInsertFindsItWhereALineIsWithinReach) {
    const FxNestedBlocks nested = FxAddNestedBlocks(db.get(), 8);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(nested.top);
    insert->setPosition(P(-50000, 0, 0));
    const OdDbObjectId insertId = add(insert);
    insert.release();
    const double x = -50000 + nested.corner[0], y = nested.corner[1];
    const struct {
        P at;
        double pickbox;
        int found;
    } cases[] = {
        {P(x + 0.5, y + 0.5, 0), 0.2, 1},   // on a nested line
        {P(x + 0.5, y + 0.5, 0), 500, 1},   // thousands of nested blocks under the pickbox
        {P(x + 0.75, y + 0.25, 0), 0.2, 0}, // between the nested lines
        {P(-50000 - 30, -30, 0), 50, 1},    // beyond the corner, the first line within reach
        {P(-50000 - 30, -30, 0), 40, 0},    // and out of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pickbox);
        set->Clear();
        EXPECT_EQ(set->SelectByPoint(c.at, c.pickbox, nullptr, nullptr), c.found);
        if (c.found) {
            EXPECT_EQ(ids(), std::vector<OdDbObjectId>{insertId});
        }
    }
}

} // namespace

namespace {

// Lets the work's answer come due: the interval between two answers passes.
void LetTheAnswerComeDue() {
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (std::chrono::steady_clock::now() < due)
        std::this_thread::yield();
}

// Every selection that goes over many objects (the whole space, a window or outline round them,
// the previous selection, the pruning at its end) answers as it goes, so that the window answers
// and Escape ends it; a set ended there is emptied whole and selects afresh.
TEST_F(SelectionSetTest, SelectionsOverManyObjectsAnswerAsTheyGo) {
    for (int i = 0; i < 3000; ++i)
        addLine(P(i % 100, 10 + i / 100, 0), P(i % 100 + 0.5, 10 + i / 100, 0));
    const std::vector<OdGePoint3d> outline = {P(-1, 9, 0), P(101, 9, 0), P(101, 50, 0), P(-1, 50, 0)};
    set->SelectAll(nullptr);
    set->OnSelectionEnded();
    set->Clear();
    const struct {
        const char* name;
        size_t found;
        std::function<void(CFxSelectionSetImplPrivate&)> select;
    } rows[] = {
        {"all", 3003, [](CFxSelectionSetImplPrivate& s) { s.SelectAll(nullptr); }},
        {"window", 3000,
         [](CFxSelectionSetImplPrivate& s) {
             s.SelectByWindow(P(-1, 9, 0), P(101, 50, 0), nullptr, nullptr);
         }},
        {"crossing", 3000,
         [](CFxSelectionSetImplPrivate& s) {
             s.SelectByCrossingWindow(P(-1, 9, 0), P(101, 50, 0), nullptr, nullptr);
         }},
        {"polygon", 3000,
         [&](CFxSelectionSetImplPrivate& s) { s.SelectByPolygon(outline, nullptr, nullptr); }},
        {"previous", 3003, [](CFxSelectionSetImplPrivate& s) { s.SelectPrevious(nullptr, nullptr); }},
        {"pruned at the end", 3003,
         [](CFxSelectionSetImplPrivate& s) {
             s.SetDisableRedraw(true);
             s.SelectAll(nullptr);
             s.SetDisableRedraw(false);
             LetTheAnswerComeDue();
             s.RemoveByFlags(CFxSelectionSetImplPrivate::kRemoveLockedLayers, nullptr, false);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        {
            OdWorkAnswerScope stopping([] { throw OdError(eUserBreak); });
            LetTheAnswerComeDue();
            EXPECT_THROW(row.select(*set), OdError);
        }
        set->Clear();
        EXPECT_TRUE(set->GetIdArray().empty());
        EXPECT_FALSE(set->IsHighlighted(line));
        row.select(*set);
        EXPECT_EQ(set->GetIdArray().size(), row.found);
        set->Clear();
    }
}

// Objects leaving a lit set as they are erased make no step of the work: a step there would end
// an erase (Escape) halfway through the notices of one object.
TEST_F(SelectionSetTest, ErasingLitMembersMakesNoStepOfTheWork) {
    std::vector<OdDbObjectId> more;
    for (int i = 0; i < 3000; ++i)
        more.push_back(addLine(P(i % 100, 10 + i / 100, 0), P(i % 100 + 0.5, 10 + i / 100, 0)));
    set->SelectAll(nullptr);
    ASSERT_TRUE(set->IsHighlighted(more.front()));
    OdWorkAnswerScope stopping([] { throw OdError(eUserBreak); });
    LetTheAnswerComeDue();
    for (const OdDbObjectId& id : more)
        EXPECT_NO_THROW(id.safeOpenObject(OdDb::kForWrite)->erase());
    EXPECT_EQ(set->GetCount(), 3u);
    EXPECT_FALSE(set->IsHighlighted(more.back()));
}

} // namespace
