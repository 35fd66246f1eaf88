// 1000 reads of the application's Version over the session bus (the real
// program served on a private bus, the call through the client's proxy) against
// the same number of late-bound calls in this process. Prints microseconds per
// call and the ratio last; the goal is at most 1 ms per round trip.
#include "FxBenchAnsweringManager.h"
#include "FxBenchTimings.h"
#include "FxComBus.h"
#include "FxGuid.h"
#include "FxRunningObjects.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kCalls = 1000;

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
        const CLSID application = FxGuid("{723232FD-862B-46A4-8DCB-E44DC33CCE0D}");
        for (int i = 0; i < 300 && !remote; ++i) {
            CComPtr<IUnknown> found;
            if (SUCCEEDED(GetActiveObject(application, nullptr, &found.p)))
                found->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&remote.p));
            else
                QThread::msleep(100);
        }
    }
    ~Fixture() {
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
    FxBenchAnsweringManager local; // the in-process baseline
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

BENCHMARK(BM_BusVersion)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InProcessInvoke)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times bus, local;
        if (!reporter.Find("BM_BusVersion/iterations:1000", bus) ||
            !reporter.Find("BM_InProcessInvoke/iterations:1000", local))
            return;
        std::printf("%d calls: over the bus %.1f us (goal <= 1000 us), in process %.3f us, ratio %.0f\n",
                    kCalls, bus.real * 1e6, local.real * 1e6, bus.real / local.real);
    });
}
