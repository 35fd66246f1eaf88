// Waits for input in nested event loops: typed text (event 1264) answers the innermost wait of the
// document the event names, errors leave the wait after its loop, and the filter swallows nothing.
// Each wait is answered from a single-shot timer; a watchdog cancels a wait that nobody answers.
#include "CFxCommandContext.h"
#include "CFxCustomEvent.h"
#include "CFxDocument.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"
#include "CFxEventFilter.h"
#include "CFxExpressionParser.h"
#include "CFxModalEventLoop.h"
#include "CFxOverallWindow.h"
#include "CFxTracker.h"
#include "CFxUserIOImpl.h"
#include "OdError.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// A command context that keeps only the macro-repeat flag.
class RepeatContext : public CFxCommandContext {
public:
    // The context is a plain member of WaitDocument, so counting references must not delete it;
    // both calls do nothing.
    void addRef() override {}
    void release() override {}
    OdEdUserIO* userIO() override { return nullptr; }
    OdRxObject* baseDatabase() override { return nullptr; }
    CFxDocument* GetFxDocument() override { return nullptr; }
    CFxDocument* GetOwnerDocument() override { return nullptr; }
    CFxSelectionSet* GetFxSelectionSet() override { return nullptr; }
    CFxString GetCurrentCommandName() const override { return CFxString(); }
    const CFxString& GetCommandGroup() const override { return group; }
    void SetCommandGroup(const CFxString&) override {}
    bool IsIdle() const override { return true; }
    bool IsSetVarActive() const override { return false; }
    bool IsCommandActive() const override { return false; }
    bool IsLISPActive() const override { return false; }
    bool IsTransparentCommandActive() const override { return false; }
    bool IsScriptActive() const override { return false; }
    unsigned GetCommandCount() const override { return 0; }
    const CFxCommandToken* GetCurrentCommandToken() const override { return nullptr; }
    const CFxCommandToken* GetCommandToken(unsigned) const override { return nullptr; }
    int GetCommandState() const override { return 0; }
    void SetScriptInput(OdResBufPtr) override {}
    void PushCommandToken(const CFxCommandToken&) override {}
    void PopCommandToken() override {}
    bool GetRepeatFlag() const override { return repeat; }
    void SetRepeatFlag(bool on) override { repeat = on; }

    CFxString group;
    // Plain storage for the flag: the macro test sets it by hand, runs a wait, and then reads
    // whether the wait has reset it.
    bool repeat = false;
};

// A document with real user input and nothing else.
class WaitDocument : public CFxDocument {
public:
    // parser is declared before io, so it is constructed first and destroyed last, and the pointer
    // handed over here stays valid for the whole life of io. Swapping the two declarations would
    // break that.
    WaitDocument() : io(this) { io.SetParameterParser(&parser); }
    // Documents in these tests live on the stack or inside a fixture, so a release must not free
    // them.
    void addRef() override {}
    void release() override {}
    CFxAPI* GetFxAPI() override { return nullptr; }
    CFxUserIO* GetFxUserIO() override { return &io; }
    CFxView* GetActiveFxView() override { return nullptr; }
    CFxSelectionSet* GetFxSelectionSet() override { return nullptr; }
    CFxSelectionSet* GetWorkingSelectionSet() override { return nullptr; }
    CFxSelectionSet* CreateSelectionSet(int, bool) override { return nullptr; }
    CFxInputPointManager* GetFxInputPointManager() override { return io.GetInputPointManager(); }
    CFxHistoryCommandStore* GetHistoryCommands() override { return nullptr; }
    CFxString GetHistoryText() override { return CFxString(); }
    void AttachDatabase(CFxDatabase*) override {}
    QWidget* GetViewWidget() override { return &view; }
    QWidget* GetDocumentWindow() override { return nullptr; }
    CFxScriptEngine* GetFxScriptEngine() override { return nullptr; }
    CFxCommandContext* GetFxCommandContext() override { return &context; }
    bool IsEntitySelectionActive() override { return false; }
    bool IsSingleEntitySelectionActive() override { return false; }
    bool IsCrosslineSelectionActive() override { return false; }
    bool IsValid() override { return true; }
    void Redraw() override {}
    void UnloadRasterImages() override {}
    CKVTWrapper* GetKVTWrapper() override { return nullptr; }
    CQuollEngine* GetLISPEngine() override { return nullptr; }
    CDaVIRIKernelImpl* GetLISPKernel() override { return nullptr; }
    CFxUserIOImpl* GetUserIOImpl() override { return &io; }
    QWidget* GetOverallWindowWidget() override { return nullptr; }
    void* QueryOverallWindow(int) override { return nullptr; }
    bool IsCommandActive() override { return false; }
    void DetachDatabase() override {}
    void Uninitialize() override {}
    void Initialize() override {}

    // Queues typed words and tells the waiting request, as the command line does.
    void Type(const char* words) {
        // The token goes in before the event is sent. In the opposite order the event would arrive
        // with nothing queued, which does not count as an answer. 1000 marks the value as a
        // string, which Answer later checks through kind().
        parser.SetNextParser(new CFxExpressionParser(nullptr, OdResBuf::newRb(1000, OdString(words))));
        CFxCustomEvent ready(this, CFxCustomEvent::kInputTextReady);
        // sendEvent delivers synchronously and does not take ownership, so the event can live on
        // the stack. The filter installed on the application has seen it by the time Type returns,
        // and a test can check the result on its next line.
        QCoreApplication::sendEvent(QCoreApplication::instance(), &ready);
    }

    CFxExpressionParser parser{nullptr, OdResBufPtr()};
    CFxUserIOImpl io;
    QWidget view;
    RepeatContext context;
};

// System services whose document manager can be filled by a test. Picks and events for unlisted
// documents depend on which documents the manager lists and which one is active.
class ManagedServices : public FakeSystemServices {
public:
    CFxDocumentManager* GetDocumentManager() override { return &manager; }
    FxFakeDocumentManager manager;
};

// A parser whose token processing fails.
class FailingParser : public CFxExpressionParser {
public:
    FailingParser() : CFxExpressionParser(nullptr, OdResBufPtr()) {}
    // Throws as soon as a token is processed, which happens while a wait is running. The error has
    // to come out of WaitForInput itself, because Qt does not support exceptions that pass through
    // its event dispatch.
    void ProcessToken(const OdResBufPtr&, OdResBufPtr&) override { throw OdError(eInvalidInput); }
};

// Installs a fresh filter for each test and arms a timer against hanging. A test schedules its
// answer with Later, then calls a blocking wait; the answer runs inside that wait's event loop,
// and the checks that follow run once the wait has returned.
class ModalWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A filter on the application object sees the events of the objects in the main thread
        // before they reach their targets. That is how one filter can serve several documents and
        // views.
        filter.InstallOn(QCoreApplication::instance());
        // Ends any wait left unanswered, so that a fault fails the test instead of hanging it.
        watchdog.setSingleShot(true);
        // Asks the whole stack of loops to exit, not just the innermost, since the outer waits
        // could not end on their own either. The counter lets a test tell a wait that was answered
        // from one that was merely cut off.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            for (auto* loop : filter.GetLoops())
                loop->exit(0);
            ++watchdogFired;
        });
        // Five seconds for the whole test, not for each wait. The answers come from zero-delay
        // timers, so a passing test ends long before that.
        watchdog.start(5000);
    }
    // The application outlives the fixture, and filter is a member about to be destroyed. Removing
    // it also keeps one test's filter from acting on the events of the next.
    void TearDown() override { QCoreApplication::instance()->removeEventFilter(&filter); }

    // A zero-delay timer fires only once an event loop runs, so the action must be scheduled
    // before the wait is entered. Lambdas may capture locals by reference because the blocking
    // wait keeps the test's stack frame alive until they have run.
    static void Later(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }
    // A null result or one that is not a string becomes an empty string, so a wrong answer shows
    // up as a failed comparison and not as a null dereference.
    static OdString Answer(const OdResBufPtr& result) {
        return result.isNull() || result->kind() != OdResBuf::kString ? OdString() : result->getString();
    }

    CFxEventFilter filter;
    QTimer watchdog;
    int watchdogFired = 0;
};

// The nested Later calls build the stack from the outside in: a's wait starts, its loop runs the
// first action, which starts b's wait, whose loop runs the second action, which starts a's inner
// wait. The third action then runs with three loops open.
TEST_F(ModalWaitTest, TypedTextAnswersTheInnermostWaitOfItsDocument) {
    WaitDocument a;
    WaitDocument b;
    OdResBufPtr outer;
    OdResBufPtr inner;
    OdResBufPtr other;
    // Waits: a (outer), then b, then a again (inner). Text for a answers only a's inner wait, even
    // with b's wait between them; the outer wait then takes the next text.
    Later([&] {
        Later([&] {
            Later([&] {
                EXPECT_EQ(filter.GetLoops().size(), 3u);
                a.Type("first");
                // Sent while a's inner wait is still on the call stack, so b's answer has to be
                // kept until control has unwound to b's own wait.
                b.Type("second");
            });
            a.io.WaitForInput(false, false, false, nullptr, inner, nullptr);
            // b has its answer by now, but its WaitForInput call has not returned, so its loop
            // still counts. The two that remain are b's and a's outer one.
            EXPECT_EQ(filter.GetLoops().size(), 2u) << "the answered wait left the stack";
        });
        b.io.WaitForInput(false, false, false, nullptr, other, nullptr);
        // The inner wait of a is gone, so the same document's text now reaches the outer wait.
        // Sent any earlier, it would have competed with the inner one.
        a.Type("third");
    });
    a.io.WaitForInput(false, false, false, nullptr, outer, nullptr);

    EXPECT_EQ(Answer(inner), OdString("first"));
    EXPECT_EQ(Answer(other), OdString("second"));
    EXPECT_EQ(Answer(outer), OdString("third"));
    EXPECT_TRUE(filter.GetLoops().empty());
    EXPECT_EQ(watchdogFired, 0);
}

TEST_F(ModalWaitTest, EventsThatAreNotAnAnswerLeaveTheWaitWaiting) {
    WaitDocument a;
    OdResBufPtr result;
    Later([&] {
        // Text ready without a queued token, and a plain Qt event of the program's range.
        CFxCustomEvent empty(&a, CFxCustomEvent::kInputTextReady);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &empty);
        // This object is a bare QEvent, not a CFxCustomEvent. A filter that cast by number range
        // alone would read a document and payload that are not there.
        QEvent plain(static_cast<QEvent::Type>(1274));
        QCoreApplication::sendEvent(QCoreApplication::instance(), &plain);
        EXPECT_EQ(filter.GetLoops().size(), 1u);
        a.Type("late");
    });
    // The one wait in these tests that passes true as its third argument; the check of the
    // whitespace flag below belongs to it.
    a.io.WaitForInput(false, false, true, nullptr, result, nullptr);
    EXPECT_EQ(Answer(result), OdString("late"));
    EXPECT_FALSE(a.parser.IsWhiteSpaceIgnored()) << "the parser's whitespace flag is restored";
}

TEST_F(ModalWaitTest, AnErrorWhileATokenIsProcessedReachesTheCallerAfterTheLoop) {
    WaitDocument a;
    FailingParser failing;
    a.io.SetParameterParser(&failing);
    CFxTracker* none = nullptr;
    OdResBufPtr result;
    Later([&] {
        // Queued by hand because Type would put the token into a.parser, while io now reads from
        // failing.
        failing.SetNextParser(new CFxExpressionParser(nullptr, OdResBuf::newRb(1000, OdString("x"))));
        CFxCustomEvent ready(&a, CFxCustomEvent::kInputTextReady);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &ready);
    });
    EXPECT_THROW(a.io.WaitForInput(false, false, false, none, result, nullptr), OdError);
    // The loop must leave the filter's list on the error path as well; a stale entry would make
    // later text look for a wait that no longer exists.
    EXPECT_TRUE(filter.GetLoops().empty());
    EXPECT_EQ(watchdogFired, 0);
}

TEST_F(ModalWaitTest, ACancelledWaitEndsARepeatingMacro) {
    WaitDocument a;
    a.context.repeat = true;
    OdResBufPtr result;
    Later([&] {
        // A cancel token travels the same way as typed text: queued on the parser, then announced
        // by the same event. The wait hands it back as its result and clears the repeat flag on
        // the way.
        a.parser.SetNextParser(new CFxExpressionParser(nullptr, OdResBuf::newRb(OdResBuf::kRtCancel)));
        CFxCustomEvent ready(&a, CFxCustomEvent::kInputTextReady);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &ready);
    });
    a.io.WaitForInput(false, false, false, nullptr, result, nullptr);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result->restype(), OdResBuf::kRtCancel);
    EXPECT_FALSE(a.context.repeat);
}

TEST_F(ModalWaitTest, StringRequestWaitsForTypedTextWhenNothingIsQueued) {
    WaitDocument a;
    Later([&] {
        // Runs inside the loop that getString opened, which is why the request counts as pending
        // here and no longer does after the call returns.
        EXPECT_TRUE(a.io.IsPending());
        a.Type("typed");
    });
    EXPECT_EQ(a.io.getString(OdString()), OdString("typed"));
    EXPECT_FALSE(a.io.IsPending());
}

TEST_F(ModalWaitTest, NoWaitWithoutAnInstalledFilterOrDocument) {
    OdResBufPtr result;
    // The fixture has installed the filter, so the null document is what rules out waiting here.
    // No answer is scheduled: the call has to come back by itself, with a cancel token and not a
    // null result.
    CFxUserIOImpl orphan(nullptr);
    orphan.WaitForInput(true, true, false, nullptr, result, nullptr);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result->restype(), OdResBuf::kRtCancel);
}

// Carries a number so that the order of registered trackers can be compared as a list of ints.
class NamedTracker : public CFxTracker {
public:
    explicit NamedTracker(int id) : id(id) {}
    int id;
};

TEST(InputTrackers, OnlyTheInnermostWaitsTrackersAreRegistered) {
    CFxUserIOImpl io(nullptr);
    NamedTracker outer(1), outerExtra(2), inner(3);
    const std::vector<CFxTracker*> extras{&outerExtra};
    // The downcast is valid because this test pushes nothing but NamedTracker objects.
    auto ids = [&] {
        std::vector<int> out;
        for (CFxTracker* t : io.GetTrackers())
            out.push_back(static_cast<NamedTracker*>(t)->id);
        return out;
    };
    // Extra trackers come before the main one, hence 2, 1. A further push hides this set without
    // losing it, and the matching pop, given the same arguments, brings it back in the same order.
    io.PushInputTrackers(&outer, &extras);
    EXPECT_EQ(ids(), (std::vector<int>{2, 1}));
    io.PushInputTrackers(&inner, nullptr);
    EXPECT_EQ(ids(), (std::vector<int>{3}));
    io.PopInputTrackers(&inner, nullptr);
    EXPECT_EQ(ids(), (std::vector<int>{2, 1}));
    io.PopInputTrackers(&outer, &extras);
    EXPECT_TRUE(ids().empty());
}

} // namespace

namespace {

// Adds a document manager with two documents, of which active is the current one. The global
// services pointer is set once the manager is filled and cleared again in TearDown, before the
// services member it points to is destroyed.
class PickTest : public ModalWaitTest {
protected:
    void SetUp() override {
        ModalWaitTest::SetUp();
        services.manager.documents = {&active, &other};
        services.manager.active = &active;
        SetFxSystemServices(&services);
    }
    void TearDown() override {
        SetFxSystemServices(nullptr);
        ModalWaitTest::TearDown();
    }
    static void Release(QWidget& view, Qt::MouseButton button) {
        // A release reports the button that went up, with no button still held. No press is sent
        // first, so these tests show that the release is what answers the wait.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), view.mapToGlobal(QPoint(4, 4)), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
    }

    ManagedServices services;
    WaitDocument active;
    WaitDocument other;
};

TEST_F(PickTest, OnlyALeftReleaseInTheActiveDocumentsViewAnswersAWaitThatAcceptsIt) {
    OdResBufPtr result;
    Later([&] {
        Release(active.view, Qt::RightButton);
        Release(active.view, Qt::MiddleButton);
        Release(other.view, Qt::LeftButton);
        EXPECT_EQ(filter.GetLoops().size(), 1u) << "none of these answers";
        Release(active.view, Qt::LeftButton);
    });
    // The first two arguments are true here. The string waits pass false for both and ignore
    // clicks, while the framed test below passes true and false and still takes a pick.
    active.io.WaitForInput(true, true, false, nullptr, result, nullptr);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result->restype(), OdResBuf::kRtPoint3d);
    EXPECT_EQ(watchdogFired, 0);
}

TEST_F(PickTest, AStringWaitIsNotAnsweredByPicksButByTextNamingItsDocument) {
    OdResBufPtr result;
    Later([&] {
        Release(other.view, Qt::LeftButton);
        Release(active.view, Qt::LeftButton);
        EXPECT_EQ(filter.GetLoops().size(), 1u);
        // Text for the other (not active) document reaches its wait.
        other.Type("name");
    });
    other.io.WaitForInput(false, false, false, nullptr, result, nullptr);
    EXPECT_EQ(Answer(result), OdString("name"));
    EXPECT_EQ(watchdogFired, 0);
}

TEST_F(PickTest, AnAnswerForAClosedDocumentGoesToTheActiveOne) {
    // Not in the manager's list, which is what makes it count as closed although the object still
    // exists.
    WaitDocument closed;
    OdResBufPtr result;
    Later([&] {
        // Type would name active in its event. Here the token is queued on active while the event
        // names closed, so the answer arrives only if the wait falls back to the active document.
        active.parser.SetNextParser(
            new CFxExpressionParser(nullptr, OdResBuf::newRb(1000, OdString("mine"))));
        CFxCustomEvent ready(&closed, CFxCustomEvent::kInputTextReady);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &ready);
    });
    active.io.WaitForInput(false, false, false, nullptr, result, nullptr);
    EXPECT_EQ(Answer(result), OdString("mine"));
}

// A document whose drawing view sits inside a top-level frame, below and right of its corner, as
// it does in the main window; the view records the positions of the presses handed to it.
class FramedDocument : public WaitDocument {
public:
    FramedDocument() {
        frame.resize(300, 200);
        host.reset(CFxOverallWindow::CreateOverallWindow(&frame, this, false));
        host->GetWidget()->setGeometry(40, 69, 200, 100);
        host->SetEventHandler([this](QEvent* event) {
            if (event->type() == QEvent::MouseButtonPress)
                presses.push_back(static_cast<QMouseEvent*>(event)->pos());
            return false;
        });
        // The native window behind windowHandle() does not exist until the frame has been shown,
        // and Click needs it.
        frame.show();
    }
    QWidget* GetViewWidget() override { return host->GetWidget(); }
    QWidget* GetOverallWindowWidget() override { return host->GetWidget(); }

    // A left click as the window system delivers it: to the top-level window, at window pixels.
    void Click(const QPoint& at) {
        // Going through the window system makes Qt deliver the click to the QWindow first and then
        // to the child widget under it, each with its own coordinates. Release above skips that
        // first step by sending straight to the view. Synchronous delivery has both events handled
        // before Click returns.
        QWindow* window = frame.windowHandle();
        const QPointF global = frame.mapToGlobal(at);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, QPointF(at), global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    }

    QWidget frame;
    // Declared after frame, so it is destroyed first, while the widget it was created on still
    // exists.
    std::unique_ptr<CFxOverallWindow> host;
    std::vector<QPoint> presses;
};

TEST_F(PickTest, APressThroughTheTopLevelWindowIsTakenInTheViewsOwnPixels) {
    FramedDocument framed;
    services.manager.documents.push_back(&framed);
    // Picks count only in the active document's view, so the framed document has to be listed and
    // made active before it waits.
    services.manager.active = &framed;
    OdResBufPtr result;
    Later([&] {
        // The view covers x 40 to 240 and y 69 to 169 of the frame. At (45, 20) the click is above
        // it; (50, 79) is inside, at (50 - 40, 79 - 69) = (10, 10) in the view's pixels.
        framed.Click(QPoint(45, 20));
        EXPECT_EQ(filter.GetLoops().size(), 1u) << "a click outside the view is ignored";
        EXPECT_TRUE(framed.presses.empty());
        framed.Click(QPoint(50, 79));
    });
    framed.io.WaitForInput(true, false, false, nullptr, result, nullptr);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result->restype(), OdResBuf::kRtPoint3d);
    ASSERT_FALSE(framed.presses.empty());
    EXPECT_EQ(framed.presses.front(), QPoint(10, 10)) << "the pick is where the click was in the view";
    EXPECT_EQ(watchdogFired, 0);
}

} // namespace

namespace {

TEST_F(ModalWaitTest, ThePressThatClosesAPopupIsNotReplayed) {
    QMenu menu;
    menu.addAction("item");
    menu.popup(QPoint(0, 0));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    QWidget below;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Called directly, so Qt's own popup handling of this press does not run. The attribute tells
    // Qt not to resend the press that closes the popup to the widget beneath it.
    EXPECT_FALSE(filter.eventFilter(&below, &press)) << "the filter never swallows an event";
    EXPECT_TRUE(menu.testAttribute(Qt::WA_NoMouseReplay));
}

} // namespace
