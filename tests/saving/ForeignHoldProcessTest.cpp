// A drawing held by another process of this machine is seen as open; once that process is gone
// (even killed, leaving its lock file behind) the drawing is free again.

#include "SavingFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {

const char* const kHeldFileVariable = "FX_HELD_DRAWING";

// Waits for the line from the child; false when it ends first.
bool WaitForLine(QProcess& child, const char* line) {
    if (!child.waitForStarted(10000))
        return false;
    while (child.state() == QProcess::Running) {
        if (!child.canReadLine() && !child.waitForReadyRead(10000))
            return false;
        while (child.canReadLine())
            if (child.readLine().startsWith(line))
                return true;
    }
    return false;
}

} // namespace

// The holding process: run by the test below, never on its own.
TEST(HoldingChild, DISABLED_HoldDrawing) {
    CFxFileData record;
    record.SetFilename(CFxString(qEnvironmentVariable(kHeldFileVariable)));
    ASSERT_TRUE(record.Lock(true));
    std::printf("held\n");
    std::fflush(stdout);
    QThread::sleep(60); // until the test kills it
}

TEST_F(SavingTest, DrawingHeldByAnotherProcessIsRefusedUntilThatProcessIsGone) {
    const QString plan = path("plan.dwg");
    writeText(plan, "theirs");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kHeldFileVariable, plan);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=HoldingChild.DISABLED_HoldDrawing"});
    ASSERT_TRUE(WaitForLine(child, "held")) << child.readAllStandardError().toStdString();

    CFxFileData target;
    target.SetFilename(CFxString(plan));
    EXPECT_TRUE(target.IsLockedGlobal());
    name(db.get(), path("mine.dwg"));
    EXPECT_FALSE(db->Save(&target, false));
    EXPECT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(contents(plan), "theirs");

    child.kill();
    ASSERT_TRUE(child.waitForFinished(120000)) << "until it has ended its lock file is a live one";
    EXPECT_TRUE(QFileInfo::exists(plan + ".lock")) << "a killed holder leaves its lock file";
    EXPECT_FALSE(target.IsLockedGlobal());
    EXPECT_TRUE(db->Save(&target, false));
    EXPECT_EQ(contents(path("plan.bak")), "theirs");
}
