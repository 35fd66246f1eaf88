// The UI-customization manager: its group and definition registry, the UIDs it makes, the
// context-menu extension registries, its listeners and the start-up menu mode that follows the
// open drawings.
#include "ToolbarFixture.h"

#include "CFxUIItemDefinitionImpl.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace {

// The manager with the calls into the menu bar and the toolbars counted.
class CountingUI : public CFxUIImpl {
public:
    // Replaces the real rebuild, so the tests need no menu bar and can tell a change of look from
    // a call that had no effect.
    void RebuildMenuBar() override { ++menuBarRebuilds; }
    int menuBarRebuilds = 0;
};

// Definitions and toolbars are noted in one list, so that the order between the two kinds is
// checked as well.
class RecordingReactor : public CFxUIReactor {
public:
    void ItemDefinitionCreated(CFxUIItemDefinition* d) override {
        calls.push_back("created " + d->GetId().toUtf8());
    }
    void ItemDefinitionErased(CFxUIItemDefinition* d) override {
        calls.push_back("erased " + d->GetId().toUtf8());
    }
    void ToolbarItemCreated(CFxUIToolbarItem*) override { calls.push_back("toolbar created"); }
    void ToolbarItemErased(CFxUIToolbarItem*) override { calls.push_back("toolbar erased"); }
    std::vector<std::string> calls;
};

// A menu list of plain pointers, enough for the menu sources and the unloading of a group.
class TestMenus : public CFxUIMenuItemCollection {
public:
    int GetCount() const override { return int(items.size()); }
    // The index is not checked here, so callers have to stay below GetCount.
    CFxUIMenuItem* GetItem(int index) const override { return items[std::size_t(index)]; }
    bool Remove(CFxUIMenuItem* item) override {
        // Takes out the first match and does not delete it, as the menus are owned by the tests. A
        // menu that is not in the list gives false.
        auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end())
            return false;
        items.erase(found);
        return true;
    }
    std::vector<CFxUIMenuItem*> items;
};

class TestMenu : public CFxUIMenuItem {
public:
    CFxString GetName() const override { return CFxString("File"); }
};

// A group with pull-down menus, as the menus part will give them.
class MenuGroup : public CFxUIGroupImpl {
public:
    using CFxUIGroupImpl::CFxUIGroupImpl;
    CFxUIMenuItemCollection* GetMenus() override { return &menus; }
    TestMenus menus;
};

// A workspace without a file behind it: the file name is made from the name, so "Drafting" gives
// "Drafting.xml", and a request to delete it is only counted.
class TestWorkspace : public CFxUIWorkspace {
public:
    explicit TestWorkspace(const char* name) : name(name) {}
    CFxString GetName() const override { return CFxString(name); }
    CFxString GetFileName() const override { return CFxString(name) + CFxString(".xml"); }
    CFxUIMenuItemCollection* GetMenus() override { return &menus; }
    CFxUIToolbarItemCollection* GetToolbars() override { return &toolbars; }
    void DeleteFile() override { ++fileDeletions; }
    std::string name;
    TestMenus menus;
    // Made without a group and as a list that does not own, because a toolbar put here may belong
    // to a group at the same time.
    CFxUIToolbarItemCollectionImpl toolbars{false, nullptr};
    int fileDeletions = 0;
};

// The counting manager takes the place of the fixture's usual one in the services, so code that
// asks the services for the UI reaches the manager under test.
class UIManagerTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        services.ui = &manager;
    }
    void TearDown() override {
        // Groups and workspaces are unloaded while the manager and the services are still in
        // place; only then does the base clean up.
        manager.UnloadAll();
        ToolbarTest::TearDown();
    }
    CFxUIGroupImpl* Group(const char* name, const char* file, bool main = false) {
        auto* group = new CFxUIGroupImpl(CFxString(name), CFxString(file));
        // The flag is set before the group is added, so the manager meets it in its final role
        // from the start.
        group->SetMain(main);
        EXPECT_TRUE(manager.AddGroup(group));
        return group;
    }
    // Creation goes through the manager, so listeners hear of it, and the group then lists the
    // definition. Both steps are needed before a lookup can find it.
    CFxUIItemDefinition* Define(CFxUIGroupImpl* group, const char* id) {
        CFxUIItemDefinition* definition = manager.CreateItemDefinition(CFxString(id), nullptr);
        EXPECT_TRUE(group->GetItemDefinitions()->Add(definition));
        return definition;
    }
    // A start-up group and a current workspace with one menu; gives the start-up group's menus.
    CFxUIMenuItemCollection* StartupGroupAndWorkspace() {
        auto startup = std::make_unique<MenuGroup>(CFxString("Startup"));
        // Taken before the move, after which startup is null. The group itself stays at the same
        // address, so the pointer remains good for comparisons as long as the manager keeps the
        // group.
        CFxUIMenuItemCollection* startupMenus = &startup->menus;
        manager.SetStartupMenuGroup(std::move(startup));
        workspace = new TestWorkspace("Drafting");
        workspace->menus.items.push_back(&fileMenu);
        EXPECT_TRUE(manager.AddWorkspace(workspace));
        manager.SetCurrentWorkspace(workspace);
        return startupMenus;
    }

    // Closes the only open drawing; the start-up look with its menus must follow.
    void ExpectStartupLookAfterClosingTheLast(CFxDocument* drawing, CFxUIMenuItemCollection* startupMenus) {
        // The list is emptied before the manager is told, since what remains open at that moment
        // decides the look. With a drawing still listed, the workspace look would stay.
        services.documents.documents.clear();
        manager.DocumentDestroyed(drawing, CFxString("a.dwg"));
        EXPECT_TRUE(manager.IsStartupMenuMode());
        EXPECT_EQ(manager.GetCurrentMenus(), startupMenus);
    }

    // Declared before the manager so that it is destroyed after it; workspace menus hold plain
    // pointers to it.
    TestMenu fileMenu;
    CountingUI manager;
    TestWorkspace* workspace = nullptr;
};

TEST_F(UIManagerTest, FindItemDefinitionAsksTheNamedGroupOrTheGroupsInNameOrder) {
    // Beta is added first, yet the search without a group name finds Alpha's definition: the order
    // of names decides, not that of adding.
    CFxUIGroupImpl* beta = Group("Beta", "beta.xml");
    CFxUIGroupImpl* alpha = Group("Alpha", "alpha.xml");
    CFxUIItemDefinition* inBeta = Define(beta, "ID_LINE");
    CFxUIItemDefinition* inAlpha = Define(alpha, "ID_LINE");
    // An empty id finds nothing, with or without a group name. An empty group name, in contrast,
    // means a search through the groups.
    EXPECT_EQ(manager.FindItemDefinition(CFxString(), CFxString()), nullptr);
    EXPECT_EQ(manager.FindItemDefinition(CFxString("Beta"), CFxString()), nullptr);
    EXPECT_EQ(manager.FindItemDefinition(CFxString(), CFxString("ID_LINE")), inAlpha);
    EXPECT_EQ(manager.FindItemDefinition(CFxString("Beta"), CFxString("ID_LINE")), inBeta);
    // An unknown group gives null and does not fall back to the others, which do have the id.
    EXPECT_EQ(manager.FindItemDefinition(CFxString("Gamma"), CFxString("ID_LINE")), nullptr);
    EXPECT_EQ(manager.FindItemDefinition(CFxString(), CFxString("ID_NONE")), nullptr);
}

TEST_F(UIManagerTest, AddGroupRefusesATakenNameAndListsEachPartialFileOnce) {
    Group("Main", "main.xml", true);
    Group("Extra", "C:/Custom/Extra.xml");
    // The same path in other letter case. The group is accepted because its name is new, but the
    // file is already listed and stays in its first spelling. The main group's file does not
    // appear among the partial ones.
    auto* variant = new CFxUIGroupImpl(CFxString("Other"), CFxString("c:/custom/EXTRA.XML"));
    EXPECT_TRUE(manager.AddGroup(variant));
    EXPECT_EQ(manager.GetPartialFiles(), (std::vector<CFxString>{CFxString("C:/Custom/Extra.xml")}));

    // A refused group is not kept by the manager, which is why it can be a local object here.
    CFxUIGroupImpl duplicate(CFxString("Extra"), CFxString("again.xml"));
    EXPECT_FALSE(manager.AddGroup(&duplicate));
    EXPECT_NE(manager.FindGroup(CFxString("Extra")), &duplicate);
    EXPECT_EQ(manager.GetGroupCount(), 3);
    EXPECT_EQ(manager.FindGroup(CFxString("Nothing")), nullptr);

    std::vector<std::string> names;
    // The caller owns the iterator. It goes by name, so Extra comes before Main although Main was
    // added first.
    std::unique_ptr<CFxUIGroupIterator> groups(manager.GetGroups());
    for (; !groups->IsDone(); groups->Next())
        names.push_back(groups->GetCurrent()->GetName().toUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"Extra", "Main", "Other"}));
    // Start rewinds an iterator that has already run to its end.
    groups->Start();
    EXPECT_EQ(groups->GetCurrent()->GetName(), CFxString("Extra"));
}

TEST_F(UIManagerTest, UnloadGroupKeepsTheMainGroupAndTakesAPartialGroupOutOfTheWorkspaces) {
    Group("Main", "main.xml", true);
    auto* partial = new MenuGroup(CFxString("Partial"), CFxString("partial.xml"));
    TestMenu menu;
    partial->menus.items.push_back(&menu);
    auto* toolbar = new CFxUIToolbarItemImpl;
    // The same menu and toolbar are put into the group here and into the workspace below.
    // Unloading has to take them out of the workspace too, or it would go on pointing at items of
    // a group that is gone.
    partial->GetToolbars()->Add(toolbar);
    ASSERT_TRUE(manager.AddGroup(partial));
    auto* workspace = new TestWorkspace("Drafting");
    workspace->menus.items.push_back(&menu);
    workspace->toolbars.Add(toolbar);
    ASSERT_TRUE(manager.AddWorkspace(workspace));

    // The main group and an unknown name are both refused, and a refusal rebuilds no menu bar.
    EXPECT_FALSE(manager.UnloadGroup(CFxString("Main")));
    EXPECT_FALSE(manager.UnloadGroup(CFxString("Unknown")));
    EXPECT_EQ(manager.menuBarRebuilds, 0);
    EXPECT_EQ(manager.GetGroupCount(), 2);

    EXPECT_TRUE(manager.UnloadGroup(CFxString("Partial")));
    EXPECT_EQ(manager.FindGroup(CFxString("Partial")), nullptr);
    EXPECT_TRUE(workspace->menus.items.empty());
    EXPECT_EQ(workspace->toolbars.GetCount(), 0);
    EXPECT_TRUE(manager.GetPartialFiles().empty());
    // The whole unloading costs one rebuild, not one per menu or toolbar taken out.
    EXPECT_EQ(manager.menuBarRebuilds, 1);
}

TEST_F(UIManagerTest, CreateUidGivesBracedLowerCaseUuidsThatDiffer) {
    const QRegularExpression form(
        QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const CFxString uid = manager.CreateUid();
        // The length is 32 hex digits, 4 hyphens and 2 braces: 38.
        EXPECT_EQ(uid.length(), 38);
        EXPECT_TRUE(form.match(uid.toQString()).hasMatch()) << uid.toUtf8();
        // A set drops doubles, so 50 entries after 50 rounds mean that no UID came twice.
        seen.insert(uid.toUtf8());
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST_F(UIManagerTest, CommandExtensionsAreKeyedUpperCasedAndObjectExtensionsAsGiven) {
    // The extensions do nothing; the tests only compare their addresses in the registries.
    struct Extension : CFxUIContextMenuExtension {
        CFxUIMenuItem* GetContextMenu(const CFxString&, const std::vector<OdDbObjectId>&) override {
            return nullptr;
        }
        void EndContextMenu() override {}
    } first, second;
    // Registered as "line" and found as "LINE": the key is changed when it is stored.
    manager.SetCommandContextMenuExtension(CFxString("line"), &first);
    EXPECT_EQ(manager.GetCommandContextMenuExtensions().count(CFxString("LINE")), 1u);
    manager.RemoveCommandContextMenuExtension(CFxString("LINE"));
    EXPECT_TRUE(manager.GetCommandContextMenuExtensions().empty());

    manager.SetObjectContextMenuExtension(CFxString("AcDbLine"), &first);
    // A second extension for the same class name replaces the first, so one entry remains and it
    // is second.
    manager.SetObjectContextMenuExtension(CFxString("AcDbLine"), &second);
    // Object keys keep their case, so this removes nothing.
    manager.RemoveObjectContextMenuExtension(CFxString("ACDBLINE"));
    ASSERT_EQ(manager.GetObjectContextMenuExtensions().size(), 1u);
    EXPECT_EQ(manager.GetObjectContextMenuExtensions().at(CFxString("AcDbLine")), &second);
    manager.RemoveObjectContextMenuExtension(CFxString("AcDbLine"));
    EXPECT_TRUE(manager.GetObjectContextMenuExtensions().empty());

    manager.AddContextMenuExtension(&first);
    // Adding an extension again has no effect, and a single removal is enough to empty the list.
    manager.AddContextMenuExtension(&first);
    EXPECT_EQ(manager.GetContextMenuExtensions().size(), 1u);
    manager.RemoveContextMenuExtension(&first);
    EXPECT_TRUE(manager.GetContextMenuExtensions().empty());
}

TEST_F(UIManagerTest, ListenersHearOfItemsMadeAndDeletedAndAnUnusedDefinitionIsRemoved) {
    RecordingReactor reactor;
    manager.AddReactor(&reactor);
    // A listener added twice still hears each event once, as the final list of calls shows.
    manager.AddReactor(&reactor);
    CFxUIGroupImpl* group = Group("Main", "main.xml", true);
    CFxUIItemDefinition* line = Define(group, "ID_LINE");
    EXPECT_EQ(line->GetContext(), manager.GetContext());
    manager.DeleteToolbarItem(manager.CreateToolbarItem(CFxUIToolbarItem::kCommand));

    // A definition in use cannot be removed. The count is raised by hand here, in place of a
    // button that refers to it.
    static_cast<CFxUIItemDefinitionImpl*>(line)->AddUse();
    EXPECT_FALSE(manager.RemoveItemDefinition(line));
    static_cast<CFxUIItemDefinitionImpl*>(line)->ReleaseUse();
    EXPECT_TRUE(manager.RemoveItemDefinition(line));
    // The second attempt fails because no group lists the definition any more.
    EXPECT_FALSE(manager.RemoveItemDefinition(line));
    EXPECT_EQ(group->GetItemDefinitions()->Find(CFxString("ID_LINE")), nullptr);
    // Removal only took the definition out of its group; the object still exists, and this
    // separate step deletes it and reports "erased".
    manager.DeleteItemDefinition(line);
    manager.RemoveReactor(&reactor);
    // Made and deleted after the listener has left, so ID_UNHEARD must not show up in the calls.
    manager.DeleteItemDefinition(manager.CreateItemDefinition(CFxString("ID_UNHEARD"), nullptr));
    EXPECT_EQ(reactor.calls, (std::vector<std::string>{"created ID_LINE", "toolbar created", "toolbar erased",
                                                       "erased ID_LINE"}));
}

TEST_F(UIManagerTest, ARuntimeToolbarJoinsTheMainGroupOrIsDropped) {
    EXPECT_TRUE(manager.CreateRuntimeToolbar(CFxString("Mine")).isEmpty());
    // A group that is not the main one is no substitute, even as the only one: the alias stays
    // empty and the group gets no toolbar.
    CFxUIGroupImpl* first = Group("Aaa", "aaa.xml");
    EXPECT_TRUE(manager.CreateRuntimeToolbar(CFxString("Mine")).isEmpty());
    EXPECT_EQ(first->GetToolbars()->GetCount(), 0);
    // Zzz comes last by name, so it can have been chosen only for its main flag.
    CFxUIGroupImpl* main = Group("Zzz", "zzz.xml", true);
    const CFxString alias = manager.CreateRuntimeToolbar(CFxString("Mine"));
    ASSERT_EQ(main->GetToolbars()->GetCount(), 1);
    CFxUIToolbarItem* toolbar = main->GetToolbars()->GetItem(0);
    EXPECT_EQ(toolbar->GetName(), CFxString("Mine"));
    // The UID was made during creation, so the expected alias is put together from the toolbar
    // itself.
    EXPECT_EQ(alias, main->GetId() + CFxString("_") + toolbar->GetUID());
    EXPECT_EQ(first->GetToolbars()->GetCount(), 0);
}

TEST_F(UIManagerTest, WorkspacesAreKeptByNameAndTheCurrentOneIsForgottenOnUnload) {
    auto* drafting = new TestWorkspace("Drafting");
    EXPECT_TRUE(manager.AddWorkspace(drafting));
    // Refused because of its name alone, and not kept, so it can be a local object.
    TestWorkspace twin("Drafting");
    EXPECT_FALSE(manager.AddWorkspace(&twin));
    EXPECT_EQ(manager.FindWorkspace(CFxString("Drafting")), drafting);
    manager.SetCurrentWorkspace(drafting);
    EXPECT_TRUE(manager.RemoveWorkspace(drafting));
    // Removing a workspace deletes its file but not the object, which is used again and added a
    // second time below.
    EXPECT_EQ(drafting->fileDeletions, 1);
    EXPECT_FALSE(manager.RemoveWorkspace(drafting));
    EXPECT_TRUE(manager.AddWorkspace(drafting));
    manager.SetStartupMenuMode(false);
    EXPECT_EQ(manager.GetCurrentToolbars(), &drafting->toolbars);

    // The current workspace must be forgotten along with the rest, or the getters would lead to an
    // object that has been unloaded. TearDown unloads once more, so doing it on an empty manager
    // has to work as well.
    manager.UnloadAll();
    EXPECT_EQ(manager.GetCurrentWorkspace(), nullptr);
    EXPECT_EQ(manager.GetCurrentToolbars(), nullptr);
    EXPECT_EQ(manager.GetCurrentMenus(), nullptr);
    std::unique_ptr<CFxUIIterator<CFxUIWorkspace>> workspaces(manager.GetWorkspaces());
    EXPECT_TRUE(workspaces->IsDone());
}

// Without a current workspace the menus come from the start-up group, or there are none.
TEST_F(UIManagerTest, RefreshWithoutAWorkspaceTakesTheStartupMenus) {
    // With no workspace and no start-up group there are no menus, but the menu bar is still
    // rebuilt; together with the second refresh that makes the two rebuilds expected below.
    manager.Refresh(false);
    EXPECT_EQ(manager.GetCurrentMenus(), nullptr);
    auto startup = std::make_unique<MenuGroup>(CFxString("Startup"));
    TestMenu menu;
    startup->menus.items.push_back(&menu);
    CFxUIMenuItemCollection* startupMenus = &startup->menus;
    manager.SetStartupMenuGroup(std::move(startup));
    manager.Refresh(false);
    EXPECT_EQ(manager.GetCurrentMenus(), startupMenus);
    EXPECT_EQ(manager.GetCurrentToolbars(), nullptr);
    EXPECT_EQ(manager.menuBarRebuilds, 2);
}

TEST_F(UIManagerTest, TheLookFollowsTheOpenDrawings) {
    CFxUIMenuItemCollection* startupMenus = StartupGroupAndWorkspace();
    // Neither look is assumed at first, so the first request for either one counts as a change.
    EXPECT_EQ(manager.GetMenuMode(), CFxUIImpl::kMenuModeUndetermined);

    manager.SetStartupMenuMode(true);
    // Asking for the look already shown does nothing, so the count stays at 1.
    manager.SetStartupMenuMode(true);
    EXPECT_EQ(manager.menuBarRebuilds, 1);
    EXPECT_EQ(manager.GetCurrentMenus(), startupMenus);
    EXPECT_TRUE(manager.IsStartupMenuMode());

    OpenDrawing();
    CFxDocument* drawing = services.documents.active;
    manager.DocumentCreated(drawing);
    EXPECT_EQ(manager.GetMenuMode(), CFxUIImpl::kMenuModeWorkspace);
    EXPECT_EQ(manager.GetCurrentMenus(), &workspace->menus);
    EXPECT_EQ(manager.GetCurrentToolbars(), &workspace->toolbars);
    EXPECT_EQ(manager.menuBarRebuilds, 2);
    // A second drawing changes nothing; closing one of two keeps the workspace look.
    manager.DocumentCreated(drawing);
    OpenDrawing();
    // Leaves one drawing in the list, as if the other had just been closed; the look and the count
    // of 2 stay.
    services.documents.documents.pop_back();
    manager.DocumentDestroyed(drawing, CFxString("a.dwg"));
    EXPECT_EQ(manager.menuBarRebuilds, 2);

    ExpectStartupLookAfterClosingTheLast(drawing, startupMenus);
    EXPECT_EQ(manager.menuBarRebuilds, 3);
}

// Start-up builds the window in the workspace's look for the drawing it opens at once: the first
// drawing then rebuilds no menu bar, and closing it still brings the start-up look.
TEST_F(UIManagerTest, APresetWorkspaceLookIsKeptByTheFirstDrawing) {
    CFxUIMenuItemCollection* startupMenus = StartupGroupAndWorkspace();
    // Sets the mode, menus and toolbars without a rebuild. The first drawing then finds the
    // workspace look in place, which is why the count is still 0 after it.
    manager.PresetWorkspaceLook();
    EXPECT_EQ(manager.GetMenuMode(), CFxUIImpl::kMenuModeWorkspace);
    EXPECT_EQ(manager.GetCurrentMenus(), &workspace->menus);
    EXPECT_EQ(manager.GetCurrentToolbars(), &workspace->toolbars);
    OpenDrawing();
    CFxDocument* drawing = services.documents.active;
    manager.DocumentCreated(drawing);
    EXPECT_EQ(manager.GetMenuMode(), CFxUIImpl::kMenuModeWorkspace);
    EXPECT_EQ(manager.menuBarRebuilds, 0);

    ExpectStartupLookAfterClosingTheLast(drawing, startupMenus);
    EXPECT_EQ(manager.menuBarRebuilds, 1);
    // A start-up that ends without a drawing asks for the start-up look itself.
    manager.PresetWorkspaceLook();
    // The preset has put the mode back to the workspace, so this is a real change and brings the
    // second rebuild.
    manager.SetStartupMenuMode(true);
    EXPECT_EQ(manager.GetCurrentMenus(), startupMenus);
    EXPECT_EQ(manager.menuBarRebuilds, 2);
}

TEST_F(UIManagerTest, ACanceledDrawingReturnsToTheStartupLookOnlyWhenItIsActive) {
    manager.SetStartupMenuMode(false);
    OpenDrawing();
    CFxDocument* drawing = services.documents.active;
    // With another drawing or none active, a canceled one says nothing about what the user sees,
    // so the mode stays. The same call with the drawing active switches it.
    services.documents.active = nullptr;
    manager.DocumentCreateCanceled(drawing);
    EXPECT_EQ(manager.GetMenuMode(), CFxUIImpl::kMenuModeWorkspace);
    services.documents.active = drawing;
    manager.DocumentCreateCanceled(drawing);
    EXPECT_EQ(manager.GetMenuMode(), CFxUIImpl::kMenuModeStartup);
}

TEST_F(UIManagerTest, WithoutAMainWindowOnlyTheModeChanges) {
    // Without a frame there is nothing to rebuild, but the mode must still be recorded for later
    // questions.
    services.hasFrame = false;
    manager.SetStartupMenuMode(true);
    EXPECT_TRUE(manager.IsStartupMenuMode());
    EXPECT_EQ(manager.menuBarRebuilds, 0);
}

} // namespace
