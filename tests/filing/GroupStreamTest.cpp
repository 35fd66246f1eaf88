#include "FilingFixture.h"

#include "OdDbGroupStream.h"

namespace {
OdDbDxfGroup group(int code, OdDbDxfGroup::Kind kind) {
    OdDbDxfGroup g;
    g.code = static_cast<OdInt16>(code);
    g.kind = kind;
    return g;
}

std::vector<OdDbDxfGroup> sampleGroups() {
    std::vector<OdDbDxfGroup> groups;
    OdDbDxfGroup s = group(1, OdDbDxfGroup::kString);
    s.text = OdString("Grüße \\ 漢字 \xF0\x9F\x98\x80 ^J line\nbreak\ttab ^");
    groups.push_back(s);
    OdDbDxfGroup p3 = group(10, OdDbDxfGroup::kPoint);
    p3.integer = 3;
    p3.real[0] = 0.1;
    p3.real[1] = -1e300;
    p3.real[2] = 1.0 / 3.0;
    groups.push_back(p3);
    OdDbDxfGroup p2 = group(11, OdDbDxfGroup::kPoint);
    p2.integer = 2;
    p2.real[0] = 5;
    p2.real[1] = 6;
    groups.push_back(p2);
    for (auto [code, value] : std::vector<std::pair<int, OdInt64>>{
             {70, -32768}, {90, 2147483647}, {160, 1LL << 40}, {280, -5}, {290, 1}}) {
        OdDbDxfGroup i = group(code, OdDbDxfGroup::kInt);
        i.integer = value;
        groups.push_back(i);
    }
    OdDbDxfGroup b = group(310, OdDbDxfGroup::kBinary);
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
        reader.setUtf8(c.utf8);
        std::vector<OdDbDxfGroup> back;
        OdDbDxfGroup g;
        while (reader.next(g))
            back.push_back(g);
        EXPECT_EQ(back, sampleGroups()) << "format " << c.writeAs << ", UTF-8 " << c.utf8;
        if (!c.utf8) {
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
    filer->rewind();
    OdResBufPtr first = filer->nextRb();
    OdResBufPtr second = filer->nextRb();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getString(), OdString("a"));
    EXPECT_EQ(second->getDouble(), 2.5);
    EXPECT_FALSE(filer->nextRb());
}
