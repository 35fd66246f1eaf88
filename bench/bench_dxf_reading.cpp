// Reading DXF files against two independent readers (dxflib and dime) parsing the same files in
// the same run: a few hundred small drawings as templates leave them (line types, layouts,
// dictionaries), where a fixed cost per drawing shows, and large drawings of 100,000 and 500,000
// entities, which must read in at most 0.7 times dxflib's time and at most dime's. Also writes the
// large drawing, which must be at least as fast as reading it, and measures the peak memory of
// reading it against its size (goal at most 2.5 times).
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
#include <fstream>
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

std::string folder() {
    static const std::string path = [] {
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

size_t writeDrawing(OdDbDatabase* db, const std::string& path) {
    OdWrFileBufPtr file = OdWrFileBuf::createObject();
    if (!file->open(OdString(path), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways))
        throw OdError(eCantOpenFile);
    db->writeFile(file, OdDb::kDxf, OdDb::vAC15);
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

void BM_Small(benchmark::State& state, bool (*reader)(const std::string&)) {
    const std::vector<std::string>& files = smallFiles();
    for (auto _ : state)
        for (const std::string& f : files)
            if (!reader(f))
                state.SkipWithError("a file was refused");
    state.SetItemsProcessed(state.iterations() * kSmallFiles);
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

// A pass over the small drawings takes milliseconds, so a loaded machine moves single passes a
// lot: each reader runs in many short repetitions, interleaved with the others', and its fastest
// repetition counts.
constexpr int kSmallRepetitions = 15;
BENCHMARK_CAPTURE(BM_Small, ours, readOurs)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.1)
    ->Repetitions(kSmallRepetitions);
BENCHMARK_CAPTURE(BM_Small, program, readProgram)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.1)
    ->Repetitions(kSmallRepetitions);
BENCHMARK_CAPTURE(BM_Small, dxflib, readDxflib)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.1)
    ->Repetitions(kSmallRepetitions);
BENCHMARK_CAPTURE(BM_Small, dime, readDime)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.1)
    ->Repetitions(kSmallRepetitions);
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

using Reader = bool (*)(const std::string&);
const std::pair<const char*, Reader> kReaders[] = {
    {"ours", readOurs}, {"dxflib", readDxflib}, {"dime", readDime}};
// The readers "--read-small" can profile: ours by default.
const std::pair<const char*, Reader> kProfiledReaders[] = {
    {"ours", readOurs}, {"program", readProgram}, {"dxflib", readDxflib}, {"dime", readDime}};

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
    FxTimingReporter::Times ours, other;
    std::printf("\nReading against the independent readers (CPU time ratio, ours / theirs):\n");
    const std::pair<const char*, const char*> sizes[] = {
        {"BM_Small/", "/min_time:0.100"}, {"BM_Medium/", "/iterations:2"}, {"BM_Large/", "/iterations:1"}};
    for (const auto& size : sizes)
        for (const char* reader : {"ours", "program"})
            for (const char* peer : {"dxflib", "dime"})
                if (reporter.Find(size.first + std::string(reader) + size.second, ours) &&
                    reporter.Find(size.first + std::string(peer) + size.second, other))
                    std::printf("  %-7s %-7s / %-6s %.2f\n", size.first + 3, reader, peer,
                                ours.cpu / other.cpu);
    if (reporter.Find("BM_Small/ours/min_time:0.100", ours)) {
        std::printf("  CPU time per small drawing: %.3f ms\n", ours.cpu * 1000 / kSmallFiles);
        double fastestPeer = -1;
        for (const char* peer : {"BM_Small/dxflib/min_time:0.100", "BM_Small/dime/min_time:0.100"})
            if (reporter.Find(peer, other) && (fastestPeer < 0 || other.cpu < fastestPeer))
                fastestPeer = other.cpu;
        if (fastestPeer > 0)
            reporter.PrintGoal("  small drawings, ours / the fastest peer", ours.cpu / fastestPeer, 1.0);
    }
    // The large drawings against each peer, with their goals.
    const std::pair<const char*, double> peers[] = {{"dxflib", 0.7}, {"dime", 1.0}};
    for (const auto& size : {sizes[1], sizes[2]})
        for (const auto& peer : peers)
            if (reporter.Find(size.first + std::string("ours") + size.second, ours) &&
                reporter.Find(size.first + std::string(peer.first) + size.second, other)) {
                const std::string what =
                    std::string("  ") + (size.first + 3) + " drawing, ours / " + peer.first;
                reporter.PrintGoal(what.c_str(), ours.cpu / other.cpu, peer.second);
            }
    size_t smallest = SIZE_MAX, largest = 0;
    for (const std::string& f : smallFiles()) {
        smallest = std::min(smallest, fileSize(f));
        largest = std::max(largest, fileSize(f));
    }
    std::printf("  small drawings: %zu to %zu bytes\n", smallest, largest);
    if (reporter.Find("BM_LargeWrite/iterations:3", ours) &&
        reporter.Find("BM_Large/ours/iterations:1", other))
        std::printf("  writing / reading the large drawing: %.2f\n", ours.cpu / other.cpu);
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
    if (argc >= 3 && std::string(argv[1]) == "--read-small") { // the small files, to profile
        Reader reader = readOurs;
        if (argc == 4)
            for (const auto& r : kProfiledReaders)
                if (argv[3] == std::string(r.first))
                    reader = r.second;
        for (int i = std::atoi(argv[2]); i > 0; --i)
            for (const std::string& f : smallFiles())
                reader(f);
        removeFiles();
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--rewrite") { // writes a file read, to profile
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
