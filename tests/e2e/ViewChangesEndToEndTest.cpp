// A view change alone is no change of the drawing: ZOOM, a wheel step and a pan with the middle
// button leave the changed mark (DBMOD) as it was, so QUIT after them asks nothing; after a real
// change the mark stays set through them.
#include "FxProgramHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A drawing of one line and nothing else: no header, no tables.
const char kHeaderless[] = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n100.0\n21\n"
                           "50.0\n0\nENDSEC\n0\nEOF\n";

bool WriteHeaderless(const QString& path) {
    QFile drawing(path);
    return drawing.open(QIODevice::WriteOnly) && drawing.write(kHeaderless) == qint64(sizeof kHeaderless - 1);
}

// The view changes a person makes, then DBMOD into the command window's text.
QStringList ViewChangesThenDbmod(const QString& output) {
    return {"type ZOOM",         "key Return",           "type E",
            "key Return",        "wheel 120 50,25",      "type ZOOM",
            "key Return",        "type 10,10",           "key Return",
            "type 60,40",        "key Return",           "press 30,20 middle",
            "move 40,25 middle", "release 40,25 middle", "type (getvar \"DBMOD\")",
            "key Return",        "output " + output};
}

// What getvar answered last in the command window's text.
QString LastAnswer(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (int i = lines.size() - 2; i >= 0; --i)
        if (lines.at(i).contains("(getvar \"DBMOD\")"))
            return lines.at(i + 1).trimmed();
    return QString();
}

} // namespace

TEST(ViewChangesEndToEnd, ViewChangesAloneLeaveTheDrawingUnchangedAndQuitAsksNothing) {
    const FxProgramHome home;
    ASSERT_TRUE(WriteHeaderless(home.Path("plain.dxf")));

    // Escape would dismiss a question had QUIT asked one; the last line ends a run that went on.
    QStringList events = ViewChangesThenDbmod(home.Path("viewed.txt"));
    events << "type QUIT"
           << "key Return"
           << "key Escape"
           << "quit";
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("plain.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(LastAnswer(home.Path("viewed.txt")), "0") << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("box ")) << run.output.toStdString();
    // QUIT itself ended the program: the aid's own quit, which reports the drawing, never ran.
    EXPECT_FALSE(run.output.contains("active drawing")) << run.output.toStdString();
}

TEST(ViewChangesEndToEnd, AChangedDrawingStaysChangedThroughViewChanges) {
    const FxProgramHome home;
    ASSERT_TRUE(WriteHeaderless(home.Path("plain.dxf")));

    QStringList events = {"type LINE",  "key Return", "type 0,0",  "key Return",
                          "type 20,30", "key Return", "key Return"};
    events << ViewChangesThenDbmod(home.Path("viewed.txt")) << "quit";
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("plain.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_NE(LastAnswer(home.Path("viewed.txt")), "0") << run.output.toStdString();
    EXPECT_FALSE(LastAnswer(home.Path("viewed.txt")).isEmpty()) << run.output.toStdString();
}
