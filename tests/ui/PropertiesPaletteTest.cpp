// The Properties palette's class filter over a drawing's main selection set: which entries it
// lists, which objects it shows, the refresh cycle and the guards that defer a refresh.
#include "CDeZurerevoziWindow.h"
#include "FxTestProfile.h"

#include "DocumentFixture.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"

#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxInputContextReactor.h"
#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"

#include "CFxPropertyBase.h"
#include "FxPacedCall.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDictionary.h"
#include "OdDbEvalExpr.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QVBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace {

using FakeProfile = FxTestProfile;

// A main frame reduced to the two widgets the palette hands the keyboard to. Both are null until a
// test sets them, and the frame does not own them.
class PaletteFrame : public CFxMainFrame {
public:
    CFxStatusBar* GetFxStatusBar() override { return nullptr; }
    QMainWindow* GetMainWindow() override { return nullptr; }
    QMdiArea* GetMdiArea() override { return mdiArea; }
    QWidget* GetCommandLine() override { return commandLine; }
    QMdiArea* mdiArea = nullptr;
    QLineEdit* commandLine = nullptr;
};

// Routes the palette's lookups to members of this object, so a test changes the active document,
// the preferences or the frame by writing to them directly. The host is set from outside in SetUp,
// before the services are installed.
class PaletteServices : public FakeSystemServices {
public:
    CFxMainFrame* GetMainFrame() override { return &frame; }
    PaletteFrame frame;
    CFxProfileManager* GetProfileManager() override { return &profile; }
    FakeProfile profile;
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    FxFakeDocumentManager documents;
    CFxHostAppServicesImpl* host = nullptr;
};

// A palette that counts how often a refresh found work to do.
class CountingPalette : public CDeZurerevoziWindow {
public:
    void Update() override {
        // Counts the step from invalid to valid. A call on a valid palette, or one that a guard
        // defers, leaves the count alone; a hidden palette becomes valid without a refill and
        // would be counted.
        const bool wasValid = IsValid();
        CDeZurerevoziWindow::Update();
        if (!wasValid && IsValid())
            ++refreshes;
    }
    int refreshes = 0;
};

class PropertiesPaletteTest : public DocumentTest {
protected:
    // The order matters: the services and the active document have to be in place before Connect,
    // which starts watching that drawing's database and user input. Tests rely on this watch
    // without activating the document first.
    void SetUp() override {
        DocumentTest::SetUp();
        // Object changes invalidate at once here; the pacing has a test of its own.
        FxPacedCall::SetInterval(0);
        services.host = &appHost;
        SetFxSystemServices(&services);
        document = NewDocument();
        drawing = NewDrawing();
        document->AttachDatabase(drawing.get());
        services.documents.documents.push_back(document);
        services.documents.active = document;
        palette.Connect();
        // Shown because a hidden palette drops its invalid mark without filling the filter.
        palette.show();
    }
    void TearDown() override {
        // Disconnected first, while the services and the document list it consults are still
        // there. The interval and the clock are static state, so they are put back for the tests
        // that follow.
        palette.Disconnect();
        FxPacedCall::SetInterval(kPacing);
        FxPacedCall::SetClock(nullptr);
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }

    // Appends the entity to model space and returns its id. The layer is set by reopening the
    // entity once it is in the database, and it must already exist there, so tests call AddLayer
    // beforehand.
    OdDbObjectId Add(OdDbEntity* entity, const char* layer = nullptr) {
        entity->setDatabaseDefaults(drawing.get());
        const OdDbObjectId id =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
                ->appendOdDbEntity(entity);
        if (layer)
            OdDbEntity::cast(id.safeOpenObject(OdDb::kForWrite))->setLayer(OdString(layer));
        return id;
    }
    OdDbObjectId Line(const char* layer = nullptr) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(3, 4, 0));
        return Add(line.get(), layer);
    }
    OdDbObjectId Circle(const char* layer = nullptr) {
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setRadius(2);
        return Add(circle.get(), layer);
    }
    void AddLayer(const char* name, bool locked) {
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
        record->setName(OdString(name));
        record->setIsLocked(locked);
        OdDbSymbolTable::cast(drawing->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(record);
    }
    CFxSelectionSet& Set() { return *document->GetFxSelectionSet(); }
    // Initialised when the fixture is built, before SetUp sets the interval to 0, so it holds the
    // normal interval for TearDown and for the pacing test.
    const int kPacing = FxPacedCall::Interval();
    // The drawing's user input tells its reactors that it waits at the command prompt.
    // Whether the palette is among the reactors of the drawing's user input.
    bool Hears(CFxDocumentImpl* d) {
        // Exactly one registration counts as hearing; a palette registered twice would fail here
        // too.
        const auto& reactors = UserIO(d).reactors;
        return std::count(reactors.begin(), reactors.end(), PaletteReactor()) == 1;
    }
    CFxInputContextReactor* PaletteReactor() {
        // Goes through the base by which the palette is an input reactor, so the address equals
        // the one stored in the reactor list. Hears compares plain pointers and depends on that.
        return static_cast<OdStaticRxObject<CFxInputContextReactor>*>(&palette);
    }
    void IdlePrompt(CFxDocumentImpl* d) {
        // A copy, so that a reactor may add or remove itself during the call without upsetting the
        // loop.
        const std::vector<CFxInputContextReactor*> reactors = UserIO(d).reactors;
        for (CFxInputContextReactor* reactor : reactors)
            reactor->BeginQuiescentState(d->GetFxUserIO());
        // The command state is taken when the event loop next handles its posted events.
        QCoreApplication::sendPostedEvents();
    }
    // Adds to what is already selected; a test that wants a fresh selection clears the set first.
    void Select(const std::vector<OdDbObjectId>& ids) {
        for (const OdDbObjectId& id : ids)
            Set().Append(id, false);
    }
    std::vector<std::string> Entries() {
        std::vector<std::string> entries;
        for (int i = 0; i < palette.ClassFilter()->count(); ++i)
            entries.push_back(palette.ClassFilter()->itemText(i).toStdString());
        return entries;
    }

    OdStaticRxObject<CFxHostAppServicesImpl> appHost;
    PaletteServices services;
    CFxDocumentImpl* document = nullptr;
    CFxDatabaseImplPtr drawing;
    // Declared last and therefore destroyed first, while the drawing and the services it refers to
    // still exist.
    CountingPalette palette;
};

using Texts = std::vector<std::string>;

TEST_F(PropertiesPaletteTest, ListsTheClassesOfTheSelection) {
    const std::vector<OdDbObjectId> lines = {Line(), Line(), Line()};
    const std::vector<OdDbObjectId> circles = {Circle(), Circle()};
    // Lines and circles are picked alternately, yet each class gets one entry with its own count,
    // and 3 + 2 gives "All (5)".
    Select({lines[0], circles[0], lines[1], circles[1], lines[2]});
    palette.RefreshProperties();
    EXPECT_EQ(Entries(), (Texts{"All (5)", "Line (3)", "Circle (2)"}));
    EXPECT_EQ(palette.ShownIds().size(), 5u);
    EXPECT_TRUE(palette.IsShowingAll());

    // Lines only: one entry and no "All".
    Set().Clear();
    Select(lines);
    palette.RefreshProperties();
    EXPECT_EQ(Entries(), (Texts{"Line (3)"}));
}

TEST_F(PropertiesPaletteTest, TheSetReportsItsCommonBaseClass) {
    // An empty set has no common class. Two lines give the line class itself, and adding a circle
    // moves the answer up to the curve class that both derive from.
    EXPECT_EQ(Set().GetCommonBaseClass(), nullptr);
    const OdDbObjectId line = Line();
    Select({line, Line()});
    EXPECT_EQ(Set().GetCommonBaseClass(), OdDbLine::desc());
    Select({Circle()});
    EXPECT_EQ(Set().GetCommonBaseClass(), OdDbCurve::desc());
    std::vector<OdDbObjectId> lines;
    // Filtering by class leaves the circle out and keeps the order of selection, so the first line
    // picked comes first.
    Set().GetObjects(OdDbLine::desc(), lines);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.front(), line);
}

TEST_F(PropertiesPaletteTest, AChosenClassShowsItsObjectsAndStaysChosen) {
    const std::vector<OdDbObjectId> ids = {Line(), Circle(), Line(), Line(), Circle()};
    Select(ids);
    palette.RefreshProperties();
    int changes = 0;
    // Connected after the first fill, so the counter sees the choice below and whatever the refill
    // might send.
    QObject::connect(palette.ClassFilter(), QOverload<int>::of(&QComboBox::currentIndexChanged),
                     [&changes](int) { ++changes; });
    // Index 2 is "Circle", after "All" and "Line". Choosing it just invalidates the palette; the
    // shown objects change with the next Update, which must put the index back to 2 after
    // refilling.
    palette.ClassFilter()->setCurrentIndex(2);
    EXPECT_FALSE(palette.IsValid());
    palette.Update();
    EXPECT_EQ(palette.ClassFilter()->currentIndex(), 2);
    EXPECT_EQ(palette.ShownIds(), (std::vector<OdDbObjectId>{ids[1], ids[4]}));
    EXPECT_FALSE(palette.IsShowingAll());
    // The refill itself sent no change of the current entry.
    EXPECT_EQ(changes, 1);
}

TEST_F(PropertiesPaletteTest, ObjectsOnLockedLayersAreLeftOut) {
    AddLayer("Locked", true);
    const OdDbObjectId free = Line();
    // Three objects are selected but two lie on the locked layer, so both the shown ids and the
    // count in the label come down to the free line.
    Select({free, Line("Locked"), Circle("Locked")});
    palette.RefreshProperties();
    EXPECT_EQ(palette.ShownIds(), (std::vector<OdDbObjectId>{free}));
    EXPECT_EQ(Entries().front(), "All (1)");
}

TEST_F(PropertiesPaletteTest, NothingUsableSelectedShowsTheActiveViewport) {
    AddLayer("Locked", true);
    // Nothing selected, then everything selected on a locked layer.
    for (bool select : {false, true}) {
        if (select)
            Select({Line("Locked")});
        // Both passes must give the same result: a selection made up of locked objects counts as
        // no selection, and the single id shown instead must open as a live object.
        palette.RefreshProperties();
        EXPECT_EQ(Entries(), (Texts{"No Selection"}));
        ASSERT_EQ(palette.ShownIds().size(), 1u);
        EXPECT_FALSE(palette.ShownIds()[0].openObject().isNull());
    }
}

TEST_F(PropertiesPaletteTest, WithoutAViewportTheFilterKeepsItsEntries) {
    Select({Line(), Circle()});
    palette.RefreshProperties();
    Set().Clear();
    OdDbSymbolTablePtr viewports =
        OdDbSymbolTable::cast(drawing->getViewportTableId().safeOpenObject(OdDb::kForWrite));
    // The ids are collected before anything is erased, so the iterator does not walk a table that
    // is changing under it.
    std::vector<OdDbObjectId> records;
    for (OdDbSymbolTableIteratorPtr it = viewports->newIterator(); !it->done(); it->step())
        records.push_back(it->getRecordId());
    for (const OdDbObjectId& id : records)
        id.safeOpenObject(OdDb::kForWrite)->erase();
    palette.RefreshProperties();
    // With the selection empty and no viewport left to show instead, the refresh has nothing to
    // fill in and the entries of the former selection remain.
    EXPECT_EQ(Entries(), (Texts{"All (2)", "Line (1)", "Circle (1)"}));
}

TEST_F(PropertiesPaletteTest, OneRefreshFollowsAnInvalidationWhateverThePaints) {
    Select({Line()});
    palette.RefreshProperties();
    // Reset so that the first fill is not counted.
    palette.refreshes = 0;
    palette.Invalidate();
    for (int paint = 0; paint < 2; ++paint)
        palette.grab();
    // Delivers whatever is still posted to the palette; a second refresh waiting in the queue
    // would show up in the count.
    QCoreApplication::sendPostedEvents(&palette);
    EXPECT_EQ(palette.refreshes, 1);
    EXPECT_TRUE(palette.IsValid());
}

TEST_F(PropertiesPaletteTest, GuardsDeferTheRefresh) {
    Select({Line()});
    // A modal dialog: the palette stays invalid until it closes.
    {
        QDialog dialog;
        // Modality is set before show, since Qt applies it when the dialog becomes visible. The
        // block ends the dialog's life before the next guard is tried.
        dialog.setModal(true);
        dialog.show();
        palette.RefreshProperties();
        EXPECT_FALSE(palette.IsValid());
    }
    // No document: the palette stays invalid.
    services.documents.active = nullptr;
    palette.Update();
    EXPECT_FALSE(palette.IsValid());
    services.documents.active = document;
    // Hidden: the mark clears without a refill.
    palette.hide();
    palette.Update();
    EXPECT_TRUE(palette.IsValid());
    // An empty filter at the end proves that none of the three guarded attempts filled it,
    // although a line has been selected all along.
    EXPECT_EQ(palette.ClassFilter()->count(), 0);
}

TEST_F(PropertiesPaletteTest, PickAddButtonShowsAndTogglesTheMode) {
    auto* button = palette.findChild<QToolButton*>("tbPICKADD");
    appHost.setPICKADD(1);
    palette.UpdatePickAddButton();
    EXPECT_EQ(button->text().toStdString(), "+");
    EXPECT_EQ(button->toolTip().toStdString(), "Replace current Selection Set");
    // The click writes the variable, taking it from 1 to 0. The text and the tip are read after
    // another UpdatePickAddButton, which derives them from the stored value: 1 gives "+" and 0
    // gives "1".
    button->click();
    EXPECT_EQ(appHost.getPICKADD(), 0);
    palette.UpdatePickAddButton();
    EXPECT_EQ(button->text().toStdString(), "1");
    EXPECT_EQ(button->toolTip().toStdString(), "Add to current Selection Set");
}

TEST_F(PropertiesPaletteTest, DisplayModeMenuChecksTheStoredModeAndStoresTheChosenOne) {
    CFxPreferencesDisplay* display = services.profile.preferences.GetDisplayPreferences();
    struct Row {
        int stored;
        std::vector<bool> checked;
    };
    // The stored mode is matched against the position of the action: 1 checks the second of three,
    // while 7 matches none and leaves all unchecked.
    for (const Row& row : {Row{1, {false, true, false}}, Row{7, {false, false, false}}}) {
        display->SetPropertiesWindowDisplayMode(row.stored);
        std::unique_ptr<CFxMenu> menu(palette.BuildDisplayModeMenu());
        std::vector<bool> checked;
        for (QAction* action : menu->actions())
            checked.push_back(action->isChecked());
        EXPECT_EQ(checked, row.checked) << row.stored;
        if (row.stored == 7) {
            // Makes the palette valid first, so that the invalid state checked below comes from
            // triggering the action, which also stores its mode 0.
            palette.RefreshProperties();
            menu->actions().at(0)->trigger();
            EXPECT_EQ(display->GetPropertiesWindowDisplayMode(), 0);
            EXPECT_FALSE(palette.IsValid());
        }
    }
}

TEST_F(PropertiesPaletteTest, KeysTypedOverThePaletteReachTheCommandLine) {
    QLineEdit commandLine;
    services.frame.commandLine = &commandLine;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("L"));
    // The event goes straight to the palette, which has to pass the typed text on, as the line
    // edit itself receives no event from the test.
    QCoreApplication::sendEvent(&palette, &key);
    EXPECT_EQ(commandLine.text().toStdString(), "L");
}

// The palette and the drawings' area in one window, so that focus can move between them.
TEST_F(PropertiesPaletteTest, LeavingThePaletteGivesTheDrawingsTheKeyboardUnlessAValueIsTyped) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* mdiArea = new QMdiArea;
    auto* editor = new QLineEdit;
    layout->addWidget(mdiArea);
    palette.setParent(&window);
    layout->addWidget(&palette);
    palette.layout()->addWidget(editor);
    services.frame.mdiArea = mdiArea;
    window.show();
    window.activateWindow();
    // Makes the window active for Qt at once, so that setFocus takes effect and focusWidget can be
    // checked without waiting for the window system.
    QApplication::setActiveWindow(&window);
    QEvent leave(QEvent::Leave);

    // A line edit inside the palette may hold a half-typed value, so leaving with the mouse must
    // not take the focus from it.
    editor->setFocus();
    QCoreApplication::sendEvent(&palette, &leave);
    EXPECT_EQ(QApplication::focusWidget(), editor);

    // The class filter holds no typed text, so here the focus passes to the drawings' area.
    palette.ClassFilter()->setFocus();
    QCoreApplication::sendEvent(&palette, &leave);
    EXPECT_EQ(QApplication::focusWidget(), mdiArea);
    // The palette is a member of the fixture, not a heap object. It must leave the window before
    // the window is destroyed, because a Qt parent deletes its children.
    palette.setParent(nullptr);
}

TEST_F(PropertiesPaletteTest, SelectionButtonsRunTheirCommands) {
    palette.findChild<QToolButton*>("tbSmartSelect")->click();
    palette.findChild<QToolButton*>("tbSelect")->click();
    // Two clicks give two macros in click order; the first carries the apostrophe prefix and the
    // second does not.
    EXPECT_EQ(services.macros, (Texts{"'_SMARTSELECT", "_PSELECT"}));
}

TEST_F(PropertiesPaletteTest, SmartSelectStaysEnabledWithoutADrawing) {
    palette.UpdateEnabledState();
    EXPECT_TRUE(palette.findChild<QWidget*>("comboBox")->isEnabled());
    services.documents.active = nullptr;
    palette.UpdateEnabledState();
    // Everything that edits or selects in a drawing is greyed out, and the smart select button is
    // the exception checked after the loop.
    for (const char* name : {"frame_properties", "comboBox", "tbPICKADD", "tbSelect"})
        EXPECT_FALSE(palette.findChild<QWidget*>(name)->isEnabled()) << name;
    EXPECT_TRUE(palette.findChild<QWidget*>("tbSmartSelect")->isEnabled());
}

TEST_F(PropertiesPaletteTest, ControlsGreyOutWhileACommandRunsWhenMarkedSo) {
    CFxCommandContext* context = document->GetFxCommandContext();
    auto* filter = palette.findChild<QWidget*>("comboBox");
    auto* smartSelect = palette.findChild<QWidget*>("tbSmartSelect");
    struct Row {
        bool disabledOnCommand;
        bool enabledWhileRunning;
    };
    for (const Row& row : {Row{true, false}, Row{false, true}}) {
        palette.SetDisabledOnCommand(row.disabledOnCommand);
        // The token is pushed before the notification because the state is worked out later, when
        // the posted events run, and a running command is recognised by its token.
        context->PushCommandToken(CFxCommandToken());
        palette.commandWillStart(nullptr, nullptr);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(filter->isEnabled(), row.enabledWhileRunning) << row.disabledOnCommand;
        EXPECT_TRUE(smartSelect->isEnabled());
        // The command ends while its token is still on the stack; the idle prompt follows.
        palette.commandEnded(nullptr, nullptr);
        QCoreApplication::sendPostedEvents();
        // The end of the command alone does not bring the controls back: its token is still there,
        // so the state equals that of the running command in both rows.
        EXPECT_EQ(filter->isEnabled(), row.enabledWhileRunning) << row.disabledOnCommand;
        // The token has to go before the idle prompt is reported, or the prompt would still find a
        // command running.
        context->PopCommandToken();
        // The idle prompt reaches the palette through the drawing's user input.
        IdlePrompt(document);
        EXPECT_TRUE(filter->isEnabled());
    }
    // Activation updates the state too: no drawing, nothing to edit.
    services.documents.active = nullptr;
    // Activating no document takes effect directly, without a turn of the event loop, and also
    // ends the watch on the database.
    palette.DocumentActivated(nullptr);
    EXPECT_FALSE(filter->isEnabled());
    EXPECT_EQ(palette.GetWatchedDatabase(), nullptr);
}

// A script starts and ends many commands within one turn of the event loop: the palette takes
// the state once, when the loop turns, as the drawing is then.
TEST_F(PropertiesPaletteTest, CommandStateIsTakenOncePerTurnOfTheEventLoop) {
    struct EnabledChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            // Adds 1 for a change of the enabled state and 0 for other events. Returning false
            // lets every event go on to the filter.
            count += event->type() == QEvent::EnabledChange;
            return false;
        }
    } changes;
    auto* filter = palette.findChild<QWidget*>("comboBox");
    filter->installEventFilter(&changes);
    palette.SetDisabledOnCommand(true);
    CFxCommandContext* context = document->GetFxCommandContext();
    // A hundred complete commands give 300 notifications and end where they began, so they must
    // leave no trace.
    for (int i = 0; i < 100; ++i) {
        context->PushCommandToken(CFxCommandToken());
        palette.commandWillStart(nullptr, nullptr);
        palette.commandEnded(nullptr, nullptr);
        context->PopCommandToken();
        palette.BeginQuiescentState(document->GetFxUserIO());
    }
    // One more command is left running so that the final state differs from the first. Nothing
    // changes until the posted events run, and then there is a single change, from enabled to
    // disabled.
    context->PushCommandToken(CFxCommandToken());
    palette.commandWillStart(nullptr, nullptr);
    EXPECT_EQ(changes.count, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(filter->isEnabled());
    context->PopCommandToken();
    IdlePrompt(document);
    EXPECT_TRUE(filter->isEnabled());
    // The filter box outlives this local object, so the event filter is taken off first.
    filter->removeEventFilter(&changes);
}

TEST_F(PropertiesPaletteTest, ActivatingADrawingMovesTheWatchAndInvalidates) {
    EXPECT_EQ(palette.GetWatchedDatabase(), drawing.get());
    CFxDocumentImpl* other = NewDocument();
    CFxDatabaseImplPtr otherDrawing = NewDrawing();
    other->AttachDatabase(otherDrawing.get());
    // Made valid before the switch, so that the invalid state found afterwards is due to the
    // activation.
    palette.RefreshProperties();
    services.documents.active = other;
    palette.DocumentToBeDeactivated(document);
    palette.DocumentActivated(other);
    EXPECT_EQ(palette.GetWatchedDatabase(), otherDrawing.get());
    EXPECT_FALSE(palette.IsValid());
    // The second drawing is held by a local pointer, so the palette goes back to the fixture's
    // drawing before that pointer is released.
    services.documents.active = document;
    palette.DocumentActivated(document);
}

// The palette hears the idle prompt of the active drawing only, and leaves a drawing's input
// before the drawing goes; a drawing taken down without notice (the document manager going at
// shutdown) is not touched.
TEST_F(PropertiesPaletteTest, TheIdlePromptIsHeardFromTheActiveDrawingOnly) {
    EXPECT_EQ(palette.GetWatchedInput(), document->GetFxUserIO());
    EXPECT_TRUE(Hears(document));
    CFxDocumentImpl* other = NewDocument();
    services.documents.documents.push_back(other);
    // The former document is announced as deactivated before the new one is activated; afterwards
    // the palette must be registered with the new input and gone from the old.
    palette.DocumentToBeDeactivated(document);
    services.documents.active = other;
    palette.DocumentActivated(other);
    EXPECT_FALSE(Hears(document));
    EXPECT_TRUE(Hears(other));

    palette.SetDisabledOnCommand(true);
    // Greys the controls by hand, so finding the filter enabled again shows that the idle prompt
    // of the new document arrived.
    palette.SetEnabled(false);
    IdlePrompt(other);
    EXPECT_TRUE(palette.findChild<QWidget*>("comboBox")->isEnabled());

    // The palette must drop its registration at this notice, while the document's input still
    // exists, and keep no pointer to it.
    palette.DocumentToBeDestroyed(other);
    EXPECT_FALSE(Hears(other));
    EXPECT_EQ(palette.GetWatchedInput(), nullptr);

    services.documents.active = document;
    palette.DocumentActivated(document);
    // Emptying the list imitates a manager that is going away. Disconnect looks for the document
    // there and, not finding it, leaves its input alone, so the registration stays behind.
    services.documents.documents.clear();
    palette.Disconnect();
    EXPECT_TRUE(Hears(document)) << "a document the manager no longer lists";
    // Removes by hand what Disconnect left, so the input keeps no pointer to the palette; the
    // document is then listed again for TearDown.
    UserIO(document).RemoveInputContextReactor(PaletteReactor());
    services.documents.documents.push_back(document);
}

TEST_F(PropertiesPaletteTest, AMovedSelectedLineInvalidatesThePalette) {
    const OdDbObjectId line = Line();
    Select({line});
    palette.RefreshProperties();
    ASSERT_TRUE(palette.IsValid());
    // The line is open for writing just within this statement. The change reaches the palette
    // through its watch on the database, with no direct call from the test.
    OdDbLine::cast(line.safeOpenObject(OdDb::kForWrite))->setStartPoint(OdGePoint3d(1, 1, 0));
    EXPECT_FALSE(palette.IsValid());
}

TEST_F(PropertiesPaletteTest, ObjectChangesInvalidateByTheirRole) {
    const OdDbObjectId selected = Line();
    const OdDbObjectId other = Circle();
    palette.RefreshProperties();
    // With nothing selected the palette shows the active viewport, which is how the test learns
    // its id.
    const OdDbObjectId viewport = palette.ShownIds().at(0);
    OdDbEvalExprPtr node = OdDbEvalExpr::createObject();
    const OdDbObjectId expression =
        OdDbDictionary::cast(drawing->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite))
            ->setAt(OdString("NODE"), node);
    // Lets go of the new node so that the loop can open it again by its id.
    node.release();
    const OdDbObjectId layer =
        OdDbSymbolTable::cast(drawing->getLayerTableId().safeOpenObject())->getAt(OdString("0"));
    struct Row {
        const char* name;
        bool select;
        // Ids that replace the selection as the objects to watch. An empty list leaves the
        // selection in charge; with the circle listed, a change of the circle invalidates and one
        // of the selected line does not.
        std::vector<OdDbObjectId> watched;
        OdDbObjectId modified;
        bool invalidates;
    };
    const Row rows[] = {
        {"selected object", true, {}, selected, true},
        {"entity of the space, not selected", true, {}, other, false},
        {"the space's block record", true, {}, drawing->getModelSpaceId(), false},
        {"layer", true, {}, layer, true},
        {"shown viewport, nothing selected", false, {}, viewport, false},
        {"viewport with a selection", true, {}, viewport, false},
        {"watched object", true, {other}, other, true},
        {"selected but not watched", true, {other}, selected, false},
        {"expression node", true, {}, expression, false},
    };
    for (const Row& row : rows) {
        Set().Clear();
        if (row.select)
            Select({selected});
        // The override is emptied for the refresh and set again afterwards, so a row's list
        // affects just the decision about the change, not the fill before it.
        palette.SetIdsOverride({});
        palette.RefreshProperties();
        palette.SetIdsOverride(row.watched);
        ASSERT_TRUE(palette.IsValid()) << row.name;
        // Calls the reactor directly with an object opened for reading. Nothing is really
        // modified, so the outcome depends on the object's role alone.
        palette.objectModified(drawing.get(), row.modified.safeOpenObject().get());
        EXPECT_EQ(!palette.IsValid(), row.invalidates) << row.name;
    }
    // With no viewport shown (a line is), a change of the active viewport invalidates.
    Set().Clear();
    palette.SetIdsOverride({});
    palette.RefreshProperties();
    // Refreshing with the line selected makes the palette show the line. Clearing the set without
    // a refresh then leaves an empty selection and no viewport shown, the one state these rows do
    // not reach.
    Select({selected});
    palette.RefreshProperties();
    Set().Clear();
    palette.objectModified(drawing.get(), viewport.safeOpenObject().get());
    EXPECT_FALSE(palette.IsValid());
}

// A stream of changes invalidates the palette once per pacing interval: the first change at once,
// the next ones at the interval's end.
TEST_F(PropertiesPaletteTest, AStreamOfChangesInvalidatesAtAPacedRate) {
    qint64 now = 1000;
    // The clock reads a local variable that stays at 1000, so all the changes fall within one
    // interval however slowly the test runs. TearDown removes the clock, which refers to that
    // variable.
    FxPacedCall::SetClock([&now] { return now; });
    FxPacedCall::SetInterval(kPacing);
    const OdDbObjectId layer =
        OdDbSymbolTable::cast(drawing->getLayerTableId().safeOpenObject())->getAt(OdString("0"));
    palette.RefreshProperties();
    palette.objectModified(drawing.get(), layer.safeOpenObject().get());
    EXPECT_FALSE(palette.IsValid()) << "the first change";
    // Valid again, so that the next invalidation can be seen; the ten changes that follow come too
    // soon and are held back as one pending call.
    palette.RefreshProperties();
    for (int i = 0; i < 10; ++i)
        palette.objectModified(drawing.get(), layer.safeOpenObject().get());
    EXPECT_TRUE(palette.IsValid()) << "the next ones wait";
    // Runs the pending call at once, in place of waiting for the interval to pass.
    FxPacedCall::FlushAll();
    EXPECT_FALSE(palette.IsValid()) << "and invalidate once at the interval's end";
}

} // namespace
