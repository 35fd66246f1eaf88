// The macro host in the running program, where no integration component is installed: the first
// use tells the user once, later uses fail quietly, and the program still ends cleanly.
#include "FxProgramHome.h"

#include <gtest/gtest.h>

TEST(VSTAEndToEnd, WithoutTheIntegrationComponentOneBoxAndAQuietHost) {
    const FxProgramHome home;
    const FxProgramHome::Run run = home.Start(
        {"-nologo"}, home.WithTestEvents(home.Environment(), {"probe vsta", "probe vsta", "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    QStringList boxes;
    QStringList probed;
    for (const QString& line : run.output.split('\n')) {
        if (line.startsWith("TARVEKQT: box "))
            boxes << line.mid(14);
        else if (line.startsWith("TARVEKQT: probe vsta: "))
            probed << line.mid(22);
    }
    EXPECT_EQ(boxes, QStringList{"Load VSTA Integration: VSTA Application Integration failed to load!"})
        << run.output.toStdString();
    const QStringList once = {"loaded 0", "setup present", "hookup present", "integration none"};
    EXPECT_EQ(probed, once + once) << run.output.toStdString();
}
