// The toolbar operations of the extension API over the real customization model, a main window
// with the model's toolbars and a real Tool Matrix in its dock window.
#include "CFxAPIImpl.h"
#include "CFxMatrixToolbarWidget.h"
#include "CFxToolBarImpl.h"
#include "ToolbarFixture.h"
#include "kvt_resbufW.h"

#include <QDockWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A null string becomes readable text, so it fails the comparison with a clear message.
std::string Utf8(const char16_t* text) {
    return text ? CFxString(text).toUtf8() : std::string("(null)");
}

} // namespace

// Builds a main window whose dock window holds a real matrix, with a main and a partial group in
// the model. A toolbar made by Toolbar() exists twice, as a model item and as a hidden QToolBar,
// tied together here by the item's alias as object name; many of the checks ask whether an API
// call keeps the two in step.
class ExtApiToolbarsTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        dock = new QDockWidget(QStringLiteral("Tool Matrix"), &window);
        dock->setObjectName(QStringLiteral("MatrixToolbarWindow"));
        matrix = new CFxMatrixToolbar(dock);
        dock->setWidget(matrix);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        services.matrix = matrix;
        window.show();
        main = AddGroup("Main");
        main->SetMain(true);
        partial = AddGroup("Partial");
    }
    void TearDown() override {
        // The pointer in the services is cleared first, because deleting the dock deletes the
        // matrix inside it. Both steps come before the base class tears down the rest.
        services.matrix = nullptr;
        delete dock;
        ToolbarTest::TearDown();
    }
    // A toolbar of the group with its main-window toolbar docked at the top, hidden.
    CFxUIToolbarItemImpl* Toolbar(CFxUIGroupImpl* group, const char* uid, const char* name) {
        CFxUIToolbarItemImpl* item = AddToolbar(group, uid, {"A", "B"});
        item->SetName(CFxString(name));
        auto* toolbar = new CFxToolBarImpl(&window, item);
        toolbar->setObjectName(item->GetAlias().toQString());
        window.addToolBar(Qt::TopToolBarArea, toolbar);
        toolbar->hide();
        return item;
    }
    QToolBar* Widget(CFxUIToolbarItem* item) {
        return window.findChild<QToolBar*>(item->GetAlias().toQString());
    }
    std::vector<std::string> MatrixOrder() {
        std::vector<std::string> uids;
        for (CFxMatrixToolbarEntry* entry : matrix->Entries())
            uids.push_back(entry->GetWidget()->objectName().toStdString());
        return uids;
    }
    int Dock(const char16_t* name) {
        // -7 is not a place the tests expect, so a call that succeeds without writing its result
        // shows up in the comparison.
        int area = -7;
        EXPECT_EQ(api.GetToolbarDockW(name, &area), 5100);
        return area;
    }

    CFxAPIImpl api;
    QDockWidget* dock = nullptr;
    CFxMatrixToolbar* matrix = nullptr;
    CFxUIGroupImpl* main = nullptr;
    CFxUIGroupImpl* partial = nullptr;
};

TEST_F(ExtApiToolbarsTest, ANameMatchesEveryToolbarOfThatNameOrUidInEveryGroup) {
    CFxUIToolbarItemImpl* first = Toolbar(main, "t1", "Draw");
    CFxUIToolbarItemImpl* second = Toolbar(partial, "t2", "DRAW");
    CFxUIToolbarItemImpl* byUid = Toolbar(partial, "draw", "Other");
    CFxUIToolbarItemImpl* other = Toolbar(main, "t3", "Modify");
    // Matches three toolbars: the first by name, the second by a name in other capitals in another
    // group, the third by its UID although its name is Other.
    EXPECT_EQ(api.ShowToolbarW(u"draw"), 5100);
    for (CFxUIToolbarItemImpl* item : {first, second, byUid}) {
        EXPECT_TRUE(item->IsVisible()) << item->GetUID().toUtf8();
        EXPECT_FALSE(Widget(item)->isHidden()) << item->GetUID().toUtf8();
    }
    EXPECT_FALSE(other->IsVisible());
    EXPECT_EQ(api.HideToolbarA("DRAW"), 5100);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(Widget(first)->isHidden());
    EXPECT_EQ(api.HideToolbarW(u"nothing"), -5001);
    EXPECT_EQ(api.ShowToolbarW(nullptr), -5001);
}

TEST_F(ExtApiToolbarsTest, DockingPlacesHidesFloatsAndPutsIntoTheMatrix) {
    CFxUIToolbarItemImpl* draw = Toolbar(main, "draw", "Draw");
    EXPECT_EQ(Dock(u"Draw"), -1) << "hidden";

    EXPECT_EQ(api.DockToolbarW(u"draw", 1), 5100);
    EXPECT_EQ(window.toolBarArea(Widget(draw)), Qt::LeftToolBarArea);
    EXPECT_EQ(Dock(u"draw"), 1);
    EXPECT_EQ(api.DockToolbarW(u"draw", 3), 5100);
    EXPECT_EQ(window.toolBarArea(Widget(draw)), Qt::TopToolBarArea);
    // Docking a hidden toolbar also shows it, in the model as well as on screen.
    EXPECT_TRUE(draw->IsVisible());
    EXPECT_EQ(Dock(u"draw"), 3);

    EXPECT_EQ(api.DockToolbarW(u"draw", -1), 5100);
    EXPECT_FALSE(draw->IsVisible());
    EXPECT_TRUE(Widget(draw)->isHidden());
    EXPECT_EQ(Dock(u"draw"), -1);

    // Area 0 makes the toolbar float, and the two numbers after it become its position.
    EXPECT_EQ(api.SetToolbarPositionW(u"draw", 0, 100, 200, 1, -1), 5100);
    ASSERT_TRUE(Widget(draw)->isFloating());
    EXPECT_EQ(Widget(draw)->pos(), QPoint(100, 200));
    EXPECT_EQ(Dock(u"draw"), 0);
    EXPECT_EQ(api.SetToolbarPositionA("draw", 0, 300, 400, 1, -1), 5100);
    EXPECT_EQ(Widget(draw)->pos(), QPoint(100, 200)) << "a floating toolbar is not moved again";

    EXPECT_EQ(api.DockToolbarW(u"draw", 4), 5100);
    EXPECT_FALSE(Widget(draw)->isFloating());
    EXPECT_EQ(Dock(u"draw"), 4);

    // Area 5 is the matrix: the toolbar gets an entry there and its main-window toolbar is hidden,
    // so it is not shown twice.
    EXPECT_EQ(api.DockToolbarW(u"draw", 5), 5100);
    EXPECT_TRUE(draw->IsInMatrix());
    EXPECT_EQ(MatrixOrder(), std::vector<std::string>{"draw"});
    EXPECT_TRUE(Widget(draw)->isHidden());
    EXPECT_EQ(Dock(u"draw"), 5);
    EXPECT_EQ(api.DockToolbarW(u"draw", 2), 5100);
    EXPECT_FALSE(draw->IsInMatrix());
    EXPECT_TRUE(MatrixOrder().empty()) << "leaving the matrix takes its entry away";
    EXPECT_EQ(Dock(u"draw"), 2);

    // An area outside -1 ... 5 is a bad argument: the toolbar stays where it is.
    for (int area : {6, -2, 100}) {
        // The toolbar stands at area 2 from the step above, so a partly applied call would show as
        // another place.
        EXPECT_EQ(api.DockToolbarW(u"draw", area), -5001) << area;
        EXPECT_EQ(api.SetToolbarPositionA("draw", area, 0, 0, 1, -1), -5001) << area;
        EXPECT_EQ(Dock(u"draw"), 2) << area;
    }
    EXPECT_EQ(api.DockToolbarW(u"none", 2), -5001);
}

TEST_F(ExtApiToolbarsTest, MatrixPlacesExpansionAndRemoval) {
    for (const char* uid : {"a", "b", "c", "d"})
        Toolbar(main, uid, uid);
    int position = 0;
    for (const char16_t* uid : {u"a", u"b", u"c", u"d"})
        ASSERT_EQ(api.AddToolbarToMatrixW(uid, position++), 5100);
    EXPECT_EQ(MatrixOrder(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Taken out and put in again at position 2: before the toolbar that held that position.
    EXPECT_EQ(api.AddToolbarToMatrixA("a", 2), 5100);
    // The index stored is the position that was asked for, 2, though the toolbar now stands at
    // place 1 counted from 0: taking it out moved b to the front, and it went in before c.
    EXPECT_EQ(main->GetToolbars()->FindByUID(CFxString("a"))->GetMatrixIndex(), 2);
    EXPECT_EQ(MatrixOrder(), (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ(api.AddToolbarToMatrixW(u"none", 0), -5001);

    int state = -7;
    // An entry starts out expanded; collapsing it below has to reach both the reported state and
    // the widget.
    EXPECT_EQ(api.IsMatrixToolbarExpandedW(u"c", &state), 5100);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(api.ExpandMatrixToolbarW(u"c", 0), 5100);
    EXPECT_EQ(api.IsMatrixToolbarExpandedW(u"c", &state), 5100);
    EXPECT_EQ(state, 0);
    EXPECT_FALSE(matrix->FindToolbar(CFxString("c"))->GetWidget()->IsExpanded());

    matrix->setSmallView(true);
    EXPECT_EQ(api.ExpandMatrixToolbarW(u"c", 1), 5100) << "the small view changes nothing";
    EXPECT_EQ(api.IsMatrixToolbarExpandedW(u"c", &state), 5100);
    EXPECT_EQ(state, 0);
    matrix->setSmallView(false);

    EXPECT_EQ(api.RemoveToolbarFromMatrixW(u"c"), 5100);
    EXPECT_EQ(MatrixOrder(), (std::vector<std::string>{"b", "a", "d"}));
    CFxUIToolbarItem* c = main->GetToolbars()->FindByUID(CFxString("c"));
    EXPECT_FALSE(c->IsVisible());
    EXPECT_TRUE(c->IsInMatrix()) << "the in-matrix property keeps its value";
    // Removal hides the toolbar but leaves its in-matrix property, so the state is neither 1 nor
    // 0: -1 says that the matrix does not show it.
    EXPECT_EQ(api.IsMatrixToolbarExpandedW(u"c", &state), 5100);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(api.ExpandMatrixToolbarW(u"c", 1), -5001) << "no visible matrix toolbar of that name";

    kvt_resbufW* list = nullptr;
    EXPECT_EQ(api.GetMatrixToolbarListW(&list), 5100);
    int sublists = 0;
    // A record of type 5016 opens the part of one toolbar, so counting these records counts
    // toolbars. Four are found because c kept its in-matrix property when it was removed.
    for (kvt_resbufW* rb = list; rb; rb = rb->next)
        sublists += rb->restype == 5016;
    EXPECT_EQ(sublists, 4) << "every toolbar placed in the matrix, shown or not";
    api.RelRbW(list);
}

// A toolbar without its main-window toolbar, and one in the matrix without an entry there, are
// served from the model alone.
TEST_F(ExtApiToolbarsTest, ToolbarsWithoutWidgetsOrMatrixEntriesKeepTheModelConsistent) {
    // Made with AddToolbar() alone, so the model knows the toolbar but no QToolBar is made for it
    // here.
    CFxUIToolbarItemImpl* bare = AddToolbar(main, "bare", {"A"});
    EXPECT_EQ(api.SetToolbarPositionW(u"bare", 0, 10, 10, 1, -1), 5100);
    EXPECT_EQ(api.DockToolbarW(u"bare", 3), 5100);
    EXPECT_EQ(Dock(u"bare"), -1) << "nothing to report a place for";

    CFxUIToolbarItemImpl* lost = Toolbar(main, "lost", "Lost");
    EXPECT_EQ(api.AddToolbarToMatrixW(u"lost", -1), 5100);
    // The entry is taken out behind the model's back, which leaves an item that is visible and in
    // the matrix without a widget there.
    matrix->RemoveToolbar(CFxString("lost"));
    ASSERT_TRUE(lost->IsVisible());
    EXPECT_EQ(api.ExpandMatrixToolbarW(u"lost", 0), 5100);
    // With no entry to collapse, the new state is kept in the model, and place 5 is reported from
    // the model too.
    EXPECT_FALSE(lost->IsExpandedInMatrix());
    EXPECT_EQ(Dock(u"lost"), 5);
    (void)bare;
}

TEST_F(ExtApiToolbarsTest, TheMatrixDockMovesShowsAndHides) {
    int area = -7;
    EXPECT_EQ(api.GetMatrixDockW(&area), 5100);
    EXPECT_EQ(area, 1);
    EXPECT_EQ(api.SetMatrixDockW(2), 5100);
    EXPECT_EQ(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    // Area 3 is accepted but does not move the dock window: it stays at the right, and 2 is still
    // the area reported.
    EXPECT_EQ(api.SetMatrixDockW(3), 5100);
    EXPECT_FALSE(dock->isHidden());
    EXPECT_EQ(window.dockWidgetArea(dock), Qt::RightDockWidgetArea) << "shown where it was";
    EXPECT_EQ(api.GetMatrixDockA(&area), 5100);
    EXPECT_EQ(area, 2);
    EXPECT_EQ(api.SetMatrixDockW(0), 5100);
    EXPECT_TRUE(dock->isFloating());
    EXPECT_EQ(api.GetMatrixDockW(&area), 5100);
    EXPECT_EQ(area, 0);
    EXPECT_EQ(api.SetMatrixDockA(-1), 5100);
    // The refused calls are made while the window is hidden, so one that showed it would be caught
    // by the check after them.
    EXPECT_EQ(api.SetMatrixDockW(6), -5001) << "no such area";
    EXPECT_EQ(api.SetMatrixDockW(-2), -5001);
    EXPECT_TRUE(dock->isHidden());
    EXPECT_EQ(api.GetMatrixDockW(&area), 5100);
    EXPECT_EQ(area, -1);
    EXPECT_EQ(api.GetMatrixDockW(nullptr), -5001);
}

TEST_F(ExtApiToolbarsTest, ToolbarExistsWritesOneByte) {
    Toolbar(partial, "draw", "Draw");
    // The outer bytes are guards that reveal a write wider than one byte. The middle one starts as
    // neither 0 nor 1, so an answer that is never written is noticed.
    unsigned char bytes[3] = {0xAA, 0x55, 0xAA};
    EXPECT_EQ(api.ToolbarExistsW(u"DRAW", reinterpret_cast<bool*>(&bytes[1])), 5100);
    EXPECT_EQ(bytes[0], 0xAA);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 0xAA);
    // Not finding the toolbar is an answer, not a failure: the call succeeds and writes 0.
    EXPECT_EQ(api.ToolbarExistsA("none", reinterpret_cast<bool*>(&bytes[1])), 5100);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0xAA);
    EXPECT_EQ(api.ToolbarExistsW(u"draw", nullptr), -5001);
}

TEST_F(ExtApiToolbarsTest, WithoutAMainWindowTheSearchesFindNothing) {
    CFxUIToolbarItemImpl* draw = Toolbar(main, "draw", "Draw");
    draw->SetVisible(true);
    // The model still holds the toolbar; only the main window is reported as gone, and that alone
    // makes the searches come up empty.
    services.hasFrame = false;
    int area = -7;
    bool exists = true;
    EXPECT_EQ(api.GetToolbarDockW(u"draw", &area), -5001);
    // The failed call still sets its result, replacing -7 with -1. ToolbarExistsW below turns true
    // into false as well, but succeeds.
    EXPECT_EQ(area, -1);
    EXPECT_EQ(api.ToolbarExistsW(u"draw", &exists), 5100);
    EXPECT_FALSE(exists);
    EXPECT_EQ(api.DockToolbarW(u"draw", 3), -5001);
    EXPECT_EQ(api.AddToolbarToMatrixW(u"draw", 0), -5001);
    EXPECT_EQ(api.ExpandMatrixToolbarW(u"draw", 1), -5001);
    EXPECT_EQ(api.GetMatrixDockW(&area), -5001);
    EXPECT_EQ(api.SetMatrixDockW(1), -5001);
    EXPECT_EQ(api.ShowAllToolbarsW(0), 5100);
    EXPECT_TRUE(draw->IsVisible()) << "nothing visited";
}

TEST_F(ExtApiToolbarsTest, ListsGiveUidNameAndGroupAndAppendAfterAGivenChain) {
    kvt_resbufW* list = nullptr;
    EXPECT_EQ(api.GetToolbarListW(&list), 5100);
    EXPECT_EQ(list, nullptr) << "no toolbar: the pointer stays null";

    Toolbar(main, "u1", "Draw");
    Toolbar(partial, "u2", "Dims");
    EXPECT_EQ(api.GetToolbarListW(&list), 5100);
    std::vector<std::string> records;
    // Records of type 5005 carry a string; the others are noted by their type number, so one list
    // of text shows the whole structure.
    for (kvt_resbufW* rb = list; rb; rb = rb->next)
        records.push_back(rb->restype == 5005 ? Utf8(rb->value.string) : std::to_string(rb->restype));
    EXPECT_EQ(records, (std::vector<std::string>{"5016", "u1", "Draw", "Main", "5017", "5016", "u2", "Dims",
                                                 "Partial", "5017"}));

    // A chain given on entry keeps its records; the new list follows its last one.
    kvt_resbufW* tail = list->next->next->next->next;
    // Four steps from the head reach the fifth record, the 5017 that closes the first toolbar. The
    // chain is cut after it and the second toolbar's records are released on their own; clearing
    // tail->next keeps the shortened chain from leading into released memory.
    kvt_resbufW* cut = tail->next;
    tail->next = nullptr;
    api.RelRbW(cut);
    kvt_resbufW* held = list;
    EXPECT_EQ(api.GetToolbarListW(&list), 5100);
    EXPECT_EQ(list, held);
    int count = 0;
    for (kvt_resbufW* rb = list; rb; rb = rb->next)
        ++count;
    // Five records kept plus two toolbars of five records each: 5 + 2 * 5 = 15.
    EXPECT_EQ(count, 15);
    api.RelRbW(list);

    kvt_resbufA* ansi = nullptr;
    EXPECT_EQ(api.GetToolbarListA(&ansi), 5100);
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi->next->next->value.string, "Draw");
    api.RelRbA(ansi);
    EXPECT_EQ(api.GetToolbarListW(nullptr), -5001);
}

TEST_F(ExtApiToolbarsTest, RemovingTakesTheToolbarOutAndUnloadsANamedOrEmptiedGroup) {
    CFxUIToolbarItemImpl* draw = Toolbar(main, "draw", "Draw");
    Toolbar(main, "keep", "Keep");
    EXPECT_EQ(api.RemoveToolbarW(u"DRAW"), 5100);
    EXPECT_EQ(main->GetToolbars()->FindByUID(CFxString("draw")), nullptr);
    EXPECT_EQ(window.findChild<QToolBar*>(QStringLiteral("Main_draw")), nullptr) << "its toolbar went too";
    EXPECT_NE(ui.FindGroup(CFxString("Main")), nullptr) << "the main group is never unloaded";
    (void)draw;

    // The partial group goes by its name even though no toolbar has that name.
    Toolbar(partial, "dims", "Dims");
    // After this call the fixture's partial pointer is no longer to be used, as its group is
    // unloaded.
    EXPECT_EQ(api.RemoveToolbarA("partial"), 5100);
    EXPECT_EQ(ui.FindGroup(CFxString("Partial")), nullptr);

    // A group that the removal leaves without items goes as well.
    CFxUIGroupImpl* extra = AddGroup("Extra");
    Toolbar(extra, "only", "Only");
    EXPECT_EQ(api.RemoveToolbarW(u"only"), 5100);
    EXPECT_EQ(ui.FindGroup(CFxString("Extra")), nullptr);
    EXPECT_EQ(api.RemoveToolbarW(u"only"), -5001);
}

TEST_F(ExtApiToolbarsTest, ShowAllToolbarsAndLoadFailures) {
    CFxUIToolbarItemImpl* a = Toolbar(main, "a", "A");
    CFxUIToolbarItemImpl* b = Toolbar(partial, "b", "B");
    EXPECT_EQ(api.ShowAllToolbarsW(1), 5100);
    EXPECT_TRUE(a->IsVisible() && b->IsVisible());
    EXPECT_EQ(api.ShowAllToolbarsA(0), 5100);
    EXPECT_FALSE(a->IsVisible() || b->IsVisible());
    // A path to no file, a null path and an empty path are refused alike.
    EXPECT_EQ(api.LoadMenuGroupW(u"/no/such/probe.xml"), -5001);
    EXPECT_EQ(api.LoadMenuGroupW(nullptr), -5001);
    EXPECT_EQ(api.LoadMenuGroupA(""), -5001);
}

TEST_F(ExtApiToolbarsTest, TheUiStringIsTheMainGroupsNameCopiedOnlyWhenItFits) {
    char16_t wide[8] = u"zzzzzzz";
    // The size has to cover the terminating null as well: Main needs 4 + 1 = 5.
    EXPECT_EQ(api.GetUIStringW(wide, 5), 5100);
    EXPECT_EQ(Utf8(wide), "Main");
    char16_t small[4] = u"zzz";
    // One place short for the terminator: the call is refused and the filler stays whole, with no
    // shortened name written.
    EXPECT_EQ(api.GetUIStringW(small, 4), -5001);
    EXPECT_EQ(Utf8(small), "zzz");
    char ansi[8] = "zzzzzzz";
    EXPECT_EQ(api.GetUIStringA(ansi, 8), 5100);
    EXPECT_STREQ(ansi, "Main");
    EXPECT_EQ(api.GetUIStringA(ansi, 0), -5001);
    EXPECT_EQ(api.GetUIStringW(nullptr, 8), -5001);
}
