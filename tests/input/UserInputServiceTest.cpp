// The user-input service's own state: input contexts, reactor events, user-break polling.
#include "CFxInputContextReactor.h"
#include "CFxTracker.h"
#include "CFxUserIOImpl.h"
#include "assign_ptr.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A tracker that reports user activity while asked to.
class ActivityTracker : public CFxTracker {
public:
    // Counts each call, so that a test can tell a fresh poll from an answer the service has
    // remembered.
    bool CheckRegenAbort(const CFxInputPointManager*) const override {
        ++polls;
        return active;
    }
    bool active = false;
    mutable int polls = 0;
};

class UserBreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is shared by the class and reads the fixture's counter, so time moves only
        // when a test changes now and the millisecond limits are exact.
        CFxUserIOImpl::SetMonotonicClock([this] { return now; });
        io.AddTracker(&activity);
    }
    // The clock's function holds this fixture's address, so it has to be taken out before the
    // fixture goes.
    void TearDown() override { CFxUserIOImpl::SetMonotonicClock(nullptr); }

    std::uint32_t now = 1000;
    CFxUserIOImpl io{nullptr};
    ActivityTracker activity;
};

TEST_F(UserBreakTest, PollsAtMostOncePerIntervalWhileEnabled) {
    activity.active = true;
    EXPECT_FALSE(io.IsUserBreak()) << "no polling before the check is enabled";
    EXPECT_EQ(activity.polls, 0);

    // Enabling at 1000 starts the interval. At 1005 exactly 5 ms have gone and no poll is made; at
    // 1006 the first one is.
    io.EnableBreakCheck(true);
    now += 5;
    EXPECT_FALSE(io.IsUserBreak()) << "not yet 5 ms since the last poll";
    EXPECT_EQ(activity.polls, 0);
    now += 1;
    EXPECT_TRUE(io.IsUserBreak());
    EXPECT_EQ(activity.polls, 1);
    EXPECT_TRUE(io.IsUserBreak()) << "a break stays until cleared";
    EXPECT_EQ(activity.polls, 1);
}

TEST_F(UserBreakTest, NestedEnablingAndAClearThatPollsAtOnce) {
    // The levels go 1, 2, 1. The break set at level 1 is still reported, and the last disabling
    // brings the level to 0, which drops it.
    io.EnableBreakCheck(true);
    io.EnableBreakCheck(true);
    io.EnableBreakCheck(false);
    io.SetUserBreak(true, 0);
    EXPECT_TRUE(io.IsUserBreak());
    io.EnableBreakCheck(false);
    EXPECT_FALSE(io.IsUserBreak()) << "leaving the outermost level clears the break";

    io.EnableBreakCheck(true);
    io.SetUserBreak(false, 0);
    activity.active = true;
    EXPECT_TRUE(io.IsUserBreak()) << "the check after a clear polls without waiting";
    EXPECT_EQ(activity.polls, 1);
    // Poll two follows this clear and finds no activity. The tracker turns active straight after,
    // but with no clear in between and the clock unmoved the next check makes no third poll.
    io.SetUserBreak(false, 0);
    activity.active = false;
    EXPECT_FALSE(io.IsUserBreak());
    activity.active = true;
    EXPECT_FALSE(io.IsUserBreak()) << "the interval applies again after the immediate poll";
    EXPECT_EQ(activity.polls, 2);
}

class RecordingReactor : public CFxInputContextReactor {
public:
    void addRef() override {}
    void release() override {}
    void BeginGetPoint(CFxUserIO*) override { trace->push_back(name + " begin"); }
    void EndGetPoint(int status, CFxUserIO* io, const OdGePoint3d& p) override {
        trace->push_back(name + " end " + std::to_string(status) + " " + std::to_string(int(p.x)));
        if (removeSelf)
            io->RemoveInputContextReactor(this);
    }
    std::string name;
    std::vector<std::string>* trace = nullptr;
    bool removeSelf = false;
};

TEST(InputContextReactors, AReactorMayRemoveItselfWhileAnEventIsSent) {
    CFxUserIOImpl io(nullptr);
    std::vector<std::string> trace;
    RecordingReactor first, second;
    first.name = "a";
    second.name = "b";
    first.trace = second.trace = &trace;
    first.removeSelf = true;
    io.AddInputContextReactor(&first);
    io.AddInputContextReactor(&second);

    // Reactor a leaves during the first end event. b must still get that event, not be skipped
    // because the list became shorter, and only b hears the second one.
    io.FireBeginGetPoint();
    io.FireEndGetPoint(5100, OdGePoint3d(7, 0, 0));
    io.FireEndGetPoint(-5002, OdGePoint3d(1, 0, 0));
    EXPECT_EQ(trace, (std::vector<std::string>{"a begin", "b begin", "a end 5100 7", "b end 5100 7",
                                               "b end -5002 1"}));
}

TEST(InputContexts, OptionsAreInheritedAndThePrimaryPointOutlivesTheRequest) {
    CFxUserIOImpl io(nullptr);
    io.GetCurrentInputContext().inputOptions = 1;
    io.PushInputContext();
    EXPECT_EQ(io.GetInputOptions(), 1);
    io.GetCurrentInputContext().inputOptions = 8;
    // Set inside the pushed level but kept by the manager, so popping the level does not take it
    // away.
    io.GetInputPointManager()->SetPrimaryPoint(OdGePoint3d(3, 4, 0), false);
    io.PopInputContext();
    EXPECT_EQ(io.GetInputOptions(), 1) << "the enclosing context keeps its own options";
    EXPECT_EQ(io.GetInputPointManager()->GetPrimaryPoint(), OdGePoint3d(3, 4, 0));
    // Only the base context is left by now, so this pop has to be without effect.
    io.PopInputContext();
    EXPECT_EQ(io.GetInputContextCount(), 1) << "the base context is never popped";
}

} // namespace

namespace {

TEST(DrawingLimits, BoundsIncludedZIgnoredAndTheExemptions) {
    const OdGePoint2d lower(0, 0), upper(12, 9);
    struct Case {
        OdGePoint3d point;
        bool checked;
        int options;
        bool paperSpace;
        bool accepted;
    };
    // The first point lies on the upper corner, which counts as inside, and its Z of 5 plays no
    // part. The next two miss by 0.001 in X and in Y. The last three repeat the X miss, each with
    // one reason to accept it: paper space, option bit 8, checking switched off.
    const Case cases[] = {
        {OdGePoint3d(12, 9, 5), true, 0, false, true},
        {OdGePoint3d(12.001, 0, 0), true, 0, false, false},
        {OdGePoint3d(0, -0.001, 0), true, 0, false, false},
        {OdGePoint3d(12.001, 0, 0), true, 0, true, true},
        {OdGePoint3d(12.001, 0, 0), true, 8, false, true},
        {OdGePoint3d(12.001, 0, 0), false, 0, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFxUserIOImpl::IsWithinLimits(c.point, c.checked, lower, upper, c.options, c.paperSpace),
                  c.accepted)
            << c.point.x << "," << c.point.y << " options " << c.options << " paper " << c.paperSpace;
}

TEST(ValidationMessages, ByKindAndOptionBits) {
    CFxUserIOImpl io(nullptr);
    struct Case {
        int kind;
        int options;
        const char* message;
    };
    // Bit 2 stands for nonzero and bit 4 for positive, so 6 asks for the joint message. Kind 3
    // gives the nonzero text for bit 2, but with bit 4 alone it falls back to the general error,
    // as the rows without bits and kind 9 do.
    const Case cases[] = {
        {0, 6, "\nValue must be positive and nonzero."},
        {1, 2, "\nValue must be nonzero."},
        {2, 4, "\nValue must be positive."},
        {0, 0, "\nERROR!"},
        {3, 2, "\nValue must be nonzero."},
        {3, 4, "\nERROR!"},
        {5, 0, "\nERROR!"},
        {9, 6, "\nERROR!"},
    };
    for (const Case& c : cases) {
        io.GetCurrentInputContext().inputOptions = c.options;
        EXPECT_EQ(io.GetValidationMessage(c.kind).toUtf8(), std::string(c.message))
            << c.kind << " " << c.options;
    }
}

} // namespace

namespace {

TEST(AssignPtr, CopiesOnlyWhenOutputAndValueAreThere) {
    double target = 1;
    // assign_ptr takes the address of the output pointer, hence these two pointer variables: one
    // leads to a target, the other is null.
    double* output = &target;
    double* none = nullptr;
    const double value = 2.5;
    assign_ptr<double>(&output, &value)();
    EXPECT_EQ(target, 2.5);
    EXPECT_FALSE(assign_ptr<double>(&none, &value).check());
    assign_ptr<double>(&none, &value)();
    const OdGePoint3d point(1, 2, 3);
    OdGePoint3d kept(9, 9, 9);
    OdGePoint3d* keptOut = &kept;
    assign_ptr<OdGePoint3d>(&keptOut, nullptr)();
    EXPECT_EQ(kept, OdGePoint3d(9, 9, 9));
    assign_ptr<OdGePoint3d>(&keptOut, &point)();
    EXPECT_EQ(kept, point);
}

} // namespace

namespace {

// The service is the document's input point manager itself: a pending request seen through
// either face is the same state.
TEST(UserInputService, IsItsOwnInputPointManager) {
    CFxUserIOImpl io(nullptr);
    CFxInputPointManagerImpl& manager = io;
    // Both sides are compared as the same base pointer type, since the addresses of two bases of
    // one object may differ.
    EXPECT_EQ(io.GetInputPointManager(), static_cast<CFxInputPointManager*>(&manager));
    manager.SetPending(true);
    EXPECT_TRUE(static_cast<CFxUserIO&>(io).IsPending());
    EXPECT_EQ(io.GetInputContextCount(), 1);
}

} // namespace
