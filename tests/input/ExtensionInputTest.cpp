// The extension API's input: chains built for extensions, the prompted entry (ReadInputString),
// the raw event read (GrRead) and its tracker, with ERRNO for answers that cannot be given.
#include "CFxAPIImpl.h"
#include "CKVTMouseReactor.h"
#include "FxKvtChains.h"
#include "CFxCustomEvent.h"
#include "CFxEventFilter.h"
#include "CFxModalEventLoop.h"
#include "CFxKVTGrReadTracker.h"
#include "CFxKVTInputTracker.h"
#include "CFxTrackerContext.h"
#include "CKVTWrapper.h"
#include "FxRequestTestFixture.h"
#include "kvt_resbufW.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdarg>
#include <sstream>
#include <string>

namespace {

using namespace fxinputtest;

// A null string comes out as the text "(null)", while an empty one stays empty, so an expected
// chain can tell the two apart.
std::string Utf8(const char16_t* text) {
    return text ? CFxString(text).toUtf8() : "(null)";
}

// "5003:4 5009:1,2,0 5005:text" for a chain.
std::string Describe(const kvt_resbufW* chain) {
    std::ostringstream out;
    for (const kvt_resbufW* rb = chain; rb; rb = rb->next) {
        if (rb != chain)
            out << ' ';
        // The code is written before the value is looked at, so an item of a type without a case
        // still leaves its code and a colon, and an empty string leaves "5005:" alone.
        out << rb->restype << ':';
        switch (rb->restype) {
        case 5001:
            out << rb->value.real;
            break;
        case 5003:
            out << rb->value.shortValue;
            break;
        case 5005:
            out << Utf8(rb->value.string);
            break;
        case 5009:
            out << rb->value.point[0] << ',' << rb->value.point[1] << ',' << rb->value.point[2];
            break;
        default:
            break;
        }
    }
    return out.str();
}

// Adds an extension host to the request fixture. Requests reach it through the document, so a test
// takes the host away by clearing document->api and gives it back by setting it again.
class ExtensionInputTest : public PointRequestTest {
protected:
    void SetUp() override {
        PointRequestTest::SetUp();
        // The wrapper is built on the document, which exists only once the base SetUp has run.
        api = std::make_unique<CKVTWrapper>(document.get());
        document->api = api.get();
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the document lets go of the wrapper, the wrapper is
        // freed while its document still lives, and the base then destroys the document.
        document->api = nullptr;
        api.reset();
        PointRequestTest::TearDown();
    }
    // The chain of one ReadInputString, freed after it is described.
    std::string Read() {
        // Describe reads strings held by the chain, so the text must be complete before the chain
        // is freed. A refused request gives "(null)", which no real chain can produce.
        kvt_resbufW* chain = io().ReadInputString(u"Value", 0);
        const std::string text = chain ? Describe(chain) : "(null)";
        FxFreeChainW(chain); // leaves the error number as the request set it
        return text;
    }
    short Errno() { return db->getERRNO(); }
    std::unique_ptr<CKVTWrapper> api;
};

// Runs without a fixture: with no drawing and no services set, both queries must still answer.
TEST(ExtensionChains, NoMouseHookIsInstalled) {
    EXPECT_EQ(GetMouseHookCallback(), nullptr);
    EXPECT_EQ(GetMouseHookFlags(), 0);
}

TEST_F(ExtensionInputTest, ReadInputStringChainsByKindOfAnswer) {
    CFxKeywordArray keywords;
    keywords.push_back(CFxString("_Close"), CFxString("Close"));
    struct Case {
        const char* name;
        const char* typed;
        std::string chain;
    };
    // The first 5003 item differs by kind of answer: 4 for a point, 2 for a number, 512 for a
    // keyword, 8 for other text. The last is 3 after a point and 2 after the rest. For "cl" the
    // chain carries the typed text, then the keyword's global name "_Close".
    const Case cases[] = {
        {"typed point", "1,2", "5003:4 5009:1,2,0 5009:1,2,0 5005:1,2 5003:3"},
        {"number", "2.5", "5003:2 5001:2.5 5005:2.5 5003:2"},
        {"keyword", "cl", "5003:512 5005:cl 5005:_Close 5003:1 5003:2"},
        {"other text", "hello", "5003:8 5005:hello 5003:2"},
        {"Enter", "", "5003:8 5005: 5003:2"},
    };
    for (const Case& c : cases) {
        // The keywords are given again for each case, so no case depends on what the request
        // before it left behind.
        io().SetKeywords(0, keywords);
        document->Queue({c.typed});
        EXPECT_EQ(Read(), c.chain) << c.name;
        EXPECT_EQ(Errno(), 0) << c.name;
    }
    // "L" fits both keywords, so it cannot choose one; the next queued answer, "LT", settles it
    // within the same request. The chain keeps the first text "L" beside "_LType". Its 5003:1 is
    // not a list position, as "_LType" is second in the list.
    CFxKeywordArray twoLs;
    twoLs.push_back(CFxString("_LAyer"), CFxString("LAyer"));
    twoLs.push_back(CFxString("_LType"), CFxString("LType"));
    io().SetKeywords(0, twoLs);
    document->Queue({"L", "LT"});
    EXPECT_EQ(Read(), "5003:512 5005:L 5005:_LType 5003:1 5003:2") << "clarified";
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(Read(), "5003:1") << "Escape";
    // A picked point has no typed text, so its 5005 item is empty, but it is there all the same
    // and the chain keeps the shape of a typed point.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(4, 5, 6)));
    EXPECT_EQ(Read(), "5003:4 5009:4,5,6 5009:4,5,6 5005: 5003:3") << "a pick";
}

TEST_F(ExtensionInputTest, PointsOutsideTheLimitsAreAskedAgain) {
    db->setLIMCHECK(1);
    db->setLIMMIN(OdGePoint2d(0, 0));
    db->setLIMMAX(OdGePoint2d(10, 10));
    // One request uses both answers: 20,20 lies beyond the upper limit of 10,10 and is refused
    // with a message, then 3,3 is taken. The refused point leaves no trace in the chain.
    document->Queue({"20,20", "3,3"});
    EXPECT_EQ(Read(), "5003:4 5009:3,3,0 5009:3,3,0 5005:3,3 5003:3");
    EXPECT_NE(services.printed.find("Outside drawing boundaries"), std::string::npos);
}

TEST_F(ExtensionInputTest, NoExtensionHostMeansNoChainAndErrno52) {
    document->api = nullptr;
    document->Queue({"1,2"});
    EXPECT_EQ(Read(), "(null)");
    EXPECT_EQ(Errno(), 52);
    int type = 0;
    document->Queue({"word"});
    kvt_resbufW result{};
    EXPECT_EQ(io().GrRead(0, &type, &result, false), kRTERROR) << "the text cannot be copied";
    EXPECT_EQ(Errno(), 52);
    // With the host back, the missing result alone has to make the next call fail.
    document->api = api.get();
    EXPECT_EQ(io().GrRead(0, &type, nullptr, false), kRTERROR);
    EXPECT_EQ(Errno(), 52);
    // One context is left after the failed requests, so a request that gives up must still remove
    // the one it opened.
    EXPECT_EQ(io().GetInputContextCount(), 1);
}

TEST_F(ExtensionInputTest, GrReadAnswersTextPicksAndCancels) {
    int type = 0;
    kvt_resbufW result{};
    document->Queue({"abc"});
    EXPECT_EQ(io().GrRead(0, &type, &result, false), kRTNORM);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(Describe(&result), "5005:abc");
    // The text in the result belongs to the caller. Only the string is freed, because the result
    // item itself is a local variable and not part of an allocated chain.
    odrxFree(result.value.string);

    document->Queue(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 0)));
    EXPECT_EQ(io().GrRead(0, &type, &result, false), kRTNORM);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(Describe(&result), "5009:1,2,0");
    EXPECT_EQ(Errno(), 0);

    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(io().GrRead(0, &type, &result, false), kRTCAN);
    EXPECT_EQ(services.printed.find("Cancel"), std::string::npos) << "no echo";
}

// The run-command entry as the tracker uses it: the items it sends.
class SendingServices : public PrintingServices {
public:
    // Reads the arguments as a type followed by its value, up to the closing 5000. Each va_arg
    // must name the type really passed, and a further type that carries a value needs its own
    // branch here, or its value would be read as the next type. One call makes one entry in sent,
    // however many items it holds.
    OdResBufPtr RunCommandV(const CFxExpressionParserData* options, ...) override {
        va_list args;
        va_start(args, options);
        std::ostringstream out;
        for (int type = va_arg(args, int); type != 5000; type = va_arg(args, int)) {
            out << type << ':';
            if (type == 5005)
                out << Utf8(va_arg(args, const char16_t*));
            else if (type == 5009) {
                const double* p = va_arg(args, const double*);
                out << p[0] << ',' << p[1] << ',' << p[2];
            }
            out << ';';
        }
        va_end(args);
        sent.push_back(out.str());
        return OdResBufPtr();
    }
    std::vector<std::string> sent;
};

// An input event as the views make it.
class Event : public CFxHitTestInfo {
public:
    static Event Key(const char* text) {
        Event e;
        e.m_kind = kKeyEvent;
        e.m_keyText = CFxString(text);
        return e;
    }
    // Zero held buttons make a plain move, a button constant makes a press. The event carries no
    // position here; the trackers get that from the point manager.
    static Event Pointer(int held) {
        Event e;
        e.m_kind = kPointerEvent;
        e.m_held = held;
        return e;
    }
};

class Context : public CFxTrackerContext {
public:
    CFxView* GetView() const override { return nullptr; }
    CFxView* GetViewAt(int, int) const override { return nullptr; }
    // The one member that answers with something: it gives the tracker the current point. A test
    // must set manager before the first Update.
    CFxInputPointManager* GetInputPointManager() const override { return manager; }
    QPainter* GetPainter() const override { return nullptr; }
    void DrawDrawable(const OdGiDrawable*, bool, bool) override {}
    CFxInputPointManager* manager = nullptr;
};

class GrReadTrackerTest : public ::testing::Test {
protected:
    void SetUp() override { SetFxSystemServices(&services); }
    // The services are installed globally by address, so the pointer is cleared before the fixture
    // and its services member are destroyed.
    void TearDown() override { SetFxSystemServices(nullptr); }
    void MoveTo(const OdGePoint3d& point) { manager.SetPrimaryPoint(point, false); }
    SendingServices services;
    CFxUserIOImpl manager{nullptr};
    Context context;
};

TEST_F(GrReadTrackerTest, ReportsOneEventPerWait) {
    context.manager = &manager;
    struct Case {
        const char* name;
        unsigned tracking;
        bool keyFirst;
        std::vector<std::string> sent;
        // With tracking on, the move to (1,2,0) is sent and the press at the same place adds
        // nothing, as the wait is already answered. With tracking off both moves pass silently and
        // the press sends the point. After a key, neither moves nor press send anything.
        bool moved;
    };
    // Each case: a move to the origin, a move to (1,2,0), then a press (or a key first).
    const Case cases[] = {
        {"tracking off ignores moves", 0, false, {"5009:1,2,0;"}, false},
        {"tracking reports the first new point", 1, false, {"5009:1,2,0;"}, true},
        {"a key comes first", 1, true, {"5005:q;"}, false},
    };
    for (const Case& c : cases) {
        services.sent.clear();
        // A tracker answers one wait only, so each case needs a new one.
        CFxKVTGrReadTracker tracker(0, c.tracking, nullptr);
        Event key = Event::Key("q");
        if (c.keyFirst)
            tracker.Update(&context, &key);
        Event move = Event::Pointer(0);
        MoveTo(OdGePoint3d(0, 0, 0));
        tracker.Update(&context, &move);
        MoveTo(OdGePoint3d(1, 2, 0));
        tracker.Update(&context, &move);
        Event press = Event::Pointer(CFxHitTestInfo::kLeftButton);
        tracker.Update(&context, &press);
        EXPECT_EQ(services.sent, c.sent) << c.name;
        EXPECT_EQ(tracker.IsMoved(), c.moved) << c.name;
        EXPECT_FALSE(tracker.IsPending()) << c.name;
        EXPECT_EQ(tracker.IsKeyReceived(), c.keyFirst) << c.name;
    }
}

TEST_F(GrReadTrackerTest, PressIsNotAMoveAndCursorTypeNeedsFlagFour) {
    context.manager = &manager;
    kvt_resbufW cursor{};
    CFxKVTGrReadTracker without(0, 1, &cursor);
    EXPECT_EQ(without.GetCursorType(), nullptr);
    // The cursor item is handed out as the caller's own pointer, not a copy, and only when the
    // first argument holds 4.
    CFxKVTGrReadTracker tracker(4, 1, &cursor);
    EXPECT_EQ(tracker.GetCursorType(), &cursor);
    MoveTo(OdGePoint3d(3, 3, 0));
    Event press = Event::Pointer(CFxHitTestInfo::kRightButton);
    tracker.Update(&context, &press);
    // Tracking is on and the point is new, yet a held button makes this a pick: the point is sent
    // without counting as a move.
    EXPECT_FALSE(tracker.IsMoved());
    EXPECT_EQ(services.sent, std::vector<std::string>{"5009:3,3,0;"});

    CFxKVTInputTracker input(0);
    // A key event with empty text must not be taken for a cancel.
    Event escape = Event::Key("");
    input.Update(&context, &escape);
    EXPECT_FALSE(input.IsCancelSeen());
}

// A key read while GrRead waits: its character, or 0 for a key without text (nothing is read
// past the text).
TEST_F(ExtensionInputTest, GrReadKeysGiveTheirCharacterAndAnEmptyKeyTextZero) {
    CFxEventFilter filter;
    filter.InstallOn(QCoreApplication::instance());
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If an answer never arrives, GrRead would wait forever. After five seconds this ends every
    // waiting loop, so the test fails instead of hanging.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        for (auto* loop : filter.GetLoops())
            loop->exit(0);
    });
    watchdog.start(5000);
    Context context;
    context.manager = &io();
    const std::pair<const char*, short> keys[] = {{"k", short(u'k')}, {"", 0}};
    for (const auto& [text, expected] : keys) {
        // GrRead blocks, so the key is sent from a timer that fires once the wait runs its event
        // loop, when the tracker is already registered. The text is copied by name because a
        // structured binding cannot be captured by reference in C++17.
        QTimer::singleShot(0, [&, text = text] {
            for (CFxTracker* tracker : io().GetTrackers()) {
                if (tracker->GetName() != CFxString("CFxKVTGrReadTracker"))
                    continue;
                Event key = Event::Key(text);
                tracker->Update(&context, &key);
            }
            // The run-command entry hands the key to the wait; here the test does.
            document->Queue({"x"});
            // sendEvent delivers at once, so the event may live on the stack. It must follow the
            // queued line, which is what the woken wait picks up.
            CFxCustomEvent ready(document.get(), CFxCustomEvent::kInputTextReady);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &ready);
        });
        int type = 0;
        kvt_resbufW result{};
        EXPECT_EQ(io().GrRead(0, &type, &result, false), kRTNORM) << text;
        EXPECT_EQ(type, 2) << text;
        // Type 2 covers both a key and a typed line; the item tells them apart, 5003 with a
        // character against 5005 with text. The queued "x" only ends the wait and does not show in
        // the result.
        EXPECT_EQ(result.restype, 5003) << text;
        EXPECT_EQ(result.value.shortValue, expected) << text;
    }
    EXPECT_TRUE(watchdog.isActive()) << "every wait was answered";
    // The filter is a local object, so it is taken off the application before it goes out of
    // scope.
    QCoreApplication::instance()->removeEventFilter(&filter);
}

} // namespace
