// The shell as a person reads it in the real program: the command window's room and its lines
// (toggle echoes, echoed answers, read-only variables), the mode macro, the Properties palette
// after a pick through the window and after U, a drawing without a view table, and the file
// dialogs of OPEN and SAVEAS with FILEDIA on and off.
#include "FxProgramHome.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/");

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The lines a probe reported, without their prefix.
QStringList Probed(const QString& output, const QString& probe) {
    QStringList lines;
    const QString prefix = QStringLiteral("TARVEKQT: probe %1: ").arg(probe);
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            lines << line.mid(prefix.size());
    return lines;
}

// A drawing of one circle far from the origin, written by a simple program: a header and the
// entities, no tables.
const char kCircleOnly[] = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n1000\n20\n500\n30\n0\n40\n20\n"
                           "0\nENDSEC\n0\nEOF\n";

class ShellReadingEndToEnd : public ::testing::Test {
protected:
    FxProgramHome::Run Play(const QStringList& arguments, const QStringList& events) {
        return home.Start(QStringList{"-nologo"} + arguments,
                          home.WithTestEvents(home.Environment(), events));
    }
    bool Write(const QString& name, const QByteArray& text) {
        QFile file(home.Path(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    FxProgramHome home;
};

} // namespace

TEST_F(ShellReadingEndToEnd, TheCommandWindowShowsThreeLinesAndTogglesEchoAsText) {
    const FxProgramHome::Run run = Play(
        {}, {"probe commandwindow", "key F8", "key F5", "key F8", "output " + home.Path("out.txt"), "quit"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList window = Probed(run.output, "commandwindow");
    ASSERT_EQ(window.size(), 1) << run.output.toStdString();
    const QRegularExpressionMatch lines = QRegularExpression("lines (\\d+)").match(window.first());
    ASSERT_TRUE(lines.hasMatch()) << window.first().toStdString();
    EXPECT_GE(lines.captured(1).toInt(), 3) << window.first().toStdString();

    const QStringList text = ReadLines(home.Path("out.txt"));
    const std::string shown = text.join(" | ").toStdString();
    EXPECT_TRUE(text.contains("<Ortho On>")) << shown;
    EXPECT_TRUE(text.contains("<Ortho Off>")) << shown;
    EXPECT_FALSE(text.filter(QRegularExpression("^<IsometricPlane (Top|Right|Left)>$")).isEmpty()) << shown;
    EXPECT_FALSE(text.contains(":")) << "no stray prompt line: " << shown;
}

TEST_F(ShellReadingEndToEnd, EchoedAnswersEndTheirLinesAndReadOnlyVariablesShowTheirValue) {
    const FxProgramHome::Run run =
        Play({}, {"type SETVAR", "key Return", "type USERS1", "key Return", "type abc", "key Return",
                  "type CMDNAMES", "key Return", "output " + home.Path("out.txt"), "quit"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList text = ReadLines(home.Path("out.txt"));
    const std::string shown = text.join(" | ").toStdString();
    EXPECT_TRUE(text.contains("Enter variable name: USERS1")) << shown;
    EXPECT_TRUE(text.contains("Enter new value for USERS1 <>: abc")) << shown;
    EXPECT_FALSE(text.filter(QRegularExpression("^CMDNAMES = \"[A-Z]*\" \\(read only\\)$")).isEmpty())
        << shown;
}

TEST_F(ShellReadingEndToEnd, TheModeMacroShowsAtOnce) {
    const FxProgramHome::Run run =
        Play({}, {"type MODEMACRO", "key Return", "type A$(+,1,2)", "key Return", "probe statusbar", "quit"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(Probed(run.output, "statusbar"), QStringList{"status text A3"}) << run.output.toStdString();
}

TEST_F(ShellReadingEndToEnd, APickThroughTheWindowFillsThePaletteWithReadableValues) {
    ASSERT_TRUE(QFile::copy(kData + "house.dxf", home.Path("house.dxf")));
    const FxProgramHome::Run run =
        Play({"house.dxf"}, {"click 0,-20", "probe palette", "key Escape", "probe palette", "quit"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList rows = Probed(run.output, "palette");
    const std::string shown = rows.join(" | ").toStdString();
    const int second = rows.lastIndexOf(QRegularExpression("filter .*"));
    ASSERT_GT(second, 0) << shown;
    const QStringList picked = rows.mid(0, second), cleared = rows.mid(second);
    EXPECT_EQ(picked.first(), "filter Line (1)") << shown;
    EXPECT_TRUE(picked.contains("row Geometry/Start X: -40.0000")) << shown;
    EXPECT_TRUE(picked.contains("row General/Linetype: ByLayer")) << shown;
    EXPECT_TRUE(picked.filter(QRegularExpression("^cut ")).isEmpty()) << shown;
    EXPECT_EQ(cleared.first(), "filter No Selection") << shown;
}

// The palette's edit is one undo step of its own: U takes back the new radius, not the line drawn
// before it.
TEST_F(ShellReadingEndToEnd, AnEditInThePaletteIsOneUndoStep) {
    ASSERT_TRUE(Write("plan.dxf", kCircleOnly));
    const FxProgramHome::Run run =
        Play({"plan.dxf"}, {"type LINE", "key Return", "type 0,0", "key Return", "type 10,0", "key Return",
                            "key Return", "type CIRCLE", "key Return", "type 0,0", "key Return", "type 2",
                            "key Return", "probe properties", "type U", "key Return", "probe palette",
                            "save " + home.Path("out.dxf"), "quit"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    QFile saved(home.Path("out.dxf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << run.output.toStdString();
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_EQ(text.count(QRegularExpression("\\n\\s*0\\nLINE\\n")), 1) << "the line stays";
    EXPECT_EQ(text.count(QRegularExpression("\\n\\s*0\\nCIRCLE\\n")), 2);
    EXPECT_FALSE(text.contains(QRegularExpression("\\n\\s*40\\n7\\.5"))) << "the radius typed is taken back";
    EXPECT_FALSE(Probed(run.output, "palette").contains("row Geometry/Radius: 7.5000"))
        << run.output.toStdString();
}

TEST_F(ShellReadingEndToEnd, ADrawingWithoutViewTableOpensOnItsExtents) {
    ASSERT_TRUE(Write("plain.dxf", kCircleOnly));
    const FxProgramHome::Run run = Play({"plain.dxf"}, {"probe palette", "quit"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList rows = Probed(run.output, "palette");
    const std::string shown = rows.join(" | ").toStdString();
    EXPECT_TRUE(rows.contains("row Geometry/Center X: 1000.0000")) << shown;
    EXPECT_TRUE(rows.contains("row Geometry/Center Y: 500.0000")) << shown;
    // The width is a width, in drawing units: wider than the circle, not the ratio of the sides.
    const int width = rows.indexOf(QRegularExpression("row Geometry/Width: .*"));
    ASSERT_GE(width, 0) << shown;
    EXPECT_GT(rows[width].section(": ", 1).toDouble(), 40.0) << shown;
}

// FILEDIA 1: a typed OPEN shows the dialog, whose answer opens the drawing; a script answers on
// its next line and no dialog shows; "~" at the prompt with FILEDIA 0 shows it once; a cancelled
// dialog cancels quietly.
TEST_F(ShellReadingEndToEnd, FileNamesComeFromTheDialogOrTheCommandLine) {
    ASSERT_TRUE(Write("plain.dxf", kCircleOnly));
    const QString plain = home.Path("plain.dxf");
    struct Case {
        const char* name;
        int fileDia;
        QStringList events;
        bool dialog;
        const char* active;
    };
    const Case cases[] = {
        {"typed, FILEDIA 1", 1, {"answer file " + plain, "type OPEN", "key Return"}, true, "plain.dxf"},
        {"typed, FILEDIA 0",
         0,
         {"type OPEN", "key Return", "type " + plain, "key Return"},
         false,
         "plain.dxf"},
        {"tilde, FILEDIA 0",
         0,
         {"answer file " + plain, "type OPEN", "key Return", "type ~", "key Return"},
         true,
         "plain.dxf"},
        {"cancelled", 1, {"answer file cancel", "type OPEN", "key Return"}, true, nullptr},
        {"save as",
         1,
         {"answer file " + home.Path("copy.dxf"), "type SAVEAS", "key Return"},
         true,
         "copy.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FILEDIA is kept in the profile from run to run: each run sets it first.
        const QStringList setFileDia = {"type FILEDIA", "key Return",
                                        QStringLiteral("type %1").arg(c.fileDia), "key Return"};
        const FxProgramHome::Run run = Play({}, setFileDia + c.events + QStringList{"quit"});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.output.contains("TARVEKQT: file dialog: "), c.dialog) << run.output.toStdString();
        if (c.active) {
            EXPECT_TRUE(run.output.contains(QStringLiteral("active drawing %1").arg(c.active)))
                << run.output.toStdString();
        }
    }
    // A script answers on its next line, with FILEDIA 1 as the last run left it.
    Write("open.scr", QStringLiteral("_OPEN\n%1\n").arg(plain).toUtf8());
    const FxProgramHome::Run scripted = Play({"/b", "open.scr"}, {"quit"});
    ASSERT_TRUE(scripted.finished) << scripted.output.toStdString();
    EXPECT_FALSE(scripted.output.contains("file dialog")) << scripted.output.toStdString();
    EXPECT_TRUE(scripted.output.contains("active drawing plain.dxf")) << scripted.output.toStdString();
}
