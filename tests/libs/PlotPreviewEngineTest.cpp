// The plot library's preview engine: page set-up, plot permission and the page image of a layout.

#include "CFxPlPreviewEngine.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QImage>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Checks how a layout's page set-up becomes plot settings and a page image. A test either edits
// the current layout, closes it and builds the engine from the database, or hands settings
// straight to the static plot call. The resulting image is then judged by its size and by where
// its dark pixels lie. The fixture gives each test a fresh database between starting and stopping
// the library.
struct PlotPreview : ::testing::Test {
    void SetUp() override {
        odInitialize(nullptr);
        database = host.createDatabase(true);
    }
    // The database has to go before the library is shut down, because its objects depend on the
    // running library.
    void TearDown() override {
        database.release();
        odUninitialize();
    }
    // The layout comes back open for writing, so a caller releases it before building the engine
    // that reads it.
    OdDbLayoutPtr CurrentLayout() {
        return OdDbLayout::cast(database->currentLayoutId().openObject(OdDb::kForWrite));
    }
    // A diagonal line across the model, so that the fitted drawing crosses the page's centre.
    void AddLine() {
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(0, 0, 0));
        line->setEndPoint(OdGePoint3d(100, 100, 0));
        model->appendOdDbEntity(line);
    }
    // Each comparison adds 0 or 1, so faint edge pixels of grey 128 or lighter are not counted.
    static int DarkPixels(const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    }

    // Declared before the database so that it is destroyed after it, as members go in reverse
    // order.
    OdStaticRxObject<OdDbHostAppServices> host;
    OdDbDatabasePtr database;
};

} // namespace

TEST_F(PlotPreview, ThePageSetUpGivesRotationDeviceAndPaper) {
    OdDbLayoutPtr layout = CurrentLayout();
    ASSERT_FALSE(layout.isNull());
    layout->setPlotRotation(3);
    layout->setPlotCfgName(OdString("Office.pc3"));
    layout->setPaperWidth(420);
    layout->setPaperHeight(297);
    layout.release();
    CFxPlPreviewEngine engine = CFxPlPreviewEngine::ForCurrentLayout(database.get());
    const CFxExportSettings settings = engine.GetPreviewPlotter()->GetExportSettingsCopy();
    EXPECT_EQ(settings.GetPlotRotation(), 3);
    EXPECT_TRUE(engine.isPlotAllowed());
    // 420 x 4 = 1680 and 297 x 4 = 1188.
    EXPECT_EQ(engine.GetPreviewPlotter()->GetPageImage().size(), QSize(1680, 1188))
        << "4 pixels a millimetre";
}

TEST_F(PlotPreview, WithoutADevicePlottingIsNotAllowedAndBadPaperFallsBackToA4) {
    OdDbLayoutPtr layout = CurrentLayout();
    layout->setPaperWidth(-5);
    // Rotations run from 0 to 3; 7 is outside that range and is expected to come back as 0.
    layout->setPlotRotation(7);
    layout.release();
    CFxPlPreviewEngine engine = CFxPlPreviewEngine::ForCurrentLayout(database.get());
    EXPECT_FALSE(engine.isPlotAllowed()) << "none_device";
    EXPECT_EQ(engine.GetPreviewPlotter()->GetExportSettingsCopy().GetPlotRotation(), 0);
    // A4 lying on its side: 297 x 4 = 1188 by 210 x 4 = 840.
    EXPECT_EQ(engine.GetPreviewPlotter()->GetPageImage().size(), QSize(1188, 840));
}

TEST_F(PlotPreview, HugePaperKeepsThePageImageBounded) {
    CFxExportSettings settings;
    // At 4 pixels a millimetre this would be 36000 x 3600; both sides are expected to shrink
    // twelvefold, to 3000 x 300, which keeps the 10 to 1 shape.
    settings.SetPaperSize(QSizeF(9000, 900));
    const QPixmap page = CFxPlotterPreview::Plot(nullptr, settings).GetPageImage();
    EXPECT_EQ(page.width(), 3000);
    EXPECT_EQ(page.height(), 300);
}

TEST_F(PlotPreview, TheDrawingIsDrawnOnWhitePaperInEveryRotation) {
    AddLine();
    for (int rotation = 0; rotation < 4; ++rotation) {
        SCOPED_TRACE(rotation);
        CFxExportSettings settings;
        settings.SetPlotRotation(rotation);
        const QImage page = CFxPlotterPreview::Plot(database.get(), settings).GetPageImage().toImage();
        EXPECT_EQ(page.pixel(2, 2), QColor(Qt::white).rgb());
        EXPECT_GT(DarkPixels(page), 300) << "the line";
    }
    // The control: without a database the page has no dark pixels, so those counted above come
    // from the drawing and not from the page itself.
    const QImage blank = CFxPlotterPreview::Plot(nullptr, CFxExportSettings()).GetPageImage().toImage();
    EXPECT_EQ(DarkPixels(blank), 0);
}

namespace {

// The box of the dark pixels of an image; null when there are none.
QRect DarkBox(const QImage& image) {
    // Uniting a null rectangle with a pixel gives that pixel, so the first dark one starts the
    // box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct SheetCase {
    const char* name;
    std::function<void(OdDbLayout*)> setUp;
    QRect line; // where LINE 10,10 100,50 of the sheet lies on the page, in pixels
};

} // namespace

// A sheet is previewed as its page set-up lays it out, never stretched to the paper: on the
// sheet's own paper (its limits without a paper size), at the set-up's scale, from the plot
// origin inside the margins, and only what lies in the printable area. A3 is 1680 x 1188 pixels.
TEST_F(PlotPreview, ASheetIsShownAsItsPageSetUpLaysItOut) {
    // Sheet y runs up and image y runs down, so a height y lands on row h - 4y at full scale: y =
    // 10 gives h - 40 and y = 50 gives h - 200.
    const int h = 1188;
    const SheetCase cases[] = {
        {"metric limits, 1:1", [](OdDbLayout*) {}, QRect(QPoint(40, h - 200), QPoint(400, h - 40))},
        {"A3 in millimetres at 1:2",
         [](OdDbLayout* layout) {
             layout->setPaperWidth(420);
             layout->setPaperHeight(297);
             layout->setPlotPaperUnits(1);
             layout->setPlotLayoutFlags(0);
             // Half scale makes 2 pixels a unit: x from 10 to 100 becomes 20 to 200.
             layout->setScaleNumerator(1);
             layout->setScaleDenominator(2);
         },
         QRect(QPoint(20, h - 100), QPoint(200, h - 20))},
        {"A3 with 5 mm margins",
         [](OdDbLayout* layout) {
             layout->setPaperWidth(420);
             layout->setPaperHeight(297);
             layout->setPlotPaperUnits(1);
             // The 5 mm margins move the plot origin by 20 pixels, so the left end goes from 40 to
             // 60 and the lower end from h - 40 to h - 60.
             for (auto set : {&OdDbLayout::setLeftMargin, &OdDbLayout::setBottomMargin,
                              &OdDbLayout::setRightMargin, &OdDbLayout::setTopMargin})
                 (layout->*set)(5.0);
         },
         QRect(QPoint(60, h - 220), QPoint(420, h - 60))},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case keeps the settings and lines of the one before out of the
        // picture.
        database = host.createDatabase(true, OdDb::kMetric);
        database->setCurrentLayout(OdString("Layout1"));
        // The temporary layout pointer lives until this statement ends, so the layout is closed
        // again before the engine reads it.
        c.setUp(CurrentLayout().get());
        OdDbBlockTableRecordPtr sheet =
            OdDbBlockTableRecord::cast(database->getPaperSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(10, 10, 0));
        line->setEndPoint(OdGePoint3d(100, 50, 0));
        sheet->appendOdDbEntity(line);
        // Inside the margins, left out of the plot.
        OdDbLinePtr outside = OdDbLine::createObject();
        // With 5 mm margins x = -4 is still on the paper, 1 mm from its edge; if drawn, it would
        // pull the box's left side from 60 to about 4.
        outside->setStartPoint(OdGePoint3d(-4, -4, 0));
        outside->setEndPoint(OdGePoint3d(-4, 290, 0));
        sheet->appendOdDbEntity(outside);
        sheet.release();

        CFxPlPreviewEngine engine = CFxPlPreviewEngine::ForCurrentLayout(database.get());
        const QImage page = engine.GetPreviewPlotter()->GetPageImage().toImage();
        ASSERT_EQ(page.size(), QSize(1680, h));
        const QRect box = DarkBox(page);
        // Three pixels of slack allow for the line's drawn width and smoothing. An empty page
        // fails too, since a null box has its right side at -1.
        for (const auto& edge :
             {std::make_pair(box.left(), c.line.left()), std::make_pair(box.right(), c.line.right()),
              std::make_pair(box.top(), c.line.top()), std::make_pair(box.bottom(), c.line.bottom())})
            EXPECT_NEAR(edge.first, edge.second, 3) << "dark pixels in " << box.x() << "," << box.y() << " "
                                                    << box.width() << "x" << box.height();
    }
}
