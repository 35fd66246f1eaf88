// The drawing window: the view it makes, its layout, the scroll bars that pan the view, the title
// and its keys; and the performance timers dialog it opens.

#include "CDaZedPerformanceData.h"
#include "FxScopedCommand.h"
#include "FxTestProfile.h"
#include "CFxIncrementalTimerManager.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "CFxRefEditHistory.h"
#include "CFxDatabaseHistory.h"
#include "CFxScriptedAnswers.h"
#include "CFxTabBar.h"
#include "CFxUIImpl.h"
#include "CFxView.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "CFxCommandToken.h"
#include "OdEdCommand.h"
#include "OdRxObjectImpl.h"
#include "ShellTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using WindowProfile = FxTestProfile;

// Stands in for the base fixture's services so that a test can supply its own profile, documents
// and command line widget, and can read back in ran what reached the run-command entry.
class WindowServices : public ShellServices {
public:
    CFxProfileManager* GetProfileManager() override { return &profile; }
    QWidget* GetCommandLine() override { return commandLine; }
    CFxDocumentManager* GetDocumentManager() override { return shared; }
    // The first item of each chain sent to the run-command entry.
    OdResBufPtr RunCommandChain(const CFxExpressionParserData*, OdResBufPtr chain) override {
        // A null chain is recorded as an empty string, so the call still counts as one entry.
        ran.push_back(chain.isNull() ? std::string() : CFxString(chain->getString()).toUtf8());
        return {};
    }
    // Grows by one entry for each RunCommandChain call, in call order.
    std::vector<std::string> ran;
    WindowProfile profile;
    // The fixture's documents.
    CFxDocumentManager* shared = nullptr;
    // Null until a test lends a widget. The pointer is not owned, so the widget has to outlive the
    // window that uses it.
    QWidget* commandLine = nullptr;
};

class DocumentWindowTest : public ShellTest {
protected:
    // The base set-up has to come first. The pointers are then filled in before
    // SetFxSystemServices makes this object the one the windows ask.
    void SetUp() override {
        ShellTest::SetUp();
        windowServices.host = &hostServices;
        windowServices.window = &window;
        windowServices.shared = &services.documents;
        SetFxSystemServices(&windowServices);
    }
    CFxPreferencesDisplay* Display() { return windowServices.profile.preferences.GetDisplayPreferences(); }
    // The active drawing's window, with lines from (-100,-50) to (100,50) in a window of the size.
    CFxDocumentWindow* DrawingWindow(int width, int height) {
        // Each call adds another active document with the id 1 and replaces the drawing the
        // fixture holds.
        CFxDocumentImpl* document = AddDocument(1, true);
        drawing = NewDrawing();
        // The document is given a raw pointer, while the fixture's smart pointer keeps the
        // database for the length of the test.
        document->AttachDatabase(drawing.get());
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        // This one diagonal fixes the extents at 200 by 100 units about the origin. The expected
        // edges in the scroll bar test, x from -100 to 100 and the top at y = 50, rest on it.
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(drawing.get());
        line->setStartPoint(OdGePoint3d(-100, -50, 0));
        line->setEndPoint(OdGePoint3d(100, 50, 0));
        space->appendOdDbEntity(line);
        // The window belongs to the document, so callers must not delete it.
        auto* frame = static_cast<CFxDocumentWindow*>(document->GetDocumentWindow());
        frame->resize(width, height);
        return frame;
    }

    WindowServices windowServices;
    CFxDatabaseImplPtr drawing;
};

} // namespace

TEST(DocumentWindowView, RenderEngineChoosesTheView) {
    using Kind = CFxDocumentWindow::ViewKind;
    // The mapping does not run in ranges: 4 falls back to the plain painted view although it lies
    // between the flagged 3 and the OpenGL 5.
    const std::pair<int, Kind> cases[] = {{0, Kind::Painted},        {1, Kind::Painted}, {2, Kind::OpenGL},
                                          {3, Kind::PaintedFlagged}, {4, Kind::Painted}, {5, Kind::OpenGL}};
    for (const auto& [engine, kind] : cases)
        EXPECT_EQ(CFxDocumentWindow::ViewKindForRenderEngine(engine), kind) << engine;
}

TEST(DocumentWindowTitle, LongPathsAreShortenedAroundTheFileName) {
    // The path is joined with the platform's separator, and the expected results below are too, so
    // the same lengths hold on each platform.
    const QString sep = QDir::separator();
    const QString path = QStringList{"C:", "Projects", "Site", "Plans", "house.dwg"}.join(sep);
    ASSERT_EQ(path.size(), 32);
    // The limit counts characters, and leading folders are kept while the result still fits. "C:",
    // "..." and the file name take 16 with their separators, Projects makes it 25 and Site 30. So
    // 20 keeps just the drive, 25 fits exactly, and 31 gives the same as 30 because the whole path
    // needs 32. A limit of zero or less leaves the file name alone.
    const std::pair<int, QStringList> cases[] = {
        {0, {"house.dwg"}},
        {-3, {"house.dwg"}},
        {20, {"C:", "...", "house.dwg"}},
        {25, {"C:", "Projects", "...", "house.dwg"}},
        {30, {"C:", "Projects", "Site", "...", "house.dwg"}},
        {31, {"C:", "Projects", "Site", "...", "house.dwg"}},
        {32, {"C:", "Projects", "Site", "Plans", "house.dwg"}},
        {200, {"C:", "Projects", "Site", "Plans", "house.dwg"}},
    };
    for (const auto& [limit, parts] : cases)
        EXPECT_EQ(CFxDocumentWindow::ShortenedPath(path, limit), parts.join(sep)) << limit;
    // Fewer than three parts: whole, however long.
    const QString twoParts = "averyveryverylongfoldername" + sep + "averyveryverylongfilename.dwg";
    EXPECT_EQ(CFxDocumentWindow::ShortenedPath(twoParts, 10), twoParts);
}

TEST_F(DocumentWindowTest, TitleMarksReadOnlyAndKeepsItWithoutADrawing) {
    CFxDocumentImpl* document = AddDocument(1, true);
    CFxDocumentWindow window(document);
    // The folder need not exist, as the title is made from the text of the path. The [*] is Qt's
    // placeholder, where a window shows its mark for unsaved changes.
    window.UpdateTitle("/no/such/folder/house.dwg", true);
    EXPECT_EQ(window.windowTitle(), "house.dwg[*]- Read Only");
    EXPECT_EQ(window.GetFileName(), "house.dwg");
    // The preference is a length limit, not a switch. The path has 25 characters, so a limit of
    // 200 shows it whole.
    windowServices.profile.preferences.GetUserPreferences()->SetUseFullPath(200);
    window.UpdateTitle("/no/such/folder/house.dwg", false);
    EXPECT_EQ(window.windowTitle(), "/no/such/folder/house.dwg[*]");
    // No drawing attached: the title stays as it is.
    window.RefreshTitle();
    EXPECT_EQ(window.windowTitle(), "/no/such/folder/house.dwg[*]");
}

TEST_F(DocumentWindowTest, TitleNamesTheReferenceEditedInPlace) {
    CFxDocumentWindow* window = DrawingWindow(300, 200);
    // The name of the edited reference is kept in the drawing's own REFEDIT history, which is why
    // this test needs a real database attached.
    auto* stack =
        dynamic_cast<CFxRefEditHistory*>(drawing->GetDatabaseHistory()->GetHistory(CFxString(u"REFEDIT")));
    ASSERT_NE(stack, nullptr);
    // The title takes its prefix from the name held at the time of UpdateTitle, so each change of
    // name is followed by another call.
    stack->SetRefEditName(OdString("DOOR"));
    window->UpdateTitle("/no/such/folder/house.dwg", true);
    EXPECT_EQ(window->windowTitle(), "DOOR-in-house.dwg[*]- Read Only");
    stack->SetRefEditName(OdString());
    window->UpdateTitle("/no/such/folder/house.dwg", false);
    EXPECT_EQ(window->windowTitle(), "house.dwg[*]");
}

TEST_F(DocumentWindowTest, NewWindowShowsBarsInTheMiddleOnlyWhenThePreferenceSaysSo) {
    CFxDocumentImpl* document = AddDocument(1, true);
    // Built before the preference is switched on, so it shows the default, which is hidden bars.
    CFxDocumentWindow hidden(document);
    EXPECT_FALSE(hidden.GetHorizontalScrollBar()->isVisibleTo(&hidden));
    Display()->SetDisplayScrollBars(true);
    CFxDocumentWindow shown(document);
    // Resting at 500 in a range of 0 to 1000 leaves each bar the same travel in both directions.
    for (QScrollBar* bar : {shown.GetHorizontalScrollBar(), shown.GetVerticalScrollBar()}) {
        EXPECT_TRUE(bar->isVisibleTo(&shown));
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 1000);
        EXPECT_EQ(bar->value(), 500);
    }
    // The preference reaches the windows of open drawings.
    CFxDocumentWindow* own = DrawingWindow(300, 200);
    Display()->SetDisplayScrollBars(false);
    EXPECT_FALSE(own->GetVerticalScrollBar()->isVisibleTo(own));
}

TEST_F(DocumentWindowTest, LayoutPlacesTabsBarsAndView) {
    Display()->SetDisplayScrollBars(true);
    CFxDocumentWindow* window = DrawingWindow(900, 400);
    window->RefreshTitle();
    CFxTabBar* tabs = window->GetTabBar();
    ASSERT_GT(tabs->count(), 0);
    int sum = 0;
    // The tabs' wished width is summed here because the layout caps it, so the expected width
    // depends on the fonts and style of the machine.
    for (int i = 0; i < tabs->count(); ++i)
        sum += tabs->tabSizeHint(i).width();
    // The height of a tab also serves as the thickness of both scroll bars, so a single h
    // describes the whole frame.
    const int h = tabs->tabRect(tabs->count() - 1).height();
    window->UpdateLayout();
    QScrollBar* horizontal = window->GetHorizontalScrollBar();
    // With the bars shown, the tabs may take up to two thirds of the width: 600 of 900. The
    // horizontal bar starts at 600 even if the tabs need less, and stops h short of the right edge
    // to leave the corner free. With h = 20 it would be 280 wide.
    EXPECT_EQ(tabs->geometry(), QRect(0, 400 - h, std::min(sum, 600), h));
    EXPECT_EQ(horizontal->geometry(), QRect(600, 400 - h, 900 - 600 - h, h));
    EXPECT_EQ(window->GetVerticalScrollBar()->geometry(), QRect(900 - h, 0, h, 400 - h));
    EXPECT_EQ(window->GetViewWidget()->geometry(), QRect(0, 0, 900 - h, 400 - h));

    // Changing the preference lays the window out again without a call to UpdateLayout. With no
    // tabs, the horizontal bar starts at the left edge.
    Display()->SetDisplayLayoutTabs(false);
    EXPECT_EQ(horizontal->geometry().x(), 0);
    Display()->SetDisplayLayoutTabs(true);
    // Without bars the cap on the tabs rises to the full 900, and the view gets back the strip on
    // the right. The strip of height h at the bottom stays with the tabs.
    Display()->SetDisplayScrollBars(false);
    EXPECT_EQ(tabs->geometry().width(), std::min(sum, 900));
    EXPECT_EQ(window->GetViewWidget()->geometry(), QRect(0, 0, 900, 400 - h));

    // A window too small for the page-step ratio keeps its step.
    Display()->SetDisplayScrollBars(true);
    // At h by h the bars use up the window and the view's width comes to h - h = 0, which leaves
    // no ratio to work out a step from.
    const int step = horizontal->pageStep();
    window->resize(h, h);
    EXPECT_EQ(horizontal->pageStep(), step);
}

TEST_F(DocumentWindowTest, BarEndsBringTheExtentsEdgesToTheViewEdges) {
    Display()->SetDisplayScrollBars(true);
    CFxDocumentWindow* window = DrawingWindow(400, 300);
    CFxView* view = window->GetActiveView();
    ASSERT_NE(view, nullptr);
    // Narrower than the drawing: the ends of each bar show its ends.
    const QRect rect = view->GetScreenRect();
    // Zooming in about the middle makes the view narrower than the 200 units of the drawing. The
    // bars then have a distance to cover between the two ends.
    window->GetOverallWindow()->ZoomAbout(20.0, rect.width() / 2, rect.height() / 2);
    // The view is asked for again after the zoom, and after each bar move below, so that the
    // checks do not lean on an earlier pointer.
    view = window->GetActiveView();
    // The size of a pixel in drawing units. It sets the tolerance, since an edge can be placed no
    // finer than the screen allows.
    const double pixel = view->GetPixelSize();
    window->GetHorizontalScrollBar()->setValue(1000);
    EXPECT_NEAR(window->GetActiveView()->ScreenToWorld(rect.width(), 0).x, 100.0, 2 * pixel);
    window->GetHorizontalScrollBar()->setValue(100);
    // A value of v puts the left edge v thousandths along the hidden width. For a view 20 units
    // wide, 1 gives -100 + 0.001 * 180 = -99.82. The test uses 1 rather than 0 because a move that
    // starts from 0 is handled differently, as shown below.
    window->GetHorizontalScrollBar()->setValue(1);
    EXPECT_NEAR(window->GetActiveView()->ScreenToWorld(0, 0).x,
                -100.0 + 0.001 * (200.0 - view->GetFieldWidth()), 2 * pixel);
    // Value 0 of the vertical bar is the top: the bar counts downwards while y in the drawing
    // grows upwards.
    window->GetVerticalScrollBar()->setValue(0);
    EXPECT_NEAR(window->GetActiveView()->ScreenToWorld(0, 0).y, 50.0, 2 * pixel);
    // From 0 the bar springs back to the middle and the view stays.
    window->GetHorizontalScrollBar()->setValue(0);
    // Taken after the move to 0 and before the move to 300, so the comparison covers just the move
    // that is to be swallowed.
    const OdGePoint3d target = window->GetActiveView()->GetTarget();
    window->GetHorizontalScrollBar()->setValue(300);
    EXPECT_EQ(window->GetHorizontalScrollBar()->value(), 500);
    EXPECT_TRUE(window->GetActiveView()->GetTarget().isEqualTo(target));
    // The stored value is the one moved to: the next move pans again.
    window->GetHorizontalScrollBar()->setValue(1000);
    EXPECT_NEAR(window->GetActiveView()->ScreenToWorld(rect.width(), 0).x, 100.0, 2 * pixel);
}

TEST_F(DocumentWindowTest, ClosingABackgroundWindowActivatesItsDrawing) {
    CFxDocumentImpl* active = AddDocument(1, true);
    CFxDocumentImpl* background = AddDocument(2, false);
    (void)active;
    CFxDocumentWindow window(background);
    window.SetCommandRunner(Recorder());
    // The close is refused, and a chain that makes the drawing active is run in its place. The 2
    // at its end is the id given to AddDocument.
    EXPECT_FALSE(window.close());
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], "CAN|CAN|_SETACTIVEDOCUMENT|_NU|2");
}

TEST_F(DocumentWindowTest, AClosedDrawingsWindowClosesButStaysWithItsDocument) {
    CFxDocumentImpl* document = AddDocument(1, true);
    auto* window = static_cast<CFxDocumentWindow*>(document->GetDocumentWindow());
    window->SetCommandRunner(Recorder());
    // Once the document is uninitialized, the window no longer holds its close back and needs no
    // command.
    document->Uninitialize();
    // A QPointer turns null when its widget is deleted, so it can be tested without touching freed
    // memory.
    QPointer<QWidget> alive(window);
    EXPECT_TRUE(window->close());
    // No event loop runs here, so a deletion posted by the close would stay in the queue. Without
    // this line the check below would pass even if the window had been marked for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The document frees its window itself; a close must not free it first.
    EXPECT_FALSE(alive.isNull());
    EXPECT_TRUE(commands.empty());
}

namespace {

// A command line that counts the keys it gets and hands each back to the window once.
class EchoLine : public QWidget {
public:
    // The event goes back synchronously, while the window is still inside its own handler. If the
    // window passed it on again, the two would call each other without end, so the count shows
    // that the window breaks the loop.
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        if (window)
            QCoreApplication::sendEvent(window, event);
    }
    QWidget* window = nullptr;
    int keys = 0;
};

} // namespace

TEST_F(DocumentWindowTest, ArrowKeysReachTheCommandLineOnce) {
    // Declared before the window, and so destroyed after it, because the services hold a bare
    // pointer to it.
    EchoLine line;
    windowServices.commandLine = &line;
    CFxDocumentWindow window(AddDocument(1, true));
    line.window = &window;
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &up);
    EXPECT_EQ(line.keys, 1);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QCoreApplication::sendEvent(&window, &letter);
    // The count stays at 1: a plain letter is not handed to this widget the way the arrow key is.
    EXPECT_EQ(line.keys, 1);
}

TEST_F(DocumentWindowTest, CtrlAltTOpensTheTimersOnlyWhileTheyAreEnabled) {
    int opened = 0;
    // The opener is static and so shared by all windows. The counter takes the place of a real
    // dialog.
    CFxDocumentWindow::SetTimersDialogOpener([&] { ++opened; });
    CFxDocumentWindow window(AddDocument(1, true));
    QKeyEvent chord(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    CFxIncrementalTimerManager::enable(false);
    QCoreApplication::sendEvent(&window, &chord);
    EXPECT_EQ(opened, 0);
    CFxIncrementalTimerManager::enable(true);
    QCoreApplication::sendEvent(&window, &chord);
    // Shift does not spoil the chord: Ctrl and Alt have to be among the modifiers but need not be
    // the only ones. The count of 2 is one plain and one shifted press.
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(&window, &shifted);
    EXPECT_EQ(opened, 2);
    // Both settings outlive the test. The timers would stay enabled for later tests, and the
    // opener would keep a reference to a local counter that is gone.
    CFxIncrementalTimerManager::enable(false);
    CFxDocumentWindow::SetTimersDialogOpener(nullptr);
}

// Runs the dialog on timers whose clock and folder belong to the fixture, so times are exact and
// files land in a temporary folder.
class PerformanceDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFxIncrementalTimerManager::clear();
        // The clock reads the fixture's own field, so time stands still until a test moves it.
        CFxIncrementalTimerManager::setClock([this] { return now; });
        CFxIncrementalTimerManager::setFolder(CFxString(folder.path()));
    }
    // The timer manager and the scripted answers are global. The clock also captures this fixture,
    // so it must be dropped before the fixture is destroyed.
    void TearDown() override {
        CFxIncrementalTimerManager::clear();
        CFxIncrementalTimerManager::setClock(nullptr);
        CFxIncrementalTimerManager::setFolder(CFxString());
        CFxScriptedAnswers::Clear();
    }
    // Moves the clock between start and pause, which adds exactly ms to the timer's total and one
    // to its count. Repeated calls with one name add up.
    void Span(const char* name, double ms) {
        CFxIncrementalTimerManager::startTimer(CFxString(name), true);
        now += ms;
        CFxIncrementalTimerManager::pauseTimer(CFxString(name), false);
    }
    // A cell without an item reads as "-", which keeps it apart from an item with empty text.
    static QStringList Row(QTableWidget* table, int row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            QTableWidgetItem* item = table->item(row, column);
            cells << (item ? item->text() : "-");
        }
        return cells;
    }

    double now = 0.0;
    QTemporaryDir folder;
};

TEST_F(PerformanceDataTest, WithoutTimersTheTableIsEmpty) {
    CDaZedPerformanceData dialog;
    EXPECT_EQ(dialog.GetTable()->rowCount(), 0);
    EXPECT_EQ(dialog.GetTable()->columnCount(), 8);
    EXPECT_EQ(dialog.windowTitle(), "Performance Data");
}

TEST_F(PerformanceDataTest, ButtonsRebuildTheRowsFromTheTimers) {
    Span("regen", 4.0);
    Span("regen", 2.0);
    Span("open", 10.0);
    CDaZedPerformanceData dialog;
    QTableWidget* table = dialog.GetTable();
    ASSERT_EQ(table->rowCount(), 2);
    // Rows are ordered by name and not by first use: open comes before regen. The fourth to sixth
    // cells are count, total and mean, so regen with 4 and 2 ms shows 2, 6 and 3.
    EXPECT_EQ(Row(table, 0).join('|'), "Enabled|0|open|1|10|10|-|-");
    EXPECT_EQ(Row(table, 1).join('|'), "Enabled|0|regen|2|6|3|-|-");
    // Suspending changes the state but keeps the figures gathered so far. The row pointer need not
    // be fetched again, as the same table is refilled.
    dialog.findChild<QPushButton*>("btnDisableAll")->click();
    EXPECT_EQ(Row(table, 1).join('|'), "Suspended|0|regen|2|6|3|-|-");
    dialog.findChild<QPushButton*>("btnEnableAll")->click();
    // A reset keeps the row and sets its figures to zero. The mean shows 0 too, although there is
    // no count to divide by.
    dialog.findChild<QPushButton*>("btnResetAll")->click();
    EXPECT_EQ(Row(table, 1).join('|'), "Enabled|0|regen|0|0|0|-|-");
}

TEST_F(PerformanceDataTest, SaveAllWritesTheTimersAndReportsAFailedWrite) {
    Span("open", 10.0);
    CDaZedPerformanceData dialog;
    // The default path follows the folder given to the timer manager in SetUp.
    EXPECT_EQ(CDaZedPerformanceData::DefaultSavePath(), QDir(folder.path()).filePath("allTimers.txt"));
    dialog.findChild<QPushButton*>("btnSaveAll")->click();
    QFile file(QDir(folder.path()).filePath("allTimers.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Fields are separated by tabs: name, state, count and total. Only the start of the record is
    // compared.
    EXPECT_TRUE(file.readAll().contains("open\tEnabled\t1\t10"));

    int reported = 0;
    // Answers the message box in place of a user, as a modal dialog would otherwise hold up the
    // test. It also counts how often one appears.
    CFxScriptedAnswers::SetHandler([&](QDialog*) -> std::optional<int> {
        ++reported;
        return QMessageBox::Ok;
    });
    // The folder does not exist, so the file cannot be created. The path is worked out at the time
    // of the save, which is why the change reaches a dialog that is already built.
    CFxIncrementalTimerManager::setFolder(CFxString(folder.filePath("missing/folder")));
    dialog.saveAll();
    EXPECT_EQ(reported, 1);
}

TEST(DocumentWindowScrollHere, ValueFollowsThePositionAlongTheGroove) {
    QScrollBar horizontal(Qt::Horizontal);
    horizontal.setRange(0, 1000);
    horizontal.setGeometry(0, 0, 400, 20);
    EXPECT_EQ(CFxDocumentWindow::ValueAt(&horizontal, QPoint(0, 10)), 0);
    // The last pixel of a bar 400 wide is 399, and it must give the full maximum.
    EXPECT_EQ(CFxDocumentWindow::ValueAt(&horizontal, QPoint(399, 10)), 1000);
    const int middle = CFxDocumentWindow::ValueAt(&horizontal, QPoint(200, 10));
    // The tolerance is wide because arrow buttons and slider length, which differ between styles,
    // shift the groove within the bar.
    EXPECT_NEAR(middle, 500, 60);
    // Right to left: the sense turns round.
    horizontal.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(CFxDocumentWindow::ValueAt(&horizontal, QPoint(0, 10)), 1000);
    QScrollBar vertical(Qt::Vertical);
    vertical.setRange(0, 1000);
    vertical.setGeometry(0, 0, 20, 300);
    // A vertical bar goes by y, counted from the top, so its last pixel at 299 gives the maximum.
    EXPECT_EQ(CFxDocumentWindow::ValueAt(&vertical, QPoint(10, 299)), 1000);
}

namespace {

// A command that only has to be running.
class RunningCommand : public OdEdCommand {
public:
    const OdString groupName() const override { return OdString(u"TEST"); }
    const OdString globalName() const override { return OdString(u"LINE"); }
    // Left empty because the test just puts the command on the document's stack and does not run
    // it.
    void execute(OdEdCommandContext*) override {}
};

// Files to drop, in a folder of their own.
class DropFiles {
public:
    // The file is left empty, as the tests go by its name and path. It is removed with the folder
    // when this object is destroyed.
    QString Make(const QString& name) {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }
    QString Folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

bool Accepts(CFxDocumentWindow& window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starting out ignored means that isAccepted() can be true only if the window accepted the
    // event itself.
    enter.ignore();
    QCoreApplication::sendEvent(&window, &enter);
    return enter.isAccepted();
}

// Records the chains a drop runs: strings as they are, "P" for a point, nothing for the end.
FxShellCommandRunner DropRecorder(std::vector<std::string>& chains) {
    // The recorder keeps a reference to the list, so the list has to outlive the window's use of
    // the runner. A script with its path gives "_LOADSCRIPT|path|".
    return [&chains](bool, CFxDocument*, OdResBufPtr chain) {
        std::string text;
        for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next())
            text += rb->restype() == OdResBuf::kRtPoint3d ? std::string("P|")
                    : rb->restype() == OdResBuf::kRtNone  ? std::string()
                                                          : CFxString(rb->getString()).toUtf8() + "|";
        chains.push_back(text);
    };
}

// A drag that enters the window and is dropped there.
void Drop(CFxDocumentWindow& window, QMimeData& data, Qt::DropActions actions = Qt::CopyAction) {
    // The enter event comes first, as in a real drag, so the window can judge the data before the
    // drop arrives.
    QDragEnterEvent enter(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
    // The drag source's default action is a move, where it offers one.
    drop.setDropAction(actions & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction);
    QCoreApplication::sendEvent(&window, &drop);
}

} // namespace

TEST_F(DocumentWindowTest, DroppedFilesBecomeCommandsByTheirExtension) {
    // Image files are taken only while this command exists. The object registers it for the length
    // of the test.
    const FxScopedCommand attach(u"-ATTACHIMAGE");
    CFxDocumentWindow* window = DrawingWindow(200, 100);
    window->SetCommandRunner(DropRecorder(commands));
    DropFiles files;
    struct Case {
        const char* file;
        bool accepted;
        std::string chain; // with "@" for the file's absolute path
    };
    // The extension is what follows the last dot, in upper or lower case: "plan.backup.dwg" counts
    // as dwg. A name without a dot is its own extension, so a file called "dwg" is inserted as
    // well.
    const Case cases[] = {
        {"House.DWG", true, "_-INSERTBLOCK|@|"},
        {"plan.backup.dwg", true, "_-INSERTBLOCK|@|"},
        {"site.dxf", true, "_-INSERTBLOCK|@|"},
        {"scan.tif", true, "_-INSERTBLOCK|@|"},
        {"photo.PNG", true, "_-ATTACHIMAGE|@|"},
        {"run.scr", true, "_LOADSCRIPT|@|"},
        {"notes.txt", false, ""},
        {"dwg", true, "_-INSERTBLOCK|@|"},
    };
    for (const Case& c : cases) {
        const QString path = files.Make(c.file);
        EXPECT_EQ(Accepts(*window, {QUrl::fromLocalFile(path)}), c.accepted) << c.file;
        if (!c.accepted)
            continue;
        // Cleared for each file, so that the count of 1 below belongs to this drop alone.
        commands.clear();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        Drop(*window, data);
        std::string expected = c.chain;
        // Each accepted case holds one "@", so the search cannot fail here.
        expected.replace(expected.find('@'), 1, path.toStdString());
        ASSERT_EQ(commands.size(), 1u) << c.file;
        EXPECT_EQ(commands[0], expected) << c.file;
    }

    // One qualifying file among others is accepted, but a drop of two runs nothing.
    const QList<QUrl> two = {QUrl::fromLocalFile(files.Make("a.txt")),
                             QUrl::fromLocalFile(files.Make("b.dwg"))};
    // Entering asks whether some file qualifies, while dropping asks for exactly one file.
    // Acceptance therefore does not promise that a command will run.
    EXPECT_TRUE(Accepts(*window, two));
    commands.clear();
    QMimeData data;
    data.setUrls(two);
    Drop(*window, data);
    EXPECT_TRUE(commands.empty());
}

TEST_F(DocumentWindowTest, AnImageDropIsRefusedWithoutAnAttachCommand) {
    CFxDocumentWindow* window = DrawingWindow(200, 100);
    window->SetCommandRunner(DropRecorder(commands));
    DropFiles files;
    const QString path = files.Make("photo.png");
    EXPECT_FALSE(Accepts(*window, {QUrl::fromLocalFile(path)}));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The drop is sent although the enter was refused, which shows that the drop makes its own
    // check for the command.
    Drop(*window, data);
    EXPECT_TRUE(commands.empty());
}

TEST_F(DocumentWindowTest, ADroppedLispFileIsLoadedWithItsPathEscaped) {
    // Each backslash is doubled and each quote gets a backslash in front, so the path stays one
    // string. The newline ends the expression as Enter would.
    EXPECT_EQ(CFxDocumentWindow::LoadExpression("C:\\lisp\\a\"b.lsp"),
              "(LOAD \"C:\\\\lisp\\\\a\\\"b.lsp\")\n");
    CFxDocumentWindow* window = DrawingWindow(200, 100);
    window->SetCommandRunner(DropRecorder(commands));
    DropFiles files;
    // Unescaped, the quote and bracket in this name would close the string and the LOAD call
    // early, and the rest of the name would be read as further input.
    const QString path = files.Make("tools \").lsp");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    Drop(*window, data);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], CFxDocumentWindow::LoadExpression(path).toStdString() + "|");
    EXPECT_NE(commands[0].find("tools \\\")"), std::string::npos) << "the quote cannot end the string";
}

TEST_F(DocumentWindowTest, DraggedGeometryIsDroppedAsOneCommandWithItsFileAndMode) {
    CFxDocumentWindow* window = DrawingWindow(200, 100);
    window->SetCommandRunner(DropRecorder(commands));
    DropFiles files;
    const QString path = files.Make("AbC123.dwg");
    QMimeData data;
    // The marker is matched without regard to case and comes out in capitals, with a space after
    // it.
    data.setText("._dropgeometry");
    data.setUrls({QUrl::fromLocalFile(path)});
    Drop(*window, data, Qt::MoveAction | Qt::CopyAction);
    ASSERT_EQ(commands.size(), 1u);
    // The last item is the address of the dragged data written as text, so the expected string has
    // to be built at run time.
    const std::string address = QString::asprintf(" %p", static_cast<const void*>(&data)).toStdString();
    // The order is fixed: command, file, drop point, mode, address. The mode is MOVE because the
    // drag offers both actions and the drop picks the move.
    EXPECT_EQ(commands[0], "._DROPGEOMETRY |" + path.toStdString() + "|P|MOVE|" + address + "|");

    // Without a file the text alone is no geometry drop, and no file drop either.
    commands.clear();
    QMimeData empty;
    empty.setText("._DROPGEOMETRY");
    Drop(*window, empty);
    EXPECT_TRUE(commands.empty());
}

TEST_F(DocumentWindowTest, NothingIsDroppedIntoARunningCommand) {
    CFxDocumentWindow* window = DrawingWindow(200, 100);
    DropFiles files;
    // This local hides the fixture's drawing of the same name, which goes on holding the database.
    const QUrl drawing = QUrl::fromLocalFile(files.Make("house.dwg"));
    OdEdCommandPtr command = OdRxObjectImpl<RunningCommand>::createObject();
    auto* document = static_cast<CFxDocumentImpl*>(window->GetDocument());
    // The token is given a raw pointer, so the smart pointer above must live until the token is
    // popped.
    document->PushCommandToken(CFxCommandToken(CFxString("LINE"), command.get()));
    EXPECT_FALSE(Accepts(*window, {drawing}));
    document->PopCommandToken();
    // The same file is accepted once the token is gone, so the refusal came from the running
    // command and not from the file.
    EXPECT_TRUE(Accepts(*window, {drawing}));
}

