// The main window and the drawing frame over real widgets, the mouse position, the cursors, the
// colours, the command text sent to the main window and the clipboard.
#include "FxTolvaneFixture.h"

#include "FxSettledWidgets.h"
#include "FxWaitFor.h"
#include "FxWinTypes.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the window, cursor, colour and clipboard commands against a fake host and real widgets.
// Each fixture builds a main window holding a frame that holds a view, then gives the fake the
// native handles of the main window and the view. A test passes arguments through Call, compares
// the result as text, and then looks at the widgets, the clipboard or what the fake recorded.
// Setting one of the fake's answers makes that host step fail, so the early exits can be reached.
// Tests that need no window use TolvaneTest directly.
class TolvaneWindowsTest : public TolvaneTest {
protected:
    void SetUp() override {
        TolvaneTest::SetUp();
        m_main = std::make_unique<QWidget>();
        // The frame and the view are owned through their Qt parents, so resetting m_main deletes
        // all three widgets and leaves these two pointers dangling.
        m_frame = new QWidget(m_main.get());
        m_view = new QWidget(m_frame);
        m_main->setGeometry(100, 100, 400, 300);
        m_main->show();
        // The handles are taken after the shown window has settled, and a window that does not
        // settle ends the set-up here.
        ASSERT_TRUE(FxWaitFor(FxSettledWidgets(m_main.get())));
        fake().mainWindow = reinterpret_cast<void*>(m_main->winId());
        // The frame's handle is not given to the fake. The drawing-window tests still see m_frame
        // change, so the commands reach it as the parent of this view.
        fake().drawingView = reinterpret_cast<void*>(m_view->winId());
    }
    void TearDown() override {
        m_main.reset();
        TolvaneTest::TearDown();
    }
    std::unique_ptr<QWidget> m_main;
    QWidget* m_frame = nullptr;
    QWidget* m_view = nullptr;
};

} // namespace

TEST_F(TolvaneWindowsTest, TitlesAndShowStates) {
    EXPECT_EQ(Call(QXWinSetTitle, FxArgs().Str("T")), "T");
    EXPECT_EQ(m_main->windowTitle(), "T");
    // The result is the success atom and not the title: setting "D" still gives "T".
    EXPECT_EQ(Call(QXDrwWinSetTitle, FxArgs().Str("D")), "T");
    EXPECT_EQ(m_frame->windowTitle(), "D");
    EXPECT_EQ(Call(QXWinSetTitle, FxArgs().Short(1)), "nil");
    EXPECT_EQ(Call(QXWinMax), "T") << "the window was visible";
    EXPECT_EQ(Call(QXWinRestore), "T");
    EXPECT_EQ(Call(QXWinCtrl), "nil") << "no mode";
    EXPECT_EQ(Call(QXWinCtrl, FxArgs().Short(-1)), "nil");
    EXPECT_EQ(Call(QXWinCtrl, FxArgs().Str("x")), "nil");
    EXPECT_EQ(fake().printed, "Error: wrong argument type calling \"(fx_WinCtrl mode)\"!");
    // Mode 0 hides the frame. The "T" says that it was visible before the call, not that it is
    // visible now.
    EXPECT_EQ(Call(QXDrwWinCtrl, FxArgs().Short(0)), "T");
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_EQ(Call(QXDrwWinRestore), "nil") << "the frame was hidden before";
    // From here the handle lookup fails. The main window is still showing after the restore, so
    // this "nil" means no handle rather than a window hidden before.
    fake().handleAnswer = -5001;
    EXPECT_EQ(Call(QXWinMin), "nil");
    EXPECT_EQ(Call(QXDrwWinMax), "nil");
}

TEST_F(TolvaneWindowsTest, RectangleCoordinatesMoveTheMainWindow) {
    // The string is skipped and the next number takes its place, while 30.7 is cut to 30. This
    // leaves 10, 20, 30 and 40 as left, upper, right and low.
    EXPECT_EQ(Call(WinRect, FxArgs().Short(10).Str("x").Short(20).Real(30.7).Long(40)), "((10 20) (30 40))");
    // The corners become a size: 30 - 10 = 20 wide and 40 - 20 = 20 high. They describe the outer
    // frame, not the client area.
    EXPECT_EQ(m_main->frameGeometry(), QRect(10, 20, 20, 20));
    EXPECT_EQ(Call(WinRect), "((10 20) (30 40))");
    // Three numbers are one short of a rectangle, so the call is refused as a whole instead of
    // moving the window part of the way.
    EXPECT_EQ(Call(WinRect, FxArgs().Short(1).Short(2).Short(3)), "nil");
    EXPECT_EQ(fake().printed,
              "\nError: Wrong argument list calling (Fx_WinRectCoords [XLeft YUpper XRight YLow]) ");
    EXPECT_EQ(m_main->frameGeometry(), QRect(10, 20, 20, 20)) << "not moved";
    EnableErrorTexts();
    fake().handleAnswer = -5001;
    EXPECT_EQ(Call(WinRect), "nil");
    EXPECT_EQ(fake().printed, "\nFatal Error: Can't get window handle! ");
}

TEST_F(TolvaneTest, MousePositionIsAPoint) {
    fake().mouse[0] = 1.5;
    EXPECT_EQ(Call(GetCurrMsPos), "(1.5 0 0)");
    fake().mouseAnswer = -5001;
    EXPECT_EQ(Call(GetCurrMsPos), "nil");
}

TEST_F(TolvaneTest, DesktopColoursAreReadAndChangedOnlyWhenDifferent) {
    fake().desktopColors[2] = 7;
    EXPECT_EQ(Call(DskColor, FxArgs().Short(2).Short(7)), "7");
    // The fake's record covers the latest Call alone, which is why a count of one can prove that
    // no set call was made.
    EXPECT_TRUE(fake().calls.size() == 1) << "only the argument fetch, no set call";
    // A change gives back the colour from before it, 7; the new value 3 shows up in the next read.
    EXPECT_EQ(Call(DskColor, FxArgs().Short(2).Long(3)), "7");
    EXPECT_TRUE(Called("kvt_setdesktopcolor 2 3"));
    EXPECT_EQ(Call(DskColor, FxArgs().Short(2)), "3");
    struct Case {
        FxArgs args;
        const char* printed;
    };
    // Item 6 is the first above the range. Item 1 is within it and so gets past the range check to
    // the internal error.
    const Case errors[] = {
        {FxArgs(), "Error calling (fx_GetDesktopColor int:DeskItem [int:ColorIdx]): Missing argument! "},
        {FxArgs().Real(1),
         "\nError calling (fx_GetDesktopColor int:DeskItem [int:ColorIdx]): Wrong argument type! "},
        {FxArgs().Short(6), "Error calling (fx_GetDesktopColor int:DeskItem [int:ColorIdx]): 1st Argument "
                            "out of range [0..5]! "},
        {FxArgs().Short(1), "\nInternal error calling (Fx_SetDesktopColor 1)! "},
        {FxArgs().Short(2).Str("x"), "\nError calling (Fx_SetDesktopColor int:DeskItem [int:ColorIdx]): "
                                     "Wrong argument type for 2nd argument! "},
    };
    for (const Case& c : errors) {
        EXPECT_EQ(Call(DskColor, c.args), "nil");
        EXPECT_EQ(fake().printed, c.printed);
    }
}

TEST_F(TolvaneTest, RgbColoursOfIndexes) {
    // A colour value keeps red in its lowest byte, so 0x0000FF is pure red and not blue.
    fake().colorRefs[1] = 0x0000FF;
    EXPECT_EQ(Call(RGBColor, FxArgs().Short(1)), "(255 0 0)");
    // 255.9 is cut to 255 before the range check, so it passes as red and the host is asked to set
    // 255.
    EXPECT_EQ(Call(RGBColor, FxArgs().Short(1).Point(255.9, 0, 0)), "nil") << "the host sets no colours";
    EXPECT_TRUE(Called("kvt_setcolorref 1 255"));
    EXPECT_EQ(fake().printed, "\nError in (fxSetRGBColor ...): Internal Error! ");
    fake().setColorRefAnswer = 5100;
    // Unlike the desktop colour command, a successful change gives the new colour, not the (255 0
    // 0) held before.
    EXPECT_EQ(Call(RGBColor, FxArgs().Short(1).Point(1, 2, 3)), "(1 2 3)");
    struct Case {
        FxArgs args;
        const char* printed;
    };
    // Setting colours succeeds by now, so these failures come from the checks before it. 0 and 256
    // lie just outside the index range, and a long is refused as an index.
    const Case errors[] = {
        {FxArgs().Short(0),
         "\nError calling (fx_SetRGBColor ...): QDAR Color index (0) out of range 1...255! "},
        {FxArgs().Short(256),
         "\nError calling (fx_SetRGBColor ...): QDAR Color index (256) out of range 1...255! "},
        {FxArgs().Long(1),
         "\nError: Missing or wrong type argument (fx_SetRGBColor QDARColorIdx [(r g b)])! "},
        {FxArgs().Short(2), "Error in (fx_SetRGBColor ...): Can't retrieve the RGB value of QDAR color 2! "},
        {FxArgs().Short(1).Point(1, 2),
         "\nError: Wrong 2nd argument calling (fx_SetRGBColor QDARColorIdx (red green blue))! "},
        {FxArgs().Short(1).Point(1, 256, 0),
         "\nError in (fxSetRGBColor ...): Green value out of range (0 ... 255)! "},
        {FxArgs().Short(1).Point(-1, 0, 0),
         "\nError in (fxSetRGBColor ...): Red value out of range (0 ... 255)! "},
    };
    for (const Case& c : errors) {
        EXPECT_EQ(Call(RGBColor, c.args), "nil");
        EXPECT_EQ(fake().printed, c.printed);
    }
}

TEST_F(TolvaneWindowsTest, HourGlassShowsTheWaitCursorAndGivesTheOneBefore) {
    EXPECT_EQ(Call(hglassoff), "") << "no result";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "without a kept cursor the arrow";
    EXPECT_EQ(Call(hglasson), "T");
    // Stops the test before the next line would dereference a null cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Call(hglassoff);
    // One call removes the whole override. Qt keeps override cursors on a stack for the
    // application, so one left behind would reach later tests.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

namespace {

QString ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

// Brackets the strings between the two type codes so that the command receives them as one list;
// an empty vector gives just the brackets.
FxArgs StringList(const std::vector<std::string>& strings) {
    FxArgs args;
    args.Type(5016);
    for (const std::string& text : strings)
        args.Str(text);
    return args.Type(5017);
}

// Records the WM_COPYDATA messages that reach the application's native event filters.
class CopyDataRecorder : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray&, void* message, long* result) override {
        const MSG* msg = static_cast<const MSG*>(message);
        // Other messages are passed on untouched, so the application keeps working while the
        // recorder is installed.
        if (msg->message != WM_COPYDATA)
            return false;
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(msg->lParam);
        window = msg->hwnd;
        wParam = msg->wParam;
        tag = record->dwData;
        // The bytes are copied because the sender's buffer is valid only while the message is
        // being handled.
        bytes = QByteArray(static_cast<const char*>(record->lpData), int(record->cbData));
        *result = 0;
        // Returning true ends the handling here, so Qt does not process the message further.
        return true;
    }
    HWND window = nullptr;
    WPARAM wParam = 0;
    ULONG_PTR tag = 0;
    QByteArray bytes;
};

} // namespace

TEST_F(TolvaneWindowsTest, CopyClipPutsTheStringsOnTheClipboardAsLines) {
    QGuiApplication::clipboard()->setText("before");
    EXPECT_EQ(Call(copyclip, StringList({"a", "", "b"})), "") << "no result";
    EXPECT_EQ(fake().returned, 5100);
    // The empty string still gives a line of its own, and the last string also ends with a line
    // break.
    EXPECT_EQ(ClipboardText(), "a\n\nb\n");
    EXPECT_TRUE(fake().alerts.empty());

    // Each string counts its length and CR LF; the total must stay below 65,535.
    EXPECT_EQ(Call(copyclip, StringList({std::string(65532, 'x')})), "");
    // 65,532 characters and CR LF make 65,534 bytes. The text read back has a single line feed for
    // the pair, hence 65,533.
    EXPECT_EQ(ClipboardText().size(), 65533) << "65,534 bytes fit";
    // The first three strings count 30,002 + 30,002 + 3 = 60,007, and the fourth would bring
    // 66,009. Copying ends there: "e" is left out too, although its 3 bytes would still fit.
    EXPECT_EQ(Call(copyclip, StringList({std::string(30000, 'a'), std::string(30000, 'b'), "c",
                                         std::string(6000, 'd'), "e"})),
              "");
    EXPECT_EQ(ClipboardText(), QString(30000, 'a') + "\n" + QString(30000, 'b') + "\nc\n");
    ASSERT_EQ(fake().alerts.size(), 1u);
    EXPECT_EQ(fake().alerts[0],
              "Error: To much text for copying via clipboard (fx_copyclip ...) -> Truncated!");
}

TEST_F(TolvaneWindowsTest, CopyClipCopiesNothingWithoutStrings) {
    QGuiApplication::clipboard()->setText("kept");
    struct Case {
        const char* name;
        FxArgs args;
        std::vector<std::string> alerts;
        int returned;
    };
    // 65,533 characters and CR LF reach exactly 65,535, one byte too many. With nothing left to
    // copy, the warning follows the truncation alert. In the list that starts with a number, the
    // string after it is not copied either.
    const Case cases[] = {
        {"no argument", FxArgs(), {"Error: Missing parameters calling (fx_copyclip StrList)!"}, -5001},
        {"a plain string", FxArgs().Str("a"), {"Warning: No data copied by (fx_copyclip ...)!"}, -5001},
        {"a list that starts with a number",
         FxArgs().Type(5016).Short(1).Str("a").Type(5017),
         {"Warning: No data copied by (fx_copyclip ...)!"},
         -5001},
        {"one string beyond the limit",
         StringList({std::string(65533, 'x')}),
         {"Error: To much text for copying via clipboard (fx_copyclip ...) -> Truncated!",
          "Warning: No data copied by (fx_copyclip ...)!"},
         -5001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(copyclip, c.args), "nil") << c.name;
        EXPECT_EQ(fake().alerts, c.alerts) << c.name;
        EXPECT_EQ(fake().returned, c.returned) << c.name;
        // The old text survives, so the clipboard is not emptied before there is something to put
        // on it.
        EXPECT_EQ(ClipboardText(), "kept") << c.name;
    }
    fake().handleAnswer = -5001;
    EXPECT_EQ(Call(copyclip, StringList({"a"})), "nil");
    EXPECT_EQ(fake().alerts,
              std::vector<std::string>{"Error in (fx_copyclip ...): Unable to get the window handle!"});
    // A missing window handle leaves 0 here, unlike the argument errors above, which give -5001.
    EXPECT_EQ(fake().returned, 0);
    EXPECT_EQ(ClipboardText(), "kept");
}

TEST_F(TolvaneWindowsTest, SendMsg2QdarHandsTheTextToTheNativeEventFilters) {
    CopyDataRecorder recorder;
    qApp->installNativeEventFilter(&recorder);
    EXPECT_EQ(Call(SendMsg2QDAR, FxArgs().Str("_CIRCLE 0,0 5 ")), "") << "no result";
    // The checks below read what was recorded during the call, so the message has to arrive before
    // Call returns.
    qApp->removeNativeEventFilter(&recorder);
    const HWND main = static_cast<HWND>(fake().mainWindow);
    EXPECT_EQ(recorder.window, main);
    // WM_COPYDATA carries the sender's handle in wParam; here the main window is both sender and
    // receiver.
    EXPECT_EQ(recorder.wParam, reinterpret_cast<WPARAM>(main));
    EXPECT_EQ(recorder.tag, 1u);
    // The text has 14 characters; the length 15 takes in the literal's own terminating zero.
    EXPECT_EQ(recorder.bytes, QByteArray("_CIRCLE 0,0 5 ", 15)) << "the text and its zero";
    for (const FxArgs& wrong : {FxArgs(), FxArgs().Short(1)}) {
        EXPECT_EQ(Call(SendMsg2QDAR, wrong), "nil");
        EXPECT_EQ(fake().printed, "\nWrong argument in calling (fx_SendMsg2QDAR STR:Msg)! ");
    }
}

TEST_F(TolvaneTest, SetCadCursorChangesTheRecordTheHostGives) {
    // The value of ACTDB, 3, is the first number in each cursor call below.
    fake().variables["ACTDB"] = FxArgs().Short(3);
    fake().cursorMode = 1;
    const double points[6] = {10, 20, 7, 40, 50, 60};
    // The record holds two points of x, y and z: (10 20 7) and (40 50 60). Coordinates that an
    // argument leaves out are filled from it.
    std::copy(points, points + 6, fake().cursorPoints);
    EXPECT_EQ(Call(QxSetCursor, FxArgs().Short(2).Point(1, 2)), "T");
    EXPECT_TRUE(Called("kvt_getcursor 3"));
    EXPECT_TRUE(Called("kvt_setcursor 3 2 (1 2 7) (40 50 60)")) << "z of point 1 kept";
    EXPECT_EQ(Call(QxSetCursor, FxArgs().Long(0x10005).Point(1, 2, 3).Point(4, 5)), "T");
    // 0x10005 cut to 16 bits is 5. The second point was given without z and keeps the record's 60.
    EXPECT_TRUE(Called("kvt_setcursor 3 5 (1 2 3) (4 5 60)")) << "the mode's low 16 bits";
    EXPECT_EQ(Call(QxSetCursor, FxArgs().Short(2).Str("x").Point(4, 5, 6)), "T");
    // Both points are the record's again: the string hides the point after it, and the earlier
    // calls did not change the fake's record.
    EXPECT_TRUE(Called("kvt_setcursor 3 2 (10 20 7) (40 50 60)")) << "reading ends at a non-point";

    EXPECT_EQ(Call(QxSetCursor), "nil");
    // Without a mode the command ends before it asks the host for anything.
    EXPECT_FALSE(Called("kvt_getvar ACTDB"));
    EXPECT_EQ(Call(QxSetCursor, FxArgs().Real(2)), "nil");
    EXPECT_EQ(fake().printed,
              "Error: wrong argument type calling \"(fx_SetCursor mode [DefPt1 [DefPt2]])\"!");
    fake().setCursorAnswer = -5001;
    EXPECT_EQ(Call(QxSetCursor, FxArgs().Short(2)), "nil") << "this host sets no cursor";
    fake().getCursorAnswer = -5001;
    EXPECT_EQ(Call(QxSetCursor, FxArgs().Short(2)), "nil");
    // A record that cannot be read ends the call before the cursor is set.
    EXPECT_FALSE(Called("kvt_setcursor 3 2 (10 20 7) (40 50 60)"));
    fake().variables.clear();
    fake().getvarAnswer = -5001;
    EXPECT_EQ(Call(QxSetCursor, FxArgs().Short(2)), "nil");
    // Without ACTDB there is no number to ask with, so the cursor record is not fetched.
    EXPECT_FALSE(Called("kvt_getcursor 3"));
}
