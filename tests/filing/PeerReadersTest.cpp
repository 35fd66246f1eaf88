// What we write opens in independent DXF readers: ezdxf reads every drawing and its audit finds
// no error, and ezdxf and dxflib find the entities our own reader finds.
#include "FilingFixture.h"
#include "ForeignFixtures.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDwgFileFormat.h"
#include "OdDbSymbolTable.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {
// What one reader said about each file: errors and entity counts by DXF name.
struct PeerReport {
    std::vector<std::string> errors;
    // For ezdxf the key is "BLOCK@KIND", as in entityCounts; for dxflib it is the kind alone, with
    // one shared key for both sorts of polyline.
    std::map<std::string, int> counts;
};

// A single quote can't be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'. The test's paths contain spaces and
// would otherwise split into several arguments.
std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a reader on the files and parses its "FILE", "ERROR", "REFUSED" and "COUNT" lines.
std::map<std::string, PeerReport> runPeer(const std::string& command, const std::vector<std::string>& files) {
    // The command goes to the shell as it stands, so callers quote its parts themselves. One
    // process reads all the files.
    std::string line = command;
    for (const std::string& f : files)
        line += " " + shellQuoted(f);
    // Error output is dropped, so a reader that cannot start shows up only as missing reports,
    // which the test checks by size.
    line += " 2>/dev/null";
    std::map<std::string, PeerReport> reports;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return reports;
    std::string output;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        output.append(buf, n);
    pclose(pipe);
    std::istringstream in(output);
    // Points into the map, whose elements stay in place as later "FILE" lines insert more. Lines
    // before the first "FILE" are ignored.
    PeerReport* current = nullptr;
    while (std::getline(in, line)) {
        std::string word = line.substr(0, line.find(' '));
        std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : std::string();
        if (word == "FILE")
            current = &reports[rest];
        else if (current && (word == "ERROR" || word == "REFUSED"))
            current->errors.push_back(word + " " + rest);
        else if (current && word == "COUNT")
            current->counts[rest.substr(0, rest.rfind(' '))] =
                std::atoi(rest.substr(rest.rfind(' ') + 1).c_str());
    }
    return reports;
}

// Every entity of every block, spaces included, by "BLOCK NAME@DXF NAME".
std::map<std::string, int> entityCounts(OdDbDatabase* d) {
    std::map<std::string, int> counts;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(d->getBlockTableId().safeOpenObject());
    for (const OdDbObjectId& id : blocks->recordIds()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
        if (!block || block->isErased())
            continue;
        for (const OdDbObjectId& e : block->entityIds()) {
            OdDbObjectPtr ent = e.openObject();
            if (ent && !ent->isErased())
                ++counts[block->getName().upper().toUtf8() + "@" + ent->dxfName().toUtf8()];
        }
    }
    return counts;
}

// The counts of the blocks that are in ours: other readers may add blocks of their own.
std::map<std::string, int> inBlocksOf(const std::map<std::string, int>& counts,
                                      const std::map<std::string, int>& ours) {
    std::map<std::string, int> kept;
    for (const auto& c : counts) {
        // The "@" stays in the prefix so that "DOOR@" does not match a block named DOOR2.
        std::string block = c.first.substr(0, c.first.rfind('@') + 1);
        // Keys with this prefix sort together, directly from the prefix on, so looking at one is
        // enough. With "DOOR@ARC" in ours, "DOOR@TEXT" is kept too, and a kind that only the peer
        // finds still breaks the comparison.
        auto at = ours.lower_bound(block);
        if (at != ours.end() && at->first.compare(0, block.size(), block) == 0)
            kept.insert(c);
    }
    return kept;
}

// Counts by DXF name alone.
std::map<std::string, int> byKind(const std::map<std::string, int>& counts) {
    // Sums over blocks: "A@LINE" 2 and "B@LINE" 3 give "LINE" 5.
    std::map<std::string, int> kinds;
    for (const auto& c : counts)
        kinds[c.first.substr(c.first.rfind('@') + 1)] += c.second;
    return kinds;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += "\n  " + l;
    return s;
}

// Polylines are not listed because dxflib's are compared as one sum.
const char* const kDxflibKinds[] = {"POINT", "LINE",   "ARC",   "CIRCLE", "ELLIPSE", "SPLINE", "INSERT",
                                    "SOLID", "3DFACE", "MTEXT", "TEXT",   "IMAGE",   "HATCH"};
} // namespace

TEST_F(FilingTest, IndependentReadersOpenWhatWeWrite) {
    // mkdtemp writes the final name into this array, so it must be writable.
    char folderTemplate[] = "/tmp/fx-peer-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;

    buildRichDrawing();
    std::vector<std::pair<std::string, OdDbDatabasePtr>> sources = {{"new drawing", db}};
    for (const ForeignFixture& f : foreignFixtures())
        sources.emplace_back(f.name, read(f.bytes));

    std::vector<std::string> files;
    std::map<std::string, std::map<std::string, int>> ours;
    for (auto& source : sources) {
        for (OdDb::DwgVersion v :
             {OdDb::vAC12, OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC21, OdDb::vAC24}) {
            std::string path = folder + "/" + source.first + " " + OdDbDwgFileFormat::versionText(v) + ".dxf";
            std::string bytes = write(source.second, OdDb::kDxf, v);
            // The temporary stream closes at the end of the statement, so the file is complete
            // before a reader opens it.
            std::ofstream(path, std::ios::binary) << bytes;
            files.push_back(path);
            // Counted from the written bytes, not from the source drawing, so all readers are
            // compared on the same file, whatever the version changed.
            ours[path] = entityCounts(read(bytes));
        }
    }

    std::map<std::string, PeerReport> ezdxf = runPeer(
        std::string(FX_SYSTEM_PYTHON) + " " + shellQuoted(FX_SOURCE_DIR "/tests/filing/ezdxf_read.py"),
        files);
    std::map<std::string, PeerReport> dxflib = runPeer(shellQuoted(FX_DXF_PEER_COUNT), files);
    // Checked before the loop, where operator[] would create an empty report for a missing file
    // and its error check would pass.
    ASSERT_EQ(ezdxf.size(), files.size()) << "ezdxf (python3-ezdxf) must be installed";
    ASSERT_EQ(dxflib.size(), files.size()) << "the dxflib reader must be built";

    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(ezdxf[path].errors.empty()) << "ezdxf:" << joined(ezdxf[path].errors);
        EXPECT_EQ(inBlocksOf(ezdxf[path].counts, ours[path]), ours[path]) << "ezdxf's entities";
        EXPECT_TRUE(dxflib[path].errors.empty()) << "dxflib:" << joined(dxflib[path].errors);
        // A kind missing on either side reads as 0 through operator[], so both sides may lack it.
        std::map<std::string, int> kinds = byKind(ours[path]);
        for (const char* kind : kDxflibKinds)
            EXPECT_EQ(dxflib[path].counts[kind], kinds[kind]) << "dxflib's " << kind;
        int polylines = kinds["POLYLINE"] + kinds["LWPOLYLINE"];
        EXPECT_EQ(dxflib[path].counts["POLYLINE|LWPOLYLINE"], polylines) << "dxflib's polylines";
    }
    // Setting the variable to any value keeps the files. They are removed first because rmdir
    // needs an empty folder.
    if (!getenv("FX_KEEP_PEER_FILES")) {
        for (const std::string& path : files)
            std::remove(path.c_str());
        rmdir(folder.c_str());
    }
}
