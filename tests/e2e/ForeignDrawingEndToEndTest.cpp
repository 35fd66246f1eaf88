// Drawings of another program: one that writes the entities' layer, colour, line type and line
// weight after the marker of the entity's kind, whose values the program shows and lists and
// saves back once each, in the entity section; and drawings of every kind and version other DXF
// libraries write, which open and save, as DXF and through a .dwg, without a change the program
// did not make.
#include "FxDxfGroups.h"
#include "FxProgramHome.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
const char* const kRoundTrip = FX_SOURCE_DIR "/tests/e2e/ezdxf_round_trip.py";
const char* const kVersions[] = {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"};

// Runs the round-trip aid of ezdxf with the arguments; its output lines, or a line saying why not.
QStringList RoundTrip(const QStringList& arguments) {
    QProcess python;
    python.start("/usr/bin/python3", QStringList{kRoundTrip} + arguments);
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return {"failed: " + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Takes each drawing of the home (by its name without ".dxf") through the two ways a person keeps
// another program's drawing, behind one script: opened, given a line and saved with QSAVE as
// "<name>-qsave.dxf"; and opened, saved as a .dwg, that opened and saved as "<name>-dwg.dxf".
// Then ezdxf compares both with the original: the differences, by file, or "OK".
QStringList ThroughQsaveAndDwg(const FxProgramHome& home, const QStringList& names) {
    QString script;
    for (const QString& name : names) {
        const QString original = home.Path(name + ".dxf");
        const QString saved = home.Path(name + "-qsave.dxf");
        if (!QFile::copy(original, saved))
            return {"cannot copy " + original};
        script += QStringLiteral("_OPEN\n%1\n_LINE 0,0 1,1\n\n_QSAVE\n_CLOSE\n").arg(saved);
        script += QStringLiteral("_OPEN\n%1\n_SAVEAS\n%2\n_CLOSE\n_OPEN\n%2\n_SAVEAS\n%3\n_CLOSE\n")
                      .arg(original, home.Path(name + ".dwg"), home.Path(name + "-dwg.dxf"));
    }
    QFile file(home.Path("run.scr"));
    if (!file.open(QIODevice::WriteOnly))
        return {"cannot write the script"};
    file.write((script + "_QUIT\n").toUtf8());
    file.close();
    const FxProgramHome::Run run = home.Start({"-nologo", "/b", "run.scr"}, home.Environment(), 180000);
    if (!run.finished || run.exitCode != 0)
        return {"the run failed: " + run.errors};
    QStringList differences;
    for (const QString& name : names)
        for (const char* leg : {"-qsave", "-dwg"}) {
            const QStringList found =
                RoundTrip({"compare", home.Path(name + ".dxf"), home.Path(name + leg + ".dxf")});
            if (found != QStringList{"OK"})
                differences << name + leg + ": " + found.join("\n  ");
        }
    return differences.isEmpty() ? QStringList{"OK"} : differences;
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

// Every entity and object kind that ezdxf writes, in R12 and each DXF version from 2000 to 2018,
// kept through QSAVE and through a .dwg: ezdxf reads every table record, entity, object and header
// variable (the current dimension style among them) of the saved files as in the original.
TEST(ForeignDrawingEndToEnd, EveryKindAndVersionOfAnotherLibrarySurvivesOpenAndSave) {
    FxProgramHome home;
    const QStringList written = RoundTrip({"write", home.Path()});
    ASSERT_EQ(written.size(), int(std::size(kVersions))) << written.join('\n').toStdString();
    QStringList names;
    for (const char* version : kVersions)
        names << QStringLiteral("kinds-%1").arg(version);
    const QStringList differences = ThroughQsaveAndDwg(home, names);
    EXPECT_EQ(differences, QStringList{"OK"}) << differences.join('\n').toStdString();
}

// Drawings as another DXF library writes them (R12, and R2000 and R2007 with every handle but the
// tables' at 0x10000 and up, a handle seed past them, entities without owners, no layouts): their
// handles, $DIMSTYLE naming a style other than Standard, the view mode and default lighting of
// the active viewport, an R12 line's line type that the file does not describe and an R12
// style's arrow blocks read back unchanged through QSAVE and through a .dwg, and what the program
// adds gets handles past the file's seed.
TEST(ForeignDrawingEndToEnd, OtherLibrariesDrawingsKeepHandlesAndHeaderThroughQsaveAndDwg) {
    FxProgramHome home;
    const QStringList written = RoundTrip({"foreign", home.Path()});
    ASSERT_EQ(written.size(), 3) << written.join('\n').toStdString();
    const QStringList differences =
        ThroughQsaveAndDwg(home, {"foreign-R12", "foreign-R2000", "foreign-R2007"});
    EXPECT_EQ(differences, QStringList{"OK"}) << differences.join('\n').toStdString();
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
