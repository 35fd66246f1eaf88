/*
 * Appends two lines to a document's working selection set, one of them twice, and removes one
 * again. The effects are read in three places: the reactor's counters, the working set flag in
 * each object's zombie cache, and the redraws recorded by the drawing's CFxGsModel.
 */
#include "DocumentFixture.h"

#include "CFxGsModel.h"
#include "CFxObjectCache.h"

namespace {
class Announcements : public CFxSelectionSetReactor {
public:
    void OnSelectionStarted(CFxSelectionSet*, int, const std::vector<OdGePoint3d>&, CFxView*) override {
        ++started;
    }
    void OnSelectionEnded(CFxSelectionSet*) override { ++ended; }
    int started = 0;
    int ended = 0;
};
} // namespace

TEST_F(DocumentTest, WorkingSetAnnouncesOnlyTheFirstAppendAndMarksItsObjects) {
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    d->AttachDatabase(db.get());
    const OdDbObjectId a = AddLine(db.get());
    const OdDbObjectId b = AddLine(db.get());
    CFxSelectionSet* set = d->GetWorkingSelectionSet();
    Announcements announcements;
    set->AddReactor(&announcements);

    EXPECT_TRUE(set->Append(a, false));
    EXPECT_TRUE(set->Append(b, false));
    EXPECT_TRUE(set->Append(b, false)) << "always true";
    EXPECT_EQ(set->GetCount(), 2u);
    EXPECT_EQ(announcements.started, 1);
    EXPECT_EQ(announcements.ended, 1);
    EXPECT_TRUE(CFxObjectCache::Get(a)->GetZombieCache()->IsInWorkingSet());

    set->Remove(a);
    EXPECT_FALSE(CFxObjectCache::Get(a)->GetZombieCache()->IsInWorkingSet());
    EXPECT_TRUE(CFxObjectCache::Get(b)->GetZombieCache()->IsInWorkingSet());
    const std::vector<CFxGsModel::Redraw>& redraws = db->GetGsModel()->GetRedraws();
    // Guards the index below, which looks three entries back. The removal comes last and clears 4
    // for its one object; the entry two before it sets 4.
    ASSERT_GE(redraws.size(), 3u);
    const CFxGsModel::Redraw& last = redraws.back();
    EXPECT_EQ(last.ids, std::vector<OdDbObjectId>{a});
    EXPECT_EQ(last.set, 0);
    EXPECT_EQ(last.clear, 4);
    EXPECT_EQ(redraws[redraws.size() - 3].set, 4);
    // The reactor is a local object, so it is taken off the set before it goes out of scope.
    set->RemoveReactor(&announcements);
    set->Clear();
}
