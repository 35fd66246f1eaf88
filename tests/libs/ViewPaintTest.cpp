// Painting a drawing's view: entities whose extents miss the window are skipped, what entities
// drew is kept between paints and dropped when they change, and a pan scrolls the picture.
// Each is checked against a picture painted the plain way, pixel for pixel.
#include "CFxLayoutViews.h"
#include "CFxView.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdRxObjectImpl.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QSize kSize(300, 200);

int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

class ViewPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = services.createDatabase();
        model = db->getModelSpaceId();
        // A grid of lines, circles and texts, many crossing the window's edges once zoomed in.
        for (int i = 0; i < 40; ++i) {
            const double x = (i % 8) * 12.5, y = (i / 8) * 15.0;
            lines.push_back(AddLine(OdGePoint3d(x, y, 0), OdGePoint3d(x + 17, y + 9, 0)));
            OdDbCirclePtr circle = OdDbCircle::createObject();
            circle->setCenter(OdGePoint3d(x + 5, y + 5, 0));
            circle->setRadius(3.5 + i % 3);
            circle->setColorIndex(OdUInt16(1 + i % 6));
            Append(circle);
            OdDbTextPtr text = OdDbText::createObject();
            text->setPosition(OdGePoint3d(x, y - 3, 0));
            text->setHeight(2.5);
            text->setTextString(OdString("AB12"));
            Append(text);
        }
        views.Update(db.get(), kSize);
        views.ZoomExtents();
        views.Update(db.get(), kSize);
    }
    OdDbObjectId Append(OdDbEntity* entity, OdDbObjectId space = OdDbObjectId()) {
        OdDbBlockTableRecordPtr block =
            OdDbBlockTableRecord::cast((space.isNull() ? model : space).openObject(OdDb::kForWrite));
        return block->appendOdDbEntity(entity);
    }
    OdDbObjectId AddLine(const OdGePoint3d& a, const OdGePoint3d& b, OdDbObjectId space = OdDbObjectId()) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(a);
        line->setEndPoint(b);
        return Append(line, space);
    }
    // A picture of the views as they are; `cull` off draws every entity.
    QImage Paint(bool cull = true) {
        QImage image(kSize, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        views.SetCulling(cull);
        views.Paint(painter, Qt::white);
        views.SetCulling(true);
        return image;
    }
    // A picture painted by views made afresh, with nothing kept from earlier paints.
    QImage PaintAfresh() {
        CFxLayoutViews fresh;
        fresh.Update(db.get(), kSize);
        *fresh.GetMainView() = *views.GetMainView();
        QImage image(kSize, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        fresh.SetCulling(false);
        fresh.Paint(painter, Qt::white);
        return image;
    }
    CFxView& View() { return *views.GetMainView(); }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    OdDbObjectId model;
    std::vector<OdDbObjectId> lines;
    CFxLayoutViews views;
};

TEST_F(ViewPaintTest, ACulledRepaintDrawsTheSamePixelsAsAnUnculledOne) {
    struct Case {
        const char* name;
        double zoom;
        OdGeVector3d pan;
    };
    const Case cases[] = {
        {"at extents", 1, {0, 0, 0}},
        {"zoomed in about the centre", 4, {0, 0, 0}},
        {"zoomed in at a corner", 6, {-31.3, 17.9, 0}},
        {"far in, one entity crossing", 40, {3.1, -2.2, 0}},
    };
    const CFxView extents = View();
    for (const Case& c : cases) {
        View() = extents;
        View().ZoomAbout(c.zoom, View().GetTarget());
        View().Pan(c.pan);
        const QImage unculled = Paint(false);
        EXPECT_EQ(Paint(true), unculled) << c.name;
        EXPECT_EQ(PaintAfresh(), unculled) << c.name << ": arcs made again for the scale";
    }
    // Zoomed in, most entities were never asked to draw.
    EXPECT_LT(views.GetPaintCache().GetCount(), 3u * 40u + 1);
}

TEST_F(ViewPaintTest, KeptDrawingsFollowChangesOfEntitiesAndBlocks) {
    Paint();
    const long recordings = views.GetPaintCache().GetRecordings();
    Paint();
    EXPECT_EQ(views.GetPaintCache().GetRecordings(), recordings) << "a repaint asks no entity to draw";

    OdDbLinePtr line = OdDbLine::cast(lines[3].openObject(OdDb::kForWrite));
    line->setEndPoint(OdGePoint3d(80, 70, 0));
    line.release();
    lines[5].openObject(OdDb::kForWrite)->erase();
    EXPECT_EQ(Paint(), PaintAfresh()) << "a changed and an erased line";

    // A block whose definition changes after its reference was painted.
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString("MARK"));
    const OdDbObjectId blockId = blocks->add(block);
    block.release();
    blocks.release();
    const OdDbObjectId inside = AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), blockId);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(OdGePoint3d(20, 20, 0));
    Append(reference);
    Paint();
    OdDbLine::cast(inside.openObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(0, 30, 0));
    EXPECT_EQ(Paint(), PaintAfresh()) << "the reference draws the block as it is now";
}

TEST_F(ViewPaintTest, APanByWholePixelsScrollsThePicture) {
    View().ZoomAbout(3, View().GetTarget());
    QImage scene = Paint();
    for (const QPoint step : {QPoint(37, 0), QPoint(0, -23), QPoint(-51, 14)}) {
        const CFxView before = View();
        views.PanPixels(step.x(), step.y());
        ASSERT_TRUE(views.PaintScrolled(scene, before, Qt::black, Qt::white));
        // Rounding may put a pixel of a line that ends on a pixel's edge on either side; a
        // strip missing or drawn twice would differ in hundreds.
        EXPECT_LE(DifferingPixels(scene, Paint()), 20) << step.x() << "," << step.y();
    }
    // A zoom is no pan: the picture is painted whole.
    const CFxView before = View();
    View().ZoomAbout(1.5, View().GetTarget());
    EXPECT_FALSE(views.PaintScrolled(scene, before, Qt::black, Qt::white));
}

} // namespace
