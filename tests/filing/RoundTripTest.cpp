#include "FilingFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"

// Every object kind and the header survive a write and a read, in each format.
TEST_F(FilingTest, EveryObjectKindSurvivesEachFormat) {
    buildRichDrawing();
    const struct {
        OdDb::SaveType type;
        OdDb::DwgVersion version;
        const char* name;
    } cases[] = {
        {OdDb::kDxf, OdDb::vAC24, "DXF 2010"},   {OdDb::kDxf, OdDb::vAC15, "DXF 2000"},
        {OdDb::kDxb, OdDb::vAC24, "binary DXF"}, {OdDb::kDwg, OdDb::vAC24, "DWG 2010"},
        {OdDb::kDwg, OdDb::vAC15, "DWG 2000"},
    };
    for (const auto& c : cases) {
        OdDbDatabasePtr copy = read(write(db, c.type, c.version));
        expectSameDrawing(db, copy, c.name);
        EXPECT_EQ(copy->originalFileVersion(), c.version) << c.name;
        // Writing what was read gives the same file again.
        std::string once = write(copy, c.type, c.version);
        std::string twice = write(read(once), c.type, c.version);
        size_t at = 0;
        while (at < once.size() && at < twice.size() && once[at] == twice[at])
            ++at;
        EXPECT_TRUE(once == twice) << c.name << ": files differ at byte " << at << ": "
                                   << once.substr(at > 80 ? at - 80 : 0, 160);
    }
}
