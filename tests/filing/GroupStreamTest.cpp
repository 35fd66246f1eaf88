/*
 * Tests how DXF groups pass through the group writer and reader, and result buffers through the
 * in-memory filer. The round trip writes sample groups of each value kind to a buffer, reads them
 * back and compares the whole list. Hand-written text then covers code lines that the writer's own
 * output need not contain, both accepted and refused. The last test covers filling a string from
 * single bytes.
 */
#include "FilingFixture.h"

#include "OdDbGroupStream.h"

namespace {
// Sets only code and kind; the caller fills in the member that holds the value for that kind.
OdDbDxfGroup group(int code, OdDbDxfGroup::Kind kind) {
    OdDbDxfGroup g;
    g.code = static_cast<OdInt16>(code);
    g.kind = kind;
    return g;
}

// Gives the same list on each call, so a second call serves as the expected value. The codes must
// suit the kinds, since a DXF stream tells a value's type by its code alone.
std::vector<OdDbDxfGroup> sampleGroups() {
    std::vector<OdDbDxfGroup> groups;
    OdDbDxfGroup s = group(1, OdDbDxfGroup::kString);
    // The literal ^J and the last ^ must stay apart from the real line break and tab, which DXF
    // text writes with a caret. The emoji lies beyond U+FFFF and takes two UTF-16 units.
    s.text = OdString("Grüße \\ 漢字 \xF0\x9F\x98\x80 ^J line\nbreak\ttab ^");
    groups.push_back(s);
    OdDbDxfGroup p3 = group(10, OdDbDxfGroup::kPoint);
    // For a point, integer holds the number of coordinates.
    p3.integer = 3;
    // 0.1 and 1/3 have no exact binary form, so text must carry enough digits, up to 17, to give
    // back the same double.
    p3.real[0] = 0.1;
    p3.real[1] = -1e300;
    p3.real[2] = 1.0 / 3.0;
    groups.push_back(p3);
    // The group after this point is 70, not 31, which is how the reader can tell that it has two
    // coordinates.
    OdDbDxfGroup p2 = group(11, OdDbDxfGroup::kPoint);
    p2.integer = 2;
    p2.real[0] = 5;
    p2.real[1] = 6;
    groups.push_back(p2);
    // The values reach the limits of their widths: -32768 is the lowest in 16 bits, 2147483647 the
    // highest in 32, and 1 << 40 needs 64.
    for (auto [code, value] : std::vector<std::pair<int, OdInt64>>{
             {70, -32768}, {90, 2147483647}, {160, 1LL << 40}, {280, -5}, {290, 1}}) {
        OdDbDxfGroup i = group(code, OdDbDxfGroup::kInt);
        i.integer = value;
        groups.push_back(i);
    }
    OdDbDxfGroup b = group(310, OdDbDxfGroup::kBinary);
    // Covers each byte value, then 0 to 43 again; 300 bytes are more than a one-byte length can
    // count.
    for (int i = 0; i < 300; ++i)
        b.binary.push_back(static_cast<OdUInt8>(i));
    groups.push_back(b);
    OdDbDxfGroup h = group(5, OdDbDxfGroup::kString);
    h.text = OdString("1F2E");
    groups.push_back(h);
    return groups;
}
} // namespace

// Every value type comes back exactly from text and binary streams, texts with any character
// (UTF-8, or escaped in the single-byte form of older versions), points joined again.
TEST(GroupStream, ValuesComeBackExactly) {
    const struct {
        OdDbGroupWriter::Format writeAs;
        OdDbGroupReader::Format readAs;
        bool utf8;
    } cases[] = {
        {OdDbGroupWriter::kText, OdDbGroupReader::kText, true},
        {OdDbGroupWriter::kText, OdDbGroupReader::kText, false},
        {OdDbGroupWriter::kBinary, OdDbGroupReader::kBinary, true},
    };
    for (const auto& c : cases) {
        OdDbGroupWriter writer(c.writeAs, -1, c.utf8);
        for (const OdDbDxfGroup& g : sampleGroups())
            writer.write(g);
        OdDbGroupReader reader(writer.buffer().data(), writer.buffer().size(), c.readAs);
        // Must match the writer's setting before the first text is read, or its bytes are decoded
        // wrongly.
        reader.setUtf8(c.utf8);
        std::vector<OdDbDxfGroup> back;
        OdDbDxfGroup g;
        while (reader.next(g))
            back.push_back(g);
        EXPECT_EQ(back, sampleGroups()) << "format " << c.writeAs << ", UTF-8 " << c.utf8;
        if (!c.utf8) {
            // C3 is the first UTF-8 byte of both ü and ß in the sample text.
            EXPECT_EQ(writer.buffer().find("\xC3"), std::string::npos) << "older versions get ASCII only";
        }
    }
}

TEST(GroupStream, ResultBuffersThroughTheFiler) {
    OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createNew();
    OdResBufPtr text = OdResBuf::newRb(1, OdString("a"));
    OdResBufPtr real = OdResBuf::newRb(40, 2.5);
    filer->writeRb(text);
    filer->writeRb(real);
    // Reading starts at the filer's current position, so it has to go back to the first group
    // after writing.
    filer->rewind();
    OdResBufPtr first = filer->nextRb();
    OdResBufPtr second = filer->nextRb();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getString(), OdString("a"));
    EXPECT_EQ(second->getDouble(), 2.5);
    EXPECT_FALSE(filer->nextRb());
}

// Group codes as writers put them: right-aligned or not, with tabs, a sign or leading zeros,
// blank lines between groups, and line ends of either kind. Anything else is refused.
TEST(GroupStream, CodeLinesInTheirWrittenForms) {
    // The blank lines stand where a code is due. 0040 has to be read as decimal 40; as octal it
    // would be 32.
    const std::string text = "  0\r\nLINE\r\n"
                             "5\n1F\n"
                             "\n\n  8\nWALLS\n"
                             "\t62\n7\n"
                             " 70  \n1\n"
                             "+71\n2\n"
                             "0040\n2.5\n"
                             "1001\nAPP\n"
                             "-3\nX\n"
                             "32767\nlast\n";
    // A text, or else the number the group holds.
    const struct {
        int code;
        const char* text;
        double number;
    } expected[] = {{0, "LINE", 0},   {5, "1F", 0},      {8, "WALLS", 0},    {62, nullptr, 7},
                    {70, nullptr, 1}, {71, nullptr, 2},  {40, nullptr, 2.5}, {1001, "APP", 0},
                    {-3, "X", 0},     {32767, "last", 0}};
    OdDbGroupReader reader(text.data(), text.size(), OdDbGroupReader::kText);
    OdDbDxfGroup g;
    for (const auto& e : expected) {
        // Stops at the first failure, since the groups after it would no longer line up with the
        // table.
        ASSERT_TRUE(reader.next(g)) << "group " << e.code;
        EXPECT_EQ(g.code, e.code);
        if (e.text) {
            EXPECT_EQ(g.text, OdString(e.text)) << "group " << e.code;
        } else {
            // The code decides where the number is: 40 is a real and lies in real[0], while 62, 70
            // and 71 are integers.
            EXPECT_EQ(g.kind == OdDbDxfGroup::kDouble ? g.real[0] : double(g.integer), e.number)
                << "group " << e.code;
        }
    }
    EXPECT_FALSE(reader.next(g));

    // A letter after the digits, a code beyond 16 bits (99999 cut to 16 bits would pass as
    // -31073), and two numbers on one line.
    for (const char* bad : {"1x\nvalue\n", "99999\nvalue\n", "0 0\nvalue\n"}) {
        const std::string data(bad);
        OdDbGroupReader damaged(data.data(), data.size(), OdDbGroupReader::kText);
        EXPECT_THROW(damaged.next(g), OdError) << bad;
    }
}

// A text set from single bytes takes each as its Latin-1 character, in the storage it has.
TEST(GroupStream, TextsFromSingleBytes) {
    OdString text("a longer text that needs storage of its own");
    // E9 and FF become U+00E9 and U+00FF; read as UTF-8 these bytes would be invalid.
    text.assignLatin1("ab\xE9\xFF", 4);
    EXPECT_EQ(text.str(), std::u16string(u"ab\u00E9\u00FF"));
    // Length 0 must clear the four characters set before.
    text.assignLatin1("", 0);
    EXPECT_TRUE(text.isEmpty());
}
