// Pictures of the program beside another reader's, for every entity class the program has: a
// drawing that holds a sample of each kind the program draws, and shapes as real drawings hold them
// (full ellipses saved with a rounded 2 pi, arcs of a whole turn, mirrored blocks, texts of every
// alignment, a sheet with viewports), is shown by the real program a row of cells at a time and
// drawn over the same windows by ezdxf's drawing add-on (tests/e2e/ezdxf_pictures.py). The lit
// pixels of each cell agree within a tolerance tight enough that a quarter of a shape missing
// fails; a cell that one of the two draws and the other does not fails, so that a change to the
// drawing code cannot take away what was drawn unseen. The classes come from the program's own
// registry: a class without a row below fails until it is given a sample, and each sample is
// picked and named by the Properties palette. The kinds come from outside too: every kind ezdxf
// writes is drawn in a cell that a row picks, or named in the README's list of kinds kept but not
// drawn, so that a kind the reader keeps as a bare proxy fails unless it is declared.
#include "FxShownDrawing.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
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

// The lower left corner of each cell of the pictures, by kind: of model space and of the sheet.
QMap<QString, QPointF> Corners(const QString& page) {
    QMap<QString, QPointF> corners;
    for (const QString& line : Pictures({"cells", page})) {
        const int space = line.indexOf(' ');
        const QStringList xy = line.left(space).split(',');
        corners[line.mid(space + 1)] = QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
    }
    return corners;
}

// The entmake of a sample whose kind no drawing file gives (dimensions, points made from object
// data chains): %1 and %2 are the corner of its place.
QString Made(const char* chain, const QPointF& corner) {
    QString lisp = QString::fromUtf8(chain);
    // Points of the chain are in the place's coordinates: "(10 <x> <y> 0)".
    static const QRegularExpression point("\\((1\\d) ([-\\d.]+) ([-\\d.]+) 0\\)");
    QString out;
    int at = 0;
    for (auto it = point.globalMatch(lisp); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += lisp.mid(at, m.capturedStart() - at);
        out += QStringLiteral("(%1 %2 %3 0)")
                   .arg(m.captured(1))
                   .arg(corner.x() + m.captured(2).toDouble())
                   .arg(corner.y() + m.captured(3).toDouble());
        at = m.capturedEnd();
    }
    return "(entmake '(" + out + lisp.mid(at) + "))";
}

// One row of the table of entity classes: how a sample of the class is drawn and picked.
struct KindRow {
    const char* cls;
    // The picture cell that holds a sample; null where files hold none or the class draws nothing.
    const char* cell;
    // The groups of a sample made by entmake at a place of its own, where files hold none.
    const char* made;
    // A point on the sample within its cell or place (100 square), and the palette's name of what
    // a click there selects; null where it is not picked.
    QPointF pick;
    const char* shown;
    // Why the class has no sample (it has no drawing of its own), or why it is not picked.
    const char* note;
};

const KindRow kRows[] = {
    {"OdDb2dPolyline", "POLYLINE 2d", nullptr, {30, 50}, "2D Polyline", nullptr},
    {"OdDb3dPolyline", "POLYLINE 3d", nullptr, {30, 50}, "3D Polyline", nullptr},
    {"OdDbArc", "ARC", nullptr, {50, 85}, "Arc", nullptr},
    // A click on a reference's attribute selects the reference.
    {"OdDbAttribute", "INSERT with a two-line attribute", nullptr, {30, 65}, "Block Reference", nullptr},
    {"OdDbAttributeDefinition", "ATTDEF", nullptr, {26, 50}, "Attribute Definition", nullptr},
    {"OdDbBlockReference", "INSERT", nullptr, {57.5, 63}, "Block Reference", nullptr},
    {"OdDbCircle", "CIRCLE", nullptr, {85, 50}, "Circle", nullptr},
    {"OdDbEllipse", "ELLIPSE of a turn of eight decimals", nullptr, {90, 50}, "Ellipse", nullptr},
    {"OdDbKeptArcDimension", "ARC_DIMENSION", nullptr, {71.38, 35.52}, "Dimension", nullptr},
    // On the line from the shown centre up to the jog.
    {"OdDbKeptLargeRadialDimension", "LARGE_RADIAL_DIMENSION", nullptr, {80, 30}, "Dimension", nullptr},
    // In the fill, between the frame's outer edge and its hole.
    {"OdDbKeptMPolygon", "MPOLYGON", nullptr, {20, 50}, "MPolygon", nullptr},
    {"OdDbKeptDimension", "DIMENSION linear", nullptr, {30, 70}, "Dimension", nullptr},
    {"OdDbKeptFace", "3DFACE", nullptr, {50, 15}, "3D Face", nullptr},
    {"OdDbKeptHatch", "HATCH solid", nullptr, {50, 40}, "Hatch", nullptr},
    {"OdDbKeptLeader", "LEADER", nullptr, {70, 80}, "Leader", nullptr},
    {"OdDbKeptMLeader", "MULTILEADER", nullptr, {20.3, 33.2}, "Multileader", nullptr},
    {"OdDbKeptMesh", "MESH", nullptr, {50, 10}, "Mesh", nullptr},
    {"OdDbKeptMline", "MLINE", nullptr, {30, 50}, "Multiline", nullptr},
    {"OdDbKeptPoint", "POINT", nullptr, {50, 50}, "Point", nullptr},
    {"OdDbKeptSolid", "SOLID", nullptr, {50, 50}, "Solid", nullptr},
    {"OdDbKeptTable", "ACAD_TABLE", nullptr, {50, 87.5}, "Table", nullptr},
    {"OdDbKeptTrace", "TRACE", nullptr, {50, 50}, "Trace", nullptr},
    {"OdDbKeptWipeout", "WIPEOUT", nullptr, {50, 15}, "Wipeout", nullptr},
    {"OdDbLine", "LINE", nullptr, {50, 45}, "Line", nullptr},
    {"OdDbMInsertBlock", "INSERT of a grid of copies", nullptr, {40, 28}, "Block Reference", nullptr},
    {"OdDbMText", "MTEXT", nullptr, {20, 75}, "MText", nullptr},
    {"OdDbPolyFaceMesh", "POLYLINE faces", nullptr, {50, 10}, "Polyface Mesh", nullptr},
    {"OdDbPolygonMesh", "POLYLINE mesh", nullptr, {20, 35}, "Polygon Mesh", nullptr},
    {"OdDbPolyline", "LWPOLYLINE wide", nullptr, {50, 20}, "Polyline", nullptr},
    {"OdDbRay", "RAY", nullptr, {60, 50}, "Ray", nullptr},
    {"OdDbSpline", "SPLINE fit", nullptr, {35, 85}, "Spline", nullptr},
    {"OdDbText", "TEXT left", nullptr, {55, 54}, "Text", nullptr},
    // A click on the sheet's paper picks there: on a viewport's frame, the viewport.
    {"OdDbViewport", "VIEWPORT", nullptr, {100, 50}, "Viewport", nullptr},
    {"OdDbXline", "XLINE", nullptr, {70, 50}, "Xline", nullptr},
    // Dimensions read from files are kept as their groups; these classes are made from object data
    // chains, and drawn from their definition points. ezdxf draws a dimension only by its block,
    // which they have none of.
    {"OdDbRotatedDimension",
     nullptr,
     "(0 . \"DIMENSION\") (70 . 0) (10 50 70 0) (13 10 30 0) (14 90 30 0) (50 . 0.0)",
     {30, 70},
     "Dimension",
     nullptr},
    {"OdDbAlignedDimension",
     nullptr,
     "(0 . \"DIMENSION\") (70 . 1) (10 50 70 0) (13 10 30 0) (14 90 30 0)",
     {30, 70},
     "Dimension",
     nullptr},
    {"OdDb2LineAngularDimension",
     nullptr,
     "(0 . \"DIMENSION\") (70 . 2) (13 10 10 0) (14 90 10 0) (15 10 10 0) (10 90 90 0) (16 70 40 0)",
     {72.96, 32.9},
     "Dimension",
     nullptr},
    {"OdDbDiametricDimension",
     nullptr,
     "(0 . \"DIMENSION\") (70 . 3) (15 20 50 0) (10 80 50 0)",
     {50, 50},
     "Dimension",
     nullptr},
    {"OdDbRadialDimension",
     nullptr,
     "(0 . \"DIMENSION\") (70 . 4) (10 50 50 0) (15 90 50 0)",
     {70, 50},
     "Dimension",
     nullptr},
    {"OdDb3PointAngularDimension",
     nullptr,
     "(0 . \"DIMENSION\") (70 . 5) (15 10 10 0) (13 90 10 0) (14 10 90 0) (10 60 60 0)",
     {76.45, 34.18},
     "Dimension",
     nullptr},
    {"OdDbOrdinateDimension",
     nullptr,
     "(0 . \"DIMENSION\") (70 . 6) (10 0 0 0) (13 20 20 0) (14 80 60 0)",
     {50, 40},
     "Dimension",
     nullptr},
    // Drawing files give points to the class that keeps their groups; this one is made from chains.
    {"OdDbPoint", nullptr, "(0 . \"POINT\") (10 50 50 0)", {50, 50}, "Point", nullptr},
    {"OdDbOle2Frame", "OLE2FRAME", nullptr, {50, 90}, "OLE Object", nullptr},
    // Parts of other entities, drawn as parts of them.
    {"OdDb2dVertex", nullptr, nullptr, {}, nullptr, "a vertex is drawn as part of its polyline"},
    {"OdDb3dPolylineVertex", nullptr, nullptr, {}, nullptr, "a vertex is drawn as part of its polyline"},
    {"OdDbPolyFaceMeshVertex", nullptr, nullptr, {}, nullptr, "a vertex is drawn as part of its mesh"},
    {"OdDbPolygonMeshVertex", nullptr, nullptr, {}, nullptr, "a vertex is drawn as part of its mesh"},
    {"OdDbFaceRecord", nullptr, nullptr, {}, nullptr, "a face record is drawn as part of its mesh"},
    {"OdDbSequenceEnd", nullptr, nullptr, {}, nullptr, "the end of a sequence of vertices or attributes"},
    {"OdDbBlockBegin", nullptr, nullptr, {}, nullptr, "the start of a block's entities in files"},
    {"OdDbBlockEnd", nullptr, nullptr, {}, nullptr, "the end of a block's entities in files"},
    {"OdDbProxyEntity",
     nullptr,
     nullptr,
     {},
     nullptr,
     "an entity of a kind this program does not know: it keeps its groups and has no drawing of its own"},
    {"OdDbRasterImage", nullptr, nullptr, {}, nullptr, "no image engine: images are kept and not shown"},
};

// The kinds the README names as kept and saved but not drawn: the words in backquotes of its
// bullet that begins "Kinds kept and saved but not drawn".
QSet<QString> KeptButNotDrawn() {
    QFile readme(FX_SOURCE_DIR "/README.md");
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> kinds;
    bool inside = false;
    for (const QString& line : QString::fromUtf8(readme.readAll()).split('\n')) {
        if (line.startsWith("- "))
            inside = line.startsWith("- Kinds kept and saved but not drawn");
        else if (line.trimmed().isEmpty())
            inside = false;
        if (!inside)
            continue;
        static const QRegularExpression quoted("`([A-Z0-9_]+)`");
        for (auto it = quoted.globalMatch(line); it.hasNext();)
            kinds << it.next().captured(1);
    }
    return kinds;
}

// Where made samples stand: a row of places far below the pictures.
const QPointF kMadePlaces(0, -8000);

// The world window round a cell (100 square) with a margin, as ZOOM Window entries.
QStringList ZoomTo(const QPointF& corner) {
    return FxTypedEntries({"ZOOM", "W", QStringLiteral("%1,%2").arg(corner.x() - 10).arg(corner.y() - 10),
                           QStringLiteral("%1,%2").arg(corner.x() + 110).arg(corner.y() + 110)});
}

} // namespace

// Every entity class of the program's registry has a row: a sample drawn as ezdxf draws it (a
// picture cell) or made where files hold none, picked and named by the palette; or why it has no
// drawing of its own. The cells of the pictures compare as the same, each tight enough that a
// quarter of its shape missing fails.
TEST(PicturesEndToEnd, EveryEntityClassIsDrawnAsAnotherReaderDrawsItAndPicked) {
    FxProgramHome home;
    // "view <index> <corner> <corner>" for each row of model space, then "sheet ..." for the
    // rows of the sheet.
    const QStringList views = Pictures({"write", home.Path()});
    ASSERT_TRUE(!views.isEmpty() && !views[0].startsWith("failed")) << views.join('\n').toStdString();
    const QMap<QString, QPointF> model = Corners("view"), sheet = Corners("sheet");
    QStringList events = {"probe entityclasses"};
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
    // The picks, those on the sheet first; then the made samples, each at its place, shown.
    QStringList modelPicks, made;
    int places = 0;
    for (const KindRow& row : kRows) {
        if (!row.shown)
            continue;
        QPointF corner;
        if (row.made) {
            corner = kMadePlaces + QPointF(100.0 * places++, 0);
            made << FxTypedEntries({Made(row.made, corner)});
            modelPicks << ZoomTo(corner) << "probe view"
                       << "grab " + home.Path(QStringLiteral("made-%1.png").arg(row.cls));
        } else if (sheet.contains(row.cell)) {
            corner = sheet[row.cell];
        } else {
            ASSERT_TRUE(model.contains(row.cell)) << row.cls << ": no cell " << row.cell;
            corner = model[row.cell];
        }
        QStringList& into = sheet.contains(row.cell ? row.cell : "") ? events : modelPicks;
        if (!row.made)
            into << ZoomTo(corner);
        into << QStringLiteral("click %1,%2").arg(corner.x() + row.pick.x()).arg(corner.y() + row.pick.y())
             << "probe palette"
             << "key Escape";
    }
    // Sheet picks come first in the table's order of the sheet's rows, then the model's.
    QStringList order;
    for (const KindRow& row : kRows)
        if (row.shown && row.cell && sheet.contains(row.cell))
            order << QString::fromUtf8(row.cls);
    for (const KindRow& row : kRows)
        if (row.shown && !(row.cell && sheet.contains(row.cell)))
            order << QString::fromUtf8(row.cls);
    events << "tab 0" << made << modelPicks << "quit";
    const FxProgramHome::Run run =
        home.Start({"/nologo", "pictures.dxf"}, home.WithTestEvents(home.Environment(), events), 180000);
    ASSERT_TRUE(run.finished) << run.errors.toStdString();
    QFile output(home.Path("program-output.txt"));
    ASSERT_TRUE(output.open(QIODevice::WriteOnly));
    output.write(run.output.toUtf8());
    output.close();

    // Every concrete entity class of the registry has a row, and every row a class.
    QSet<QString> concrete;
    for (const QString& line : FxReports(run.output, "entityclasses"))
        if (line.endsWith(" concrete"))
            concrete << line.section(' ', 1, 1);
    ASSERT_FALSE(concrete.isEmpty()) << run.output.toStdString();
    QSet<QString> rows;
    for (const KindRow& row : kRows) {
        rows << QString::fromUtf8(row.cls);
        EXPECT_TRUE(row.shown || row.note) << row.cls << ": picked, or why not";
        EXPECT_TRUE(row.cell || row.made || row.note) << row.cls << ": a sample, or why none";
    }
    for (const QString& cls : concrete)
        EXPECT_TRUE(rows.contains(cls)) << cls.toStdString()
                                        << " has no row: give it a sample in a picture cell, or say why it "
                                           "draws nothing of its own";
    for (const QString& cls : rows)
        EXPECT_TRUE(concrete.contains(cls)) << cls.toStdString() << " is no entity class of the program";

    // The cells compare as the same: those of the rows, and every other.
    const QStringList cells = Pictures({"compare", home.Path()});
    ASSERT_FALSE(cells.isEmpty());
    ASSERT_FALSE(cells[0].startsWith("failed")) << cells.join('\n').toStdString();
    const QStringList differing = cells.filter(QRegularExpression("^(differs|loose) "));
    for (const QString& cell : differing)
        ADD_FAILURE() << cell.toStdString();
    for (const KindRow& row : kRows) {
        if (row.cell) {
            const QRegularExpression same("^same " + QRegularExpression::escape(row.cell) + ":");
            EXPECT_EQ(cells.filter(same).size(), 1) << row.cls << ": " << row.cell;
        }
    }
    if (!differing.isEmpty())
        ADD_FAILURE() << "the pictures are kept in " << KeepPictures(home.Path()).toStdString();

    // Every kind of entity ezdxf writes (from ezdxf's own registry) is drawn beside ezdxf's picture
    // in a cell that a row picks, or is named in the README's list of kinds kept but not drawn and
    // has a cell that neither reader draws anything in. A kind the program reads as a bare proxy
    // draws nothing: it fails unless it is declared, and a declared kind that ezdxf draws fails.
    const QSet<QString> declared = KeptButNotDrawn();
    ASSERT_FALSE(declared.isEmpty()) << "the README's list of kinds kept and saved but not drawn";
    const QStringList kinds = Pictures({"kinds", home.Path()});
    ASSERT_FALSE(kinds.isEmpty() || kinds[0].startsWith("failed")) << kinds.join('\n').toStdString();
    QSet<QString> pickedCells;
    for (const KindRow& row : kRows)
        if (row.shown && row.cell)
            pickedCells << QString::fromUtf8(row.cell);
    QMap<QString, QList<QPair<QString, QString>>> holding; // kind: (check, cell) of each cell holding one
    for (const QString& line : kinds) {
        const QStringList parts = line.split('\t');
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        holding[parts[0]] << qMakePair(parts[1], parts[2]);
    }
    ASSERT_TRUE(holding.contains("LINE") && holding.contains("MPOLYGON")) << kinds.join('\n').toStdString();
    for (auto kind = holding.cbegin(); kind != holding.cend(); ++kind) {
        const std::string name = kind.key().toStdString();
        if (kind.value().front().first == "unwritable") {
            std::cout << "ezdxf writes no " << name << ": " << kind.value().front().second.toStdString()
                      << "\n";
            continue;
        }
        if (declared.contains(kind.key())) {
            EXPECT_NE(kind.value().front().first, "-")
                << name << " is declared as kept but not drawn: give it a cell that neither reader draws in";
            for (const auto& cell : kind.value())
                EXPECT_EQ(cell.first, "none") << name << " is declared as kept but not drawn, and the cell "
                                              << cell.second.toStdString() << " compares it as drawn";
            continue;
        }
        bool picked = false;
        for (const auto& cell : kind.value())
            picked =
                picked || (cell.first != "none" && cell.first != "-" && pickedCells.contains(cell.second));
        EXPECT_TRUE(picked)
            << name
            << ": no cell beside ezdxf's picture that a row picks; draw it and give it one, or "
               "name it in the README's list of kinds kept and saved but not drawn";
    }

    // Each sample is picked and named; each made one is drawn where it is picked.
    QStringList named;
    for (const QString& line : FxReports(run.output, "palette"))
        if (line.startsWith("filter "))
            named << line.mid(int(strlen("filter ")));
    ASSERT_EQ(named.size(), order.size()) << run.output.toStdString();
    for (int i = 0; i < order.size(); ++i) {
        for (const KindRow& row : kRows) {
            if (order[i] == row.cls) {
                const std::string wanted = std::string(row.shown) + " (1)";
                EXPECT_EQ(named[i].toStdString(), wanted) << row.cls;
            }
        }
    }
    const QStringList shownViews = FxReports(run.output, "view");
    int madeAt = 0;
    for (const KindRow& row : kRows) {
        if (!row.made)
            continue;
        const QPointF corner = kMadePlaces + QPointF(100.0 * madeAt, 0);
        const FxViewMap map = FxLastView("probe view: " + shownViews.value(views.size() + madeAt++));
        const QImage image(home.Path(QStringLiteral("made-%1.png").arg(row.cls)));
        ASSERT_TRUE(map.valid && !image.isNull()) << row.cls;
        EXPECT_TRUE(FxNear(image, map, corner.x() + row.pick.x(), corner.y() + row.pick.y(), FxDrawn))
            << row.cls << ": drawn where it is picked";
    }
}

// A click on each of the shapes that used to vanish picks it, and the Properties palette names it:
// full ellipses saved with a rounded 2 pi (alone and in a mirrored block), an arc of a whole turn,
// a mesh and a backward text.
TEST(PicturesEndToEnd, ShapesThatUsedToVanishArePicked) {
    FxProgramHome home;
    ASSERT_FALSE(Pictures({"write", home.Path()}).value(0).startsWith("failed"));
    const QMap<QString, QPointF> corners = Corners("view");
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
        // The ends of the minor vector of the one whose ratio is 2, and of the arc of ratio 3.5 the
        // point at parameter 1 (12 cos 1, 42 sin 1) from its centre.
        {"ELLIPSE of a ratio above 1", {35, 35}, "Ellipse"},
        {"ELLIPSE of a ratio above 1", {65, 65}, "Ellipse"},
        {"ELLIPSE arc of a ratio above 1", {50 + 6.4836, 50 + 35.341}, "Ellipse"},
        // The end of the ellipse's major axis, (30, 10) in the block, mirrored, scaled by 1.2 and
        // turned by 20 degrees.
        {"INSERT mirrored of a rounded ellipse", {50 - 37.93, 50 - 1.04}, "Block Reference"},
    };
    QStringList events;
    for (const auto& pick : picks) {
        ASSERT_TRUE(corners.contains(pick.kind)) << pick.kind;
        const QPointF corner = corners[pick.kind], at = corner + pick.at;
        events << ZoomTo(corner) << QStringLiteral("click %1,%2").arg(at.x()).arg(at.y()) << "probe palette"
               << "key Escape";
    }
    events << "quit";
    const FxProgramHome::Run run =
        home.Start({"/nologo", "pictures.dxf"}, home.WithTestEvents(home.Environment(), events), 120000);
    ASSERT_TRUE(run.finished) << run.errors.toStdString();
    QStringList named;
    for (const QString& line : FxReports(run.output, "palette"))
        if (line.startsWith("filter "))
            named << line.mid(int(strlen("filter ")));
    QStringList wanted;
    for (const auto& pick : picks)
        wanted << QStringLiteral("%1 (1)").arg(pick.shown);
    EXPECT_EQ(named, wanted) << run.output.toStdString();
}
