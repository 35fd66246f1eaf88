// The extension objects the program installs into the SDK: installation, the database extension's
// marked objects, file names, layout notices and block nesting, and the root extension's TrueType
// answers.

#include "CFxDbExtensionImpl.h"
#include "CFxDbRootExtensionImpl.h"
#include "CFxFileData.h"
#include "CFxGeExtension.h"
#include "CFxLayoutManagerReactor.h"
#include "CFxTTFDatabase.h"
#include "DatabaseVariablesFixture.h"
#include "FxDbExtensions.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayoutManager.h"
#include "OdDbSymbolTable.h"
#include "OdFontTypes.h"

#include <string>
#include <vector>

namespace {
// Gives the tests a drawing database from the base fixture, helpers that build blocks and
// references in it, and an extension object of their own. GoogleTest makes a new fixture object
// for each test, so flags or counts set on this extension do not reach the next test.
class DbExtensionsTest : public DatabaseVariablesTest {
protected:
    // Returns the id under which the block table took the new record. The table is opened for
    // write through a temporary pointer that goes at the end of the statement, so the table is
    // free to be opened again by the next call.
    OdDbObjectId addBlock(const char* name) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name));
        return OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    }
    // Makes one nesting edge, from into to block. Nothing here checks for loops, which is what
    // lets the tests build blocks that contain each other or themselves.
    void insert(const OdDbObjectId& into, const OdDbObjectId& block) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(block);
        OdDbBlockTableRecord::cast(into.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(reference);
    }

    // Built directly and not taken from GetFxDbExtension, so these tests work without
    // InitDbExtensions having run.
    CFxDbExtensionImpl extension;
};

// Depends on no other test having left the extensions installed: the first check wants a null
// pointer before InitDbExtensions. UninitDbExtensions must therefore run here as well, or later
// tests would start with the objects still in place.
TEST(DbExtensionsInstall, AllThreeExistOnlyBetweenInitAndUninit) {
    EXPECT_EQ(GetFxDbExtension(), nullptr);
    InitDbExtensions();
    // An assertion and not an expectation, because the counter is read through this pointer a few
    // lines below.
    ASSERT_NE(GetFxDbExtension(), nullptr);
    EXPECT_NE(GetFxGeExtension(), nullptr);
    EXPECT_NE(GetFxDbRootExtension(), nullptr);
    EXPECT_EQ(GetFxDbExtension()->GetCounter(), 0);
    UninitDbExtensions();
    EXPECT_EQ(GetFxDbExtension(), nullptr);
    EXPECT_EQ(GetFxGeExtension(), nullptr);
    EXPECT_EQ(GetFxDbRootExtension(), nullptr);
}

// One mark accounts for one entry. Of a, b, a with a marked, the first a is taken out and the
// later one stays, leaving b, a; a caller that needs every duplicate gone cannot rely on a single
// call.
TEST_F(DbExtensionsTest, MarkedObjectsAreRemovedAndCountedAtTheirFirstOccurrence) {
    const OdDbObjectId a = db->getLayerTableId(), b = db->getBlockTableId();
    db->SetObjectMarked(a, true);

    OdArray<OdDbObjectId> ids;
    ids.push_back(a);
    ids.push_back(b);
    ids.push_back(a);
    // The result is false although an entry was removed, so it must not be read as saying whether
    // the list changed.
    EXPECT_FALSE(extension.RemoveMarkedObjects(db.get(), ids));
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], b);
    EXPECT_EQ(ids[1], a);

    OdArray<OdDbObjectId> pair;
    pair.push_back(a);
    pair.push_back(a);
    // Starting from 4 and not 0 shows that the count is added to what the caller's array holds:
    // the first slot goes to 5, and the second, for the repeated id, keeps its 4.
    int32_t counts[2] = {4, 4};
    EXPECT_FALSE(extension.CountMarkedObjects(db.get(), pair, counts));
    EXPECT_EQ(counts[0], 5);
    EXPECT_EQ(counts[1], 4);
    // The counts array is optional; without one the call still returns false.
    EXPECT_FALSE(extension.CountMarkedObjects(db.get(), pair, nullptr));
}

// A plain OdDbDatabase is not the program's own database class, so the extension has no marks and
// no file record to ask it for. The calls must then change neither the list nor the name.
TEST_F(DbExtensionsTest, ForeignDatabasesAreLeftAlone) {
    OdDbDatabasePtr plain = OdDbDatabase::createObject();
    OdArray<OdDbObjectId> ids;
    ids.push_back(db->getLayerTableId());
    // The mark sits in the program's database that owns the id, while the call below is given the
    // plain one. The entry staying in the list shows that the database passed in decides, not the
    // one the id belongs to.
    db->SetObjectMarked(ids[0], true);
    extension.RemoveMarkedObjects(plain.get(), ids);
    EXPECT_EQ(ids.size(), 1u);
    // A value to be found again afterwards: on a foreign database the name is left untouched,
    // whereas for a program drawing that was never saved it is emptied, as the next test shows.
    OdString name("kept");
    EXPECT_FALSE(extension.GetDatabaseFileName(plain.get(), name));
    EXPECT_EQ(name, OdString("kept"));
    EXPECT_FALSE(extension.GetDatabaseFileName(nullptr, name));
}

// False has two forms for the caller: a drawing without a name clears the string, while a foreign
// or null database leaves it as it was.
TEST_F(DbExtensionsTest, FileNameIsTheDrawingsAndEmptyWhenNeverSaved) {
    OdString name("old");
    EXPECT_FALSE(extension.GetDatabaseFileName(db.get(), name));
    EXPECT_TRUE(name.isEmpty());
    // The name comes from the drawing's file record, so setting it there is enough; no file is
    // written at this path.
    db->GetFileData()->SetFilename(CFxString(QStringLiteral("/d/plan.dwg")));
    EXPECT_TRUE(extension.GetDatabaseFileName(db.get(), name));
    EXPECT_EQ(name, OdString("/d/plan.dwg"));
}

// Both notices append to one string, so a single comparison checks the layout name, the kind of
// notice and their order.
class TraceLayoutReactor : public CFxLayoutManagerReactor {
public:
    void layoutToBeActivated(const OdString& name, const OdDbObjectId&) override {
        trace += "to be " + name.toUtf8();
    }
    void layoutActivated(const OdString& name, const OdDbObjectId&) override {
        trace += "; now " + name.toUtf8();
    }
    std::string trace;
};

// Derives from the SDK's reactor and not from the program's class, yet overrides the same notice.
// Had the extension called through the SDK base class, the flag would turn true.
class OtherLayoutReactor : public OdDbLayoutManagerReactor {
public:
    void layoutActivated(const OdString&, const OdDbObjectId&) override { called = true; }
    bool called = false;
};

TEST_F(DbExtensionsTest, LayoutNoticesReachOnlyTheProgramsReactors) {
    // OdStaticRxObject lets a reference-counted class live on the stack; the extension gets its
    // address and no ownership.
    OdStaticRxObject<TraceLayoutReactor> ours;
    extension.FireLayoutToBeActivated(&ours, OdString("A"), OdDbObjectId());
    extension.FireLayoutActivated(&ours, OdString("A"), OdDbObjectId());
    EXPECT_EQ(ours.trace, "to be A; now A");
    OdStaticRxObject<OtherLayoutReactor> other;
    extension.FireLayoutActivated(&other, OdString("A"), OdDbObjectId());
    // A null reactor must be passed over quietly; the check is that the call returns.
    extension.FireLayoutActivated(nullptr, OdString("A"), OdDbObjectId());
    EXPECT_FALSE(other.called);
}

// The nesting graph is A to B to C and back to A, with D standing alone. A search that did not
// remember where it had been would go round the first three for ever when asked for a name that is
// not among them.
TEST_F(DbExtensionsTest, BlockNestingIsFoundThroughReferencesAndCyclesEnd) {
    const OdDbObjectId a = addBlock("A"), b = addBlock("B"), c = addBlock("C"), d = addBlock("D");
    insert(a, b);
    insert(b, c);
    insert(c, a); // a three-block nesting cycle
    // The block is stored as "A" and asked for as "a", so names are matched without regard to
    // case.
    EXPECT_TRUE(extension.BlockContainsBlock(a, OdString("a")));
    // C lies two levels down, through B, so looking at the direct references of A would not find
    // it.
    EXPECT_TRUE(extension.BlockContainsBlock(a, OdString("c")));
    EXPECT_TRUE(extension.BlockContainsBlock(b, OdString("A")));
    // D exists in the block table, but no reference leads to it. The search has to exhaust the
    // loop and then stop with false.
    EXPECT_FALSE(extension.BlockContainsBlock(a, OdString("D")));
    EXPECT_FALSE(extension.BlockContainsBlock(d, OdString("A")));
    // A null id is an ordinary false, while an id of some other kind of object, the layer table
    // below, raises an error. Callers need to guard against the second case and not the first.
    EXPECT_FALSE(extension.BlockContainsBlock(OdDbObjectId(), OdString("A")));
    EXPECT_EQ(FxErrorOf([&] { extension.BlockContainsBlock(db->getLayerTableId(), OdString("A")); }),
              eNotThatKindOfClass);
    // From here on D holds a reference to itself. No block here is named X, so the true below
    // comes from the direct self-reference; the longer loop through A, B and C did not have this
    // effect when asked for D.
    insert(d, d);
    EXPECT_TRUE(extension.BlockContainsBlock(d, OdString("X"))) << "a block that refers to itself";
}

// Both flags start out false, and the counter goes from 0 to 2 and back to 0. The object needs no
// installation to keep this state.
TEST(DbExtensionState, FlagsAndCounterKeepWhatTheyAreGiven) {
    CFxDbExtensionImpl extension;
    EXPECT_FALSE(extension.GetOptionFlag());
    EXPECT_FALSE(extension.GetSecondFlag());
    extension.SetOptionFlag(true);
    extension.SetSecondFlag(true);
    extension.IncrementCounter();
    extension.IncrementCounter();
    EXPECT_TRUE(extension.GetOptionFlag() && extension.GetSecondFlag());
    EXPECT_EQ(extension.GetCounter(), 2);
    extension.ResetCounter();
    EXPECT_EQ(extension.GetCounter(), 0);
}

// A font database that knows the faces it is given by typeface or file, and records each question.
class FakeFonts : public CFxTTFDatabase {
public:
    // Notes the question before searching, so misses are counted too. The first face in list order
    // that agrees in typeface or file name wins, ignoring case. An empty file name is kept out of
    // the comparison so that it cannot match a face that has no file.
    const CFxTTFStyle* findByDescriptor(const OdTtfDescriptor& descriptor, bool) const override {
        asked.push_back(descriptor.typeface().toUtf8() + "|" + descriptor.fileName().toUtf8());
        for (const CFxTTFStyle& style : faces)
            if (CFxString(descriptor.typeface()).equalNoCase(style.typeface()) ||
                (!descriptor.fileName().isEmpty() &&
                 CFxString(descriptor.fileName()).equalNoCase(style.fileName())))
                return &style;
        return nullptr;
    }
    // The search returns pointers into this vector, so it must not be changed while a caller still
    // holds a result.
    std::vector<CFxTTFStyle> faces;
    // Mutable because the lookup is const. Entries have the form typeface, bar, file name, so a
    // question by typeface alone reads "Nope|".
    mutable std::vector<std::string> asked;
};

// Replaces just the source of fonts; the lookup rules under test are the real ones. A null
// pointer, the default, stands for a program without a font database.
class FakeRootExtension : public CFxDbRootExtensionImpl {
public:
    const CFxTTFDatabase* fontDatabase() const override { return fonts; }
    const CFxTTFDatabase* fonts = nullptr;
};

// The one known face has index 3 in /f/cambria.ttc. Any answer of 0 below is therefore the
// fallback and cannot be mistaken for the face's own index.
TEST(DbRootExtension, CollectionIndexOnlyForTtcFilesFromThatFile) {
    FakeFonts fonts;
    fonts.faces = {CFxTTFStyle(3, CFxString(QStringLiteral("Cambria")),
                               CFxString(QStringLiteral("/f/cambria.ttc")),
                               CFxString(QStringLiteral("Regular")), false, false, true)};
    FakeRootExtension root;
    root.fonts = &fonts;
    const OdTtfDescriptor byFace(OdString("Cambria"), OdString()), unknown(OdString("Nope"), OdString());

    // The typeface would match the known face, but a file that is no .ttc holds a single font, so
    // the answer is 0 without a question.
    EXPECT_EQ(root.GetTtcFontIndex(OdString("/f/cambria.TTF"), byFace), 0);
    EXPECT_TRUE(fonts.asked.empty()) << "a .TTF file is never looked up";
    EXPECT_EQ(root.GetTtcFontIndex(OdString("/f/cambria.ttc"), byFace), 3);
    // Drops the question of the call before, so the list below holds just those of the next one.
    fonts.asked.clear();
    // The typeface alone finds nothing, so a second question adds the path of the file, and that
    // finds the face with index 3.
    EXPECT_EQ(root.GetTtcFontIndex(OdString("/f/cambria.ttc"), unknown), 3);
    EXPECT_EQ(fonts.asked, (std::vector<std::string>{"Nope|", "Nope|/f/cambria.ttc"}));
    // Cambria is found, but in /f/cambria.ttc; its index 3 would mean nothing inside /g/other.ttc,
    // so it is not used.
    EXPECT_EQ(root.GetTtcFontIndex(OdString("/g/other.ttc"), byFace), 0) << "a face of another file";
    // The name consists of the letters ttc without a dot, which makes it no extension.
    EXPECT_EQ(root.GetTtcFontIndex(OdString("ttc"), byFace), 0);
    root.fonts = nullptr;
    EXPECT_EQ(root.GetTtcFontIndex(OdString("/f/cambria.ttc"), byFace), 0);
}

// The known file is called arialf.ttf so that none of the file names asked for below matches it
// directly. A success with an empty typeface can then come from the retry alone, which uses
// "arial" taken from the file name.
TEST(DbRootExtension, ResolveRetriesOnlyWithATypefaceFromAFontFileName) {
    FakeFonts fonts;
    fonts.faces = {CFxTTFStyle(0, CFxString(QStringLiteral("Arial")),
                               CFxString(QStringLiteral("/f/arialf.ttf")), CFxString(QStringLiteral("Bold")),
                               true, false, true)};
    FakeRootExtension root;
    root.fonts = &fonts;
    struct Case {
        const char* typeface;
        const char* fileName;
        bool found;
        size_t questions;
    };
    // The last column tells the paths apart. "arial.ttc" misses as a file and is asked again as
    // typeface arial, giving 2 questions. "ARIAL" without an extension is retried too. A given
    // typeface, the extension .fon or an empty name stops after 1.
    const Case cases[] = {
        {"", "arial.ttc", true, 2},  {"", "ARIAL", true, 2}, {"Nope", "arial.ttf", false, 1},
        {"", "arial.fon", false, 1}, {"", "", false, 1},     {"arial", "", true, 1},
    };
    for (const Case& c : cases) {
        fonts.asked.clear();
        // Filled with values that occur in no answer, so a descriptor left unwritten on success
        // would show.
        OdTtfDescriptor resolved(OdString("x"), OdString("y"), 7);
        OdString styleName;
        const bool found = root.ResolveTtfDescriptor(
            OdTtfDescriptor(OdString(c.typeface), OdString(c.fileName), 7), resolved, styleName);
        EXPECT_EQ(found, c.found) << c.typeface << "|" << c.fileName;
        EXPECT_EQ(fonts.asked.size(), c.questions) << c.typeface << "|" << c.fileName;
        // What the outputs hold after a failed lookup is not laid down here, so callers should not
        // read them.
        if (found) {
            EXPECT_EQ(resolved.typeface(), OdString("Arial"));
            EXPECT_EQ(resolved.fileName(), OdString("/f/arialf.ttf"));
            EXPECT_EQ(resolved.getFlags(), 7u);
            EXPECT_EQ(styleName, OdString("Bold"));
        }
    }
    // Input and output are the same object here. The method has to read what it needs from the
    // input before it writes the result.
    OdTtfDescriptor same(OdString("Arial"), OdString());
    OdString styleName;
    EXPECT_TRUE(root.ResolveTtfDescriptor(same, same, styleName));
    EXPECT_EQ(same.fileName(), OdString("/f/arialf.ttf"));
}
} // namespace

namespace {
// Returns an error code that the extension does not produce by itself in these tests, which shows
// that the validator's own result is handed back to the caller.
class TraceValidator : public OdDbPlotSettingsValidatorEx {
public:
    OdResult setExtendedOption(OdDbPlotSettings*, OdInt32 value) override { return record("option", value); }
    OdResult setExtendedOrigin(OdDbPlotSettings*, double x, double y) override {
        return record("origin", x + y);
    }
    OdResult setExtendedWindow(OdDbPlotSettings*, double a, double b, double c, double d) override {
        return record("window", a + b + c + d);
    }
    OdResult setExtendedValue(OdDbPlotSettings*, OdInt32 value) override { return record("value", value); }
    std::string trace;

private:
    // Reduces the arguments to their sum, so a dropped one shows: origin 1, 2 gives 3 and window
    // 1, 2, 3, 4 gives 10.
    OdResult record(const char* what, double sum) {
        trace += std::string(what) + " " + std::to_string(static_cast<int>(sum)) + ";";
        return eInvalidInput;
    }
};

// A genuine validator that lacks the extended methods, the case between a full match and an
// unrelated object.
class PlainValidator : public OdDbPlotSettingsValidator {};

// Three outcomes are kept apart: an extended validator is called and its result returned, a null
// or unrelated object gives eNotImplementedYet, and a validator without the extended methods
// raises an error.
TEST(DbExtensionPlotValidator, ForwardsOnlyToExtendedValidators) {
    CFxDbExtensionImpl extension;
    OdStaticRxObject<TraceValidator> validator;
    EXPECT_EQ(extension.PlotValidatorSetOption(&validator, nullptr, 2), eInvalidInput);
    extension.PlotValidatorSetOrigin(&validator, nullptr, 1, 2);
    extension.PlotValidatorSetWindow(&validator, nullptr, 1, 2, 3, 4);
    extension.PlotValidatorSetValue(&validator, nullptr, 5);
    EXPECT_EQ(validator.trace, "option 2;origin 3;window 10;value 5;");

    // An object of a class that has nothing to do with plot settings.
    OdStaticRxObject<CFxLayoutManagerReactor> foreign;
    EXPECT_EQ(extension.PlotValidatorSetValue(nullptr, nullptr, 1), eNotImplementedYet);
    EXPECT_EQ(extension.PlotValidatorSetOrigin(&foreign, nullptr, 0, 0), eNotImplementedYet);
    OdStaticRxObject<PlainValidator> plain;
    // The lambda throws the return value away, so the code seen here must arrive as a thrown
    // error, not as a result.
    EXPECT_EQ(FxErrorOf([&] { extension.PlotValidatorSetOption(&plain, nullptr, 1); }), eNotThatKindOfClass);
}
} // namespace

namespace {
// Finds every file where it is named and keeps what it prints.
class XrefCheckingExtension : public CFxDbExtensionImpl {
public:
    std::vector<QString> lines;

protected:
    // Returning the name unchanged resolves each xref without a disk, so the paths in these tests
    // need not exist.
    CFxString findXrefFile(const CFxString& name, OdDbDatabase*) override { return name; }
    void printLine(const CFxString& text) override { lines.push_back(text.toQString()); }
};

class XrefCycleTest : public DbExtensionsTest {
protected:
    // Sets the name in both places that hold one, the database and its file record, so that they
    // agree. The caller must keep the returned pointer for as long as the drawing is needed.
    CFxDatabaseImplPtr drawing(const char* fileName) {
        CFxDatabaseImplPtr made = newDatabase();
        made->setFilename(OdString(fileName));
        made->GetFileData()->SetFilename(CFxString(QString::fromUtf8(fileName)));
        return made;
    }
    // Attaches the drawing to host as the xref block name.
    OdDbObjectId attach(OdDbDatabase* host, const char* name, OdDbDatabase* xref) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name));
        // The path and the database pointer describe the same drawing: the path is read from the
        // database that is set on the next line.
        block->setPathName(xref->getFilename());
        block->setXrefDatabase(xref);
        return OdDbSymbolTable::cast(host->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    }
    bool check(OdDbDatabase* host, const OdDbObjectId& block) {
        // The temporary pointers last until the whole statement ends, so the block record stays
        // open while the check runs.
        return checker.HasCircularXref(host, OdDbBlockTableRecord::cast(block.safeOpenObject().get()));
    }

    XrefCheckingExtension checker;
};

// The host attaches a as XA, a attaches b, and b attaches a again. Following XA thus leads back to
// a after two steps. The one line expected names XA, the block that was asked about, and not XA2,
// where the loop closes.
TEST_F(XrefCycleTest, AnXrefThatRefersBackThroughTwoLevelsIsReportedOnce) {
    db->setFilename(OdString("/d/host.dwg"));
    CFxDatabaseImplPtr a = drawing("/d/a.dwg"), b = drawing("/d/b.dwg");
    const OdDbObjectId xa = attach(db.get(), "XA", a.get());
    attach(a.get(), "XB", b.get());
    // This id is kept because it is the link that closes the loop and has to be cut at the end.
    const OdDbObjectId back = attach(b.get(), "XA2", a.get());
    EXPECT_TRUE(check(db.get(), xa));
    EXPECT_EQ(checker.lines,
              std::vector<QString>{QStringLiteral("Error: Xref \"XA\" contains circular reference")});
    // Break the cycles before the drawings go.
    OdDbBlockTableRecord::cast(back.safeOpenObject(OdDb::kForWrite))->setXrefDatabase(nullptr);
}

// The path runs from the host to a, b and c and then back to b. The loop lies below a and does not
// return to it, so XA is not reported, yet the search must still come to an end.
TEST_F(XrefCycleTest, CyclesThatMissTheXrefAndBlocksOutsideTheGraphAreNotReported) {
    db->setFilename(OdString("/d/host.dwg"));
    CFxDatabaseImplPtr a = drawing("/d/a.dwg"), b = drawing("/d/b.dwg"), c = drawing("/d/c.dwg");
    const OdDbObjectId xa = attach(db.get(), "XA", a.get());
    attach(a.get(), "XB", b.get());
    attach(b.get(), "XC", c.get());
    const OdDbObjectId back = attach(c.get(), "XB2", b.get()); // b and c refer to each other
    EXPECT_FALSE(check(db.get(), xa));
    // A block without an xref database is no node of the graph and gives false.
    EXPECT_FALSE(check(db.get(), addBlock("PLAIN")));
    EXPECT_TRUE(checker.lines.empty());
    OdDbBlockTableRecord::cast(back.safeOpenObject(OdDb::kForWrite))->setXrefDatabase(nullptr);
}
} // namespace
