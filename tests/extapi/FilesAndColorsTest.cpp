// Support files found for extensions, the file dialog's filter and chosen names, and index colours
// with the desktop colours of the current profile.
#include "../ui/FxTestProfile.h"
#include "FxApiTestFixture.h"
#include "CFxQtColorPicker.h"
#include "CFxScriptedAnswers.h"
#include "OdCmColor.h"
#include "OdDbSymbolTable.h"
#include "OdDbLayerTableRecord.h"
#include "kvt_resbufW.h"

#include <string>

namespace {

using fxapitest::ApiDocumentTest;

// Services whose file dialog answers with a name set by the test and remembers what it was given.
class DialogServices : public fxinputtest::PrintingServices {
public:
    // Records what the dialog was asked before the outcome is decided, so the shown fields are
    // filled for a cancelled dialog too. The answer then picks the result: a non-empty one goes
    // into result with status 5100, an empty one gives -5002.
    int GetFileName(CFxUserIO::_FileNameRetVal*, CFxString* result, HWND, CFxUserIO::_FileNameType type,
                    const CFxString& title, const CFxString& suffix, const CFxString& filter,
                    const CFxString& path, int*, CFxString*, CFxUserIO::_FileNameFlags,
                    OdCodePageId**) override {
        shownKind = type;
        shownTitle = title.toUtf8();
        shownSuffix = suffix.toUtf8();
        shownFilter = filter.toUtf8();
        shownPath = path.toUtf8();
        // An empty answer plays the user cancelling; result is left as the caller passed it.
        if (answer.empty())
            return -5002;
        *result = CFxString(answer.c_str());
        return 5100;
    }
    void GetLastLispFolder(CFxString& folder) override { folder = CFxString(lispFolder.c_str()); }
    // The prefix sets a stored value apart from a folder put there by a test: storing /work/a.dwg
    // leaves "set /work/a.dwg".
    void SetLastLispFolder(const CFxString& path) override { lispFolder = "set " + path.toUtf8(); }
    CFxProfileManager* GetProfileManager() override { return &profile; }

    std::string answer;
    std::string lispFolder = "/lisp";
    // Starts at -1, which differs from the kinds the tests expect (2, 4 and 258), so a dialog that
    // never opened cannot pass for one that did.
    int shownKind = -1;
    std::string shownTitle, shownSuffix, shownFilter, shownPath;
    FxTestProfile profile;
};

class FilesAndColorsTest : public ApiDocumentTest {
protected:
    // The base set-up goes first and the dialog services are put in force last, so they are the
    // ones the API finds when a test body runs.
    void SetUp() override {
        ApiDocumentTest::SetUp();
        SetFxSystemServices(&dialog);
    }
    // Puts the base fixture's services back before the base tear-down, which then no longer runs
    // against this class's dialog object.
    void TearDown() override {
        SetFxSystemServices(&services);
        ApiDocumentTest::TearDown();
    }
    // The dialog's answer as the extension receives it, or the status.
    std::string Filed(const char16_t* defaultName, const char16_t* extensions, int flags) {
        // The zeroed buffer offers no string of its own, so the string that comes back has to be
        // released below. A buffer with restype 5005 and a string behaves differently, as
        // ChosenSuffixesAreCompletedOrChecked shows.
        kvt_resbufW result{};
        const int status = api->GetFiledW(u"Title", defaultName, extensions, flags, &result);
        if (status != 5100)
            return std::to_string(status);
        // Copied before StrFreeW, since the pointer must not be read after the release.
        const std::string name = CFxString(result.value.string).toUtf8();
        api->StrFreeW(result.value.string);
        // An unexpected type is returned as text, so the comparison in the test fails and prints
        // the type it got.
        return result.restype == 5005 ? name : "restype " + std::to_string(result.restype);
    }
    DialogServices dialog;
};

TEST(FileDialogFilter, EachExtensionGivesADescriptionAndAPattern) {
    // Each entry gives its pattern twice, each time followed by &, and one more & ends the list:
    // dwg;dxf becomes *.dwg&*.dwg&, then *.dxf&*.dxf&, then &. Text before a line break stays one
    // entry, so a;b ahead of \n gives *.a;b, while the text after it is split at ; or , into *.a
    // and *.b. Null and empty both give *.*.
    const struct {
        const char16_t* extensions;
        const char* filter;
    } cases[] = {
        {nullptr, "*.*&*.*&&"},
        {u"", "*.*&*.*&&"},
        {u"dwg;dxf", "*.dwg&*.dwg&*.dxf&*.dxf&&"},
        {u"dwg,dxf", "*.dwg&*.dwg&*.dxf&*.dxf&&"},
        {u"a;b\ndwg", "*.a;b&*.a;b&*.dwg&*.dwg&&"},
        {u"dwg\na;b", "*.dwg&*.dwg&*.a&*.a&*.b&*.b&&"},
        {u"lsp", "*.lsp&*.lsp&&"},
    };
    for (const auto& c : cases) {
        CFxString filter;
        BuildFileDialogFilter(c.extensions, filter);
        EXPECT_EQ(filter.toUtf8(), c.filter) << CFxString(c.extensions).toUtf8();
    }
}

TEST_F(FilesAndColorsTest, FindFileAnswersThePathOrErrno57) {
    // Plays the support file search with three outcomes: a path longer than the output buffer, a
    // normal path, and an empty string for a name that is not found.
    dialog.findFile = [](const CFxString& name) {
        if (name.toUtf8() == "long.x")
            return CFxString(std::u16string(300, u'a'));
        return name.toUtf8() == "vesk.unt" ? CFxString("/support/vesk.unt") : CFxString();
    };
    char16_t wide[260] = {};
    EXPECT_EQ(api->FindFileW(u"vesk.unt", wide), 5100);
    EXPECT_EQ(CFxString(wide).toUtf8(), "/support/vesk.unt");
    char ansi[260] = {};
    EXPECT_EQ(api->FindFileA("vesk.unt", ansi), 5100);
    EXPECT_STREQ(ansi, "/support/vesk.unt");
    // The search answers with 300 characters; 259 of them and the terminating zero fill the 260
    // places, and the call still reports success.
    EXPECT_EQ(api->FindFileW(u"long.x", wide), 5100);
    EXPECT_EQ(std::u16string(wide).size(), 259u) << "cut to the buffer of 260";
    // An empty search result becomes -5001, with the reason left in ERRNO.
    EXPECT_EQ(api->FindFileA("none.x", ansi), -5001);
    EXPECT_EQ(db->getERRNO(), 57);
    // The name can be found, so the refusal comes from the missing output buffer.
    EXPECT_EQ(api->FindFileW(u"vesk.unt", nullptr), -5001);
}

TEST_F(FilesAndColorsTest, TheFileDialogGetsKindFilterAndFolder) {
    dialog.answer = "/work/a.dwg";
    // Flag 1 is expected to open the dialog as kind 4; further down 16 gives kind 2 and 0 gives
    // kind 258.
    EXPECT_EQ(Filed(nullptr, u"dwg;dxf", 1), "/work/a.dwg");
    EXPECT_EQ(dialog.shownKind, 4);
    EXPECT_EQ(dialog.shownTitle, "Title");
    EXPECT_EQ(dialog.shownFilter, "*.dwg&*.dwg&*.dxf&*.dxf&&");
    EXPECT_EQ(dialog.shownPath, "/lisp") << "no default: the last LISP folder";
    // The whole chosen path is handed to SetLastLispFolder, file name included.
    EXPECT_EQ(dialog.lispFolder, "set /work/a.dwg");
    // The call above replaced the folder with its marked text, so it is reset for the next check
    // of shownPath.
    dialog.lispFolder = "/lisp";
    EXPECT_EQ(Filed(u"", nullptr, 16), "/work/a.dwg");
    EXPECT_EQ(dialog.shownKind, 2);
    EXPECT_EQ(dialog.shownPath, "/lisp") << "an empty default: the last LISP folder";
    // A default that is not empty goes to the dialog as its path and takes the place of the last
    // LISP folder.
    EXPECT_EQ(Filed(u"/draw/plan.dwg", nullptr, 0), "/work/a.dwg");
    EXPECT_EQ(dialog.shownKind, 258);
    EXPECT_EQ(dialog.shownPath, "/draw/plan.dwg");
    EXPECT_EQ(dialog.shownSuffix, "dwg");

    dialog.answer.clear();
    EXPECT_EQ(Filed(u"/draw/plan.dwg", nullptr, 0), "-5002") << "cancelled";
}

TEST_F(FilesAndColorsTest, ChosenSuffixesAreCompletedOrChecked) {
    // A name without a suffix gets the first extension, so /work/b becomes /work/b.dwg. A listed
    // suffix passes whatever its case and keeps its spelling, as with b.DWG. An unlisted one
    // passes with flag 4 or with no extension list; otherwise it is refused. The refused row has
    // to stay last, because the message box checks after the loop look at what it left.
    const struct {
        const char* chosen;
        const char16_t* extensions;
        int flags;
        const char* result;
    } cases[] = {
        {"/work/b", u"dwg;dxf", 0, "/work/b.dwg"},     {"/work/b.DWG", u"dwg;dxf", 0, "/work/b.DWG"},
        {"/work/b.dxf", u"dwg;dxf", 0, "/work/b.dxf"}, {"/work/b.dxf", u"dwg\ndxf", 0, "/work/b.dxf"},
        {"/work/b.txt", u"dwg;dxf", 4, "/work/b.txt"}, {"/work/b.txt", nullptr, 0, "/work/b.txt"},
        {"/work/b.txt", u"dwg;dxf", 0, "-5001"},
    };
    for (const auto& c : cases) {
        dialog.answer = c.chosen;
        // Cleared for each row, so the text checked after the loop can come from no row but the
        // last.
        dialog.boxText.clear();
        EXPECT_EQ(Filed(u"/draw/plan.dwg", c.extensions, c.flags), c.result) << c.chosen;
    }
    // The word plan comes from the default name /draw/plan.dwg, not from the chosen /work/b.txt.
    EXPECT_EQ(dialog.boxText, "plan : Invalid file type.");
    EXPECT_EQ(dialog.boxFlags, 0x2000);

    // Reset first, so the 52 below must come from the call with the null result.
    db->setERRNO(0);
    EXPECT_EQ(api->GetFiledW(u"T", nullptr, nullptr, 0, nullptr), -5001);
    EXPECT_EQ(db->getERRNO(), 52);

    dialog.answer = "/work/found";
    // With flag 8 the chosen name goes through the file search, and the path found replaces it:
    // /work/found becomes /support/found.lsp.
    dialog.findFile = [](const CFxString&) { return CFxString("/support/found.lsp"); };
    char16_t own[516] = u"old";
    kvt_resbufW into{};
    // Type 5005 together with a string pointer tells the call that the caller supplies the memory.
    into.restype = 5005;
    into.value.string = own;
    EXPECT_EQ(api->GetFiledW(u"T", nullptr, nullptr, 8, &into), 5100);
    EXPECT_EQ(CFxString(own).toUtf8(), "/support/found.lsp") << "written into the caller's string";
    // The pointer is unchanged, so this result must not be passed to StrFreeW.
    EXPECT_EQ(into.value.string, own);

    kvt_resbufA ansi{};
    // The search hook is still set, but flags are 0, so the name is completed from the extension
    // list instead of being looked up.
    EXPECT_EQ(api->GetFiledA("T", "/draw/plan.dwg", "dwg", 0, &ansi), 5100);
    // Stops here on another type, because the string member may be read and freed only when the
    // buffer holds a string.
    ASSERT_EQ(ansi.restype, 5005);
    EXPECT_STREQ(ansi.value.string, "/work/found.dwg");
    api->StrFreeA(ansi.value.string);
}

TEST_F(FilesAndColorsTest, IndexColoursAndScreenColours) {
    // The two calls order the bytes differently: AciToRgb gives red as 0xFF0000, GetColorRef gives
    // it as 0x0000FF.
    EXPECT_EQ(api->AciToRgb(1), 0xFF0000);
    EXPECT_EQ(api->AciToRgb(5), static_cast<int>(OdCmColor::lookUpRGB(5)));
    int rgb = -1;
    EXPECT_EQ(api->GetColorRef(1, &rgb), 5100);
    EXPECT_EQ(rgb, 0x0000FF) << "red in the low byte";
    EXPECT_EQ(api->GetColorRef(257, &rgb), -5001) << "past the palette";
    EXPECT_EQ(api->GetColorRef(-1, &rgb), -5001);
    EXPECT_EQ(api->GetColorRef(1, nullptr), -5001);

    // Makes a layer with colour 5 current, so that index 256, which follows the current layer,
    // must resolve to the same colour as index 5.
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr blue = OdDbLayerTableRecord::createObject();
    blue->setName(OdString("Blue"));
    blue->setColorIndex(5);
    const OdDbObjectId blueId = layers->add(blue);
    // The table and the record were opened for writing; both are let go before the layer becomes
    // current and the API reads it.
    layers.release();
    blue.release();
    db->setCLAYER(blueId);
    // The two outputs start at different values, so they cannot compare equal if neither call
    // writes.
    int byLayer = -1;
    int five = -2;
    EXPECT_EQ(api->GetColorRef(256, &byLayer), 5100);
    EXPECT_EQ(api->GetColorRef(5, &five), 5100);
    EXPECT_EQ(byLayer, five);

    // Index 0 reads the model background from the preferences. The three bytes of 0x123456 differ,
    // so a swap of their order would show.
    dialog.profile.preferences.GetDisplayPreferences()->SetGraphicsWinModelBackgrndColor(0x123456);
    EXPECT_EQ(api->GetColorRef(0, &rgb), 5100);
    EXPECT_EQ(rgb, 0x123456) << "the stored background, unchanged";

    // A wrapper without a document refuses the lookup that depends on one, while the plain index
    // table still answers.
    CKVTWrapper detached(nullptr);
    EXPECT_EQ(detached.GetColorRef(1, &rgb), -5001);
    EXPECT_EQ(detached.AciToRgb(1), 0xFF0000) << "no drawing needed";
}

TEST_F(FilesAndColorsTest, DesktopColoursLiveInTheDisplayPreferences) {
    CFxPreferencesDisplay& display = *dialog.profile.preferences.GetDisplayPreferences();
    // Kind 2 reads this crosshair colour. Red sits in the low byte here, so 0x0000FF has to come
    // back as index 1 and not as blue.
    display.SetCrosshairXAxisColor(0x0000FF);
    short index = 0;
    EXPECT_EQ(api->GetDesktopColor(2, &index), 5100);
    EXPECT_EQ(index, 1) << "pure red is index 1";
    EXPECT_EQ(api->SetDesktopColor(0, 3), 5100);
    EXPECT_EQ(display.GetGraphicsWinModelBackgrndColor(), 0x00FF00) << "green, red in the low byte";
    EXPECT_EQ(api->GetDesktopColor(0, &index), 5100);
    EXPECT_EQ(index, 3);
    // 256 is the last index accepted; 257 and the kind 6 are refused.
    EXPECT_EQ(api->SetDesktopColor(4, 256), 5100);
    EXPECT_EQ(api->SetDesktopColor(4, 257), -5001);
    EXPECT_EQ(api->SetDesktopColor(6, 1), -5001);
    EXPECT_EQ(api->GetDesktopColor(6, &index), -5001);
    EXPECT_EQ(api->GetDesktopColor(0, nullptr), -5001);

    // A colour that matches neither 7 nor 1, so a write by the fixed kinds would be noticed below.
    display.SetCrosshairYAxisColor(0x010203);
    // Kinds 1 and 5 report index 7 whatever is stored, and setting them succeeds without storing
    // anything.
    for (int fixed : {1, 5}) {
        index = 0;
        EXPECT_EQ(api->GetDesktopColor(fixed, &index), 5100);
        EXPECT_EQ(index, 7);
        EXPECT_EQ(api->SetDesktopColor(fixed, 1), 5100);
    }
    EXPECT_EQ(display.GetCrosshairYAxisColor(), 0x010203) << "the fixed kinds change nothing";
}

TEST_F(FilesAndColorsTest, ColourDialogGivesTheChosenIndex) {
    struct Case {
        const char* typed; // the user's choice in the picker; null: the picker is cancelled
        int flag;
        int status;
        int index; // the output afterwards; it starts at 42
    };
    // The words map to the indexes at the ends of the range, ByLayer to 256 and ByBlock to 0. A
    // true colour is accepted with flag 1, but it has no index, so the output keeps its 42
    // although the status is 5100.
    const Case cases[] = {{"5", 0, 5100, 5},
                          {"ByLayer", 0, 5100, 256},
                          {"ByBlock", 0, 5100, 0},
                          {"10,20,30", 1, 5100, 42},
                          {nullptr, 0, -5001, 42}};
    for (const Case& c : cases) {
        std::string shown;
        // Stands in for the user: returning 1 accepts the dialog and 0 cancels it. It holds
        // references to this pass's case and text, so it must not be called after the pass ends.
        CFxScriptedAnswers::SetHandler([&c, &shown](QDialog* dialog) -> std::optional<int> {
            auto* picker = qobject_cast<CFxQtColorPicker*>(dialog);
            if (!picker)
                return 0;
            // Read before a choice is typed, so it holds the colour the API passed in, 3.
            shown = picker->getColor().toStdString();
            if (!c.typed || !picker->chooseText(QString::fromUtf8(c.typed)))
                return 0;
            return 1;
        });
        int index = 42;
        EXPECT_EQ(api->ColorDialog(0, 3, c.flag, &index), c.status) << (c.typed ? c.typed : "cancel");
        EXPECT_EQ(index, c.index) << (c.typed ? c.typed : "cancel");
        EXPECT_EQ(shown, "3") << "the picker starts at the initial index";
    }
    // Drops the handler, whose references point at variables of the finished loop.
    CFxScriptedAnswers::Clear();
    EXPECT_EQ(api->ColorDialog(0, 1, 0, nullptr), -5001);
}

TEST_F(FilesAndColorsTest, ViewColourValueNeedsAnOutput) {
    // Starts at -1, so the expected 0 must have been written by the call.
    int value = -1;
    EXPECT_EQ(api->GetViewColorValue(&value), 5100);
    EXPECT_EQ(value, 0) << "a document without a drawing surface reads black";
    EXPECT_EQ(api->GetViewColorValue(nullptr), -5001);
}

TEST(ColorPicker, TypedChoicesItOffers) {
    // Logical and true colours are both switched off, which leaves the indexes 1 to 255: 0 and 256
    // are refused, 255 is taken.
    CFxQtColorPicker plain(nullptr, QColor(Qt::black), false, false);
    EXPECT_FALSE(plain.chooseText("ByLayer")) << "without the logical colours";
    EXPECT_FALSE(plain.chooseText("1,2,3")) << "without true colours";
    EXPECT_FALSE(plain.chooseText("256"));
    EXPECT_FALSE(plain.chooseText("0"));
    EXPECT_TRUE(plain.chooseText("255"));
    EXPECT_EQ(plain.getColor(), "255");
    CFxQtColorPicker full(nullptr, QColor(Qt::black), true, true);
    // Words match in any case, and the picker reports its own spelling, ByBlock.
    EXPECT_TRUE(full.chooseText("byblock"));
    EXPECT_EQ(full.getColor(), "ByBlock");
    EXPECT_TRUE(full.chooseText("RGB:1,2,3"));
    EXPECT_EQ(full.getColor(), "RGB:1,2,3");
    // Each part of a true colour must fit a byte, so 300 is refused.
    EXPECT_FALSE(full.chooseText("1,2,300"));
}

} // namespace
