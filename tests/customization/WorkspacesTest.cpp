// Workspaces: the "workspace" element's root lists resolved by group id and UID, the workspace
// file written and read back, its removal, and the CUI "Workspace" import.
#include "CustomizationModelFixture.h"

#include "CFxUIWorkspaceImpl.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QTemporaryDir>

#include <memory>

namespace {

// Each test starts with a fresh temporary folder and a workspace named "Drafting" whose file path
// lies in that folder but has not been created yet. The helpers turn element text into a workspace
// and a workspace back into XML or plain strings, so that tests compare whole lists, including
// their order and repeats, in one expectation. The group manager `ui` and the `group` that tests
// fill with menus and toolbars come from the base fixture.
class WorkspacesTest : public CustomizationModelTest {
protected:
    void SetUp() override {
        CustomizationModelTest::SetUp();
        // Only the path is set here. A test that needs the file on disk has to save or write it
        // first.
        file = CFxString(folder.filePath(QStringLiteral("Drafting.xml")));
        drafting = std::make_unique<CFxUIWorkspaceImpl>(&ui, CFxString("Drafting"), file);
    }
    // A pull-down menu of the group with that UID.
    CFxUIMenuItem* AddMenu(CFxUIGroupImpl* into, const char* uid) {
        auto* menu = new CFxUIMenuItemImpl(0, CFxString(), CFxString(), CFxString(uid));
        // The UID doubles as the name, so a test identifies a menu by one string.
        menu->SetName(CFxString(uid));
        EXPECT_TRUE(into->GetMenus()->Add(menu));
        return menu;
    }
    // The workspace read from the element text, with the group that holds it or null.
    std::unique_ptr<CFxUIWorkspaceImpl> Read(const std::string& xml, CFxUIGroup* holder = nullptr) {
        // Name and file start empty, so whatever name a test finds later was read from the XML.
        auto workspace = std::make_unique<CFxUIWorkspaceImpl>(&ui, CFxString(), CFxString());
        QDomDocument document;
        // A fatal ASSERT can't be used in a function that returns a value, so a failed read is
        // recorded and the workspace is still returned.
        EXPECT_TRUE(workspace->ReadXml(Parse(document, xml), holder));
        return workspace;
    }
    static QString Written(const CFxUIWorkspaceImpl& workspace) {
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("workspaces"));
        document.appendChild(root);
        EXPECT_TRUE(workspace.WriteXml(root));
        // An indent of -1 adds no whitespace, which lets tests look for exact fragments such as
        // "<dockable_windows/>".
        return document.toString(-1);
    }
    // The root-list entries written, as "tag group_id uid".
    static std::vector<std::string> Listed(const CFxUIWorkspaceImpl& workspace) {
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("workspaces"));
        EXPECT_TRUE(workspace.WriteXml(root));
        std::vector<std::string> entries;
        // Menus are collected before toolbars whatever their order in the XML, so expected lists
        // name the menus first.
        for (const char* list : {"root_menu_items", "root_toolbar_items"}) {
            // The first step down reaches the workspace element that WriteXml appended under the
            // root, the next the list, the last its first entry. If a list is missing, the null
            // element ends the loop at once and adds nothing.
            for (QDomElement entry = root.firstChildElement().firstChildElement(list).firstChildElement();
                 !entry.isNull(); entry = entry.nextSiblingElement())
                entries.push_back(
                    QStringLiteral("%1 %2 %3")
                        .arg(entry.tagName(), entry.attribute("group_id"), entry.attribute("uid"))
                        .toStdString());
        }
        return entries;
    }
    static std::vector<std::string> Uids(CFxUIMenuItemCollection* menus) {
        std::vector<std::string> uids;
        for (int i = 0; i < menus->GetCount(); ++i)
            uids.push_back(menus->GetItem(i)->GetUID().toUtf8());
        return uids;
    }

    // Declared before `drafting` and so destroyed after it. The folder and the files in it are
    // removed once the workspace is gone.
    QTemporaryDir folder;
    CFxString file;
    std::unique_ptr<CFxUIWorkspaceImpl> drafting;
};

TEST_F(WorkspacesTest, TheStatusBarAttributeMissingReadsVisibleAndZeroHidden) {
    // A missing element and a missing attribute both leave the bar visible. The last row puts the
    // element inside another one and still expects it to count, so the lookup must not be narrowed
    // to direct children.
    const struct {
        const char* element;
        bool visible;
    } cases[] = {
        {"<workspace/>", true},
        {"<workspace><status_bar_visible/></workspace>", true},
        {R"(<workspace><status_bar_visible status_bar_visible="0"/></workspace>)", false},
        {R"(<workspace><status_bar_visible status_bar_visible="1"/></workspace>)", true},
        {R"(<workspace><x><status_bar_visible status_bar_visible="0"/></x></workspace>)", false},
    };
    // The element text is added to the message because the loop would otherwise not tell which row
    // failed.
    for (const auto& entry : cases)
        EXPECT_EQ(Read(entry.element)->IsStatusBarVisible(), entry.visible) << entry.element;
}

TEST_F(WorkspacesTest, RootListEntriesResolveByGroupIdAndUidAndUnknownOnesAreDropped) {
    group->SetId(CFxString("{main}"));
    AddMenu(group, "M_File");
    AddMenu(group, "M_Edit");
    AddToolbar(group, "T_Draw", {"Line"});
    // Of the five menu entries three survive. "M_File" under "{gone}" is dropped although "{main}"
    // has a menu with that UID, so a matching UID alone is not enough. The toolbar under "{x}" is
    // dropped for the same reason.
    const auto workspace = Read(R"(<workspace><name workspace_name="Drafting"/>
        <description description="For drawing"/>
        <root_menu_items>
         <menu group_id="{main}" uid="M_Edit"/><menu group_id="{gone}" uid="M_File"/>
         <menu group_id="{main}" uid="M_Missing"/><menu group_id="{main}" uid="M_Edit"/>
         <menu group_id="{main}" uid="M_File"/>
        </root_menu_items>
        <root_toolbar_items><toolbar group_id="{main}" uid="T_Draw"/><toolbar group_id="{x}" uid="T_Draw"/>
        </root_toolbar_items></workspace>)");
    EXPECT_EQ(workspace->GetName().toUtf8(), "Drafting");
    EXPECT_EQ(workspace->GetDescription().toUtf8(), "For drawing");
    // A menu listed twice is there twice; the unknown group and UID are skipped.
    EXPECT_EQ(Uids(workspace->GetMenus()), (std::vector<std::string>{"M_Edit", "M_Edit", "M_File"}));
    // Fatal, because the next line reads item 0.
    ASSERT_EQ(workspace->GetToolbars()->GetCount(), 1);
    EXPECT_EQ(workspace->GetToolbars()->GetItem(0)->GetUID().toUtf8(), "T_Draw");
    // Writing lists only what was resolved, in order, with the holding group's id.
    EXPECT_EQ(Listed(*workspace), (std::vector<std::string>{"menu {main} M_Edit", "menu {main} M_Edit",
                                                            "menu {main} M_File", "toolbar {main} T_Draw"}));
}

TEST_F(WorkspacesTest, AWorkspaceOfAGroupElementResolvesThatGroupsIdWithinTheGroupFirst) {
    // Two groups share an id; the manager's lookup gives the first by name ("Aux" before "Main").
    CFxUIGroupImpl* aux = AddGroup("Aux");
    aux->SetId(CFxString("{same}"));
    group->SetId(CFxString("{same}"));
    // Both menus share a UID as well, so only comparing the pointers tells which group was
    // searched.
    CFxUIMenuItem* auxMenu = AddMenu(aux, "M_Tools");
    CFxUIMenuItem* mainMenu = AddMenu(group, "M_Tools");
    const std::string element =
        R"(<workspace><root_menu_items><menu group_id="{same}" uid="M_Tools"/></root_menu_items></workspace>)";
    // With `group` as the holder its own menu is found. Without a holder the same text leads to
    // the menu of "Aux".
    EXPECT_EQ(Read(element, group)->GetMenus()->GetItem(0), mainMenu);
    EXPECT_EQ(Read(element)->GetMenus()->GetItem(0), auxMenu);
}

TEST_F(WorkspacesTest, AMenuThatNoGroupHoldsIsNotWritten) {
    AddMenu(group, "M_File");
    // Never added to a group, so there is no group id to write for it.
    CFxUIMenuItemImpl loose(0, CFxString(), CFxString(), CFxString("M_Loose"));
    drafting->GetMenus()->Add(group->GetMenus()->GetItem(0));
    drafting->GetMenus()->Add(&loose);
    const std::vector<std::string> listed = Listed(*drafting);
    // `loose` is a local and is destroyed before the fixture's workspace, which would otherwise be
    // left with a dangling pointer. The list is therefore taken first and compared after the
    // removal.
    drafting->GetMenus()->Remove(&loose);
    // This test sets no group id, and the entry is expected to carry "Main".
    EXPECT_EQ(listed, std::vector<std::string>{"menu Main M_File"});
}

TEST_F(WorkspacesTest, TheFileRoundTripsEverythingTheElementHolds) {
    AddMenu(group, "M_File");
    AddToolbar(group, "T_Draw", {"Line"});
    // The ampersand has to be escaped in the file and restored on loading.
    drafting->SetDescription(CFxString("Plain & simple"));
    // Visible is what a missing value reads as, so only false shows that the setting was really
    // stored.
    drafting->SetStatusBarVisible(false);
    drafting->GetMenus()->Add(group->GetMenus()->GetItem(0));
    drafting->GetToolbars()->Add(group->GetToolbars()->GetItem(0));
    ASSERT_TRUE(drafting->SaveFile());

    QFile saved(file.toQString());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\n    <name workspace_name=\"Drafting\"/>"));

    // Loaded into a second object with an empty name, so the values checked come from the file and
    // not from `drafting`.
    CFxUIWorkspaceImpl loaded(&ui, CFxString(), file);
    ASSERT_TRUE(loaded.LoadFile());
    EXPECT_EQ(loaded.GetName().toUtf8(), "Drafting");
    EXPECT_EQ(loaded.GetDescription().toUtf8(), "Plain & simple");
    EXPECT_FALSE(loaded.IsStatusBarVisible());
    EXPECT_EQ(Uids(loaded.GetMenus()), std::vector<std::string>{"M_File"});
    EXPECT_EQ(loaded.GetToolbars()->GetCount(), 1);
}

TEST_F(WorkspacesTest, PaletteRecordsRoundTripAndTheFixedEntriesStayInMemoryOnly) {
    const auto workspace = Read(R"(<workspace><dockable_windows>
        <window object_name="LayersPalette" name="Layers" available_orientations="3" orientation="2"
                dockable="1" visible="0"/>
      </dockable_windows></workspace>)");
    const QString first = Written(*workspace);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(first));
    const QDomElement written = document.documentElement().firstChildElement("workspace");
    const QDomElement windows = written.firstChildElement("dockable_windows");
    const QDomElement window = windows.firstChildElement("window");
    EXPECT_EQ(window.attribute("object_name"), "LayersPalette");
    EXPECT_EQ(window.attribute("visible"), "0");
    EXPECT_TRUE(window.nextSiblingElement().isNull()) << "the fixed entries are never written";
    // A workspace that has read no palette records still writes the list element, empty.
    EXPECT_TRUE(Written(*drafting).contains("<dockable_windows/>"));

    QString text;
    QTextStream stream(&text);
    // Only the workspace element is saved, without the "workspaces" root around it, since that is
    // the form Read is given elsewhere.
    written.save(stream, -1);
    const auto again = Read(text.toStdString());
    // The text read back holds a record for "LayersPalette" alone, so the command window, property
    // window and option toolbar get these values from the workspace itself.
    EXPECT_EQ(again->GetCommandWindow()->GetObjectName().toUtf8(), "CommandWindow");
    EXPECT_EQ(again->GetCommandWindow()->GetAvailableOrientations(), 24);
    EXPECT_EQ(again->GetPropertyWindow()->GetAvailableOrientations(), 19);
    EXPECT_EQ(again->GetOptionToolBar()->GetAvailableOrientations(), 4);
    EXPECT_FALSE(again->GetOptionToolBar()->IsVisible());
}

TEST_F(WorkspacesTest, AFailedSaveReportsFalseAndLeavesWhatWasThere) {
    // A folder that does not exist: nothing is made.
    CFxUIWorkspaceImpl nowhere(&ui, CFxString("W"), CFxString(folder.filePath("missing/W.xml")));
    EXPECT_FALSE(nowhere.SaveFile());
    EXPECT_FALSE(QFile::exists(folder.filePath("missing/W.xml")));
    // A folder where the file should be stays as it is.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Taken"));
    // A file inside makes it visible if a save were to clear or replace the folder.
    QFile keep(folder.filePath("Taken/keep.png"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    CFxUIWorkspaceImpl taken(&ui, CFxString("W"), CFxString(folder.filePath("Taken")));
    EXPECT_FALSE(taken.SaveFile());
    EXPECT_TRUE(QFile::exists(folder.filePath("Taken/keep.png")));
    // No file name: nothing to write.
    CFxUIWorkspaceImpl unnamed(&ui, CFxString("W"), CFxString());
    EXPECT_FALSE(unnamed.SaveFile());
    // A second save replaces the first file whole.
    ASSERT_TRUE(drafting->SaveFile());
    drafting->SetDescription(CFxString("second"));
    ASSERT_TRUE(drafting->SaveFile());
    CFxUIWorkspaceImpl loaded(&ui, CFxString(), file);
    ASSERT_TRUE(loaded.LoadFile());
    EXPECT_EQ(loaded.GetDescription().toUtf8(), "second");
}

// A workspace whose file could not be read (its own came from elsewhere) leaves the file as it is
// while it stays as it was taken; once it changes, the file is written, or the failure says why.
TEST_F(WorkspacesTest, AFileLeftAsItIsIsWrittenOnlyOnceTheWorkspaceChanged) {
    const QString path = file.toQString();
    {
        // The inner scope closes the file, so its text is on disk before the save. The text is not
        // XML, so the successful load further down proves that the file was replaced.
        QFile unread(path);
        ASSERT_TRUE(unread.open(QIODevice::WriteOnly));
        unread.write("the person's own");
    }
    drafting->KeepFileAsItIs();
    QString failure;
    // Leaving the file alone counts as success: the result is true and no failure text is set.
    EXPECT_TRUE(drafting->SaveFile(&failure));
    EXPECT_TRUE(failure.isEmpty());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the person's own");
    kept.close();
    drafting->SetDescription(CFxString("changed"));
    ASSERT_TRUE(drafting->SaveFile());
    CFxUIWorkspaceImpl loaded(&ui, CFxString(), file);
    ASSERT_TRUE(loaded.LoadFile());
    EXPECT_EQ(loaded.GetDescription().toUtf8(), "changed");

    // A folder in the file's place: left alone while unchanged, named with why once changed.
    const QString taken = folder.filePath("Taken.xml");
    ASSERT_TRUE(QDir(folder.path()).mkdir("Taken.xml"));
    CFxUIWorkspaceImpl blocked(&ui, CFxString("W"), CFxString(taken));
    blocked.KeepFileAsItIs();
    EXPECT_TRUE(blocked.SaveFile());
    // A changed setting ends the hold just as the changed description did above, so this save
    // really tries to write and meets the folder.
    blocked.SetStatusBarVisible(false);
    EXPECT_FALSE(blocked.SaveFile(&failure));
    EXPECT_EQ(failure.toStdString(), (taken + " is not a regular file.").toStdString());
}

TEST_F(WorkspacesTest, AMissingOrMalformedFileLoadsNothingAndDeleteRemovesTheFile) {
    drafting->SetDescription(CFxString("kept"));
    // No file exists yet, and the description set above must survive the failed load.
    EXPECT_FALSE(drafting->LoadFile());
    QFile broken(file.toQString());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The name element is never closed, so parsing fails. Had the part before the error been
    // applied, the name would now be "X".
    broken.write("<workspace><name workspace_name=\"X\"></workspace>");
    broken.close();
    EXPECT_FALSE(drafting->LoadFile());
    EXPECT_EQ(drafting->GetName().toUtf8(), "Drafting");
    EXPECT_EQ(drafting->GetDescription().toUtf8(), "kept");

    drafting->DeleteFile();
    EXPECT_FALSE(QFile::exists(file.toQString()));
    // Called again with the file already gone, which must do no harm.
    drafting->DeleteFile();
    // The UI manager's removal deletes the file and keeps the object.
    ASSERT_TRUE(drafting->SaveFile());
    // The fixture still owns the workspace through its unique_ptr. If removal destroyed the
    // object, it would be deleted a second time at teardown.
    ASSERT_TRUE(ui.AddWorkspace(drafting.get()));
    EXPECT_TRUE(ui.RemoveWorkspace(drafting.get()));
    EXPECT_FALSE(QFile::exists(file.toQString()));
}

TEST_F(WorkspacesTest, ACuiWorkspaceTakesItsDescriptionAndThePopMenusOfLoadedGroups) {
    AddMenu(group, "ID_MnFile");
    AddMenu(group, "ID_MnEdit");
    QDomDocument document;
    // Groups are matched by "MenuGroup" and menus by "pUID". Of the four entries two remain:
    // "ID_MnFile" is skipped under "Express", which is not loaded, and taken under "Main", while
    // "ID_MnMissing" matches no menu.
    const QDomElement element = Parse(document, R"(<Workspace><Description>Classic</Description><WSPopRoot>
        <WSPop MenuGroup="Main" pUID="ID_MnEdit"/><WSPop MenuGroup="Express" pUID="ID_MnFile"/>
        <WSPop MenuGroup="Main" pUID="ID_MnMissing"/><WSPop MenuGroup="Main" pUID="ID_MnFile"/>
        </WSPopRoot></Workspace>)");
    EXPECT_TRUE(drafting->ImportCui(element));
    EXPECT_EQ(drafting->GetDescription().toUtf8(), "Classic");
    // The order is that of the CUI entries, not the order in which the group received its menus.
    EXPECT_EQ(Uids(drafting->GetMenus()), (std::vector<std::string>{"ID_MnEdit", "ID_MnFile"}));
}

} // namespace
