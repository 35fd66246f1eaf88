// Starts the real program offscreen with the test extension loaded and types its geometry
// functions at the command line: an object snap and curve queries on a drawn line, a curve fit of
// a drawn polyline and its removal (checked in the saved drawings), and a text box.
#include "FxProgramHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kProbe = QFileInfo(QStringLiteral(FX_KVTPROBE)).absoluteFilePath();

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The line of the command window after the typed line.
QString AnswerTo(const QString& text, const QString& typed) {
    const QStringList lines = text.split('\n');
    const int at = lines.indexOf("Command: " + typed);
    return at >= 0 ? lines.value(at + 1) : QStringLiteral("(not typed)");
}

// The polyline kinds and the flags (70) of the polylines and vertices of a drawing, in order.
QStringList PolylineFlags(const QString& path) {
    QStringList found;
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        if (entity.kind != "POLYLINE" && entity.kind != "VERTEX" && entity.kind != "LWPOLYLINE")
            continue;
        QString flags = "0";
        for (const auto& group : entity.groups)
            if (group.first == "70")
                flags = QString::number(group.second.toInt());
        found << entity.kind + ":" + flags;
    }
    return found;
}

} // namespace

TEST(GeometryEndToEnd, SnapCurveQueriesCurveFitAndTextBoxFromLisp) {
    ASSERT_TRUE(QFileInfo::exists(kProbe)) << kProbe.toStdString();
    const FxProgramHome home;
    const QString snap = "(kvtosnap '(10.1 0.1 0) \"end,mid\")";
    const QString length = "(kvtcurve \"length\" (entlast))";
    const QString closed = "(kvtcurve \"closed\" (entlast))";
    const QString badModes = "(kvtosnap '(10.1 0.1 0) \"end, mid\")";
    const QString box = "(kvttextbox '((1 . \"AB\") (40 . 2.0)))";
    QStringList events = FxTypedEntries({"SETVAR", "FILEDIA",
                                         "0",      "LOADEXT",
                                         kProbe,   "LINE",
                                         "0,0",    "10,0",
                                         "",       "ZOOM",
                                         "E",      snap,
                                         length,   closed,
                                         badModes, "PLINE",
                                         "0,0",    "10,0",
                                         "10,10",  "20,10",
                                         "",       "(kvtpedit (entlast) 4 0.5)"});
    events << "save " + home.Path("fitted.dxf");
    events << FxTypedEntries({"(kvtdecurve (entlast))"}) << "save " + home.Path("plain.dxf");
    events << FxTypedEntries({"(kvtdecurve (entlast))", box}) << "output " + home.Path("output.txt")
           << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_EQ(AnswerTo(text, snap), "(10.0 0.0 0.0)") << text.toStdString();
    EXPECT_EQ(AnswerTo(text, length), "10.0") << text.toStdString();
    EXPECT_EQ(AnswerTo(text, closed), "0") << text.toStdString();
    EXPECT_EQ(AnswerTo(text, badModes), "nil") << text.toStdString();
    EXPECT_EQ(AnswerTo(text, "(kvtpedit (entlast) 4 0.5)"), "T") << text.toStdString();
    EXPECT_TRUE(AnswerTo(text, box).startsWith("((0.0 ")) << text.toStdString();

    // The fitted polyline: curve-fit flag, four control vertices (16), fit vertices (8).
    const QStringList fitted = PolylineFlags(home.Path("fitted.dxf"));
    ASSERT_FALSE(fitted.isEmpty());
    EXPECT_EQ(fitted.first(), "POLYLINE:2") << fitted.join(' ').toStdString();
    EXPECT_EQ(fitted.count("VERTEX:16"), 4) << fitted.join(' ').toStdString();
    // Step 0.1 added up ten times stays below 1: eleven fit points a segment.
    EXPECT_EQ(fitted.count("VERTEX:8"), 1 + 3 * 11 + 1 + 1) << fitted.join(' ').toStdString();
    // Taken back to its four plain vertices; a second decurve has nothing to take.
    EXPECT_EQ(PolylineFlags(home.Path("plain.dxf")),
              QStringList({"POLYLINE:0", "VERTEX:0", "VERTEX:0", "VERTEX:0", "VERTEX:0"}));
    const QStringList lines = text.split('\n');
    const int first = lines.indexOf("Command: (kvtdecurve (entlast))");
    const int second = lines.lastIndexOf("Command: (kvtdecurve (entlast))");
    ASSERT_GT(second, first);
    EXPECT_EQ(lines.value(first + 1), "T");
    EXPECT_EQ(lines.value(second + 1), "-5001");
}
