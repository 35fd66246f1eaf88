// The menu groups collection and the menu group over the groups of a real customization model:
// positions in name order, the wrapper cache, loading a file, and wrappers whose group the model
// deleted.
#include "MenuAutomationFixture.h"

#include "CFxAcadMenuGroup.h"
#include "FxErrorDescription.h"

namespace fxmenutest {
namespace {

using MenuGroupsTest = MenuAutomationTest;

// Position 0 is Alpha and position 1 is Beta. An index may also be a text, and each rejected index
// has to leave the out pointer null besides returning its error code.
TEST_F(MenuGroupsTest, GroupsAreReachedByPositionInNameOrderOnly) {
    LONG count = 0;
    ASSERT_EQ(groups->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);

    CComPtr<IAcadMenuGroup> first, again, second;
    ASSERT_EQ(groups->Item(Position(0), &first.p), S_OK);
    ASSERT_EQ(groups->Item(Position(0), &again.p), S_OK);
    EXPECT_EQ(IdentityOf(first), IdentityOf(again)) << "one wrapper per group";
    // No group is called "1", so the text is taken as position 1, just as the number would be.
    ASSERT_EQ(groups->Item(Text("1"), &second.p), S_OK);
    EXPECT_EQ(NameOf(first.p), "Alpha");
    EXPECT_EQ(NameOf(second.p), "Beta");
    CComPtr<IAcadMenuGroup> named;
    ASSERT_EQ(groups->Item(Text("Beta"), &named.p), S_OK) << "a group by its name";
    EXPECT_EQ(IdentityOf(named), IdentityOf(second));

    struct Case {
        const char* name;
        CComVariant index;
        HRESULT expected;
    } cases[] = {
        {"a name no group has", Text("Gamma"), DISP_E_BADINDEX},
        {"the count", Position(2), DISP_E_BADINDEX},
        {"a negative number", Position(-1), DISP_E_BADINDEX},
        {"above 65535", Position(70000), DISP_E_BADINDEX},
        {"an object", CComVariant(static_cast<IDispatch*>(nullptr)), DISP_E_TYPEMISMATCH},
    };
    // Each round needs a new, null pointer: the calls get the address of the raw member p, which
    // does not release a value left from the round before.
    for (const Case& c : cases) {
        CComPtr<IAcadMenuGroup> group;
        EXPECT_EQ(groups->Item(c.index, &group.p), c.expected) << c.name;
        EXPECT_EQ(group.p, nullptr) << c.name;
    }
    EXPECT_EQ(groups->Item(Position(0), nullptr), E_INVALIDARG);
    EXPECT_EQ(groups->get_Count(nullptr), E_INVALIDARG);
}

TEST_F(MenuGroupsTest, TheEnumeratorListsOnlyTheWrappersHandedOutBefore) {
    CComPtr<IUnknown> fresh;
    ASSERT_EQ(groups->get__NewEnum(&fresh.p), S_OK);
    // The model holds two groups at this point, yet the enumerator is empty, because it lists the
    // wrappers in the cache and not the groups of the model.
    EXPECT_EQ(Enumerated(fresh), 0);
    // The results are dropped; the calls matter because handing out a wrapper puts it into the
    // cache that the next enumerator is taken from.
    Group(0);
    Group(1);
    EXPECT_EQ(Enumerated(fresh), 0) << "a snapshot";
    CComPtr<IUnknown> later;
    ASSERT_EQ(groups->get__NewEnum(&later.p), S_OK);
    EXPECT_EQ(Enumerated(later), 2);
    // A null out pointer gives E_POINTER here, while Item and get_Count answer E_INVALIDARG.
    EXPECT_EQ(groups->get__NewEnum(nullptr), E_POINTER);
}

TEST_F(MenuGroupsTest, AGroupTellsItsKindFileParentAndToolbars) {
    CComPtr<IAcadMenuGroup> alpha = Group(0), beta = Group(1);
    // The start value is the kind that is not expected first, so a getter that returned S_OK
    // without writing would be noticed. The second call works the same way, since type then holds
    // the base kind.
    AcMenuGroupType type = acPartialMenuGroup;
    ASSERT_EQ(alpha->get_Type(&type), S_OK);
    EXPECT_EQ(type, acBaseMenuGroup);
    ASSERT_EQ(beta->get_Type(&type), S_OK);
    EXPECT_EQ(type, acPartialMenuGroup);
    CComBSTR file;
    ASSERT_EQ(alpha->get_MenuFileName(&file), S_OK);
    EXPECT_EQ(Str(file), mainFile.toStdString());

    CComPtr<IAcadToolbars> toolbars, same;
    ASSERT_EQ(alpha->get_Toolbars(&toolbars.p), S_OK);
    ASSERT_EQ(alpha->get_Toolbars(&same.p), S_OK);
    EXPECT_EQ(IdentityOf(toolbars), IdentityOf(same));
    CComPtr<IAcadPopupMenus> menus, sameMenus;
    ASSERT_EQ(alpha->get_Menus(&menus.p), S_OK);
    ASSERT_EQ(alpha->get_Menus(&sameMenus.p), S_OK);
    EXPECT_EQ(IdentityOf(menus), IdentityOf(sameMenus));
    LONG menuCount = 0;
    ASSERT_EQ(menus->get_Count(&menuCount), S_OK);
    EXPECT_EQ(menuCount, 1);
    CComPtr<IAcadMenuGroup> menusParent;
    ASSERT_EQ(menus->get_Parent(&menusParent.p), S_OK);
    EXPECT_EQ(IdentityOf(menusParent), IdentityOf(alpha));
    CComPtr<IAcadMenuGroups> parent;
    ASSERT_EQ(alpha->get_Parent(&parent.p), S_OK);
    EXPECT_EQ(IdentityOf(parent), IdentityOf(groups));

    // These members exist in the interface but only answer E_NOTIMPL. Groups are unloaded through
    // the model's UnloadGroup instead.
    EXPECT_EQ(alpha->Unload(), E_NOTIMPL);
    EXPECT_EQ(alpha->Save(acMenuFileSource), E_NOTIMPL);
    EXPECT_EQ(alpha->SaveAs(Bstr("x.xml"), acMenuFileSource), E_NOTIMPL);
    EXPECT_NE(ui.FindGroup(CFxString("Beta")), nullptr);
    // Both getters have the same signature, so one loop over member pointers covers them.
    for (HRESULT (IAcadMenuGroup::*get)(BSTR*) :
         {&IAcadMenuGroup::get_Name, &IAcadMenuGroup::get_MenuFileName})
        EXPECT_EQ((alpha->*get)(nullptr), E_INVALIDARG);
    EXPECT_EQ(alpha->get_Type(nullptr), E_INVALIDARG);
    EXPECT_EQ(alpha->get_Toolbars(nullptr), E_INVALIDARG);

    // Without its collection the group has no parent.
    groups.Release();
    // parent holds a second reference to the collection, which would stay alive with it. The
    // failure that follows also shows that a group does not keep its collection alive by itself.
    parent.Release();
    EXPECT_EQ(alpha->get_Parent(&parent.p), E_FAIL);
    // The name comes from the model's group, so it can be read with the collection gone.
    EXPECT_EQ(NameOf(alpha.p), "Alpha");
}

// A file the model cannot load fails the call and changes nothing.
TEST_F(MenuGroupsTest, LoadHandsTheFileToTheModelAndReturnsNoGroup) {
    Write("UI/gamma.xml", kGammaFile);
    CComPtr<IAcadMenuGroup> loaded;
    VARIANT none;
    // A VARIANT is a plain structure with no constructor, so it has to be set to VT_EMPTY before
    // it is passed on.
    VariantInit(&none);
    // The out pointer is checked before the file is touched; otherwise the call would fail and
    // still leave Gamma in the model.
    EXPECT_EQ(groups->Load(Bstr("gamma.xml"), none, nullptr), E_INVALIDARG);
    EXPECT_EQ(ui.FindGroup(CFxString("Gamma")), nullptr) << "nothing loaded without an out pointer";
    ASSERT_EQ(groups->Load(Bstr("gamma.xml"), none, &loaded.p), S_OK);
    // Success comes with a null group. A caller finds the loaded group through the collection,
    // where Gamma takes position 2 behind Alpha and Beta.
    EXPECT_EQ(loaded.p, nullptr);
    LONG count = 0;
    ASSERT_EQ(groups->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(NameOf(Group(2).p), "Gamma");

    // A file that cannot be loaded is named with the reason.
    for (const char* bad : {"missing.xml", "gamma.txt"}) {
        EXPECT_EQ(groups->Load(Bstr(bad), none, &loaded.p), E_FAIL) << bad;
        // Only the fixed start with the file name is compared, for example "Unable to open file
        // missing.xml: "; the reason behind the colon may vary.
        EXPECT_TRUE(QString::fromStdU16String(FxTakeErrorDescription())
                        .startsWith(QStringLiteral("Unable to open file %1: ").arg(bad)))
            << bad;
        ASSERT_EQ(groups->get_Count(&count), S_OK);
        EXPECT_EQ(count, 3) << bad;
    }
    EXPECT_EQ(groups->Load(Bstr(""), none, &loaded.p), E_INVALIDARG) << "no file name";
}

// The model deletes groups on an unload or a reload: their wrappers answer E_FAIL and the
// collection hands out new wrappers for the new groups.
TEST_F(MenuGroupsTest, WrappersOfDeletedGroupsFailAndNewGroupsGetNewWrappers) {
    // One wrapper is taken at each level, from the group down to a toolbar entry, because each has
    // to notice for itself that its model object is gone.
    CComPtr<IAcadMenuGroup> beta = Group(1);
    CComPtr<IAcadToolbars> betaToolbars;
    ASSERT_EQ(beta->get_Toolbars(&betaToolbars.p), S_OK);
    CComPtr<IAcadToolbar> betaTools;
    ASSERT_EQ(betaToolbars->Item(Position(0), &betaTools.p), S_OK);
    CComPtr<IAcadToolbarItem> betaLine = Entry(betaTools, 0);

    // The group is unloaded in the model, not through a wrapper, so no automation call announces
    // the loss to the wrappers held here.
    ASSERT_TRUE(ui.UnloadGroup(CFxString("Beta")));
    CComBSTR name;
    EXPECT_EQ(beta->get_Name(&name), E_FAIL);
    AcMenuGroupType type;
    EXPECT_EQ(beta->get_Type(&type), E_FAIL);
    LONG count = 0;
    EXPECT_EQ(betaToolbars->get_Count(&count), E_FAIL);
    EXPECT_EQ(betaTools->get_Name(&name), E_FAIL);
    EXPECT_EQ(betaLine->get_Macro(&name), E_FAIL);
    CComPtr<IUnknown> enumerator;
    ASSERT_EQ(groups->get__NewEnum(&enumerator.p), S_OK);
    // beta still holds its wrapper, so the empty list shows that the cache gave up its entry, not
    // that the wrapper died.
    EXPECT_EQ(Enumerated(enumerator), 0) << "the cache dropped the wrapper";

    CComPtr<IAcadMenuGroup> alpha = Group(0);
    ui.UnloadAll();
    // The same file brings back a group with the same name at the same position, but as a new
    // model object. The old wrapper must not attach itself to it.
    ASSERT_TRUE(ui.LoadCustomizationFile(CFxString(mainFile), true));
    EXPECT_EQ(alpha->get_Name(&name), E_FAIL);
    CComPtr<IAcadMenuGroup> reloaded = Group(0);
    // alpha is still held, so its address cannot have been used again for the new wrapper and the
    // comparison is meaningful.
    EXPECT_NE(IdentityOf(reloaded), IdentityOf(alpha));
    EXPECT_EQ(NameOf(reloaded.p), "Alpha");
}

} // namespace
} // namespace fxmenutest
