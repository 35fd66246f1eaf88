// The progress meter: one second's delay after start, display steps at whole
// percentages, and limits that give no percentage.
#include "CFxProgressor.h"
#include "MessagesFixture.h"

TEST_F(MessagesTest, ProgressShowsWholePercentagesAfterTheFirstSecond) {
    MakeMainWindow();
    struct Case {
        int limit;
        size_t updates;
        double first;
        double last;
        int stepsBeforeFirstUpdate; // counted steps that leave the display unchanged
    };
    // A limit of 300 means three steps per percent: two steps change nothing, the third shows 1,
    // and 300 steps give 100 updates. With 50 each step is worth two percent, so the display
    // starts at 2 and updates 50 times. Limits of 0 and -5 still count but show nothing.
    const Case cases[] = {
        {100, 100, 1, 100, 0}, {300, 100, 1, 100, 2}, {50, 50, 2, 100, 0}, {0, 0, 0, 0, 0}, {-5, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::int64_t now = 1000;
        // The meter reads its time through this lambda, so changing now moves the clock without
        // waiting.
        CFxProgressor meter([&] { return now; });
        statusBar.progress.clear();
        meter.setLimit(c.limit);
        meter.start(OdString("Loading drawing"));
        for (int i = 0; i < 10; ++i)
            meter.meterProgress(); // within the first second: not counted
        EXPECT_EQ(meter.GetCount(), 0) << c.limit;
        now = 1001;
        for (int i = 0; i < c.stepsBeforeFirstUpdate; ++i)
            meter.meterProgress();
        EXPECT_TRUE(statusBar.progress.empty()) << c.limit;
        // Completes the count to the limit: for 300, two steps above and 298 here. Without a
        // usable limit, 20 arbitrary steps are taken.
        const int steps = c.limit > 0 ? c.limit - c.stepsBeforeFirstUpdate : 20;
        for (int i = 0; i < steps; ++i)
            meter.meterProgress();
        meter.stop();
        EXPECT_EQ(meter.GetCount(), c.limit > 0 ? c.limit : 20) << c.limit;
        ASSERT_EQ(statusBar.progress.size(), c.updates) << c.limit;
        if (c.updates) {
            EXPECT_EQ(statusBar.progress.front(), c.first) << c.limit;
            EXPECT_EQ(statusBar.progress.back(), c.last) << c.limit;
        }
    }
    EXPECT_EQ(statusBar.calls.front(), "start Loading drawing");
    EXPECT_EQ(statusBar.calls.back(), "stop");
}

TEST_F(MessagesTest, ProgressWithoutStatusBarCountsAndSetLimitResets) {
    std::int64_t now = 50;
    CFxProgressor meter([&] { return now; });
    meter.start(OdString("Saving"));
    now = 52;
    meter.meterProgress();
    meter.meterProgress();
    EXPECT_EQ(meter.GetCount(), 2);
    // Setting a limit also clears the count, so it belongs before the steps it is meant to
    // measure.
    meter.setLimit(10);
    EXPECT_EQ(meter.GetCount(), 0);
    EXPECT_EQ(meter.GetLimit(), 10);
}
