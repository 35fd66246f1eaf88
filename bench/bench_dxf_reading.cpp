// Reading DXF files against two independent readers (dxflib and dime) parsing the same files in
// the same run: a few hundred small drawings as templates leave them (line types, layouts,
// dictionaries), where a fixed cost per drawing shows and which must read in at most 0.85 times
// the faster peer's time, and large drawings of 100,000 and 500,000 entities, which must read in
// at most 0.7 times dxflib's time and at most dime's. Our reader builds the whole drawing where
// the peers only parse. Each goal judges the median of the repetitions' own ratios (processor
// time, repetitions interleaved) and prints their spread. Also prints writing the large drawing
// against reading it, and gates the peak memory of reading it against its size (at most 2.5
// times).
#include "FxBenchDrawing.h"
#include "FxBenchTimings.h"
#include "FxDxfPeers.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbDictionary.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbXrecord.h"
#include "OdResBuf.h"
#include "OdFileStreamBuf.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdWrFileBuf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kSmallFiles = 300;
constexpr int kSmallEntities = 40;
constexpr int kLargeEntities = 500000;
constexpr int kMediumEntities = 100000;

OdStaticRxObject<OdDbHostAppServices>& services() {
    static OdStaticRxObject<OdDbHostAppServices> s;
    return s;
}

// The folder of the run's drawings; a process that measures for the run is given the run's.
std::string& givenFolder() {
    static std::string path;
    return path;
}

std::string folder() {
    static const std::string path = [] {
        if (!givenFolder().empty())
            return givenFolder();
        char name[] = "/tmp/bench_dxf_reading_XXXXXX";
        return std::string(mkdtemp(name) ? name : "/tmp");
    }();
    return path;
}

// Lines, texts and insertions of a block on a few layers, the mix of a plan.
OdDbDatabasePtr drawing(int entities, int seed) {
    OdDbDatabasePtr db = services().createDatabase();
    db->disableUndoRecording(true);
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite));
    std::vector<OdDbObjectId> layerIds;
    for (const char* name : {"WALLS", "DOORS", "TEXT", "FURNITURE"}) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString(name));
        layerIds.push_back(layers->add(layer));
    }
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr door = OdDbBlockTableRecord::createObject();
    door->setName(OdString("DOOR"));
    OdDbObjectId doorId = blocks->add(door);
    OdDbLinePtr leaf = OdDbLine::createObject();
    leaf->setEndPoint(OdGePoint3d(0, 900, 0));
    door->appendOdDbEntity(leaf);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    for (int i = 0; i < entities; ++i) {
        double x = (i + seed) * 0.25, y = i * 0.5 + 0.125;
        OdDbEntityPtr ent;
        if (i % 10 == 8) {
            OdDbTextPtr text = OdDbText::createObject();
            text->setPosition(OdGePoint3d(x, y, 0));
            text->setHeight(2.5);
            text->setTextString(OdString::formatted(u"Room %d", i));
            ent = text;
        } else if (i % 10 == 9) {
            OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
            insert->setBlockTableRecord(doorId);
            insert->setPosition(OdGePoint3d(x, y, 0));
            ent = insert;
        } else {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(x, y, 0.0));
            line->setEndPoint(OdGePoint3d(x + 10.0, y - 3.75, 0.0));
            ent = line;
        }
        ent->disableUndoRecording(true);
        ent->setDatabaseDefaults(db);
        ent->setLayer(layerIds[static_cast<size_t>(i) % layerIds.size()]);
        model->appendOdDbEntity(ent);
    }
    return db;
}

// As DXF, or as a drawing file where the name ends in ".dwg".
size_t writeDrawing(OdDbDatabase* db, const std::string& path) {
    OdWrFileBufPtr file = OdWrFileBuf::createObject();
    if (!file->open(OdString(path), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways))
        throw OdError(eCantOpenFile);
    const bool dwg = path.size() > 4 && path.compare(path.size() - 4, 4, ".dwg") == 0;
    db->writeFile(file, dwg ? OdDb::kDwg : OdDb::kDxf, OdDb::vAC15);
    return static_cast<size_t>(file->length());
}

// The line types a template brings: dashes, gaps and dots of a few lengths.
void addLinetypes(OdDbDatabase* db, int count) {
    OdDbSymbolTablePtr table =
        OdDbSymbolTable::cast(db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite));
    for (int i = 0; i < count; ++i) {
        OdDbLinetypeTableRecordPtr type = OdDbLinetypeTableRecord::createObject();
        type->setName(OdString::formatted(u"DASHED%d", i));
        type->setComments(OdString::formatted(u"Dashed %d __ __ __ __", i));
        const int dashes = 2 + i % 2 * 2;
        type->setNumDashes(dashes);
        double length = 0;
        for (int d = 0; d < dashes; ++d) {
            const double dash = d % 2 ? -0.125 * (1 + i % 3) : (d == 2 ? 0.0 : 0.5 + i * 0.0625);
            type->setDashLengthAt(d, dash);
            length += std::fabs(dash);
        }
        type->setPatternLength(length);
        table->add(type);
    }
}

// A paper layout with its own block, as a drawing with several sheets has.
void addLayout(OdDbDatabase* db, const OdString& name, OdInt16 tab) {
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString::formatted(u"*Paper_Space%d", tab - 2));
    OdDbObjectId blockId = blocks->add(block);
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    layout->setLayoutName(name);
    layout->setTabOrder(tab);
    layout->setBlockTableRecordId(blockId);
    OdDbDictionaryPtr layouts =
        OdDbDictionary::cast(db->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite));
    block->setLayoutId(layouts->setAt(name, layout));
}

// A dictionary of the program's own records, as add-ons leave in the named objects dictionary.
void addDictionary(OdDbDatabase* db, const char* name, int records) {
    OdDbDictionaryPtr nod =
        OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite));
    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    nod->setAt(OdString(name), dict);
    for (int i = 0; i < records; ++i) {
        OdDbXrecordPtr record = OdDbXrecord::createObject();
        OdResBufPtr chain = OdResBuf::newRb(1, OdString::formatted(u"value %d", i));
        chain->setNext(OdResBuf::newRb(40, i * 1.5));
        record->setFromRbChain(chain);
        dict->setAt(OdString::formatted(u"ENTRY%d", i), record);
    }
}

// A small drawing as templates leave them: a few of the plan's entities, 20 line types, up to
// two paper layouts besides the standard ones and two dictionaries of records.
OdDbDatabasePtr smallDrawing(int seed) {
    OdDbDatabasePtr db = drawing(2 + seed % 12, seed);
    addLinetypes(db, 20);
    for (int sheet = 0; sheet < seed % 3; ++sheet)
        addLayout(db, OdString::formatted(u"Sheet %d", sheet + 1), static_cast<OdInt16>(sheet + 2));
    addDictionary(db, "PROJECT_DATA", 1 + seed % 4);
    addDictionary(db, "ACAD_MLINESTYLE", 1);
    return db;
}

std::string smallPath(int i) {
    return folder() + "/small" + std::to_string(i) + ".dxf";
}
const char kLargeName[] = "/large.dxf";
const char kMediumName[] = "/medium.dxf";

const std::vector<std::string>& smallFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> paths;
        for (int i = 0; i < kSmallFiles; ++i) {
            paths.push_back(smallPath(i));
            writeDrawing(smallDrawing(i), paths.back());
        }
        return paths;
    }();
    return files;
}

const std::string& largeFile() {
    static const std::string path = [] {
        std::string p = folder() + kLargeName;
        writeDrawing(drawing(kLargeEntities, 0), p);
        return p;
    }();
    return path;
}

const std::string& mediumFile() {
    static const std::string path = [] {
        std::string p = folder() + kMediumName;
        writeDrawing(drawing(kMediumEntities, 0), p);
        return p;
    }();
    return path;
}

size_t fileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<size_t>(in.tellg());
}

bool readOurs(const std::string& path) {
    OdFileStreamBufPtr file = OdFileStreamBuf::createObject();
    file->open(OdString(path), Oda::kFileRead, Oda::kOpenExisting);
    OdDbDatabasePtr db = services().readFile(file.get());
    return !db->getModelSpaceId().isNull();
}

// The same read into the program's own database class, with the drawing variables bound as
// start-up binds them: what opening a drawing costs in the program.
bool readProgram(const std::string& path) {
    static FxBenchDrawing program;
    OdFileStreamBufPtr file = OdFileStreamBuf::createObject();
    file->open(OdString(path), Oda::kFileRead, Oda::kOpenExisting);
    OdDbDatabasePtr db = program.services.readFile(file.get());
    return !db->getModelSpaceId().isNull();
}

bool readDxflib(const std::string& path) {
    FxDxflibCounter counter;
    DL_Dxf dxf;
    return dxf.in(path, &counter) && counter.counts["LINE"] > 0;
}

bool readDime(const std::string& path) {
    dimeInput in;
    dimeModel model;
    return in.setFile(path.c_str()) && model.read(&in);
}

using Reader = bool (*)(const std::string&);
// The readers of the small drawings, and the processor seconds of each pass each made, round by
// round.
const std::pair<const char*, Reader> kSmallReaders[] = {
    {"ours", readOurs}, {"program", readProgram}, {"dxflib", readDxflib}, {"dime", readDime}};
std::map<std::string, std::vector<double>> g_smallPasses;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A pass over the small drawings takes a tenth of a second, which a loaded machine moves a lot.
// The passes go in rounds: one pass of every reader, one after the other (each round starting
// with another), so that the passes of a round meet the same load and their ratios pair exactly.
// They run in a process of their own ("--small-rounds <rounds> <folder>"), as a program that opens
// a small drawing does: the heap that the large drawings of the benchmarks leave behind (hundreds
// of megabytes, shaped by whichever reader ran last) would weigh on the small reads of one reader
// more than on another's. Prints each pass as "<reader> <processor seconds>".
int smallRounds(int rounds) {
    std::vector<std::string> files;
    for (int i = 0; i < kSmallFiles; ++i)
        files.push_back(smallPath(i));
    bool refused = false;
    const auto pass = [&](Reader reader) {
        for (const std::string& f : files)
            refused = !reader(f) || refused;
    };
    for (const auto& reader : kSmallReaders)
        pass(reader.second); // each reader's first pass meets a cold cache and fresh memory
    constexpr size_t kCount = sizeof kSmallReaders / sizeof kSmallReaders[0];
    for (int round = 0; round < rounds; ++round)
        for (size_t k = 0; k < kCount; ++k) {
            const auto& reader = kSmallReaders[(size_t(round) + k) % kCount];
            const double start = threadSeconds();
            pass(reader.second);
            std::printf("%s %.6f\n", reader.first, threadSeconds() - start);
        }
    return refused ? 1 : 0;
}

void BM_SmallRounds(benchmark::State& state) {
    smallFiles();
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        state.SkipWithError("the benchmark's own program was not found");
        return;
    }
    for (auto _ : state) {
        const std::string command =
            std::string(self) + " --small-rounds " + std::to_string(state.range(0)) + " " + folder();
        FILE* pipe = popen(command.c_str(), "r");
        char reader[32] = {};
        double seconds = 0;
        while (pipe && std::fscanf(pipe, "%31s %lf", reader, &seconds) == 2)
            g_smallPasses[reader].push_back(seconds);
        if (!pipe || pclose(pipe) != 0)
            state.SkipWithError("a small drawing was refused, or the rounds did not run");
    }
}

void BM_Large(benchmark::State& state, bool (*reader)(const std::string&)) {
    const std::string& file = largeFile();
    for (auto _ : state)
        if (!reader(file))
            state.SkipWithError("the file was refused");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fileSize(file)));
}

void BM_Medium(benchmark::State& state, bool (*reader)(const std::string&)) {
    const std::string& file = mediumFile();
    for (auto _ : state)
        if (!reader(file))
            state.SkipWithError("the file was refused");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fileSize(file)));
}

void BM_LargeWrite(benchmark::State& state) {
    OdFileStreamBufPtr in = OdFileStreamBuf::createObject();
    in->open(OdString(largeFile()), Oda::kFileRead, Oda::kOpenExisting);
    OdDbDatabasePtr db = services().readFile(in.get());
    std::string out = folder() + "/written.dxf";
    for (auto _ : state)
        writeDrawing(db, out);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fileSize(out)));
    std::remove(out.c_str());
}

// The gate takes the median of the rounds' own ratios.
constexpr int kSmallRounds = 31;
constexpr double kSmallGoal = 0.85;
BENCHMARK(BM_SmallRounds)->Unit(benchmark::kMillisecond)->Arg(kSmallRounds)->Iterations(1);
// The name suffix of each size's benchmarks.
const std::map<std::string, std::string> kSuffix = {{"BM_Medium/", "/iterations:2"},
                                                    {"BM_Large/", "/iterations:1"}};
// The large drawings: each reader in five repetitions interleaved with the others'.
constexpr int kLargeRepetitions = 5;
BENCHMARK_CAPTURE(BM_Medium, ours, readOurs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(kLargeRepetitions);
BENCHMARK_CAPTURE(BM_Medium, dxflib, readDxflib)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(kLargeRepetitions);
BENCHMARK_CAPTURE(BM_Medium, dime, readDime)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(kLargeRepetitions);
BENCHMARK_CAPTURE(BM_Large, ours, readOurs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kLargeRepetitions);
BENCHMARK_CAPTURE(BM_Large, dxflib, readDxflib)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kLargeRepetitions);
BENCHMARK_CAPTURE(BM_Large, dime, readDime)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kLargeRepetitions);
BENCHMARK(BM_LargeWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Resident memory of this process in kB: "VmHWM:" the peak, "VmRSS:" the current.
long residentKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

const std::pair<const char*, Reader> kReaders[] = {
    {"ours", readOurs}, {"dxflib", readDxflib}, {"dime", readDime}};

// Run in a fresh process ("--peak <reader> <file>"): prints the memory the reader added at its
// peak, in bytes, so that no heap left over from the benchmarks hides it.
int reportPeak(const std::string& readerName, const std::string& path) {
    for (const auto& r : kReaders)
        if (readerName == r.first) {
            long before = residentKb("VmRSS:");
            r.second(path);
            std::printf("%ld\n", (residentKb("VmHWM:") - before) * 1024);
            return 0;
        }
    return 1;
}

double peakOfReading(const char* reader) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return -1;
    std::string command = std::string(self) + " --peak " + reader + " " + largeFile();
    FILE* pipe = popen(command.c_str(), "r");
    double bytes = -1;
    if (pipe && std::fscanf(pipe, "%lf", &bytes) != 1)
        bytes = -1;
    if (pipe)
        pclose(pipe);
    return bytes;
}

// The drawings written for the run (without writing those not made yet), and their folder.
void removeFiles() {
    for (int i = 0; i < kSmallFiles; ++i)
        std::remove(smallPath(i).c_str());
    for (const char* name : {kLargeName, kMediumName})
        std::remove((folder() + name).c_str());
    rmdir(folder().c_str());
}

void printSummary(const FxTimingReporter& reporter) {
    // Processor time, the median of the rounds' own ratios: for the small drawings the passes of
    // a round, for the large ones the i-th repetition of each reader against the i-th of the other.
    const auto small = [](const char* reader, const char* peer) {
        return FxRatioOf(g_smallPasses[reader], g_smallPasses[peer]);
    };
    const auto large = [&](const std::string& size, const char* reader, const char* peer) {
        return reporter.RatioOfRepetitions(size + reader + kSuffix.at(size), size + peer + kSuffix.at(size),
                                           true);
    };
    std::printf("\nReading against the independent readers (CPU time, ours / theirs):\n");
    for (const char* reader : {"ours", "program"})
        for (const char* peer : {"dxflib", "dime"}) {
            const std::string what = std::string("  Small/ ") + reader + " / " + peer;
            FxPrintRatio(what.c_str(), small(reader, peer));
        }
    for (const char* size : {"BM_Medium/", "BM_Large/"})
        for (const char* peer : {"dxflib", "dime"}) {
            const std::string what = std::string("  ") + (size + 3) + " ours / " + peer;
            FxPrintRatio(what.c_str(), large(size, "ours", peer));
        }
    if (!g_smallPasses["ours"].empty())
        std::printf("  CPU time per small drawing: %.3f ms\n",
                    FxMedian(g_smallPasses["ours"]) * 1000 / kSmallFiles);
    // The small drawings against the faster peer of the run, by the medians.
    const char* fastest =
        FxMedian(g_smallPasses["dime"]) < FxMedian(g_smallPasses["dxflib"]) ? "dime" : "dxflib";
    const std::string smallGoal = std::string("  small drawings, ours / the faster peer (") + fastest + ")";
    reporter.PrintGoal(smallGoal.c_str(), small("ours", fastest), kSmallGoal);
    // The large drawings against each peer, with their goals.
    const std::pair<const char*, double> peers[] = {{"dxflib", 0.7}, {"dime", 1.0}};
    for (const char* size : {"BM_Medium/", "BM_Large/"})
        for (const auto& peer : peers) {
            const std::string what = std::string("  ") + (size + 3) + " drawing, ours / " + peer.first;
            reporter.PrintGoal(what.c_str(), large(size, "ours", peer.first), peer.second);
        }
    size_t smallest = SIZE_MAX, largest = 0;
    for (const std::string& f : smallFiles()) {
        smallest = std::min(smallest, fileSize(f));
        largest = std::max(largest, fileSize(f));
    }
    std::printf("  small drawings: %zu to %zu bytes\n", smallest, largest);
    FxTimingReporter::Times write, read;
    if (reporter.Find("BM_LargeWrite/iterations:3", write) &&
        reporter.Find("BM_Large/ours/iterations:1", read))
        std::printf("  writing / reading the large drawing (fastest of each): %.2f\n", write.cpu / read.cpu);
    double size = double(fileSize(largeFile()));
    std::printf("\nPeak memory of reading the large drawing (%.0f MB), as a multiple of its size:\n",
                size / 1e6);
    for (const auto& r : kReaders) {
        const double peak = peakOfReading(r.first) / size;
        if (r.first == std::string("ours"))
            reporter.PrintGoal("  ours  ", peak, 2.5);
        else
            std::printf("  %-6s %.2f\n", r.first, peak);
    }
}
} // namespace

int main(int argc, char** argv) {
    odInitialize(nullptr);
    if (argc == 4 && std::string(argv[1]) == "--peak")
        return reportPeak(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "--small-rounds") {
        givenFolder() = argv[3];
        return smallRounds(std::atoi(argv[2]));
    }
    if (argc >= 3 && std::string(argv[1]) == "--read-small") { // the small files, to profile
        Reader reader = readOurs;
        if (argc == 4)
            for (const auto& r : kSmallReaders)
                if (argv[3] == std::string(r.first))
                    reader = r.second;
        for (int i = std::atoi(argv[2]); i > 0; --i)
            for (const std::string& f : smallFiles())
                reader(f);
        removeFiles();
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--rewrite") { // writes a file read (DXF or .dwg), to profile
        OdFileStreamBufPtr in = OdFileStreamBuf::createObject();
        in->open(OdString(argv[2]), Oda::kFileRead, Oda::kOpenExisting);
        OdDbDatabasePtr db = services().readFile(in.get());
        for (int i = 0; i < 3; ++i)
            writeDrawing(db, argv[3]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--write-large") { // a file to profile a reader on
        writeDrawing(drawing(kLargeEntities, 0), argv[2]);
        return 0;
    }
    int result = FxRunBenchmarks(argc, argv, printSummary, true);
    removeFiles();
    return result;
}
