// SHEET_CONTROL of the Merrion module, loaded from the program folder, on a drawing of the SDK:
// the command behind the sheet tabs.

#include "OdDbBlockTableRecord.h"
#include "OdDbCommandContext.h"
#include "OdDbDictionary.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbObjectIterator.h"
#include "OdDbSymbolTable.h"
#include "OdEdCommandStack.h"
#include "OdEdUserIO.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// Answers the command's requests from the words of a line.
class WordsIO : public OdEdUserIO {
public:
    // Both do nothing because the object is a member of SheetContext and lives as long as it does;
    // a smart pointer to it must not end its life.
    void addRef() override {}
    void release() override {}
    OdString getString(const OdString&, int, const OdString&, const OdString&, OdEdInputTracker*) override {
        // A command that asks for more words than the test gave gets an exception here, so it ends
        // instead of waiting. The prompt and the other arguments are ignored: words go out
        // strictly in the order they were queued.
        if (words.empty())
            throw OdError(eInvalidInput);
        OdString word = words.front();
        words.pop_front();
        return word;
    }
    std::deque<OdString> words;
};

// Gives the command the two things it works with: the drawing, which the fixture owns and sets in
// SetUp, and the word queue that stands in for the user.
class SheetContext : public OdDbCommandContext {
public:
    OdRxObject* baseDatabase() override { return db; }
    OdEdUserIO* userIO() override { return &io; }
    OdDbDatabase* db = nullptr;
    WordsIO io;
};

// Kept at file scope because the C function that fills it cannot reach the fixture. SetUp empties
// it, so each test sees its own lines alone.
std::vector<std::string> printed;

} // namespace

// The program's printing entry, which the module calls when it is there.
extern "C" void FxModulePrintLine(const OdString& text) {
    printed.push_back(text.toUtf8());
}

namespace {

class SheetControl : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to be known before loadModule is called with the bare module name.
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        odInitialize(nullptr);
        ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString("Merrion"), false).isNull());
        command = odedRegCmds()->lookupCmd(OdString("SHEET_CONTROL"));
        ASSERT_FALSE(command.isNull());
        db = services.createDatabase();
        context.db = db.get();
        printed.clear();
    }
    void TearDown() override {
        // The command is let go before its module is unloaded, since its code lies in that module,
        // and the drawing before the library is shut down.
        command.release();
        db.release();
        odrxDynamicLinker()->unloadModule(OdString("Merrion"));
        odUninitialize();
        OdRxSystemServices::setModuleFolders({});
    }

    // Runs the command with the words as its answers.
    void Run(std::initializer_list<const char*> words) {
        for (const char* word : words)
            context.io.words.push_back(OdString(word));
        command->execute(&context);
        // Drops words the command did not ask for, for instance after it refused the first one;
        // otherwise they would answer the next command.
        context.io.words.clear();
    }

    // The sheets as "name" in tab order, after "Model".
    std::string Tabs() {
        // Keyed by tab order, so the names come out sorted however the dictionary iterates. Two
        // layouts with the same order would overwrite each other and show up as a missing name in
        // the result.
        std::map<int, std::string> byOrder;
        OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().safeOpenObject());
        for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
            OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
            byOrder[layout->getTabOrder()] = layout->getLayoutName().toUtf8();
            EXPECT_EQ(it->name(), layout->getLayoutName()) << "dictionary key";
        }
        std::string text;
        for (const auto& entry : byOrder)
            text += (text.empty() ? "" : " ") + entry.second;
        return text;
    }

    // Looks the layout up anew on each call, so a test can compare the blocks before and after a
    // command.
    OdDbObjectId BlockOf(const char* name) {
        OdDbLayoutPtr layout = OdDbLayout::cast(db->findLayoutNamed(OdString(name)).safeOpenObject());
        return layout->getBlockTableRecordId();
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    OdStaticRxObject<SheetContext> context;
    OdEdCommandPtr command;
};

TEST_F(SheetControl, MakesRenamesOrdersAndDeletesSheets) {
    Run({"_NEW", "B"});
    Run({"_TEMPLATE", "C"});
    EXPECT_EQ(Tabs(), "Model Layout1 B C");
    EXPECT_NE(BlockOf("B"), BlockOf("C"));
    Run({"_RENAME", "Layout1", "A"});
    EXPECT_EQ(Tabs(), "Model A B C");
    // Positions count the sheets after Model, from 1: moving C to 1 turns "A B C" into "C A B",
    // and moving it to 3 puts it back.
    Run({"_TABORDER", "C", "1"});
    EXPECT_EQ(Tabs(), "Model C A B");
    Run({"_TABORDER", "C", "3"});
    EXPECT_EQ(Tabs(), "Model A B C");
    // A position past the end is cut to the last one: with three sheets 99 becomes 3, which is
    // also the number in the printed line.
    Run({"_TABORDER", "A", "99"});
    EXPECT_EQ(Tabs(), "Model B C A");
    Run({"_DELETE", "C"});
    EXPECT_EQ(Tabs(), "Model B A");
    Run({"_COPY", "B", "D", "2"});
    // The name is found whatever its letter case, and the message shows the stored spelling "D"
    // rather than the typed "d".
    Run({"_ACTIVATE", "d"});
    Run({"_ACTIVATE", "Model"});
    // Each request carried out is said in one line.
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "Sheet \"B\" was made.", "Sheet \"C\" was made.",
                           "Sheet \"Layout1\" was renamed to \"A\".", "Sheet \"C\" is now at position 1.",
                           "Sheet \"C\" is now at position 3.", "Sheet \"A\" is now at position 3.",
                           "Sheet \"C\" was deleted.", "Sheet \"B\" was copied to \"D\" at position 2.",
                           "Sheet \"D\" is current.", "The Model tab is current."}));
}

TEST_F(SheetControl, CopyTakesTheSheetsObjectsIntoItsOwnBlock) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(5, 0, 0));
    OdDbBlockTableRecord::cast(BlockOf("Layout1").safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(line);
    // Lets go of the line opened for writing before the command reads the block to copy it.
    line.release();
    Run({"_COPY", "Layout1", "Layout1(1)", "1"});
    EXPECT_EQ(Tabs(), "Model Layout1(1) Layout1");
    OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::cast(BlockOf("Layout1(1)").safeOpenObject());
    int count = 0;
    // Counts what the copied block holds: the one line added above and nothing else.
    for (OdDbObjectIteratorPtr it = copy->newIterator(); !it->done(); it->step())
        ++count;
    EXPECT_EQ(count, 1);
    EXPECT_NE(BlockOf("Layout1(1)"), BlockOf("Layout1"));
}

TEST_F(SheetControl, ActivateSwitchesTheCurrentLayout) {
    Run({"_ACTIVATE", "Layout1"});
    EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString("Layout1")));
    // Model is checked through the active block, which must be the model space record.
    Run({"_ACTIVATE", "model"});
    EXPECT_EQ(db->getActiveLayoutBTRId(), db->getModelSpaceId());
}

// Deleting the current sheet makes its neighbour current; the first sheet's block name passes to
// the sheet that stays, so that a saved file keeps no trace of the deleted one.
TEST_F(SheetControl, DeletingTheCurrentFirstSheetHandsOverToItsNeighbour) {
    Run({"_NEW", "B"});
    Run({"_ACTIVATE", "Layout1"});
    Run({"_DELETE", "Layout1"});
    EXPECT_EQ(Tabs(), "Model B");
    EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString("B")));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(BlockOf("B").safeOpenObject());
    // The name and the drawing's paper space id are checked separately, as both must now lead to
    // B's block.
    EXPECT_EQ(block->getName(), OdString("*Paper_Space"));
    EXPECT_EQ(db->getPaperSpaceId(), BlockOf("B"));
}

// One refused request: the words to type and the whole line that must be printed for it. The words
// are bare pointers, so the text behind them has to outlive the case.
struct RefusalCase {
    const char* name;
    std::vector<const char*> words;
    const char* message;
};

// Every refusal is reported and leaves the sheets as they were.
TEST_F(SheetControl, RefusesWhatTheDrawingCannotTake) {
    Run({"_NEW", "B"});
    // Declared ahead of the table because the long-name case keeps only the pointer from c_str().
    const std::string longName(256, 'x');
    const RefusalCase cases[] = {
        {"new taken name", {"_NEW", "b"}, "Name already exists."},
        {"new bad character",
         {"_NEW", "a,b"},
         "The following characters are not valid in Sheet names: <>/\\\":;?*|,=`"},
        {"new long name", {"_NEW", longName.c_str()}, "Invalid name."},
        {"rename to another sheet", {"_RENAME", "B", "layout1"}, "Name already exists."},
        {"rename unknown", {"_RENAME", "Nope", "X"}, "No sheet named \"Nope\"."},
        {"delete model", {"_DELETE", "Model"}, "The Model tab cannot be deleted."},
        {"rename model", {"_RENAME", "Model", "M"}, "The Model tab cannot be renamed."},
        {"copy model", {"_COPY", "Model", "M", "1"}, "The Model tab cannot be copied."},
        {"position zero", {"_TABORDER", "B", "0"}, "Invalid position \"0\"."},
        {"position text", {"_TABORDER", "B", "x"}, "Invalid position \"x\"."},
        {"unknown option", {"_SHUFFLE"}, "Invalid option keyword."},
    };
    // Repeats the steps of Run, which takes an initializer list and so cannot be given the vector
    // of a case.
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        for (const char* word : c.words)
            context.io.words.push_back(OdString(word));
        command->execute(&context);
        context.io.words.clear();
        // Stops the test unless exactly one line came out; front() on an empty vector would be
        // undefined.
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed.front(), c.message);
        // Checked after every case, so each one starts from the same two sheets and a change is
        // pinned on the request that made it.
        EXPECT_EQ(Tabs(), "Model Layout1 B");
    }
    printed.clear();
    // Deleting B works because Layout1 remains. Layout1 is then the only sheet, and Model does not
    // count as one, so the second request is refused.
    Run({"_DELETE", "B"});
    Run({"_DELETE", "Layout1"});
    EXPECT_EQ(printed,
              (std::vector<std::string>{"Sheet \"B\" was deleted.", "A drawing keeps at least one sheet."}));
    EXPECT_EQ(Tabs(), "Model Layout1");
}

// A new spelling of a sheet's own name is a rename, not a clash.
TEST_F(SheetControl, RenameMayChangeOnlyTheLetterCase) {
    Run({"_RENAME", "Layout1", "LAYOUT1"});
    EXPECT_EQ(printed, std::vector<std::string>{"Sheet \"Layout1\" was renamed to \"LAYOUT1\"."});
    // Tabs also compares each dictionary key with the layout's name, so this shows that the key
    // took the new spelling too.
    EXPECT_EQ(Tabs(), "Model LAYOUT1");
}

} // namespace
