// Starts the real program offscreen on a drawing and has the test aid report every system variable
// by name: each name of the variable table answers in the open drawing, writable as the table says.
#include "FxProgramHome.h"
#include "FxVariableTable.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

TEST(SystemVariablesEndToEnd, EveryNameAnswersInTheOpenDrawing) {
    const FxProgramHome home;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("plan.dxf")));
    const FxProgramHome::Run run = home.Start(
        {"-nologo", "plan.dxf"}, home.WithTestEvents(home.Environment(), {"probe sysvars", "quit"}));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    const QString prefix = QStringLiteral("TARVEKQT: probe sysvars: ");
    QStringList lines;
    for (const QString& line : run.output.split('\n'))
        if (line.startsWith(prefix))
            lines << line.mid(prefix.size());

    // MENUNAME keeps the SDK's own setter; RE_INIT answers as "RE-INIT".
    QStringList expected = {QStringLiteral("MENUNAME\trw")};
#define FX_EXPECT_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                          \
    expected << QStringLiteral("%1\t%2").arg(QString(#NAME).replace("RE_INIT", "RE-INIT"),                   \
                                             QString(#BYNAME).toLower());
    FX_SYSVARS_HOST(FX_EXPECT_ROW)
    FX_SYSVARS_DRAWING(FX_EXPECT_ROW)
    FX_SYSVARS_VIEW(FX_EXPECT_ROW)
    FX_SYSVARS_REGISTRY(FX_EXPECT_ROW)
#undef FX_EXPECT_ROW
    ASSERT_EQ(lines.size(), 420) << run.output.toStdString();
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split('\t');
        EXPECT_EQ(fields.mid(0, 2).join('\t'), expected[i]) << lines[i].toStdString();
        EXPECT_EQ(fields.size(), 3) << lines[i].toStdString();
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("CTAB\trw\tModel")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ACADVER\tro\t17.0")));
}
