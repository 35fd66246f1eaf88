// The progress window of an application-data update: switched on by the version check, started,
// stepped and finished by the support-file initialisation.

#include "CFxAppDataManager.h"

#include <QLabel>
#include <QProgressBar>
#include <QSplashScreen>

#include <gtest/gtest.h>

TEST(AppDataManager, ShowsProgressOnlyWhileAnUpdateIsEnabled) {
    CFxAppDataManager* manager = CFxAppDataManager::Instance();
    EXPECT_EQ(manager, CFxAppDataManager::Instance());
    EXPECT_FALSE(manager->testAttribute(Qt::WA_QuitOnClose));

    // Nothing before the version check switches it on, and no step before a start.
    manager->Step();
    manager->Start();
    EXPECT_EQ(manager->GetProgressBar(), nullptr);
    EXPECT_FALSE(manager->isVisible());
    manager->SetProgressEnabled(true);
    manager->Step();
    EXPECT_EQ(manager->GetProgressBar(), nullptr);

    QSplashScreen splash;
    manager->SetSplashScreen(&splash);
    manager->SetStepCount(28);
    manager->Start();
    ASSERT_NE(manager->GetProgressBar(), nullptr);
    EXPECT_TRUE(manager->isVisible());
    EXPECT_EQ(manager->GetLabel()->text(),
              QString("Application data is being updated. This can take some time."));
    EXPECT_EQ(manager->GetProgressBar()->value(), 0);
    EXPECT_EQ(manager->GetProgressBar()->maximum(), 100);

    // (100 x k) / n, so that the last of 28 steps reaches 100 and steps beyond stay there.
    const struct {
        int step;
        int percent;
    } expected[] = {{1, 3}, {14, 50}, {27, 96}, {28, 100}, {29, 100}, {40, 100}};
    int done = 0;
    for (const auto& e : expected) {
        while (done < e.step) {
            manager->Step();
            ++done;
        }
        EXPECT_EQ(manager->GetProgressBar()->value(), e.percent) << "step " << e.step;
    }

    manager->Finish();
    EXPECT_FALSE(manager->isVisible());
    EXPECT_FALSE(manager->IsProgressEnabled());
    // A later run of the initialisation (a profile import) shows nothing until enabled again.
    manager->Start();
    EXPECT_FALSE(manager->isVisible());
    manager->SetSplashScreen(nullptr);
}

TEST(AppDataManager, AStepCountOfZeroCountsAsOne) {
    CFxAppDataManager* manager = CFxAppDataManager::Instance();
    manager->SetProgressEnabled(true);
    manager->SetStepCount(0);
    manager->Start();
    manager->Step();
    EXPECT_EQ(manager->GetProgressBar()->value(), 100);
    manager->Finish();
}
