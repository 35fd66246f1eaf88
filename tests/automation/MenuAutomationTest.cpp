// The menu automation objects over a real customization model read from test files: a group's
// popup-menu collection, popup menus and their entries, and the application's menu bar, whose
// menus are those of the current workspace.
#include "AutomationApplicationFixture.h"
#include "CFxAcadPopupMenu.h"
#include "CFxAcadPopupMenuItem.h"
#include "CFxAcadPopupMenus.h"
#include "CFxUIImpl.h"
#include "CFxUIMenuItemCollectionImpl.h"
#include "FxErrorDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fxautotest::Bstr;
using fxautotest::Index;

// Frees the string it is given, so one BSTR variable can be filled again by the next getter.
std::string Utf8Of(BSTR text) {
    const std::string utf8 = FxAcadString(text).toUtf8();
    SysFreeString(text);
    return utf8;
}

std::string NameOf(IAcadPopupMenu* menu) {
    BSTR name = nullptr;
    return menu && menu->get_Name(&name) == S_OK ? Utf8Of(name) : "<none>";
}

std::string LabelOf(IAcadPopupMenuItem* item) {
    BSTR label = nullptr;
    return item && item->get_Label(&label) == S_OK ? Utf8Of(label) : "<none>";
}

LONG CountOf(IAcadPopupMenu* menu) {
    LONG count = -1;
    EXPECT_EQ(menu->get_Count(&count), S_OK);
    return count;
}

// Fixture with two loaded menu groups and a current workspace. The main group has four menus, of
// which &File, &Edit and &View stand on the bar; the extra group's menu E&xtra starts off it.
// Tests work through the wrapper collections menus and extraMenus and the application's bar
// object, and check the outcome in the model.
class MenuAutomationTest : public fxautotest::AutomationApplicationTest {
protected:
    void SetUp() override {
        AutomationApplicationTest::SetUp();
        services.ui = &ui;
        ASSERT_TRUE(ui.LoadFile(CFxString(FX_SOURCE_DIR "/tests/automation/data/menus_main.xml"), main));
        ASSERT_TRUE(ui.LoadFile(CFxString(FX_SOURCE_DIR "/tests/automation/data/menus_extra.xml"), extra));
        ASSERT_NE(main, nullptr);
        ASSERT_NE(extra, nullptr);
        workspace = ui.CreateWorkspace(CFxString("Test"), CFxString());
        for (const char* uid : {"ID_MnFile", "ID_MnEdit", "ID_MnView"})
            workspace->GetMenus()->Add(GroupMenu(main, uid));
        ASSERT_TRUE(ui.AddWorkspace(workspace));
        ui.SetCurrentWorkspace(workspace);
        ASSERT_EQ(CFxAcadPopupMenus::Create(main->GetMenus(), nullptr, &menus), S_OK);
        ASSERT_EQ(CFxAcadPopupMenus::Create(extra->GetMenus(), nullptr, &extraMenus), S_OK);
        ASSERT_EQ(application()->get_MenuBar(&bar.p), S_OK);
    }
    // Wrappers go before the model: the final release of a collection takes its automation menus
    // out of the group and off the bars, so the groups must still be loaded then. The pointers are
    // tested because a test may have released one and set it to null.
    void TearDown() override {
        bar.Release();
        if (menus)
            menus->Release();
        if (extraMenus)
            extraMenus->Release();
        ui.UnloadAll();
        services.ui = nullptr;
        AutomationApplicationTest::TearDown();
    }

    static CFxUIMenuItem* GroupMenu(CFxUIGroup* group, const char* uid) {
        return static_cast<CFxUIMenuItemCollectionImpl*>(group->GetMenus())->FindByUID(CFxString(uid));
    }
    // Takes the index by value and clears it, so a string index can be written straight into the
    // call. Without from, the main group's collection is asked.
    CComPtr<IAcadPopupMenu> Menu(VARIANT index, CComObject<CFxAcadPopupMenus>* from = nullptr) {
        CComPtr<IAcadPopupMenu> menu;
        EXPECT_EQ((from ? from : menus)->Item(index, &menu.p), S_OK);
        VariantClear(&index);
        return menu;
    }
    CComPtr<IAcadPopupMenuItem> Entry(IAcadPopupMenu* menu, LONG position) {
        CComPtr<IAcadPopupMenuItem> item;
        EXPECT_EQ(menu->Item(Index(position), &item.p), S_OK);
        return item;
    }
    // The names of the menus on the bar, in order.
    std::vector<std::string> BarNames() {
        std::vector<std::string> names;
        // Read from the workspace itself and not through bar, so the tests see what the wrappers
        // really did to the model.
        CFxUIMenuItemCollection* shown = workspace->GetMenus();
        for (int i = 0; i < shown->GetCount(); ++i)
            names.push_back(shown->GetItem(i)->GetName().toUtf8());
        return names;
    }

    CFxUIImpl ui;
    CFxUIGroup* main = nullptr;
    CFxUIGroup* extra = nullptr;
    CFxUIWorkspace* workspace = nullptr;
    // Raw pointers, each holding one reference, so that a test can trigger the final release
    // itself.
    CComObject<CFxAcadPopupMenus>* menus = nullptr;
    CComObject<CFxAcadPopupMenus>* extraMenus = nullptr;
    CComPtr<IAcadMenuBar> bar;
};

// One lookup and its outcome; a null found means that no menu may come back.
struct LookupCase {
    const char* name;
    VARIANT index;
    HRESULT result;
    const char* found;
};

TEST_F(MenuAutomationTest, GroupMenusAreFoundByPositionOrByTheExactName) {
    const LookupCase cases[] = {
        {"label as stored", Bstr(u"&Edit"), S_OK, "&Edit"},
        {"label without its marker", Bstr(u"Edit"), DISP_E_BADINDEX, nullptr},
        {"label in another case", Bstr(u"&edit"), DISP_E_BADINDEX, nullptr},
        {"numeric text is a position", Bstr(u"1"), S_OK, "&Edit"},
        {"position", Index(2), S_OK, "&View"},
        {"negative number", Index(-1), DISP_E_BADINDEX, nullptr},
        {"past the end", Index(4), DISP_E_BADINDEX, nullptr},
    };
    // The loop copies the case, but the copy shares its BSTR with the table. VariantClear frees
    // that string once, so the table must not be used again afterwards.
    for (LookupCase c : cases) {
        CComPtr<IAcadPopupMenu> menu;
        EXPECT_EQ(menus->Item(c.index, &menu.p), c.result) << c.name;
        if (c.found)
            EXPECT_EQ(NameOf(menu), c.found) << c.name;
        else
            EXPECT_EQ(menu.p, nullptr) << c.name;
        VariantClear(&c.index);
    }
    CComPtr<IAcadPopupMenu> missing;
    // Asked again outside the table because the description belongs to the latest failure, and the
    // last failing case there was a position.
    EXPECT_EQ(menus->Item(Bstr(u"Edit"), &missing.p), DISP_E_BADINDEX);
    EXPECT_EQ(FxTakeErrorDescription(), u"no item named \"Edit\"") << "the words name what was looked for";
    EXPECT_EQ(menus->Item(Index(0), nullptr), E_INVALIDARG);
    // Both temporaries live through the comparison, so equal addresses mean one object and not
    // memory used twice.
    EXPECT_EQ(Menu(Index(1)).p, Menu(Bstr(u"&Edit")).p) << "one wrapper per menu";
    LONG count = 0;
    EXPECT_EQ(menus->get_Count(&count), S_OK);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(menus->get_Count(nullptr), E_INVALIDARG);
    CComPtr<IDispatch> parent;
    EXPECT_EQ(Menu(Index(0))->get_Parent(&parent.p), S_OK);
    // One object can have different pointers for different interfaces, so the two are compared by
    // identity.
    EXPECT_EQ(fxautotest::IdentityOf(parent), fxautotest::IdentityOf(menus->GetUnknown()));
}

TEST_F(MenuAutomationTest, AddMakesAnAutomationMenuOffTheBarThatInsertionPlacesAfterItsAnchor) {
    CComPtr<IAcadPopupMenu> tools;
    EXPECT_EQ(menus->Add(FxAcadBstr(CFxString("Tools")), nullptr), E_INVALIDARG);
    BSTR name = FxAcadBstr(CFxString("Tools"));
    ASSERT_EQ(menus->Add(name, &tools.p), S_OK);
    SysFreeString(name);
    EXPECT_EQ(NameOf(tools), "Tools");
    BSTR tag = nullptr;
    ASSERT_EQ(tools->get_TagString(&tag), S_OK);
    // 38 characters are the length of a GUID in braces: 32 digits, 4 hyphens and 2 braces.
    EXPECT_EQ(Utf8Of(tag).size(), 38u) << "a new UID";
    LONG count = 0;
    menus->get_Count(&count);
    EXPECT_EQ(count, 5);
    VARIANT_BOOL onBar = VARIANT_TRUE;
    EXPECT_EQ(tools->get_OnMenuBar(&onBar), S_OK);
    EXPECT_EQ(onBar, VARIANT_FALSE);

    BSTR toolsName = FxAcadBstr(CFxString("Tools"));
    // The index names the menu to go after, so 0 puts Tools behind &File and not first.
    EXPECT_EQ(menus->InsertMenuInMenuBar(toolsName, Index(0)), S_OK);
    EXPECT_EQ(BarNames(), (std::vector<std::string>{"&File", "Tools", "&Edit", "&View"}));
    EXPECT_EQ(tools->get_OnMenuBar(&onBar), S_OK);
    EXPECT_EQ(onBar, VARIANT_TRUE);
    EXPECT_EQ(tools->RemoveFromMenuBar(), S_OK);
    EXPECT_EQ(menus->InsertMenuInMenuBar(toolsName, Index(3)), S_OK);
    EXPECT_EQ(BarNames(), (std::vector<std::string>{"Tools", "&File", "&Edit", "&View"}))
        << "past the end: first";
    SysFreeString(toolsName);

    BSTR absent = FxAcadBstr(CFxString("E&xtra"));
    // The call succeeds without effect: E&xtra is not in this collection, so the bar keeps its 4
    // menus.
    EXPECT_EQ(menus->InsertMenuInMenuBar(absent, Index(0)), S_OK) << "a menu of another group";
    EXPECT_EQ(BarNames().size(), 4u);
    // Text that is no number is refused as an anchor, even when the collection lacks the menu
    // named.
    EXPECT_EQ(menus->InsertMenuInMenuBar(absent, Bstr(u"x")), DISP_E_TYPEMISMATCH);
    SysFreeString(absent);
}

TEST_F(MenuAutomationTest, TheMenuBarCountsEveryOccurrenceAndRemovalTakesThemAll) {
    LONG count = 0;
    EXPECT_EQ(bar->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
    CComPtr<IAcadPopupMenu> view = Menu(Index(2));
    // From &File, &Edit, &View, anchor 0 puts a second &View behind &File; anchor 9 is past the
    // end and puts a third one first.
    EXPECT_EQ(view->InsertInMenuBar(Index(0)), S_OK);
    EXPECT_EQ(view->InsertInMenuBar(Index(9)), S_OK);
    EXPECT_EQ(BarNames(), (std::vector<std::string>{"&View", "&File", "&View", "&Edit", "&View"}));
    EXPECT_EQ(bar->get_Count(&count), S_OK);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(view->RemoveFromMenuBar(), S_OK);
    EXPECT_EQ(BarNames(), (std::vector<std::string>{"&File", "&Edit"}));
    EXPECT_EQ(view->RemoveFromMenuBar(), S_OK) << "a menu off the bar changes nothing";

    // Removal looks on the bar, so a menu of another group goes too; an absent name is no error.
    CComPtr<IAcadPopupMenu> extraMenu = Menu(Index(0), extraMenus);
    EXPECT_EQ(extraMenu->InsertInMenuBar(Index(0)), S_OK);
    EXPECT_EQ(menus->RemoveMenuFromMenuBar(Bstr(u"E&xtra")), S_OK);
    EXPECT_EQ(menus->RemoveMenuFromMenuBar(Bstr(u"Nothing")), S_OK);
    // The bar is back to &File, &Edit here, so removing position 1 leaves &File.
    EXPECT_EQ(menus->RemoveMenuFromMenuBar(Index(1)), S_OK);
    EXPECT_EQ(BarNames(), (std::vector<std::string>{"&File"}));
}

TEST_F(MenuAutomationTest, TheMenuBarHandsOutTheMenuAtAPositionWithoutParent) {
    CComPtr<IAcadPopupMenu> first;
    ASSERT_EQ(bar->Item(Index(0), &first.p), S_OK);
    EXPECT_EQ(NameOf(first), "&File");
    CComPtr<IAcadPopupMenu> again;
    EXPECT_EQ(bar->Item(Index(0), &again.p), S_OK);
    EXPECT_EQ(first.p, again.p);
    CComPtr<IAcadPopupMenu> third;
    // Text made of digits is taken as a position, so "2" gives the third menu.
    EXPECT_EQ(bar->Item(Bstr(u"2"), &third.p), S_OK);
    EXPECT_EQ(NameOf(third), "&View");
    CComPtr<IAcadPopupMenu> none;
    EXPECT_EQ(bar->Item(Index(3), &none.p), DISP_E_BADINDEX);
    EXPECT_EQ(FxTakeErrorDescription(), u"no item at position 3");
    CComPtr<IAcadPopupMenu> named;
    EXPECT_EQ(bar->Item(Bstr(u"&File"), &named.p), S_OK) << "a menu on the bar by its name";
    EXPECT_EQ(NameOf(named), "&File");
    EXPECT_EQ(bar->Item(Bstr(u"Nothing"), &none.p), DISP_E_BADINDEX);
    EXPECT_EQ(FxTakeErrorDescription(), u"no item named \"Nothing\"");
    EXPECT_EQ(bar->Item(Index(-1), &none.p), DISP_E_BADINDEX);
    // Cut to 16 bits, 65536 would be 0 and find the first menu, so this checks that the full
    // number is used.
    EXPECT_EQ(bar->Item(Index(65536), &none.p), DISP_E_BADINDEX);
    EXPECT_EQ(bar->Item(Index(0), nullptr), E_INVALIDARG);
    CComPtr<IDispatch> parent;
    // Wrappers made by the bar have no parent, so the getter fails, unlike for a wrapper from a
    // group's collection.
    EXPECT_EQ(first->get_Parent(&parent.p), E_FAIL);
    EXPECT_NE(first.p, Menu(Index(0)).p) << "the group's collection keeps wrappers of its own";

    // The enumeration lists the wrappers handed out, also of a menu that left the bar.
    EXPECT_EQ(first->RemoveFromMenuBar(), S_OK);
    CComPtr<IUnknown> enumerator;
    ASSERT_EQ(bar->get__NewEnum(&enumerator.p), S_OK);
    CComPtr<IEnumVARIANT> elements;
    ASSERT_EQ(enumerator->QueryInterface(uuidof<IEnumVARIANT>(), reinterpret_cast<void**>(&elements.p)),
              S_OK);
    VARIANT element[3];
    ULONG fetched = 0;
    elements->Next(3, element, &fetched);
    // Two wrappers were handed out, for &File and &View; the repeated requests by position and by
    // name gave no new ones. Room for three elements would show an extra one.
    EXPECT_EQ(fetched, 2u);
    for (ULONG i = 0; i < fetched; ++i)
        VariantClear(&element[i]);
    EXPECT_EQ(bar->get__NewEnum(nullptr), E_POINTER);
}

TEST_F(MenuAutomationTest, AddedEntriesGoAfterTheirAnchorAndNeverFirstInAFilledMenu) {
    // The &View menu is empty in the test data, so the first entry can land at 0.
    CComPtr<IAcadPopupMenu> view = Menu(Index(2));
    CComPtr<IAcadPopupMenuItem> hello;
    BSTR label = FxAcadBstr(CFxString("&Hello")), macro = FxAcadBstr(CFxString("_CIRCLE 0,0 5 "));
    ASSERT_EQ(view->AddMenuItem(Index(0), label, macro, &hello.p), S_OK);
    EXPECT_EQ(LabelOf(Entry(view, 0)), "&Hello") << "first in an empty menu";
    CComPtr<IAcadPopupMenuItem> second, last;
    // Anchor 0 now names an existing entry, and the new one goes behind it, at 1.
    ASSERT_EQ(view->AddMenuItem(Index(0), label, macro, &second.p), S_OK);
    int index = -1;
    EXPECT_EQ(second->get_Index(&index), S_OK);
    EXPECT_EQ(index, 1) << "second in a filled menu";
    // The count, 2, is one past the last position. Here that appends, while on the menu bar a
    // position past the end puts a menu first.
    ASSERT_EQ(view->AddMenuItem(Index(CountOf(view)), label, macro, &last.p), S_OK);
    EXPECT_EQ(last->get_Index(&index), S_OK);
    EXPECT_EQ(index, 2);
    CComPtr<IAcadPopupMenuItem> refused;
    EXPECT_EQ(view->AddMenuItem(Bstr(u"abc"), label, macro, &refused.p), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(view->AddMenuItem(Index(0), label, macro, nullptr), E_INVALIDARG);
    EXPECT_EQ(CountOf(view), 3);
    SysFreeString(label);
    SysFreeString(macro);

    BSTR text = nullptr;
    EXPECT_EQ(hello->get_Macro(&text), S_OK);
    EXPECT_EQ(Utf8Of(text), "_CIRCLE 0,0 5") << "trailing blank trimmed";
    EXPECT_EQ(hello->get_Caption(&text), S_OK);
    EXPECT_EQ(Utf8Of(text), "&Hello");
    EXPECT_EQ(hello->get_TagString(&text), S_OK);
    EXPECT_EQ(Utf8Of(text), "");
    AcMenuItemType type = acMenuSubMenu;
    EXPECT_EQ(hello->get_Type(&type), S_OK);
    EXPECT_EQ(type, acMenuItem);
    // Enable and Check accept a value but do not keep it: both getters still answer false. The
    // variable state starts as true so that the answer must be written.
    EXPECT_EQ(hello->put_Enable(VARIANT_TRUE), S_OK);
    EXPECT_EQ(hello->put_Check(VARIANT_TRUE), S_OK);
    VARIANT_BOOL state = VARIANT_TRUE;
    EXPECT_EQ(hello->get_Enable(&state), S_OK);
    EXPECT_EQ(state, VARIANT_FALSE);
    EXPECT_EQ(hello->get_Check(&state), S_OK);
    EXPECT_EQ(state, VARIANT_FALSE);
    int level = 0;
    EXPECT_EQ(hello->get_EndSubMenuLevel(&level), E_NOTIMPL);
    EXPECT_EQ(hello->put_EndSubMenuLevel(1), E_NOTIMPL);

    // A separator has no label or macro to change, and no submenu.
    CComPtr<IAcadPopupMenuItem> separator;
    ASSERT_EQ(view->AddSeparator(Index(0), &separator.p), S_OK);
    EXPECT_EQ(separator->get_Type(&type), S_OK);
    EXPECT_EQ(type, acMenuSeparator);
    EXPECT_EQ(LabelOf(separator), "");
    // The put reports success although a separator has no macro, and the empty text read back
    // shows that nothing was stored.
    EXPECT_EQ(separator->put_Macro(FxAcadBstr(CFxString("_LINE"))), S_OK);
    EXPECT_EQ(separator->get_Macro(&text), S_OK);
    EXPECT_EQ(Utf8Of(text), "");
    CComPtr<IAcadPopupMenu> none;
    EXPECT_EQ(separator->get_SubMenu(&none.p), E_FAIL);
    EXPECT_EQ(CountOf(view), 4) << "separators count";
}

TEST_F(MenuAutomationTest, AddSubMenuGivesAMenuThatFillsTheNewEntry) {
    CComPtr<IAcadPopupMenu> edit = Menu(Index(1));
    BSTR label = FxAcadBstr(CFxString("&More"));
    EXPECT_EQ(edit->AddSubMenu(Index(0), label, nullptr), E_INVALIDARG);
    EXPECT_EQ(CountOf(edit), 1) << "a refused call adds nothing";
    CComPtr<IAcadPopupMenu> more;
    ASSERT_EQ(edit->AddSubMenu(Index(0), label, &more.p), S_OK);
    SysFreeString(label);
    EXPECT_EQ(NameOf(more), "&More");
    EXPECT_EQ(CountOf(more), 0);
    CComPtr<IDispatch> parent;
    EXPECT_EQ(more->get_Parent(&parent.p), S_OK);
    EXPECT_EQ(fxautotest::IdentityOf(parent), fxautotest::IdentityOf(edit));

    // The menu had one entry, so the submenu added after position 0 stands at 1.
    CComPtr<IAcadPopupMenuItem> entry = Entry(edit, 1);
    AcMenuItemType type = acMenuSeparator;
    EXPECT_EQ(entry->get_Type(&type), S_OK);
    EXPECT_EQ(type, acMenuItem) << "an empty submenu";
    CComPtr<IAcadPopupMenuItem> inner;
    BSTR innerLabel = FxAcadBstr(CFxString("Inner")), macro = FxAcadBstr(CFxString("_LINE"));
    ASSERT_EQ(more->AddMenuItem(Index(0), innerLabel, macro, &inner.p), S_OK);
    SysFreeString(innerLabel);
    SysFreeString(macro);
    // The type follows the content: the entry counts as a plain item until its submenu holds an
    // entry of its own.
    EXPECT_EQ(entry->get_Type(&type), S_OK);
    EXPECT_EQ(type, acMenuSubMenu);
    CComPtr<IAcadPopupMenu> subMenu, sameSubMenu;
    ASSERT_EQ(entry->get_SubMenu(&subMenu.p), S_OK);
    ASSERT_EQ(entry->get_SubMenu(&sameSubMenu.p), S_OK);
    EXPECT_EQ(subMenu.p, sameSubMenu.p);
    EXPECT_EQ(CountOf(subMenu), 1);
    // A menu fetched from the entry has no parent, while the one AddSubMenu returned has &Edit as
    // its parent.
    EXPECT_EQ(subMenu->get_Parent(&parent.p), E_FAIL);
}

TEST_F(MenuAutomationTest, CaptionsEvaluateDieselAndDropOneStatePrefix) {
    CComPtr<IAcadPopupMenu> file = Menu(Index(0));
    // Entry 2 is stored as "~Grayed" and loses its marker; entry 4 is stored as "Zoom $(+,1,2)",
    // and the expression adds 1 and 2 to give 3.
    const std::vector<std::pair<LONG, const char*>> captions = {
        {0, "&New"}, {2, "Grayed"}, {3, "Checked"}, {4, "Zoom 3"}};
    for (const auto& caption : captions) {
        BSTR text = nullptr;
        CComPtr<IAcadPopupMenuItem> item = Entry(file, caption.first);
        EXPECT_EQ(item->get_Caption(&text), S_OK) << caption.second;
        EXPECT_EQ(Utf8Of(text), caption.second);
    }
    EXPECT_EQ(LabelOf(Entry(file, 4)), "Zoom $(+,1,2)");
    EXPECT_EQ(Entry(file, 0)->get_Caption(nullptr), E_INVALIDARG);
    // Reading a caption needs an active drawing, so without one even the plain label &New fails.
    services.manager.active = nullptr;
    BSTR text = nullptr;
    EXPECT_EQ(Entry(file, 0)->get_Caption(&text), E_FAIL) << "no drawing";
    EXPECT_EQ(Entry(file, 0)->get_Caption(nullptr), E_FAIL) << "the missing drawing is told first";
}

TEST_F(MenuAutomationTest, EntriesShareTheirDefinitionWithToolbarButtons) {
    CComPtr<IAcadPopupMenu> file = Menu(Index(0));
    // In the test data, entries 2 and 3 and the first toolbar's first button share one definition,
    // so what is written through one is read through the others. The macro's trailing blanks are
    // trimmed.
    CComPtr<IAcadPopupMenuItem> grayed = Entry(file, 2);
    EXPECT_EQ(grayed->put_Macro(FxAcadBstr(CFxString("_ARC  "))), S_OK);
    EXPECT_EQ(grayed->put_HelpString(FxAcadBstr(CFxString("Draws arcs"))), S_OK);
    CFxUIToolbarItem* button = main->GetToolbars()->GetItem(0)->GetSubItems()->GetItem(0);
    EXPECT_EQ(button->GetDefinition()->GetCommand().toUtf8(), "_ARC");
    BSTR text = nullptr;
    EXPECT_EQ(Entry(file, 3)->get_HelpString(&text), S_OK);
    EXPECT_EQ(Utf8Of(text), "Draws arcs");
}

TEST_F(MenuAutomationTest, DeleteTakesTheEntryOutButKeepsItsWrapper) {
    CComPtr<IAcadPopupMenu> file = Menu(Index(0));
    CComPtr<IAcadPopupMenuItem> item = Entry(file, 2);
    EXPECT_EQ(item->Delete(), S_OK);
    int index = -1;
    EXPECT_EQ(item->get_Index(&index), S_OK);
    // A removed entry reports the menu's count as its index, here 5, a position no entry has.
    EXPECT_EQ(index, CountOf(file));
    EXPECT_EQ(LabelOf(item), "~Grayed");
    // A second Delete succeeds and takes nothing more out, so the count stays 5.
    EXPECT_EQ(item->Delete(), S_OK);
    EXPECT_EQ(CountOf(file), 5);
}

TEST_F(MenuAutomationTest, NamesWithoutMnemonicsKeepDoubledMarkersAsOne) {
    CComPtr<IAcadPopupMenu> file = Menu(Index(0));
    // A single & marks the mnemonic and is dropped, a doubled one stands for the character: "Save
    // && E&xit" gives "Save & Exit", and a lone "&" leaves nothing.
    const std::vector<std::pair<const char*, const char*>> names = {
        {"&File", "File"}, {"Save && E&xit", "Save & Exit"}, {"Plain", "Plain"}, {"&", ""}};
    for (const auto& name : names) {
        EXPECT_EQ(file->put_Name(FxAcadBstr(CFxString(name.first))), S_OK);
        BSTR text = nullptr;
        EXPECT_EQ(file->get_NameNoMnemonic(&text), S_OK);
        EXPECT_EQ(Utf8Of(text), name.second) << name.first;
    }
    VARIANT_BOOL shortcut = VARIANT_TRUE;
    EXPECT_EQ(file->get_ShortcutMenu(&shortcut), S_OK);
    EXPECT_EQ(shortcut, VARIANT_FALSE);
}

// Wrappers of menus and entries that the model deletes stop reaching them.
TEST_F(MenuAutomationTest, WrappersOfMenusTheModelDeletesFail) {
    CComPtr<IAcadPopupMenu> extraMenu = Menu(Index(0), extraMenus);
    ASSERT_EQ(extraMenu->InsertInMenuBar(Index(0)), S_OK);
    CComPtr<IAcadPopupMenu> fromBar;
    // Anchor 0 put the menu behind &File, so it stands at 1. This request also puts a wrapper into
    // the bar's cache, which is looked at below.
    ASSERT_EQ(bar->Item(Index(1), &fromBar.p), S_OK);
    ASSERT_EQ(NameOf(fromBar), "E&xtra");
    CComPtr<IAcadPopupMenuItem> go = Entry(extraMenu, 0);
    ASSERT_TRUE(ui.UnloadGroup(CFxString("Extra")));
    // The model collection went with its group, so the wrapper is detached from it before its
    // release in TearDown.
    extraMenus->SetMenus(nullptr);
    BSTR text = nullptr;
    EXPECT_EQ(extraMenu->get_Name(&text), E_FAIL);
    EXPECT_EQ(fromBar->get_Name(&text), E_FAIL);
    EXPECT_EQ(go->get_Label(&text), E_FAIL);
    // Counting differs from reading the name or label: for a deleted menu it succeeds with 0.
    EXPECT_EQ(CountOf(extraMenu), 0);
    LONG count = 0;
    EXPECT_EQ(bar->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
    CComPtr<IUnknown> enumerator;
    ASSERT_EQ(bar->get__NewEnum(&enumerator.p), S_OK);
    CComPtr<IEnumVARIANT> elements;
    enumerator->QueryInterface(uuidof<IEnumVARIANT>(), reinterpret_cast<void**>(&elements.p));
    VARIANT element;
    ULONG fetched = 0;
    elements->Next(1, &element, &fetched);
    // The client's fromBar still holds the wrapper, so it is the bar's list that let it go and not
    // the wrapper's own end.
    EXPECT_EQ(fetched, 0u) << "the deleted menu's wrapper left the cache";
}

// The collection's final release deletes the automation menus it made, after taking them out of
// the group and off every bar.
TEST_F(MenuAutomationTest, ReleasingTheCollectionTakesItsAutomationMenusOutOfTheModel) {
    CComPtr<IAcadPopupMenu> tools;
    BSTR name = FxAcadBstr(CFxString("Tools"));
    ASSERT_EQ(menus->Add(name, &tools.p), S_OK);
    ASSERT_EQ(menus->InsertMenuInMenuBar(name, Index(0)), S_OK);
    SysFreeString(name);
    ASSERT_EQ(BarNames().size(), 4u);
    // This is the last reference to the collection; the live tools wrapper does not keep it alive.
    menus->Release();
    // Keeps TearDown from releasing the collection a second time.
    menus = nullptr;
    EXPECT_EQ(main->GetMenus()->GetCount(), 4);
    EXPECT_EQ(BarNames(), (std::vector<std::string>{"&File", "&Edit", "&View"}));
    BSTR text = nullptr;
    EXPECT_EQ(tools->get_Name(&text), E_FAIL) << "the client's wrapper no longer reaches the menu";
}

} // namespace
