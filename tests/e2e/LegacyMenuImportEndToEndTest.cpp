// Starts the real program offscreen with a profile whose main menu file is a CUI file (with a
// partial CUI file, a menu script and a palette beside it) or a sectioned menu source: the
// imported menus and toolbars show and run their macros, the ".xml" files are written beside the
// sources at exit, "menu_file" names the main one and the next start reads it.
#include "FxMenuFileRuns.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Relative to the test's home folder: home.Path() puts the home in front, as where the workspace
// file classic.xml is looked up below.
const QString kAppData = QStringLiteral("config/TARVEKQT/1.0.0/");

// The import's expected numbers come from this text. Four PopMenus are declared, but the probe is
// to report 3: those with POPn aliases count, the empty Third included, and the CMDEFAULT one does
// not. ID_Circle and ID_Line are the 2 definitions, however many items refer to them. The item
// Gone refers to a macro no MenuMacro declares, and the counts must hold despite it. The workspace
// names four menus and one toolbar, to which the menu script and the palette add one each.
// Changing an entry here means changing those counts in the test.
const char* const kMainCui = R"(<?xml version="1.0" encoding="utf-8"?>
<CustSection>
  <CommonItems>
    <PartialMenuFile>extra.cui</PartialMenuFile>
    <PartialMenuFile>script.mns</PartialMenuFile>
    <PartialMenuFile>palette.mnp</PartialMenuFile>
  </CommonItems>
  <MenuGroup Name="LEGACY">
    <MacroGroup>
      <MenuMacro UID="ID_Circle"><Macro><Name>Circle</Name><Command>^C^C_CIRCLE</Command></Macro></MenuMacro>
      <MenuMacro UID="ID_Line"><Macro><Name>Line</Name><Command>^C^C_LINE</Command></Macro></MenuMacro>
    </MacroGroup>
    <MenuRoot>
      <PopMenuRoot>
        <PopMenu UID="PM_Legacy"><Alias>POP1</Alias><Name>Legacy</Name>
          <PopMenuItem UID="I1"><NameRef>Circle</NameRef><MenuItem><MacroRef MenuMacroID="ID_Circle"/></MenuItem></PopMenuItem>
          <PopMenuItem UID="I2"><NameRef>Gone</NameRef><MenuItem><MacroRef MenuMacroID="ID_Gone"/></MenuItem></PopMenuItem>
        </PopMenu>
        <PopMenu UID="PM_Two"><Alias>POP2</Alias><Name>Second</Name>
          <PopMenuItem UID="I3"><NameRef>Line</NameRef><MenuItem><MacroRef MenuMacroID="ID_Line"/></MenuItem></PopMenuItem>
        </PopMenu>
        <PopMenu UID="PM_Three"><Alias>POP3</Alias><Name>Third</Name></PopMenu>
        <PopMenu UID="PM_Ctx"><Alias>CMDEFAULT</Alias><Name>Context</Name>
          <PopMenuItem UID="I4"><NameRef>Line</NameRef><MenuItem><MacroRef MenuMacroID="ID_Line"/></MenuItem></PopMenuItem>
        </PopMenu>
      </PopMenuRoot>
      <ToolbarRoot>
        <Toolbar UID="TB_Legacy" ToolbarVisible="show"><Name>LegacyDraw</Name>
          <ToolbarButton UID="B1"><Name>Line</Name><MacroRef MenuMacroID="ID_Line"/></ToolbarButton>
        </Toolbar>
      </ToolbarRoot>
      <AcceleratorRoot>
        <MenuAccelerator><Accelerator><KeyCombo accKeys="CTRL+SHIFT" AccelChar="K"/>
          <MenuItem><MacroRef MenuMacroID="ID_Circle"/></MenuItem></Accelerator></MenuAccelerator>
      </AcceleratorRoot>
      <MouseButtonRoot><ButtonGroup><ButtonItem><MenuItem><MacroRef MenuMacroID="ID_Line"/></MenuItem></ButtonItem></ButtonGroup></MouseButtonRoot>
      <DoubleClickRoot><DoubleClickAction><Name>Line</Name><DxfName>LINE</DxfName>
        <MenuItem><MacroRef MenuMacroID="ID_Line"/></MenuItem></DoubleClickAction></DoubleClickRoot>
    </MenuRoot>
  </MenuGroup>
  <WorkspaceRoot>
    <WorkspaceConfigRoot><WorkspaceConfig><Name>Classic Default</Name></WorkspaceConfig></WorkspaceConfigRoot>
    <Workspace><Name>Classic Default</Name>
      <WSPopRoot><WSPop MenuGroup="LEGACY" pUID="PM_Legacy"/><WSPop MenuGroup="LEGACY" pUID="PM_Two"/>
        <WSPop MenuGroup="LEGACY" pUID="PM_Three"/><WSPop MenuGroup="EXTRA" pUID="PM_Extra"/></WSPopRoot>
      <WSToolbarRoot><WSToolbar MenuGroup="LEGACY" pUID="TB_Legacy"/></WSToolbarRoot>
    </Workspace>
  </WorkspaceRoot>
</CustSection>
)";

// The group name EXTRA and the UID PM_Extra must match the WSPop entry in kMainCui, which places
// this menu in the workspace.
const char* const kExtraCui = R"(<CustSection><MenuGroup Name="EXTRA">
  <MacroGroup><MenuMacro UID="ID_Zoom"><Macro><Name>Zoom</Name><Command>^C^C_ZOOM</Command></Macro></MenuMacro></MacroGroup>
  <MenuRoot><PopMenuRoot><PopMenu UID="PM_Extra"><Alias>POP4</Alias><Name>Extra</Name>
    <PopMenuItem UID="E1"><NameRef>Zoom</NameRef><MenuItem><MacroRef MenuMacroID="ID_Zoom"/></MenuItem></PopMenuItem>
  </PopMenu></PopMenuRoot></MenuRoot></MenuGroup></CustSection>
)";

// The text gives no group name, so the group is expected under the file's name, script.mns. In a
// raw string the \t stays a backslash and a t, so it is the import that must split the label from
// its shortcut.
const char* const kScript = R"(MENU
BEGIN
POPUP , "&Script"
BEGIN
    MENUITEM , "&Line\tCtrl+Shift+J" {Draws lines} [x]^^_LINE
END
END
)";

// One button, so the group counts one toolbar, one definition and no menu. The toolbar event finds
// the toolbar by its CAPTION, Palette, while the probe reports the group as palette.
const char* const kPalette = R"(PALETTE
BEGIN
SETTINGS
BEGIN
    CAPTION "Palette"
END
BUTTONS
BEGIN
    TEXTBUTTON = "Circle", {Draws circles} [x]^C^C_CIRCLE
END
END
)";

// Plays the events, then probes the customization and quits. The probe comes last so that it
// reports the state after the picks, and the quit is added here, so callers must not pass one of
// their own.
FxProgramHome::Run StartWith(const FxProgramHome& home, const QStringList& events) {
    QStringList lines = events;
    lines << "probe customization"
          << "quit";
    return home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), lines));
}

} // namespace

// Three starts share one home and build on each other: a plain one, the one that imports the
// sources, and one that must find what the import wrote when it ended. Their order cannot be
// changed.
TEST(LegacyMenuImportEndToEnd, ACuiMainFileWithPartialFilesShowsItsMenusRunsMacrosAndIsReadAsXmlNext) {
    FxProgramHome home;
    ASSERT_TRUE(StartWith(home, {}).finished);
    const QString folder = home.Path("menus/");
    // The names of the partial files must be those in kMainCui's PartialMenuFile entries. These
    // are bare names, so the files have to lie in the main file's folder.
    ASSERT_TRUE(FxWriteText(folder + "legacy.cui", kMainCui));
    ASSERT_TRUE(FxWriteText(folder + "extra.cui", kExtraCui));
    ASSERT_TRUE(FxWriteText(folder + "script.mns", kScript));
    ASSERT_TRUE(FxWriteText(folder + "palette.mnp", kPalette));
    // Names the CUI source itself; the check of FxMenuFile after the run shows that the program
    // replaced it with the XML name.
    ASSERT_TRUE(FxUseMenuFile(home, folder + "legacy.cui"));

    // The program opens a drawing at start, so the workspace's menus show.
    const QStringList events = {
        "probe shortcuts", "key Ctrl+Shift+J",       "key Escape", "toolbar LegacyDraw Line",
        "key Escape",      "toolbar Palette Circle", "key Escape", "menu Legacy/Circle",
        "key Escape",      "menu Extra/Zoom",        "key Escape", "output " + home.Path("output.txt"),
    };
    const FxProgramHome::Run run = StartWith(home, events);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString output = run.output;
    // The output has a line starting with "box" for a message box shown, so this says the import
    // raised none.
    EXPECT_FALSE(output.contains("box ")) << output.toStdString();
    EXPECT_FALSE(output.contains(": missing")) << output.toStdString();
    EXPECT_FALSE(output.contains("no toolbar button")) << output.toStdString();
    const QStringList groups = FxProbed(run, "customization");
    const QString all = groups.join('\n');
    // This looks in the list and needs a whole line to be equal; the checks on the joined text
    // below also accept a part of a line.
    EXPECT_TRUE(groups.contains("main " + folder + "legacy.cui")) << all.toStdString();
    // While this run lasts, the CUI groups still report their source file. The script and the
    // palette already report their XML names.
    EXPECT_TRUE(
        all.contains("group LEGACY main menus 3 toolbars 1 definitions 2 file " + folder + "legacy.cui"))
        << all.toStdString();
    EXPECT_TRUE(
        all.contains("group EXTRA partial menus 1 toolbars 0 definitions 1 file " + folder + "extra.cui"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("group script.mns partial menus 1 toolbars 0 definitions 1 file " + folder +
                             "script.xml"))
        << all.toStdString();
    // The path ends in palette.xml although the file given was palette.mnp.
    EXPECT_TRUE(
        all.contains("group palette partial menus 0 toolbars 1 definitions 1 file " + folder + "palette.xml"))
        << all.toStdString();
    // The menu script's menu, which the CUI's workspace does not name, joins it.
    EXPECT_TRUE(all.contains("workspace Classic Default menus 5 toolbars 2 file " +
                             home.Path(kAppData + "Workspace/classic.xml") + " current"))
        << all.toStdString();
    // Ctrl+Shift+K comes from kMainCui's accelerator entry, Ctrl+Shift+J from the label of the
    // script's menu item. Only the second is also pressed in this run.
    const QString shortcuts = FxProbed(run, "shortcuts").join('\n');
    EXPECT_TRUE(shortcuts.contains("Ctrl+Shift+K")) << shortcuts.toStdString();
    EXPECT_TRUE(shortcuts.contains("Ctrl+Shift+J")) << shortcuts.toStdString();

    // Each pick ran its macro: the command's first prompt is in the command window.
    const QString commands = FxReadText(home.Path("output.txt"));
    // Two circles: the Palette button and Legacy/Circle. The Escape after each pick ends the
    // command, so that the next one starts from the command prompt.
    EXPECT_EQ(commands.count("Specify center point for circle"), 2) << commands.toStdString();
    // Two lines: the shortcut Ctrl+Shift+J, which runs the script's macro, and the LegacyDraw
    // button.
    EXPECT_EQ(commands.count("Specify first point"), 2) << commands.toStdString();
    EXPECT_TRUE(commands.contains("Command: _ZOOM")) << commands.toStdString();

    // Written beside the sources; "menu_file" names the main one's XML form.
    for (const char* written : {"legacy.xml", "extra.xml", "script.xml", "palette.xml"})
        EXPECT_TRUE(QFile::exists(folder + written)) << written;
    EXPECT_EQ(FxMenuFile(home), folder + "legacy.xml");
    // The imported workspace, which carries no palette state, took over the workspace file with
    // the palettes as they were: the command window stays.
    const QString workspace = FxReadText(home.Path(kAppData + "Workspace/classic.xml"));
    // [^>]* cannot leave the XML element, so the visible="1" found belongs to the command window
    // and not to a later palette. The pattern also relies on object_name standing before visible.
    EXPECT_TRUE(workspace.contains(QRegularExpression("object_name=\"CommandWindow\"[^>]*visible=\"1\"")))
        << workspace.toStdString();

    // The next start reads the XML files, with the imported workspace kept in its file.
    const FxProgramHome::Run next =
        StartWith(home, {"menu Legacy/Circle", "key Escape", "menu Extra/Zoom", "key Escape"});
    EXPECT_FALSE(next.output.contains(": missing")) << next.output.toStdString();
    ASSERT_TRUE(next.finished) << next.output.toStdString();
    const QString again = FxProbed(next, "customization").join('\n');
    EXPECT_TRUE(again.contains("main " + folder + "legacy.xml")) << again.toStdString();
    // The same counts as in the import run, now with the XML file: writing the group and reading
    // it back lost no menu, toolbar or definition.
    EXPECT_TRUE(
        again.contains("group LEGACY main menus 3 toolbars 1 definitions 2 file " + folder + "legacy.xml"))
        << again.toStdString();
    EXPECT_TRUE(again.contains("group EXTRA partial ")) << again.toStdString();
    // The group keeps the name script.mns although its content now comes from script.xml.
    EXPECT_TRUE(again.contains("group script.mns partial ")) << again.toStdString();
    EXPECT_TRUE(again.contains("group palette partial menus 0 toolbars 1 ")) << again.toStdString();
}

// Here too the counts follow from the text. POP1 is the one menu counted; POP500 is not. ID_Line
// stands on three lines but is one definition, which makes 2 with ID_Circle; the IDs on the
// heading lines are not counted. [->More] opens a submenu and [<-Line] is its last item, hence the
// path Legacy/More/Line. Edits must not bring in a closing parenthesis directly followed by a
// double quote, as that ends the raw string.
const char* const kMainMnu = R"(//  Legacy menu source
***MENUGROUP=OLDMENU
***POP1
**LEGACY
ID_MnLegacy [Legacy]
ID_Circle   [&Circle\tCtrl+Shift+K]^C^C_CIRCLE
            [--]
            [->More]
ID_Line     [<-Line]^C^C_LINE
***POP500
ID_MnCtx    [Context]
ID_Line     [Line again]
***TOOLBARS
**TB_DRAW
ID_TbDraw   [_Toolbar("OldDraw", _Top, _Show, 0, 0, 1)]
ID_Line     [_Button("Line", "line.bmp")]^C^C_LINE
)";

// The same three starts as for the CUI file, but with a single source that holds the menus and the
// toolbar together.
TEST(LegacyMenuImportEndToEnd, ASectionedMenuSourceAsMainFileIsImportedAndReadAsXmlNext) {
    FxProgramHome home;
    ASSERT_TRUE(StartWith(home, {}).finished);
    const QString folder = home.Path("menus/");
    ASSERT_TRUE(FxWriteText(folder + "old.mnu", kMainMnu));
    ASSERT_TRUE(FxUseMenuFile(home, folder + "old.mnu"));

    // The picks reach ID_Line in two ways, through the submenu and through the toolbar button, so
    // its prompt is expected twice below and the circle's once.
    const QStringList events = {
        "probe shortcuts", "menu Legacy/Circle",   "key Escape", "menu Legacy/More/Line",
        "key Escape",      "toolbar OldDraw Line", "key Escape", "output " + home.Path("output.txt"),
    };
    const FxProgramHome::Run run = StartWith(home, events);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("box ")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(": missing")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("no toolbar button")) << run.output.toStdString();
    const QString all = FxProbed(run, "customization").join('\n');
    // Unlike a CUI main file, this one is reported under its XML name already during the import
    // run.
    EXPECT_TRUE(
        all.contains("group OLDMENU main menus 1 toolbars 1 definitions 2 file " + folder + "old.xml"))
        << all.toStdString();
    // The shortcut has no section of its own in this format: it is the part of the Circle label
    // after \t.
    EXPECT_TRUE(FxProbed(run, "shortcuts").join('\n').contains("Ctrl+Shift+K")) << run.output.toStdString();
    const QString commands = FxReadText(home.Path("output.txt"));
    EXPECT_TRUE(commands.contains("Specify center point for circle")) << commands.toStdString();
    EXPECT_EQ(commands.count("Specify first point"), 2) << commands.toStdString();

    EXPECT_TRUE(QFile::exists(folder + "old.xml"));
    EXPECT_EQ(FxMenuFile(home), folder + "old.xml");
    // Nothing is set between the runs, so this start depends on the menu_file value the import
    // left behind. It picks a menu item again to show that the macro can be reached from the XML
    // too.
    const FxProgramHome::Run next = StartWith(home, {"menu Legacy/Circle", "key Escape"});
    ASSERT_TRUE(next.finished) << next.output.toStdString();
    const QString again = FxProbed(next, "customization").join('\n');
    // The text expected is the same as in the import run, so the group must come back with equal
    // counts.
    EXPECT_TRUE(
        again.contains("group OLDMENU main menus 1 toolbars 1 definitions 2 file " + folder + "old.xml"))
        << again.toStdString();
    EXPECT_FALSE(next.output.contains(": missing")) << next.output.toStdString();
}
