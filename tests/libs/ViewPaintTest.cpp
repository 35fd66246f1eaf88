// Painting a drawing's view: entities whose extents miss the window are skipped, what entities
// drew is kept between paints and dropped when they change, and a pan scrolls the picture.
// Each is checked against a picture painted the plain way, pixel for pixel.
#include "CFxLayoutViews.h"
#include "CFxView.h"

#include "OdDb2dPolyline.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbFileReader.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdFont.h"
#include "OdFlatMemStream.h"
#include "OdRxObjectImpl.h"

#include "../common/FxCostlyDrawingsDxf.h"

#include <QImage>
#include <QRectF>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <functional>
#include <string>

namespace {

const QSize kSize(300, 200);

int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// A picture of the views as they are; `cull` off draws every entity.
QImage PaintOf(CFxLayoutViews& views, bool cull) {
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    views.SetCulling(cull);
    views.Paint(painter, Qt::white);
    views.SetCulling(true);
    return image;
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
            texts.push_back(Append(text));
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
    QImage Paint(bool cull = true) { return PaintOf(views, cull); }
    // A picture painted by views made afresh, with nothing kept from earlier paints.
    QImage PaintAfresh() {
        CFxLayoutViews fresh;
        fresh.Update(db.get(), kSize);
        *fresh.GetMainView() = *views.GetMainView();
        return PaintOf(fresh, false);
    }
    CFxView& View() { return *views.GetMainView(); }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    OdDbObjectId model;
    std::vector<OdDbObjectId> lines, texts;
    CFxLayoutViews views;
};

// A solid of an old drawing file (no subclass markers) fills its area: the picture painted from
// its recording is the first one again, and seen from far inside the solid, where its corners lie
// far beyond the window, the whole window is its colour.
TEST(FilledAreaPaintTest, ASolidFillsItsAreaAlsoSeenFromFarInside) {
    OdStaticRxObject<OdDbHostAppServices> services;
    std::string dxf = "0\nSECTION\n2\nENTITIES\n0\nSOLID\n8\n0\n62\n1\n10\n0\n20\n0\n11\n100\n21\n0\n"
                      "12\n0\n22\n100\n13\n100\n23\n100\n0\nENDSEC\n0\nEOF\n";
    OdFlatMemStreamPtr in = OdFlatMemStream::createNew(dxf.data(), dxf.size());
    OdDbDatabasePtr db = services.readFile(in.get());
    CFxLayoutViews views;
    views.Update(db.get(), kSize);
    views.ZoomExtents();
    views.Update(db.get(), kSize);
    const QImage first = PaintOf(views, true);
    EXPECT_EQ(PaintOf(views, true), first) << "painted from the recording";
    EXPECT_EQ(first.pixel(kSize.width() / 2, kSize.height() / 2), qRgb(255, 0, 0));
    views.GetMainView()->ZoomAbout(1e6, views.GetMainView()->GetTarget());
    const QImage inside = PaintOf(views, true);
    int other = 0;
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x)
            other += inside.pixel(x, y) != qRgb(255, 0, 0);
    EXPECT_EQ(other, 0);
}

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

// Thousands of entities are found through a grid over their extents; what a capped cache cannot
// keep is drawn from the drawing. Either way the picture is the one painted without culling.
TEST_F(ViewPaintTest, AGridOfManyEntitiesAndACappedCacheDrawTheSamePixels) {
    for (int i = 0; i < 3000; ++i) {
        const double x = (i % 60) * 1.7, y = (i / 60) * 1.3;
        AddLine(OdGePoint3d(x, y, 0), OdGePoint3d(x + 0.9 + i % 5, y + 0.4, 0));
    }
    // A long line from far outside crosses every window.
    AddLine(OdGePoint3d(-500, -400, 0), OdGePoint3d(600, 450, 0));
    views.ZoomExtents();
    const CFxView extents = View();
    for (size_t cap : {size_t(96) << 20, size_t(20000)}) {
        views.SetPaintMemoryCap(cap);
        for (double zoom : {1.0, 8.0, 30.0}) {
            View() = extents;
            View().ZoomAbout(zoom, View().GetTarget());
            View().Pan(OdGeVector3d(7.3, -4.1, 0));
            const QImage unculled = Paint(false);
            EXPECT_EQ(Paint(true), unculled) << "cap " << cap << ", zoom " << zoom;
            EXPECT_EQ(Paint(true), unculled) << "cap " << cap << ", zoom " << zoom << ", again";
        }
        EXPECT_LE(views.GetPaintCache().GetMemoryUse(), std::max(cap, size_t(64) << 10) * 2) << cap;
    }
    // Zoomed in, most entities were never asked to draw.
    views.SetPaintMemoryCap(size_t(96) << 20);
    View() = extents;
    View().ZoomAbout(200.0, View().GetTarget());
    CFxLayoutViews zoomedIn;
    zoomedIn.Update(db.get(), kSize);
    *zoomedIn.GetMainView() = View();
    QImage image(kSize, QImage::Format_RGB32);
    QPainter painter(&image);
    zoomedIn.Paint(painter, Qt::white);
    EXPECT_LT(zoomedIn.GetPaintCache().GetRecordings(), 100);
}

// The cells a zoomed-in window visits are found by mapping the window back onto the plan: a
// turned or tilted view, entities at different heights, long entities kept out of the cells and a
// grid one column wide must still show every entity the unculled picture shows.
TEST_F(ViewPaintTest, TurnedAndTiltedViewsOfAGridDrawTheSamePixels) {
    struct Layout {
        const char* name;
        double x, y, length; // of line i: x * (i % 60), y * (i / 60), and its length
        double height;       // of every seventh line
    };
    const Layout layouts[] = {
        {"a field of short lines at heights, crossed by long ones", 1.7, 1.3, 7.0, 30.0},
        {"a column of long lines", 0.0, 0.05, 40.0, 0.0},
    };
    struct Camera {
        const char* name;
        OdGeVector3d direction, up;
    };
    const Camera cameras[] = {
        {"turned", {0, 0, 1}, {std::sin(0.5), std::cos(0.5), 0}},
        {"tilted", {1, -1, 1.2}, {0, 0, 1}},
        {"edge on", {0, -1, 0}, {0, 0, 1}},
    };
    for (const Layout& layout : layouts) {
        OdDbDatabasePtr drawing = services.createDatabase();
        const OdDbObjectId space = drawing->getModelSpaceId();
        for (int i = 0; i < 3000; ++i) {
            const double x = (i % 60) * layout.x, y = (i / 60) * layout.y;
            const double z = i % 7 == 0 ? layout.height : 0.0;
            AddLine(OdGePoint3d(x, y, z), OdGePoint3d(x + layout.length, y + 0.4, z), space);
        }
        for (int i = 0; i < 5; ++i)
            AddLine(OdGePoint3d(-50, i * 17.0, 0), OdGePoint3d(150, i * 17.0 - 30, 0), space);
        CFxLayoutViews seen;
        seen.Update(drawing.get(), kSize);
        CFxView& view = *seen.GetMainView();
        for (const Camera& camera : cameras) {
            view.SetCamera(view.GetTarget(), camera.direction, camera.up, view.GetFieldWidth(),
                           view.GetFieldHeight());
            seen.ZoomExtents();
            const CFxView extents = view;
            for (double zoom : {1.0, 9.0, 40.0}) {
                for (const OdGeVector3d& pan : {OdGeVector3d(3.3, -2.1, 0), OdGeVector3d(-17.9, 6.2, 0)}) {
                    view = extents;
                    view.ZoomAbout(zoom, view.GetTarget());
                    view.Pan(pan);
                    EXPECT_EQ(PaintOf(seen, true), PaintOf(seen, false))
                        << layout.name << ", " << camera.name << ", zoom " << zoom;
                }
            }
        }
    }
}

// REGEN makes the drawing again: every entity is asked to draw anew, and the picture is the same.
TEST_F(ViewPaintTest, ARegenerationDrawsEveryEntityAgain) {
    const QImage before = Paint();
    const long recordings = views.GetPaintCache().GetRecordings();
    views.Regenerate();
    EXPECT_EQ(Paint(), before);
    EXPECT_GE(views.GetPaintCache().GetRecordings(), 2 * recordings);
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

// A vertex of a 2D polyline moved, erased and brought back: the picture follows, and only the
// polyline the vertex belongs to is asked to draw again, not every entity.
TEST_F(ViewPaintTest, AChangedVertexRecordsItsPolylineAgainOnly) {
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
    for (int i = 0; i < 50; ++i) {
        OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
        vertex->setPosition(OdGePoint3d(i * 2.0, 40 + (i % 2) * 5.0, 0));
        polyline->appendVertex(vertex);
    }
    const OdDbObjectId id = Append(polyline);
    polyline.release();
    Paint();
    std::vector<OdDbObjectId> vertices;
    for (OdDbObjectIteratorPtr it = OdDb2dPolyline::cast(id.openObject())->vertexIterator(); !it->done();
         it->step())
        vertices.push_back(it->objectId());
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a vertex moved",
         [&] {
             OdDb2dVertex::cast(vertices[7].openObject(OdDb::kForWrite))->setPosition(OdGePoint3d(14, 80, 0));
         }},
        {"a vertex erased", [&] { vertices[20].openObject(OdDb::kForWrite)->erase(); }},
        {"the vertex back", [&] { vertices[20].openObject(OdDb::kForWrite, true)->erase(false); }},
    };
    for (const auto& [name, change] : changes) {
        const long before = views.GetPaintCache().GetRecordings();
        change();
        EXPECT_EQ(Paint(), PaintAfresh()) << name;
        EXPECT_EQ(views.GetPaintCache().GetRecordings(), before + 1) << name;
    }
}

// Repaints of an unchanged view go without looking at each entity's recording again; each step
// below changes what that relies on: the first repaint after it records what changed (none after
// the first step), and every repaint draws the drawing as it is.
TEST_F(ViewPaintTest, RepaintsOfAnUnchangedViewFollowEveryChange) {
    OdDbObjectId blockId;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"nothing changed", [] {}},
        {"zoomed in: arcs for another pixel size", [&] { View().ZoomAbout(3.0, View().GetTarget()); }},
        {"zoomed back out", [&] { View().ZoomAbout(1.0 / 3.0, View().GetTarget()); }},
        {"a line added", [&] { AddLine(OdGePoint3d(-5, 40, 0), OdGePoint3d(90, -2, 0)); }},
        {"a line moved",
         [&] { OdDbLine::cast(lines[2].openObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(60, 5, 0)); }},
        {"a block reference added",
         [&] {
             OdDbSymbolTablePtr blocks =
                 OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
             OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
             block->setName(OdString("TICK"));
             blockId = blocks->add(block);
             block.release();
             blocks.release();
             AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(8, 8, 0), blockId);
             OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
             reference->setBlockTableRecord(blockId);
             reference->setPosition(OdGePoint3d(30, 10, 0));
             Append(reference);
         }},
        {"the block changed", [&] { AddLine(OdGePoint3d(0, 8, 0), OdGePoint3d(8, 0, 0), blockId); }},
    };
    Paint();
    for (const auto& step : steps) {
        step.change();
        const QImage fresh = PaintAfresh();
        const long before = views.GetPaintCache().GetRecordings();
        for (int repaint = 0; repaint < 3; ++repaint) {
            EXPECT_EQ(DifferingPixels(Paint(), fresh), 0) << step.name << ", repaint " << repaint;
            if (repaint == 0) {
                EXPECT_EQ(views.GetPaintCache().GetRecordings() > before, &step != &steps.front())
                    << step.name;
            }
        }
    }
}

TEST_F(ViewPaintTest, UndoAndRedoOfAnAddedLineShowInTheNextPaint) {
    const QImage before = Paint();
    db->startUndoRecord();
    AddLine(OdGePoint3d(-5, 40, 0), OdGePoint3d(90, -2, 0));
    const QImage drawn = Paint();
    ASSERT_NE(drawn, before);
    db->undo();
    EXPECT_EQ(Paint(), before) << "an undone line is gone";
    db->redo();
    EXPECT_EQ(Paint(), drawn) << "a redone line is back";
}

// How often the kept layout of the text was made; -1 when it has none.
int TextLayouts(const CFxLayoutViews& views, const OdDbObjectId& text) {
    const CFxPaintCache::Text* kept = views.GetPaintCache().FindText(text);
    return kept && kept->layout ? kept->layout->layouts : -1;
}

TEST_F(ViewPaintTest, TextsKeepTheirLayoutUntilTheEntityOrTheViewScaleChanges) {
    const OdDbObjectId text = texts[12];
    View().ZoomAbout(4, OdDbText::cast(text.safeOpenObject())->position()); // letters ten pixels high
    Paint();
    EXPECT_EQ(TextLayouts(views, text), 1);
    EXPECT_EQ(Paint(), PaintAfresh()) << "a kept layout paints as a new one";
    EXPECT_EQ(TextLayouts(views, text), 1) << "a repaint";

    views.PanPixels(13, 7);
    EXPECT_EQ(Paint(), PaintAfresh()) << "after a pan";
    EXPECT_EQ(TextLayouts(views, text), 1) << "a pan";

    View().ZoomAbout(1.5, View().GetTarget());
    EXPECT_EQ(Paint(), PaintAfresh()) << "after a zoom";
    EXPECT_EQ(TextLayouts(views, text), 2) << "a zoom";

    OdDbText::cast(text.openObject(OdDb::kForWrite))->setTextString(OdString("Wide text"));
    EXPECT_EQ(Paint(), PaintAfresh()) << "after the text changed";
    EXPECT_EQ(TextLayouts(views, text), 1) << "the changed text is laid out anew";
}

// A text of a million letters seen up close paints the letters the view shows as a text of those
// letters alone paints them, placed where they begin along the long one; laid out whole, its
// glyphs ran past what a line can hold and it painted nothing there. A pan along it paints what a
// fresh view paints.
TEST_F(ViewPaintTest, ALongTextSeenUpClosePaintsTheLettersInView) {
    const int count = 1000000, chunk = int(CFxPaintCache::TextLayout::kChunk), seen = 1953 * chunk;
    std::string letters;
    for (int i = 0; i < count; ++i)
        letters += char('A' + i % 26);
    const double height = 2.5;
    const auto addText = [&](const std::string& string, double x) {
        OdDbTextPtr text = OdDbText::createObject();
        text->setPosition(OdGePoint3d(x, 0, 0));
        text->setHeight(height);
        text->setTextString(OdString(string.c_str()));
        return Append(text);
    };
    // The grid of the other tests lies far from where the view looks.
    const OdDbObjectId longText = addText(letters, 0.0);
    const OdFont* font = OdDbText::cast(longText.safeOpenObject())->font(db.get());
    const double start = odFontTextWidth(font, OdString(letters.substr(0, size_t(seen)).c_str())) * height;
    const std::string shown = letters.substr(size_t(seen), size_t(chunk));
    const double middle = start + odFontTextWidth(font, OdString(shown.c_str())) * height / 2;
    // Letters 40 pixels high about the middle of the chunk.
    View().SetCamera(OdGePoint3d(middle, height / 2, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis,
                     kSize.width() * height / 40, kSize.height() * height / 40);
    const QImage close = Paint();
    EXPECT_EQ(close, PaintAfresh()) << "painted from the kept layout";
    views.PanPixels(-170, 0);
    EXPECT_EQ(Paint(), PaintAfresh()) << "after a pan along the text";
    views.PanPixels(170, 0);

    longText.openObject(OdDb::kForWrite)->erase();
    addText(shown, start);
    const QImage alone = Paint();
    int lit = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            lit += alone.pixel(x, y) != qRgb(0, 0, 0);
    EXPECT_GT(lit, 500) << "the letters alone are seen";
    EXPECT_LE(DifferingPixels(close, alone), 20);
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

// Block references are painted through each block's recorded drawing. The nested blocks below
// (turned, scaled and coloured inserts, lines coloured by block) paint the pixels of the same lines
// placed one by one in a drawing of their own.
class NestedBlockPaintTest : public ViewPaintTest {
protected:
    OdDbObjectId Block(OdDbDatabase* drawing, const std::string& name) {
        OdDbSymbolTablePtr blocks =
            OdDbSymbolTable::cast(drawing->getBlockTableId().openObject(OdDb::kForWrite));
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name.c_str()));
        return blocks->add(block);
    }
    OdDbObjectId Insert(const OdDbObjectId& block, const OdDbObjectId& into, const OdGePoint3d& at,
                        double scale, double rotation, OdUInt16 color) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(block);
        reference->setPosition(at);
        reference->setXScale(scale);
        reference->setYScale(scale);
        reference->setZScale(scale);
        reference->setRotation(rotation);
        reference->setColorIndex(color);
        return Append(reference, into);
    }
    // The lines the block draws through the transform, each placed in the space, a colour by
    // block taken from the reference that holds it.
    void Flatten(const OdDbObjectId& block, const OdGeMatrix3d& xform, OdUInt16 byBlock,
                 const OdDbObjectId& space) {
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject());
        for (const OdDbObjectId& id : record->entityIds()) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
            const OdUInt16 color = entity->colorIndex() == 0 ? byBlock : entity->colorIndex();
            if (OdDbLinePtr line = OdDbLine::cast(entity)) {
                OdDbLinePtr placed = OdDbLine::createObject();
                placed->setStartPoint(xform * line->startPoint());
                placed->setEndPoint(xform * line->endPoint());
                placed->setColorIndex(color);
                Append(placed, space);
            } else if (OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity)) {
                Flatten(reference->blockTableRecord(), xform * reference->blockTransform(), color, space);
            }
        }
    }
    // Levels of ten inserts each of the level below, down to one line, inserted once in the
    // model; the top block.
    OdDbObjectId Nest(OdDbDatabase* drawing, int levels) {
        OdDbObjectId below = Block(drawing, "N0");
        AddLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), below);
        double size[2] = {1.0, 1.0};
        for (int level = 1; level <= levels; ++level) {
            const OdDbObjectId here = Block(drawing, "N" + std::to_string(level));
            const int axis = level % 2;
            const double step = size[axis] * 1.25;
            for (int i = 0; i < 10; ++i)
                Insert(below, here, OdGePoint3d(axis == 0 ? i * step : 0, axis == 1 ? i * step : 0, 0), 1.0,
                       0.0, 256);
            size[axis] += 9 * step;
            below = here;
        }
        Insert(below, drawing->getModelSpaceId(), OdGePoint3d(0, 0, 0), 1.0, 0.0, 256);
        return below;
    }
};

TEST_F(NestedBlockPaintTest, NestedReferencesPaintTheirBlocksLinesWhereTheyLie) {
    OdDbDatabasePtr nested = services.createDatabase();
    const OdDbObjectId space = nested->getModelSpaceId();
    const OdDbObjectId leaf = Block(nested.get(), "LEAF"), pair = Block(nested.get(), "PAIR"),
                       top = Block(nested.get(), "TOP");
    AddLine(OdGePoint3d(0.13, 0.21, 0), OdGePoint3d(3.07, 0.41, 0), leaf);
    OdDbLinePtr byBlock = OdDbLine::createObject();
    byBlock->setStartPoint(OdGePoint3d(0.17, 0.33, 0));
    byBlock->setEndPoint(OdGePoint3d(1.11, 2.93, 0));
    byBlock->setColorIndex(0);
    Append(byBlock, leaf);
    Insert(leaf, pair, OdGePoint3d(0.3, 0.7, 0), 1.0, 0.0, 1);
    Insert(leaf, pair, OdGePoint3d(4.1, 0.2, 0), 1.5, 1.1, 0);
    Insert(pair, top, OdGePoint3d(1.3, 9.2, 0), 2.0, -0.4, 0);
    Insert(pair, top, OdGePoint3d(12.7, 3.1, 0), 0.7, 2.3, 5);
    for (int i = 0; i < 3; ++i)
        Insert(top, space, OdGePoint3d(i * 23.3, i * 7.9, 0), 1.0 + i * 0.6, i * 0.9, OdUInt16(2 + i * 2));

    OdDbDatabasePtr flat = services.createDatabase();
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(space.openObject());
    for (const OdDbObjectId& id : model->entityIds()) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject());
        Flatten(reference->blockTableRecord(), reference->blockTransform(), reference->colorIndex(),
                flat->getModelSpaceId());
    }
    CFxLayoutViews referenced, placed;
    referenced.Update(nested.get(), kSize);
    referenced.ZoomExtents();
    placed.Update(flat.get(), kSize);
    for (double zoom : {1.0, 3.0}) {
        CFxView& view = *referenced.GetMainView();
        view.ZoomAbout(zoom, view.GetTarget());
        *placed.GetMainView() = view;
        const QImage expected = PaintOf(placed, true);
        QImage empty(kSize, QImage::Format_RGB32);
        empty.fill(Qt::black);
        ASSERT_GT(DifferingPixels(expected, empty), 100) << "drawn at " << zoom;
        // Rounding of the composed transforms may move a pixel where a line ends on a pixel's
        // edge; a misplaced line or a wrong colour differs in dozens.
        EXPECT_LE(DifferingPixels(PaintOf(referenced, true), expected), 4) << "zoom " << zoom;
        EXPECT_LE(DifferingPixels(PaintOf(referenced, true), expected), 4)
            << "zoom " << zoom << ", repainted";
        EXPECT_FALSE(referenced.LeftReferencesUndrawn());
    }
}

// Eight levels stand for 10^8 lines: seen whole, the paint draws as deep as its budget goes and
// says so, and the outlines of what it left undrawn still show where it lies; zoomed in on a
// corner, the inserts beyond the window are passed by and every level is drawn.
TEST_F(NestedBlockPaintTest, DeepNestingIsDrawnWithinABudget) {
    OdDbDatabasePtr deep = services.createDatabase();
    Nest(deep.get(), 8);
    CFxLayoutViews seen;
    seen.Update(deep.get(), kSize);
    seen.ZoomExtents();
    const QImage whole = PaintOf(seen, true);
    const CFxView extents = *seen.GetMainView();
    QImage empty(kSize, QImage::Format_RGB32);
    empty.fill(Qt::black);
    EXPECT_TRUE(seen.LeftReferencesUndrawn());
    EXPECT_LT(seen.GetDrawnReferenceDepth(), 8);
    EXPECT_GT(DifferingPixels(whole, empty), kSize.width() * kSize.height() / 20) << "outlines show";

    CFxView& view = *seen.GetMainView();
    // About the first line of the innermost block, a few pixels long.
    view.ZoomAbout(extents.GetPixelSize() / 0.05, OdGePoint3d(0.5, 0.5, 0));
    const QImage corner = PaintOf(seen, true);
    EXPECT_FALSE(seen.LeftReferencesUndrawn());
    EXPECT_GT(DifferingPixels(corner, empty), 20) << "the innermost lines show";
}

// Eight levels of ten inserts lying nearly on one another: past the budget, the nested references
// left undrawn show as the outlines of their blocks, a hundred thousand of them in a few hundred
// places, which paint the pixels of one outline in each place drawn in a drawing of its own.
TEST_F(NestedBlockPaintTest, OverlappingOutlinesPaintTheOutlinesOfEachPlace) {
    OdDbDatabasePtr overlapping = services.createDatabase(false);
    OdDbFileReader::read(overlapping, FxCostlyDrawingsDxf::NestedOverlapping(8), OdDbFileReader::Options());
    CFxLayoutViews seen;
    seen.Update(overlapping.get(), kSize);
    seen.ZoomExtents();
    const QImage picture = PaintOf(seen, true);
    ASSERT_TRUE(seen.LeftReferencesUndrawn());
    // The blocks at the first level left undrawn, and where the levels above place them: each
    // level's inserts step 0.1 along x and 0.1 along y for every third.
    const int placedLevels = seen.GetDrawnReferenceDepth();
    const std::string name = "L" + std::to_string(8 - placedLevels);
    OdDbBlockTableRecordPtr block;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(overlapping->getBlockTableId().openObject());
    block = OdDbBlockTableRecord::cast(blocks->getAt(OdString(name.c_str())).openObject());
    ASSERT_FALSE(block.isNull()) << name;
    const OdGeExtents3d box = block->summary().extents;
    std::set<std::pair<int, int>> places = {{0, 0}};
    for (int level = 0; level < placedLevels; ++level) {
        std::set<std::pair<int, int>> next;
        for (const auto& place : places)
            for (int i = 0; i < 10; ++i)
                next.insert({place.first + i, place.second + i % 3});
        places.swap(next);
    }
    OdDbDatabasePtr flat = services.createDatabase();
    const OdDbObjectId flatModel = flat->getModelSpaceId();
    for (const auto& place : places) {
        const double x = place.first * 0.1, y = place.second * 0.1;
        const OdGePoint3d a = box.minPoint(), b = box.maxPoint();
        const OdGePoint3d corners[5] = {{a.x + x, a.y + y, 0},
                                        {b.x + x, a.y + y, 0},
                                        {b.x + x, b.y + y, 0},
                                        {a.x + x, b.y + y, 0},
                                        {a.x + x, a.y + y, 0}};
        for (int i = 0; i < 4; ++i)
            AddLine(corners[i], corners[i + 1], flatModel);
    }
    CFxLayoutViews placed;
    placed.Update(flat.get(), kSize);
    const CFxView& camera = *seen.GetMainView();
    placed.GetMainView()->SetCamera(camera.GetTarget(), camera.GetViewDirection(), camera.GetUpVector(),
                                    camera.GetFieldWidth(), camera.GetFieldHeight());
    const QImage expected = PaintOf(placed, true);
    EXPECT_FALSE(placed.LeftReferencesUndrawn());
    QImage empty(kSize, QImage::Format_RGB32);
    empty.fill(Qt::black);
    ASSERT_GT(DifferingPixels(expected, empty), 1000);
    EXPECT_LE(DifferingPixels(picture, expected), 4);
}

// A picture painted in parts (each part stopped at a deadline already past, so that each draws
// as little as it may) is the picture painted at once: the nested inserts of one entity go on
// where the last part left them, pixel for pixel; the grid of lines, circles and texts goes on
// entity after entity, where only the order of texts and the lines batched under them may differ.
// Eight overlapping levels leave a hundred thousand outlines in a few hundred places, gathered
// and drawn at other moments in parts than at once.
TEST_F(NestedBlockPaintTest, APictureInPartsIsThePictureAtOnce) {
    OdDbDatabasePtr deep = services.createDatabase();
    Nest(deep.get(), 6);
    OdDbDatabasePtr overlapping = services.createDatabase(false);
    OdDbFileReader::read(overlapping, FxCostlyDrawingsDxf::NestedOverlapping(8), OdDbFileReader::Options());
    for (OdDbDatabase* drawing : {deep.get(), overlapping.get(), db.get()}) {
        SCOPED_TRACE(drawing == db.get() ? "grid" : drawing == deep.get() ? "nested" : "overlapping");
        CFxLayoutViews seen;
        seen.Update(drawing, kSize);
        seen.ZoomExtents();
        const QImage whole = PaintOf(seen, true);
        QImage parts(kSize, QImage::Format_RGB32);
        parts.fill(Qt::black);
        seen.BeginPaint();
        int calls = 0;
        for (bool done = false; !done && calls < 1000000; ++calls) {
            QPainter painter(&parts);
            done = seen.PaintSome(painter, Qt::white, CFxPaintDeadline{0});
        }
        // How many parts it takes depends on the machine's speed: each part draws for a little
        // while before it looks at its deadline. That it took more than one is what holds anywhere.
        EXPECT_GT(calls, 1) << "painted in parts";
        EXPECT_LE(DifferingPixels(parts, whole), drawing == db.get() ? 200 : 0);
    }
}

// Entities that may each take longer than a part are drawn in parts inside them, going on at the
// piece where the last part ended: a polyline of many bulged vertices, a polyface of many faces, a
// hatch of many pattern pieces, a polyline in a block inserted many times and an insert of many
// attributes give the picture painted at once.
TEST_F(NestedBlockPaintTest, LargeEntitiesInPartsAreTheEntitiesAtOnce) {
    using namespace FxCostlyDrawingsDxf;
    const std::string texts[] = {File(BulgedPolyline(100000)), File(Polyface(100000)),
                                 File(PolygonHatch(3000, 90000)), InBlock(BulgedPolyline(500), 200, 600),
                                 AttributedInsert(30000)};
    for (const std::string& text : texts) {
        OdDbDatabasePtr drawing = services.createDatabase(false);
        OdDbFileReader::read(drawing, text, OdDbFileReader::Options());
        CFxLayoutViews seen;
        seen.Update(drawing.get(), kSize);
        seen.ZoomExtents();
        const QImage whole = PaintOf(seen, true);
        QImage parts(kSize, QImage::Format_RGB32);
        parts.fill(Qt::black);
        seen.BeginPaint();
        // How many parts it takes depends on the machine's speed: each part draws for a little
        // while before it looks at its deadline.
        for (bool done = false; !done;) {
            QPainter painter(&parts);
            done = seen.PaintSome(painter, Qt::white, CFxPaintDeadline{0});
        }
        EXPECT_LE(DifferingPixels(parts, whole), 50);
    }
}

// A hatch whose pattern takes long to cut (sixty line families over 100,000 boundary vertices, each
// family walking every vertex) is cut in the parts of the first picture that shows it, each part
// going on with the cut where the last one left it, and that picture is the one painted at once.
TEST_F(NestedBlockPaintTest, APatternCutInPartsIsThePatternCutAtOnce) {
    const std::string text = FxCostlyDrawingsDxf::File(FxCostlyDrawingsDxf::ManyFamilies(100000, 60));
    OdDbDatabasePtr first = services.createDatabase(false), second = services.createDatabase(false);
    OdDbFileReader::read(first, text, OdDbFileReader::Options());
    OdDbFileReader::read(second, text, OdDbFileReader::Options());
    CFxLayoutViews inParts, atOnce;
    for (auto* seen : {&inParts, &atOnce}) {
        seen->Update(seen == &inParts ? first.get() : second.get(), kSize);
        seen->ZoomExtents();
    }
    QImage parts(kSize, QImage::Format_RGB32);
    parts.fill(Qt::black);
    inParts.BeginPaint();
    int calls = 0;
    for (bool done = false; !done; ++calls) {
        QPainter painter(&parts);
        done = inParts.PaintSome(painter, Qt::white, CFxPaintDeadline{0});
    }
    // How many parts it takes depends on the machine's speed: each part cuts for a little while
    // before it looks at its deadline.
    EXPECT_GT(calls, 1) << "painted in parts";
    const QImage whole = PaintOf(atOnce, true);
    QImage empty(kSize, QImage::Format_RGB32);
    empty.fill(Qt::black);
    EXPECT_GT(DifferingPixels(whole, empty), 1000) << "the pattern's lines show";
    EXPECT_LE(DifferingPixels(parts, whole), 0);
}

// An empty sheet shows its whole paper, outlined in white; a sheet with something on it keeps
// the view of what it holds.
class EmptySheetTest : public ViewPaintTest {
protected:
    void SetUp() override {
        ViewPaintTest::SetUp();
        layoutId = db->findLayoutNamed(OdString("Layout1"));
        OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForWrite));
        ASSERT_FALSE(layout.isNull());
        // A4 landscape in millimetres, 10 mm margins, the origin at the printable corner.
        layout->setPlotPaperUnits(1);
        layout->setPaperWidth(297);
        layout->setPaperHeight(210);
        for (auto set : {&OdDbPlotSettings::setLeftMargin, &OdDbPlotSettings::setBottomMargin,
                         &OdDbPlotSettings::setRightMargin, &OdDbPlotSettings::setTopMargin})
            (layout.get()->*set)(10.0);
        layout.release();
        db->setCurrentLayout(layoutId);
        views.Update(db.get(), kSize);
    }
    QRectF OnScreen(const OdGePoint3d& a, const OdGePoint3d& b) {
        const OdGePoint3d p = View().WorldToScreen(a), q = View().WorldToScreen(b);
        return QRectF(QPointF(p.x, p.y), QPointF(q.x, q.y)).normalized();
    }
    OdDbObjectId layoutId;
};

TEST_F(EmptySheetTest, TheViewFitsThePaperWithASmallMargin) {
    ASSERT_FALSE(views.IsModelLayout());
    const QRectF paper = OnScreen(OdGePoint3d(-10, -10, 0), OdGePoint3d(287, 200, 0));
    const QRectF window(QPointF(0, 0), QSizeF(kSize));
    EXPECT_TRUE(window.contains(paper)) << paper.x() << "," << paper.y() << " " << paper.width();
    // The paper fills the window's height (A4 is narrower than the window) but for the margin,
    // and sits in its middle.
    EXPECT_GT(paper.height(), 0.9 * kSize.height());
    EXPECT_NEAR(paper.center().x(), window.center().x(), 1.0);
    EXPECT_NEAR(paper.center().y(), window.center().y(), 1.0);
    // ZOOM Extents of the empty sheet comes back to the paper.
    View().ZoomAbout(4, View().GetTarget());
    EXPECT_TRUE(views.ZoomExtents());
    EXPECT_NEAR(OnScreen(OdGePoint3d(-10, -10, 0), OdGePoint3d(287, 200, 0)).width(), paper.width(), 0.5);

    // The outline's left edge is white; outside the paper stays the background.
    const QImage image = Paint();
    const int left = int(std::lround(paper.left())), middle = int(std::lround(paper.center().y()));
    bool white = false;
    for (int x = left - 1; x <= left + 1; ++x)
        white = white || image.pixel(x, middle) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);
    EXPECT_EQ(image.pixel(std::max(0, left - 4), middle), qRgb(0, 0, 0));
}

TEST_F(EmptySheetTest, ASheetWithEntitiesKeepsTheirView) {
    CFxLayoutViews fresh;
    AddLine(OdGePoint3d(1000, 1000, 0), OdGePoint3d(1010, 1005, 0), db->getPaperSpaceId());
    fresh.Update(db.get(), kSize);
    const OdGePoint3d centre = fresh.GetMainView()->WorldToScreen(OdGePoint3d(1005, 1002.5, 0));
    EXPECT_NEAR(centre.x, kSize.width() / 2.0, 1.0);
    EXPECT_NEAR(centre.y, kSize.height() / 2.0, 1.0);
}

TEST(PaperOutlineTest, PaperAndPrintableAreaFollowUnitsOriginAndRotation) {
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db = services.createDatabase();
    OdDbLayoutPtr layout =
        OdDbLayout::cast(db->findLayoutNamed(OdString("Layout1")).openObject(OdDb::kForWrite));
    ASSERT_FALSE(layout.isNull());
    struct Case {
        OdInt16 units, rotation;
        double originX;
        OdGePoint3d paperMin, paperMax, printMin, printMax;
    };
    // Media 254 x 127 mm (10 x 5 in); margins left 25.4, bottom 12.7, right 0, top 0 mm.
    const Case cases[] = {
        {1, 0, 0.0, {-25.4, -12.7, 0}, {228.6, 114.3, 0}, {0, 0, 0}, {228.6, 114.3, 0}},
        {0, 0, 0.0, {-1, -0.5, 0}, {9, 4.5, 0}, {0, 0, 0}, {9, 4.5, 0}},
        {0, 0, 25.4, {-2, -0.5, 0}, {8, 4.5, 0}, {-1, 0, 0}, {8, 4.5, 0}},
        // A quarter turn: the media's left margin comes to the sheet's bottom.
        {0, 1, 0.0, {0, -1, 0}, {5, 9, 0}, {0, 0, 0}, {4.5, 9, 0}},
    };
    layout->setPaperWidth(254);
    layout->setPaperHeight(127);
    layout->setLeftMargin(25.4);
    layout->setBottomMargin(12.7);
    for (const Case& c : cases) {
        layout->setPlotPaperUnits(c.units);
        layout->setPlotRotation(c.rotation);
        layout->setPlotOriginX(c.originX);
        const CFxLayoutViews::PaperOutline outline = CFxLayoutViews::GetPaperOutline(*layout);
        const OdGeTol tol(1e-9);
        EXPECT_TRUE(outline.paper.minPoint().isEqualTo(c.paperMin, tol))
            << c.units << c.rotation << c.originX;
        EXPECT_TRUE(outline.paper.maxPoint().isEqualTo(c.paperMax, tol))
            << c.units << c.rotation << c.originX;
        EXPECT_TRUE(outline.printable.minPoint().isEqualTo(c.printMin, tol)) << c.units << c.rotation;
        EXPECT_TRUE(outline.printable.maxPoint().isEqualTo(c.printMax, tol)) << c.units << c.rotation;
    }
    // Without a paper size the sheet is the layout's limits.
    layout->setPaperWidth(0);
    const CFxLayoutViews::PaperOutline limits = CFxLayoutViews::GetPaperOutline(*layout);
    EXPECT_TRUE(limits.paper.maxPoint().isEqualTo(OdGePoint3d(12, 9, 0)));
}

} // namespace
