// 10^5 support-file searches answered from the find-file cache, against a plain
// hash lookup of the same names followed by an existence test, in the same run;
// and searches for 20 missing fonts over 10 support folders of 3,000 files each,
// against the same number of cache hits. Prints the time ratios last.
#include "CFxSupportFileSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include "FxBenchTimings.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// One pass of the timed loop makes this many searches, so with 100 names each name comes up 1,000
// times per pass.
constexpr int kLookups = 100000;
constexpr int kNames = 100;
constexpr int kCrowdedFolders = 10;
constexpr int kFilesPerFolder = 3000;
constexpr int kMissingNames = 20;
// Shared by the miss and the hit benchmark, which keeps their ratio one of equal work: 2,000
// searches over 20 names, 100 for each.
constexpr int kMissLookups = 2000;

// Points at a local of main, so it is valid only while main runs and must be set before the files
// are made or a benchmark reads a path.
QTemporaryDir* g_dir = nullptr;

QString FileName(int i) {
    return QStringLiteral("font%1.shx").arg(i);
}

// One support folder holding every file looked for.
void MakeFiles() {
    QDir().mkpath(g_dir->filePath("support"));
    for (int i = 0; i < kNames; ++i) {
        QFile file(g_dir->filePath("support/" + FileName(i)));
        // Opening for writing is what creates the file. It stays empty, since only its presence
        // matters here, and the destructor closes it.
        file.open(QIODevice::WriteOnly);
    }
}

QString CrowdedFolder(int i) {
    return g_dir->filePath(QStringLiteral("crowded%1").arg(i));
}

// The names, such as Hatch3_7.pat, match neither the font nor the missing names, so these 30,000
// files add bulk to the folders without ever answering a search.
void MakeCrowdedFolders() {
    for (int f = 0; f < kCrowdedFolders; ++f) {
        QDir().mkpath(CrowdedFolder(f));
        for (int i = 0; i < kFilesPerFolder; ++i)
            QFile(CrowdedFolder(f) + QStringLiteral("/Hatch%1_%2.pat").arg(f).arg(i))
                .open(QIODevice::WriteOnly);
    }
}

CFxSupportFileSearch::Environment QuietEnvironment() {
    CFxSupportFileSearch::Environment env = CFxSupportFileSearch::DefaultEnvironment();
    const CFxString support(g_dir->filePath("support"));
    // The path is captured by value because the callback outlives this function's locals.
    env.supportFolders = [support] {
        CFxSupportFolders folders;
        folders.supportPaths = {support};
        return folders;
    };
    // Messages are dropped so that printing neither enters the timings nor mixes with the results.
    env.print = [](const CFxString&) {};
    return env;
}

void BM_FindFileCacheHits(benchmark::State& state) {
    CFxSupportFileSearch search(QuietEnvironment());
    std::vector<CFxString> names;
    // Searching every name once before the timed loop keeps first searches out of the measurement,
    // and a name that is not found turns the run into an error instead of a misleading time.
    for (int i = 0; i < kNames; ++i) {
        names.emplace_back(FileName(i));
        if (search.FindFile(names.back(), true, nullptr, 2).isEmpty())
            state.SkipWithError("a file was not found");
    }
    for (auto _ : state)
        for (int i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(search.FindFile(names[i % kNames], true, nullptr, 2));
}

void BM_HashAndExists(benchmark::State& state) {
    QHash<QString, QString> paths;
    std::vector<QString> names;
    for (int i = 0; i < kNames; ++i) {
        names.push_back(FileName(i));
        // Keys are stored in upper case and each lookup folds its name again, so the baseline pays
        // for a case-insensitive match as well as for the existence test.
        paths.insert(FileName(i).toUpper(), g_dir->filePath("support/" + FileName(i)));
    }
    for (auto _ : state)
        for (int i = 0; i < kLookups; ++i) {
            const QString path = paths.value(names[i % kNames].toUpper());
            benchmark::DoNotOptimize(QFileInfo::exists(path) ? path : QString());
        }
}

// Support folders: the one holding the files looked for, then the crowded ones.
CFxSupportFileSearch::Environment CrowdedEnvironment() {
    // Starts from the quiet environment to keep its silent print, and replaces only the folder
    // list, which grows from one folder to eleven.
    CFxSupportFileSearch::Environment env = QuietEnvironment();
    std::vector<CFxString> paths = {CFxString(g_dir->filePath("support"))};
    for (int f = 0; f < kCrowdedFolders; ++f)
        paths.emplace_back(CrowdedFolder(f));
    env.supportFolders = [paths] {
        CFxSupportFolders folders;
        folders.supportPaths = paths;
        return folders;
    };
    return env;
}

void BM_MissesOverCrowdedFolders(benchmark::State& state) {
    CFxSupportFileSearch search(CrowdedEnvironment());
    std::vector<CFxString> names;
    for (int i = 0; i < kMissingNames; ++i)
        names.emplace_back(QStringLiteral("missing%1.shx").arg(i));
    // Nothing is searched beforehand, so the first 20 searches on this object fall inside the
    // timing, and the remaining 1,980 of the pass repeat names already asked for.
    for (auto _ : state)
        for (int i = 0; i < kMissLookups; ++i)
            benchmark::DoNotOptimize(search.FindFile(names[i % kMissingNames], true, nullptr, 2));
}

void BM_HitsBesideCrowdedFolders(benchmark::State& state) {
    CFxSupportFileSearch search(CrowdedEnvironment());
    std::vector<CFxString> names;
    // Takes the first 20 of the files made in the support folder, so kMissingNames must not exceed
    // kNames.
    for (int i = 0; i < kMissingNames; ++i)
        names.emplace_back(FileName(i));
    for (auto _ : state)
        for (int i = 0; i < kMissLookups; ++i)
            benchmark::DoNotOptimize(search.FindFile(names[i % kMissingNames], true, nullptr, 2));
}

// The function's name becomes the benchmark's name, which main looks up as text. Renaming one
// without the other drops its ratio line from the output.
BENCHMARK(BM_FindFileCacheHits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashAndExists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissesOverCrowdedFolders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitsBesideCrowdedFolders)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Must come before MakeFiles. The directory outlives the benchmark run and is removed with its
    // files when main returns.
    g_dir = &dir;
    MakeFiles();
    MakeCrowdedFolders();
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        FxTimingReporter::Times cache, plain, misses, hits;
        // A ratio needs both timings, so it is left out when either is not found, and the test of
        // the divisor avoids dividing by zero. A cache time of 20 ms against 40 ms prints 0.50.
        if (reporter.Find("BM_FindFileCacheHits", cache) && reporter.Find("BM_HashAndExists", plain) &&
            plain.cpu > 0)
            std::printf("%d cache hits: FindFile / hash and exists = %.2f (real time), %.2f (CPU time)\n",
                        kLookups, cache.real / plain.real, cache.cpu / plain.cpu);
        if (reporter.Find("BM_MissesOverCrowdedFolders", misses) &&
            reporter.Find("BM_HitsBesideCrowdedFolders", hits) && hits.cpu > 0)
            std::printf("%d misses over %d folders of %d files / as many hits = %.2f (real time), %.2f (CPU "
                        "time)\n",
                        kMissLookups, kCrowdedFolders, kFilesPerFolder, misses.real / hits.real,
                        misses.cpu / hits.cpu);
    });
}
