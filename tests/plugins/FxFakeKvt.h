// A recording stand-in of libKVT for the plug-in's tests: the plug-in's sources are built a second
// time against it. It hands out the arguments a test builds, captures the one result a function sets,
// keeps what was printed and shown, answers as the test scripts the host, and checks that every chain
// and string it handed out comes back exactly once.
#pragma once

#include "kvt.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One argument chain, built value by value.
class FxArgs {
public:
    FxArgs& Short(int value);
    FxArgs& Long(int32_t value);
    FxArgs& Real(double value);
    FxArgs& Str(const std::string& value);
    FxArgs& Point(double x, double y);
    FxArgs& Point(double x, double y, double z);
    FxArgs& Name(int64_t id, short type = 5006);
    FxArgs& Type(short type);

    struct Value {
        kvt_resbufA record{};
        std::string text;
    };
    const std::vector<Value>& Values() const { return m_values; }

private:
    std::vector<Value> m_values;
};

class FxFakeKvt {
public:
    static FxFakeKvt& Get();
    // Forgets everything: no arguments, no result, nothing printed, default answers.
    void Reset();

    // Scripted arguments of the next call (a fresh copy per kvt_getargs).
    FxArgs args;
    bool hasArgs = false;

    // What the function did.
    std::string printed;
    std::vector<std::string> alerts;
    // The calls of interest in order, with their arguments as text ("kvt_exit_dragmode",
    // "kvt_init_dragmode 3 (1 2 0) (0 0 0)").
    std::vector<std::string> calls;
    // The result in LISP's notation ("nil", "T", "99", "\"abc\"", "(1 2)"; "" when none was set),
    // the number of result calls, and the type of the first buffer of a chain result.
    std::string result;
    int resultCalls = 0;
    // What the function returned to the engine.
    int returned = 0;
    int resultType = 0;
    double resultReal = 0.0;
    // Misuse of chains and strings: releasing what was not handed out or was released already.
    std::vector<std::string> faults;
    size_t LiveRecords() const { return m_liveRecords.size(); }
    size_t LiveStrings() const { return m_liveStrings.size(); }

    // Host answers.
    std::map<std::string, FxArgs> symbols;      // kvt_getsym values; a missing symbol is nil
    std::map<std::string, int> registerAnswers; // kvt_register per LISP name (else 5100)
    std::map<std::string, std::string> config;  // "section|key" -> stored text
    bool configWritable = true;
    std::map<std::string, std::string> environment; // kvt_getenv
    int cmdAnswer = 5100;
    int getvarAnswer = 5100;
    FxArgs dwgname; // DWGNAME's value (one buffer)
    int closeAnswer = 5100;
    FxArgs inputAnswer;
    bool inputAnswers = true;
    int dragAnswer = -5001;
    int progressAnswer = 5100;
    int boundingBoxAnswer = 5100;
    double boxMin[3] = {0, 0, 0};
    double boxMax[3] = {0, 0, 0};
    int set3dViewAnswer = -5001;
    int curveAnswer = 5100;
    bool buildListFails = false;
    void* mainWindow = nullptr; // kvt_gethandle
    void* drawingView = nullptr;
    int handleAnswer = 5100;
    std::map<int, short> desktopColors; // kvt_getdesktopcolor; a missing kind fails
    int setDesktopAnswer = 5100;
    std::map<int, int> colorRefs; // kvt_getcolorref; a missing index fails
    int setColorRefAnswer = -5001;
    double mouse[3] = {0, 0, 0};
    int mouseAnswer = 5100;
    std::map<std::string, FxArgs> variables; // kvt_getvar by name, before DWGNAME's value
    // kvt_getcursor fills the 50-byte record (mode, two 3D points) on 5100; kvt_setcursor's record
    // is kept in `calls` ("kvt_setcursor 1 2 (1 2 3) (4 5 6)").
    int16_t cursorMode = 0;
    double cursorPoints[6] = {0, 0, 0, 0, 0, 0};
    int getCursorAnswer = 5100;
    int setCursorAnswer = 5100;
    // kvt_usrbrk answers 1 (Escape) at this poll, counted from 1; 0 never. Polls counts them.
    int escapeAtPoll = 0;
    int polls = 0;

    // The fake's own bookkeeping, for the kvt_ functions.
    kvt_resbufA* NewRecord(short type);
    char* NewString(const std::string& text);
    kvt_resbufA* CopyChain(const FxArgs& values);
    kvt_resbufA* CopyChain(const kvt_resbufA* chain);
    void ReleaseChain(kvt_resbufA* chain);
    void FreeString(char* text);
    void SetResult(const std::string& text, int type = 0);
    static std::string ChainText(const kvt_resbufA* chain);

private:
    std::map<const void*, bool> m_liveRecords;
    std::map<const void*, bool> m_liveStrings;
};

// Runs one of the plug-in's functions with the arguments; the fake's record tells what it did.
void FxCallWith(int (*function)(), const FxArgs& args);
void FxCallWithout(int (*function)());
