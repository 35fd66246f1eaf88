// The profile manager's start over 20 profiles of about 150 keys each (plus the fixed profile),
// against reading the same 21 files with the bare settings store in the same run. Prints the
// time ratio last.
#include "CFxProfileManagerImpl.h"
#include "CFxSettingsImpl.h"
#include "CFxUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "FxBenchTimings.h"

#include <cstdio>

namespace {

constexpr int kProfileCount = 20;
constexpr int kKeysPerProfile = 150;

// Filled by PrepareProfiles before the benchmarks run and only read afterwards: the 20 profile
// files, then the fixed one, 21 entries.
QStringList g_files;

void WriteFile(const QString& path, const QByteArray& text) {
    // QFile creates a missing file but not missing folders, so the parent path has to be there
    // before the open.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// A profile file with its keys spread over a few option groups, as the option groups write them.
QByteArray ProfileText(int number) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n";
    text += "<group name=\"profile\"><setting name=\"name\" type=\"QString\" value=\"Profile " +
            QByteArray::number(number) + "\"/></group>\n";
    // Five groups of 150 / 5 = 30 keys. The value is key times profile number, so key 4 of profile
    // 3 holds 12 and profile 0 holds only zeros.
    for (int group = 0; group < 5; ++group) {
        text += "<group name=\"preferences_group" + QByteArray::number(group) + "\">\n";
        for (int key = 0; key < kKeysPerProfile / 5; ++key)
            text += "<setting name=\"Option" + QByteArray::number(key) + "\" type=\"int\" value=\"" +
                    QByteArray::number(key * number) + "\"/>\n";
        text += "</group>\n";
    }
    return text + "</settings>\n";
}

void PrepareProfiles(const QString& install) {
    WriteFile(install + "/Default Files/version.xml",
              "<settings><group name=\"Product\"><setting name=\"version\" type=\"QString\" "
              "value=\"9.9.9\"/></group></settings>");
    SetApplicationDirPath(CFxString(install + "/bin"));
    // Follows XDG_CONFIG_HOME, which main points into the temporary folder. The 9.9.9 repeats the
    // version written to version.xml above, so the two must change together.
    const QString profiles = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
                             QCoreApplication::applicationName() + "/9.9.9/Profiles/";
    for (int i = 0; i < kProfileCount; ++i) {
        const QString file = profiles + QStringLiteral("Profile %1/profile.xml").arg(i);
        WriteFile(file, ProfileText(i));
        g_files << file;
    }
    g_files << profiles + "profile_fixed.xml";
    // A first start writes the fixed file and the current profile's restore point.
    CFxProfileManagerImpl manager;
    // Runs untimed, so that BM_ReadStores finds the fixed file, which nothing above has written,
    // and BM_Initialize doesn't measure a first start.
    manager.Initialize();
    manager.Terminate();
}

// Each pass starts a new manager. Construction and Initialize are timed and Terminate is not, but
// the destructor runs after ResumeTiming and so counts.
void BM_Initialize(benchmark::State& state) {
    for (auto _ : state) {
        CFxProfileManagerImpl manager;
        manager.Initialize();
        state.PauseTiming();
        manager.Terminate();
        state.ResumeTiming();
    }
}

// One pass reads all the files, so its time compares directly with one Initialize. DoNotOptimize
// keeps the unused values from being dropped.
void BM_ReadStores(benchmark::State& state) {
    for (auto _ : state) {
        for (const QString& file : g_files) {
            CFxSettingsImpl store(0, CFxString(file), false);
            store.Open();
            for (const CFxString& group : store.GetChildGroups(CFxString()))
                for (const CFxString& key : store.GetChildKeys(group))
                    benchmark::DoNotOptimize(store.GetString(group, key));
            store.Close();
        }
    }
}

BENCHMARK(BM_Initialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStores)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Declared before the application, so it is destroyed after it and takes all the files along.
    QTemporaryDir home;
    // Has to precede PrepareProfiles, which asks for the configuration folder; otherwise the
    // profiles would land in the user's own.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    QCoreApplication app(argc, argv);
    PrepareProfiles(home.filePath("install"));
    // A filter that leaves out either benchmark suppresses the ratio. 30 ms against 20 ms prints
    // 1.50.
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times manager, bare;
        if (reporter.Find("BM_Initialize", manager) && reporter.Find("BM_ReadStores", bare))
            std::printf("start over 21 profile files: manager / bare settings store = %.2f (real time), %.2f "
                        "(CPU time)\n",
                        manager.real / bare.real, manager.cpu / bare.cpu);
    });
}
