// A text's extents are the outline of what a view paints of it: painted alone and zoomed to its
// extents, its lit pixels lie within the box, and the box reaches no further than its letters do
// (their capitals reach its top, their baseline its bottom). Texts of every frame: wide and
// slanted paragraphs, texts mirrored, lined under and over, paragraph columns, and a slanted text
// in a block stretched along one axis and turned, which shears its letters; letters whose glyphs
// reach below the baseline or above the capitals. A slanted text is picked within its outline.
#include "CFxEntityShape.h"
#include "CFxLayoutViews.h"
#include "CFxPointerBudget.h"
#include "CFxTrueTypeFont.h"
#include "CFxView.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbHostAppServices.h"
#include "OdDbText.h"
#include "OdFlatMemStream.h"
#include "OdFontServices.h"
#include "OdRxObjectImpl.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

const QSize kSize(480, 320);

// A drawing of the entities (and blocks) given as DXF groups, "code\nvalue\n" each.
OdDbDatabasePtr Drawing(OdDbHostAppServices& services, const std::string& blocks,
                        const std::string& entities) {
    const std::string dxf = "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                            entities + "0\nENDSEC\n0\nEOF\n";
    OdFlatMemStreamPtr in = OdFlatMemStream::createNew(const_cast<char*>(dxf.data()), dxf.size());
    return services.readFile(in.get());
}

// Left, top, right and bottom in pixels.
struct Edges {
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    void Add(double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    bool IsEmpty() const { return left > right; }
};

// The pixels any of whose channels is lit, each pixel as its square.
Edges LitPixels(const QImage& image) {
    Edges lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) > 60 || qGreen(image.pixel(x, y)) > 60 ||
                qBlue(image.pixel(x, y)) > 60) {
                lit.Add(x, y);
                lit.Add(x + 1, y + 1);
            }
    return lit;
}

struct Case {
    const char* name;
    std::string blocks, entities;
    // How high the letters stand in the drawing, and how far the box may reach past the lit
    // pixels, in those heights: along and across the lines of an upright text, where side
    // bearings leave room beside the letters but capitals and baseline meet the box.
    double height, along, across;
};

std::string Text(const std::string& string, const std::string& more = "") {
    return "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2\n1\n" + string + "\n" + more;
}
std::string Paragraph(const std::string& contents, const std::string& more = "") {
    return "0\nMTEXT\n8\n0\n10\n-10\n20\n15\n40\n2\n1\n" + contents + "\n" + more;
}

// Paints the case's drawing alone, zoomed to its extents with a margin, and checks its lit pixels
// against its extents.
void CheckOutline(const Case& c) {
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db = Drawing(services, c.blocks, c.entities);
    ASSERT_FALSE(db.isNull());
    CFxLayoutViews views;
    views.Update(db.get(), kSize);
    ASSERT_TRUE(views.ZoomExtents(1.3));
    views.Update(db.get(), kSize);
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        views.Paint(painter, Qt::white);
    }
    const CFxView& view = *views.GetMainView();
    Edges box;
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    for (const OdDbObjectId& id : model->entityIds()) {
        OdGeExtents3d extents;
        ASSERT_EQ(OdDbEntity::cast(id.openObject())->getGeomExtents(extents), eOk);
        for (double x : {extents.minPoint().x, extents.maxPoint().x})
            for (double y : {extents.minPoint().y, extents.maxPoint().y}) {
                const OdGePoint3d at = view.WorldToScreen(OdGePoint3d(x, y, 0));
                box.Add(at.x, at.y);
            }
    }
    const Edges lit = LitPixels(image);
    ASSERT_FALSE(lit.IsEmpty());
    const double letter = c.height / view.GetPixelSize();
    // Painted within the box (a pixel's smoothing aside) ...
    const double smoothing = 1.5;
    EXPECT_GE(lit.left, box.left - smoothing);
    EXPECT_LE(lit.right, box.right + smoothing);
    EXPECT_GE(lit.top, box.top - smoothing);
    EXPECT_LE(lit.bottom, box.bottom + smoothing);
    // ... and filling it.
    EXPECT_LE(lit.left - box.left, c.along * letter);
    EXPECT_LE(box.right - lit.right, c.along * letter);
    EXPECT_LE(lit.top - box.top, c.across * letter);
    EXPECT_LE(box.bottom - lit.bottom, c.across * letter);
}

// For the span of a test, texts are measured and painted with the window system's default face,
// as in the program.
struct WithPaintingFace {
    WithPaintingFace() { OdFontServices::instance().setTrueTypeLoader(&CFxTrueTypeFont::Load); }
    ~WithPaintingFace() { OdFontServices::instance().setTrueTypeLoader(nullptr); }
};

} // namespace

TEST(TextOutlineTest, ExtentsAreTheOutlineOfThePaintedLetters) {
    // Dynamic columns 12 wide and 5 high, 2 apart, as another program writes them.
    const std::string columns =
        "41\n12\n46\n5\n101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n30\n0\n11\n-10\n21\n15\n"
        "31\n0\n40\n12\n41\n5\n42\n40\n43\n5\n71\n2\n72\n0\n44\n12\n45\n2\n73\n1\n74\n0\n";
    const std::string slantedBlock = "0\nBLOCK\n8\n0\n2\nSLANTED\n70\n0\n10\n0\n20\n0\n30\n0\n" +
                                     Text("ELITE", "50\n45\n51\n15\n") + "0\nENDBLK\n8\n0\n";
    const std::vector<Case> cases = {
        {"paragraph wide, then also slanted", "", Paragraph("\\W2;WIDE \\Q30;SLANT"), 2, 0.3, 0.12},
        {"paragraph leaning back, then a part as wide", "", Paragraph("{\\Q-20;ELITE} \\W0.5x;EVE"), 2, 0.3,
         0.12},
        {"paragraph lined under and over", "", Paragraph("\\LUNDER\\l \\OOVER\\o"), 2, 0.3, 0.12},
        {"paragraph slanted in dynamic columns", "", Paragraph("\\Q15;EVE EVE EVE EVE EVE EVE", columns), 2,
         0.3, 0.12},
        {"text wide and slanted", "", Text("ELITE", "41\n2\n51\n30\n"), 2, 0.4, 0.12},
        {"text backward and slanted", "", Text("ELITE", "51\n20\n71\n2\n"), 2, 0.3, 0.12},
        {"text upside down", "", Text("ELITE", "71\n4\n"), 2, 0.3, 0.12},
        {"text lined under and over", "", Text("%%uEVE%%u %%oEDGE"), 2, 0.3, 0.12},
        {"slanted text turned in a block stretched and turned", slantedBlock,
         "0\nINSERT\n8\n0\n2\nSLANTED\n10\n0\n20\n0\n41\n3\n42\n1\n50\n30\n", 2, 0.6, 0.6},
    };
    // Measured by the letter cell, and by the glyphs of the face that paints them.
    for (const bool glyphs : {false, true}) {
        std::optional<WithPaintingFace> face;
        if (glyphs)
            face.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (glyphs ? ", by its glyphs" : ""));
            CheckOutline(c);
        }
    }
}

// Glyphs that reach below the baseline or above the capitals (descenders, accents) are within the
// extents too, when the face that paints them is known.
TEST(TextOutlineTest, GlyphsReachingPastTheLetterCellAreInTheExtents) {
    const WithPaintingFace face;
    const std::vector<Case> cases = {
        {"text of descenders", "", Text("Typing"), 2, 0.3, 0.05},
        {"text upside down", "", Text("Typing", "71\n4\n"), 2, 0.3, 0.05},
        {"paragraph of descenders on its last line", "", Paragraph("Ag\\Pjumpy"), 2, 0.3, 0.05},
        {"paragraph of an accented capital", "", Paragraph("\\U+00C9LAN"), 2, 0.3, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckOutline(c);
    }
}

// A slanted text is picked where its letters are: a look within its leaning outline finds it, one
// in the corner the lean leaves empty before its first letter does not, nor one past its end.
TEST(TextOutlineTest, ASlantedTextIsPickedWithinItsLeaningOutline) {
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString("ELITE"));
    text->setHeight(2.0);
    text->setWidthFactor(2.0);
    text->setOblique(30.0 * 3.14159265358979323846 / 180.0);
    // Five letters 4 wide, leaning 1.15 to the right at their top 2 up.
    struct Look {
        const char* name;
        double x, y;
        bool picks;
    };
    const Look looks[] = {
        {"on the first letter's foot", 0.3, 0.2, true},
        {"on its top, leaning right", 1.4, 1.8, true},
        {"in the empty corner above its foot", 0.2, 1.8, false},
        {"on the last letter's top, past its foot", 20.9, 1.8, true},
        {"past the last letter's foot", 20.3, 0.2, false},
    };
    const std::shared_ptr<CFxEntityShape> shape = CFxEntityShape::Of(*text);
    ASSERT_TRUE(shape && shape->IsBuilt());
    const CFxEntityShape::Shown all = [](OdDbStub*) { return true; };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        const double r = 0.1;
        const std::vector<OdGePoint2d> square = {{look.x - r, look.y - r},
                                                 {look.x + r, look.y - r},
                                                 {look.x + r, look.y + r},
                                                 {look.x - r, look.y + r}};
        CFxPointerBudget budget(100000);
        EXPECT_EQ(shape->Touches(OdGeMatrix3d::kIdentity, square, all, budget), look.picks);
    }
}
