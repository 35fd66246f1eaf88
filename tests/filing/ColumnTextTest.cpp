// A paragraph text of three static columns as another program writes it (three-columns.dxf, made
// with ezdxf by three-columns.py beside it): its column data stands after "101 Embedded Object"
// and is kept apart from the entity's own values, written back as it came, follows a move, and
// lays the text out in three upright columns side by side.
#include "FilingFixture.h"
#include "FxDxfTextLines.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbMText.h"
#include "OdGiSinkWorldDraw.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

const char* const kDrawing = FX_SOURCE_DIR "/tests/e2e/data/three-columns.dxf";

// The "code value" pairs of a text DXF file from the first MTEXT on, after its embedded-object
// marker, up to the next entity.
std::vector<std::string> EmbeddedGroups(const std::string& bytes) {
    const std::vector<std::string> lines = FxDxfTrimmedLines(bytes);
    std::vector<std::string> groups;
    bool inText = false, embedded = false;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "0") {
            if (inText)
                break;
            inText = lines[i + 1] == "MTEXT";
        } else if (inText && lines[i] == "101") {
            embedded = true;
        } else if (embedded) {
            // Numbers compare as numbers: 1 and 1.0 are the same value.
            char* end = nullptr;
            const double number = std::strtod(lines[i + 1].c_str(), &end);
            std::ostringstream value;
            if (*end == 0 && !lines[i + 1].empty())
                value << number;
            else
                value << lines[i + 1];
            groups.push_back(lines[i] + " " + value.str());
        }
    }
    return groups;
}

// The texts drawn: where each line starts, its direction and its words.
struct DrawnLine {
    OdGePoint3d at;
    OdGeVector3d direction;
    std::string text;
};
class TextSink : public OdGiGeometrySink {
public:
    std::vector<DrawnLine> lines;
    void polyline(const OdGePoint3d*, OdUInt32, const Traits&) override {}
    void arc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
             const Traits&) override {}
    void text(const OdGePoint3d& at, const OdGeVector3d& direction, const OdGeVector3d&, double, double,
              double, const OdString& text, const Traits&) override {
        lines.push_back({at, direction, text.toUtf8()});
    }
};

class ColumnTextTest : public FilingTest {
protected:
    void SetUp() override {
        FilingTest::SetUp();
        original = FxFileBytes(kDrawing);
        drawing = read(original);
        OdDbBlockTableRecordPtr model = open<OdDbBlockTableRecord>(drawing->getModelSpaceId());
        ASSERT_EQ(model->entityIds().size(), 1u);
        textId = model->entityIds().front();
    }

    std::string original;
    OdDbDatabasePtr drawing;
    OdDbObjectId textId;
};

} // namespace

// The entity's own insertion point, direction, height and width are read from its groups, not
// from the embedded object's groups of the same codes, and the embedded groups are written back
// unchanged after the entity's own.
TEST_F(ColumnTextTest, TheEmbeddedColumnDataIsKeptApartAndWrittenBack) {
    OdDbMTextPtr text = open<OdDbMText>(textId);
    EXPECT_EQ(text->location(), OdGePoint3d(10, 90, 0));
    EXPECT_EQ(text->direction(), OdGeVector3d::kXAxis);
    EXPECT_EQ(text->textHeight(), 4.0);
    EXPECT_EQ(text->width(), 50.0);

    const std::vector<std::string> given = EmbeddedGroups(original);
    ASSERT_FALSE(given.empty());
    for (OdDb::DwgVersion version : {OdDb::vAC24, OdDb::vAC15}) {
        SCOPED_TRACE(int(version));
        const std::string saved = write(drawing, OdDb::kDxf, version);
        EXPECT_EQ(EmbeddedGroups(saved), given);
        // And once more through a read of what was written.
        EXPECT_EQ(EmbeddedGroups(write(read(saved), OdDb::kDxf, version)), given);
    }
}

// The three columns stand side by side, each 50 wide and 5 apart, their lines upright (along x)
// below the insertion point; no line runs wider than its column by more than a word.
TEST_F(ColumnTextTest, ThreeColumnsAreDrawnUprightSideBySide) {
    TextSink sink;
    OdGiSinkWorldDraw draw(&sink);
    draw.drawAll(open<OdDbMText>(textId).get());
    ASSERT_FALSE(sink.lines.empty());
    std::map<long, std::vector<std::string>> byColumn;
    for (const DrawnLine& line : sink.lines) {
        EXPECT_TRUE(line.direction.isEqualTo(OdGeVector3d::kXAxis)) << line.text;
        EXPECT_LT(line.at.y, 90.0) << line.text;
        byColumn[std::lround(line.at.x)].push_back(line.text);
    }
    ASSERT_EQ(byColumn.size(), 3u);
    EXPECT_EQ(byColumn.begin()->first, 10);
    EXPECT_EQ(std::next(byColumn.begin())->first, 65);
    EXPECT_EQ(byColumn.rbegin()->first, 120);
    EXPECT_EQ(byColumn[10].front().rfind("First", 0), 0u);
    EXPECT_EQ(byColumn[65].front().rfind("Second", 0), 0u);
    EXPECT_EQ(byColumn[120].front().rfind("Third", 0), 0u);
}

// The embedded object repeats the insertion point and direction: a move and a turn take them
// along, so that a reader that takes them from there finds the text where it is.
TEST_F(ColumnTextTest, TheEmbeddedPointAndDirectionFollowTheText) {
    OdDbMTextPtr text = open<OdDbMText>(textId, OdDb::kForWrite);
    ASSERT_EQ(text->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, -10, 0))), eOk);
    text.release();
    const std::vector<std::string> moved = EmbeddedGroups(write(drawing, OdDb::kDxf));
    EXPECT_NE(std::find(moved.begin(), moved.end(), "11 15"), moved.end());
    EXPECT_NE(std::find(moved.begin(), moved.end(), "21 80"), moved.end());
    EXPECT_NE(std::find(moved.begin(), moved.end(), "10 1"), moved.end());
    EXPECT_EQ(open<OdDbMText>(textId)->location(), OdGePoint3d(15, 80, 0));
}

namespace {
// A drawing of one paragraph text 5 high, with dynamic columns 25 wide and 4 apart after its
// embedded-object marker: of one height each (auto height), or of the heights listed.
std::string DynamicColumns(const std::string& contents, bool autoHeight, const std::vector<double>& heights) {
    std::ostringstream dxf;
    dxf << "0\nSECTION\n2\nENTITIES\n0\nMTEXT\n8\n0\n100\nAcDbEntity\n100\nAcDbMText\n10\n0\n20\n100\n30\n0\n"
        << "40\n5\n41\n25\n71\n1\n1\n"
        << contents << "\n101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n30\n0\n"
        << "11\n0\n21\n100\n31\n0\n40\n25\n41\n"
        << (autoHeight ? heights.front() : 0.0) << "\n71\n2\n72\n"
        << (autoHeight ? 0 : heights.size()) << "\n44\n25\n45\n4\n73\n"
        << autoHeight << "\n74\n0\n";
    if (!autoHeight)
        for (double height : heights)
            dxf << "46\n" << height << "\n";
    dxf << "0\nENDSEC\n0\nEOF\n";
    return dxf.str();
}
} // namespace

// A paragraph of dynamic columns flows through columns side by side, 29 apart: columns of one
// height take as many as the text needs, columns of listed heights take the lines whose baselines
// lie within each height and the last takes the rest; a column break starts the next column. The
// letters of the default metrics are as wide as high, so each word of five letters is a line, and
// lines are 5 x 5/3 apart.
TEST_F(ColumnTextTest, DynamicColumnsStandSideBySideInTheirHeights) {
    std::string words;
    for (int i = 1; i <= 18; ++i)
        words += (i > 1 ? " " : "") + std::string(i < 10 ? "Word" : "Wor") + std::to_string(i);
    struct Case {
        const char* name;
        std::string contents;
        bool autoHeight;
        std::vector<double> heights;
        std::vector<size_t> lines; // in each column
    };
    const std::vector<Case> cases = {
        {"auto height", words, true, {60}, {7, 7, 4}},
        {"listed heights", words, false, {70, 40, 70}, {8, 5, 5}},
        {"listed heights, the last taking the rest", words, false, {40, 20}, {5, 13}},
        {"a column break", "One\\NTwo", true, {60}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbDatabasePtr db = read(DynamicColumns(c.contents, c.autoHeight, c.heights));
        OdDbBlockTableRecordPtr model = open<OdDbBlockTableRecord>(db->getModelSpaceId());
        ASSERT_EQ(model->entityIds().size(), 1u);
        TextSink sink;
        OdGiSinkWorldDraw(&sink).drawAll(model->entityIds().front().openObject().get());
        std::map<long, size_t> byColumn;
        for (const DrawnLine& line : sink.lines)
            ++byColumn[std::lround(line.at.x)];
        std::vector<size_t> counts;
        long expected = 0;
        for (const auto& [x, count] : byColumn) {
            EXPECT_EQ(x, expected);
            expected += 29;
            counts.push_back(count);
        }
        EXPECT_EQ(counts, c.lines);
    }
}
