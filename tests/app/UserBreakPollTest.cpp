// The poll that lets events through during long work lets none through while a paint is in
// progress: a window repainted from inside its own paint ends the painter the outer paint still
// draws with (a script opening drawings one after another crashed in the overall window's paint).
#include "CFxUserBreakPoll.h"
#include "FxPostedCounter.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

TEST(UserBreakPoll, APaintInProgressLetsNoEventThroughAndTheNextPollDoes) {
    std::int64_t now = 0;
    CFxUserBreakPoll::SetClock([&now] { return now; });
    FxPostedCounter counter;
    {
        const CFxUserBreakPoll::PaintScope outer;
        const CFxUserBreakPoll::PaintScope nested;
        counter.Post();
        now += 10 * CFxUserBreakPoll::kMaxIntervalMs;
        EXPECT_FALSE(CFxUserBreakPoll::Poll());
        EXPECT_EQ(counter.count, 0);
    }
    now += 10 * CFxUserBreakPoll::kMaxIntervalMs;
    EXPECT_FALSE(CFxUserBreakPoll::Poll());
    EXPECT_EQ(counter.count, 1);
    CFxUserBreakPoll::SetClock(nullptr);
}
