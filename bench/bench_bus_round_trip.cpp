// 10000 reads of the application's Version over the session bus (the real program served on a private
// bus, the call through the client's proxy) against the same number of late-bound calls in this
// process. Prints microseconds per call and the ratio; the goal is at most 1 ms per round trip.
//
// 10000 late-bound AddLine calls on model space over the bus, each paired with a read of Version
// just before it, so that the machine's load, which moves a round trip by a hundred microseconds
// from one moment to the next, meets both alike. Goal: AddLine costs at most 1.2 times the bare
// round trip (the median over blocks of 100 pairs of the ratio of their means). The same calls
// in this process on a drawing of its own are printed for information.
//
// SendCommand("_LINE x1,y1 x2,y2;") over the bus (the semicolon ends the command) on a new drawing.
// Goals: a call costs at most twice the bare round trip (a read of Version just before each call;
// medians over blocks of 100 pairs of the long streams) plus what the same LINE command costs in
// a start-up script (the program started with a script of 10000 of them, less a start whose
// script only quits; medians of alternated starts); and 10000 calls cost at most 1.2 times ten
// times 1000 (each stream on a new drawing), so that a client's long stream of commands stays as
// fast as a short one. Each of seven rounds runs ten short streams with the long one in their
// middle, and the median of the rounds' ratios counts: one short stream alone moves by a fifth
// from run to run, and a long stream set against short ones run far from it in time met another
// moment's load.
//
// The run fails when a goal is missed.
#include "FxBenchAnsweringManager.h"
#include "FxBenchDrawing.h"
#include "FxBenchProgram.h"
#include "FxBenchTimings.h"
#include "FxComBus.h"
#include "FxGuid.h"
#include "FxRunningObjects.h"
#include "FxSafeArray.h"
#include "OdOxObject.h"
#include "FxWaitFor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr int kPairBlock = 100; // pairs of Version and AddLine calls whose means are compared
constexpr int kCalls = 10000;   // round trips, over all rounds (rounds as long as those of AddLine)
constexpr int kLines = 10000;   // AddLine calls, over all rounds
constexpr int kShortStream = 1000;
constexpr int kLongStream = 10000;
constexpr DISPID kAddLine = 3; // of IAcadBlock
// Enough LINE commands that their cost in a script (a few hundred milliseconds) stands clear of
// what a start of the program moves by from run to run; 1000 of them cost less than that noise.
constexpr int kScriptLines = 10000;
constexpr int kScriptStarts = 7;

// The start-up scripts whose difference is the cost of the LINE commands in a script.
struct ScriptFiles : FxBenchFolder {
    ScriptFiles() {
        const QByteArray quit = "_QUIT\n_N\n";
        QByteArray lines;
        for (int i = 0; i < kScriptLines; ++i)
            lines += QStringLiteral("_LINE %1,%2 %3,%4\n\n")
                         .arg(i % 100)
                         .arg(i / 100)
                         .arg(i % 100 + 1)
                         .arg(i / 100)
                         .toUtf8();
        FxBenchWriteFile(quitScript, quit);
        FxBenchWriteFile(lineScript, lines + quit);
    }
    const QString quitScript = File("quit.scr");
    const QString lineScript = File("lines.scr");
};

// An array of three doubles, owned by the caller.
VARIANT Point(double x, double y) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_R8;
    value.parray = SafeArrayCreateVector(VT_R8, 0, 3);
    const double numbers[] = {x, y, 0.0};
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(value.parray, &i, &numbers[i]);
    return value;
}

// Gets a property by its name from a late-bound object; null when it is no object.
CComPtr<IDispatch> Child(IDispatch* parent, const char16_t* name) {
    CComPtr<IDispatch> child;
    if (!parent)
        return child;
    std::u16string text(name);
    LPOLESTR names[] = {text.data()};
    DISPID id = 0;
    DISPPARAMS none{};
    CComVariant value;
    if (SUCCEEDED(parent->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id)) &&
        SUCCEEDED(
            parent->Invoke(id, IID_NULL, 0x409, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr)) &&
        value.vt == VT_DISPATCH)
        child = value.pdispVal;
    return child;
}

// Calls a member by its name; the arguments are given last first and left to the caller.
HRESULT CallNamed(IDispatch* object, const char16_t* name, std::vector<VARIANT> arguments,
                  VARIANT* result = nullptr) {
    if (!object)
        return E_POINTER;
    std::u16string text(name);
    LPOLESTR names[] = {text.data()};
    DISPID id = 0;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id);
    if (FAILED(hr))
        return hr;
    DISPPARAMS params{arguments.empty() ? nullptr : arguments.data(), nullptr,
                      static_cast<UINT>(arguments.size()), 0};
    return object->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

// A new drawing of the program, made active, for one stream of commands.
CComPtr<IDispatch> NewDocument(IDispatch* application) {
    CComPtr<IDispatch> made;
    CComVariant document;
    if (SUCCEEDED(CallNamed(Child(application, u"Documents"), u"Add", {}, &document)) &&
        document.vt == VT_DISPATCH)
        made = document.pdispVal;
    return made;
}

// Closes a drawing without saving it.
void CloseDocument(IDispatch* document) {
    VARIANT discard;
    VariantInit(&discard);
    discard.vt = VT_BOOL;
    discard.boolVal = VARIANT_FALSE;
    CallNamed(document, u"Close", {discard});
}

// One AddLine on a late-bound block, the line's object released at once.
HRESULT AddLine(IDispatch* space, int i) {
    VARIANT arguments[] = {Point(i, 1.0), Point(i, 0.0)}; // last argument first
    DISPPARAMS params{arguments, nullptr, 2, 0};
    CComVariant line;
    const HRESULT hr =
        space->Invoke(kAddLine, IID_NULL, 0x409, DISPATCH_METHOD, &params, &line, nullptr, nullptr);
    VariantClear(&arguments[0]);
    VariantClear(&arguments[1]);
    return hr;
}

// The program on a private bus in a private home, and a proxy of its application.
struct Fixture {
    Fixture() {
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!daemon.waitForReadyRead(5000))
            return;
        const QString address = QString::fromLocal8Bit(daemon.readLine()).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        QDir(home.path()).mkpath("runtime");
        QFile::setPermissions(home.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);
        env.remove("TARVEKQT_TEST_EVENTS");
        QProcess registration;
        registration.setProcessEnvironment(env);
        registration.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/RegServer"});
        registration.waitForFinished(30000);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), QStringList());
        if (!FxComBus::Start(QDBusConnection::connectToBus(address, "bench")))
            return;
        // A call the program does not answer (a command left waiting for input) fails the run
        // instead of holding it.
        FxComBus::Instance()->SetCallTimeout(60000);
        const CLSID application = FxGuid("{723232FD-862B-46A4-8DCB-E44DC33CCE0D}");
        FxWaitFor(
            [&] {
                CComPtr<IUnknown> found;
                if (SUCCEEDED(GetActiveObject(application, nullptr, &found.p)))
                    found->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&remote.p));
                return remote != nullptr;
            },
            30000);
    }
    ~Fixture() {
        remoteSpace.Release();
        localSpace.Release();
        remote.Release();
        FxComBus::Stop();
        program.kill();
        program.waitForFinished(5000);
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    QTemporaryDir home;
    QProcess daemon, program;
    CComPtr<IDispatch> remote;
    FxBenchAnsweringManager local;  // the in-process baseline
    CComPtr<IDispatch> remoteSpace; // the program's model space
    FxBenchDrawing drawing;         // the in-process drawing
    CComPtr<IDispatch> localSpace;
};

Fixture& bench() {
    static Fixture f;
    return f;
}

void BM_BusVersion(benchmark::State& state) {
    Fixture& f = bench();
    if (!f.remote) {
        state.SkipWithError("the program did not come on the bus");
        return;
    }
    DISPPARAMS none{};
    for (auto _ : state) {
        CComVariant version;
        f.remote->Invoke(12, IID_NULL, 0x409, DISPATCH_PROPERTYGET, &none, &version, nullptr, nullptr);
        benchmark::DoNotOptimize(version.vt);
    }
}

void BM_InProcessInvoke(benchmark::State& state) {
    Fixture& f = bench();
    DISPPARAMS params{&f.local.name, nullptr, 1, 0};
    for (auto _ : state) {
        CComVariant result;
        f.local.manager->Invoke(0x60020001, IID_NULL, 0x409, DISPATCH_PROPERTYGET, &params, &result, nullptr,
                                nullptr);
        benchmark::DoNotOptimize(result.lVal);
    }
}

// The means of the blocks of pairs measured so far, in microseconds.
struct PairedTimes {
    std::vector<double> roundTrip, call;
};
PairedTimes g_paired;

double MicrosecondsSince(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration reads Version and then adds a line, both over the bus, and times each.
void BM_BusAddLine(benchmark::State& state) {
    Fixture& f = bench();
    if (!f.remoteSpace)
        f.remoteSpace = Child(Child(f.remote, u"ActiveDocument"), u"ModelSpace");
    if (!f.remoteSpace) {
        state.SkipWithError("no model space over the bus");
        return;
    }
    DISPPARAMS none{};
    double roundTrip = 0, addLine = 0;
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        CComVariant version;
        f.remote->Invoke(12, IID_NULL, 0x409, DISPATCH_PROPERTYGET, &none, &version, nullptr, nullptr);
        roundTrip += MicrosecondsSince(start);
        start = std::chrono::steady_clock::now();
        if (FAILED(AddLine(f.remoteSpace, i++))) {
            state.SkipWithError("AddLine failed over the bus");
            return;
        }
        addLine += MicrosecondsSince(start);
        if (i % kPairBlock == 0) {
            g_paired.roundTrip.push_back(roundTrip / kPairBlock);
            g_paired.call.push_back(addLine / kPairBlock);
            roundTrip = addLine = 0;
        }
    }
}

void BM_InProcessAddLine(benchmark::State& state) {
    Fixture& f = bench();
    if (!f.localSpace) {
        CComPtr<IUnknown> space;
        space.p = OdOxGetIUnknownOfObject(f.drawing.db->getModelSpaceId(), nullptr);
        if (space)
            space->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&f.localSpace.p));
    }
    int i = 0;
    for (auto _ : state)
        if (!f.localSpace || FAILED(AddLine(f.localSpace, i++))) {
            state.SkipWithError("AddLine failed in process");
            return;
        }
}

// The round trips read just before the SendCommand calls of the long stream, per block of calls.
PairedTimes g_sent;

// Per round: the mean call of the long stream over the mean call of the ten short streams around it.
std::vector<double> g_streamRatios;
// Seconds of a long stream and of ten short ones, per round.
std::vector<double> g_longSeconds, g_shortSeconds;

// A stream of `calls` LINE commands over the bus on a new drawing; the seconds the calls took
// (each timed alone), or a negative value with `error` set. A read of Version just before each
// call gives the round trip that the same moment's load allows, so that the calls can be set
// against round trips measured alongside them, block by block (with `kept`). Every stream reads
// it, so that the short and the long streams ask the same of the program.
double SendStream(Fixture& f, int calls, bool kept, const char*& error) {
    CComPtr<IDispatch> document = NewDocument(f.remote);
    if (!document) {
        error = "no new drawing over the bus";
        return -1;
    }
    std::u16string member(u"SendCommand");
    LPOLESTR names[] = {member.data()};
    DISPID id = 0;
    if (FAILED(document->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id))) {
        error = "no SendCommand over the bus";
        return -1;
    }
    DISPPARAMS none{};
    double roundTrip = 0, sent = 0, total = 0;
    for (int i = 0; i < calls;) {
        const int x = i % 100, y = i / 100;
        ++i;
        const QString line = QStringLiteral("_LINE %1,%2 %3,%4;").arg(x).arg(y).arg(x + 1).arg(y);
        CComVariant text(reinterpret_cast<const OLECHAR*>(line.utf16()));
        DISPPARAMS params{&text, nullptr, 1, 0};
        auto start = std::chrono::steady_clock::now();
        CComVariant version;
        f.remote->Invoke(12, IID_NULL, 0x409, DISPATCH_PROPERTYGET, &none, &version, nullptr, nullptr);
        roundTrip += MicrosecondsSince(start);
        start = std::chrono::steady_clock::now();
        if (FAILED(
                document->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr))) {
            error = "SendCommand failed over the bus";
            CloseDocument(document);
            return -1;
        }
        const double call = MicrosecondsSince(start);
        sent += call;
        total += call;
        if (i % kPairBlock == 0) {
            if (kept) {
                g_sent.roundTrip.push_back(roundTrip / kPairBlock);
                g_sent.call.push_back(sent / kPairBlock);
            }
            roundTrip = sent = 0;
        }
    }
    CloseDocument(document);
    return total / 1e6;
}

// One round: ten short streams with the long one in their middle, each on a new drawing, so that
// the long stream and the ten short ones it is set against meet the same moment's load (a
// machine's slow spell lasts seconds, about as long as a round).
void BM_BusSendCommandRound(benchmark::State& state) {
    Fixture& f = bench();
    const int shortStreams = kLongStream / kShortStream;
    for (auto _ : state) {
        const char* error = nullptr;
        double shortSeconds = 0, longSeconds = 0;
        for (int k = 0; k <= shortStreams && !error; ++k) {
            const bool isLong = k == shortStreams / 2;
            const double seconds = SendStream(f, isLong ? kLongStream : kShortStream, isLong, error);
            (isLong ? longSeconds : shortSeconds) += seconds;
        }
        if (error) {
            state.SkipWithError(error);
            break;
        }
        state.SetIterationTime(shortSeconds + longSeconds);
        g_longSeconds.push_back(longSeconds);
        g_shortSeconds.push_back(shortSeconds);
        g_streamRatios.push_back(longSeconds / shortSeconds);
    }
}

void BM_ScriptQuits(benchmark::State& state) {
    ScriptFiles& files = FxBenchFiles<ScriptFiles>();
    FxBenchTimeStarts(state, {"-nologo", "/b", files.quitScript}, files.home, [] {});
}

void BM_ScriptLines(benchmark::State& state) {
    ScriptFiles& files = FxBenchFiles<ScriptFiles>();
    FxBenchTimeStarts(state, {"-nologo", "/b", files.lineScript}, files.home, [] {});
}

// The round trips and the AddLine calls run interleaved, a round of each at a time.
BENCHMARK(BM_BusVersion)->Iterations(kCalls / kRounds)->Repetitions(kRounds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InProcessInvoke)
    ->Iterations(kCalls / kRounds)
    ->Repetitions(kRounds)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusAddLine)->Iterations(kLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InProcessAddLine)
    ->Iterations(kLines / kRounds)
    ->Repetitions(kRounds)
    ->Unit(benchmark::kMicrosecond);
// Rounds of a long stream amid ten short ones.
constexpr int kStreamRounds = 7;
BENCHMARK(BM_BusSendCommandRound)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kStreamRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptQuits)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kScriptStarts)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptLines)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kScriptStarts)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    bool missed = false;
    const auto name = [](const char* benchmark, int iterations) {
        return std::string(benchmark) + "/iterations:" + std::to_string(iterations);
    };
    const auto summary = [&](const FxTimingReporter& reporter) {
        FxTimingReporter::Times bus, local, localLine;
        if (reporter.Find(name("BM_BusVersion", kCalls / kRounds), bus) &&
            reporter.Find(name("BM_InProcessInvoke", kCalls / kRounds), local)) {
            std::printf("%d calls: over the bus %.1f us (goal <= 1000 us), in process %.3f us, ratio %.0f\n",
                        kCalls, bus.real * 1e6, local.real * 1e6, bus.real / local.real);
            if (!g_paired.call.empty()) {
                std::printf(
                    "%d AddLine: over the bus %.1f us, paired round trip %.1f us (medians of %zu blocks "
                    "of %d pairs)\n",
                    kLines, FxMedian(g_paired.call), FxMedian(g_paired.roundTrip), g_paired.call.size(),
                    kPairBlock);
                missed = !FxPrintRatio("AddLine over the bus / the paired round trip, by blocks",
                                       FxRatioOf(g_paired.call, g_paired.roundTrip), 1.2) ||
                         missed;
                if (reporter.Find(name("BM_InProcessAddLine", kLines / kRounds), localLine))
                    std::printf("AddLine in process (for information): %.1f us\n", localLine.real * 1e6);
            }
        }
        if (!g_streamRatios.empty()) {
            std::printf(
                "SendCommand LINE: ten streams of %d calls %.2f s, one of %d calls %.2f s (medians of "
                "%zu rounds)\n",
                kShortStream, FxMedian(g_shortSeconds), kLongStream, FxMedian(g_longSeconds),
                g_longSeconds.size());
            const std::string what = "SendCommand LINE: " + std::to_string(kLongStream) + " calls / " +
                                     std::to_string(kLongStream / kShortStream) + " times " +
                                     std::to_string(kShortStream);
            missed = !FxPrintRatio(what.c_str(), FxRatioOfRounds(g_streamRatios), 1.2) || missed;
            FxTimingReporter::Times quitStart, lineStart;
            const std::string manual = "/iterations:1/manual_time";
            if (!g_sent.call.empty() && reporter.FindMedian("BM_ScriptQuits" + manual, quitStart) &&
                reporter.FindMedian("BM_ScriptLines" + manual, lineStart)) {
                const double scriptLine = std::max(0.0, lineStart.real - quitStart.real) / kScriptLines * 1e6;
                std::vector<double> floors;
                for (double roundTrip : g_sent.roundTrip)
                    floors.push_back(roundTrip + scriptLine);
                std::printf(
                    "SendCommand LINE: %.0f us per call, paired round trip %.0f us (medians of %zu blocks "
                    "of %d), the same LINE in a script %.0f us (%d of them, medians of %d starts)\n",
                    FxMedian(g_sent.call), FxMedian(g_sent.roundTrip), g_sent.call.size(), kPairBlock,
                    scriptLine, kScriptLines, kScriptStarts);
                missed = !FxPrintRatio(
                             "SendCommand LINE / (the paired round trip + the LINE in a script), by blocks",
                             FxRatioOf(g_sent.call, floors), 2.0) ||
                         missed;
            } else {
                std::printf("SendCommand LINE against a round trip and a script: not measured\n");
                missed = true;
            }
        }
    };
    const int status = FxRunBenchmarks(argc, argv, summary, true);
    return status != 0 ? status : (missed ? 1 : 0);
}
