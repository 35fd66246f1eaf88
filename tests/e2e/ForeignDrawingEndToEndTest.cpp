// A drawing of another program that writes the entities' layer, colour, line type and line
// weight after the marker of the entity's kind: the program shows and lists them, and what it
// saves as a drawing file opens again and saves as DXF with the same values, once each, in the
// entity section.
#include "FxDxfGroups.h"
#include "FxProgramHome.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(ForeignDrawingEndToEnd, PropertiesAfterTheMarkerAreShownAndSavedBack) {
    FxProgramHome home;
    ASSERT_TRUE(
        QFile::copy(FX_SOURCE_DIR "/tests/e2e/data/foreign-properties.dxf", home.Path("foreign.dxf")));
    const FxProgramHome::Run first =
        home.Start({"-nologo", "foreign.dxf"},
                   home.WithTestEvents(home.Environment(),
                                       {"probe properties", "save " + home.Path("plan.dwg"), "close"}));
    ASSERT_TRUE(first.finished) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains("probe properties: row General/Layer: WALLS\n"))
        << first.output.toStdString();
    EXPECT_FALSE(first.output.contains("save failed")) << first.output.toStdString();

    const FxProgramHome::Run second =
        home.Start({"-nologo", "plan.dwg"},
                   home.WithTestEvents(home.Environment(), {"save " + home.Path("back.dxf"), "close"}));
    ASSERT_TRUE(second.finished) << second.output.toStdString();
    const QStringList line = FxDxfObjects(home.Path("back.dxf"), "LINE").value(0);
    const int entity = line.indexOf("100 AcDbEntity");
    const int kind = line.indexOf("100 AcDbLine");
    ASSERT_GE(entity, 0) << line.join('|').toStdString();
    ASSERT_GT(kind, entity) << line.join('|').toStdString();
    for (const char* group : {"8 WALLS", "62 1", "6 DASHED", "370 50"}) {
        EXPECT_EQ(line.count(group), 1) << group << ": " << line.join('|').toStdString();
        const int at = line.indexOf(group);
        EXPECT_TRUE(at > entity && at < kind) << group << ": " << line.join('|').toStdString();
    }
}
