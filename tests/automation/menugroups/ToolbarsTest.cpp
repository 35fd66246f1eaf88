// The toolbars of a menu group: lookup by position or exact name, run-time toolbars added and
// removed again on release, and the toolbar object over one model toolbar.
#include "MenuAutomationFixture.h"

#include "CFxAcadToolbars.h"
#include "CFxToolBarImpl.h"

namespace fxmenutest {
namespace {

// Adds collections to which the test holds the only reference, so that releasing one ends it at a
// known moment. The collections reached through a menu group do not allow that.
class ToolbarsTest : public MenuAutomationTest {
protected:
    // A toolbar collection of its own over a group's toolbar list.
    static CComPtr<IAcadToolbars> Collection(CFxUIToolbarItemCollection* list) {
        // CreateInstance returns an object with a reference count of zero; the QueryInterface
        // below takes the first reference, which the returned pointer then holds.
        CComObject<CFxAcadToolbars>* made = nullptr;
        EXPECT_EQ(CComObject<CFxAcadToolbars>::CreateInstance(&made), S_OK);
        CComPtr<IAcadToolbars> toolbars;
        // ASSERT macros cannot be used in a function that returns a value, so a failed creation is
        // caught here and gives a null pointer.
        if (made) {
            made->SetToolbars(list);
            made->QueryInterface(IID_IAcadToolbars, reinterpret_cast<void**>(&toolbars.p));
        }
        return toolbars;
    }
};

// A position is tried first; only what is no position is looked up by its text, exactly.
TEST_F(ToolbarsTest, ItemTakesAnExactNameThenAPosition) {
    CComPtr<IAcadToolbars> toolbars = Toolbars();
    // The other tests build on these seven toolbars: an added one is found at position 7, and
    // deleting one leaves six.
    EXPECT_EQ(CountOf(toolbars), 7);
    // A text is compared with the names first and read as a number only if no name fits: "3" gives
    // TB_Three although position 3 is TB_Modify, while "0" names no toolbar and gives position 0.
    // A number is a position and is not looked up as a name.
    struct Case {
        const char* name;
        CComVariant index;
        const char* uid; // null: none, DISP_E_BADINDEX
    } const cases[] = {
        {"position 0", Position(0), "TB_Standard"},
        {"a text is a name first", Text("3"), "TB_Three"},
        {"a number is a position", Position(3), "TB_Modify"},
        {"\"-1\" is a name", Text("-1"), "TB_Minus"},
        {"-1 is no position", Position(-1), nullptr},
        {"70000 is no position", Position(70000), nullptr},
        {"a text that names none reads as a position", Text("0"), "TB_Standard"},
        {"a duplicate name gives the first", Text("Draw"), "TB_Draw"},
        {"names are case-sensitive", Text("standard"), nullptr},
        {"the count", Position(7), nullptr},
    };
    for (const Case& c : cases) {
        CComPtr<IAcadToolbar> toolbar;
        EXPECT_EQ(toolbars->Item(c.index, &toolbar.p), c.uid ? S_OK : DISP_E_BADINDEX) << c.name;
        CComBSTR uid;
        if (toolbar) {
            EXPECT_EQ(toolbar->get_TagString(&uid), S_OK);
        }
        // Failing cases are checked too: with no toolbar the uid is never filled and has to read
        // as an empty text.
        EXPECT_EQ(Str(uid), c.uid ? c.uid : "") << c.name;
    }
    CComPtr<IAcadToolbar> once, twice;
    ASSERT_EQ(toolbars->Item(Text("Modify"), &once.p), S_OK);
    ASSERT_EQ(toolbars->Item(Position(3), &twice.p), S_OK);
    // Both ways of lookup lead to one wrapper, so a client may compare the objects it got by name
    // and by position.
    EXPECT_EQ(IdentityOf(once), IdentityOf(twice));
    CComPtr<IAcadMenuGroup> parent;
    ASSERT_EQ(toolbars->get_Parent(&parent.p), S_OK);
    EXPECT_EQ(IdentityOf(parent), IdentityOf(Group(0)));
    VARIANT_BOOL large;
    EXPECT_EQ(toolbars->get_LargeButtons(&large), E_NOTIMPL);
    EXPECT_EQ(toolbars->put_LargeButtons(VARIANT_TRUE), E_NOTIMPL);
    EXPECT_EQ(toolbars->Item(Position(0), nullptr), E_INVALIDARG);
}

TEST_F(ToolbarsTest, AddMakesARuntimeToolbarAtTheEndWithItsOwnUidAndNoWidget) {
    CComPtr<IAcadToolbars> toolbars = Toolbars();
    CComPtr<IUnknown> fresh;
    ASSERT_EQ(toolbars->get__NewEnum(&fresh.p), S_OK);
    EXPECT_EQ(Enumerated(fresh), 0) << "nothing handed out yet, whatever the count";

    EXPECT_EQ(toolbars->Add(Bstr("X"), nullptr), E_INVALIDARG);
    // The call without an out pointer was refused before a toolbar was made, so the count is still
    // seven.
    EXPECT_EQ(CountOf(toolbars), 7);
    CComPtr<IAcadToolbar> first, second, last;
    ASSERT_EQ(toolbars->Add(Bstr("X"), &first.p), S_OK);
    // A name may be used twice. Only the uid tells the two toolbars apart, so lookup by the name
    // "X" cannot reach the second one.
    ASSERT_EQ(toolbars->Add(Bstr("X"), &second.p), S_OK);
    EXPECT_EQ(CountOf(toolbars), 9);
    ASSERT_EQ(toolbars->Item(Position(8), &last.p), S_OK);
    // Seven toolbars plus two make nine, so the second new one is at position 8. Item returns the
    // very wrapper that Add handed out.
    EXPECT_EQ(IdentityOf(last), IdentityOf(second));
    CComBSTR uid1, uid2;
    ASSERT_EQ(first->get_TagString(&uid1), S_OK);
    ASSERT_EQ(second->get_TagString(&uid2), S_OK);
    EXPECT_FALSE(Str(uid1).empty());
    EXPECT_NE(Str(uid1), Str(uid2));
    EXPECT_EQ(NameOf(second.p), "X");
    // Add changes the model alone. Widgets appear when UpdateGroupToolbars is called, as the
    // release test does.
    EXPECT_TRUE(window.findChildren<CFxToolBarImpl*>().isEmpty()) << "the model only";

    CComPtr<IAcadToolbarItem> button;
    ASSERT_EQ(second->AddToolbarButton(Position(0), Bstr("C"), Bstr("Circle"), Bstr("_CIRCLE 0,0 5 "),
                                       CComVariant(), &button.p),
              S_OK);
    EXPECT_EQ(CountOf(second), 1);
    CComBSTR macro;
    ASSERT_EQ(button->get_Macro(&macro), S_OK);
    EXPECT_EQ(Str(macro), "_CIRCLE 0,0 5");
    CComPtr<IUnknown> later;
    ASSERT_EQ(toolbars->get__NewEnum(&later.p), S_OK);
    // Add counts as handing out, so both new toolbars are listed; last is the same wrapper as
    // second and is not listed twice.
    EXPECT_EQ(Enumerated(later), 2);
}

// Releasing a collection removes the run-time toolbars made through it from the list that holds
// them and from the workspaces, also in a group other than the main one and without a widget;
// the group's own toolbars stay. (A menu group's collection lives as long as the group object.)
TEST_F(ToolbarsTest, ReleaseRemovesOnlyTheRuntimeToolbars) {
    auto* workspace = static_cast<CFxUIWorkspaceImpl*>(ui.CreateWorkspace(CFxString("W"), CFxString()));
    // The workspace has to be known to the model before the release, because its toolbar list is
    // checked for the clean-up as well.
    ASSERT_TRUE(ui.AddWorkspace(workspace));
    CComPtr<IAcadToolbars> alphaToolbars = Collection(AlphaToolbars());
    CComPtr<IAcadToolbars> betaToolbars = Collection(ui.FindGroup(CFxString("Beta"))->GetToolbars());
    CComPtr<IAcadToolbar> runtime, betaRuntime, standard;
    // A toolbar from the file, taken through the same collection, is the counterpart: its wrapper
    // has to go on working after the release.
    ASSERT_EQ(alphaToolbars->Item(Position(0), &standard.p), S_OK);
    ASSERT_EQ(alphaToolbars->Add(Bstr("Run"), &runtime.p), S_OK);
    // Both groups get a toolbar of the same name, so each collection has to take its own out of
    // its own list.
    ASSERT_EQ(betaToolbars->Add(Bstr("Run"), &betaRuntime.p), S_OK);
    CComPtr<IAcadToolbarItem> button;
    ASSERT_EQ(runtime->AddToolbarButton(Position(0), Bstr("C"), Bstr(""), Bstr("_CIRCLE"), CComVariant(),
                                        &button.p),
              S_OK);
    // Builds the widgets now, so that the release has a widget to remove as well as the model
    // item.
    ui.UpdateGroupToolbars();
    EXPECT_EQ(AlphaToolbars()->GetCount(), 8);
    // Positions 0 to 6 are the toolbars from the file, so item 7 is the run-time one. Standard is
    // added beside it to show that only the run-time entry leaves the workspace.
    workspace->GetToolbars()->Add(AlphaToolbars()->GetItem(7));
    workspace->GetToolbars()->Add(AlphaToolbars()->GetItem(0));

    // The toolbar wrappers are still held here. The release ends the collection only because a
    // toolbar wrapper does not keep its collection alive.
    alphaToolbars.Release();
    betaToolbars.Release();
    EXPECT_EQ(AlphaToolbars()->GetCount(), 7);
    EXPECT_EQ(ui.FindGroup(CFxString("Beta"))->GetToolbars()->GetCount(), 1);
    ASSERT_EQ(workspace->GetToolbars()->GetCount(), 1);
    EXPECT_EQ(workspace->GetToolbars()->GetItem(0)->GetUID(), CFxString("TB_Standard"));
    // Eight widgets match the toolbars left in the model: seven in Alpha and one in Beta.
    EXPECT_EQ(window.findChildren<CFxToolBarImpl*>().size(), 8) << "the run-time toolbar's widget went too";
    CComBSTR name;
    EXPECT_EQ(runtime->get_Name(&name), E_FAIL);
    EXPECT_EQ(betaRuntime->get_Name(&name), E_FAIL);
    // The button goes with its toolbar; its wrapper has to report that instead of reading a
    // deleted item.
    EXPECT_EQ(button->get_Name(&name), E_FAIL);
    EXPECT_EQ(NameOf(standard.p), "Standard");
}

// Draw starts with five entries. Index i puts the button at i + 1, so 0 gives 1 and 2 gives 3; an
// index at or past the count, such as 5 or 200, appends at position 5. A negative index is
// refused.
TEST_F(ToolbarsTest, AddToolbarButtonGoesBehindTheEntryAtIndexOrAtTheEnd) {
    struct Case {
        const char* name;
        LONG index;
        HRESULT expected;
        int position; // -1: nothing added
    } const cases[] = {
        {"index 0", 0, S_OK, 1},
        {"index 2", 2, S_OK, 3},
        {"index Count", 5, S_OK, 5},
        {"index 200", 200, S_OK, 5},
        {"index -1", -1, E_INVALIDARG, -1},
    };
    for (const Case& c : cases) {
        // Each case needs the five entries of the file again, so the model is emptied and loaded
        // anew; without this the button of one case would shift the next.
        ui.UnloadAll();
        ASSERT_TRUE(ui.LoadCustomizationFile(CFxString(mainFile), true));
        CComPtr<IAcadToolbar> draw = Toolbar("Draw");
        CComPtr<IAcadToolbarItem> added;
        EXPECT_EQ(draw->AddToolbarButton(Position(c.index), Bstr("New"), Bstr("Help"), Bstr("_NEW"),
                                         CComVariant(), &added.p),
                  c.expected)
            << c.name;
        EXPECT_EQ(CountOf(draw), c.position < 0 ? 5 : 6) << c.name;
        // A refused call leaves added null, so the checks below would call through a null pointer.
        if (c.position < 0)
            continue;
        int index = -1;
        ASSERT_EQ(added->get_Index(&index), S_OK);
        EXPECT_EQ(index, c.position) << c.name;
        EXPECT_EQ(IdentityOf(Entry(draw, c.position)), IdentityOf(added)) << c.name;
    }
    CComPtr<IAcadToolbar> empty = Toolbar("Modify");
    CComPtr<IAcadToolbarItem> only;
    // Index 3 is past the end of an empty toolbar, so the separator is appended and becomes entry
    // 0.
    ASSERT_EQ(empty->AddSeparator(Position(3), &only.p), S_OK);
    int index = -1;
    ASSERT_EQ(only->get_Index(&index), S_OK);
    EXPECT_EQ(index, 0);
    // A missing out pointer leaves nothing behind.
    EXPECT_EQ(empty->AddToolbarButton(Position(0), Bstr("a"), Bstr(""), Bstr(""), CComVariant(), nullptr),
              E_INVALIDARG);
    EXPECT_EQ(empty->AddSeparator(Position(0), nullptr), E_INVALIDARG);
    EXPECT_EQ(CountOf(empty), 1);
    CComPtr<IUnknown> entries;
    ASSERT_EQ(empty->get__NewEnum(&entries.p), S_OK);
    // As with toolbars, adding an entry hands out its wrapper, and that is enough for the
    // enumerator to list it.
    EXPECT_EQ(Enumerated(entries), 1) << "the separator, though Item was never called";
}

TEST_F(ToolbarsTest, ItemVisibleNameAndTheMembersNotServed) {
    CComPtr<IAcadToolbar> draw = Toolbar("Draw");
    CComPtr<IAcadToolbarItem> entry;
    // Draw has entries 0 to 4, so 5 is the first position past the end. A lookup refuses it,
    // whereas adding a button takes such an index as the end.
    EXPECT_EQ(draw->Item(Position(5), &entry.p), DISP_E_BADINDEX) << "a button past the end is none";
    EXPECT_EQ(entry.p, nullptr);
    EXPECT_EQ(draw->Item(Text("Nothing"), &entry.p), DISP_E_BADINDEX) << "a name no button has";
    EXPECT_EQ(draw->Item(Position(-1), &entry.p), DISP_E_BADINDEX);
    EXPECT_EQ(draw->Item(Position(70000), &entry.p), DISP_E_BADINDEX);

    // Visible shows or hides the widget at once; only -1 and 0 count.
    ui.UpdateGroupToolbars();
    CFxToolBarImpl* widget = nullptr;
    // Widgets are matched by the model item they show, not by title. Item 1 is Draw, and its
    // widget exists only since the update above.
    for (CFxToolBarImpl* candidate : window.findChildren<CFxToolBarImpl*>())
        if (candidate->GetItem() == AlphaToolbars()->GetItem(1))
            widget = candidate;
    // Has to stop the test here, because widget is dereferenced below.
    ASSERT_NE(widget, nullptr);
    VARIANT_BOOL visible = VARIANT_TRUE;
    ASSERT_EQ(draw->put_Visible(VARIANT_TRUE), S_OK);
    // isHidden tells whether this widget itself was hidden; isVisible would also be false as long
    // as the window around it is not shown.
    EXPECT_FALSE(widget->isHidden());
    // VARIANT_TRUE is -1, so 1 is neither of the two values that count: the call succeeds and the
    // toolbar stays visible as it was.
    ASSERT_EQ(draw->put_Visible(1), S_OK);
    ASSERT_EQ(draw->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);
    ASSERT_EQ(draw->put_Visible(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(widget->isHidden());
    ASSERT_EQ(draw->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_FALSE);

    ASSERT_EQ(draw->put_Name(Bstr("Drawing")), S_OK);
    // Lookup by name reads the current name, so the toolbar is found under its new one at once.
    EXPECT_EQ(NameOf(Toolbar("Drawing").p), "Drawing");
    CComPtr<IDispatch> parent;
    ASSERT_EQ(draw->get_Parent(&parent.p), S_OK);
    EXPECT_EQ(IdentityOf(parent), IdentityOf(Toolbars()));

    int value = 0;
    AcToolbarDockStatus dock;
    CComBSTR help;
    // The calls run while the array is filled, and one loop then checks the results. The out
    // variables need no start value, since none of these members is expected to fill them.
    const HRESULT unserved[] = {draw->get_left(&value),         draw->put_left(1),
                                draw->get_top(&value),          draw->put_top(1),
                                draw->get_Width(&value),        draw->get_Height(&value),
                                draw->get_FloatingRows(&value), draw->put_FloatingRows(2),
                                draw->get_DockStatus(&dock),    draw->Dock(acToolbarDockLeft),
                                draw->Float(1, 1, 1),           draw->get_HelpString(&help),
                                draw->put_HelpString(help),     draw->get_LargeButtons(&visible)};
    for (HRESULT hr : unserved)
        EXPECT_EQ(hr, E_NOTIMPL);
}

// The toolbar leaves its group and every workspace, in memory and in the saved workspace file.
TEST_F(ToolbarsTest, DeleteTakesTheToolbarOutOfItsGroupAndTheWorkspaceFile) {
    // The workspace names its toolbars by group id and uid, so both entries point at toolbars of
    // the group Alpha.
    const QString file = Write("W/w.xml", R"(<workspace><name workspace_name="W"/>
      <root_toolbar_items><toolbar group_id="{alpha}" uid="TB_Draw"/><toolbar group_id="{alpha}" uid="TB_Standard"/></root_toolbar_items>
    </workspace>)");
    auto* workspace = static_cast<CFxUIWorkspaceImpl*>(ui.CreateWorkspace(CFxString(), CFxString(file)));
    ASSERT_TRUE(workspace->LoadFile());
    ASSERT_TRUE(ui.AddWorkspace(workspace));
    // Both toolbars have to be there before the deletion, or their absence later would prove
    // nothing.
    ASSERT_EQ(workspace->GetToolbars()->GetCount(), 2);

    CComPtr<IAcadToolbars> toolbars = Toolbars();
    CComPtr<IAcadToolbar> draw = Toolbar("Draw");
    ASSERT_EQ(draw->Delete(), S_OK);
    EXPECT_EQ(CountOf(toolbars), 6);
    // This differs from run-time toolbars dropped with their collection, whose wrappers answer
    // E_FAIL.
    EXPECT_EQ(NameOf(draw.p), "Draw") << "the wrapper still reads the removed toolbar";
    // The file on disk is compared, so the workspace is written out before it is read back.
    ASSERT_TRUE(workspace->SaveFile());
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // The closing quote belongs to the search text: it matches the full uid and not a longer one
    // that merely starts with TB_Draw.
    EXPECT_FALSE(text.contains("TB_Draw\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("TB_Standard")) << text.toStdString();
}

} // namespace
} // namespace fxmenutest
