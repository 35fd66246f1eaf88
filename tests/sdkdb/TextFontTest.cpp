// Texts measured with the font of their style: shape fonts read from their files, justified texts
// placed by those widths, paragraphs broken at their width, and neighbouring paragraphs kept apart.

#include "SdkDbFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbMText.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdFontServices.h"
#include "OdFontTypes.h"
#include "OdGeExtents3d.h"
#include "OdGiSinkWorldDraw.h"
#include "OdShapeFont.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {
using Bytes = std::vector<unsigned char>;

void putWord(Bytes& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// A compiled shape font: capitals `above` units high, and the pen codes of each shape number.
Bytes shapeFont(int above, const std::map<unsigned, Bytes>& glyphs,
                const std::string& header = std::string("TEST-86 shapes 1.0\r\n\x1a")) {
    std::map<unsigned, Bytes> shapes = glyphs;
    shapes[0] = Bytes{static_cast<unsigned char>(above), 3, 0, 0};
    Bytes out(header.begin(), header.end());
    putWord(out, shapes.begin()->first);
    putWord(out, shapes.rbegin()->first);
    putWord(out, static_cast<unsigned>(shapes.size()));
    for (const auto& [number, codes] : shapes)
        putWord(out, number), putWord(out, static_cast<unsigned>(codes.size() + 1));
    for (const auto& [number, codes] : shapes) {
        out.push_back(0); // an empty name
        out.insert(out.end(), codes.begin(), codes.end());
    }
    return out;
}

// Every printable character advancing by the same number of units.
Bytes evenFont(int above, int advance) {
    std::map<unsigned, Bytes> glyphs;
    for (unsigned c = 32; c < 127; ++c)
        glyphs[c] = Bytes{2, 8, static_cast<unsigned char>(advance), 0, 0};
    return shapeFont(above, glyphs);
}

// Host services that find each font file of a test by its name.
class FontHost : public OdDbHostAppServices {
public:
    OdString getPreferableFont(const OdString& name, OdFontType) override {
        ++requests;
        const auto found = files.find(name.upper().toUtf8());
        return found == files.end() ? OdString() : OdString(found->second);
    }
    std::map<std::string, std::string> files;
    int requests = 0;
};
} // namespace

TEST(ShapeFontTest, PenCodesGiveTheAdvance) {
    struct Case {
        const char* name;
        Bytes codes;
        double units; // where the pen ends along x
    };
    const std::vector<Case> cases = {
        {"length and direction bytes", {0x40, 0x24, 0x18, 0}, 4 - 1},
        {"one displacement", {2, 8, 5, 3, 0}, 5},
        {"displacements up to (0,0)", {9, 1, 0, 2, 1, 0, 0, 0}, 3},
        {"scale divided then multiplied", {3, 2, 0x80, 4, 4, 0x10, 0}, 4 + 2},
        {"a popped position", {5, 0x40, 6, 0x20, 0}, 2},
        {"a sub-shape", {7, 'B', 0x10, 0}, 5 + 1},
        {"a full circle ends where it began", {10, 3, 0x00, 0x20, 0}, 2},
        {"a half circle from the west ends 2r east", {10, 2, 0x44, 0}, 4},
        {"a bulge arc ends at its displacement", {12, 6, 0, 127, 0}, 6},
        {"vertical-only skips the next command", {14, 8, 9, 9, 0x30, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OdShapeFont> font =
            OdShapeFont::parse(shapeFont(10, {{'A', c.codes}, {'B', Bytes{8, 5, 0, 0}}}));
        ASSERT_TRUE(font);
        EXPECT_NEAR(font->advance(u'A'), c.units / 10.0, 1e-9);
    }
}

TEST(ShapeFontTest, WhatIsNoShapeFontIsRefused) {
    const Bytes good = evenFont(10, 6);
    Bytes truncated(good.begin(), good.begin() + 40);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"a big font", shapeFont(10, {{'A', {0x40, 0}}}, std::string("TEST-86 bigfont 1.0\r\n\x1a"))},
        {"cut short", truncated},
        {"no capital height", shapeFont(0, {{'A', {0x40, 0}}})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(OdShapeFont::parse(bytes));
    }
    // 'C' calls itself, 'D' calls 'E' many times over, which calls 'F' as often: neither ends
    // in a measure, and both take the average advance of the others.
    Bytes fanOut(200, 0);
    for (size_t i = 0; i + 2 < fanOut.size(); i += 2)
        fanOut[i] = 7;
    Bytes fanOutE = fanOut, fanOutF = fanOut;
    for (size_t i = 1; i + 2 < fanOut.size(); i += 2)
        fanOutE[i] = 'E', fanOutF[i] = 'F';
    std::unique_ptr<OdShapeFont> font = OdShapeFont::parse(shapeFont(10, {{'A', {0x40, 0}},
                                                                          {'B', {0x80, 0}},
                                                                          {'C', {7, 'C', 0}},
                                                                          {'D', fanOutE},
                                                                          {'E', fanOutF},
                                                                          {'F', fanOutE}}));
    ASSERT_TRUE(font);
    for (char16_t c : {u'Z', u'C', u'D'})
        EXPECT_DOUBLE_EQ(font->advance(c), 0.6) << "a character without a measure takes the average advance";
}

class TextFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        OdFontServices::instance().clear();
        folder = std::filesystem::temp_directory_path() /
                 ("textfont-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder);
        db = host.createDatabase();
    }
    void TearDown() override {
        db.release();
        OdFontServices::instance().clear();
        std::filesystem::remove_all(folder);
    }

    // A text style whose font file (advancing `advance` tenths of the height) the host finds.
    OdDbObjectId style(const char* name, int advance) {
        const std::string file = std::string(name) + ".shx";
        const std::filesystem::path path = folder / file;
        const Bytes bytes = evenFont(10, advance);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        host.files[OdString(file.c_str()).upper().toUtf8()] = path.string();
        OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::createObject();
        record->setName(OdString(name));
        record->setFileName(OdString(file.c_str()));
        OdDbSymbolTablePtr styles =
            OdDbSymbolTable::cast(db->getTextStyleTableId().openObject(OdDb::kForWrite));
        return styles->add(record);
    }
    template <class T> OdSmartPtr<T> add(OdSmartPtr<T> entity) {
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        space->appendOdDbEntity(entity);
        return entity;
    }
    OdDbTextPtr text(const char* msg, const OdDbObjectId& styleId, double height) {
        OdDbTextPtr t = OdDbText::createObject();
        t->setTextString(OdString(msg));
        t->setTextStyle(styleId);
        t->setHeight(height);
        return add(t);
    }
    OdDbMTextPtr paragraph(const char* contents, const OdDbObjectId& styleId, double x, double width) {
        OdDbMTextPtr m = OdDbMText::createObject();
        m->setContents(OdString(contents));
        m->setTextStyle(styleId);
        m->setTextHeight(2.5);
        m->setWidth(width);
        m->setLocation(OdGePoint3d(x, 100, 0));
        return add(m);
    }
    static OdGeExtents3d extentsOf(const OdDbEntity* entity) {
        OdGeExtents3d box;
        EXPECT_EQ(entity->getGeomExtents(box), eOk);
        return box;
    }

    OdStaticRxObject<FontHost> host;
    OdDbDatabasePtr db;
    std::filesystem::path folder;
};

TEST_F(TextFontTest, ExtentsFollowTheWidthsOfTheStylesFont) {
    const OdDbObjectId narrow = style("narrow", 5), wide = style("wide", 12);
    struct Case {
        const char* name;
        OdDbObjectId style;
        double length; // of "ABCD" at height 2
    };
    const std::vector<Case> cases = {
        {"narrow font", narrow, 4 * 0.5 * 2},
        {"wide font", wide, 4 * 1.2 * 2},
        {"no font: a letter as wide as high", OdDbObjectId(), 4 * 1.0 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OdGeExtents3d box = extentsOf(text("ABCD", c.style, 2.0));
        EXPECT_NEAR(box.maxPoint().x - box.minPoint().x, c.length, 1e-9);
    }
    EXPECT_EQ(host.requests, 2) << "each style's font is chosen once";
}

TEST_F(TextFontTest, AJustifiedTextEndsAtItsAlignmentPoint) {
    for (const OdDbObjectId& styleId : {style("narrow", 5), OdDbObjectId()}) {
        OdDbTextPtr t = text("TITLE", styleId, 3.0);
        t->setHorizontalMode(2); // right
        t->setAlignmentPoint(OdGePoint3d(50, 10, 0));
        t->adjustAlignment(db);
        const OdGeExtents3d box = extentsOf(t);
        EXPECT_NEAR(box.maxPoint().x, 50.0, 1e-9);
        EXPECT_NEAR(box.minPoint().y, 10.0, 1e-9);
    }
}

TEST_F(TextFontTest, ParagraphsBreakBetweenWordsAtTheirWidth) {
    const OdDbObjectId font = style("even", 10); // one height per letter
    struct Case {
        const char* name;
        const char* contents;
        double width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"fits", "AB CD", 12.5, {"AB CD"}},
        {"two words a line", "AB CD EF GH", 12.5, {"AB CD", "EF GH"}},
        {"a long word keeps its own line", "A LONGERWORD B", 7.5, {"A", "LONGERWORD", "B"}},
        {"paragraphs break first", "AB\\PCD EF GH", 12.5, {"AB", "CD EF", "GH"}},
        {"no width breaks nothing", "AB CD EF GH", 0.0, {"AB CD EF GH"}},
        {"codes take no room", "{\\C1;AB} \\LCD\\l EF", 12.5, {"AB CD", "EF"}},
        {"a word twice as high takes twice the room", "{\\H2x;AB} CD", 12.5, {"AB", "CD"}},
        {"a stacked fraction is one word", "AB \\S1/2;", 12.5, {"AB 1/2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbMTextPtr m = paragraph(c.contents, font, 0, c.width);
        std::vector<std::string> lines;
        for (const OdString& line : m->layoutLines())
            lines.push_back(line.toUtf8());
        EXPECT_EQ(lines, c.lines);
    }
}

// A paragraph laid out once is laid out again when what sets it changes: its contents, its width,
// its letter height, its style's width factor.
TEST_F(TextFontTest, AParagraphIsLaidOutAgainWhenWhatSetsItChanges) {
    const OdDbObjectId font = style("even", 10);
    OdDbMTextPtr m = paragraph("AB CD EF GH", font, 0, 12.5);
    const auto lines = [&m] {
        std::vector<std::string> text;
        for (const OdString& line : m->layoutLines())
            text.push_back(line.toUtf8());
        return text;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(lines(), (Lines{"AB CD", "EF GH"}));
    m->setWidth(0.0);
    EXPECT_EQ(lines(), (Lines{"AB CD EF GH"}));
    m->setContents(OdString("AB\\PCD EF"));
    EXPECT_EQ(lines(), (Lines{"AB", "CD EF"}));
    m->setWidth(12.5);
    m->setTextHeight(5.0);
    EXPECT_EQ(lines(), (Lines{"AB", "CD", "EF"}));
    m->setTextHeight(2.5);
    EXPECT_EQ(lines(), (Lines{"AB", "CD EF"}));
    OdDbTextStyleTableRecord::cast(font.openObject(OdDb::kForWrite))->setXScale(2.0);
    EXPECT_EQ(lines(), (Lines{"AB", "CD", "EF"}));
}

// Two cells of a title block, each 60 wide, with a paragraph 56 wide in each.
TEST_F(TextFontTest, NeighbouringParagraphsOfATitleBlockDoNotOverlap) {
    const OdDbObjectId font = style("simplex", 9);
    OdDbMTextPtr left = paragraph("PROJECT: EXTENSION OF THE NORTH WING, BUILDING C", font, 2, 56);
    OdDbMTextPtr right = paragraph("DRAWN BY J. SMITH  CHECKED BY A. JONES  SCALE 1:100", font, 62, 56);
    const OdGeExtents3d a = extentsOf(left), b = extentsOf(right);
    EXPECT_LE(a.maxPoint().x, 58.0) << "the left paragraph stays in its cell";
    EXPECT_LE(b.maxPoint().x, 118.0) << "the right paragraph stays in its cell";
    EXPECT_LT(a.maxPoint().x, b.minPoint().x);
    EXPECT_GT(left->layoutLines().size(), 1u);
}

// The formats inside a paragraph draw: a word in its colour by index and one in a true colour,
// the text after the braces in the paragraph's own, a height twice the paragraph's, the lines
// under and over words and a fraction stacked over its bar.
TEST_F(TextFontTest, ParagraphFormatsDrawInTheirColoursHeightsAndLines) {
    struct Sink : OdGiGeometrySink {
        std::vector<std::string> drawn;
        void polyline(const OdGePoint3d* p, OdUInt32 count, const Traits&) override {
            drawn.push_back("line " + std::to_string(count) + " at " + std::to_string(p[0].y - 100));
        }
        void arc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                 const Traits&) override {}
        void text(const OdGePoint3d& at, const OdGeVector3d&, const OdGeVector3d&, double height, double,
                  double, const OdString& msg, const Traits& traits) override {
            drawn.push_back(msg.toUtf8() + " " + std::to_string(height) + " at " +
                            std::to_string(at.y - 100) + " colour " +
                            std::to_string(traits.trueColor ? traits.trueColor & 0xFFFFFF : traits.color));
        }
    };
    const OdDbObjectId even = style("even", 10);
    const auto draw = [&](const char* contents) {
        Sink sink;
        OdGiSinkWorldDraw(&sink).drawAll(paragraph(contents, even, 0, 0).get());
        return sink.drawn;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(draw("{\\C1;RED} {\\c16711680;BLUE} plain"),
              (Lines{"RED 2.500000 at -2.500000 colour 1", "BLUE 2.500000 at -2.500000 colour 255",
                     "plain 2.500000 at -2.500000 colour 256"}));
    EXPECT_EQ(draw("\\H2x;BIG"), (Lines{"BIG 5.000000 at -5.000000 colour 256"}));
    EXPECT_EQ(draw("\\Lunder\\l \\Oover"),
              (Lines{"under 2.500000 at -2.500000 colour 256", "line 2 at -3.000000",
                     "over 2.500000 at -2.500000 colour 256", "line 2 at 0.500000"}));
    EXPECT_EQ(draw("\\S1/2;"), (Lines{"1 1.750000 at -1.125000 colour 256",
                                      "2 1.750000 at -3.375000 colour 256", "line 2 at -1.375000"}));
}
// A paragraph of more format changes or lines than are drawn is drawn with its first ones and
// says it is drawn in a simpler form: what any contents cost stays bounded.
TEST_F(TextFontTest, ParagraphsOfEndlessFormatsOrLinesAreDrawnInPart) {
    struct Sink : OdGiGeometrySink {
        size_t texts = 0;
        unsigned what = 0;
        void polyline(const OdGePoint3d*, OdUInt32, const Traits&) override {}
        void arc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                 const Traits&) override {}
        void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
                  const OdString&, const Traits&) override {
            ++texts;
        }
        void simplified(unsigned flags) override { what |= flags; }
    };
    const OdDbObjectId even = style("even", 10);
    std::string formats, lines;
    for (int i = 0; i < 50000; ++i) {
        formats += "{\\C1;a}{\\C2;b}";
        lines += "x\\P";
    }
    for (const std::string& contents : {formats, lines, lines + lines + lines}) {
        Sink sink;
        OdGiSinkWorldDraw(&sink).drawAll(paragraph(contents.c_str(), even, 0, 0).get());
        EXPECT_LE(sink.texts, 100000u);
        EXPECT_EQ(sink.what & kOdGiSimplerText, contents == lines ? 0u : unsigned(kOdGiSimplerText));
    }
}

namespace {
// What a text draws: each text with its start, and each line, as words.
struct DrawnWords : OdGiGeometrySink {
    std::vector<std::string> drawn;
    static std::string at(const OdGePoint3d& p) {
        char words[64];
        std::snprintf(words, sizeof words, "%g,%g", p.x, p.y);
        return words;
    }
    void polyline(const OdGePoint3d* p, OdUInt32 count, const Traits&) override {
        drawn.push_back("line " + at(p[0]) + " " + at(p[count - 1]));
    }
    void arc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
             const Traits&) override {}
    void text(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& normal, double,
              double widthFactor, double oblique, const OdString& msg, const Traits&) override {
        char words[96];
        const OdGeVector3d up = normal.crossProduct(direction);
        std::snprintf(words, sizeof words, " along %g,%g up %g,%g width %g oblique %.3f", direction.x,
                      direction.y, up.x, up.y, widthFactor, oblique);
        drawn.push_back(msg.toUtf8() + " at " + at(position) + words);
    }
};
} // namespace

// The codes of a line of text show their signs, and "%%u" and "%%o" turn lines under and over the
// letters on and off; a justified text is measured by what it shows. The letters of the font are
// as wide as high (2 units).
TEST_F(TextFontTest, TextCodesShowTheirSignsAndLines) {
    const OdDbObjectId even = style("even", 10);
    const char* const frame = " along 1,0 up 0,1 width 1 oblique 0.000";
    struct Case {
        const char* name;
        const char* string;
        std::vector<std::string> drawn;
    };
    const std::vector<Case> cases = {
        {"signs", "90%%d %%c8 %%P1", {std::string("90\u00B0 \u00D88 \u00B11 at 0,0") + frame}},
        {"a percent sign, a code by number, and what is no code",
         "5%%% %%176 %%x 50%",
         {std::string("5% \u00B0 %%x 50% at 0,0") + frame}},
        {"lines under and over",
         "%%uAB%%u C%%oDE",
         {std::string("AB CDE at 0,0") + frame, "line 0,-0.4 4,-0.4", "line 8,2.4 12,2.4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnWords sink;
        OdGiSinkWorldDraw(&sink).drawAll(text(c.string, even, 2.0).get());
        EXPECT_EQ(sink.drawn, c.drawn);
    }
    OdDbTextPtr right = text("%%c10", even, 2.0);
    right->setHorizontalMode(2);
    right->setAlignmentPoint(OdGePoint3d(50, 10, 0));
    right->adjustAlignment(db);
    EXPECT_NEAR(right->position().x, 44.0, 1e-9) << "three letters shown, six wide";
}

namespace {
// Draws in parts, as a view that paints in parts does: each part stops once it has drawn `perPart`
// lines, and the next begins at the piece the last one began.
struct PartsOfWords : DrawnWords {
    size_t perPart = 0, inPart = 0;
    OdUInt64 begun = 0, first = 0;
    void polyline(const OdGePoint3d* p, OdUInt32 count, const Traits& traits) override {
        DrawnWords::polyline(p, count, traits);
        ++inPart;
    }
    bool aborted() const override { return inPart >= perPart; }
    OdUInt64 firstPiece() const override { return first; }
    void beginPiece(OdUInt64 piece) override { begun = piece; }
};
} // namespace

// A text whose lines under and over are switched many times draws each where a whole draw puts it,
// also when it is drawn in parts that stop between its lines: the runs are measured in one walk,
// not each from the start of the text. The letters are 2 wide, 'W' of a wider font 3.
TEST_F(TextFontTest, ManyRunsUnderAndOverAreDrawnWhereTheyBeginAlsoInParts) {
    const OdDbObjectId even = style("even", 10);
    std::string string;
    for (int i = 0; i < 3000; ++i)
        string += i % 3 == 2 ? "%%oAB%%o" : "%%uA%%uB";
    string += "%%uABC"; // a line still on at the end runs to the end
    OdDbTextPtr t = text(string.c_str(), even, 2.0);
    DrawnWords whole;
    OdGiSinkWorldDraw(&whole).drawAll(t.get());
    ASSERT_EQ(whole.drawn.size(), 1u + 3000u + 1u);
    EXPECT_EQ(whole.drawn[1], "line 0,-0.4 2,-0.4");
    EXPECT_EQ(whole.drawn[3], "line 8,2.4 12,2.4") << "the overline over the third pair";
    EXPECT_EQ(whole.drawn.back(), "line 12000,-0.4 12006,-0.4");

    PartsOfWords parts;
    parts.perPart = 700;
    for (int part = 0; part < 100; ++part) {
        parts.inPart = 0;
        OdGiSinkWorldDraw(&parts).drawAll(t.get());
        if (!parts.aborted())
            break;
        parts.first = parts.begun;
    }
    EXPECT_EQ(parts.drawn, whole.drawn);
}

// A text flagged backward is mirrored along its baseline and one flagged upside down across it,
// each about the point it is placed by: its start, its alignment point, or the middle of an
// aligned text's two points. Four letters 2 high and 8 wide.
TEST_F(TextFontTest, BackwardAndUpsideDownTextsAreMirroredAboutTheirPoint) {
    const OdDbObjectId even = style("even", 10);
    struct Case {
        const char* name;
        OdInt16 flags, horizontal;
        double minX, maxX, minY, maxY;
    };
    const std::vector<Case> cases = {
        {"as written", 0, 0, 10, 18, 20, 22},
        {"backward", 2, 0, 2, 10, 20, 22},
        {"upside down", 4, 0, 10, 18, 18, 20},
        {"both", 6, 0, 2, 10, 18, 20},
        {"backward, right-justified at 30", 2, 2, 30, 38, 20, 22},
        {"backward, centred on 30", 2, 1, 26, 34, 20, 22},
        {"backward, aligned from 10 to 30", 2, 3, 10, 30, 20, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbTextPtr t = text("ABCD", even, 2.0);
        t->setPosition(OdGePoint3d(10, 20, 0));
        t->setAlignmentPoint(OdGePoint3d(30, 20, 0));
        t->setHorizontalMode(c.horizontal);
        t->adjustAlignment(db);
        t->setGenerationFlags(c.flags);
        const OdGeExtents3d box = extentsOf(t);
        EXPECT_NEAR(box.minPoint().x, c.minX, 1e-9);
        EXPECT_NEAR(box.maxPoint().x, c.maxX, 1e-9);
        EXPECT_NEAR(box.minPoint().y, c.minY, 1e-9);
        EXPECT_NEAR(box.maxPoint().y, c.maxY, 1e-9);
    }
}

// A paragraph's width factor and oblique codes set how its letters are drawn and how much room
// they take; the three signs of a line of text show in it too.
TEST_F(TextFontTest, ParagraphWidthFactorObliqueAndSigns) {
    const OdDbObjectId even = style("even", 10);
    const auto draw = [&](const char* contents, double width) {
        DrawnWords sink;
        OdGiSinkWorldDraw(&sink).drawAll(paragraph(contents, even, 0, width).get());
        return sink.drawn;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(draw("\\W2;AB{\\W0.5x;C}D \\Q15;E", 0),
              (Lines{"AB at 0,97.5 along 1,0 up 0,1 width 2 oblique 0.000",
                     "C at 10,97.5 along 1,0 up 0,1 width 1 oblique 0.000",
                     "D at 12.5,97.5 along 1,0 up 0,1 width 2 oblique 0.000",
                     "E at 22.5,97.5 along 1,0 up 0,1 width 2 oblique 0.262"}));
    EXPECT_EQ(paragraph("\\W2;AB CD", even, 0, 12.5)->layoutLines().size(), 2u)
        << "wide letters need two lines";
    EXPECT_EQ(draw("90%%d %%c8 %%p1", 0),
              (Lines{"90\u00B0 \u00D88 \u00B11 at 0,97.5 along 1,0 up 0,1 width 1 "
                     "oblique 0.000"}));
}
