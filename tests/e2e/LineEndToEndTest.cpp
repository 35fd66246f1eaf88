// Starts the real program offscreen with a start-up script that draws with LINE, its points typed
// on the script's lines, and checks the lines of the saved drawing.
#include "FxProgramHome.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The LINE entities of a DXF drawing as "x1,y1-x2,y2", in file order.
QStringList LinesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine().trimmed();
    QStringList found;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "0" || lines[i + 1] != "LINE")
            continue;
        QString x1, y1, x2, y2;
        for (int j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2) {
            const QString& code = lines[j];
            const QString value = QString::number(lines[j + 1].toDouble());
            if (code == "10")
                x1 = value;
            else if (code == "20")
                y1 = value;
            else if (code == "11")
                x2 = value;
            else if (code == "21")
                y2 = value;
        }
        found << x1 + "," + y1 + "-" + x2 + "," + y2;
    }
    return found;
}

} // namespace

TEST(LineEndToEnd, ScriptDrawsAClosedTriangleAndUndoesASegment) {
    FxProgramHome home;
    QFile script(home.Path("lines.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("LINE 0,0 10,0 10,10 C\n"
                                "LINE 20,0 30,0 @0,5 U 25,5\n\n"
                                "_SAVEAS\n%1\n_QUIT\n")
                     .arg(home.Path("lines.dxf"))
                     .toUtf8());
    script.close();
    const FxProgramHome::Run run = home.Start({"-nologo", "/b", "lines.scr"}, home.Environment());
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(LinesOf(home.Path("lines.dxf")).join(' ').toStdString(),
              "0,0-10,0 10,0-10,10 10,10-0,0 20,0-30,0 30,0-25,5");
    EXPECT_EQ(FxDxfHeaderValue(home.Path("lines.dxf"), "$LIMCHECK"), "0");
}
