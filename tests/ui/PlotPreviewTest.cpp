// The plot preview window and its canvas: pan, zoom by drag, wheel and window, fitting, scroll
// bars, painting, and the window geometry kept in the profile.

#include "CDaZedPlotPreview.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMouseWheelAccumulator.h"
#include "CFxPlPreviewEngine.h"
#include "CFxPlotPreviewScrollArea.h"
#include "CFxPreferencesImpl.h"
#include "CFxPreviewDialogImp.h"
#include "CFxProfileManager.h"
#include "CFxScriptedAnswers.h"
#include "CFxSettingsImpl.h"
#include "DocumentFixture.h"
#include "FakeSystemServices.h"
#include "FxBoxWatch.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWheelEvent>

#include <cmath>
#include <memory>

// The program's compiled-in images, which the canvas takes its zoom cursor from.
void InitProgramResources() {
    // The macro declares a function at global scope, so it cannot be used inside a namespace. That
    // is why this wrapper stands outside the unnamed one below.
    Q_INIT_RESOURCE(tarvek);
}

namespace {

// Plays both the profile manager and the current profile by returning itself, and offers only
// settings. Those are null until SetUp creates them, so nothing may ask for them earlier.
class PreviewProfile : public CFxProfile, public CFxProfileManager {
public:
    CFxString GetName() const override { return CFxString("test"); }
    CFxSystemFiles* GetSystemFiles() override { return nullptr; }
    CFxPreferences* GetPreferences() override { return nullptr; }
    CFxSettings* GetSettings() override { return settings.get(); }
    CFxProfile* GetCurrentProfile() override { return this; }
    std::unique_ptr<CFxSettingsImpl> settings;
};

// Passes out the host services through a pointer that SetUp fills in, because the host object
// belongs to the fixture and not to this class.
class PreviewServices : public FakeSystemServices {
public:
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxProfileManager* GetProfileManager() override { return &profile; }
    CFxHostAppServicesImpl* host = nullptr;
    PreviewProfile profile;
};

// A page image whose left half is red and right half blue, so that a turn shows.
QPixmap TwoColourPage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    // The blue part takes what the red part leaves, so an odd width is covered too: at width 5,
    // red gets 2 columns and blue gets 3. The new image starts with undefined pixels, so no column
    // may be missed.
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    painter.end();
    return QPixmap::fromImage(image);
}

// Holds what a canvas needs without a dialog around it: an engine, two free-standing scroll bars
// and settings in a temporary folder. The canvas gets bare pointers to the engine and the bars, so
// it is declared after them and is destroyed before them.
class PlotPreviewTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        InitProgramResources();
        services.host = &hostServices;
        // These two values set the baseline for the wheel tests: with 60 and 0, a forward notch
        // divides the page size by 0.9 and a backward notch multiplies it by 0.9.
        hostServices.m_ZOOMFACTOR.value = 60;
        hostServices.m_ZOOMWHEEL.value = 0;
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs, so
        // TearDown has to cope with a canvas that was never made.
        ASSERT_TRUE(folder.isValid());
        // Each test gets its own folder, so the settings file starts out absent and no window
        // geometry leaks from one test to another.
        services.profile.settings =
            std::make_unique<CFxSettingsImpl>(0, CFxString(folder.filePath("profile.xml")), false);
        SetFxSystemServices(&services);
        // The accumulator is one shared instance, so a part of a notch left by an earlier test
        // would otherwise count towards the first wheel turn of this one.
        CFxMouseWheelAccumulator::instance()->setAccumulatedDelta(0, CFxMouseWheelAccumulator::eDrawingView);
    }
    void TearDown() override {
        // Handlers capture local variables of the test by reference, so they must be dropped once
        // its body has ended.
        CFxScriptedAnswers::Clear();
        canvas.reset();
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }
    // A 400 x 300 canvas on the page, fitted.
    void MakeCanvas(const QPixmap& page, int rotation = 0) {
        CFxExportSettings settings;
        settings.SetPlotRotation(rotation);
        engine = std::make_unique<CFxPlPreviewEngine>(CFxPlotterPreview(settings, page));
        canvas = std::make_unique<CFxPlotPreviewScrollArea>(engine.get(), &vertical, &horizontal, nullptr);
        canvas->resize(400, 300);
        // On this canvas a square page is fitted to 240 x 240 at (80, 30), which is the starting
        // rectangle for most of the tests below.
        canvas->FitPage();
    }
    // Sends the event straight to the canvas, which handles it before the call returns, so no
    // window needs to be on screen. The held buttons describe the state after the event: a press
    // includes its button, a release leaves it out, and a move names no button but keeps the held
    // one.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.get(), &event);
    }
    void Wheel(int delta, QPoint at) {
        // The turn goes in the angle delta, where 120 is one notch of a common wheel; the pixel
        // delta stays empty.
        QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas.get(), &event);
    }
    // Reads the geometry back through the settings and not from a dialog, so it shows what was
    // really kept. The last part of the section path equals the dialog's object name, so renaming
    // the dialog would break this lookup. The result is empty when nothing was saved.
    QByteArray StoredGeometry() {
        CFxSettings& settings = *services.profile.settings;
        settings.Open();
        QByteArray bytes =
            settings.GetBytes(CFxString("dialog_data/cfxdlgplotpreview"), CFxString("geometry"));
        settings.Close();
        return bytes;
    }

    OdStaticRxObject<CFxHostAppServicesImpl> hostServices;
    PreviewServices services;
    QTemporaryDir folder;
    QScrollBar vertical{Qt::Vertical};
    QScrollBar horizontal{Qt::Horizontal};
    std::unique_ptr<CFxPlPreviewEngine> engine;
    std::unique_ptr<CFxPlotPreviewScrollArea> canvas;
};

} // namespace

TEST_F(PlotPreviewTest, FittingSizesThePageToFourFifthsOfTheHeightAndCentresIt) {
    MakeCanvas(TwoColourPage(200, 100));
    // The height is 300 * 4 / 5 = 240 and the 2:1 page makes the width 480. Centring gives left
    // (400 - 480) / 2 = -40 and top (300 - 240) / 2 = 30, so a page may start outside the canvas.
    EXPECT_EQ(canvas->GetPageRect(), QRect(-40, 30, 480, 240));
    EXPECT_EQ(canvas->GetPageImage().size(), QSize(480, 240)) << "redrawn smoothly at the page size";
    EXPECT_TRUE(horizontal.isEnabled()) << "wider than the canvas";
    EXPECT_FALSE(vertical.isEnabled());
}

TEST_F(PlotPreviewTest, WithoutAPageImageTheCanvasKeepsItsPlaceholder) {
    MakeCanvas(QPixmap());
    const QRect page = canvas->GetPageRect();
    EXPECT_EQ(page.height(), 240) << "the placeholder is fitted";
    // Zooming out first makes the second fit do real work; without it the rectangle would match
    // even if FitPage did nothing.
    Wheel(-120, QPoint(200, 150));
    canvas->FitPage();
    EXPECT_EQ(canvas->GetPageRect(), page);
}

TEST_F(PlotPreviewTest, WheelNotchesZoomByTheZoomFactorAndSmallTurnsAddUp) {
    const struct {
        const char* name;
        short zoomWheel;
        std::vector<int> deltas;
        double factor;
    } cases[] = {
        {"forward", 0, {120}, 1 / 0.9},      {"back", 0, {-120}, 0.9},
        {"half a notch", 0, {60}, 1.0},      {"two halves", 0, {60, 60}, 1 / 0.9},
        {"reversed forward", 1, {120}, 0.9}, {"reversed back", 1, {-120}, 1 / 0.9},
        {"two notches", 0, {240}, 1 / 0.81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostServices.m_ZOOMWHEEL.value = c.zoomWheel;
        // Needed for each case as well as in SetUp: the "half a notch" case leaves 60 behind,
        // which would turn the first half of the next case into a full notch.
        CFxMouseWheelAccumulator::instance()->setAccumulatedDelta(0, CFxMouseWheelAccumulator::eDrawingView);
        MakeCanvas(TwoColourPage(100, 100));
        const QRect before = canvas->GetPageRect();
        const QPoint at(150, 120);
        for (int delta : c.deltas)
            Wheel(delta, at);
        // For one forward notch the width grows from 240 to about 266.7. The cursor is 70 pixels
        // right of the left edge at 80, and that distance grows to about 77.8, so the edge moves
        // to about 72.2.
        const QRect after = canvas->GetPageRect();
        EXPECT_NEAR(after.width(), before.width() * c.factor, 1.5);
        // The point under the cursor stays put.
        EXPECT_NEAR(after.left(), at.x() - c.factor * (at.x() - before.left()), 1.0);
    }
}

TEST_F(PlotPreviewTest, ABadZoomFactorStaysWithinItsRange) {
    hostServices.m_ZOOMFACTOR.value = 0; // a failed read of the settings
    MakeCanvas(TwoColourPage(100, 100));
    const int before = canvas->GetPageRect().width();
    Wheel(-120, QPoint(200, 150));
    // Zero is not taken literally, since that would leave the page unchanged. The smallest step
    // still applies: 240 * 0.995 = 238.8.
    EXPECT_NEAR(canvas->GetPageRect().width(), before * 0.995, 1.0);
}

TEST_F(PlotPreviewTest, DraggingInZoomModeScalesAboutThePageCentre) {
    // The factor is 1 - dy / 300, with 300 being the canvas height: -300 gives 2 and 150 gives
    // 0.5. At 300 it would reach zero and at 600 it would be negative, so both stop at
    // kMinDragFactor and the page never vanishes or flips.
    const struct {
        const char* name;
        int dy;
        double factor;
    } cases[] = {
        {"up by the height doubles", -300, 2.0},
        {"down by half halves", 150, 0.5},
        {"down by the height keeps a page", 300, CFxPlotPreviewScrollArea::kMinDragFactor},
        {"down by twice the height", 600, CFxPlotPreviewScrollArea::kMinDragFactor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCanvas(TwoColourPage(100, 100));
        const QRect before = canvas->GetPageRect();
        // No tool is set beforehand, because a new canvas starts in the zoom tool.
        Mouse(QEvent::MouseButtonPress, QPoint(200, 100), Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, QPoint(200, 100 + c.dy), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, QPoint(200, 100 + c.dy), Qt::LeftButton, Qt::NoButton);
        const QRect after = canvas->GetPageRect();
        EXPECT_NEAR(after.width(), before.width() * c.factor, 1.5);
        EXPECT_NEAR(after.center().x(), before.center().x(), 1.0);
        // Zoom Original brings the page back from any zoom.
        canvas->FitPage();
        EXPECT_EQ(canvas->GetPageRect(), before);
    }
}

TEST_F(PlotPreviewTest, AZoomWindowCentresItsMiddleAndReturnsToTheZoomTool) {
    MakeCanvas(TwoColourPage(100, 100));
    int finished = 0;
    QObject::connect(canvas.get(), &CFxPlotPreviewScrollArea::zoomWindowFinished, [&] { ++finished; });
    // The fitted square page, 240 wide with its left edge at 80.
    const QRect before = canvas->GetPageRect();
    canvas->SetTool(CFxPlotPreviewScrollArea::kZoomWindow);

    // A click zooms nothing and keeps the tool.
    Mouse(QEvent::MouseButtonPress, QPoint(150, 120), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(150, 120), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas->GetPageRect(), before);
    EXPECT_EQ(canvas->GetTool(), CFxPlotPreviewScrollArea::kZoomWindow);
    EXPECT_EQ(finished, 0);

    Mouse(QEvent::MouseButtonPress, QPoint(120, 100), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(220, 150), Qt::NoButton, Qt::LeftButton);
    // The rectangle's size is the plain difference of the two points, 220 - 120 and 150 - 100, so
    // the release point itself lies just outside it.
    EXPECT_EQ(canvas->GetZoomRect(), QRect(120, 100, 100, 50));
    Mouse(QEvent::MouseButtonRelease, QPoint(220, 150), Qt::LeftButton, Qt::NoButton);
    const QRect after = canvas->GetPageRect();
    // The smaller ratio wins so that the whole window stays in view: the width allows 4 and the
    // height 6, giving a page 960 wide.
    EXPECT_EQ(after.width(), before.width() * 4) << "min(400 / 100, 300 / 50)";
    // The page point under the window's middle is now in the canvas's middle.
    const double rx = double(QRect(120, 100, 100, 50).center().x() - before.left()) / before.width();
    // QRect's centre rounds down to x = 169, so rx is 89 / 240. That point lies 356 pixels into
    // the enlarged page, which puts the left edge near -156.
    EXPECT_NEAR(after.left() + rx * after.width(), 200, 1.0);
    EXPECT_EQ(canvas->GetTool(), CFxPlotPreviewScrollArea::kZoom);
    EXPECT_EQ(canvas->GetCursorMode(), CFxPlotPreviewScrollArea::kZoom);
    EXPECT_TRUE(canvas->GetZoomRect().isNull());
    EXPECT_EQ(finished, 1);
}

TEST_F(PlotPreviewTest, ScrollBarsAreOffWhileThePageFitsAndFollowIt) {
    MakeCanvas(TwoColourPage(100, 100));
    EXPECT_FALSE(vertical.isEnabled());
    EXPECT_FALSE(horizontal.isEnabled());
    // Six notches scale the page by about 1.88, from 240 to about 452, which is more than both the
    // 400 width and the 300 height, so both bars must come on.
    Wheel(120 * 6, QPoint(200, 150));
    ASSERT_TRUE(vertical.isEnabled());
    ASSERT_TRUE(horizontal.isEnabled());
    // The bar's value is the page's top edge in canvas coordinates, not an offset from zero, so it
    // goes negative once the page reaches above the canvas.
    EXPECT_EQ(vertical.value(), canvas->GetPageRect().top());
    // Moving a bar moves the page.
    vertical.setValue(vertical.minimum());
    EXPECT_EQ(canvas->GetPageRect().top(), vertical.minimum());
}

TEST_F(PlotPreviewTest, TheMiddleButtonPansInEveryToolAndTheToolsCursorReturns) {
    const struct {
        int tool;
        Qt::CursorShape shape;
    } cases[] = {{0, Qt::OpenHandCursor}, {1, Qt::BitmapCursor}, {2, Qt::ArrowCursor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        MakeCanvas(TwoColourPage(100, 100));
        canvas->SetTool(c.tool);
        const QRect before = canvas->GetPageRect();
        Mouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::MiddleButton, Qt::MiddleButton);
        EXPECT_EQ(canvas->GetCursorMode(), CFxPlotPreviewScrollArea::kPan);
        EXPECT_EQ(canvas->cursor().shape(), Qt::OpenHandCursor);
        Mouse(QEvent::MouseMove, QPoint(80, 70), Qt::NoButton, Qt::MiddleButton);
        Mouse(QEvent::MouseButtonRelease, QPoint(80, 70), Qt::MiddleButton, Qt::NoButton);
        // The page moves by exactly the drag, 80 - 50 and 70 - 50, with no change in size. The
        // middle button only borrows the pan mode, so the release has to bring back both the mode
        // and the cursor of the chosen tool.
        EXPECT_EQ(canvas->GetPageRect(), before.translated(30, 20));
        EXPECT_EQ(canvas->GetCursorMode(), c.tool);
        EXPECT_EQ(canvas->cursor().shape(), c.shape);
    }
}

TEST_F(PlotPreviewTest, QuarterTurnsAreDrawnTurnedByHalfATurn) {
    const struct {
        int rotation;
        QColor left;
    } cases[] = {{0, Qt::red}, {1, Qt::blue}, {2, Qt::red}, {3, Qt::blue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        MakeCanvas(TwoColourPage(100, 100), c.rotation);
        QImage shot(canvas->size(), QImage::Format_RGB32);
        canvas->render(&shot);
        const QRect page = canvas->GetPageRect();
        // The sample lies 10 pixels inside the left edge, well within the left half, so red means
        // the page is upright and blue means it was turned by 180 degrees. Rotations 1 and 3 look
        // alike here.
        EXPECT_EQ(QColor(shot.pixel(page.left() + 10, page.center().y())), c.left);
        // This point is outside the page on both axes, at (324, 274) for the fitted page, and
        // still inside the 400 x 300 canvas.
        EXPECT_EQ(QColor(shot.pixel(page.right() + 5, page.bottom() + 5)), QColor(Qt::black)) << "shadow";
    }
}

TEST_F(PlotPreviewTest, TheWindowOffersItsActionsInOrderAndHidesPrintWithoutADevice) {
    CFxPlPreviewEngine noDevice{CFxPlotterPreview(CFxExportSettings{}, TwoColourPage(100, 100))};
    CDaZedPlotPreview dialog(&noDevice);
    EXPECT_EQ(dialog.objectName(), QString("cfxdlgplotpreview"));
    EXPECT_EQ(dialog.windowTitle(), QString("Print Preview"));
    EXPECT_EQ(dialog.GetHelpId(), 2205);
    QStringList texts;
    for (QAction* action : dialog.GetActions())
        texts << action->text();
    EXPECT_EQ(texts, QStringList({"&Print", "&Pan", "&Zoom", "Zoom &Window", "Zoom &Original", "&Close"}));
    // This is the action's own flag, so it can be read although the dialog has not been shown.
    EXPECT_FALSE(dialog.GetActions()[0]->isVisible());
    // Separators before Pan and before Close.
    const QList<QAction*> bar = dialog.GetToolBar()->actions();
    // Six actions and two separators. The hidden print action keeps its place in the list, so the
    // separators are at 1 and 6 with or without a device.
    ASSERT_EQ(bar.size(), 8);
    EXPECT_TRUE(bar[1]->isSeparator());
    EXPECT_TRUE(bar[6]->isSeparator());
    EXPECT_TRUE(dialog.GetActions()[2]->isChecked());
    dialog.GetActions()[1]->trigger();
    EXPECT_EQ(dialog.GetCanvas()->GetTool(), CFxPlotPreviewScrollArea::kPan);
    EXPECT_FALSE(dialog.GetActions()[2]->isChecked()) << "one tool at a time";

    CFxExportSettings office;
    office.SetDeviceName("Office.pc3");
    CFxPlPreviewEngine withDevice{CFxPlotterPreview(office, TwoColourPage(100, 100))};
    CDaZedPlotPreview plotting(&withDevice);
    EXPECT_TRUE(plotting.GetActions()[0]->isVisible());
}

TEST_F(PlotPreviewTest, PrintCloseAndEscapeReachThePlotLibraryAsOneAndTwo) {
    CFxExportSettings office;
    office.SetDeviceName("Office.pc3");
    CFxPlPreviewEngine engine{CFxPlotterPreview(office, TwoColourPage(100, 100))};
    const struct {
        const char* name;
        std::function<void(CDaZedPlotPreview&)> act;
        int expected;
    } cases[] = {
        {"print", [](CDaZedPlotPreview& d) { d.GetActions()[0]->trigger(); }, 1},
        {"close", [](CDaZedPlotPreview& d) { d.GetActions()[5]->trigger(); }, 2},
        {"escape",
         [](CDaZedPlotPreview& d) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&d, &escape);
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler stands in for the user while the dialog runs. It triggers the action and
        // then returns the result which that action left in the dialog, so the expected number
        // comes from the window's own code and not from the test.
        CFxScriptedAnswers::SetHandler([&](QDialog* dialog) -> std::optional<int> {
            auto* preview = qobject_cast<CDaZedPlotPreview*>(dialog);
            c.act(*preview);
            return preview->result();
        });
        CFxPreviewDialogImp service;
        // Escape must give the same 2 as Close, not the 0 that QDialog uses for a rejected dialog.
        EXPECT_EQ(service.ShowPreview(&engine), c.expected);
    }
}

TEST_F(PlotPreviewTest, TheGeometryOfOneRunComesBackAtTheNext) {
    CFxPlPreviewEngine engine{CFxPlotterPreview(CFxExportSettings{}, TwoColourPage(100, 100))};
    const QRect placed(50, 60, 700, 500);
    {
        CDaZedPlotPreview dialog(&engine);
        CFxScriptedAnswers::SetHandler([&](QDialog* d) -> std::optional<int> {
            EXPECT_TRUE(d->isMaximized()) << "nothing stored yet";
            // Leaves the maximized state first, so that the rectangle set next is the window's
            // normal geometry and not one overridden by maximizing.
            d->showNormal();
            d->setGeometry(placed);
            return CDaZedPlotPreview::kClose;
        });
        EXPECT_EQ(dialog.exec(), CDaZedPlotPreview::kClose);
    }
    EXPECT_FALSE(StoredGeometry().isEmpty());
    // A second dialog object is used so that the rectangle can only come from the settings, not
    // from state left in the first window.
    CDaZedPlotPreview again(&engine);
    QRect restored;
    CFxScriptedAnswers::SetHandler([&](QDialog* d) -> std::optional<int> {
        restored = d->geometry();
        return CDaZedPlotPreview::kClose;
    });
    again.exec();
    EXPECT_EQ(restored, placed);
}

// The window places and shows itself only once it has asked who answers it: a script's PREVIEW
// takes its default without the window ever showing.
TEST_F(PlotPreviewTest, TheWindowAsksWhoAnswersBeforeItShows) {
    CFxPlPreviewEngine engine{CFxPlotterPreview(CFxExportSettings{}, TwoColourPage(100, 100))};
    {
        // Created before the dialog so that it sees everything the dialog does. The block ends
        // this watch before the second half starts its own count.
        const FxBoxWatch watch;
        CDaZedPlotPreview dialog(&engine);
        CFxScriptedAnswers::SetHandler(
            [](QDialog*) -> std::optional<int> { return CDaZedPlotPreview::kClose; });
        EXPECT_EQ(dialog.exec(), CDaZedPlotPreview::kClose);
        EXPECT_GE(watch.Shown(), 1);
        EXPECT_TRUE(watch.Unasked().isEmpty()) << watch.Unasked().join(' ').toStdString();
    }
    CFxScriptedAnswers::Clear();
    const FxBoxWatch watch;
    // Named so that it lasts to the end of the test; an unnamed scope would end at once and the
    // dialog would run without a script as its asker.
    const CFxAskingScope script({FxAsker::kScript, [](const QString&, const QString&) {}});
    CDaZedPlotPreview dialog(&engine);
    // With the handler cleared, the script scope decides the answer: one question is asked, the
    // default comes back as Rejected, and the window is never shown.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(watch.Shown(), 0);
    EXPECT_EQ(watch.Asks(), 1);
}

TEST_F(PlotPreviewTest, ANestedRunSavesNoGeometry) {
    CFxPlPreviewEngine engine{CFxPlotterPreview(CFxExportSettings{}, TwoColourPage(100, 100))};
    CDaZedPlotPreview dialog(&engine);
    // A result of -1 marks the run that must not store anything. The earlier test ends with kClose
    // and does store its geometry, so the two together pin down when saving happens.
    CFxScriptedAnswers::SetHandler([](QDialog*) -> std::optional<int> { return -1; });
    EXPECT_EQ(dialog.exec(), -1);
    EXPECT_TRUE(StoredGeometry().isEmpty());
}
