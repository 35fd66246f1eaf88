// The main window and the drawing frame over real widgets, the mouse position and the colours.
#include "FxTolvaneFixture.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <memory>

namespace {

class TolvaneWindowsTest : public TolvaneTest {
protected:
    void SetUp() override {
        TolvaneTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_frame = new QWidget(m_main.get());
        m_view = new QWidget(m_frame);
        m_main->setGeometry(100, 100, 400, 300);
        m_main->show();
        QApplication::processEvents();
        fake().mainWindow = reinterpret_cast<void*>(m_main->winId());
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
    EXPECT_EQ(Call(QXDrwWinSetTitle, FxArgs().Str("D")), "T");
    EXPECT_EQ(m_frame->windowTitle(), "D");
    EXPECT_EQ(Call(QXWinSetTitle, FxArgs().Short(1)), "nil");
    EXPECT_EQ(Call(QXWinMax), "T") << "the window was visible";
    EXPECT_EQ(Call(QXWinRestore), "T");
    EXPECT_EQ(Call(QXWinCtrl), "nil") << "no mode";
    EXPECT_EQ(Call(QXWinCtrl, FxArgs().Short(-1)), "nil");
    EXPECT_EQ(Call(QXWinCtrl, FxArgs().Str("x")), "nil");
    EXPECT_EQ(fake().printed, "Error: wrong argument type calling \"(fx_WinCtrl mode)\"!");
    EXPECT_EQ(Call(QXDrwWinCtrl, FxArgs().Short(0)), "T");
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_EQ(Call(QXDrwWinRestore), "nil") << "the frame was hidden before";
    fake().handleAnswer = -5001;
    EXPECT_EQ(Call(QXWinMin), "nil");
    EXPECT_EQ(Call(QXDrwWinMax), "nil");
}

TEST_F(TolvaneWindowsTest, RectangleCoordinatesMoveTheMainWindow) {
    EXPECT_EQ(Call(WinRect, FxArgs().Short(10).Str("x").Short(20).Real(30.7).Long(40)), "((10 20) (30 40))");
    EXPECT_EQ(m_main->frameGeometry(), QRect(10, 20, 20, 20));
    EXPECT_EQ(Call(WinRect), "((10 20) (30 40))");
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
    EXPECT_TRUE(fake().calls.size() == 1) << "only the argument fetch, no set call";
    EXPECT_EQ(Call(DskColor, FxArgs().Short(2).Long(3)), "7");
    EXPECT_TRUE(Called("kvt_setdesktopcolor 2 3"));
    EXPECT_EQ(Call(DskColor, FxArgs().Short(2)), "3");
    struct Case {
        FxArgs args;
        const char* printed;
    };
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
    fake().colorRefs[1] = 0x0000FF;
    EXPECT_EQ(Call(RGBColor, FxArgs().Short(1)), "(255 0 0)");
    EXPECT_EQ(Call(RGBColor, FxArgs().Short(1).Point(255.9, 0, 0)), "nil") << "the host sets no colours";
    EXPECT_TRUE(Called("kvt_setcolorref 1 255"));
    EXPECT_EQ(fake().printed, "\nError in (fxSetRGBColor ...): Internal Error! ");
    fake().setColorRefAnswer = 5100;
    EXPECT_EQ(Call(RGBColor, FxArgs().Short(1).Point(1, 2, 3)), "(1 2 3)");
    struct Case {
        FxArgs args;
        const char* printed;
    };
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
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Call(hglassoff);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
