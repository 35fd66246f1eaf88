// The parts of another program's DXF file whose place carries meaning come back in their place
// (complex-linetype.dxf, made with ezdxf by complex-linetype.py beside it): the groups that describe
// each dash of a line type follow that dash, the begin and end of each block keep their handles, a
// block with attribute definitions says so in its flags, and a record's flags follow its name.
#include "FilingFixture.h"
#include "FxDxfTextLines.h"

#include <fstream>
#include <sstream>

namespace {

const char* const kDrawing = FX_SOURCE_DIR "/tests/e2e/data/complex-linetype.dxf";

// The groups of a text DXF file as "code value" lines, the values trimmed and numbers read as
// numbers, so that 1 and 1.0 are the same.
std::vector<std::string> Groups(const std::string& bytes) {
    const std::vector<std::string> lines = FxDxfTrimmedLines(bytes);
    std::vector<std::string> groups;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        char* end = nullptr;
        const double number = std::strtod(lines[i + 1].c_str(), &end);
        std::ostringstream value;
        if (*end == 0 && !lines[i + 1].empty() && lines[i] != "5" && lines[i] != "330")
            value << number;
        else
            value << lines[i + 1];
        groups.push_back(lines[i] + " " + value.str());
    }
    return groups;
}

// The groups of the first object that has the group (its type and a name or handle), from its
// group 0 up to the next.
std::vector<std::string> ObjectWith(const std::vector<std::string>& groups, const std::string& type,
                                    const std::string& group) {
    for (size_t start = 0; start < groups.size(); ++start) {
        if (groups[start] != "0 " + type)
            continue;
        size_t end = start + 1;
        while (end < groups.size() && groups[end].rfind("0 ", 0) != 0)
            ++end;
        const std::vector<std::string> object(groups.begin() + long(start), groups.begin() + long(end));
        if (std::find(object.begin(), object.end(), group) != object.end())
            return object;
    }
    return {};
}

// The part of an object from the group on.
std::vector<std::string> From(const std::vector<std::string>& object, const std::string& group) {
    const auto at = std::find(object.begin(), object.end(), group);
    return std::vector<std::string>(at, object.end());
}

} // namespace

TEST_F(FilingTest, PlacedPartsOfAnotherProgramsFileComeBackInPlace) {
    const std::vector<std::string> given = Groups(FxFileBytes(kDrawing));
    const std::vector<std::string> saved =
        Groups(write(read(FxFileBytes(kDrawing)), OdDb::kDxf, OdDb::vAC15));

    // The line type: flags after the name, then description, alignment, count, length and each
    // dash with the groups that describe it (the text "GAS" after the second).
    const std::vector<std::string> gas = ObjectWith(given, "LTYPE", "2 GAS");
    ASSERT_FALSE(gas.empty());
    EXPECT_EQ(From(ObjectWith(saved, "LTYPE", "2 GAS"), "2 GAS"), From(gas, "2 GAS"));

    // The begin and end of the block keep their handles, and its flags say it has attribute
    // definitions.
    const std::vector<std::string> begin = ObjectWith(given, "BLOCK", "2 TAGGED");
    ASSERT_GE(begin.size(), 2u);
    const std::vector<std::string> savedBegin = ObjectWith(saved, "BLOCK", "2 TAGGED");
    ASSERT_GE(savedBegin.size(), 2u);
    EXPECT_EQ(savedBegin[1], begin[1]) << "the handle of BLOCK";
    EXPECT_NE(std::find(savedBegin.begin(), savedBegin.end(), "70 2"), savedBegin.end());
    for (size_t i = 0; i + 1 < given.size(); ++i) {
        if (given[i] == "0 ENDBLK") {
            EXPECT_NE(std::find(saved.begin(), saved.end(), given[i + 1]), saved.end())
                << "the handle of an ENDBLK: " << given[i + 1];
        }
    }

    // Reading what was written and writing it again changes nothing, handles included.
    const std::string once = write(read(FxFileBytes(kDrawing)), OdDb::kDxf, OdDb::vAC15);
    EXPECT_EQ(Groups(write(read(once), OdDb::kDxf, OdDb::vAC15)), Groups(once));
}
