// Customization groups: the "group" element written and read back, where each collection is found,
// the one result flag, workspaces, the alias table, group files and the CUI menu-group import.
#include "CustomizationModelFixture.h"

#include "CFxScriptedAnswers.h"
#include "CFxUITabletMenuImpl.h"
#include "CFxUITempOverrideKeyImpl.h"
#include "CFxUIWorkspaceImpl.h"
#include "FxXmlReader.h"

#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <memory>

namespace {

// The definitions come last, so every reference in the menus, toolbars and tablet menus points
// forward. Each obsolete entry, spelled "TRUE" or "true", must vanish on reading, and ID_MISSING
// has no definition anywhere. The use counts checked in the tests depend on how often ID_LINE
// appears here, so adding a reference changes those numbers.
const char* const kGroupFixture = R"(<ui>
 <group name="Main" id="{group-id}">
  <menus>
   <menu UID="ID_File" name="&amp;File" definition_ref="">
    <aliases><alias Alias="POP1"/><alias Alias="FILE"/></aliases>
    <menu name="&amp;Open" definition_ref="ID_OPEN"/>
    <menu name="" definition_ref=""/>
    <menu name="Recent" definition_ref="">
     <menu name="Line" definition_ref="ID_LINE"/>
    </menu>
    <menu name="Gone" definition_ref="ID_OPEN" obsolete="TRUE"/>
    <menu name="Lost" definition_ref="ID_MISSING"/>
   </menu>
   <menu UID="ID_Old" name="Old" definition_ref="" obsolete="true"><aliases><alias Alias="OLD"/></aliases></menu>
  </menus>
  <toolbars>
   <toolbar UID="tb_draw" name="Draw" on_by_default="true" orientation="4">
    <toolbar name="Line" definition_ref="ID_LINE"/>
    <toolbar definition_ref=""/>
   </toolbar>
   <toolbar UID="tb_old" name="Old" obsolete="TRUE"/>
  </toolbars>
  <context_menus>
   <menu UID="ID_Default" name="Default" definition_ref="" type="2"><menu name="Line" definition_ref="ID_LINE"/></menu>
   <menu UID="ID_Circle" name="Circle" definition_ref="" type="5">
    <aliases><alias Alias="OBJECT_CIRCLE"/></aliases>
   </menu>
  </context_menus>
  <tablet_menus>
   <menu rows_num="2" columns_num="2">
    <row><item definition_ref="ID_LINE"/><item definition_ref=""/></row>
    <row><item definition_ref="ID_MISSING"/><item definition_ref="ID_OPEN"/></row>
   </menu>
   <menu rows_num="1" columns_num="1" obsolete="true"><row><item definition_ref="ID_LINE"/></row></menu>
  </tablet_menus>
  <temp_override_keys>
   <key name="Ortho" description="Toggles ortho" accelerator="Shift+F8" macrodown="^O" macroup="^O"/>
   <key name="Snap" accelerator="Ctrl+F3" macrodown="^F"/>
   <key name="Old" accelerator="F9" obsolete="TRUE"/>
  </temp_override_keys>
  <middle_button_double_click_action id="ID_LINE"/>
  <definitions>
   <definition id="ID_LINE" name="Line" command="_LINE"/>
   <definition id="ID_OPEN" name="Open" command="_OPEN"/>
  </definitions>
 </group>
</ui>)";

// Walks two menu trees in step. The path grows by one index per level, such as "menus/0/2", and is
// printed with a failure to show which entry differs. A failed ASSERT leaves only the current
// call, so the callers go on with the remaining siblings and collections.
void ExpectSameMenus(CFxUIMenuItemCollection* expected, CFxUIMenuItemCollection* actual,
                     const std::string& path) {
    // The counts must agree before the loop, which indexes both collections with the expected
    // one's count.
    ASSERT_EQ(expected->GetCount(), actual->GetCount()) << path;
    for (int i = 0; i < expected->GetCount(); ++i) {
        auto* a = dynamic_cast<CFxUIMenuItemImpl*>(expected->GetItem(i));
        auto* b = dynamic_cast<CFxUIMenuItemImpl*>(actual->GetItem(i));
        const std::string at = path + "/" + std::to_string(i);
        ASSERT_TRUE(a && b) << at;
        EXPECT_EQ(a->GetUID(), b->GetUID()) << at;
        EXPECT_EQ(a->GetName(), b->GetName()) << at;
        EXPECT_EQ(a->GetType(), b->GetType()) << at;
        EXPECT_EQ(a->GetObjectClass(), b->GetObjectClass()) << at;
        EXPECT_EQ(a->GetAliases(), b->GetAliases()) << at;
        // An entry without a definition is compared as "-", so two unresolved entries are equal
        // and a resolved one against an unresolved one fails with a readable message.
        EXPECT_EQ(a->GetDefinition() ? a->GetDefinition()->GetId() : CFxString("-"),
                  b->GetDefinition() ? b->GetDefinition()->GetId() : CFxString("-"))
            << at;
        ExpectSameMenus(a->GetSubItems(), b->GetSubItems(), at);
    }
}

// Compares what a written or streamed group must keep. It is not exhaustive: definitions are
// compared by count only, toolbars by name and the definitions of their direct buttons, and
// workspaces not at all. The tests also compare the written text of both groups, which catches
// differences outside this list.
void ExpectSameGroups(CFxUIGroupImpl& a, CFxUIGroupImpl& b) {
    EXPECT_EQ(a.GetId(), b.GetId());
    EXPECT_EQ(a.Definitions().GetCount(), b.Definitions().GetCount());
    ExpectSameMenus(a.GetMenus(), b.GetMenus(), "menus");
    ExpectSameMenus(a.GetContextMenus(), b.GetContextMenus(), "context");
    ASSERT_EQ(a.TabletMenus().GetCount(), b.TabletMenus().GetCount());
    for (int i = 0; i < a.TabletMenus().GetCount(); ++i) {
        CFxUITabletMenu* x = a.TabletMenus().GetItem(i);
        CFxUITabletMenu* y = b.TabletMenus().GetItem(i);
        // Row and column counts are asserted first because the loops below ask both menus for
        // cells within the first one's size.
        ASSERT_EQ(x->GetRowCount(), y->GetRowCount());
        ASSERT_EQ(x->GetColumnCount(), y->GetColumnCount());
        for (int row = 0; row < x->GetRowCount(); ++row) {
            for (int column = 0; column < x->GetColumnCount(); ++column) {
                // Captures the current row and column by reference, so it has to be made inside
                // the inner loop. An empty cell reads as "-", which keeps null cells comparable.
                const auto id = [&](CFxUITabletMenu* menu) {
                    CFxUIItemDefinition* cell = menu->GetCell(row, column);
                    return cell ? cell->GetId() : CFxString("-");
                };
                EXPECT_EQ(id(x), id(y)) << row << "," << column;
            }
        }
    }
    ASSERT_EQ(a.TempOverrideKeys().GetCount(), b.TempOverrideKeys().GetCount());
    for (int i = 0; i < a.TempOverrideKeys().GetCount(); ++i) {
        CFxUITempOverrideKey* x = a.TempOverrideKeys().GetItem(i);
        CFxUITempOverrideKey* y = b.TempOverrideKeys().GetItem(i);
        EXPECT_EQ(x->GetName(), y->GetName());
        EXPECT_EQ(x->GetDescription(), y->GetDescription());
        EXPECT_EQ(x->GetAccelerator(), y->GetAccelerator());
        EXPECT_EQ(x->GetMacroDown(), y->GetMacroDown());
        EXPECT_EQ(x->GetMacroUp(), y->GetMacroUp());
    }
    ASSERT_EQ(a.GetToolbars()->GetCount(), b.GetToolbars()->GetCount());
    for (int i = 0; i < a.GetToolbars()->GetCount(); ++i) {
        CFxUIToolbarItem* x = a.GetToolbars()->GetItem(i);
        CFxUIToolbarItem* y = b.GetToolbars()->GetItem(i);
        EXPECT_EQ(x->GetName(), y->GetName());
        // The button counts must match before the inner loop, since the lambda asks both toolbars
        // for the same index j.
        ASSERT_EQ(x->GetSubItems()->GetCount(), y->GetSubItems()->GetCount());
        for (int j = 0; j < x->GetSubItems()->GetCount(); ++j) {
            const auto id = [&](CFxUIToolbarItem* toolbar) {
                CFxUIItemDefinition* used = toolbar->GetSubItems()->GetItem(j)->GetDefinition();
                return used ? used->GetId() : CFxString("-");
            };
            EXPECT_EQ(id(x), id(y)) << i << "," << j;
        }
    }
    // Both groups must have a middle button action, because the next line dereferences them. A
    // pair of groups that both lack one fails here, so this helper suits only fixtures that set
    // it.
    ASSERT_TRUE(a.GetMiddleButtonDoubleClick() && b.GetMiddleButtonDoubleClick());
    EXPECT_EQ(a.GetMiddleButtonDoubleClick()->GetId(), b.GetMiddleButtonDoubleClick()->GetId());
}

// A group whose reader of one collection reports failure.
class FailingGroup : public CFxUIGroupImpl {
public:
    // The parameter has the member's name: in the initializer the outer name is the member and the
    // inner one the parameter.
    FailingGroup(const char* failing) : CFxUIGroupImpl(CFxString("Failing")), failing(failing) {}
    // The tags in the order in which they were asked for, including the one that fails, as it is
    // recorded before the base reader runs.
    std::vector<std::string> read;
    std::string failing;

protected:
    // The base reader runs first and its result is then overruled. The failing collection is
    // therefore still filled, and only the flag returned to the group says otherwise.
    bool ReadCollection(const QString& tag, const QDomElement& element) override {
        read.push_back(tag.toStdString());
        const bool ok = CFxUIGroupImpl::ReadCollection(tag, element);
        return ok && tag.toStdString() != failing;
    }
};

// Adds the two-way reading helper to the model fixture, which supplies the group, the ui, the
// counter and the window that the tests use.
class GroupTest : public CustomizationModelTest {
protected:
    // Reads the text of a written group both ways: by stream, as large files are, and by element.
    static void ReadBothWays(const QString& text, CFxUIGroupImpl& streamed, CFxUIGroupImpl& read) {
        // The first readNextStartElement stops on the root element and the second on its first
        // child, which must be the group.
        FxXmlReader reader(text.toUtf8());
        ASSERT_TRUE(reader.readNextStartElement() && reader.readNextStartElement());
        QDomDocument rest;
        // The two steps belong together and in this order: the first takes the large collections
        // from the stream and puts what is left into the document, and the second reads the
        // group's remaining parts from that document.
        streamed.ReadGroupStart(reader, rest);
        ASSERT_TRUE(streamed.ReadGroupRest(rest));
        QDomDocument document;
        // A failed ASSERT in this helper ends only the helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop before they use half-read groups.
        ASSERT_TRUE(read.ReadGroupElement(Parse(document, text.toStdString()).firstChildElement("group")));
    }
};

// Reads the fixture, checks what was dropped, then writes the group, reads the text into a second
// group and compares the two models and their texts.
TEST_F(GroupTest, AGroupWrittenAndReadBackIsTheSameModelWithoutObsoleteItemsAndUnresolvedReferences) {
    QDomDocument document;
    ASSERT_TRUE(group->ReadGroupElement(Parse(document, kGroupFixture).firstChildElement("group")));

    // What reading dropped or left unresolved.
    EXPECT_EQ(group->GetId(), CFxString("{group-id}"));
    ASSERT_EQ(group->GetMenus()->GetCount(), 1);
    CFxUIMenuItemImpl* file = Item(group->GetMenus(), 0);
    // File has five child menus in the text. Gone is obsolete and is dropped, which leaves Open,
    // the separator, Recent and Lost at indexes 0 to 3.
    EXPECT_EQ(file->GetSubItems()->GetCount(), 4);
    EXPECT_TRUE(Item(file->GetSubItems(), 1)->IsSeparator());
    // An entry whose definition id is unknown is kept, with a null definition. Only obsolete
    // entries are removed.
    EXPECT_EQ(Item(file->GetSubItems(), 3)->GetDefinition(), nullptr);
    EXPECT_EQ(Item(Item(file->GetSubItems(), 2)->GetSubItems(), 0)->GetDefinition(), Find(group, "ID_LINE"));
    // The alias of a dropped menu must not reach the alias table, or a lookup would lead to a menu
    // the group does not hold.
    EXPECT_EQ(group->FindAliasValue(CFxString("OLD")), nullptr);
    EXPECT_EQ(group->FindAliasValue(CFxString("FILE")), file);
    // The fixture gives no class attribute: the class comes from the alias OBJECT_CIRCLE, without
    // its prefix.
    EXPECT_EQ(Item(group->GetContextMenus(), 1)->GetObjectClass(), CFxString("CIRCLE"));
    ASSERT_EQ(group->TabletMenus().GetCount(), 1);
    // This cell names ID_MISSING, so it reads as empty, just like the cell with an empty
    // reference.
    EXPECT_EQ(group->TabletMenus().GetItem(0)->GetCell(1, 0), nullptr);
    ASSERT_EQ(group->TempOverrideKeys().GetCount(), 2);
    // Index 1 is Snap: Ortho comes before it, and the obsolete key after them is dropped.
    EXPECT_EQ(group->TempOverrideKeys().GetItem(1)->GetAccelerator(), QKeySequence(Qt::CTRL + Qt::Key_F3));
    EXPECT_EQ(group->GetMiddleButtonDoubleClick(), Find(group, "ID_LINE"));
    ASSERT_EQ(group->GetToolbars()->GetCount(), 1);
    EXPECT_EQ(group->GetToolbars()->GetItem(0)->GetSubItems()->GetItem(0)->GetDefinition(),
              Find(group, "ID_LINE"));
    // Line: two menu entries, one toolbar button, one tablet cell, the middle button.
    EXPECT_EQ(Find(group, "ID_LINE")->GetUseCount(), 5);

    const QString first = Written(*group);
    CFxUIGroupImpl copy(CFxString("Main"));
    QDomDocument again;
    ASSERT_TRUE(again.setContent(first, true));
    ASSERT_TRUE(copy.ReadGroupElement(again.documentElement().firstChildElement("group")));
    ExpectSameGroups(*group, copy);
    // The second writing must give the same text as the first, which also covers the fields that
    // ExpectSameGroups leaves out, such as the commands of the definitions.
    EXPECT_EQ(Written(copy), first);
    // The copy counts its own uses from zero. A reference registered twice while reading would
    // show here although the models look alike.
    EXPECT_EQ(Find(&copy, "ID_LINE")->GetUseCount(), 5);
}

// The reader of large files takes the group from a stream, the menus before the definitions they
// refer to: the model is the one read from the element, alias table and use counts included.
TEST_F(GroupTest, AGroupReadByStreamIsTheGroupReadFromItsElement) {
    QDomDocument document;
    ASSERT_TRUE(group->ReadGroupElement(Parse(document, kGroupFixture).firstChildElement("group")));
    FxXmlReader reader{QByteArray(kGroupFixture)};
    // Each call goes one element deeper, first to ui and then to group, where the loop stops. If
    // the group were not found, the assertion after the loop would fail.
    while (reader.readNextStartElement() && reader.name() != QLatin1String("group")) {
    }
    ASSERT_EQ(reader.name(), QLatin1String("group"));
    CFxUIGroupImpl streamed(CFxString("Main"));
    QDomDocument rest;
    streamed.ReadGroupStart(reader, rest);
    // The first step must leave the stream on an end element and without an error, so that a
    // caller can go on reading behind the group.
    EXPECT_TRUE(reader.isEndElement());
    EXPECT_FALSE(reader.hasError());
    // What the stream leaves for the second step holds none of the large collections.
    for (const char* tag : {"menus", "context_menus", "definitions"})
        EXPECT_TRUE(rest.documentElement().firstChildElement(tag).isNull()) << tag;
    ASSERT_TRUE(streamed.ReadGroupRest(rest));
    ExpectSameGroups(*group, streamed);
    EXPECT_EQ(Written(streamed), Written(*group));
    EXPECT_EQ(Find(&streamed, "ID_LINE")->GetUseCount(), 5);
    // The lookup must give the very menu object held by the collection, not an equal copy.
    EXPECT_EQ(streamed.FindAliasValue(CFxString("FILE")), streamed.GetMenus()->GetItem(0));
    EXPECT_EQ(streamed.FindAliasValue(CFxString("OLD")), nullptr);
}

// The entries of a list's menus are made when first asked for. Until then the model answers as if
// they were made: their definitions' uses are held, and a menu whose entries have aliases makes
// them at once, so that the alias table lists them.
TEST_F(GroupTest, AStreamedMenuAnswersForItsEntriesBeforeTheyAreMade) {
    // Draw has no alias anywhere below it, so its entries can wait until they are asked for. Edit
    // holds an alias one level down, so its entries must be made while reading. The obsolete Old
    // entry and the one nested in it must add no uses.
    const char* const fixture = R"(<group name="Main" id="{g}"><menus>
     <menu UID="ID_Draw" name="Draw"><menu name="Line" definition_ref="ID_LINE"/>
      <menu name="More"><menu name="Again" definition_ref="ID_LINE"/>
       <menu name="Old" definition_ref="ID_LINE" obsolete="true"><menu definition_ref="ID_LINE"/></menu>
      </menu>
     </menu>
     <menu UID="ID_Edit" name="Edit"><menu name="Sub"><aliases><alias Alias="SUB"/></aliases>
      <menu name="Line" definition_ref="ID_LINE"/></menu></menu>
    </menus><definitions><definition id="ID_LINE" name="Line" command="^C^C_LINE"/></definitions></group>)";
    FxXmlReader reader{QByteArray(fixture)};
    // Here the group is the root element, so a single step reaches it.
    ASSERT_TRUE(reader.readNextStartElement());
    CFxUIGroupImpl streamed(CFxString("Main"));
    QDomDocument rest;
    streamed.ReadGroupStart(reader, rest);
    ASSERT_TRUE(streamed.ReadGroupRest(rest));
    CFxUIItemDefinitionImpl* line = Find(&streamed, "ID_LINE");
    // The three uses are Line and Again below Draw, and Line below Sub. Old and its nested entry
    // also name ID_LINE but are obsolete. The count is taken before any menu has been asked for
    // its entries.
    EXPECT_EQ(line->GetUseCount(), 3);
    // No one has asked Edit for its entries yet, so the alias can be found only if reading already
    // made them.
    CFxUIMenuItem* sub = streamed.FindAliasValue(CFxString("SUB"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetName(), CFxString("Sub"));

    CFxUIMenuItem* draw = streamed.GetMenus()->GetItem(0);
    // This is the first request for Draw's entries and so the moment they are made: Line and More.
    ASSERT_EQ(draw->GetSubItems()->GetCount(), 2);
    // Making the entries must take over the uses already held for them. Counting them again would
    // give five, as Draw holds two of the three.
    EXPECT_EQ(line->GetUseCount(), 3);
    CFxUIMenuItem* more = draw->GetSubItems()->GetItem(1);
    // Only Again is left: the obsolete Old goes together with its child.
    ASSERT_EQ(more->GetSubItems()->GetCount(), 1);
    EXPECT_EQ(more->GetSubItems()->GetItem(0)->GetDefinition(), line);
}

// An entry named as its definition is written without a name; the streamed reader and the element
// reader both give it the definition's name back, and an entry of another name, or of none, keeps
// its own.
TEST_F(GroupTest, AnEntryNamedAsItsDefinitionLeavesItsNameToTheDefinition) {
    CFxUIItemDefinitionImpl* line = Define(group, "ID_LINE", "_LINE");
    auto* draw = static_cast<CFxUIMenuItemImpl*>(ui.CreateMenuItem(0, CFxString(), CFxString(), CFxString()));
    draw->SetName(CFxString("Draw"));
    group->GetMenus()->Add(draw);
    // The three cases in turn: the same name as the definition, a different name, and no name at
    // all. The first must be left out of the text, while the other two must not be replaced by the
    // definition's name on reading.
    const char* const names[] = {"ID_LINE", "Another name", ""};
    for (const char* name : names) {
        CFxUIMenuItem* entry = ui.CreateMenuItem(0, CFxString(), CFxString(), CFxString());
        entry->SetDefinition(line);
        // The name is set after the definition, so the entry ends up with the name from the list
        // whatever SetDefinition does to it.
        entry->SetName(CFxString(name));
        draw->GetSubItems()->Add(entry);
    }
    const QString text = Written(*group);
    EXPECT_EQ(text.count("name=\"ID_LINE\""), 1) << "the definition's name only: " << text.toStdString();

    // Both copies take the original group's name, so they differ from it only in how they are
    // filled.
    CFxUIGroupImpl streamed(group->GetName());
    CFxUIGroupImpl read(group->GetName());
    ASSERT_NO_FATAL_FAILURE(ReadBothWays(text, streamed, read));
    // One loop checks both readers against the same names, so neither can drift from the other.
    for (CFxUIGroupImpl* copy : {&streamed, &read}) {
        ASSERT_EQ(copy->GetMenus()->GetCount(), 1);
        CFxUIMenuItemCollection* entries = copy->GetMenus()->GetItem(0)->GetSubItems();
        ASSERT_EQ(entries->GetCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(entries->GetItem(i)->GetName(), CFxString(names[i])) << names[i];
    }
}

// The entries of a menu read by stream are kept as text until first asked for: names with the
// characters XML reserves, white space and characters beyond ASCII come back as the element reader
// gives them.
TEST_F(GroupTest, KeptEntriesKeepEveryCharacterOfTheirNames) {
    auto* draw = static_cast<CFxUIMenuItemImpl*>(ui.CreateMenuItem(0, CFxString(), CFxString(), CFxString()));
    draw->SetName(CFxString("Draw"));
    group->GetMenus()->Add(draw);
    // The third name holds the literal text "&amp;", which has to come back as these five
    // characters and not as a single ampersand. It also has a character outside the basic plane,
    // which takes two UTF-16 units in a QString.
    const QString names[] = {
        QStringLiteral("A & B <c> \"d\" 'e'"), QStringLiteral("Tab\there, line\nbreak, return\r"),
        QString::fromUtf8("Sp\u00e9cial \u65e5\u672c \U0001F600 &amp;"), QStringLiteral("  blanks  ")};
    for (const QString& name : names) {
        CFxUIMenuItem* entry = ui.CreateMenuItem(0, CFxString(), CFxString(), CFxString());
        entry->SetName(CFxString(name));
        draw->GetSubItems()->Add(entry);
    }
    CFxUIGroupImpl streamed(group->GetName());
    CFxUIGroupImpl read(group->GetName());
    ASSERT_NO_FATAL_FAILURE(ReadBothWays(Written(*group), streamed, read));
    // The first access to the streamed menu's entries is on the next line, after reading has
    // finished, so the names compared below have passed through the kept text.
    CFxUIMenuItemCollection* byElement = read.GetMenus()->GetItem(0)->GetSubItems();
    CFxUIMenuItemCollection* byStream = streamed.GetMenus()->GetItem(0)->GetSubItems();
    ASSERT_EQ(byElement->GetCount(), 4);
    ASSERT_EQ(byStream->GetCount(), 4);
    // All four names must agree between the two readers, whatever XML's own white space rules made
    // of them.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(byStream->GetItem(i)->GetName().toQString(), byElement->GetItem(i)->GetName().toQString())
            << i;
    // Only the names at 0 and 2 are compared with the originals. Those at 1 and 3, with tabs, line
    // breaks and outer blanks, need only come out the same from both readers.
    EXPECT_EQ(byStream->GetItem(0)->GetName().toQString(), names[0]);
    EXPECT_EQ(byStream->GetItem(2)->GetName().toQString(), names[2]);
}

// The order of the children is part of the check: the tags are collected in document order and
// compared as one string, so a collection that is added, moved or left out fails here.
TEST_F(GroupTest, AnEmptyGroupWritesEveryChildButWorkspacesAndAnEmptyMiddleButton) {
    QDomDocument document;
    const QDomElement root = Parse(document, Written(*group).toStdString());
    const QDomElement written = root.firstChildElement("group");
    EXPECT_EQ(written.attribute("name"), "Main");
    QStringList children;
    for (QDomElement child = written.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        children << child.tagName();
        // The middle button element is left out of this check, as it is tested on its own below by
        // its id attribute.
        if (child.tagName() != "middle_button_double_click_action") {
            EXPECT_FALSE(child.hasChildNodes()) << child.tagName().toStdString();
        }
    }
    EXPECT_EQ(
        children.join(' ').toStdString(),
        "menus toolbars context_menus double_click_actions shortcut_keys mouse_clicks mouse_shift_clicks "
        "mouse_ctrl_clicks mouse_ctrl_shift_clicks tablet_menus tablet_clicks tablet_shift_clicks "
        "tablet_ctrl_clicks tablet_ctrl_shift_clicks temp_override_keys middle_button_double_click_action "
        "definitions");
    // Both checks are needed: attribute() returns an empty string for a missing attribute too, so
    // only hasAttribute shows that the empty id was really written.
    EXPECT_TRUE(written.firstChildElement("middle_button_double_click_action").hasAttribute("id"));
    EXPECT_EQ(written.firstChildElement("middle_button_double_click_action").attribute("id"), "");
}

TEST_F(GroupTest, AMissingOrEmptyIdKeepsTheUidMadeAtConstruction) {
    for (const char* element : {"<group name='A'/>", "<group name='A' id=''/>"}) {
        CFxUIGroupImpl made(CFxString("A"));
        // Keeps the id from before the reading, to show that neither a missing nor an empty
        // attribute replaces it.
        const CFxString uid = made.GetId();
        EXPECT_EQ(uid.length(), 38) << element;
        QDomDocument document;
        EXPECT_TRUE(made.ReadGroupElement(Parse(document, element)));
        EXPECT_EQ(made.GetId(), uid) << element;
    }
    // Two groups made without a name must still get different ids.
    EXPECT_NE(CFxUIGroupImpl().GetId(), CFxUIGroupImpl().GetId());
}

TEST_F(GroupTest, ANestedMenusElementIsFoundAndOnlyTheFirstIsRead) {
    QDomDocument document;
    // The search for "menus" goes through all levels in document order. The element inside the
    // wrapper comes before the group's direct child, so A is read and B is ignored.
    ASSERT_TRUE(group->ReadGroupElement(Parse(document, R"(<group>
        <context_menus><wrapper><menus><menu UID="A" name="First"/></menus></wrapper></context_menus>
        <menus><menu UID="B" name="Second"/></menus></group>)")));
    ASSERT_EQ(group->GetMenus()->GetCount(), 1);
    EXPECT_EQ(group->GetMenus()->GetItem(0)->GetUID(), CFxString("A"));
    // The context-menu reader takes direct "menu" children only.
    EXPECT_EQ(group->GetContextMenus()->GetCount(), 0);
}

TEST_F(GroupTest, AFailingReaderStopsTheLaterCollectionsWhileMiddleButtonAndWorkspacesAreRead) {
    FailingGroup failing("context_menus");
    // Workspaces are kept only by a main group, so without this the last check would fail for a
    // different reason.
    failing.SetMain(true);
    QDomDocument document;
    EXPECT_FALSE(failing.ReadGroupElement(Parse(document, R"(<group>
        <definitions><definition id="ID_LINE" command="_LINE"/></definitions>
        <menus><menu UID="M" name="Menu"/></menus>
        <context_menus><menu name="Context" type="2"/></context_menus>
        <temp_override_keys><key name="Never"/></temp_override_keys>
        <middle_button_double_click_action id="ID_LINE"/>
        <workspaces><workspace><name workspace_name="Drafting"/></workspace></workspaces></group>)")));
    // The collections are asked for in a fixed order, even when the document has no such element,
    // as with toolbars here. Nothing after context_menus is tried, so the override key is never
    // read.
    EXPECT_EQ(failing.read, (std::vector<std::string>{"definitions", "menus", "toolbars", "context_menus"}));
    EXPECT_EQ(failing.GetMenus()->GetCount(), 1);
    // The failing reader had already filled its collection: a failure stops what follows but takes
    // nothing back.
    EXPECT_EQ(failing.GetContextMenus()->GetCount(), 1);
    EXPECT_EQ(failing.TempOverrideKeys().GetCount(), 0);
    EXPECT_NE(failing.GetMiddleButtonDoubleClick(), nullptr);
    // The workspace is added but, the flag being false, not read: it has no name.
    EXPECT_NE(failing.FindWorkspace(CFxString()), nullptr);
}

TEST_F(GroupTest, WorkspacesOfAPartialGroupAndRepeatedNamesAreDeletedAndOnlyTheMainGroupWritesThem) {
    // Drafting appears twice, to show which one is kept, and Deep sits one level too low to count
    // as a workspace of the group.
    const char* element = R"(<group><menus><menu UID="M1" name="File"/></menus><workspaces>
        <workspace><name workspace_name="Drafting"/><root_menu_items><menu group_id="{g}" uid="M1"/></root_menu_items></workspace>
        <workspace><name workspace_name="Drafting"/><description description="second"/></workspace>
        <ignored><workspace><name workspace_name="Deep"/></workspace></ignored></workspaces></group>)";
    CFxUIGroupImpl partial(CFxString("Partial"));
    QDomDocument document;
    // Workspaces in a partial group are not an error: reading succeeds and they are simply not
    // kept.
    EXPECT_TRUE(partial.ReadGroupElement(Parse(document, element)));
    EXPECT_EQ(partial.GetWorkspaces(), nullptr);
    EXPECT_FALSE(Written(partial).contains("workspaces"));

    CFxUIGroupImpl main(CFxString("MainGroup"));
    // The element has no id, so this one survives the reading and matches the group_id in the
    // workspace's menu reference. With a generated id the reference would not resolve.
    main.SetId(CFxString("{g}"));
    main.SetMain(true);
    EXPECT_TRUE(main.ReadGroupElement(document.documentElement()));
    auto* drafting = dynamic_cast<CFxUIWorkspaceImpl*>(main.FindWorkspace(CFxString("Drafting")));
    ASSERT_NE(drafting, nullptr);
    // An empty description shows that the first Drafting was kept, as the repeated one is
    // described as "second".
    EXPECT_EQ(drafting->GetDescription(), CFxString());
    ASSERT_EQ(drafting->GetMenus()->GetCount(), 1);
    // The workspace refers to the group's own menu object and does not hold a copy of it.
    EXPECT_EQ(drafting->GetMenus()->GetItem(0), main.GetMenus()->GetItem(0));
    EXPECT_EQ(main.FindWorkspace(CFxString("Deep")), nullptr);
    // The caller owns the iterator, so it is held in a unique_ptr. For a group that is not main
    // the result is null, as checked above for the partial group.
    std::unique_ptr<CFxUIIterator<CFxUIWorkspace>> workspaces(main.GetWorkspaces());
    ASSERT_NE(workspaces, nullptr);
    EXPECT_FALSE(workspaces->IsDone());
    EXPECT_TRUE(Written(main).contains("<workspaces>"));

    main.SetCurrentWorkspace(drafting);
    EXPECT_EQ(main.GetCurrentWorkspace(), drafting);
    // A group that is not main ignores the call, so its current workspace stays null.
    partial.SetCurrentWorkspace(drafting);
    EXPECT_EQ(partial.GetCurrentWorkspace(), nullptr);
    // Removing hands the workspace back to the caller, which is why the test deletes it. The
    // second call finds nothing to remove and must come before the delete, while the pointer is
    // still valid.
    EXPECT_TRUE(main.RemoveWorkspace(drafting));
    EXPECT_FALSE(main.RemoveWorkspace(drafting));
    delete drafting;
}

TEST_F(GroupTest, TheAliasTableLooksUpThePartAfterTheLastDotAndForgetsDeletedMenus) {
    auto* menu = static_cast<CFxUIMenuItemImpl*>(ui.CreateMenuItem(0, CFxString(), CFxString(), CFxString()));
    // The alias is set in two places: on the menu itself and, by the next line, in the group's
    // table that the lookups use.
    menu->AddAlias(CFxString("CURSOR"));
    group->SetAlias(CFxString("CURSOR"), menu);
    group->GetMenus()->Add(menu);
    EXPECT_EQ(group->FindAliasValue(CFxString("CURSOR")), menu);
    // Only the text after the last dot is looked up: "ACAD.Other.CURSOR" becomes "CURSOR" and is
    // found, while "CURSOR.ACAD" becomes "ACAD" and is not. Case matters as well, so "cursor"
    // finds nothing.
    EXPECT_EQ(group->FindAliasValue(CFxString("ACAD.Other.CURSOR")), menu);
    EXPECT_EQ(group->FindAliasValue(CFxString("CURSOR.ACAD")), nullptr);
    EXPECT_EQ(group->FindAliasValue(CFxString("cursor")), nullptr);
    group->GetMenus()->Remove(menu);
    // The menu has to leave the collection before it is deleted, or the group would keep a pointer
    // to it. Afterwards the table must no longer give out the deleted menu.
    ui.DeleteMenuItem(menu);
    EXPECT_EQ(group->FindAliasValue(CFxString("CURSOR")), nullptr);

    // An iterator over an empty collection is a real object, already done, and not null. The
    // caller owns it.
    std::unique_ptr<CFxUIIterator<CFxUIItemDefinition>> none(group->GetItemDefinitions()->GetIterator());
    EXPECT_TRUE(none->IsDone());
}

TEST_F(GroupTest, UseCountsComeBackToZeroWhenAGroupGoes) {
    // The definition lives on the stack and is never added to the group's definitions, so it
    // outlives the group and its count can still be read after the delete.
    CFxUIItemDefinitionImpl shared(CFxString("ID_SHARED"), nullptr);
    auto* doomed = new CFxUIGroupImpl(CFxString("Doomed"));
    shared.SetGroup(doomed);
    auto* menu = static_cast<CFxUIMenuItemImpl*>(ui.CreateMenuItem(0, CFxString(), CFxString(), CFxString()));
    doomed->GetContextMenus()->Add(menu);
    auto* entry = new CFxUIMenuItemImpl(0, CFxString(), CFxString(), CFxString());
    entry->SetName(CFxString("Shared"));
    menu->GetSubItems()->Add(entry);
    entry->SetDefinition(&shared);
    // The copy brings its own entry with its own use of the definition, and it does not belong to
    // the group.
    CFxUIMenuItemImpl copy(*menu);
    auto* tablet = new CFxUITabletMenuImpl;
    doomed->GetTabletMenus()->Add(tablet);
    // The menu needs its size before a cell is set: with one row and two columns, (0, 1) is the
    // last cell.
    tablet->SetRowCount(1);
    tablet->SetColumnCount(2);
    tablet->SetCell(0, 1, &shared);
    doomed->SetMiddleButtonDoubleClick(&shared);
    // The four uses are the menu entry, the copy's entry, the tablet cell and the middle button.
    // Deleting the group releases all but the copy's, which leaves one.
    EXPECT_EQ(shared.GetUseCount(), 4);
    delete doomed;
    EXPECT_EQ(shared.GetUseCount(), 1);
    // The definition and the copy both outlive the group, so their pointers to it are cleared
    // before their destructors run. The copy was declared later and so is destroyed first, while
    // the definition it uses still exists.
    shared.SetGroup(nullptr);
    copy.GetSubItemCollection().SetGroup(nullptr);
    copy.SetItemGroup(nullptr);
}

// A message box shows the parser's message, line, column and the path; nothing is read.
struct FileCase {
    // Labels the case in failure messages and also gives the file its name.
    const char* name;
    const char* content; // null: no file
    // A part of the text that the box must contain. It stops short where the rest, such as the
    // column, is not fixed by the test.
    const char* message;
};

TEST_F(GroupTest, LoadGroupFileShowsTheXmlErrorBoxForMissingMalformedAndTruncatedFiles) {
    QTemporaryDir folder;
    // The box is expected to carry the main window's title, which is checked for every case.
    window.setWindowTitle("TARVEKQT");
    const FileCase cases[] = {
        {"missing", nullptr, ", line = 0, column = 0 \nwhile loading "},
        {"malformed", "<ui><group name='A'></ui>", ", line = 1, column = "},
        {"truncated", "<ui><group name='A'><menus><menu UID='x'", ", line = 1, column = "},
        {"empty", "", ", line = "},
        {"not xml", "menu file", ", line = 1, column = "},
        // A character a person cannot see is named, not put in the box as it is.
        {"a control character", "<ui><gr\x01oup name='A'/></ui>", "(the control character U+0001)"},
        {"too large", "<ui/>", "Xml error: file too large, line = 0, column = 0 \nwhile loading "},
    };
    for (const FileCase& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".xml");
        if (c.content) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
            // A sparse file past the size limit, its content never parsed.
            if (std::string(c.name) == "too large") {
                // One byte over 64 MiB, that is 67108865 bytes. The content "<ui/>" is well formed
                // by itself, so only the size can cause the error. The file closes at the end of
                // the block, before the group tries to load it.
                ASSERT_TRUE(file.resize(64 * 1024 * 1024 + 1));
            }
        }
        // Both strings are new for each case, so if no box appears the text stays empty and the
        // checks below fail.
        QString shown;
        QString title;
        // The handler stands in for the user and holds references to the strings of this pass, so
        // it is cleared before they go out of scope.
        CFxScriptedAnswers::SetHandler([&](QDialog* dialog) -> std::optional<int> {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            shown = box ? box->text() : QString();
            title = box ? box->windowTitle() : QString();
            EXPECT_EQ(box ? box->icon() : QMessageBox::NoIcon, QMessageBox::Warning);
            return QMessageBox::Ok;
        });
        CFxUIGroupImpl loaded(CFxString("A"));
        EXPECT_FALSE(loaded.LoadGroupFile(CFxString(path))) << c.name;
        CFxScriptedAnswers::Clear();
        EXPECT_TRUE(shown.startsWith("Xml error: ")) << c.name << ": " << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.message)) << c.name << ": " << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("while loading " + path)) << c.name;
        EXPECT_EQ(title, "TARVEKQT");
        EXPECT_EQ(loaded.GetMenus()->GetCount(), 0);
    }
    const QString good = folder.filePath("good.xml");
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kGroupFixture);
    // Closing writes out the buffered text. Without it the load could find an empty or partial
    // file.
    file.close();
    CFxUIGroupImpl loaded(CFxString("Main"));
    EXPECT_TRUE(loaded.LoadGroupFile(CFxString(good)));
    EXPECT_EQ(loaded.GetMenus()->GetCount(), 1);
}

// The excess levels are dropped without an error: reading still returns true, and 5000 nested
// menus leave a tree of 64.
TEST_F(GroupTest, MenusNestedDeeperThanSixtyFourLevelsAreNotReadBelowThatDepth) {
    std::string deep = "<group><menus>";
    for (int i = 0; i < 5000; ++i)
        deep += "<menu name='m'>";
    for (int i = 0; i < 5000; ++i)
        deep += "</menu>";
    deep += "</menus></group>";
    QDomDocument document;
    EXPECT_TRUE(group->ReadGroupElement(Parse(document, deep)));
    int depth = 0;
    // Follows the first entry of each level and adds one for every collection that is not empty,
    // so the count is the number of menu levels actually read.
    for (CFxUIMenuItemCollection* items = group->GetMenus(); items->GetCount() > 0;
         items = items->GetItem(0)->GetSubItems())
        ++depth;
    EXPECT_EQ(depth, 64);
    // The shortened tree must also be fit for writing, which goes down through the same levels.
    EXPECT_FALSE(Written(*group).isEmpty());
}

// The pop menus cover the alias cases: POP1 and POP499 inside the menu range, POP0 and POP500 just
// outside it, pop1 in the wrong case, and two without any alias, of which only SUB is referred to.
// I3 names an unknown macro and R2 an unknown menu.
const char* const kCuiFixture = R"(<MenuGroup>
  <MacroGroup><MenuMacro UID="ID_LINE"><Macro><Name>Line</Name><Command>_LINE</Command></Macro></MenuMacro>
    <MenuMacro UID="ID_ORTHO"><Macro><Command>^O</Command></Macro></MenuMacro></MacroGroup>
  <MacroGroup><MenuMacro UID="ID_SECOND"><Macro><Command>_SECOND</Command></Macro></MenuMacro></MacroGroup>
  <MenuRoot>
    <OverrideRoot><Override><Name>Ortho</Name><Key Code="10"/>
      <OverrideItem KeyState="down"><MenuItem><MacroRef MenuMacroID="ID_ORTHO"/></MenuItem></OverrideItem>
    </Override></OverrideRoot>
    <PopMenuRoot>
      <PopMenu UID="P0"><Alias>POP0</Alias><Name>Zero</Name></PopMenu>
      <PopMenu UID="P1"><Alias>POP1</Alias><Name>One</Name>
        <PopMenuItem UID="I1"><NameRef>Line</NameRef><MenuItem><MacroRef MenuMacroID="ID_LINE"/></MenuItem></PopMenuItem>
        <PopMenuItem UID="I2" IsSeparator="true"/>
        <PopMenuItem UID="I3"><NameRef>Unknown</NameRef><MacroRef MenuMacroID="ID_NONE"/></PopMenuItem>
        <PopMenuRef UID="R1" pUID="SUB"/>
        <PopMenuRef UID="R2" pUID="NOWHERE"/>
      </PopMenu>
      <PopMenu UID="P499"><Alias>POP499</Alias><Name>Last</Name></PopMenu>
      <PopMenu UID="P500"><Alias>POP500</Alias><Name>Beyond</Name></PopMenu>
      <PopMenu UID="Plow"><Alias>pop1</Alias><Name>Lower</Name></PopMenu>
      <PopMenu UID="SUB"><Name>Draw</Name>
        <PopMenuItem UID="I4"><NameRef>Line</NameRef><MacroRef MenuMacroID="ID_LINE"/></PopMenuItem>
      </PopMenu>
      <PopMenu UID="UNUSED"><Name>Unused</Name></PopMenu>
    </PopMenuRoot>
    <TabletMenuRoot><TabletMenu Rows="1" Columns="2">
      <TabletMenuItem><MenuItem><MacroRef MenuMacroID="ID_LINE"/></MenuItem></TabletMenuItem>
    </TabletMenu></TabletMenuRoot>
  </MenuRoot>
</MenuGroup>)";

TEST_F(GroupTest, ACuiMenuGroupSortsPopMenusByAliasAndResolvesReferencesFromThePool) {
    QDomDocument document;
    {
        // The inner block ends the group's life before the last check, which counts what was
        // deleted with it.
        CFxUIGroupImpl imported(CFxString("Cui"));
        EXPECT_TRUE(imported.ImportCuiGroup(Parse(document, kCuiFixture)));
        EXPECT_NE(Find(&imported, "ID_LINE"), nullptr);
        // Only the first MacroGroup is imported, so a macro from the second has no definition.
        EXPECT_EQ(Find(&imported, "ID_SECOND"), nullptr);

        const auto uids = [](CFxUIMenuItemCollection* menus) {
            std::string text;
            for (int i = 0; i < menus->GetCount(); ++i)
                text += menus->GetItem(i)->GetUID().toUtf8() + " ";
            return text;
        };
        // Aliases from POP1 to POP499 make a menu of the menu bar. POP0, POP500 and the lower-case
        // pop1 fall outside this and go to the context menus, in document order.
        EXPECT_EQ(uids(imported.GetMenus()), "P1 P499 ");
        EXPECT_EQ(uids(imported.GetContextMenus()), "P0 P500 Plow ");
        EXPECT_EQ(imported.FindAliasValue(CFxString("POP499")), imported.GetMenus()->GetItem(1));

        CFxUIMenuItemCollection* one = imported.GetMenus()->GetItem(0)->GetSubItems();
        // I3 is missing because its macro does not exist. This differs from the group element's
        // reader, which keeps an entry with an unknown definition.
        EXPECT_EQ(uids(one), "I1 I2 R1 R2 ");
        EXPECT_EQ(one->GetItem(0)->GetDefinition(), Find(&imported, "ID_LINE"));
        EXPECT_TRUE(one->GetItem(1)->IsSeparator());
        // The reference R1 keeps its own UID but takes the name and the entries of the menu it
        // points to, SUB.
        EXPECT_EQ(one->GetItem(2)->GetName(), CFxString("Draw"));
        EXPECT_EQ(uids(one->GetItem(2)->GetSubItems()), "I4 ");
        // A reference to a menu that does not exist is kept as a separator without entries.
        EXPECT_TRUE(one->GetItem(3)->IsSeparator());
        EXPECT_TRUE(one->GetItem(3)->HasNoSubItems());

        // Line: I1, the resolved copy of I4, the tablet cell; the consumed pool menu went at once
        // with its entry, and the unused one with the pool.
        EXPECT_EQ(Find(&imported, "ID_LINE")->GetUseCount(), 3);
        // Seven creations match the seven PopMenu elements, so their entries are not counted here.
        // Deletions do include entries: SUB, its entry I4 and UNUSED make three.
        EXPECT_EQ(counter.created, 7);
        EXPECT_EQ(counter.erased, 3);

        ASSERT_EQ(imported.TempOverrideKeys().GetCount(), 1);
        // The macro text is the command of ID_ORTHO, found through the MacroRef of the item whose
        // state is "down".
        EXPECT_EQ(imported.TempOverrideKeys().GetItem(0)->GetMacroDown(), CFxString("^O"));
        ASSERT_EQ(imported.TabletMenus().GetCount(), 1);
        EXPECT_EQ(imported.TabletMenus().GetItem(0)->GetCell(0, 0), Find(&imported, "ID_LINE"));
        // The tablet menu has two columns but only one item, so the second cell stays empty.
        EXPECT_EQ(imported.TabletMenus().GetItem(0)->GetCell(0, 1), nullptr);
    }
    // The five kept pop menus and their five entries (the resolved copy included) go with the group.
    EXPECT_EQ(counter.erased, 3 + 5 + 5);
}

} // namespace

// Stands after the unnamed namespace but can still use GroupTest, as the names in it are visible
// for the rest of the same source file.
TEST_F(GroupTest, ACuiToolbarRootBecomesTheGroupsToolbars) {
    QDomDocument document;
    CFxUIGroupImpl imported(CFxString("Cui"));
    imported.ImportCuiGroup(Parse(document, R"(<MenuGroup>
  <MacroGroup><MenuMacro UID="ID_LINE"><Macro><Name>Line</Name><Command>_LINE</Command></Macro></MenuMacro></MacroGroup>
  <MenuRoot><ToolbarRoot>
    <Toolbar UID="TB_1" ToolbarVisible="show"><Name>Draw</Name>
      <ToolbarButton UID="B1"><Name>Line</Name><MacroRef MenuMacroID="ID_LINE"/></ToolbarButton>
    </Toolbar>
    <Toolbar UID="TB_2"><Name>Empty</Name></Toolbar>
  </ToolbarRoot></MenuRoot>
</MenuGroup>)"));
    // Both toolbars are kept, although TB_2 has no buttons, and they stay in document order.
    ASSERT_EQ(imported.GetToolbars()->GetCount(), 2);
    CFxUIToolbarItem* draw = imported.GetToolbars()->GetItem(0);
    EXPECT_EQ(draw->GetName(), CFxString("Draw"));
    ASSERT_EQ(draw->GetSubItems()->GetCount(), 1);
    EXPECT_EQ(draw->GetSubItems()->GetItem(0)->GetDefinition(), Find(&imported, "ID_LINE"));
    EXPECT_EQ(imported.GetToolbars()->GetItem(1)->GetName(), CFxString("Empty"));
}
