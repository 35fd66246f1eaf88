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

#include <gtest/gtest.h>

namespace {

struct PlotPreview : ::testing::Test {
    void SetUp() override {
        odInitialize(nullptr);
        database = host.createDatabase(true);
    }
    void TearDown() override {
        database.release();
        odUninitialize();
    }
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
    static int DarkPixels(const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    }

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
    EXPECT_EQ(engine.GetPreviewPlotter()->GetPageImage().size(), QSize(1680, 1188))
        << "4 pixels a millimetre";
}

TEST_F(PlotPreview, WithoutADevicePlottingIsNotAllowedAndBadPaperFallsBackToA4) {
    OdDbLayoutPtr layout = CurrentLayout();
    layout->setPaperWidth(-5);
    layout->setPlotRotation(7);
    layout.release();
    CFxPlPreviewEngine engine = CFxPlPreviewEngine::ForCurrentLayout(database.get());
    EXPECT_FALSE(engine.isPlotAllowed()) << "none_device";
    EXPECT_EQ(engine.GetPreviewPlotter()->GetExportSettingsCopy().GetPlotRotation(), 0);
    EXPECT_EQ(engine.GetPreviewPlotter()->GetPageImage().size(), QSize(1188, 840));
}

TEST_F(PlotPreview, HugePaperKeepsThePageImageBounded) {
    CFxExportSettings settings;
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
    const QImage blank = CFxPlotterPreview::Plot(nullptr, CFxExportSettings()).GetPageImage().toImage();
    EXPECT_EQ(DarkPixels(blank), 0);
}
