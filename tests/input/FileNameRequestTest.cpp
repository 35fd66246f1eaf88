// File-name requests: a queued line answers the dialog's prompt, "~" switches to the dialog, the
// file-names request adds each name once and chooses code pages with CODEPAGE.
#include "FxRequestTestFixture.h"
#include "OdCharMapper.h"
#include "OdEdCancel.h"

#include <vector>

namespace {

using namespace fxinputtest;

// The system services' file dialogs, scripted: they record their texts and answer with a name.
class DialogServices : public PrintingServices {
public:
    // The answer is written whatever the status says, so a request must go by the returned status
    // and not by whether a name was filled in.
    int GetFileName(CFxUserIO::_FileNameRetVal*, CFxString* result, HWND, CFxUserIO::_FileNameType type,
                    const CFxString& caption, const CFxString&, const CFxString& filter, const CFxString&,
                    int*, CFxString*, CFxUserIO::_FileNameFlags, OdCodePageId**) override {
        ++dialogs;
        shownType = type;
        shownCaption = caption.toUtf8();
        shownFilter = filter.toUtf8();
        *result = CFxString(answer.c_str());
        return status;
    }
    int GetFileNames(CFxUserIO::_FileNameRetVal*, std::vector<CFxString>* result, HWND,
                     CFxUserIO::_FileNameType, const CFxString&, const CFxString&, const CFxString&,
                     const CFxString&, int*, CFxString*, CFxUserIO::_FileNameFlags, OdCodePageId**) override {
        ++dialogs;
        // The name is appended, so names collected by earlier requests stay in the list.
        result->push_back(CFxString(answer.c_str()));
        return status;
    }
    // A fixed code page keeps the Enter case of the code-page prompt independent of the machine
    // the test runs on.
    OdCodePageId GetSystemCodePage() override { return CP_ANSI_1252; }
    int dialogs = 0;
    int shownType = -1;
    std::string shownCaption;
    std::string shownFilter;
    std::string answer = "chosen.dwg";
    int status = kRTNORM;
};

class FileNameRequestTest : public PointRequestTest {
protected:
    void SetUp() override {
        PointRequestTest::SetUp();
        // This must follow the base SetUp, which installs its own services. The replacement has a
        // document manager of its own, so the drawing has to be entered there again as the active
        // one.
        SetFxSystemServices(&dialogs);
        dialogs.manager.documents = {document.get()};
        dialogs.manager.active = document.get();
    }
    // The switch goes in and out: it selects dialog or command line, and the request may change
    // it, so a test that reuses the variable carries the new mode into its next call.
    int Ask(bool& useDialog, CFxString& result, const char* defaultName = "") {
        return io().GetFileName(&useDialog, CFxString("File"), CFxString(defaultName), nullptr, &result,
                                nullptr, static_cast<CFxUserIO::_FileNameType>(2), CFxString(), CFxString(),
                                CFxString(), CFxString(), nullptr, nullptr,
                                static_cast<CFxUserIO::_FileNameFlags>(0));
    }
    // The list is kept by the caller and grows over several calls, one name for each request.
    int AskMany(bool& useDialog, std::vector<CFxString>& names, OdCodePageId** codePage = nullptr) {
        return io().GetFileNames(&useDialog, CFxString("Files"), CFxString(), nullptr, &names, nullptr,
                                 static_cast<CFxUserIO::_FileNameType>(2), CFxString(), CFxString(),
                                 CFxString(), CFxString(), nullptr, nullptr,
                                 static_cast<CFxUserIO::_FileNameFlags>(0), codePage);
    }
    DialogServices dialogs;
};

TEST_F(FileNameRequestTest, DialogModeTakesQueuedLinesFirst) {
    struct Case {
        const char* name;
        const char* queued; // null: nothing queued
        const char* fallback;
        int status;
        const char* result;
        int dialogs;
    };
    // A null entry queues nothing, while "" queues an Enter. Only the first reaches the dialog; an
    // Enter gives the default name, or kRTKWORD with an empty result when there is no default.
    const Case cases[] = {
        {"script line with blanks", "C:/my files/a.dwg", "", kRTNORM, "C:/my files/a.dwg", 0},
        {"empty line gives the default", "", "dflt.dwg", kRTNORM, "dflt.dwg", 0},
        {"empty line without default", "", "", kRTKWORD, "", 0},
        {"nothing queued shows the dialog", nullptr, "", kRTNORM, "chosen.dwg", 1},
    };
    for (const Case& c : cases) {
        // The count is cleared for each case, so the expected 0 or 1 stands for that case alone.
        dialogs.dialogs = 0;
        if (c.queued)
            document->Queue({c.queued});
        bool useDialog = true;
        CFxString result;
        EXPECT_EQ(Ask(useDialog, result, c.fallback), c.status) << c.name;
        EXPECT_EQ(result.toUtf8(), c.result) << c.name;
        EXPECT_EQ(dialogs.dialogs, c.dialogs) << c.name;
    }
    bool useDialog = true;
    CFxString result;
    // A cancel found in the queue ends as kRTERROR here, not as kRTCAN, and no dialog is opened in
    // its place.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(Ask(useDialog, result), kRTERROR) << "a cancelled queued token";
    EXPECT_EQ(io().GetFileName(&useDialog, CFxString(), CFxString(), nullptr, nullptr, nullptr,
                               static_cast<CFxUserIO::_FileNameType>(2), CFxString(), CFxString(),
                               CFxString(), CFxString(), nullptr, nullptr,
                               static_cast<CFxUserIO::_FileNameFlags>(0)),
              kRTERROR)
        << "no result";
    // The failed requests must leave the input contexts as they found them, with one remaining.
    EXPECT_EQ(io().GetInputContextCount(), 1);
}

TEST_F(FileNameRequestTest, CommandLineTakesNamesAndTildeOpensTheDialog) {
    bool useDialog = false;
    CFxString result;
    document->Queue({"plan 2.dwg"});
    EXPECT_EQ(Ask(useDialog, result), kRTNORM);
    EXPECT_EQ(result.toUtf8(), "plan 2.dwg");
    EXPECT_EQ(dialogs.dialogs, 0);

    // The switch is still false from the request before, so it is the "~" alone that opens the
    // dialog and turns the switch on.
    document->Queue({"~"});
    EXPECT_EQ(Ask(useDialog, result), kRTNORM);
    EXPECT_TRUE(useDialog) << "the caller's switch is set";
    EXPECT_EQ(result.toUtf8(), "chosen.dwg");
    EXPECT_EQ(dialogs.dialogs, 1);
}

TEST_F(FileNameRequestTest, SdkFilePathUsesFiledialAndPassesTheFilterWithAmpersands) {
    // One line is queued for two calls: the first uses it up, and the second, with the same
    // arguments, finds the queue empty and opens the dialog.
    document->Queue({"queued.dxf"});
    EXPECT_EQ(io().getFilePath(OdString("Open"), 1, OdString("Caption"), OdString("dwg"), OdString(),
                               OdString("Drawing (*.dwg)|*.dwg")),
              OdString("queued.dxf"))
        << "FILEDIA is 1 and a queued line answers";
    EXPECT_EQ(dialogs.dialogs, 0);
    EXPECT_EQ(io().getFilePath(OdString("Open"), 1, OdString("Caption"), OdString("dwg"), OdString(),
                               OdString("Drawing (*.dwg)|*.dwg")),
              OdString("chosen.dwg"));
    // The bar between description and pattern arrives as an ampersand, so "Drawing (*.dwg)|*.dwg"
    // is shown as "Drawing (*.dwg)&*.dwg".
    EXPECT_EQ(dialogs.shownFilter, "Drawing (*.dwg)&*.dwg");
    EXPECT_EQ(dialogs.shownCaption, "Caption");
    EXPECT_EQ(dialogs.shownType, 4) << "the save bit";
    // This entry returns only the path, so a cancelled dialog is reported by an exception and not
    // by a status.
    dialogs.status = kRTCAN;
    EXPECT_THROW(io().getFilePath(OdString("Open")), OdEdCancel);
}

TEST_F(FileNameRequestTest, FileNamesAddEachNameOnceAndChooseCodePages) {
    bool useDialog = false;
    std::vector<CFxString> names;
    document->Queue({"a.dwg", "a.dwg", "b.dwg"});
    // Each request takes one queued line. The second "a.dwg" is still answered with kRTNORM but
    // adds nothing, which leaves two names after three requests.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(AskMany(useDialog, names), kRTNORM);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].toUtf8(), "b.dwg");

    OdCodePageId* codePage = nullptr;
    // A single request uses up all three lines: the keyword, the description of the code page, and
    // the file name asked for afterwards.
    document->Queue({"CODEPAGE", "DOS850", "c.dwg"});
    EXPECT_EQ(AskMany(useDialog, names, &codePage), kRTNORM);
    ASSERT_NE(codePage, nullptr);
    EXPECT_EQ(*codePage, CP_DOS850);
    EXPECT_EQ(names.back().toUtf8(), "c.dwg") << "asked again after the code page";

    // The pointer still leads to the code page chosen before. The unknown description neither
    // changes it nor ends the request, which goes on to take "d.dwg".
    document->Queue({"CODEPAGE", "KLINGON", "d.dwg"});
    EXPECT_EQ(AskMany(useDialog, names, &codePage), kRTNORM);
    EXPECT_EQ(*codePage, CP_DOS850) << "an unknown description changes nothing";

    document->Queue({"CODEPAGE", "", "e.dwg"});
    // Cleared first, so that the value checked below can only come from this request and not from
    // the earlier choice.
    codePage = nullptr;
    EXPECT_EQ(AskMany(useDialog, names, &codePage), kRTNORM);
    ASSERT_NE(codePage, nullptr);
    EXPECT_EQ(*codePage, CP_ANSI_1252) << "Enter takes the system code page";

    document->Queue({"~"});
    EXPECT_EQ(AskMany(useDialog, names), kRTNORM);
    EXPECT_TRUE(useDialog);
    EXPECT_EQ(names.back().toUtf8(), "chosen.dwg");
    // The "~" left the switch on, so this request goes straight to the dialog. Its name is already
    // in the list, and the answer is kRTNORM all the same.
    EXPECT_EQ(AskMany(useDialog, names), kRTNORM) << "dialog mode without a queued line";
    EXPECT_EQ(dialogs.dialogs, 2);
}

TEST(CharMapper, DescriptionsAndIdsRoundTrip) {
    for (int id = 1; id <= 43; ++id) {
        OdString description;
        // A failed lookup stops the test here, because the checks below need a valid description.
        ASSERT_EQ(OdCharMapper::codepageIdToDesc(static_cast<OdCodePageId>(id), description), eOk) << id;
        EXPECT_EQ(description.find(u' '), -1) << "one word, usable as a keyword";
        OdCodePageId back = CP_UNDEFINED;
        ASSERT_EQ(OdCharMapper::codepageDescToId(description, back), eOk);
        EXPECT_EQ(back, id);
    }
    OdString description;
    EXPECT_NE(OdCharMapper::codepageIdToDesc(CP_UNDEFINED, description), eOk);
    // Starts with a real code page so that the last check can show a failed lookup leaves the
    // caller's value untouched.
    OdCodePageId kept = CP_DOS437;
    EXPECT_NE(OdCharMapper::codepageDescToId(OdString("nonsense"), kept), eOk);
    EXPECT_EQ(kept, CP_DOS437);
}

} // namespace
