// Drawings of another program: one that writes the entities' layer, colour, line type and line
// weight after the marker of the entity's kind, whose values the program shows and lists and
// saves back once each, in the entity section; and drawings of every kind and version another
// DXF library writes, which open and save without a change the program did not make.
#include "FxDxfGroups.h"
#include "FxProgramHome.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
const char* const kRoundTrip = FX_SOURCE_DIR "/tests/e2e/ezdxf_round_trip.py";
const char* const kVersions[] = {"R2000", "R2004", "R2007", "R2010", "R2013", "R2018"};

// Runs the round-trip aid of ezdxf with the arguments; its output lines, or a line saying why not.
QStringList RoundTrip(const QStringList& arguments) {
    QProcess python;
    python.start("/usr/bin/python3", QStringList{kRoundTrip} + arguments);
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return {"failed: " + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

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

// Every entity and object kind that ezdxf writes, in each DXF version from 2000 to 2018, opened by
// the program, given a line and saved with QSAVE behind a script: ezdxf reads every table record,
// entity and object of the saved file as it read them in the original, attribute by attribute.
TEST(ForeignDrawingEndToEnd, EveryKindAndVersionOfAnotherLibrarySurvivesOpenAndSave) {
    FxProgramHome home;
    const QStringList written = RoundTrip({"write", home.Path()});
    ASSERT_EQ(written.size(), int(std::size(kVersions))) << written.join('\n').toStdString();
    QString script;
    for (const char* version : kVersions) {
        const QString original = home.Path(QStringLiteral("kinds-%1.dxf").arg(version));
        const QString saved = home.Path(QStringLiteral("saved-%1.dxf").arg(version));
        ASSERT_TRUE(QFile::copy(original, saved));
        script += QStringLiteral("_OPEN\n%1\n_LINE 0,0 1,1\n\n_QSAVE\n_CLOSE\n").arg(saved);
    }
    QFile file(home.Path("run.scr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((script + "_QUIT\n").toUtf8());
    file.close();
    const FxProgramHome::Run run = home.Start({"-nologo", "/b", "run.scr"}, home.Environment(), 180000);
    ASSERT_TRUE(run.finished) << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        const QStringList differences =
            RoundTrip({"compare", home.Path(QStringLiteral("kinds-%1.dxf").arg(version)),
                       home.Path(QStringLiteral("saved-%1.dxf").arg(version))});
        EXPECT_EQ(differences, QStringList{"OK"}) << differences.join('\n').toStdString();
    }
}

// A paragraph text of three static columns that ezdxf wrote in DXF 2018, opened behind a script
// that adds a line and saves with QSAVE, as a person's batch does: ezdxf reads its insertion
// point, direction, letter height, width and three columns back as they were.
TEST(ForeignDrawingEndToEnd, ThreeColumnTextKeepsItsPlaceAndColumnsThroughOpenAndSave) {
    FxProgramHome home;
    const QString drawing = home.Path("columns.dxf");
    ASSERT_TRUE(QFile::copy(FX_SOURCE_DIR "/tests/e2e/data/three-columns.dxf", drawing));
    const QStringList before = RoundTrip({"columns", drawing});
    ASSERT_EQ(
        before,
        QStringList{"insert (10.0, 90.0, 0.0) direction (1.0, 0.0, 0.0) height 4.0 width 50.0 columns 3"});
    QFile file(home.Path("run.scr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("_OPEN\n%1\n_LINE 0,0 1,1\n\n_QSAVE\n_QUIT\n").arg(drawing).toUtf8());
    file.close();
    const FxProgramHome::Run run = home.Start({"-nologo", "/b", "run.scr"}, home.Environment());
    ASSERT_TRUE(run.finished) << run.errors.toStdString();
    EXPECT_EQ(RoundTrip({"columns", drawing}), before);
}
