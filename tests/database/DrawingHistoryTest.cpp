// The drawing's coordinate-system history (equal pushes, model and sheet stacks, erased named
// systems) and the reference-edit history's feed of object events while an edit is named.

#include "CFxCCSInfo.h"
#include "CFxDatabaseHistory.h"
#include "CFxRefEditHistory.h"
#include "DatabaseVariablesFixture.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTables.h"
#include "OdDbUCSTableRecord.h"

namespace {
// The axes are fixed and the origin moves along x, so two records can differ in no more than
// originX and the named system.
CFxCCSInfo Ccs(double originX, const OdDbObjectId& named = OdDbObjectId()) {
    return CFxCCSInfo(OdGePoint3d(originX, 0, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), named);
}

// A record whose repair never takes the erased name away; it counts the attempts.
class StubbornCcs : public CFxCCSInfo {
public:
    // The counter lives in the test and is reached by pointer, so the copy kept by the stack
    // counts into the same variable as the object that was pushed.
    StubbornCcs(const CFxCCSInfo& info, int* validations) : CFxCCSInfo(info), m_validations(validations) {}
    // The copy must keep this type; a plain CFxCCSInfo copy would bring back the real repair and
    // leave the count at zero. The caller owns the new object.
    CFxHistoryItem* Clone() const override { return new StubbornCcs(*this); }
    void Validate() override { ++*m_validations; }

private:
    int* m_validations;
};
} // namespace

class DrawingHistoryTest : public DatabaseVariablesTest {
protected:
    // Looked up afresh on each call because a test may replace db, after which a stack taken from
    // the former drawing is the wrong one.
    CFxHistoryStack* Stack(const char16_t* name) {
        return db->GetDatabaseHistory()->GetHistory(CFxString(name));
    }
    // The cast holds for the CCS stack alone, and the stack must not be empty. The reference is to
    // the item on top, so it should not be kept across a push or pop.
    const CFxCCSInfo& TopCcs() { return static_cast<const CFxCCSInfo&>(Stack(u"CCS")->Top()); }
    OdDbObjectId AddNamedUcs(const char* name) {
        OdDbSymbolTablePtr table(db->getUCSTableId().safeOpenObject(OdDb::kForWrite));
        OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
        record->setName(OdString(name));
        return table->add(record);
    }
    // Appending to model space raises the object event that the reference-edit history listens
    // for.
    OdDbObjectId AddLine() {
        OdDbBlockTableRecordPtr space(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        return space->appendOdDbEntity(OdDbLine::createObject());
    }
};

// A push is compared with the top alone, not with the whole stack: in 1, 2, 1 the last value
// equals an older entry and is still kept, giving depth 3.
TEST_F(DrawingHistoryTest, CoordinateSystemPushesSkipAnEqualTop) {
    struct Case {
        const char* name;
        std::vector<double> pushes;
        int depth;
    };
    const Case cases[] = {
        {"A, A leaves one", {1, 1}, 1},
        {"A, B, A leaves three", {1, 2, 1}, 3},
        {"within tolerance counts as equal", {1, 1 + 1e-12}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new drawing, so its depth counts from an empty stack.
        db = newDatabase();
        for (double x : c.pushes)
            Stack(u"CCS")->Push(Ccs(x));
        EXPECT_EQ(Stack(u"CCS")->GetStackDepth(), c.depth);
    }
    const OdDbObjectId named = AddNamedUcs("Front");
    // The top left by the last case has origin 1 as well, so the name is the one difference that
    // can make this push count.
    Stack(u"CCS")->Push(Ccs(1, named));
    EXPECT_EQ(TopCcs().GetNamedCCS(), named) << "a named system differs from the same unnamed one";
}

// The same stack pointer is used throughout; TILEMODE decides which contents it shows. Model space
// holds 1, the sheet holds 2 and 3, and popping in one must leave the other as it was.
TEST_F(DrawingHistoryTest, ModelAndSheetModeKeepTheirOwnStacks) {
    CFxHistoryStack* ccs = Stack(u"CCS");
    ccs->Push(Ccs(1));
    db->setTILEMODE(false);
    EXPECT_TRUE(ccs->IsEmpty());
    ccs->Push(Ccs(2));
    ccs->Push(Ccs(3));
    EXPECT_EQ(ccs->GetStackDepth(), 2);
    db->setTILEMODE(true);
    ASSERT_EQ(ccs->GetStackDepth(), 1);
    EXPECT_EQ(TopCcs().GetOrigin(), OdGePoint3d(1, 0, 0));
    ccs->Pop();
    db->setTILEMODE(false);
    EXPECT_EQ(TopCcs().GetOrigin(), OdGePoint3d(3, 0, 0));
}

// The repair takes away the erased name but keeps the entry and its origin of 5.
TEST_F(DrawingHistoryTest, ErasedNamedSystemIsRepairedBeforeUse) {
    const OdDbObjectId named = AddNamedUcs("Side");
    Stack(u"CCS")->Push(Ccs(5, named));
    named.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_FALSE(Stack(u"CCS")->IsEmpty());
    EXPECT_TRUE(TopCcs().GetNamedCCS().isNull());
    EXPECT_EQ(TopCcs().GetOrigin(), OdGePoint3d(5, 0, 0));

    // A repair that keeps the erased name is tried once per call, and the call returns.
    int validations = 0;
    const OdDbObjectId other = AddNamedUcs("Top");
    Stack(u"CCS")->Push(StubbornCcs(Ccs(6, other), &validations));
    other.safeOpenObject(OdDb::kForWrite)->erase();
    // The depth stays 2: a record whose repair does not help is kept, not dropped. This call
    // accounts for the first validation and Pop for the second.
    EXPECT_EQ(Stack(u"CCS")->GetStackDepth(), 2);
    EXPECT_EQ(validations, 1);
    Stack(u"CCS")->Pop();
    EXPECT_EQ(validations, 2);
    EXPECT_EQ(Stack(u"CCS")->GetStackDepth(), 1);
}

// Names follow objects in steps: no name, no tracking; with a name, lines are added on creation,
// removed on erase and put back on unerase; clearing the name stops tracking but keeps the list.
TEST_F(DrawingHistoryTest, ReferenceEditFollowsObjectEventsOnlyWhileNamed) {
    auto* refEdit = static_cast<CFxRefEditHistory*>(Stack(u"REFEDIT"));
    refEdit->SetRefEditName(OdString("DOOR")); // an empty stack only keeps the name
    EXPECT_EQ(refEdit->GetRefEditName(), OdString("DOOR"));
    // Cleared so that the line added below meets settings that have no edit name.
    refEdit->SetRefEditName(OdString());

    refEdit->Push(CFxRefEditSettings());
    AddLine();
    EXPECT_TRUE(refEdit->TopSettings()->GetObjects().empty());

    refEdit->SetRefEditName(OdString("DOOR"));
    EXPECT_TRUE(refEdit->TopSettings()->IsXRefLocked());
    const OdDbObjectId line = AddLine();
    EXPECT_EQ(refEdit->TopSettings()->GetObjects(), std::vector<OdDbObjectId>{line});
    line.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_TRUE(refEdit->TopSettings()->GetObjects().empty());
    // The second argument allows an erased object to be opened, and erase(false) brings it back.
    line.safeOpenObject(OdDb::kForWrite, true)->erase(false);
    EXPECT_EQ(refEdit->TopSettings()->GetObjects(), std::vector<OdDbObjectId>{line});

    refEdit->SetRefEditName(OdString());
    EXPECT_FALSE(refEdit->TopSettings()->IsXRefLocked());
    AddLine();
    // The one entry is the line from before; the line just added is not followed.
    EXPECT_EQ(refEdit->TopSettings()->GetObjects().size(), 1u);

    auto* forUndo = static_cast<CFxRefEditHistory*>(Stack(u"REFEDITUNDO"));
    forUndo->Push(CFxRefEditSettings());
    forUndo->SetRefEditName(OdString("DOOR"));
    AddLine();
    EXPECT_TRUE(forUndo->TopSettings()->GetObjects().empty()) << "the undo stack follows no drawing";
}
