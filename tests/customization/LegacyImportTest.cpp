// The import of CUI files and of the legacy menu (MNU, MNS) and palette (MNP) files: what each
// makes of the model, the errors a user meets, and the files written at the next save.
#include "ToolbarFixture.h"

#include "CFxDocumentManager.h"
#include "CFxMnpImporter.h"
#include "CFxMnuImporter.h"
#include "CFxScriptedAnswers.h"
#include "CFxSystemFiles.h"
#include "CFxUIAcceleratorsCollectionImpl.h"
#include "CFxUIMenuItemImpl.h"
#include "CFxUIWorkspaceImpl.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class MenuFolders : public CFxSystemFiles {
public:
    std::vector<CFxString> GetMenusPaths() const override { return menus; }
    std::vector<CFxString> GetWorkspacePath() const override { return {}; }
    CFxString GetMenuFile() const override { return menuFile; }
    void SetMenuFile(const CFxString& file) override { menuFile = file; }
    std::vector<CFxString> menus;
    CFxString menuFile;
};

class LegacyImportTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        services.profile.systemFiles = &files;
        files.menus = {CFxString(QDir::toNativeSeparators(temp.path() + "/"))};
        CFxScriptedAnswers::SetHandler([this](QDialog* dialog) -> std::optional<int> {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            boxes.push_back(box ? box->text().toStdString() : std::string("dialog"));
            return QMessageBox::Ok;
        });
    }
    void TearDown() override {
        CFxScriptedAnswers::Clear();
        services.profile.systemFiles = nullptr;
        ToolbarTest::TearDown();
    }
    QString Write(const QString& name, const QString& text) {
        const QString path = temp.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return path;
    }
    CFxUIGroupImpl* Group(const char* name) {
        return dynamic_cast<CFxUIGroupImpl*>(ui.FindGroup(CFxString(name)));
    }
    std::string GroupNames() {
        std::string names;
        std::unique_ptr<CFxUIGroupIterator> groups(ui.GetGroups());
        for (; !groups->IsDone(); groups->Next())
            names += groups->GetCurrent()->GetName().toUtf8() + " ";
        return names;
    }
    // The names of a menu collection's items, sub-menus in brackets.
    static std::string Names(CFxUIMenuItemCollection* items) {
        std::string text;
        for (int i = 0; items && i < items->GetCount(); ++i) {
            CFxUIMenuItem* item = items->GetItem(i);
            text += item->IsSeparator() ? std::string("--") : item->GetName().toUtf8();
            if (!item->HasNoSubItems())
                text += "[" + Names(item->GetSubItems()) + "]";
            if (i + 1 < items->GetCount())
                text += ",";
        }
        return text;
    }
    static std::string Command(CFxUIMenuItem* item) {
        return item && item->GetDefinition() ? item->GetDefinition()->GetCommand().toUtf8()
                                             : std::string("none");
    }
    static std::string Keys(CFxUIGroupImpl* group) {
        std::string text;
        for (int i = 0; i < group->Accelerators().GetCount(); ++i) {
            CFxUIAccelerator* key = group->Accelerators().GetItem(i);
            text += key->GetName().toUtf8() + "=" + key->GetAccelerator().toString().toStdString() + ">" +
                    (key->GetDefinition() ? key->GetDefinition()->GetId().toUtf8() : std::string("none")) +
                    " ";
        }
        return text;
    }

    QTemporaryDir temp;
    MenuFolders files;
    std::vector<std::string> boxes;
};

// A main CUI file over every root the frame reads: a partial file, two menu groups, pop menus,
// a toolbar, shortcuts and two workspaces, one of them only configured.
const char* const kMainCui = R"(<?xml version="1.0" encoding="utf-8"?>
<CustSection xmlns="urn:example">
  <CommonItems>
    <PartialMenuFile>extra.xml</PartialMenuFile>
  </CommonItems>
  <MenuGroup Name="Base">
    <MacroGroup>
      <MenuMacro UID="ID_LINE"><Macro><Name>Line</Name><Command>^C^C_LINE</Command></Macro></MenuMacro>
      <MenuMacro UID="ID_CIRCLE"><Macro><Name>Circle</Name><Command>^C^C_CIRCLE</Command></Macro></MenuMacro>
    </MacroGroup>
    <MenuRoot>
      <PopMenuRoot>
        <PopMenu UID="PM_File"><Alias>POP1</Alias><Name>File</Name>
          <PopMenuItem UID="I1"><NameRef>Line</NameRef><MenuItem><MacroRef MenuMacroID="ID_LINE"/></MenuItem></PopMenuItem>
          <PopMenuItem UID="I2"><NameRef>Gone</NameRef><MenuItem><MacroRef MenuMacroID="ID_GONE"/></MenuItem></PopMenuItem>
        </PopMenu>
        <PopMenu UID="PM_Draw"><Alias>POP2</Alias><Name>Draw</Name>
          <PopMenuItem UID="I3"><NameRef>Circle</NameRef><MenuItem><MacroRef MenuMacroID="ID_CIRCLE"/></MenuItem></PopMenuItem>
        </PopMenu>
        <PopMenu UID="PM_Help"><Alias>POP3</Alias><Name>Help</Name></PopMenu>
        <PopMenu UID="PM_Context"><Alias>CMDEFAULT</Alias><Name>Context</Name></PopMenu>
      </PopMenuRoot>
      <ToolbarRoot>
        <Toolbar UID="TB_Draw" ToolbarVisible="show"><Name>Draw</Name>
          <ToolbarButton UID="B1"><Name>Line</Name><MacroRef MenuMacroID="ID_LINE"/></ToolbarButton>
        </Toolbar>
      </ToolbarRoot>
      <AcceleratorRoot>
        <MenuAccelerator><Accelerator><KeyCombo accKeys="CTRL+SHIFT" AccelChar="L"/>
          <MenuItem><MacroRef MenuMacroID="ID_LINE"/></MenuItem></Accelerator></MenuAccelerator>
      </AcceleratorRoot>
    </MenuRoot>
  </MenuGroup>
  <MenuGroup Name="Second">
    <MacroGroup><MenuMacro UID="ID_ARC"><Macro><Name>Arc</Name><Command>_ARC</Command></Macro></MenuMacro></MacroGroup>
  </MenuGroup>
  <WorkspaceRoot>
    <WorkspaceConfigRoot>
      <WorkspaceConfig><Name>Drafting</Name></WorkspaceConfig>
      <WorkspaceConfig><Name>Empty</Name></WorkspaceConfig>
    </WorkspaceConfigRoot>
    <Workspace><Name>Drafting</Name><Description>Two menus</Description>
      <WSPopRoot><WSPop MenuGroup="Base" pUID="PM_Draw"/><WSPop MenuGroup="Base" pUID="PM_File"/>
        <WSPop MenuGroup="Nowhere" pUID="PM_File"/></WSPopRoot>
    </Workspace>
    <Workspace><Name>Unconfigured</Name></Workspace>
  </WorkspaceRoot>
</CustSection>
)";

const char* const kExtraXml =
    R"(<ui><group name="Extra" id="{extra}"><menus><menu UID="ID_MnExtra" name="Extra">
<menu name="Arc" definition_ref="ID_A"/></menu></menus><definitions><definition id="ID_A" name="Arc" command="_ARC"/>
</definitions></group></ui>)";

TEST_F(LegacyImportTest, ACuiMainFileBecomesGroupsWorkspacesAndPartialFilesAndIsWrittenAsXml) {
    const QString extra = Write("extra.xml", kExtraXml);
    const QString cui = Write("acad.cui", kMainCui);
    EXPECT_TRUE(ui.ImportCuiFile(CFxString(cui), true));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(GroupNames(), "Base Extra Second ");

    // The partial file is loaded first, from the CUI file's folder.
    ASSERT_EQ(ui.GetPartialFiles().size(), 1u);
    EXPECT_EQ(ui.GetPartialFiles()[0].toQString(), QDir::toNativeSeparators(extra));
    CFxUIGroupImpl* base = Group("Base");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->IsMain());
    EXPECT_TRUE(Group("Second")->IsMain());
    EXPECT_EQ(base->GetFileName().toQString(), cui);
    EXPECT_EQ(Group("Second")->GetFileName().toQString(), cui);

    // The unknown macro drops its entry; POP1 to POP3 are pull-downs, the other alias a context menu.
    EXPECT_EQ(Names(base->GetMenus()), "File[Line],Draw[Circle],Help");
    EXPECT_EQ(Names(base->GetContextMenus()), "Context");
    EXPECT_EQ(base->FindAliasValue(CFxString("Base.POP2")), base->GetMenus()->GetItem(1));
    EXPECT_EQ(Command(base->GetMenus()->GetItem(0)->GetSubItems()->GetItem(0)), "^C^C_LINE");
    ASSERT_EQ(base->GetToolbars()->GetCount(), 1);
    EXPECT_EQ(base->GetToolbars()->GetItem(0)->GetAlias(), base->GetId() + CFxString("_TB_Draw"));
    EXPECT_EQ(Keys(base), "Line=Ctrl+Shift+L>ID_LINE ");

    // Configured workspaces are made; the one without a configuration is skipped.
    auto* drafting = dynamic_cast<CFxUIWorkspaceImpl*>(ui.FindWorkspace(CFxString("Drafting")));
    ASSERT_NE(drafting, nullptr);
    EXPECT_EQ(Names(drafting->GetMenus()), "Draw[Circle],File[Line]");
    EXPECT_TRUE(drafting->GetFileName().isEmpty());
    ASSERT_NE(ui.FindWorkspace(CFxString("Empty")), nullptr);
    EXPECT_EQ(ui.FindWorkspace(CFxString("Empty"))->GetMenus()->GetCount(), 0);
    EXPECT_EQ(ui.FindWorkspace(CFxString("Unconfigured")), nullptr);

    // The save writes both groups of the CUI file into the ".xml" beside it.
    EXPECT_TRUE(ui.SaveCustomizationFiles());
    QFile written(temp.filePath("acad.xml"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains("name=\"Base\"") && text.contains("name=\"Second\"")) << text.toStdString();
}

TEST_F(LegacyImportTest, CuiFilesThatCannotBeImportedAsAUserMeetsThem) {
    // Missing: false, nothing shown.
    EXPECT_FALSE(ui.ImportCuiFile(CFxString(temp.filePath("none.cui")), true));
    EXPECT_TRUE(boxes.empty());
    // Malformed: the "Xml error" box and false.
    const QString broken = Write("broken.cui", "<CustSection><MenuGroup Name='A'></CustSection>");
    EXPECT_FALSE(ui.ImportCuiFile(CFxString(broken), true));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Xml error: ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("\nwhile loading " + broken.toStdString()), std::string::npos) << boxes[0];
    // Without a main window nothing is read.
    const QString good = Write("good.cui", "<CustSection><MenuGroup Name='G'/></CustSection>");
    services.hasFrame = false;
    EXPECT_FALSE(ui.ImportCuiFile(CFxString(good), true));
    services.hasFrame = true;
    EXPECT_EQ(GroupNames(), "");
    // Neither menu group nor workspace: false, but the partial file is loaded.
    Write("extra.xml", kExtraXml);
    const QString partialOnly = Write(
        "partial-only.cui",
        "<CustSection><CommonItems><PartialMenuFile>extra.xml</PartialMenuFile></CommonItems></CustSection>");
    EXPECT_FALSE(ui.ImportCuiFile(CFxString(partialOnly), false));
    EXPECT_EQ(GroupNames(), "Extra ");
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(LegacyImportTest, AMenuGroupWhoseNameIsTakenIsLeftOutAndPartialFilesAreReadOncePerLoad) {
    // An absolute partial path is loaded as it stands; a relative one beside the CUI file. The
    // partial files list each other and themselves.
    QDir().mkpath(temp.filePath("sub"));
    const QString other = temp.filePath("sub/other.cui");
    Write("sub/other.cui", "<CustSection><CommonItems><PartialMenuFile>" + temp.filePath("first.cui") +
                               "</PartialMenuFile><PartialMenuFile>other.cui</PartialMenuFile></CommonItems>"
                               "<MenuGroup Name='Other'/><MenuGroup Name='First'/></CustSection>");
    const QString first =
        Write("first.cui", "<CustSection><CommonItems><PartialMenuFile>first.cui</PartialMenuFile>"
                           "<PartialMenuFile>" +
                               other +
                               "</PartialMenuFile></CommonItems>"
                               "<MenuGroup Name='First'/></CustSection>");
    CFxUIGroup* loaded = nullptr;
    // "First" of other.cui came first; the one of first.cui was refused and dropped, so nothing
    // of first.cui itself was imported.
    EXPECT_FALSE(ui.LoadFile(CFxString(first), loaded));
    EXPECT_EQ(GroupNames(), "First Other ");
    EXPECT_EQ(ui.FindGroup(CFxString("First"))->GetFileName().toQString(), other);
    EXPECT_EQ(ui.GetPartialFiles().size(), 1u);
    EXPECT_TRUE(boxes.empty());

    // A later load reads the files again.
    ui.UnloadAll();
    EXPECT_TRUE(ui.LoadFile(CFxString(other), loaded));
    EXPECT_EQ(GroupNames(), "First Other ");
}

// A sectioned menu source over the edge cases of its sections.
const char* const kSectionedMnu = R"(//  A menu source
***MENUGROUP=BASE

***BUTTONS1
;
***AUX5
$p0=*

***POP0
**SNAP
[Object snap]
ID_Endp   [Endpoint]_endp
***POP1
**FILE
ID_MnFile [&File]
ID_New    [&New\tCtrl+N]^C^C_new
          [--]
          [->&Recent]
ID_R1     [One]^C^C_open one
ID_R2     [<-Two]^C^C_open two
ID_Exit   [E&xit]^C^C_quit
ID_New    [Other label]_other
ID_Long   [Long]^C^C_line +
0,0 1,1
ID_Cut    [~--]

ID_After  [Not read]_after
***POP499
ID_MnLast [Last]
***POP500
ID_MnFar  [Far]
***POP7X
   [Seven]
ID_Odd    no brackets
***TABLET1
[A1]_line
***HELPSTRINGS
ID_New [Makes a drawing]
***TOOLBARS
ID_Stray  [_Button("Stray", "s.bmp")]_stray
**TB_DRAW
ID_TbDraw [_Toolbar("Draw", _Top, _Show, 0, 0, 1)]
ID_Line   [_Button("Line", "line16.bmp", "line32.bmp")]^C^C_line
[--]
ID_Arc    [_Button("Arc", "arc.bmp")]^C^C_arc
ID_Line   [_Button("Line again", "x.bmp")]_ignored
ID_Bad    [_Button]_nothing
***UNKNOWN
ID_X      [X]_x
)";

TEST_F(LegacyImportTest, ASectionedMenuSourceBecomesMenusToolbarsAndKeys) {
    const QString path = Write("base.mnu", kSectionedMnu);
    EXPECT_TRUE(CFxMnuImporter().Import(CFxString(path), true));
    CFxUIGroupImpl* group = Group("BASE");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsMain());
    EXPECT_EQ(group->GetFileName().toQString(), QDir::toNativeSeparators(temp.filePath("base.xml")));

    // POP1 and POP499 are pull-downs, POP0, POP500 and the malformed number context menus; the
    // empty line ends the menu, so the item after it is not read.
    EXPECT_EQ(Names(group->GetMenus()), "&File[&New,--,&Recent[One,Two],E&xit,Other label,Long,--],Last");
    EXPECT_EQ(Names(group->GetContextMenus()), "Object snap[Endpoint],Far,Seven[]");
    CFxUIMenuItem* file = group->GetMenus()->GetItem(0);
    EXPECT_EQ(file->GetUID(), CFxString("ID_MnFile"));
    EXPECT_EQ(group->FindAliasValue(CFxString("POP1")), file);
    EXPECT_EQ(group->FindAliasValue(CFxString("FILE")), file);
    EXPECT_EQ(group->FindAliasValue(CFxString("SNAP")), group->GetContextMenus()->GetItem(0));
    CFxUIMenuItemCollection* entries = file->GetSubItems();
    // Two items of one tag share the first one's definition (the blanks that align the brackets
    // are not part of the tag); "+" joins the next line.
    EXPECT_EQ(Command(entries->GetItem(0)), "^C^C_new");
    EXPECT_EQ(entries->GetItem(4)->GetDefinition(), entries->GetItem(0)->GetDefinition());
    EXPECT_EQ(entries->GetItem(0)->GetDefinition()->GetName(), CFxString("&New"));
    EXPECT_EQ(Command(entries->GetItem(5)), "^C^C_line 0,0 1,1");
    EXPECT_EQ(Keys(group), "&New=Ctrl+N>ID_New ");
    // BUTTONS1's one line is tablet button 1, its definition named by the running counter; AUX5
    // (a fifth mouse-button set) has no collection and is skipped.
    EXPECT_EQ(group->GetMouseClicks()->GetCount(), 0);
    ASSERT_EQ(group->GetTabletClicks()->GetCount(), 1);
    CFxUIButton* button = group->GetTabletClicks()->GetItem(0);
    EXPECT_EQ(button->GetButtonNumber(), 1);
    EXPECT_EQ(button->GetDefinition()->GetCommand(), CFxString(";"));
    EXPECT_EQ(button->GetName(), button->GetDefinition()->GetName());
    // The line without brackets gives an entry with empty parts.
    CFxUIMenuItemCollection* seven = group->GetContextMenus()->GetItem(2)->GetSubItems();
    EXPECT_EQ(seven->GetCount(), 1);

    // Toolbars: a button before any toolbar makes none; a second button of one tag keeps the first
    // definition; a bracket without arguments is ignored.
    ASSERT_EQ(group->GetToolbars()->GetCount(), 1);
    CFxUIToolbarItem* draw = group->GetToolbars()->GetItem(0);
    EXPECT_EQ(draw->GetName(), CFxString("Draw"));
    EXPECT_EQ(draw->GetUID(), CFxString("ID_TbDraw"));
    EXPECT_EQ(draw->GetAlias(), group->GetId() + CFxString("_ID_TbDraw"));
    CFxUIToolbarItemCollection* buttons = draw->GetSubItems();
    ASSERT_EQ(buttons->GetCount(), 4);
    EXPECT_EQ(buttons->GetItem(0)->GetDefinition()->GetCommand(), CFxString("^C^C_line"));
    CFxString folder;
    EXPECT_EQ(buttons->GetItem(0)->GetDefinition()->GetSmallIconName(folder), CFxString("line16.bmp"));
    EXPECT_EQ(buttons->GetItem(0)->GetDefinition()->GetLargeIconName(folder), CFxString("line32.bmp"));
    EXPECT_TRUE(buttons->GetItem(1)->IsSeparator());
    EXPECT_EQ(buttons->GetItem(2)->GetDefinition()->GetLargeIconName(folder), CFxString("arc.bmp"));
    EXPECT_EQ(buttons->GetItem(3)->GetName(), CFxString("Line again"));
    EXPECT_EQ(buttons->GetItem(3)->GetDefinition(), buttons->GetItem(0)->GetDefinition());
    // The tablet menu, help strings and unknown sections bring nothing.
    EXPECT_EQ(group->GetItemDefinitions()->Find(CFxString("ID_X")), nullptr);
    EXPECT_EQ(group->GetItemDefinitions()->Find(CFxString("ID_After")), nullptr);
}

// At start-up no drawing is open: a key's name is still evaluated by DIESEL.
// A megabyte of separator lines in a row shows as one separator in the menu and in the toolbar,
// so that the import and the menus cost what they show; separators between entries stay.
TEST_F(LegacyImportTest, ARunOfSeparatorLinesBecomesOneSeparator) {
    QByteArray text = "***MENUGROUP=SEPARATORS\n***POP1\nID_M [Menu]\nID_A [A]_a\n";
    for (int i = 0; i < 100000; ++i)
        text += "     [--]\n";
    text += "ID_B [B]_b\n[--]\nID_C [C]_c\n***TOOLBARS\n**TB\nID_Tb [_Toolbar(\"T\", _Top, _Show, 0, 0, 1)]\n"
            "ID_L [_Button(\"L\", \"l.bmp\")]_l\n";
    for (int i = 0; i < 100000; ++i)
        text += "[--]\n";
    text += "ID_R [_Button(\"R\", \"r.bmp\")]_r\n";
    const QString path = Write("separators.mnu", QString::fromUtf8(text));
    ASSERT_TRUE(CFxMnuImporter().Import(CFxString(path), false));
    CFxUIGroupImpl* group = Group("SEPARATORS");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Names(group->GetMenus()), "Menu[A,--,B,--,C]");
    ASSERT_EQ(group->GetToolbars()->GetCount(), 1);
    CFxUIToolbarItemCollection* buttons = group->GetToolbars()->GetItem(0)->GetSubItems();
    ASSERT_EQ(buttons->GetCount(), 3);
    EXPECT_TRUE(buttons->GetItem(1)->IsSeparator());
}

TEST_F(LegacyImportTest, AKeyNameIsEvaluatedWithoutADrawing) {
    ASSERT_EQ(ACTIVE_DOCUMENT(), nullptr);
    const QString path = Write("keys.mnu", "***POP1\n[M]\nID_D [$(if,1,~Done)\\tCtrl+D]_done\n");
    EXPECT_TRUE(CFxMnuImporter().Import(CFxString(path), false));
    EXPECT_EQ(Keys(Group("keys.mnu")), "Done=Ctrl+D>ID_D ");
    EXPECT_EQ(Names(Group("keys.mnu")->GetMenus()), "M[$(if,1,~Done)]");
}

TEST_F(LegacyImportTest, MenuFilesThatCannotBeImportedGiveFalseAndLeaveNoGroup) {
    EXPECT_FALSE(CFxMnuImporter().Import(CFxString(temp.filePath("none.mnu")), true));
    EXPECT_FALSE(CFxMnuImporter().Import(CFxString(Write("plain.mnu", "just text\nMENUS\n")), true));
    EXPECT_EQ(GroupNames(), "");

    // A MENUGROUP name that is taken stops the import.
    AddGroup("TAKEN");
    EXPECT_FALSE(
        CFxMnuImporter().Import(CFxString(Write("a.mnu", "***MENUGROUP=TAKEN\n***POP1\n[M]\n")), false));
    // Without MENUGROUP the file name is the group name; a second import of it is refused and
    // its group dropped.
    const QString b = Write("b.mnu", "***POP1\nID_M [Menu]\nID_I [Item]_item\n");
    EXPECT_TRUE(CFxMnuImporter().Import(CFxString(b), false));
    EXPECT_FALSE(CFxMnuImporter().Import(CFxString(b), false));
    EXPECT_EQ(GroupNames(), "TAKEN b.mnu ");
    EXPECT_EQ(Names(Group("b.mnu")->GetMenus()), "Menu[Item]");
    EXPECT_TRUE(boxes.empty());
}

// Entries without an id of their own share one definition per macro, and the written file holds
// no empty attributes: a large menu file converts to a file of about its own size.
TEST_F(LegacyImportTest, EntriesWithoutIdShareADefinitionPerMacroAndTheXmlStaysSmall) {
    QString text = QStringLiteral("***MENUGROUP=SMALL\n***POP1\nID_M [Menu]\n");
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("ID_Tagged%1  [&Tagged entry %1]^C^C_command%2\n"
                               "             [Entry %1]^C^C_command%2\n"
                               "             [--]\n")
                    .arg(i)
                    .arg(i % 10);
    const QString path = Write("small.mnu", text);
    ASSERT_TRUE(CFxMnuImporter().Import(CFxString(path), true));
    CFxUIGroupImpl* group = Group("SMALL");
    ASSERT_NE(group, nullptr);
    // 300 tagged definitions; the untagged entries found the tagged ones of their macro.
    EXPECT_EQ(group->Definitions().GetCount(), 300);
    CFxUIMenuItemCollection* entries = group->GetMenus()->GetItem(0)->GetSubItems();
    EXPECT_EQ(entries->GetItem(0)->GetDefinition(), entries->GetItem(1)->GetDefinition());
    EXPECT_EQ(entries->GetItem(3)->GetDefinition()->GetCommand(), CFxString("^C^C_command1"));
    ASSERT_TRUE(ui.SaveCustomizationFiles());
    const QString written = temp.filePath("small.xml");
    QFile xml(written);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray bytes = xml.readAll();
    EXPECT_FALSE(bytes.contains("Name=\"\"")) << bytes.left(2000).toStdString();
    EXPECT_FALSE(bytes.contains("definition_ref=\"\"")) << bytes.left(2000).toStdString();
    EXPECT_LE(bytes.size(), 3 * QFileInfo(path).size());
}

// A file whose conversion would pass the limit of items is refused whole, with the reason.
TEST_F(LegacyImportTest, AFileThatWouldConvertToTooManyItemsIsRefused) {
    QString text = QStringLiteral("***MENUGROUP=HUGE\n***POP1\nID_M [Menu]\n");
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("ID_E%1 [Entry %1]^C^C_CMD%1\n").arg(i);
    const QString path = Write("huge.mnu", text);
    CFxMnuImporter importer(40);
    EXPECT_FALSE(importer.Import(CFxString(path), true));
    EXPECT_TRUE(importer.Refused());
    EXPECT_NE(importer.Problem().indexOf("more than 40"), -1) << importer.Problem().toStdString();
    EXPECT_EQ(GroupNames(), "");
    // Within the limit it converts.
    EXPECT_TRUE(CFxMnuImporter(100).Import(CFxString(path), true));
}

// A menu script with popups, separators, conditions, keys and shared macros.
const char* const kMenuScript = R"(// script
MENU
BEGIN
POPUP , "&Draw"
BEGIN
    MENUITEM , ( F ) "&Line\tCtrl+Shift+L" {Draws lines|more} [x]^^_line
    MENUITEM , (S)
    MENUITEM , (#|TILEMODE|=1) "&Model" {Model space} [x]^C^C_tilemode 1
    MENUITEM , (~) "Again" [x]^C^C_line
    POPUP , "&More"
    BEGIN
        MENUITEM , "Arc" [x]_arc
    END
    menuitem , "No macro"
END
POPUP , "&Edit"
BEGIN
    MENUITEM , (?|CMDACTIVE|!0) "Undo" [x]_u
END
END
)";

TEST_F(LegacyImportTest, AMenuScriptBecomesPullDownMenusWithDefinitionsByMacro) {
    const QString path = Write("base.mns", kMenuScript);
    EXPECT_TRUE(CFxMnuImporter().Import(CFxString(path), false));
    CFxUIGroupImpl* group = Group("base.mns");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsMain());
    const std::string tilemode = "$(if, $(eq,$(getvar,TILEMODE),1),~,)";
    EXPECT_EQ(Names(group->GetMenus()),
              "&Draw[&Line,--," + tilemode +
                  "&Model,~Again,&More[Arc],No macro],&Edit[$(if, $(!=,$(getvar,CMDACTIVE),0),!.,)Undo]");
    CFxUIMenuItemCollection* draw = group->GetMenus()->GetItem(0)->GetSubItems();
    CFxUIItemDefinition* line = draw->GetItem(0)->GetDefinition();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetId(), CFxString("ID_MNU_base_Draw__line"));
    EXPECT_EQ(line->GetCommand(), CFxString("^C^C_line"));
    EXPECT_EQ(line->GetName(), CFxString("&Line"));
    EXPECT_EQ(line->GetDescription(), CFxString("Draws lines"));
    EXPECT_EQ(draw->GetItem(3)->GetDefinition(), line);
    // The sub-menu's entries take the top-level caption in their ids.
    EXPECT_EQ(draw->GetItem(4)->GetSubItems()->GetItem(0)->GetDefinition()->GetId(),
              CFxString("ID_MNU_base_Draw__arc"));
    EXPECT_EQ(draw->GetItem(5)->GetDefinition(), nullptr);
    EXPECT_EQ(Keys(group), "&Line=Ctrl+Shift+L>ID_MNU_base_Draw__line ");
    // A second script of the same file name is refused.
    EXPECT_FALSE(CFxMnuImporter().Import(CFxString(path), false));
}

TEST_F(LegacyImportTest, ConditionsIdsAndSectionNumbersAreConvertedAsWritten) {
    struct Condition {
        const char* flags;
        const char* result;
    } const conditions[] = {
        {"#|TILEMODE|=1", "$(if, $(eq,$(getvar,TILEMODE),1),~,)"},
        {"?|SNAPMODE|1", "$(if, $(eq,$(getvar,SNAPMODE),1),!.,)"},
        {"#|A|<=5", "$(if, $(<=,$(getvar,A),5),~,)"},
        {"#", "~"},
        {"X|Y", "X"},
        {"", ""},
    };
    for (const Condition& c : conditions)
        EXPECT_EQ(CFxMnuImporter::ConvertDieselCondition(c.flags).toStdString(), c.result) << c.flags;
    EXPECT_EQ(CFxMnuImporter::MakeDefinitionId("&Draw", "^C^C^P_line", "ba&se").toStdString(),
              "ID_MNU_base_Draw__line");
    EXPECT_EQ(CFxMnpImporter::CreateDefinition("Draw", "^C^C^P_arc").toStdString(), "ID_MNP_Draw__arc");

    struct Section {
        const char* name;
        CFxMnuImporter::Kind kind;
        int number;
    } const sections[] = {
        {"POP12", CFxMnuImporter::kPopMenu, 12},
        {"AUX1", CFxMnuImporter::kMouseButtons, 1},
        {"BUTTONS4", CFxMnuImporter::kTabletButtons, 4},
        {"TABLET2", CFxMnuImporter::kTabletMenu, 2},
        {"HELPSTRINGS", CFxMnuImporter::kHelpStrings, 0},
        {"TOOLBARS", CFxMnuImporter::kToolbars, 0},
        {"POPX", CFxMnuImporter::kPopMenu, 0},
        {"pop1", CFxMnuImporter::kOther, 0},
        {"SCREEN", CFxMnuImporter::kOther, 0},
    };
    for (const Section& s : sections) {
        int number = -1;
        EXPECT_EQ(CFxMnuImporter::SectionKind(s.name, number), s.kind) << s.name;
        EXPECT_EQ(number, s.number) << s.name;
    }
}

// Truncated lines of every kind give entries with empty parts and never fail.
TEST_F(LegacyImportTest, TruncatedLinesGiveEmptyParts) {
    const char* const lines[] = {"ID_A [", "ID_A [Label", "[", "]", "ID_A ]x[", "[->", "[<-", "+"};
    for (const char* line : lines) {
        const QString text = QStringLiteral("***POP1\n[M]\n%1\n***TOOLBARS\nT [_Toolbar(\"T\")]\n%1\n"
                                            "[_Button(\n[_Button(\"x\")\n***POP2\n[N]\n%1")
                                 .arg(line);
        const QString path = Write("cut.mnu", text);
        EXPECT_TRUE(CFxMnuImporter().Import(CFxString(path), false)) << line;
        ASSERT_TRUE(ui.UnloadGroup(CFxString("cut.mnu"))) << line;
    }
    for (const char* line :
         {"MENUITEM", "MENUITEM , (", "MENUITEM , (#|A|", "POPUP", "POPUP \"", "MENUITEM {", "MENUITEM ["}) {
        const QString path = Write("cut.mns", QStringLiteral("MENU\nPOPUP \"P\"\n%1\n").arg(line));
        EXPECT_TRUE(CFxMnuImporter().Import(CFxString(path), false)) << line;
        ASSERT_TRUE(ui.UnloadGroup(CFxString("cut.mns"))) << line;
    }
    for (const char* line :
         {"TEXTBUTTON", "TEXTBUTTON =", "TEXTBUTTON =\"a\",{", "BITMAPBUTTON =x,[", "BITMAPBUTTON =[]"}) {
        const QString path =
            Write("cut.mnp", QStringLiteral("SETTINGS\nCAPTION \"C\nEND\nBUTTONS\n%1\n").arg(line));
        EXPECT_TRUE(CFxMnpImporter().Import(CFxString(path), nullptr)) << line;
        ASSERT_TRUE(ui.UnloadGroup(CFxString("cut"))) << line;
    }
}

const char* const kPalette = R"(PALETTE
BEGIN
BUTTONS
BEGIN
    TEXTBUTTON = "Orphan", [x]_orphan
END
SETTINGS
BEGIN
    CAPTION "Draw"
    COLUMNS 2
END
BUTTONS
BEGIN
    TEXTBUTTON = "Line", {Draws lines|x} [x]^^_line
    TEXTBUTTON = "Line 2", [x]^C^C_line
    BITMAPBUTTON = "arc.bmp", [x]_arc
    BITMAPBUTTON = "circle.bmp", {Circle} [x]_circle
    TEXTBUTTON no equals
    Else ends the block
    TEXTBUTTON = "Not read", [x]_late
END
SETTINGS
BEGIN
CAPTION "Modify"
END
BUTTONS
BEGIN
    TEXTBUTTON = "Line", [x]^C^C_line
    TEXTBUTTON = "Move", [x]^C^C_move
END
END
)";

TEST_F(LegacyImportTest, APaletteBecomesVisibleToolbarsWithSharedDefinitions) {
    const QString path = Write("palette.mnp", kPalette);
    EXPECT_TRUE(CFxMnpImporter().Import(CFxString(path), nullptr));
    CFxUIGroupImpl* group = Group("palette");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsMain());
    EXPECT_EQ(group->GetFileName().toQString(), QDir::toNativeSeparators(temp.filePath("palette.xml")));
    ASSERT_EQ(group->GetToolbars()->GetCount(), 2);
    CFxUIToolbarItem* draw = group->GetToolbars()->GetItem(0);
    EXPECT_EQ(draw->GetName(), CFxString("Draw"));
    EXPECT_TRUE(draw->IsVisible());
    EXPECT_EQ(draw->GetAlias(), group->GetId() + CFxString("_") + draw->GetUID());
    // The orphan block before any SETTINGS is skipped; "Else" ends the block.
    CFxUIToolbarItemCollection* buttons = draw->GetSubItems();
    ASSERT_EQ(buttons->GetCount(), 5);
    CFxUIItemDefinition* line = buttons->GetItem(0)->GetDefinition();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetId(), CFxString("ID_MNP_Draw__line"));
    EXPECT_EQ(line->GetName(), CFxString("Line"));
    EXPECT_EQ(line->GetDescription(), CFxString("Draws lines"));
    EXPECT_EQ(buttons->GetItem(1)->GetDefinition(), line);
    EXPECT_EQ(buttons->GetItem(1)->GetName(), CFxString("Line 2"));
    // A bitmap button without help has no name and its new definition none either.
    EXPECT_TRUE(buttons->GetItem(2)->GetName().isEmpty());
    EXPECT_TRUE(buttons->GetItem(2)->GetDefinition()->GetName().isEmpty());
    CFxString folder;
    EXPECT_EQ(buttons->GetItem(2)->GetDefinition()->GetLargeIconName(folder), CFxString("\"arc.bmp\""));
    EXPECT_EQ(buttons->GetItem(3)->GetName(), CFxString("Circle"));
    EXPECT_EQ(buttons->GetItem(4)->GetDefinition(), nullptr);
    EXPECT_EQ(group->GetItemDefinitions()->Find(CFxString("ID_MNP_Draw__orphan")), nullptr);
    // The second toolbar shares the first one's definition of the macro.
    CFxUIToolbarItem* modify = group->GetToolbars()->GetItem(1);
    EXPECT_EQ(modify->GetName(), CFxString("Modify"));
    ASSERT_EQ(modify->GetSubItems()->GetCount(), 2);
    EXPECT_EQ(modify->GetSubItems()->GetItem(0)->GetDefinition(), line);
    EXPECT_EQ(modify->GetSubItems()->GetItem(1)->GetDefinition()->GetId(), CFxString("ID_MNP_Modify__move"));

    // The same base name again is refused; a missing file too.
    EXPECT_FALSE(CFxMnpImporter().Import(CFxString(path), nullptr));
    EXPECT_FALSE(CFxMnpImporter().Import(CFxString(temp.filePath("none.mnp")), nullptr));
    EXPECT_EQ(GroupNames(), "palette ");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LegacyImportTest, LoadFileChoosesTheImporterBySuffixAndFindsTheImportedGroup) {
    Write("Menus.MNU", "***MENUGROUP=MENUS\n***POP1\n[M]\nID_I [I]_i\n");
    Write("script.mns", "MENU\nPOPUP , \"P\"\nBEGIN\nMENUITEM , \"I\" [x]_i\nEND\n");
    Write("tools.mnp", "SETTINGS\nCAPTION \"Tools\"\nEND\n");
    Write("more.CUI", "<CustSection><MenuGroup Name='MORE'/></CustSection>");
    struct Case {
        const char* file;
        const char* group;
    } const cases[] = {
        {"Menus.MNU", "MENUS"}, {"script.mns", "script.mns"}, {"tools.mnp", "tools"}, {"more.CUI", "MORE"}};
    for (const Case& c : cases) {
        CFxUIGroup* loaded = nullptr;
        EXPECT_TRUE(ui.LoadFile(CFxString(c.file), loaded)) << c.file;
        ASSERT_NE(loaded, nullptr) << c.file;
        EXPECT_EQ(loaded->GetName().toUtf8(), c.group);
    }
}

} // namespace
