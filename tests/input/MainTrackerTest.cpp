// The idle-state tracker: what each mouse and key event turns into (the command chains it sends,
// the view it zooms, the selection it clears), and the grips that follow the main selection set.
#include "FxRequestTestFixture.h"

#include "EditorReactorServices.h"

#include "CFxFileBuf.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxMainFrame.h"
#include "CFxMainSelectionSet.h"
#include "CFxMainTracker.h"
#include "CFxMouseWheelAccumulator.h"
#include "CFxStatusBar.h"
#include "CFxTrackerContext.h"
#include "CFxUI.h"
#include "CFxView.h"
#include "FxGeometryDragFormat.h"
#include "FxMouseHook.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"

#include <QCoreApplication>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>

using namespace fxinputtest;

namespace {

// An input event as the render library would report it.
class Event : public CFxHitTestInfo {
public:
    // The default pixel 40,30 lies well off the centre of the 200 by 100 view that SetUp makes, so
    // a zoom about the centre would visibly move the point under the cursor.
    explicit Event(CFxDocument* document, EventKind kind = kPointerEvent) {
        m_document = document;
        m_kind = kind;
        m_x = 40;
        m_y = 30;
    }
    // The setters return the event itself, so calls can be chained, as in New().Press(L).Shift().
    // The result must be copied into a named Event in the same statement, because the temporary it
    // refers to dies at the end of it. A press also adds the button to the held mask, and Release
    // takes it out again.
    Event& Press(Button b) { return m_pressed = b, m_held |= b, *this; }
    Event& Release(Button b) { return m_released = b, m_held &= ~b, *this; }
    Event& DoubleClick(Button b) { return m_doubleClicked = b, *this; }
    // Unlike Press, this replaces the whole held mask and turns the event into a continuous one,
    // which is the kind the tracker gets while a button stays down.
    Event& Hold(Button b) { return m_kind = kContinuousEvent, m_held = b, *this; }
    Event& Shift() { return m_shift = true, *this; }
    Event& Ctrl() { return m_ctrl = true, *this; }
    Event& Escape() { return m_kind = kKeyEvent, m_cancelKey = true, *this; }
    Event& Wheel(int delta) { return m_kind = kWheelEvent, m_wheelDelta = delta, *this; }
};

// Stands in for the render library's side of an update. The view under the cursor falls back to
// the current view, so a test sets viewAt just when the two must differ.
class Context : public CFxTrackerContext {
public:
    CFxView* GetView() const override { return view; }
    CFxView* GetViewAt(int, int) const override { return viewAt ? viewAt : view; }
    CFxInputPointManager* GetInputPointManager() const override { return manager; }
    QPainter* GetPainter() const override { return nullptr; }
    void DrawDrawable(const OdGiDrawable*, bool, bool) override {}
    CFxView* view = nullptr;
    CFxView* viewAt = nullptr;
    CFxInputPointManager* manager = nullptr;
};

// Records what the tracker asks of the customization model.
class RecordingUI : public CFxUI {
public:
    CFxUIMenuItem* GetPopMenu(int) override { return nullptr; }
    void SetPopMenu(int, CFxUIMenuItem*) override {}
    CFxUIGroupIterator* GetGroups() override { return nullptr; }
    // With menuShown left false the tracker goes on to the button action, which is why the
    // right-click cases expect "menu" followed by "button 2 0".
    bool ShowContextMenu() override {
        calls.push_back("menu");
        return menuShown;
    }
    // The text holds the button and then the modifier, so a middle press with Shift reads "button
    // 3 1" and a right press with Ctrl reads "button 2 2".
    void RunMouseButtonAction(int button, int modifier) override {
        calls.push_back("button " + std::to_string(button) + " " + std::to_string(modifier));
    }
    void RunDoubleClickAction() override { calls.push_back("double-click"); }
    std::vector<std::string> calls;
    bool menuShown = false;
};

// Records the chains sent to the run-command entry as text: strings in quotes, points as x,y,z.
class RunServices : public PrintingServices {
public:
    // Walks the linked chain to its end and writes one token per item. A selection at 1,2,0
    // becomes "._MAINSELECT " in quotes, then 1,2,0, then END. The trailing space inside the
    // quotes is part of the command string, so the tests compare it too.
    OdResBufPtr RunCommandChain(const CFxExpressionParserData* options, OdResBufPtr chain) override {
        std::ostringstream text;
        for (OdResBufPtr item = chain; !item.isNull(); item = item->next()) {
            switch (item->restype()) {
            case OdResBuf::kRtString:
                text << '"' << item->getString().toUtf8() << "\" ";
                break;
            case OdResBuf::kRtPoint3d: {
                const OdGePoint3d p = item->getPoint3d();
                text << p.x << ',' << p.y << ',' << p.z << ' ';
                break;
            }
            case OdResBuf::kRtCancel:
                text << "RTCAN ";
                break;
            case OdResBuf::kRtInt32:
                text << '#' << item->getInt32() << ' ';
                break;
            case OdResBuf::kRtNone:
                text << "END";
                break;
            default:
                // A type the switch does not know is written as its number, so an unexpected item
                // changes the text and fails the comparison instead of vanishing.
                text << item->restype() << ' ';
            }
        }
        chains.push_back(text.str());
        // One entry is added per chain, true just when options were passed and both flags are set.
        // A null options pointer counts as false.
        viewOptions.push_back(options && options->Get(CFxExpressionParserData::kSmartViewModification) &&
                              options->Get(CFxExpressionParserData::kDisableHistory));
        // Runs while the tracker is still inside its call, so a test can change the selection here
        // as the command itself would, before the tracker carries on with the press.
        if (onRun)
            onRun();
        return OdResBufPtr();
    }
    CFxUI* GetUI() override { return &ui; }
    std::vector<std::string> chains;
    std::vector<bool> viewOptions;
    std::function<void()> onRun;
    RecordingUI ui;
};

// Gives the tracker a real main selection set, while the two flags let a test pretend that a
// selection request or a command is running without starting one.
class TrackerDocument : public DrawingDocument {
public:
    explicit TrackerDocument(CFxDatabase* db) : DrawingDocument(db), set(this) {}
    CFxSelectionSet* GetFxSelectionSet() override { return &set; }
    bool IsEntitySelectionActive() override { return selecting; }
    bool IsCommandActive() override { return commandActive; }
    CFxMainSelectionSet set;
    bool selecting = false;
    bool commandActive = false;
};

// Wires a real database, a document and a view to one tracker. A test shapes an event, passes it
// to Send, and then reads what the recorders in services noted or what changed in the set, the
// grips or the view.
class MainTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFxSystemServices(&services);
        OdDbDatabasePtr made = host.createDatabase();
        // The local smart pointer ends with SetUp, so db is what keeps the database for the rest
        // of the test.
        db = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
        document = std::make_unique<TrackerDocument>(db.get());
        services.manager.documents = {document.get()};
        services.manager.active = document.get();
        // 200 by 100 pixels show a field of 20 by 10 units, so one unit is 10 pixels and the world
        // origin sits at the centre of the screen. The expected field heights and grip cells rest
        // on these numbers.
        view.SetScreenRect(QRect(0, 0, 200, 100));
        view.SetCamera(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 20, 10);
        document->activeView = &view;
        context.view = &view;
        context.manager = &Manager();
        // The accumulator is one object for the whole process, so part of a notch left by an
        // earlier test would otherwise count towards the first wheel event of this one.
        CFxMouseWheelAccumulator::instance()->setAccumulatedDelta(0, CFxMouseWheelAccumulator::eDrawingView);
    }
    void TearDown() override {
        // The document goes first, while the services and its database are still there. Clearing
        // the global pointer afterwards keeps it from outliving the services member it points to.
        document.reset();
        SetFxSystemServices(nullptr);
    }
    CFxInputPointManagerImpl& Manager() {
        // The cast is unchecked and relies on the document's io handing out this implementation
        // class. The tests need it to reach the grips and the pending flag.
        return *static_cast<CFxInputPointManagerImpl*>(document->io.GetInputPointManager());
    }
    // Returns the id of a line added to model space. The line and the block are held by local
    // smart pointers, so both are closed on return and the tracker or a test can open the line
    // again.
    OdDbObjectId AddLine(const OdGePoint3d& a, const OdGePoint3d& b) {
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(a);
        line->setEndPoint(b);
        return space->appendOdDbEntity(line);
    }
    // The event is taken by reference because the tracker marks it as acknowledged, which a test
    // may check afterwards.
    void Send(Event& event) { tracker.Update(&context, &event); }
    Event New(CFxHitTestInfo::EventKind kind = CFxHitTestInfo::kPointerEvent) {
        return Event(document.get(), kind);
    }
    // Every chain is followed by a bar, so a single comparison checks the text, the number and the
    // order of the chains. An empty result means that no command was sent.
    std::string Chains() const {
        std::string all;
        for (const std::string& chain : services.chains)
            all += chain + "|";
        return all;
    }

    // Members are destroyed in reverse order, so the tracker, document and database go before the
    // services and the host they were made with. Keep the host first when adding members.
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    RunServices services;
    CFxDatabaseImplPtr db;
    std::unique_ptr<TrackerDocument> document;
    CFxView view;
    Context context;
    CFxMainTracker tracker{nullptr};
};

const auto L = CFxHitTestInfo::kLeftButton;
const auto R = CFxHitTestInfo::kRightButton;
const auto M = CFxHitTestInfo::kMiddleButton;

} // namespace

TEST(MainTrackerWheel, NotchesAccumulateAndEachZoomsByTheFactor) {
    struct Case {
        const char* name;
        std::vector<int> deltas;
        int zoomFactor;
        bool reversed;
        double lastFactor;
    };
    // At factor 60 one notch of 120 gives 1.25, two give 1.25 * 1.25 = 1.5625, and one back gives
    // 1 / 1.25 = 0.8. In the last case 60 and -60 cancel to nothing, so the 120 that follows is
    // exactly one step.
    const Case cases[] = {
        {"half a notch only accumulates", {60}, 60, false, 1.0},
        {"two halves make one step", {60, 60}, 60, false, 1.25},
        {"four notches at once", {240}, 60, false, 1.5625},
        {"a notch back zooms out", {-120}, 60, false, 0.8},
        {"ZOOMWHEEL 1 reverses", {120}, 60, true, 0.8},
        {"a weaker ZOOMFACTOR", {120}, 30, false, 1.0 / 0.9},
        {"a remainder turned back is used up", {60, -60, 120}, 60, false, 1.25},
    };
    for (const Case& c : cases) {
        // Without this reset the 60 left by the first case would complete a notch on the first
        // delta of the second, whose last delta would then return 1.0 instead of 1.25.
        CFxMouseWheelAccumulator::instance()->setAccumulatedDelta(0, CFxMouseWheelAccumulator::eDrawingView);
        double factor = 0;
        // The result of the last delta is the one compared, so the earlier deltas matter through
        // what they leave in the accumulator.
        for (int delta : c.deltas)
            factor = CFxMainTracker::WheelZoomFactor(delta, c.zoomFactor, c.reversed);
        EXPECT_NEAR(factor, c.lastFactor, 1e-12) << c.name;
    }
}

TEST_F(MainTrackerTest, WheelZoomKeepsThePointUnderTheCursorAndGroupsUndoOnlyAtTheIdlePrompt) {
    host.setZOOMFACTOR(60);
    // Taken before the zoom, to be compared with what the same pixel shows afterwards.
    const OdGePoint3d under = view.ScreenToWorld(40, 30);
    Event wheel = New().Wheel(120);
    Send(wheel);
    // One notch forward shrinks the field from 10 to 10 / 1.25 = 8 units, and the notch back below
    // restores it to 10.
    EXPECT_NEAR(view.GetFieldHeight(), 10 / 1.25, 1e-9);
    EXPECT_LT(view.ScreenToWorld(40, 30).distanceTo(under), 1e-9);
    EXPECT_FALSE(view.IsInteractive());
    EXPECT_EQ(db->GetLastUndoCommandName(), CFxString(u"INTELLIZOOM"));

    // A record with another name plus the command flag imitates a wheel turn inside LINE. If the
    // tracker opened its own undo group now, the last name would turn into INTELLIZOOM and the
    // running command's undo would be split.
    db->StartUndoRecord(CFxString(u"LINE"));
    document->commandActive = true;
    Event back = New().Wheel(-120);
    Send(back);
    EXPECT_NEAR(view.GetFieldHeight(), 10.0, 1e-9);
    EXPECT_EQ(db->GetLastUndoCommandName(), CFxString(u"LINE")) << "no undo group inside a command";
}

TEST_F(MainTrackerTest, LeftPressSelectsAtTheCursorWithShiftToggling) {
    // The chain carries this point and not one worked out from the event's pixel 40,30, so the
    // expected text shows where the tracker takes its coordinates from.
    Manager().SetPrimaryPoint(OdGePoint3d(1, 2, 0), false);
    Event press = New().Press(L);
    Send(press);
    EXPECT_EQ(Chains(), "\"._MAINSELECT \" 1,2,0 END|");
    EXPECT_TRUE(press.IsAcknowledged());
    EXPECT_FALSE(document->set.IsToggleMode());

    Event shifted = New().Press(L).Shift();
    Send(shifted);
    EXPECT_TRUE(document->set.IsToggleMode());
    // The same Shift press that switched toggling on a moment ago must leave it off once the set
    // is in remove mode, since the user has already said what a pick should do.
    document->set.SetRemoveMode(true);
    Send(shifted);
    EXPECT_FALSE(document->set.IsToggleMode()) << "remove mode keeps its own mode";

    // Three presses follow, each blocked by one condition alone: Ctrl held, a pending request, no
    // active document. The pending flag is lowered before the third so that it cannot hide the
    // last condition. One check covers them, as any chain sent would show up in the text.
    services.chains.clear();
    Event ctrl = New().Press(L).Ctrl();
    Send(ctrl);
    Manager().SetPending(true);
    Send(press);
    Manager().SetPending(false);
    services.manager.active = nullptr;
    Send(press);
    EXPECT_EQ(Chains(), "") << "Ctrl, a waiting request, or a document that is not active";
}

TEST_F(MainTrackerTest, LeftPressOnAHotGripStretchesItUnlessShiftIsHeld) {
    const OdDbObjectId line = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
    document->set.Append(line, true);
    const OdGePoint3d grip(4, 0, 0);
    // Makes the line's end the hot grip. The primary point is not set in this test, so the 4,0,0
    // in the expected chain can come from the grip alone.
    Manager().SetGripPoint(&grip);
    Event shifted = New().Press(L).Shift();
    Send(shifted);
    // With Shift the press sends neither the stretch nor an ordinary selection, even though the
    // grip is hot.
    EXPECT_EQ(Chains(), "");
    Event press = New().Press(L);
    Send(press);
    EXPECT_EQ(Chains(), "\"._SNAPGRIP \" 4,0,0 END|");
}

TEST_F(MainTrackerTest, EscapeCancelsAndClearsTheSelectionUnlessASelectionRequestRuns) {
    const OdDbObjectId line = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
    document->set.Append(line, true);
    // While a selection request runs, Escape still sends its cancel chain but leaves the set
    // alone, as the request owns the picking. That is why two cancels are expected at the end but
    // only the second Escape empties the set and its grips.
    document->selecting = true;
    Event escape = New().Escape();
    Send(escape);
    EXPECT_EQ(document->set.GetCount(), 1u);
    document->selecting = false;
    Send(escape);
    EXPECT_EQ(document->set.GetCount(), 0u);
    EXPECT_TRUE(Manager().GetGripPointsImpl()->GetGrips().empty());
    EXPECT_EQ(Chains(), "RTCAN END|RTCAN END|");
}

TEST_F(MainTrackerTest, MiddleAndRightButtonsFollowTheirSettings) {
    // Each case sets both variables, sends its events in order and names the command chains and
    // the customization calls expected. Leaving one of the two lists empty asserts that nothing
    // went that way.
    struct Case {
        const char* name;
        int mbuttonpan, shortcutmenu;
        std::vector<Event> events;
        const char* chains;
        std::vector<std::string> ui;
    };
    const Event middle = New().Press(M), right = New().Press(R), release = New().Release(R);
    // A plain right click is decided on the release, so the cases send press and release together.
    // With 16 set, a short click sends a space as Enter, while a hold brings the menu and uses up
    // the release. 48 is 16 + 32, and the 32 silences the click. Ctrl-right acts on the press, so
    // its release must add nothing.
    const Case cases[] = {
        {"middle pans", 1, 11, {middle}, "\"'._PAN\" END|", {}},
        {"middle without pan runs its action", 0, 11, {middle}, "", {"button 3 0"}},
        {"shift-middle runs its action", 1, 11, {Event(middle).Shift()}, "", {"button 3 1"}},
        {"middle double-click fits", 1, 11, {New().DoubleClick(M)}, "\"'._ZOOM\" \"_FIT\" END|", {}},
        {"right click without a menu", 1, 11, {right, release}, "", {"menu", "button 2 0"}},
        {"SHORTCUTMENU 16 is Enter", 1, 16, {right, release}, "\" \" END|", {}},
        {"SHORTCUTMENU 32 leaves it", 1, 48, {right, release}, "", {}},
        {"ctrl-right acts on the press only", 1, 16, {Event(right).Ctrl(), release}, "", {"button 2 2"}},
        {"a hold acts and the release does nothing",
         1,
         16,
         {right, New().Hold(R), release},
         "",
         {"menu", "button 2 0"}},
    };
    for (const Case& c : cases) {
        host.setMBUTTONPAN(short(c.mbuttonpan));
        host.setSHORTCUTMENU(short(c.shortcutmenu));
        // The three recorders are emptied together, since the checks below take their whole
        // content as the result of this one case.
        services.chains.clear();
        services.viewOptions.clear();
        services.ui.calls.clear();
        // Sent as copies, because the cases are const and the tracker changes the event it is
        // given.
        for (Event event : c.events)
            Send(event);
        EXPECT_EQ(Chains(), c.chains) << c.name;
        EXPECT_EQ(services.ui.calls, c.ui) << c.name;
        // Index 0 of the expected text is the opening quote, so index 1 is an apostrophe just for
        // the transparent commands, which must run with both view options set. The Enter chain has
        // a space there and expects false. A case without chains has no entries here, so its empty
        // text is not indexed.
        for (bool viewOptions : services.viewOptions)
            EXPECT_EQ(viewOptions, c.chains[1] == '\'') << c.name;
    }
}

TEST_F(MainTrackerTest, GripsFollowTheMainSelectionAndAHotGripLeavesWithItsObject) {
    const OdDbObjectId line = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
    document->set.Append(line, true);
    document->set.OnSelectionEnded();
    // A line has three grips: its two ends and its middle. This is an ASSERT because back() below
    // needs a grip to exist.
    ASSERT_EQ(Manager().GetGripPointsImpl()->GetGrips().size(), 3u);
    const OdGePoint3d end(4, 0, 0);
    Manager().SetGripPoint(&end);
    {
        // The inner block closes the line before the set is told of the change, so that the grips
        // can open it and read the new end.
        OdDbLinePtr open = OdDbLine::cast(line.openObject(OdDb::kForWrite));
        open->setEndPoint(OdGePoint3d(8, 0, 0));
    }
    document->set.OnObjectModified(line);
    EXPECT_EQ(Manager().GetGripPointsImpl()->GetGrips().back().point, OdGePoint3d(8, 0, 0));
    // Removing the object must also drop the hot grip. Otherwise the next left press would stretch
    // a point whose object is no longer selected.
    document->set.Remove(line);
    OdGePoint3d hot;
    EXPECT_FALSE(Manager().GetGripPoint(hot));
    EXPECT_TRUE(Manager().GetGripPointsImpl()->GetGrips().empty());
}

namespace {

// Counts what a preview draws.
class DrawingContext : public Context {
public:
    // A draw for all views counts 1 and any other counts 100, so an expected 2 means two draws
    // with the right flag, while one wrong flag pushes the count to 100 or more.
    void DrawDrawable(const OdGiDrawable*, bool allViews, bool) override { drawn += allViews ? 1 : 100; }
    int drawn = 0;
};

// Geometry dragged over the view.
class DragEvent : public Event {
public:
    DragEvent(CFxDocument* document, const FxGeometryDragData& data) : Event(document, kDragEvent) {
        m_dragData = data;
    }
};

} // namespace

TEST(GeometryDragFormat, WritesTheObjectsAndBasePointInTheStreamFormatOfPeers) {
    // The address is made up and serves as a plain number. Its eight bytes all differ, so swapped
    // or missing bytes would show.
    const std::vector<OdDbObjectId> ids = {OdDbObjectId(reinterpret_cast<OdDbStub*>(0x1122334455667788ull))};
    std::unique_ptr<QMimeData> data(FxMakeGeometryDragData(
        "/tmp/AbC123.dwg", reinterpret_cast<const void*>(0xFFFF0000ABCDull), ids, OdGePoint3d(1.5, -2, 0)));
    EXPECT_EQ(data->text(), "._DROPGEOMETRY");
    EXPECT_EQ(data->urls().value(0).toLocalFile(), "/tmp/AbC123.dwg");
    // The database address travels as unsigned decimal text. It needs more than 32 bits: cut to 32
    // it would read back as 0xABCD.
    EXPECT_EQ(data->data("DATABASE"), QByteArray::number(0xFFFF0000ABCDull))
        << "all 64 bits, not sign-extended";
    // The id's eight bytes stand at the end with the most significant first, whatever the byte
    // order of the machine.
    EXPECT_EQ(data->data("ENTITIES").toHex(), QByteArray("00000001"
                                                         "00000005"
                                                         "00"
                                                         "1122334455667788"));
    EXPECT_EQ(data->data("BASE_POINT").toHex(), QByteArray("00000003"
                                                           "3ff8000000000000"
                                                           "c000000000000000"
                                                           "0000000000000000"));

    FxGeometryDragData read;
    ASSERT_TRUE(CFxHitTestInfoImpl::ReadDragData(data.get(), read));
    EXPECT_TRUE(read.fromThisProcess);
    EXPECT_EQ(read.sourceDatabase, 0xFFFF0000ABCDull);
    EXPECT_EQ(read.objectIds, std::vector<std::uint64_t>{0x1122334455667788ull});
    // With a foreign process number the data still reads as valid, but the flag turns false, which
    // tells the tracker to leave the addresses alone.
    data->setData("PROCESS_ID", QByteArray::number(QCoreApplication::applicationPid() + 1));
    ASSERT_TRUE(CFxHitTestInfoImpl::ReadDragData(data.get(), read));
    EXPECT_FALSE(read.fromThisProcess) << "another process's addresses name nothing here";
}

TEST(GeometryDragFormat, TemporaryDrawingsAreMadeInTheFolderAndRemovedAtTheEnd) {
    QTemporaryDir folder;
    // A folder that does not exist gives an empty name, which is how the caller learns that no
    // drawing can be made.
    EXPECT_TRUE(CFxMainTracker::MakeTemporaryDrawingName(folder.filePath("missing")).isEmpty());
    const QString name = CFxMainTracker::MakeTemporaryDrawingName(folder.path());
    EXPECT_TRUE(name.startsWith(folder.path()) && name.endsWith(".dwg")) << name.toStdString();
    // The file is already on disk when the name is returned, and its name is remembered so that
    // the removal below can delete it.
    EXPECT_TRUE(QFile::exists(name));
    CFxMainTracker::RemoveTemporaryDrawings();
    EXPECT_FALSE(QFile::exists(name));
}

TEST_F(MainTrackerTest, APreviewShowsThisDrawingsObjectsOrTheDragFileButNotAnotherOpenDrawings) {
    const OdDbObjectId a = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
    const OdDbObjectId b = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 4, 0));
    QTemporaryDir folder;
    const QString file = folder.filePath("drag.dwg");
    {
        // Copies both lines into a drawing of their own and writes it to disk. The stream is
        // closed before the tracker has to read the file.
        OdDbObjectIdArray both;
        both.push_back(a);
        both.push_back(b);
        OdDbDatabasePtr out = db->wblock(both, OdGePoint3d::kOrigin);
        OdStaticRxObject<CFxFileBuf> stream;
        ASSERT_TRUE(stream.open(CFxString(file).toOdString(), Oda::kFileWrite, Oda::kShareDenyNo,
                                Oda::kCreateAlways));
        out->writeFile(&stream, OdDb::kDwg, OdDb::vAC24, false, 16);
        stream.close();
    }
    OdDbDatabasePtr other = host.createDatabase();
    TrackerDocument otherDocument(static_cast<CFxDatabase*>(other.get()));

    struct Case {
        const char* name;
        bool fromThisProcess;
        const void* source;
        std::vector<OdDbObjectId> ids;
        QString file;
        int drawn;
    };
    // The third case passes this database's address and one id, yet expects 2: with the process
    // flag false the address is ignored and the two lines of the file are drawn. The fourth runs
    // after that file was loaded, so it also shows that the kept drawing does not answer for
    // another file name.
    const Case cases[] = {
        {"this drawing's objects", true, db.get(), {a}, QString(), 1},
        {"another open drawing of this process", true, other.get(), {a, b}, file, 0},
        {"another process: the file", false, db.get(), {a}, file, 2},
        {"another process without a readable file", false, db.get(), {a}, folder.filePath("none.dwg"), 0},
    };
    // Both documents are listed as open, so the tracker can recognise the second case's source as
    // another open drawing and show nothing, although a readable file is given.
    services.manager.documents = {document.get(), &otherDocument};
    for (const Case& c : cases) {
        FxGeometryDragData data;
        data.fromThisProcess = c.fromThisProcess;
        data.sourceDatabase = FxDragAddress(c.source);
        for (const OdDbObjectId& id : c.ids)
            data.objectIds.push_back(FxDragAddress(id.stub()));
        data.fileName = CFxString(c.file);
        DragEvent drag(document.get(), data);
        // A fresh context per case starts its count from zero.
        DrawingContext drawing;
        drawing.view = &view;
        tracker.DrawDDTracker(&drawing, &drag);
        EXPECT_EQ(drawing.drawn, c.drawn) << c.name;
    }
    CFxMainTracker::RemoveTemporaryDrawings();
}

// The drawing of a previewed drag file is kept for the drag and let go when the drag files are
// removed; the removal is safe at any point of the process's end, also from a static destructor
// made before the first preview (it once freed the kept file name a second time there).
TEST_F(MainTrackerTest, ADragFilesDrawingIsKeptUntilTheDragFilesAreRemovedEvenAtExit) {
    QTemporaryDir folder;
    const QString file = folder.filePath("drag.dwg");
    // Adds new lines to the test's database but exports just those, replacing the file. After
    // write(1) the file therefore holds one line, not three.
    const auto write = [&](int lines) {
        OdDbObjectIdArray ids;
        for (int i = 0; i < lines; ++i)
            ids.push_back(AddLine(OdGePoint3d(i, 0, 0), OdGePoint3d(i, 4, 0)));
        OdDbDatabasePtr out = db->wblock(ids, OdGePoint3d::kOrigin);
        OdStaticRxObject<CFxFileBuf> stream;
        ASSERT_TRUE(stream.open(CFxString(file).toOdString(), Oda::kFileWrite, Oda::kShareDenyNo,
                                Oda::kCreateAlways));
        out->writeFile(&stream, OdDb::kDwg, OdDb::vAC24, false, 16);
        stream.close();
    };
    FxGeometryDragData data; // dragged from another process
    data.sourceDatabase = 1;
    data.fileName = CFxString(file);
    const auto preview = [&] {
        DragEvent drag(document.get(), data);
        DrawingContext drawing;
        drawing.view = &view;
        tracker.DrawDDTracker(&drawing, &drag);
        return drawing.drawn;
    };
    write(2);
    EXPECT_EQ(preview(), 2);
    write(1);
    // The file on disk now holds one line, so a count of 2 proves that the tracker used the
    // drawing it kept and did not read the file again.
    EXPECT_EQ(preview(), 2) << "the drag's drawing is read once";
    CFxMainTracker::RemoveTemporaryDrawings();
    EXPECT_EQ(preview(), 1) << "the removal lets go of the drawing";

    // The block runs in a child process. It first lets go of the kept drawing so that preview()
    // loads one afresh, then std::exit runs the static destructors while that drawing is still
    // held. A crash in them would spoil the expected exit code 0.
    EXPECT_EXIT(
        {
            CFxMainTracker::RemoveTemporaryDrawings();
            struct RemovesAtExit {
                ~RemovesAtExit() { CFxMainTracker::RemoveTemporaryDrawings(); }
            };
            static RemovesAtExit early;
            preview();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // What the child let go of does not change this process, which still keeps the drawing from
    // its own last preview.
    CFxMainTracker::RemoveTemporaryDrawings();
}

TEST_F(MainTrackerTest, AHoldOnTheSelectionDragsItOutUnlessThePressJustSelectedIt) {
    const OdDbObjectId line = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
    std::vector<FxGeometryDragData> drags;
    std::vector<QString> files;
    // Takes the place of running the drag, so no real mouse is needed. The function captures
    // locals of this test by reference and therefore has to be taken out again before the test
    // returns.
    CFxMainTracker::SetDragRunner([&](QDrag& drag) {
        FxGeometryDragData data;
        EXPECT_TRUE(CFxHitTestInfoImpl::ReadDragData(drag.mimeData(), data));
        drags.push_back(data);
        files.push_back(drag.mimeData()->urls().value(0).toLocalFile());
    });
    // This is the point the drag later reports as its base point, 2,1,0.
    Manager().GetHitTestInfoImpl()->SetContinuousEventPoint(OdGePoint3d(2, 1, 0));
    // Imitates the selection command: the line joins the set during the press itself. The tracker
    // must notice that this press did the selecting and not start a drag on the hold that follows.
    services.onRun = [&] { document->set.Append(line, true); };
    Event press = New().Press(L), hold = New().Hold(L);
    Send(press);
    Send(hold);
    EXPECT_TRUE(drags.empty()) << "the press selected the line";

    services.onRun = nullptr;
    // The line is already selected when this press comes, so the next free hold may drag it.
    Send(press);
    // The hold during the pending request is ignored but does not spoil the press: once the flag
    // is lowered, the same hold starts the drag without a new press.
    Manager().SetPending(true);
    Send(hold);
    Manager().SetPending(false);
    EXPECT_TRUE(drags.empty()) << "a waiting request keeps the button";
    Send(hold);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_TRUE(drags[0].fromThisProcess);
    EXPECT_EQ(drags[0].sourceDatabase, FxDragAddress(db.get()));
    EXPECT_EQ(drags[0].objectIds, std::vector<std::uint64_t>{FxDragAddress(line.stub())});
    EXPECT_EQ(drags[0].basePoint, OdGePoint3d(2, 1, 0));
    // Checked before the cleanup below, which deletes the file.
    EXPECT_GT(QFileInfo(files[0]).size(), 0) << "the objects are in the drag's drawing file";

    const OdGePoint3d grip(4, 0, 0);
    Manager().SetGripPoint(&grip);
    Send(hold);
    EXPECT_EQ(drags.size(), 1u) << "a hot grip is held, not the selection";
    CFxMainTracker::SetDragRunner(nullptr);
    CFxMainTracker::RemoveTemporaryDrawings();
    EXPECT_FALSE(QFile::exists(files[0]));
}

// Declared by hand to match the definition. C linkage carries no parameter types, so the linker
// would not notice if the two drifted apart.
extern "C" int FxModuleDroppedObjects(OdEdCommandContext* context, const OdString& address,
                                      OdDbObjectIdArray* ids);

// A move drag dropped into its own drawing erases the originals: the drop's command finds them
// through the address of the drop in progress, and only through that.
TEST_F(MainTrackerTest, ADropsCommandFindsTheDraggedObjectsOnlyThroughTheDropInProgress) {
    const OdDbObjectId line = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
    std::unique_ptr<QMimeData> data(FxMakeGeometryDragData("/tmp/x.dwg", db.get(), {line}, OdGePoint3d()));
    // The command receives the address as text with a leading space, as it would arrive on a
    // command line.
    const OdString address =
        CFxString(QString::asprintf(" %p", static_cast<const void*>(data.get()))).toOdString();
    OdDbObjectIdArray ids;
    // Finding nothing still returns the normal code, so a caller has to look at the array to learn
    // whether there are objects.
    EXPECT_EQ(FxModuleDroppedObjects(nullptr, address, &ids), kRTNORM);
    EXPECT_TRUE(ids.isEmpty()) << "no drop in progress";
    FxSetDropInProgress(data.get());
    FxModuleDroppedObjects(nullptr, OdString(" 0x1234"), &ids);
    EXPECT_TRUE(ids.isEmpty()) << "another address";
    FxModuleDroppedObjects(nullptr, address, &ids);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], line);
    // The address still matches the drop in progress, but the data now names another process. The
    // array held one id from the call before, so its being empty afterwards also shows that the
    // function clears old results.
    data->setData("PROCESS_ID", "1");
    FxModuleDroppedObjects(nullptr, address, &ids);
    EXPECT_TRUE(ids.isEmpty()) << "another process's drag";
    // The global pointer must be cleared before data is destroyed at the end of the test, or it
    // would point to freed memory.
    FxSetDropInProgress(nullptr);
}

namespace {

// Records the coordinates shown.
class CoordinatesBar : public CFxStatusBar {
public:
    void StartProgress(const CFxString&) override {}
    void StopProgress() override {}
    void SetProgress(double) override {}
    CFxString GetText(bool) override { return CFxString(); }
    void SetText(const CFxString&, bool) override {}
    // Writes x and y and leaves out z. A relative point reads "3,4 relative to 1,1". A reference
    // passed without the relative flag would run into the point as "3,41,1" and so fail the
    // comparison.
    void ShowCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* reference) override {
        std::ostringstream text;
        text << point.x << ',' << point.y << (relative ? " relative to " : "");
        if (reference)
            text << reference->x << ',' << reference->y;
        shown.push_back(text.str());
    }
    std::vector<std::string> shown;
};

class BarFrame : public CFxMainFrame {
public:
    CFxStatusBar* GetFxStatusBar() override { return &bar; }
    QMainWindow* GetMainWindow() override { return nullptr; }
    // A count rather than a flag lets a test set it to zero and see whether one particular change
    // asked for a refresh.
    void InvalidateProperties() override { ++propertiesInvalidated; }
    CoordinatesBar bar;
    int propertiesInvalidated = 0;
};

// Adds a main frame to the recording services. A test that installs it must list its document and
// make it active again, since this object has a document manager of its own.
class FramedServices : public RunServices {
public:
    CFxMainFrame* GetMainFrame() override { return &frame; }
    BarFrame frame;
};

// A pointer event that asks for the coordinates display.
class Refresh : public Event {
public:
    // The held mask is set directly, without a press, so the event asks for the display and does
    // not also look like a click.
    Refresh(CFxDocument* document, bool leftHeld) : Event(document) {
        m_coordinatesRefresh = true;
        m_held = leftHeld ? kLeftButton : 0;
    }
};

} // namespace

TEST_F(MainTrackerTest, TheCoordinatesFollowCOORDS) {
    FramedServices framed;
    framed.manager.documents = {document.get()};
    framed.manager.active = document.get();
    SetFxSystemServices(&framed);
    Manager().SetPrimaryPoint(OdGePoint3d(3, 4, 0), false);
    struct Case {
        int coords;
        bool leftHeld, basePoint;
        std::vector<std::string> shown;
    };
    // At 0 the display moves just while the left button is down. At 1 and 2 it follows the
    // pointer, and 2 gives the point relative to the base point once there is one, falling back to
    // the plain point without it.
    const Case cases[] = {
        {0, false, false, {}},
        {0, true, false, {"3,4"}},
        {1, false, false, {"3,4"}},
        {2, false, false, {"3,4"}},
        {2, false, true, {"3,4 relative to 1,1"}},
    };
    const OdGePoint3d base(1, 1, 0);
    for (const Case& c : cases) {
        host.setCOORDS(short(c.coords));
        Manager().SetBasePoint(c.basePoint ? &base : nullptr);
        framed.frame.bar.shown.clear();
        Refresh event(document.get(), c.leftHeld);
        tracker.DrawTracker(&context, &event);
        EXPECT_EQ(framed.frame.bar.shown, c.shown) << "COORDS " << c.coords;
    }
    Manager().SetBasePoint(nullptr);
    // The global pointer must leave framed before that local is destroyed, and TearDown still
    // needs the fixture's services for letting the document go.
    SetFxSystemServices(&services);
}

TEST_F(MainTrackerTest, APressInAnotherModelViewportOnlyMakesItCurrent) {
    CFxView other;
    other.SetViewportNumber(3);
    // From here the view under the cursor differs from the current one, which marks the press as
    // meant for another viewport.
    context.viewAt = &other;
    Event press = New().Press(L);
    Send(press);
    EXPECT_EQ(Chains(), "") << "no selection";
    // With the override gone the same press selects as usual, at 0,0,0 because no primary point
    // was set.
    context.viewAt = nullptr;
    Send(press);
    EXPECT_EQ(Chains(), "\"._MAINSELECT \" 0,0,0 END|");
}

namespace {
// A profile whose temporary folder is missing.
class MissingTempProfile : public MenuFileProfile {
public:
    CFxString GetTempPath() const override { return CFxString("/no/such/folder/"); }
};

// Hands out the profile with the missing folder, so that making the drag's drawing fails by the
// route a drag really takes.
class ProfileServices : public RunServices {
public:
    CFxProfileManager* GetProfileManager() override { return &profile; }
    MissingTempProfile profile;
};
} // namespace

TEST_F(MainTrackerTest, NoDragStartsWithoutATemporaryDrawing) {
    ProfileServices withProfile;
    withProfile.manager.documents = {document.get()};
    withProfile.manager.active = document.get();
    SetFxSystemServices(&withProfile);
    // The object is selected without a press, so nothing but the missing folder stands between the
    // hold and a drag.
    document->set.Append(AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)), true);
    int drags = 0;
    CFxMainTracker::SetDragRunner([&](QDrag&) { ++drags; });
    Event hold = New().Hold(L);
    Send(hold);
    EXPECT_EQ(drags, 0);
    // The user is told why nothing happened, and the drag runner is not reached.
    EXPECT_EQ(withProfile.printed, "\nUnable to create temporary file.");
    CFxMainTracker::SetDragRunner(nullptr);
    SetFxSystemServices(&services);
}

TEST_F(MainTrackerTest, AnInstalledMouseHookTakesTheButtonsItAsksFor) {
    // The second value is a mask of the wanted buttons: 1 left, 2 right, 4 middle. Here the left
    // is not asked for, so its press falls through to the ordinary selection.
    FxSetMouseHookQuery([] { return FxMouseHookState{true, 4 | 2}; });
    Manager().SetPrimaryPoint(OdGePoint3d(1, 2, 0), false);
    Event middle = New().Press(M), release = New().Release(R), left = New().Press(L);
    Send(middle);
    Send(release);
    Send(left);
    // The hook's chain carries the button number and then the point twice. The right button
    // reports on its release, the middle one on its press.
    EXPECT_EQ(Chains(), "\"._MOUSEHOOK \" #4 1,2,0 1,2,0 END|\"._MOUSEHOOK \" #2 1,2,0 1,2,0 END|"
                        "\"._MAINSELECT \" 1,2,0 END|");

    FxSetMouseHookQuery([] { return FxMouseHookState{true, 1 | 4}; });
    host.setMBUTTONPAN(1);
    services.chains.clear();
    // The left button is now in the mask, but it goes to the hook just while PICKFIRST is off.
    // Switched on again, the same press selects.
    host.setPICKFIRST(false);
    Send(left);
    host.setPICKFIRST(true);
    Send(left);
    // With a request waiting, the middle press skips the hook and pans as MBUTTONPAN 1 asks.
    Manager().SetPending(true);
    Send(middle);
    Manager().SetPending(false);
    EXPECT_EQ(Chains(), "\"._MOUSEHOOK \" #1 1,2,0 1,2,0 END|\"._MAINSELECT \" 1,2,0 END|\"'._PAN\" END|")
        << "with PICKFIRST the left button selects; a waiting request keeps the hook off";
    // The query is global, so leaving it installed would turn the presses of later tests into hook
    // chains.
    FxSetMouseHookQuery(nullptr);
}

// Every change of the main selection asks the Properties palette for a refresh: a pick, a removal,
// a cleared set and the end of a selection.
TEST_F(MainTrackerTest, EveryChangeOfTheMainSelectionRefreshesTheProperties) {
    FramedServices framed;
    framed.manager.documents = {document.get()};
    framed.manager.active = document.get();
    SetFxSystemServices(&framed);
    const OdDbObjectId line = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
    // The changes run in this order on one set, each starting from what the one before left: the
    // line appended first is the one removed later, and the clear step has to add it again.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"append", [&] { document->set.Append(line, true); }},
        {"selection ended", [&] { document->set.OnSelectionEnded(); }},
        {"remove", [&] { document->set.Remove(line); }},
        {"clear",
         [&] {
             document->set.Append(line, true);
             // Forgets the refresh caused by the append just above, so that the count checked
             // afterwards comes from Clear alone.
             framed.frame.propertiesInvalidated = 0;
             document->set.Clear();
         }},
    };
    for (const auto& [name, change] : changes) {
        framed.frame.propertiesInvalidated = 0;
        change();
        EXPECT_GT(framed.frame.propertiesInvalidated, 0) << name;
    }
    SetFxSystemServices(&services);
}

// A selected polyline of 100,000 vertices shows at most one grip in each grip-sized cell of the
// view, none off the screen, and the hot grip is found among those shown; a zoom shows them again
// for the new view.
TEST_F(MainTrackerTest, AViewShowsAtMostOneGripPerCellOfTheScreen) {
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    constexpr int kVertices = 100000;
    for (int i = 0; i < kVertices; ++i) // from x = -50 to 50, past both sides of the view
        polyline->addVertexAt(unsigned(i), OdGePoint2d(-50 + i * 100.0 / kVertices, std::sin(i * 0.01)));
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    const OdDbObjectId id = space->appendOdDbEntity(polyline);
    // Both objects are let go before the grips are added, because the grip code has to open the
    // polyline that was held here for writing.
    space.release();
    polyline.release();
    CFxGripPointsImpl& grips = *Manager().GetGripPointsImpl();
    grips.Add(id);
    ASSERT_EQ(grips.GetGrips().size(), size_t(kVertices)) << "every vertex keeps its grip";

    auto checkShown = [&](const char* when) {
        const auto& shown = grips.Shown(view);
        const QRect screen = view.GetScreenRect();
        const int cell = CFxGripPointsImpl::kShownCell;
        ASSERT_FALSE(shown.empty()) << when;
        // The allowance of 3 per direction covers the margin of one cell on either side of the
        // screen and a cell cut by its edge.
        EXPECT_LE(shown.size(), size_t((screen.width() / cell + 3) * (screen.height() / cell + 3))) << when;
        std::set<std::pair<int, int>> cells;
        for (const auto& [grip, at] : shown) {
            EXPECT_TRUE(at.x >= screen.left() - cell && at.x < screen.left() + screen.width() + cell) << when;
            EXPECT_TRUE(at.y >= screen.top() - cell && at.y < screen.top() + screen.height() + cell) << when;
            // The insertion fails when the cell is already taken. Rounding down with floor matters
            // because positions may be slightly negative: a plain cast would put -0.5 and 0.5 into
            // the same cell 0 and report a false clash.
            EXPECT_TRUE(cells.insert({int(std::floor(at.x / cell)), int(std::floor(at.y / cell))}).second)
                << when << ": two grips in one cell";
            EXPECT_EQ(grip.id, id);
        }
    };
    checkShown("the first view");
    const size_t first = grips.Shown(view).size();
    view.Zoom(4);
    checkShown("zoomed in");
    // A different count shows that the grips were worked out again for the new view and not kept
    // from the first one.
    EXPECT_NE(grips.Shown(view).size(), first) << "the zoomed view shows its own grips";
    grips.Clear();
    EXPECT_TRUE(grips.Shown(view).empty());
}

// On a sheet each view shows the grips of its own space: the paper view those of the sheet's
// entities, a viewport's view those of the model it shows, whatever the point's numbers.
TEST_F(MainTrackerTest, EachViewShowsTheGripsOfItsOwnSpace) {
    // Both lines have coordinates well inside the 20 by 10 field of both views, so nothing but the
    // space they belong to can keep one out of a view.
    const OdDbObjectId model = AddLine(OdGePoint3d(1, 1, 0), OdGePoint3d(2, 1, 0));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(3, 2, 0));
    line->setEndPoint(OdGePoint3d(4, 2, 0));
    OdDbBlockTableRecordPtr sheet =
        OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite));
    const OdDbObjectId paper = sheet->appendOdDbEntity(line);
    sheet.release();
    line.release();
    CFxGripPointsImpl grips;
    grips.UpdateAll({model, paper});
    const auto idsShown = [&](const CFxView& shownIn) {
        // A set folds the three grips of a line into its one id, so the comparison asks which
        // objects show and not how many grips.
        std::set<OdDbObjectId> ids;
        for (const auto& shown : grips.Shown(shownIn))
            ids.insert(shown.grip.id);
        return ids;
    };
    EXPECT_EQ(idsShown(view), std::set<OdDbObjectId>{model});
    CFxView paperView;
    paperView.SetScreenRect(view.GetScreenRect());
    paperView.SetCamera(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 20, 10);
    paperView.SetPaperSpace(true);
    EXPECT_EQ(idsShown(paperView), std::set<OdDbObjectId>{paper});
    // Asked again after the paper view, to show that one view's result does not replace the
    // other's.
    EXPECT_EQ(idsShown(view), std::set<OdDbObjectId>{model}) << "each view keeps its own";
    CFxView tiny;
    tiny.SetScreenRect(QRect(0, 0, CFxGripPointsImpl::kShownCell - 1, 50));
    tiny.SetCamera(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 20, 10);
    EXPECT_TRUE(grips.Shown(tiny).empty()) << "a viewport narrower than a grip shows none";
}

// A viewport's grips are drawn within its frame: a grip on its edge shows the half inside it, and
// none shows on the paper round it.
TEST_F(MainTrackerTest, AViewDrawsNoGripPastItsFrame) {
    Manager().GetGripPointsImpl()->Add(AddLine(OdGePoint3d(-9, -4, 0), OdGePoint3d(9, 4, 0)));
    CFxView viewport;
    const QRect frame(60, 30, 80, 40);
    viewport.SetScreenRect(frame);
    // The line's ends and middle fall on the frame's corners and centre.
    viewport.SetCamera(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 18, 8);
    // The image is larger than the frame on all sides, so a grip drawn past the edge would leave
    // coloured pixels where the test can count them.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    Manager().DrawGrips(painter, viewport);
    // Painting has to be finished before the pixels are read back.
    painter.end();
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                ++(frame.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// Grips follow a selection in one step as they would object by object, and not at all for a
// selection larger than GRIPOBJLIMIT; the selection itself is not limited.
TEST_F(MainTrackerTest, GripsOfASelectionEqualGripsAddedOneByOneAndStopAboveTheLimit) {
    std::vector<OdDbObjectId> lines;
    // The lines stand at x = 0 to 11 and are 3 + i long, so a window can pick them by x alone and
    // the tallest, 14 units, still fits below its top at 20.
    for (int i = 0; i < 12; ++i)
        lines.push_back(AddLine(OdGePoint3d(i, 0, 0), OdGePoint3d(i, 3 + i, 0)));
    const std::vector<OdDbObjectId> ten(lines.begin(), lines.begin() + 10);
    CFxGripPointsImpl oneByOne;
    for (const OdDbObjectId& id : ten)
        oneByOne.Add(id);
    ASSERT_EQ(oneByOne.GetGrips().size(), 30u);

    host.setGRIPOBJLIMIT(10);
    CFxGripPointsImpl& grips = *Manager().GetGripPointsImpl();
    // The window ends at x = 9.5 and takes the lines at 0 to 9. That is 10 objects, exactly the
    // limit, which still shows grips.
    EXPECT_EQ(
        document->set.SelectByWindow(OdGePoint3d(-0.5, -0.5, 0), OdGePoint3d(9.5, 20, 0), nullptr, nullptr),
        10);
    document->set.OnSelectionEnded();
    // The comparison covers the order as well as the points, so adding a selection in one step
    // must keep the order of adding its objects singly.
    EXPECT_EQ(grips.GetGrips(), oneByOne.GetGrips()) << "at the limit every object shows its grips";
    EXPECT_EQ(grips.GetIds(), ten);

    // Adds the lines at 10 and 11. With 12 objects against a limit of 10 the grips vanish for the
    // whole selection, not just for the two above it.
    EXPECT_EQ(
        document->set.SelectByWindow(OdGePoint3d(9.5, -0.5, 0), OdGePoint3d(11.5, 20, 0), nullptr, nullptr),
        2);
    document->set.OnSelectionEnded();
    EXPECT_EQ(document->set.GetCount(), 12u) << "selecting still works above the limit";
    EXPECT_TRUE(grips.GetGrips().empty());
    EXPECT_TRUE(grips.IsOverLimit());

    // Back at the limit (one object leaves) the grips come back; a cleared set has none.
    document->set.Remove(lines[11]);
    // The first removal leaves 11 objects, still over the limit, and this one leaves 10. The grips
    // must return on the removal itself, with no new end of selection.
    document->set.Remove(lines[10]);
    EXPECT_EQ(grips.GetGrips(), oneByOne.GetGrips());
    oneByOne.Remove(lines[3]);
    document->set.Remove(lines[3]);
    EXPECT_EQ(grips.GetGrips(), oneByOne.GetGrips());
    document->set.Clear();
    EXPECT_TRUE(grips.GetGrips().empty());
    EXPECT_FALSE(grips.IsOverLimit());

    // Zero lifts the limit, so the 12 lines show 12 * 3 = 36 grips.
    host.setGRIPOBJLIMIT(0); // no limit
    for (const OdDbObjectId& id : lines)
        document->set.Append(id, true);
    document->set.OnSelectionEnded();
    EXPECT_EQ(grips.GetGrips().size(), 36u);
}
