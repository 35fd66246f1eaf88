// Loading and saving a settings store of 5,000 keys in the "xml" format, against the settings
// library's own INI format over the same keys in the same run. Prints the time ratios last.
#include "CFxSettingsImpl.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "FxBenchTimings.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

// Key i goes to group i % 50, so each group holds 100 keys. Because 50 % 4 is 2, the even groups
// get only integers and texts, the odd ones only doubles and bytes.
constexpr int kKeyCount = 5000;
constexpr int kGroupCount = 50;

// Points at a local of main, set before the benchmarks run, because FreshPath dereferences it
// unchecked.
QTemporaryDir* g_dir = nullptr;
int g_fileNumber = 0;

// A path not used before, so that the settings library's cache of parsed files never answers.
QString FreshPath(const char* suffix) {
    // One counter serves both suffixes: store1.xml may be followed by store2.ini, and no number
    // comes twice.
    return g_dir->filePath(QStringLiteral("store%1.%2").arg(++g_fileNumber).arg(QLatin1String(suffix)));
}

QString Group(int i) {
    return QStringLiteral("preferences_group_%1").arg(i % kGroupCount);
}
QString Key(int i) {
    return QStringLiteral("SettingNumber%1").arg(i);
}

// Every fourth key of each kind: integers, doubles, texts and bytes.
QVariant Value(int i) {
    // Key 5 gives 5 * 0.125 = 0.625. The byte fill wraps at 256, so keys 3 and 259 hold the same
    // 32 bytes.
    switch (i % 4) {
    case 0:
        return i;
    case 1:
        return i * 0.125;
    case 2:
        return QStringLiteral("C:/Users/someone/Documents/Drawing %1.dwg").arg(i);
    default:
        return QByteArray(32, char(i));
    }
}

void FillXml(CFxSettingsImpl& store) {
    for (int i = 0; i < kKeyCount; ++i) {
        const QVariant value = Value(i);
        // These cases must match those of Value and ReadXml, or a key is stored as one type and
        // read back as another.
        switch (i % 4) {
        case 0:
            store.SetInt(Group(i), Key(i), value.toInt());
            break;
        case 1:
            store.SetDouble(Group(i), Key(i), value.toDouble());
            break;
        case 2:
            store.SetString(Group(i), Key(i), value.toString());
            break;
        default:
            store.SetBytes(Group(i), Key(i), value.toByteArray());
        }
    }
}

void ReadXml(const CFxSettingsImpl& store) {
    for (int i = 0; i < kKeyCount; ++i) {
        switch (i % 4) {
        case 0:
            benchmark::DoNotOptimize(store.GetInt(Group(i), Key(i)));
            break;
        case 1:
            benchmark::DoNotOptimize(store.GetDouble(Group(i), Key(i)));
            break;
        case 2:
            benchmark::DoNotOptimize(store.GetString(Group(i), Key(i)));
            break;
        default:
            benchmark::DoNotOptimize(store.GetBytes(Group(i), Key(i)));
        }
    }
}

// The slash makes QSettings file the key under its group, which gives the INI store the same two
// levels as the xml one.
void FillIni(QSettings& settings) {
    for (int i = 0; i < kKeyCount; ++i)
        settings.setValue(Group(i) + '/' + Key(i), Value(i));
}

void ReadIni(const QSettings& settings) {
    for (int i = 0; i < kKeyCount; ++i)
        benchmark::DoNotOptimize(settings.value(Group(i) + '/' + Key(i)));
}

QString WrittenXml() {
    const QString path = FreshPath("xml");
    CFxSettingsImpl store(1, path, false);
    store.Open();
    FillXml(store);
    store.Close();
    return path;
}

QString WrittenIni() {
    const QString path = FreshPath("ini");
    // QSettings writes pending changes in its destructor, so the file is complete once this
    // function returns and the save timing includes the writing.
    QSettings settings(path, QSettings::IniFormat);
    FillIni(settings);
    return path;
}

// A copy of the prepared file under a fresh name, made outside the timed region.
QString FreshCopy(benchmark::State& state, const QString& original, const char* suffix) {
    state.PauseTiming();
    const QString path = FreshPath(suffix);
    // QFile::copy does not overwrite an existing file, so the target name has to be unused.
    QFile::copy(original, path);
    state.ResumeTiming();
    return path;
}

void BM_SaveXml(benchmark::State& state) {
    for (auto _ : state)
        WrittenXml();
}

void BM_SaveIni(benchmark::State& state) {
    for (auto _ : state)
        WrittenIni();
}

void BM_LoadXml(benchmark::State& state) {
    // Written before the loop, where the clock is not yet running, so saving does not count
    // towards loading.
    const QString original = WrittenXml();
    for (auto _ : state) {
        // FreshCopy resumes the clock before it returns, so the store's constructor is timed along
        // with Open, the reads and Close.
        CFxSettingsImpl store(1, FreshCopy(state, original, "xml"), false);
        store.Open();
        ReadXml(store);
        store.Close();
    }
}

void BM_LoadIni(benchmark::State& state) {
    const QString original = WrittenIni();
    for (auto _ : state) {
        QSettings settings(FreshCopy(state, original, "ini"), QSettings::IniFormat);
        ReadIni(settings);
    }
}

// The function names become the benchmark names that main passes to PrintRatio, so rename both
// together.
BENCHMARK(BM_SaveXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveIni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIni)->Unit(benchmark::kMillisecond);

void PrintRatio(const FxTimingReporter& reporter, const char* what, const char* xml, const char* ini) {
    FxTimingReporter::Times x, i;
    // Prints nothing when either result is missing, as when a filter leaves one out. With 30 ms
    // for xml and 20 ms for INI the ratio is 1.50, so below 1 the xml store is faster.
    if (reporter.Find(xml, x) && reporter.Find(ini, i) && i.cpu > 0)
        std::printf("%s: xml store / INI = %.2f (real time), %.2f (CPU time)\n", what, x.real / i.real,
                    x.cpu / i.cpu);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        PrintRatio(reporter, "save 5000 keys", "BM_SaveXml", "BM_SaveIni");
        PrintRatio(reporter, "load 5000 keys", "BM_LoadXml", "BM_LoadIni");
    });
}
