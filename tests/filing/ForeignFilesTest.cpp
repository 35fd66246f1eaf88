// Drawings as other programs write them: what they leave out or get wrong must not make a save
// lose or damage anything.
#include "FilingFixture.h"
#include "ForeignFixtures.h"

#include "OdDbAuditInfo.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbFileAccess.h"
#include "OdDbFileWriter.h"
#include "OdDbGroupStream.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdDbProxyEntity.h"
#include "OdDbText.h"
#include "OdRxClass.h"

#include <functional>
#include <map>
#include <sstream>

namespace {
std::string replacedAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

class RecordingAudit : public OdDbAuditInfo {
public:
    void printError(const OdString& name, const OdString& value, const OdString& validation,
                    const OdString& fix) override {
        lines +=
            (name + OdString(": ") + value + OdString(" ") + validation + OdString(" -> ") + fix).toUtf8();
        lines += "\n";
    }
    std::string lines;
};

// Live records of a table by upper-case name, with their count.
std::map<std::string, int> recordNames(const OdDbObjectId& tableId) {
    std::map<std::string, int> names;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.safeOpenObject());
    for (const OdDbObjectId& id : table->recordIds()) {
        OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(id.openObject());
        if (rec && !rec->isErased())
            ++names[rec->getName().upper().toUtf8()];
    }
    return names;
}
} // namespace

// Entities without owner and BLOCKs with a wrong owner stay in their spaces and blocks through a
// save and a reopen; no record gets a twin of its name.
TEST_F(FilingTest, LooseOwnersSurviveSaveAndReopen) {
    for (const char* version : {"AC1015", "AC1021"}) {
        SCOPED_TRACE(version);
        OdDbDatabasePtr first = read(replacedAll(dxf(kLooseOwners), "VERSION", version));
        OdDb::DwgVersion v = first->originalFileVersion();
        OdDbDatabasePtr again = read(write(first, OdDb::kDxf, v));
        for (OdDbDatabase* d : {first.get(), again.get()}) {
            for (const auto& name : recordNames(d->getBlockTableId()))
                EXPECT_EQ(name.second, 1) << name.first;
            auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
            ASSERT_EQ(model->entityIds().size(), 3u);
            EXPECT_TRUE(OdDbLine::cast(model->entityIds()[0].openObject()));
            for (int i : {1, 2}) {
                auto insert = open<OdDbBlockReference>(model->entityIds()[i]);
                auto block = open<OdDbBlockTableRecord>(insert->blockTableRecord());
                ASSERT_EQ(block->entityIds().size(), 1u) << block->getName().toUtf8();
                EXPECT_TRUE(OdDbLine::cast(block->entityIds()[0].openObject()));
            }
        }
    }
}

// "WALLS" and "walls" are one name: the first keeps it, the second is renamed and keeps its own
// properties; the entities that name either are on the first. A recovery reports the renaming.
TEST_F(FilingTest, RecordNamesDifferingOnlyInCaseAreKeptApart) {
    std::string file = dxf(kCaseTwinLayers);
    RecordingAudit audit;
    OdDbDatabasePtr recovered = recover(file, &audit);
    EXPECT_NE(audit.lines.find("walls_2"), std::string::npos) << audit.lines;
    OdDbDatabasePtr plain = read(file);
    for (OdDbDatabase* d : {plain.get(), recovered.get()}) {
        OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(d->getLayerTableId().safeOpenObject());
        auto first = open<OdDbLayerTableRecord>(layers->getAt(OdString("Walls")));
        auto second = open<OdDbLayerTableRecord>(layers->getAt(OdString("walls_2")));
        EXPECT_EQ(first->getName(), OdString("WALLS"));
        EXPECT_EQ(first->colorIndex(), 1);
        EXPECT_EQ(second->colorIndex(), 2);
        auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
        EXPECT_EQ(open<OdDbLine>(model->entityIds()[0])->layerId(), first->objectId());
        OdDbDatabasePtr again = read(write(d, OdDb::kDxf, OdDb::vAC15));
        EXPECT_EQ(recordNames(again->getLayerTableId())["WALLS_2"], 1);
        EXPECT_EQ(recordNames(again->getLayerTableId())["WALLS"], 1);
    }
}

// Blocks "DOOR" and "door": the second record is renamed, and each BLOCK still fills the record
// its 330 names, by the name the file gave that record.
TEST_F(FilingTest, BlocksDifferingOnlyInCaseKeepTheirEntities) {
    const std::string block = "0 BLOCK\n5 H1\n330 R\n100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 NAME\n70 0\n"
                              "10 0\n20 0\n30 0\n3 NAME\n1 \n";
    const std::string line =
        "0 LINE\n5 H\n330 R\n100 AcDbEntity\n8 0\n100 AcDbLine\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n";
    auto with = [](std::string s, const std::string& handle, const std::string& owner,
                   const std::string& name) {
        s = replacedAll(s, "5 H1", "5 " + handle);
        s = replacedAll(s, "5 H\n", "5 " + handle + "\n");
        s = replacedAll(s, "330 R", "330 " + owner);
        return replacedAll(s, "NAME", name);
    };
    std::string file =
        dxf("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n0 ENDSEC\n0 SECTION\n2 TABLES\n"
            "0 TABLE\n2 BLOCK_RECORD\n5 1\n100 AcDbSymbolTable\n70 2\n"
            "0 BLOCK_RECORD\n5 30\n330 1\n100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 DOOR\n"
            "0 BLOCK_RECORD\n5 40\n330 1\n100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 door\n"
            "0 ENDTAB\n0 ENDSEC\n0 SECTION\n2 BLOCKS\n" +
            with(block, "31", "30", "DOOR") + with(line, "32", "30", "") + "0 ENDBLK\n5 33\n330 30\n" +
            with(block, "41", "40", "door") + with(line, "42", "40", "") + with(line, "43", "40", "") +
            "0 ENDBLK\n5 44\n330 40\n0 ENDSEC\n0 EOF\n");
    OdDbDatabasePtr d = read(file);
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(d->getBlockTableId().safeOpenObject());
    EXPECT_EQ(open<OdDbBlockTableRecord>(blocks->getAt(OdString("DOOR")))->entityIds().size(), 1u);
    EXPECT_EQ(open<OdDbBlockTableRecord>(blocks->getAt(OdString("door_2")))->entityIds().size(), 2u);
}

namespace {

int countOf(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}
} // namespace

// Layouts keep their names and blocks; no layout is invented; the page set-up and the reactor
// lists are written back, the page set-up before the layout.
TEST_F(FilingTest, StandardLayoutsKeepNameBlockAndPageSetup) {
    RecordingAudit audit;
    OdDbDatabasePtr d = recover(dxf(kStandardLayouts), &audit);
    EXPECT_EQ(audit.lines.find("Layout"), std::string::npos) << audit.lines;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "read" : "written and read again");
        auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
        auto paper = open<OdDbBlockTableRecord>(d->getPaperSpaceId());
        auto modelLayout = open<OdDbLayout>(model->getLayoutId());
        auto paperLayout = open<OdDbLayout>(paper->getLayoutId());
        EXPECT_EQ(modelLayout->getLayoutName(), OdString("Model"));
        EXPECT_EQ(modelLayout->getBlockTableRecordId(), model->objectId());
        EXPECT_EQ(paperLayout->getLayoutName(), OdString("Sheet A"));
        EXPECT_EQ(paperLayout->getBlockTableRecordId(), paper->objectId());
        EXPECT_EQ(paperLayout->getPlotCfgName(), OdString("My plotter.pc3"));
        auto layouts = open<OdDbDictionary>(d->getLayoutDictionaryId());
        EXPECT_EQ(layouts->numEntries(), 2u) << "no layout is invented";

        std::string out = write(d, OdDb::kDxf, OdDb::vAC15);
        EXPECT_EQ(countOf(out, "\nLAYOUT\n"), 2);
        size_t settings = out.find("AcDbPlotSettings\n  1\n\n"),
               layout = out.find("AcDbLayout\n  1\nModel\n");
        EXPECT_LT(settings, layout) << "page set-up first, then the layout";
        EXPECT_NE(out.find("102\n{ACAD_XDICTIONARY\n360\n50\n102\n}\n"), std::string::npos);
        EXPECT_EQ(countOf(out, "102\n{ACAD_REACTORS\n330\n1A\n102\n}\n"), 2);
        d = read(out);
    }
}

// A second layout of paper space is removed and reported: a block shows as one tab.
TEST_F(FilingTest, ABlockKeepsOneLayout) {
    std::string file = dxf(kStandardLayouts);
    const std::string twin =
        dxf("0 LAYOUT\n5 60\n330 1A\n100 AcDbPlotSettings\n1 \n100 AcDbLayout\n1 Sheet B\n"
            "71 2\n330 1B\n");
    file.insert(file.find("0\nDICTIONARY\n5\n50\n"), twin);
    file.replace(file.find("3\nSheet A\n350\n1E\n"), 17, "3\nSheet A\n350\n1E\n3\nSheet B\n350\n60\n");
    RecordingAudit audit;
    OdDbDatabasePtr d = recover(file, &audit);
    EXPECT_NE(audit.lines.find("Layout Sheet B: Block shared with layout Sheet A"), std::string::npos)
        << audit.lines;
    auto layouts = open<OdDbDictionary>(d->getLayoutDictionaryId());
    EXPECT_EQ(layouts->numEntries(), 2u);
    EXPECT_FALSE(layouts->has(OdString("Sheet B")));
    auto paper = open<OdDbBlockTableRecord>(d->getPaperSpaceId());
    EXPECT_EQ(open<OdDbLayout>(paper->getLayoutId())->getLayoutName(), OdString("Sheet A"));
}

// Sections this program does not read are stepped over; the preview image becomes the thumbnail.
TEST_F(FilingTest, UnknownSectionsAreSkippedAndThePreviewKept) {
    std::string file = dxf(kOtherSections);
    OdDbDatabasePtr d = read(file);
    EXPECT_EQ(open<OdDbBlockTableRecord>(d->getModelSpaceId())->entityIds().size(), 1u);
    const OdBinaryData& thumb = d->thumbnailBitmap();
    ASSERT_EQ(thumb.size(), 4u);
    EXPECT_EQ(thumb[0], 0x42);
    EXPECT_EQ(thumb[3], 0x02);
}

// Header variables outside any section are damage (but right after the header, where an older
// writer puts them): a plain read refuses the file with the place, a recovery opens it.
TEST_F(FilingTest, HeaderVariablesOutsideASectionAreRefusedButRecovered) {
    const std::string file = dxf("0 SECTION\n2 ENTITIES\n0 LINE\n8 0\n0 ENDSEC\n9 $ACADVER\n1 AC1015\n0 EOF\n");
    OdFlatMemStreamPtr in = OdFlatMemStream::createNew(const_cast<char*>(file.data()), file.size());
    try {
        services.readFile(in.get());
        ADD_FAILURE() << "read";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidDxfCode);
        EXPECT_NE(e.description().toUtf8().find("Group 9 outside an object at line 12"), std::string::npos)
            << e.description().toUtf8();
    }
    RecordingAudit audit;
    OdDbDatabasePtr d = recover(file, &audit);
    EXPECT_GT(audit.numErrors(), 0);
    EXPECT_EQ(open<OdDbBlockTableRecord>(d->getModelSpaceId())->entityIds().size(), 1u);
}

// Texts of files before version 2007 are in the code page the header names, and are written
// back in the code page the drawing declares.
TEST_F(FilingTest, OlderFilesReadAndWriteTheirCodePage) {
    const struct {
        const char* codePage;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"ANSI_1251", "\xD1\xF2\xE5\xED\xE0", u"Стена"},
        {"ANSI_932", "\x95\x5C\x8E\xA6", u"表示"},
        {"ANSI_936", "\xC7\xBD", u"墙"},
        {"ANSI_1252", "Caf\xE9 \x80", u"Café €"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        std::string file =
            dxf(std::string("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n9 $DWGCODEPAGE\n3 ") + c.codePage +
                "\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n0 TEXT\n8 0\n10 0\n20 0\n30 0\n40 1\n1 " + c.bytes +
                "\n0 ENDSEC\n0 EOF\n");
        OdDbDatabasePtr d = read(file);
        auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
        ASSERT_EQ(model->entityIds().size(), 1u);
        OdString expected(c.text.c_str(), static_cast<int>(c.text.size()));
        EXPECT_EQ(open<OdDbText>(model->entityIds()[0])->textString(), expected);
        std::string out = write(d, OdDb::kDxf, OdDb::vAC15);
        EXPECT_NE(out.find(std::string("$DWGCODEPAGE\n  3\n") + c.codePage), std::string::npos);
        EXPECT_NE(out.find("\n" + c.bytes + "\n"), std::string::npos) << "the text in the code page";
    }
}

// Every object we write carries the subclass markers of its class in their standard order, which
// strict readers check before they read anything.
TEST_F(FilingTest, EveryObjectCarriesItsStandardMarkers) {
    buildRichDrawing();
    const std::map<std::string, std::vector<std::string>> expected = {
        {"LINE", {"AcDbEntity", "AcDbLine"}},
        {"TEXT", {"AcDbEntity", "AcDbText", "AcDbText"}},
        {"INSERT", {"AcDbEntity", "AcDbBlockReference"}},
        {"IMAGE", {"AcDbEntity", "AcDbRasterImage"}},
        {"OLE2FRAME", {"AcDbEntity", "AcDbOle2Frame"}},
        {"VIEWPORT", {"AcDbEntity", "AcDbViewport"}},
        {"BLOCK", {"AcDbEntity", "AcDbBlockBegin"}},
        {"ENDBLK", {"AcDbEntity", "AcDbBlockEnd"}},
        {"LAYER", {"AcDbSymbolTableRecord", "AcDbLayerTableRecord"}},
        {"LTYPE", {"AcDbSymbolTableRecord", "AcDbLinetypeTableRecord"}},
        {"STYLE", {"AcDbSymbolTableRecord", "AcDbTextStyleTableRecord"}},
        {"VIEW", {"AcDbSymbolTableRecord", "AcDbViewTableRecord"}},
        {"UCS", {"AcDbSymbolTableRecord", "AcDbUCSTableRecord"}},
        {"VPORT", {"AcDbSymbolTableRecord", "AcDbViewportTableRecord"}},
        {"APPID", {"AcDbSymbolTableRecord", "AcDbRegAppTableRecord"}},
        {"DIMSTYLE", {"AcDbSymbolTableRecord", "AcDbDimStyleTableRecord"}},
        {"BLOCK_RECORD", {"AcDbSymbolTableRecord", "AcDbBlockTableRecord"}},
        {"DICTIONARY", {"AcDbDictionary"}},
        {"LAYOUT", {"AcDbPlotSettings", "AcDbLayout"}},
        {"GROUP", {"AcDbGroup"}},
        {"IMAGEDEF", {"AcDbRasterImageDef"}},
        {"TABLESTYLE", {"AcDbTableStyle"}},
    };
    for (OdDb::DwgVersion v : {OdDb::vAC15, OdDb::vAC24}) {
        std::string out = write(db, OdDb::kDxf, v);
        OdDbGroupReader reader(out.data(), out.size(), OdDbGroupReader::kText);
        std::map<std::string, int> seen;
        std::string kind, table;
        std::vector<std::string> markers;
        auto check = [&] {
            if (kind == "TABLE") {
                std::vector<std::string> want = {"AcDbSymbolTable"};
                if (table == "DIMSTYLE")
                    want.push_back("AcDbDimStyleTable");
                EXPECT_EQ(markers, want) << "TABLE " << table;
            } else if (expected.count(kind)) {
                ++seen[kind];
                EXPECT_EQ(markers, expected.at(kind)) << kind;
            }
            markers.clear();
        };
        OdDbDxfGroup g;
        while (reader.next(g)) {
            if (g.code == 0) {
                check();
                kind = g.text.toUtf8();
                table.clear();
            } else if (g.code == 2 && kind == "TABLE" && table.empty()) {
                table = g.text.toUtf8();
            } else if (g.code == 100) {
                markers.push_back(g.text.toUtf8());
            }
        }
        EXPECT_EQ(seen.size(), expected.size()) << "every kind is in the drawing";
    }
}

namespace {
// A drawing of the given tables and blocks whose model space holds a reference to each name.
std::string withReferences(const std::string& tables, const std::string& blocks,
                           const std::vector<std::string>& names) {
    std::string inserts;
    int handle = 0x80;
    for (const std::string& name : names) {
        std::ostringstream h;
        h << std::hex << std::uppercase << handle++;
        inserts += "0 INSERT\n5 " + h.str() + "\n100 AcDbEntity\n8 0\n100 AcDbBlockReference\n2 " + name +
                   "\n10 0\n20 0\n30 0\n";
    }
    return dxf("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n0 ENDSEC\n0 SECTION\n2 TABLES\n" + tables +
               "0 ENDSEC\n0 SECTION\n2 BLOCKS\n" + blocks + "0 ENDSEC\n0 SECTION\n2 ENTITIES\n" + inserts +
               "0 ENDSEC\n0 EOF\n");
}

std::string blockSection(const std::string& handle, const std::string& owner, const std::string& name,
                         int lines) {
    std::string s = "0 BLOCK\n5 " + handle + "1\n" + (owner.empty() ? "" : "330 " + owner + "\n") +
                    "100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 " + name + "\n70 0\n10 0\n20 0\n30 0\n3 " +
                    name + "\n1 \n";
    for (int i = 0; i < lines; ++i)
        s += "0 LINE\n5 " + handle + std::to_string(i + 2) +
             "\n100 AcDbEntity\n8 0\n100 AcDbLine\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n";
    return s + "0 ENDBLK\n5 " + handle + "F\n100 AcDbEntity\n8 0\n100 AcDbBlockEnd\n";
}

const std::string kBlockRecords = "0 TABLE\n2 BLOCK_RECORD\n5 1\n100 AcDbSymbolTable\n70 2\n";
std::string blockRecord(const std::string& handle, const std::string& name) {
    return "0 BLOCK_RECORD\n5 " + handle +
           "\n330 1\n100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 " + name + "\n";
}
} // namespace

// When the reader renames a twin in letter case or a duplicate block record, the references and
// the BLOCK sections that name it keep pointing at the record that holds the geometry, also
// after a save and a reopen, and a recovery reports the renaming.
TEST_F(FilingTest, ReferencesToRenamedBlocksKeepTheirGeometry) {
    // The references, in model space's order: the name each gives and the lines of its block.
    typedef std::vector<std::pair<std::string, size_t>> References;
    auto names = [](const References& refs) {
        std::vector<std::string> n;
        for (const auto& r : refs)
            n.push_back(r.first);
        return n;
    };
    struct Case {
        const char* name;
        std::string tables, blocks;
        References references;
    };
    const References twins = {{"Door", 1}, {"DOOR", 2}};
    const std::vector<Case> cases = {
        {"case twins", kBlockRecords + blockRecord("30", "Door") + blockRecord("40", "DOOR") + "0 ENDTAB\n",
         blockSection("3", "", "Door", 1) + blockSection("4", "", "DOOR", 2), twins},
        {"duplicate records",
         kBlockRecords + blockRecord("30", "DOOR") + blockRecord("40", "DOOR") + "0 ENDTAB\n",
         blockSection("4", "40", "DOOR", 2),
         {{"DOOR", 2}}},
        {"case twins without block records", "",
         blockSection("3", "", "Door", 1) + blockSection("4", "", "DOOR", 2), twins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = withReferences(c.tables, c.blocks, names(c.references));
        RecordingAudit audit;
        OdDbDatabasePtr recovered = recover(file, &audit);
        ASSERT_TRUE(recovered);
        EXPECT_NE(audit.lines.find("Renamed DOOR_2"), std::string::npos) << audit.lines;
        OdDbDatabasePtr plain = read(file);
        for (OdDbDatabasePtr d : {plain, recovered, read(write(plain, OdDb::kDxf, OdDb::vAC15))}) {
            auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
            ASSERT_EQ(model->entityIds().size(), c.references.size());
            for (size_t i = 0; i < c.references.size(); ++i) {
                auto ref = open<OdDbBlockReference>(model->entityIds()[i]);
                auto block = open<OdDbBlockTableRecord>(ref->blockTableRecord());
                EXPECT_EQ(block->entityIds().size(), c.references[i].second)
                    << c.references[i].first << " -> " << block->getName().toUtf8();
            }
        }
    }
}

// Control characters in names are replaced on reading: an unknown entity type "ENDSEC" with a
// NUL, a layer name with a control character (and the line that names it). Texts may hold any
// character, a NUL too: drawing files carry them escaped and give them back; a binary DXF file,
// which cannot, refuses to be written rather than cut the text.
TEST_F(FilingTest, ControlCharactersInNamesAndTexts) {
    std::string file =
        dxf("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n"
            "0 ENDSEC@\n5 50\n100 AcDbEntity\n8 0\n"
            "0 LINE\n5 51\n100 AcDbEntity\n8 WA#LLS\n100 AcDbLine\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n"
            "0 TEXT\n5 52\n100 AcDbEntity\n8 0\n100 AcDbText\n10 0\n20 0\n30 0\n40 1\n1 A^@B\n"
            "100 AcDbText\n0 ENDSEC\n0 EOF\n");
    file.replace(file.find('@'), 1, std::string(1, '\0'));
    file.replace(file.find('#'), 1, "\x01");
    RecordingAudit audit;
    ASSERT_TRUE(recover(file, &audit));
    EXPECT_NE(audit.lines.find("ENDSEC_"), std::string::npos) << audit.lines;
    OdDbDatabasePtr first = read(file);
    const std::string dwg = write(first, OdDb::kDwg);
    for (OdDbDatabasePtr d : {first, read(dwg), read(write(first, OdDb::kDxf))}) {
        auto proxy = open<OdDbProxyEntity>(d->getOdDbObjectId(OdDbHandle("50")));
        EXPECT_EQ(proxy->originalDxfName(), OdString("ENDSEC_"));
        EXPECT_EQ(open<OdDbLine>(d->getOdDbObjectId(OdDbHandle("51")))->layer(), OdString("WA_LLS"));
        EXPECT_EQ(open<OdDbText>(d->getOdDbObjectId(OdDbHandle("52")))->textString(),
                  OdString(std::u16string(u"A\0B", 3)));
        EXPECT_EQ(recordNames(d->getLayerTableId()).count("WA_LLS"), 1u);
    }
    try {
        write(first, OdDb::kDxb);
        ADD_FAILURE() << "a binary DXF file cannot hold the NUL of the text";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidInput);
    }
}

// The check a drawing file passes before it is handed out: the reader must take each group of a
// section as exactly what was written.
TEST(DrawingFileCheck, StreamsThatReadOtherwiseAreCaught) {
    auto stream = [](const std::function<void(OdDbGroupWriter&)>& fill, bool escape) {
        OdDbGroupWriter w(OdDbGroupWriter::kBinary);
        w.setEscapeControls(escape);
        fill(w);
        return w.buffer();
    };
    auto texts = [](OdDbGroupWriter& w) {
        w.writeString(0, OdString("LINE"));
        w.writeString(1, OdString(u"caret ^ and \u0007 bell"));
        w.writeDouble(10, 1.5);
    };
    EXPECT_TRUE(OdDbFileWriter::readsBack(stream(texts, true), true, CP_ANSI_1252));
    EXPECT_FALSE(OdDbFileWriter::readsBack(stream(texts, false), true, CP_ANSI_1252)) << "unescaped caret";
    std::string cut = stream(texts, true);
    EXPECT_FALSE(OdDbFileWriter::readsBack(cut.substr(0, cut.size() - 3), true, CP_ANSI_1252));
    // A flag byte of 2 (the writer never puts one: it reads back as 1) in the middle of a longer
    // stream.
    auto flags = [&](OdDbGroupWriter& w) {
        texts(w);
        w.writeInt(290, 1);
        for (int i = 0; i < 1000; ++i)
            w.writeDouble(40, i);
    };
    std::string flagged = stream(flags, true);
    const size_t flagByte = stream(texts, true).size() + 2; // after the group's 2-byte code
    ASSERT_EQ(flagged[flagByte], '\1');
    flagged[flagByte] = '\2';
    EXPECT_FALSE(OdDbFileWriter::readsBack(flagged, true, CP_ANSI_1252)) << "a flag of 2";
}

// A table given twice: the records of the second join the first, so that a save keeps them.
TEST_F(FilingTest, RecordsOfATableGivenTwiceAreKept) {
    auto table = [](const std::string& handle, const std::string& layer) {
        return "0 TABLE\n2 LAYER\n5 " + handle + "\n100 AcDbSymbolTable\n70 1\n0 LAYER\n5 " + handle +
               "1\n100 AcDbSymbolTableRecord\n100 AcDbLayerTableRecord\n2 " + layer +
               "\n70 0\n62 3\n0 ENDTAB\n";
    };
    const std::string file =
        dxf("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n0 ENDSEC\n0 SECTION\n2 TABLES\n" +
            table("2", "WALLS") + table("3", "DOORS") + "0 ENDSEC\n0 EOF\n");
    OdDbDatabasePtr first = read(file);
    for (OdDbDatabasePtr d : {first, read(write(first, OdDb::kDxf)), read(write(first, OdDb::kDwg))}) {
        std::map<std::string, int> layers = recordNames(d->getLayerTableId());
        EXPECT_EQ(layers["WALLS"], 1);
        EXPECT_EQ(layers["DOORS"], 1);
    }
}

namespace {
// The live objects of a drawing by handle, with their classes.
std::map<std::string, std::string> liveObjects(OdDbDatabase* d) {
    std::map<std::string, std::string> live;
    for (const OdDbObjectId& id : OdDbFileAccess::allObjects(d))
        if (OdDbObjectPtr object = id.openObject())
            live[id.getHandle().ascii().toUtf8()] = object->isA()->name().toUtf8();
    return live;
}
} // namespace

// Every object a read keeps, strict or recovering, is written as text and as a drawing file and
// read back under its handle: the foreign drawings, and BLOCK sections whose begin and end fill
// no block of their own (a section without name or record, one given twice for a block, cut short
// by damage). A second section of a block's name adds its entities and extended data to the first.
TEST_F(FilingTest, EveryObjectReadIsWrittenBack) {
    const std::string tables = kBlockRecords + blockRecord("30", "DOOR") + "0 ENDTAB\n";
    std::string extended = blockSection("4", "30", "DOOR", 2);
    extended.insert(extended.find("1 \n") + 3, "1001 FXAPP\n1000 second\n");
    std::vector<ForeignFixture> files = foreignFixtures();
    files.push_back(
        {"a block given twice",
         withReferences(tables, blockSection("3", "30", "DOOR", 1) + blockSection("4", "30", "DOOR", 2),
                        {"DOOR"})});
    const std::string twice = withReferences(tables, blockSection("3", "30", "DOOR", 1) + extended, {"DOOR"});
    files.push_back({"a block given twice, with extended data the second time", twice});
    files.push_back({"a block of no name", withReferences(tables, blockSection("3", "", "", 1), {})});
    const std::string cut = withReferences(tables, blockSection("3", "30", "DOOR", 1), {});
    files.push_back({"damage after a block's start", cut.substr(0, cut.find("0\nLINE")) + "\1\n"});
    for (const ForeignFixture& file : files) {
        SCOPED_TRACE(file.name);
        RecordingAudit audit;
        std::vector<OdDbDatabasePtr> reads = {recover(file.bytes, &audit)};
        try {
            reads.push_back(services.readFile(
                OdFlatMemStream::createNew(const_cast<char*>(file.bytes.data()), file.bytes.size()).get()));
        } catch (const OdError&) {
            // a damaged file is read by the recovery only
        }
        for (OdDbDatabasePtr d : reads) {
            ASSERT_TRUE(d);
            const std::map<std::string, std::string> live = liveObjects(d);
            for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
                const std::map<std::string, std::string> again = liveObjects(read(write(d, type)));
                for (const auto& object : live) {
                    const auto found = again.find(object.first);
                    EXPECT_TRUE(found != again.end() && found->second == object.second)
                        << object.second << " " << object.first
                        << (type == OdDb::kDxf ? " (text)" : " (drawing file)");
                }
            }
        }
    }
    OdDbDatabasePtr first = read(twice);
    for (OdDbDatabasePtr d : {first, read(write(first, OdDb::kDxf)), read(write(first, OdDb::kDwg))}) {
        OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(d->getBlockTableId().safeOpenObject());
        auto door = open<OdDbBlockTableRecord>(blocks->getAt(OdString("DOOR")));
        EXPECT_EQ(door->entityIds().size(), 3u);
        EXPECT_EQ(door->blockBeginId().getHandle(), OdDbHandle("31"));
        OdResBufPtr xdata = door->openBlockBegin()->xData(OdString("FXAPP"));
        ASSERT_TRUE(xdata && xdata->next());
        EXPECT_EQ(xdata->next()->getString(), OdString("second"));
    }
}
