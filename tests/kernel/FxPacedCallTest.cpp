// A paced call runs at once after a quiet spell and at most once per interval while requests
// keep coming; what waits can be flushed or dropped.

#include "FxPacedCall.h"

#include <gtest/gtest.h>

namespace {

class FxPacedCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        FxPacedCall::SetClock([this] { return now; });
    }
    void TearDown() override { FxPacedCall::SetClock(nullptr); }

    qint64 now = 1000;
    int runs = 0;
    FxPacedCall call{[this] { ++runs; }};
};

TEST_F(FxPacedCallTest, RequestsWithinAnIntervalRunOnceAtItsEnd) {
    const int interval = FxPacedCall::Interval();
    call.Request();
    EXPECT_EQ(runs, 1) << "the first request runs at once";
    EXPECT_FALSE(call.IsPending());
    for (int i = 0; i < 50; ++i)
        call.Request();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(call.IsPending()) << "the rest wait for the interval's end";
    FxPacedCall::FlushAll();
    EXPECT_EQ(runs, 2) << "many requests, one run";
    EXPECT_FALSE(call.IsPending());

    now += interval;
    call.Request();
    EXPECT_EQ(runs, 3) << "after a quiet interval a request runs at once";
    call.Request();
    call.Cancel();
    call.Flush();
    EXPECT_EQ(runs, 3) << "a dropped request does not run";
}

TEST_F(FxPacedCallTest, WithoutAnIntervalEveryRequestRuns) {
    const int interval = FxPacedCall::Interval();
    FxPacedCall::SetInterval(0);
    for (int i = 0; i < 3; ++i)
        call.Request();
    EXPECT_EQ(runs, 3);
    FxPacedCall::SetInterval(interval);
}

} // namespace
