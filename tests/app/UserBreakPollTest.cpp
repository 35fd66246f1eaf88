// The poll that lets events through during long work lets none through while a paint is in
// progress: a window repainted from inside its own paint ends the painter the outer paint still
// draws with (a script opening drawings one after another crashed in the overall window's paint).
#include "CFxUserBreakPoll.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

class PostedCounter : public QObject {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 23);
    int count = 0;

protected:
    void customEvent(QEvent* event) override {
        if (event->type() == kType)
            ++count;
    }
};

} // namespace

TEST(UserBreakPoll, APaintInProgressLetsNoEventThroughAndTheNextPollDoes) {
    std::int64_t now = 0;
    CFxUserBreakPoll::SetClock([&now] { return now; });
    PostedCounter counter;
    {
        const CFxUserBreakPoll::PaintScope outer;
        const CFxUserBreakPoll::PaintScope nested;
        QCoreApplication::postEvent(&counter, new QEvent(PostedCounter::kType));
        now += 10 * CFxUserBreakPoll::kMaxIntervalMs;
        EXPECT_FALSE(CFxUserBreakPoll::Poll());
        EXPECT_EQ(counter.count, 0);
    }
    now += 10 * CFxUserBreakPoll::kMaxIntervalMs;
    EXPECT_FALSE(CFxUserBreakPoll::Poll());
    EXPECT_EQ(counter.count, 1);
    CFxUserBreakPoll::SetClock(nullptr);
}
