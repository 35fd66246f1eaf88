// The support-file search keeps what it found for a drawing in the drawing's own "FINDFILEDATA"
// history, where a later search (of this or another search object) finds it again.
#include "CFxDatabaseHistory.h"
#include "CFxFindFileDatabaseData.h"
#include "CFxHistoryStack.h"
#include "CFxSupportFileSearch.h"
#include "SavingFixture.h"

#include <QDir>

// Runs two search objects over one drawing: the first finds the file through a stubbed lookup, the
// second has a lookup that finds nothing, so its hit can only come from what the first one stored.
TEST_F(SavingTest, FindFileUsesTheDrawingsOwnFindFileRecord) {
    writeText(path("xref.dwg"), "x");
    const CFxString found(QDir::toNativeSeparators(path("xref.dwg")));
    CFxSupportFileSearch::Environment env = CFxSupportFileSearch::DefaultEnvironment();
    env.print = [](const CFxString&) {};
    env.sdkFindFile = [&](const CFxString& name, OdDbDatabase*, int) {
        return name == CFxString("xref.dwg") ? found : CFxString();
    };
    CFxSupportFileSearch first(env);
    EXPECT_EQ(first.FindFile(CFxString("xref.dwg"), false, db.get(), 4), found);

    CFxHistoryStack* stack = db->GetDatabaseHistory()->GetHistory(CFxString("FINDFILEDATA"));
    // Stops the test here, since the next line dereferences the stack; the reference cast there
    // throws if the top entry is of another type.
    ASSERT_NE(stack, nullptr);
    const auto& record = dynamic_cast<CFxFindFileDatabaseData&>(stack->Top()).GetData();
    // The key is the name in upper case, so the later search for "XRef.dwg" matches the entry made
    // for "xref.dwg".
    EXPECT_EQ(record, (std::map<CFxString, CFxString>{{CFxString("XREF.DWG"), found}}));

    env.sdkFindFile = [](const CFxString&, OdDbDatabase*, int) { return CFxString(); };
    CFxSupportFileSearch second(env);
    EXPECT_EQ(second.FindFile(CFxString("XRef.dwg"), false, db.get(), 4), found) << "from the record";
    // The same search object gets an empty answer here, so its earlier hit does not carry over
    // between drawings.
    CFxDatabaseImplPtr other = newDatabase();
    EXPECT_EQ(second.FindFile(CFxString("xref.dwg"), false, other.get(), 4), CFxString())
        << "another drawing has a record of its own";

    // Neither a null database nor one created by plain host services has a record, and both give
    // null.
    EXPECT_EQ(CFxSupportFileSearch::DrawingFindFileRecord(nullptr), nullptr);
    OdStaticRxObject<OdDbHostAppServices> plain;
    OdDbDatabasePtr foreign = plain.createDatabase();
    EXPECT_EQ(CFxSupportFileSearch::DrawingFindFileRecord(foreign.get()), nullptr);
}
