// Pictures of the program beside another reader's: a drawing that holds an entity of each kind the
// program draws, and shapes as real drawings hold them (full ellipses saved with a rounded 2 pi,
// arcs of a whole turn, mirrored blocks, texts of every alignment, a sheet with a viewport), is
// shown by the real program a row of cells at a time and drawn over the same windows by ezdxf's
// drawing add-on (tests/e2e/ezdxf_pictures.py). The lit pixels of each cell agree within a
// tolerance; a cell that one of the two draws and the other does not fails, so that a change to
// the drawing code cannot take away what was drawn unseen.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {
const char* const kPictures = FX_SOURCE_DIR "/tests/e2e/ezdxf_pictures.py";

// Runs the pictures aid with the arguments; its output lines, or a line saying why not.
QStringList Pictures(const QStringList& arguments) {
    QProcess python;
    python.start("/usr/bin/python3", QStringList{kPictures} + arguments);
    if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        return {"failed: " + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Keeps the pictures of a run whose cells differ where a person can look at them.
QString KeepPictures(const QString& from) {
    const QString kept = QDir::temp().filePath(QStringLiteral("tarvekqt-pictures-%1").arg(getpid()));
    QDir().mkpath(kept);
    for (const QString& name : QDir(from).entryList({"*.png", "*.dxf", "program-output.txt"}, QDir::Files))
        QFile::copy(QDir(from).filePath(name), QDir(kept).filePath(name));
    return kept;
}

} // namespace

TEST(PicturesEndToEnd, EachKindIsDrawnAsAnotherReaderDrawsIt) {
    FxProgramHome home;
    // "view <index> <corner> <corner>" for each row of model space, then "sheet ..." for the
    // rows of the sheet.
    const QStringList views = Pictures({"write", home.Path()});
    ASSERT_TRUE(!views.isEmpty() && !views[0].startsWith("failed")) << views.join('\n').toStdString();
    QStringList events;
    bool onSheet = false;
    for (const QString& line : views) {
        const QStringList words = line.split(' ');
        ASSERT_EQ(words.size(), 4) << line.toStdString();
        if (words[0] == "sheet" && !onSheet) {
            events << "tab 1";
            onSheet = true;
        }
        events << FxTypedEntries({"ZOOM", "W", words[2], words[3]}) << "probe view"
               << "grab " + home.Path("program-" + words[1] + ".png");
    }
    events << "quit";
    const FxProgramHome::Run run =
        home.Start({"/nologo", "pictures.dxf"}, home.WithTestEvents(home.Environment(), events), 120000);
    ASSERT_TRUE(run.finished) << run.errors.toStdString();
    QFile output(home.Path("program-output.txt"));
    ASSERT_TRUE(output.open(QIODevice::WriteOnly));
    output.write(run.output.toUtf8());
    output.close();

    const QStringList cells = Pictures({"compare", home.Path()});
    ASSERT_FALSE(cells.isEmpty());
    ASSERT_FALSE(cells[0].startsWith("failed")) << cells.join('\n').toStdString();
    const QStringList differing = cells.filter(QRegularExpression("^differs "));
    for (const QString& cell : differing)
        ADD_FAILURE() << cell.toStdString();
    if (!differing.isEmpty())
        ADD_FAILURE() << "the pictures are kept in " << KeepPictures(home.Path()).toStdString();
    EXPECT_GE(cells.size(), 60) << cells.join('\n').toStdString();
}

// A click on each of the shapes that used to vanish picks it, and the Properties palette names it:
// full ellipses saved with a rounded 2 pi (alone and in a mirrored block), an arc of a whole turn,
// a mesh and a backward text.
TEST(PicturesEndToEnd, ShapesThatUsedToVanishArePicked) {
    FxProgramHome home;
    ASSERT_FALSE(Pictures({"write", home.Path()}).value(0).startsWith("failed"));
    QMap<QString, QPointF> corners;
    for (const QString& line : Pictures({"cells", "view"})) {
        const int space = line.indexOf(' ');
        const QStringList xy = line.left(space).split(',');
        corners[line.mid(space + 1)] = QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
    }
    // The kind, a point on it within its cell, and the name the palette gives it.
    const struct {
        const char* kind;
        QPointF at;
        const char* shown;
    } picks[] = {
        {"ELLIPSE of a rounded turn", {90, 50}, "Ellipse"},
        {"ELLIPSE of a rounded turn from 1", {50 + 30, 50 + 30}, "Ellipse"},
        {"ARC of a whole turn", {50, 85}, "Arc"},
        {"MESH", {50, 10}, "Mesh"},
        {"TEXT backward", {30, 55}, "Text"},
        // The end of the ellipse's major axis, (30, 10) in the block, mirrored, scaled by 1.2 and
        // turned by 20 degrees.
        {"INSERT mirrored of a rounded ellipse", {50 - 37.93, 50 - 1.04}, "Block Reference"},
    };
    QStringList events;
    for (const auto& pick : picks) {
        ASSERT_TRUE(corners.contains(pick.kind)) << pick.kind;
        const QPointF corner = corners[pick.kind], at = corner + pick.at;
        events << FxTypedEntries({"ZOOM", "W",
                                  QStringLiteral("%1,%2").arg(corner.x() - 10).arg(corner.y() - 10),
                                  QStringLiteral("%1,%2").arg(corner.x() + 110).arg(corner.y() + 110)})
               << QStringLiteral("click %1,%2").arg(at.x()).arg(at.y()) << "probe palette"
               << "key Escape";
    }
    events << "quit";
    const FxProgramHome::Run run =
        home.Start({"/nologo", "pictures.dxf"}, home.WithTestEvents(home.Environment(), events), 120000);
    ASSERT_TRUE(run.finished) << run.errors.toStdString();
    QStringList named;
    for (const QString& line : run.output.split('\n'))
        if (const int at = line.indexOf("probe palette: filter "); at >= 0)
            named << line.mid(at + int(strlen("probe palette: filter ")));
    QStringList wanted;
    for (const auto& pick : picks)
        wanted << QStringLiteral("%1 (1)").arg(pick.shown);
    EXPECT_EQ(named, wanted) << run.output.toStdString();
}
