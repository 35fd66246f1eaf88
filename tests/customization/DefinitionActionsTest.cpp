/*
 * Builds QActions and toolbar widgets from UI item definitions and checks their class, enabled
 * state, icon and effect on a drawing. Each test gets a definition from the fixture, asks it for a
 * menu action, a toolbar action or a toolbar control, and inspects the result. The state being
 * followed is the active document: its undo records, its running command and its reference edit
 * history. A menu check makes a new action each time, whereas toolbar controls and record boxes
 * are refreshed by an explicit update call. Ids appear in mixed case on purpose, since lookup must
 * not depend on case.
 */
#include "CFxComponentControl.h"
#include "CFxDatabaseEnvironment.h"
#include "CFxDatabaseHistory.h"
#include "CFxDocumentDatabaseEnvironment.h"
#include "CFxRefEditHistory.h"
#include "FxHostVariableAccessors.h"
#include "CFxQtCurrentRecordComboBoxes.h"
#include "CFxQtLineTypeComboBox.h"
#include "CFxQtPlotStylePropertiesComboBox.h"
#include "CFxQtStandardLineWeightCombobox.h"
#include "CFxUndoRedoControl.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbSymbolTable.h"
#include "ToolbarFixture.h"

#include <QAction>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Adds drawings with databases to the toolbar fixture. A test starts without an active drawing and
// opens one when it needs it, so the state without a drawing can be checked first.
class DefinitionActionsTest : public ToolbarTest {
protected:
    CFxUIItemDefinitionImpl* Definition(const char* id) {
        // For "ID_Line" the three strings are ID_Line, ID_Line and _ID_Line. The definitions list
        // keeps the object alive, so the raw pointer returned stays usable while later calls add
        // more entries.
        definitions.push_back(
            MakeTestDefinition(CFxString(id), CFxString(id), CFxString("_") + CFxString(id)));
        return definitions.back().get();
    }
    // Whether a menu action of the id is enabled now.
    bool MenuEnabled(const char* id) {
        // The state is read from a newly made action, so a call reflects the document as it is at
        // that moment. The caller owns the action, hence the unique_ptr.
        std::unique_ptr<QAction> action(Definition(id)->CreateDefinitionAction());
        return action->isEnabled();
    }
    void SetUp() override {
        ToolbarTest::SetUp();
        // Host variables of the drawing (REFEDITNAME) follow the active document.
        InstallHostVariableImpls();
        // The environment is installed globally rather than per fixture, so TearDown has to take
        // it out again.
        CFxDatabaseEnvironment::Install(CFxDocumentDatabaseEnvironment::Program());
    }
    void TearDown() override {
        CFxDatabaseEnvironment::Install(nullptr);
        ToolbarTest::TearDown();
        // Cleared only after the base teardown, because the documents were given raw pointers to
        // these databases.
        drawings.clear();
    }
    // An open, active drawing with its database.
    CFxDocumentImpl* OpenDrawingWithDatabase() {
        CFxDocumentImpl* document = NewDocument();
        // The list takes ownership before the document gets the raw pointer. Making the document
        // active is what lets actions and boxes find this drawing, and a later call makes its own
        // drawing the active one.
        drawings.push_back(NewDrawing());
        document->AttachDatabase(drawings.back().get());
        services.documents.documents.push_back(document);
        services.documents.active = document;
        return document;
    }
    CFxDocumentImpl* OpenDrawingWithUndo() {
        CFxDocumentImpl* document = OpenDrawingWithDatabase();
        CFxDatabase* database = document->GetFxDatabase();
        // The added line falls between two record starts, so it belongs to LINE and NEXT is begun
        // after it. Nothing has been undone at this point, which is why undo is available and redo
        // is not.
        database->StartUndoRecord(CFxString("LINE"));
        AddLine(database);
        database->StartUndoRecord(CFxString("NEXT"));
        return document;
    }

    // Gives null when there is no "REFEDIT" history or it has another type, so callers check the
    // result before using it.
    static CFxRefEditHistory* RefEdits(CFxDocumentImpl* document) {
        CFxDatabaseHistory* history = document->GetFxDatabase()->GetDatabaseHistory();
        return dynamic_cast<CFxRefEditHistory*>(history->GetHistory(CFxString("REFEDIT")));
    }

    // Owns the databases of the opened drawings; documents hold them only as raw pointers.
    std::vector<CFxDatabaseImplPtr> drawings;
};

TEST_F(DefinitionActionsTest, MenuActionsFollowTheActiveDrawingsUndoAndReferenceEditState) {
    // Without a drawing only ids outside the table are enabled.
    EXPECT_TRUE(MenuEnabled("ID_Line"));
    // Lower case here and "ID_U" further down name the same entry, which shows that the id is
    // matched without regard to case.
    EXPECT_FALSE(MenuEnabled("id_u"));
    EXPECT_FALSE(MenuEnabled("ID_EDITCOMPONENT"));

    CFxDocumentImpl* document = OpenDrawingWithUndo();
    ASSERT_TRUE(document->GetFxDatabase()->hasUndo());
    EXPECT_TRUE(MenuEnabled("id_u"));
    EXPECT_FALSE(MenuEnabled("ID_REDO"));
    // With a drawing but no edit in progress, only starting an edit is possible; saving and moving
    // the base point need one already running.
    EXPECT_TRUE(MenuEnabled("ID_EDITCOMPONENT"));
    EXPECT_FALSE(MenuEnabled("ID_SAVECOMPONENT"));
    EXPECT_FALSE(MenuEnabled("ID_EDITBASEPOINT"));

    // While a command runs, undo is off even with something to undo.
    document->GetFxCommandContext()->PushCommandToken(
        CFxCommandToken(CFxString("_LINE"), static_cast<OdEdCommand*>(nullptr)));
    EXPECT_FALSE(MenuEnabled("ID_U"));
    // The token must come off again, or the reference edit checks below would run as if a command
    // were still active.
    document->GetFxCommandContext()->PopCommandToken();

    // During an in-place block edit the editing steps are on and starting another is off.
    CFxRefEditHistory* edits = RefEdits(document);
    ASSERT_NE(edits, nullptr);
    CFxRefEditSettings settings;
    // The settings are pushed before the name is set, and together they put the drawing into the
    // edit state that the next checks expect.
    edits->Push(settings);
    edits->SetRefEditName(OdString("Door"));
    EXPECT_FALSE(MenuEnabled("ID_EDITCOMPONENT"));
    for (const char* id :
         {"ID_SAVECOMPONENT", "ID_CLOSECOMPONENT", "ID_ADDELEMENTS", "ID_REMOVEELEMENTS", "ID_EDITBASEPOINT"})
        EXPECT_TRUE(MenuEnabled(id)) << id;
    // The base point of an external reference is not edited in place.
    edits->TopSettings()->SetXref(true);
    EXPECT_FALSE(MenuEnabled("ID_EDITBASEPOINT"));
    EXPECT_TRUE(MenuEnabled("ID_ADDELEMENTS"));
    edits->SetRefEditName(OdString());
}

TEST_F(DefinitionActionsTest, ToolbarActionsAreSpecialControlsForTheEightIdsAndPlainOtherwise) {
    struct Row {
        const char* id;
        bool redo;     // for undo and redo controls
        // A negative value selects the undo branch in the loop, so this relies on the component
        // constants being zero or more.
        int component; // -1 for undo and redo
    };
    const Row rows[] = {
        {"id_u", false, -1},
        {"ID_REDO", true, -1},
        {"ID_EDITCOMPONENT", false, CFxComponentControl::kEdit},
        {"ID_SAVECOMPONENT", false, CFxComponentControl::kSave},
        {"ID_CLOSECOMPONENT", false, CFxComponentControl::kClose},
        {"ID_ADDELEMENTS", false, CFxComponentControl::kAddElements},
        {"ID_REMOVEELEMENTS", false, CFxComponentControl::kRemoveElements},
        {"id_editbasepoint", false, CFxComponentControl::kEditBasePoint},
    };
    for (const Row& row : rows) {
        CFxUIItemDefinitionImpl* definition = Definition(row.id);
        // The action also has the window as its parent. Deleting a QObject removes it from its
        // parent, so the unique_ptr and the window do not both delete it.
        std::unique_ptr<QAction> action(definition->CreateToolbarAction());
        auto* control = dynamic_cast<CFxUIDefinitionControl*>(action.get());
        // The assertion leaves the test on a null cast, so the dereferences after it are reached
        // only with a real control.
        ASSERT_NE(control, nullptr) << row.id;
        EXPECT_EQ(control->GetDefinition(), definition);
        EXPECT_TRUE(control->IsDisabledOnCommand());
        EXPECT_EQ(control->parent(), &window);
        if (row.component < 0) {
            auto* undo = dynamic_cast<CFxUndoRedoControl*>(control);
            ASSERT_NE(undo, nullptr) << row.id;
            EXPECT_EQ(undo->IsRedo(), row.redo);
        } else {
            auto* component = dynamic_cast<CFxComponentControl*>(control);
            ASSERT_NE(component, nullptr) << row.id;
            EXPECT_EQ(component->GetAction(), row.component);
        }
        // Without a drawing none of them is enabled.
        EXPECT_FALSE(control->isEnabled()) << row.id;
    }
    CFxUIItemDefinitionImpl* line = Definition("ID_Line");
    std::unique_ptr<QAction> plain(line->CreateToolbarAction());
    EXPECT_EQ(dynamic_cast<CFxUIDefinitionControl*>(plain.get()), nullptr);
    // A plain action carries its definition's address as an integer in data(), which ties the
    // action back to the definition without a special class.
    EXPECT_EQ(plain->data().toULongLong(), qulonglong(reinterpret_cast<quintptr>(line)));
    EXPECT_EQ(plain->toolTip(), "ID_Line");
    EXPECT_TRUE(plain->text().isEmpty());
}

TEST_F(DefinitionActionsTest, TheUndoControlFollowsTheDrawing) {
    // Made before any drawing is open, so the control has to pick up the later drawing through
    // UpdateEnabledState rather than from its creation.
    std::unique_ptr<QAction> action(Definition("ID_U")->CreateToolbarAction());
    auto* control = dynamic_cast<CFxUIDefinitionControl*>(action.get());
    ASSERT_NE(control, nullptr);
    CFxDocumentImpl* document = OpenDrawingWithUndo();
    control->UpdateEnabledState();
    EXPECT_TRUE(control->isEnabled());
    document->GetFxCommandContext()->PushCommandToken(
        CFxCommandToken(CFxString("_LINE"), static_cast<OdEdCommand*>(nullptr)));
    // The state is refreshed by hand after the token is pushed; the same control goes from enabled
    // to disabled without being made anew.
    control->UpdateEnabledState();
    EXPECT_FALSE(control->isEnabled());
    document->GetFxCommandContext()->PopCommandToken();
}

// Large toolbar icons show the large icon even when there is none; small ones fall back to the
// large icon. Menus take the small icon first.
TEST_F(DefinitionActionsTest, ToolbarIconsFollowTheLargeButtonsPreference) {
    // Declared first and so destroyed last: the icon file exists for as long as the definition's
    // actions in this test.
    QTemporaryDir folder;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QString file = folder.filePath("red.png");
    ASSERT_TRUE(red.save(file));
    CFxUIItemDefinitionImpl* smallOnly = Definition("ID_Small");
    smallOnly->SetSmallIcon(CFxString(file), CFxString());
    CFxPreferencesDisplay* display = services.profile.preferences.GetDisplayPreferences();

    // The preference is set before each action is made. With only a small icon present, the large
    // setting gives a null icon, and the small setting and the menu both give the red one.
    display->SetUseLargeToolbarsButtons(true);
    std::unique_ptr<QAction> large(smallOnly->CreateToolbarAction());
    EXPECT_TRUE(large->icon().isNull());
    display->SetUseLargeToolbarsButtons(false);
    std::unique_ptr<QAction> small(smallOnly->CreateToolbarAction());
    EXPECT_FALSE(small->icon().isNull());
    std::unique_ptr<QAction> menu(smallOnly->CreateDefinitionAction());
    EXPECT_FALSE(menu->icon().isNull());
}

TEST_F(DefinitionActionsTest, ToolbarControlsAreTheBoxesOfTheirIds) {
    QToolBar toolbar;
    // The toolbar is passed as parent and outlives each widget, whose unique_ptr deletes it at the
    // end of its loop pass.
    const auto made = [&](const char* id) { return Definition(id)->CreateToolbarControl(&toolbar); };
    struct Row {
        const char* id;
        // Lambdas without captures convert to this plain function pointer, so each row can carry
        // its own type check.
        bool (*is)(QWidget*);
    };
    const Row rows[] = {
        {"control_OPTColor",
         [](QWidget* w) { return dynamic_cast<CFxQtStandardColorComboBox*>(w) != nullptr; }},
        {"control_Linetype", [](QWidget* w) { return dynamic_cast<CFxQtLineTypeComboBox*>(w) != nullptr; }},
        {"control_LineWeight",
         [](QWidget* w) { return dynamic_cast<CFxQtStandardLineWeightCombobox*>(w) != nullptr; }},
        {"CONTROL_LAYER", [](QWidget* w) { return dynamic_cast<CFxQtDetailedLayerComboBox*>(w) != nullptr; }},
        {"control_Plotstyle",
         [](QWidget* w) { return dynamic_cast<CFxQtPlotStylePropertiesComboBox*>(w) != nullptr; }},
        {"control_TextStyle", [](QWidget* w) { return dynamic_cast<CFxQtTextStyleCombobox*>(w) != nullptr; }},
        {"control_DimStyle", [](QWidget* w) { return dynamic_cast<CFxQtDimStyleCombobox*>(w) != nullptr; }},
        {"control_RlStyle",
         [](QWidget* w) { return dynamic_cast<CFxQtRichLineStyleCombobox*>(w) != nullptr; }},
        {"control_TableStyle",
         [](QWidget* w) { return dynamic_cast<CFxQtTableStyleCombobox*>(w) != nullptr; }},
    };
    for (const Row& row : rows) {
        std::unique_ptr<QWidget> widget(made(row.id));
        ASSERT_NE(widget, nullptr) << row.id;
        EXPECT_TRUE(row.is(widget.get())) << row.id;
        auto* box = qobject_cast<CFxQtComboBox*>(widget.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), &toolbar);
        EXPECT_EQ(box->minimumContentsLength(), 15);
        EXPECT_EQ(box->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(dynamic_cast<CFxUIControl*>(box)->IsDisabledOnCommand()) << row.id;
    }
    // An unknown id yields null instead of a default box, so there is nothing to delete here.
    EXPECT_EQ(made("control_Nothing"), nullptr);
}

// The current-record boxes (layer, text style, dimension style) list the drawing's records with
// the current one chosen, and a choice makes the picked record current, also at the end of a list
// of many records.
TEST_F(DefinitionActionsTest, TheRecordBoxesMakeThePickedRecordCurrent) {
    // Member pointers let one loop body serve three kinds of record: table finds the symbol table,
    // make creates an empty record of the matching type, and current reads the drawing's current
    // record.
    struct Case {
        const char* control;
        OdDbObjectId (OdDbDatabase::*table)() const;
        OdDbSymbolTableRecordPtr (*make)();
        OdDbObjectId (OdDbDatabase::*current)() const;
    };
    const Case cases[] = {
        {"control_Layer", &OdDbDatabase::getLayerTableId,
         [] { return OdDbSymbolTableRecordPtr(OdDbLayerTableRecord::createObject()); },
         &OdDbDatabase::getCLAYER},
        {"control_TextStyle", &OdDbDatabase::getTextStyleTableId,
         [] { return OdDbSymbolTableRecordPtr(OdDbTextStyleTableRecord::createObject()); },
         &OdDbDatabase::getTEXTSTYLE},
        {"control_DimStyle", &OdDbDatabase::getDimStyleTableId,
         [] { return OdDbSymbolTableRecordPtr(OdDbDimStyleTableRecord::createObject()); },
         &OdDbDatabase::getDIMSTYLE},
    };
    const int kRecords = 20000;
    for (const Case& row : cases) {
        // Names the control in failure messages, since the assertions below do not print it
        // themselves.
        SCOPED_TRACE(row.control);
        CFxDatabase* database = OpenDrawingWithDatabase()->GetFxDatabase();
        const OdDbObjectId before = (database->*row.current)();
        ASSERT_FALSE(before.isNull());
        OdDbSymbolTablePtr table =
            OdDbSymbolTable::cast((database->*row.table)().safeOpenObject(OdDb::kForWrite));
        const int existing = int(table->recordIds().size());
        // The position of the current record in the table's id order, which is also the row the
        // box must select. It is taken before records are added; they are expected after the
        // existing ones.
        const int beforeRow = int(std::find(table->recordIds().begin(), table->recordIds().end(), before) -
                                  table->recordIds().begin());
        OdDbObjectId last;
        for (int i = 0; i < kRecords; ++i) {
            OdDbSymbolTableRecordPtr record = row.make();
            record->setName(OdString(QStringLiteral("R%1").arg(i).toStdU16String()));
            // After the loop this holds the id of the final record, R19999, which is compared with
            // the current record later.
            last = table->add(record);
        }
        // Gives up the write access before the box reads the table. The id in last remains usable
        // because it does not depend on the open object.
        table.release();

        QToolBar toolbar;
        std::unique_ptr<QWidget> widget(Definition(row.control)->CreateToolbarControl(&toolbar));
        auto* box = dynamic_cast<CFxQtCurrentRecordComboBox*>(widget.get());
        ASSERT_NE(box, nullptr);
        box->Update();
        // If the table began with one record, the box has 20001 entries and its last row is 20000,
        // showing R19999.
        ASSERT_EQ(box->count(), existing + kRecords);
        // The current record is the chosen entry.
        EXPECT_EQ(box->currentIndex(), beforeRow);
        const QString lastName = QStringLiteral("R%1").arg(kRecords - 1);
        ASSERT_EQ(box->itemText(box->count() - 1), lastName);
        // Applies the row directly, without opening the list. The database is checked first, then
        // the box is updated again to show that it reads the new current record back.
        box->ApplyChoice(box->count() - 1);
        EXPECT_EQ((database->*row.current)(), last);
        box->Update();
        EXPECT_EQ(box->currentText(), lastName);
    }
}

} // namespace
