// The options for automation clients: the shared property rules over stand-in stores (conversions,
// refusals, kernel errors, null out pointers), then the nine sections over a real profile manager
// in a temporary home with real host variables, and the root's life under the application object.
#include "../preferences/SupportFilesFixture.h"
#include "AutomationApplicationFixture.h"
#include "CFxAcadPreferences.h"
#include "CFxAcadPreferencesDisplay.h"
#include "CFxAcadPreferencesDrafting.h"
#include "CFxAcadPreferencesFiles.h"
#include "CFxAcadPreferencesOpenSave.h"
#include "CFxAcadPreferencesOutput.h"
#include "CFxAcadPreferencesProfiles.h"
#include "CFxAcadPreferencesSelection.h"
#include "CFxAcadPreferencesSystem.h"
#include "CFxAcadPreferencesUser.h"
#include "CFxRecentFiles.h"
#include "FxPreferenceProperty.h"
#include "FxSafeArray.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// A store over one value of type T that counts its calls and may throw.
template <class T> struct Cell {
    T value{};
    // Reads and writes are both counted, including a read that throws.
    int calls = 0;
    // A refusing cell drops the written value without an error, while a failing cell throws on
    // reads only.
    bool refuse = false;
    bool fail = false;
    auto Store() {
        // A store is built from three callables: one finds the target, one reads it and one writes
        // it. The first captures this cell's address, so the cell must outlive the store.
        return FxMakePreferenceStore([this] { return this; },
                                     [](Cell& cell) {
                                         ++cell.calls;
                                         if (cell.fail)
                                             throw OdError(eInvalidInput);
                                         return cell.value;
                                     },
                                     [](Cell& cell, const T& v) {
                                         ++cell.calls;
                                         if (!cell.refuse)
                                             cell.value = v;
                                     });
    }
};

TEST(PreferenceRules, ConversionsOfTheSharedRules) {
    Cell<bool> flag;
    VARIANT_BOOL out = 7;
    EXPECT_EQ(FxPutPreference(FxBool{}, flag.Store(), VARIANT_BOOL(-1)), S_OK);
    EXPECT_TRUE(flag.value);
    EXPECT_EQ(FxPutPreference(FxBool{}, flag.Store(), VARIANT_BOOL(1)), S_OK);
    EXPECT_FALSE(flag.value) << "only VARIANT_TRUE is true";
    // The boolean rule normalises on the way in: 2 reads as true, but writing true stores 1 and
    // not the former 2.
    Cell<long> wide{2};
    EXPECT_EQ(FxGetPreference(FxBool{}, wide.Store(), &out), S_OK);
    EXPECT_EQ(out, VARIANT_TRUE) << "any nonzero number reads true";
    EXPECT_EQ(FxPutPreference(FxBool{}, wide.Store(), VARIANT_BOOL(-1)), S_OK);
    EXPECT_EQ(wide.value, 1L) << "a number store receives 1";

    Cell<short> narrow;
    int number = 0;
    // 65541 is 0x10005, and its low 16 bits are 5.
    EXPECT_EQ(FxPutPreference(FxNumber{}, narrow.Store(), 65536 + 5), S_OK);
    EXPECT_EQ(narrow.value, 5) << "the low 16 bits";
    narrow.value = -2;
    EXPECT_EQ(FxGetPreference(FxNumber{}, narrow.Store(), &number), S_OK);
    EXPECT_EQ(number, -2) << "sign-extended";
    Cell<int> colour;
    // Colours pass through a signed int without losing bits. The two large ones do not fit as
    // positive numbers, yet they read back unchanged.
    for (OLE_COLOR c : {OLE_COLOR(0), OLE_COLOR(0x80123456u), OLE_COLOR(0xFFFFFFFFu)}) {
        OLE_COLOR back = 1;
        EXPECT_EQ(FxPutPreference(FxNumber{}, colour.Store(), c), S_OK);
        EXPECT_EQ(FxGetPreference(FxNumber{}, colour.Store(), &back), S_OK);
        EXPECT_EQ(back, c);
    }

    Cell<CFxString> text{CFxString("old")};
    EXPECT_EQ(FxPutPreference(FxText{}, text.Store(), BSTR(nullptr)), S_OK);
    EXPECT_TRUE(text.value.isEmpty()) << "a null BSTR is the empty string";

    // The 4 is a mask, not a bit position: 63 without it is 59, and the other bits stay.
    Cell<short> bits{63};
    EXPECT_EQ(FxPutPreference(FxBit{4}, bits.Store(), VARIANT_BOOL(0)), S_OK);
    EXPECT_EQ(bits.value, 59);
    // Plain numbers count by their lowest bit. 3 is binary 11 and sets the mask, giving 63 again;
    // 2 is binary 10 and clears it, giving 59.
    EXPECT_EQ(FxPutPreference(FxBit{4}, bits.Store(), 3), S_OK) << "a number sets the bit by its bit 0";
    EXPECT_EQ(bits.value, 63);
    EXPECT_EQ(FxPutPreference(FxBit{4}, bits.Store(), 2), S_OK);
    EXPECT_EQ(bits.value, 59);
    EXPECT_EQ(FxGetPreference(FxBit{4}, bits.Store(), &number), S_OK);
    EXPECT_EQ(number, 0);
}

TEST(PreferenceRules, NullOutRefusalsAndKernelErrors) {
    Cell<int> cell{4};
    cell.refuse = true;
    EXPECT_EQ(FxPutPreference(FxNumber{}, cell.Store(), 9), S_OK) << "a refusal is not reported";
    EXPECT_EQ(cell.value, 4);
    cell.calls = 0;
    // The out pointer is tested before the store is looked up, which the call count of zero
    // confirms.
    EXPECT_EQ(FxGetPreference(FxNumber{}, cell.Store(), static_cast<int*>(nullptr)), E_INVALIDARG);
    EXPECT_EQ(cell.calls, 0) << "no store touched";
    cell.fail = true;
    int out = 0;
    EXPECT_EQ(FxGetPreference(FxNumber{}, cell.Store(), &out), E_FAIL);
    // The cell throws only when read, so this failing write shows that setting one bit reads the
    // old value first. The temporary cell lives until the end of the statement, long enough for
    // its store.
    EXPECT_EQ(FxPutPreference(FxBit{1}, Cell<short>{0, 0, false, true}.Store(), VARIANT_BOOL(-1)), E_FAIL);

    Cell<std::vector<CFxString>> list;
    BSTR joined = nullptr;
    EXPECT_EQ(FxGetPreference(FxPathList{}, list.Store(), &joined), E_FAIL) << "an empty list";
    // A store whose target cannot be found yields null, and the rule must answer with a failure
    // instead of reading through it.
    const auto missing = FxMakePreferenceStore([]() -> Cell<int>* { return nullptr; },
                                               [](Cell<int>& c) { return c.value; }, [](Cell<int>&, int) {});
    EXPECT_EQ(FxGetPreference(FxNumber{}, missing, &out), E_FAIL) << "no store";
}

TEST(PreferenceRules, PathListsSplitAndJoin) {
    struct Case {
        const char16_t* text;
        std::vector<const char*> entries;
    };
    // Empty pieces between or after separators are dropped, so "/a;;/b;" gives two entries. A text
    // with nothing else in it gives one empty entry, not an empty list; the difference matters
    // because reading an empty list fails.
    const Case cases[] = {{u"/a;/b", {"/a", "/b"}}, {u"/a;;/b;", {"/a", "/b"}}, {u"", {""}}, {u";", {""}}};
    for (const Case& c : cases) {
        CComBSTR text(c.text);
        std::vector<CFxString> expected(c.entries.begin(), c.entries.end());
        EXPECT_EQ(FxPathList::Split(text), expected);
    }
    // Joining puts a semicolon between the entries and keeps their trailing slashes as they are.
    EXPECT_EQ(FxPathList::Join({CFxString("/a/"), CFxString("/b/")}), CFxString("/a/;/b/"));
}

// The sections of one preferences object over the current profile of a started manager.
class PreferenceSections : public SupportFilesFixture {
protected:
    void SetUp() override {
        SupportFilesFixture::SetUp();
        // The manager must be running before the sections are used, because they work on its
        // current profile.
        m_manager.Initialize(QString());
        CComPtr<IDispatch> made;
        ASSERT_EQ(CFxAcadPreferences::Create(&made.p), S_OK);
        ASSERT_EQ(made->QueryInterface(IID_IAcadPreferences, reinterpret_cast<void**>(&root.p)), S_OK);
        root->get_Files(&files.p);
        root->get_Display(&display.p);
        root->get_OpenSave(&openSave.p);
        root->get_Output(&output.p);
        root->get_User(&user.p);
        root->get_Drafting(&drafting.p);
        root->get_Selection(&selection.p);
        root->get_Profiles(&profiles.p);
    }
    // The interfaces go before the manager they work on is terminated. Releasing an already empty
    // CComPtr does nothing, so a test may release the root itself.
    void TearDown() override {
        root.Release();
        files.Release(), display.Release(), openSave.Release(), output.Release(), user.Release();
        drafting.Release(), selection.Release(), profiles.Release();
        m_manager.Terminate();
        SupportFilesFixture::TearDown();
    }
    CFxHostAppServicesImpl& Host() { return m_host; }
    // The groups are looked up on each call, so after a profile switch this gives those of the new
    // current profile.
    CFxPreferences& Groups() { return *m_manager.GetCurrentProfile()->GetPreferences(); }
    // The getter is passed as a member pointer, so one helper serves the text properties of
    // different sections. A null BSTR becomes an empty string, and CComBSTR frees what the getter
    // returned.
    template <class I> static QString Text(I* section, HRESULT (I::*get)(BSTR*)) {
        CComBSTR text;
        EXPECT_EQ((section->*get)(&text.m_str), S_OK);
        return QString::fromUtf16(text.m_str ? text.m_str : u"", static_cast<int>(SysStringLen(text.m_str)));
    }
    QString ActiveProfile() { return Text(profiles.p, &IAcadPreferencesProfiles::get_ActiveProfile); }
    QStringList Names() {
        VARIANT names;
        VariantInit(&names);
        EXPECT_EQ(profiles->GetAllProfileNames(&names), S_OK);
        EXPECT_EQ(names.vt, VT_ARRAY | VT_BSTR);
        // Both bounds start at -1 so that a failed query shows in the check of the lower bound.
        // The upper bound is inclusive, hence the <= in the loop.
        LONG lower = -1, upper = -1;
        SafeArrayGetLBound(names.parray, 1, &lower);
        SafeArrayGetUBound(names.parray, 1, &upper);
        EXPECT_EQ(lower, 0);
        QStringList list;
        for (LONG i = lower; i <= upper; ++i) {
            BSTR name = nullptr;
            // SafeArrayGetElement returns a copy of the string, which has to be freed here;
            // VariantClear later frees the array's own strings.
            SafeArrayGetElement(names.parray, &i, &name);
            list << QString::fromUtf16(name, static_cast<int>(SysStringLen(name)));
            SysFreeString(name);
        }
        VariantClear(&names);
        return list;
    }

    // SetUp fills these pointers. The system section is not among them; the test that needs it
    // asks the root.
    CComPtr<IAcadPreferences> root;
    CComPtr<IAcadPreferencesFiles> files;
    CComPtr<IAcadPreferencesDisplay> display;
    CComPtr<IAcadPreferencesOpenSave> openSave;
    CComPtr<IAcadPreferencesOutput> output;
    CComPtr<IAcadPreferencesUser> user;
    CComPtr<IAcadPreferencesDrafting> drafting;
    CComPtr<IAcadPreferencesSelection> selection;
    CComPtr<IAcadPreferencesProfiles> profiles;
};

// Every boolean row: -1 is true, 1 is false, and the value reads back; a null out pointer is refused.
template <class I> void ExpectBooleanRows(I* section) {
    // The setter and getter come in as member pointers, and the name labels a failure. Each row
    // ends as false, because the last value written is 1.
    const auto check = [section](const char* name, HRESULT (I::*put)(VARIANT_BOOL),
                                 HRESULT (I::*get)(VARIANT_BOOL*)) {
        VARIANT_BOOL out = 7;
        EXPECT_EQ((section->*put)(VARIANT_TRUE), S_OK) << name;
        EXPECT_EQ((section->*get)(&out), S_OK) << name;
        EXPECT_EQ(out, VARIANT_TRUE) << name;
        EXPECT_EQ((section->*put)(1), S_OK) << name;
        EXPECT_EQ((section->*get)(&out), S_OK) << name;
        EXPECT_EQ(out, VARIANT_FALSE) << name << ": 1 is not VARIANT_TRUE";
        EXPECT_EQ((section->*get)(nullptr), E_INVALIDARG) << name;
    };
// The section lists expand this macro once for each property. The inner test discards rows of
// other types, whose setters would not match the signature of check.
#define FX_TEST_BOOLEAN_ROW(Name, Type, Rule, Store)                                                         \
    if constexpr (std::is_same_v<Type, VARIANT_BOOL>)                                                        \
        check(#Name, &I::put_##Name, &I::get_##Name);
    // The choice has to be made at compile time, since the member names of one list do not exist
    // on another interface. An interface without a branch here would compile and check nothing, so
    // a new section needs its own.
    if constexpr (std::is_same_v<I, IAcadPreferencesDisplay>) {
        FX_PREFERENCES_DISPLAY_PROPERTIES(FX_TEST_BOOLEAN_ROW)
    } else if constexpr (std::is_same_v<I, IAcadPreferencesOpenSave>) {
        FX_PREFERENCES_OPEN_SAVE_PROPERTIES(FX_TEST_BOOLEAN_ROW)
    } else if constexpr (std::is_same_v<I, IAcadPreferencesOutput>) {
        FX_PREFERENCES_OUTPUT_PROPERTIES(FX_TEST_BOOLEAN_ROW)
    } else if constexpr (std::is_same_v<I, IAcadPreferencesSystem>) {
        FX_PREFERENCES_SYSTEM_PROPERTIES(FX_TEST_BOOLEAN_ROW)
    } else if constexpr (std::is_same_v<I, IAcadPreferencesUser>) {
        FX_PREFERENCES_USER_PROPERTIES(FX_TEST_BOOLEAN_ROW)
    } else if constexpr (std::is_same_v<I, IAcadPreferencesDrafting>) {
        FX_PREFERENCES_DRAFTING_PROPERTIES(FX_TEST_BOOLEAN_ROW)
    } else if constexpr (std::is_same_v<I, IAcadPreferencesSelection>) {
        FX_PREFERENCES_SELECTION_PROPERTIES(FX_TEST_BOOLEAN_ROW)
    }
#undef FX_TEST_BOOLEAN_ROW
}

TEST_F(PreferenceSections, EveryBooleanRowReachesItsStore) {
    CComPtr<IAcadPreferencesSystem> system;
    ASSERT_EQ(root->get_System(&system.p), S_OK);
    ExpectBooleanRows(display.p);
    ExpectBooleanRows(openSave.p);
    ExpectBooleanRows(output.p);
    ExpectBooleanRows(system.p);
    ExpectBooleanRows(user.p);
    ExpectBooleanRows(drafting.p);
    ExpectBooleanRows(selection.p);
    // A few rows checked against the store itself.
    EXPECT_EQ(display->put_DisplayScrollBars(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(Groups().GetDisplayPreferences()->GetDisplayScrollBars());
    EXPECT_EQ(openSave->put_LogFileOn(VARIANT_TRUE), S_OK);
    EXPECT_EQ(Host().getLOGFILEMODE(), 1);
    EXPECT_EQ(selection->put_PickAdd(VARIANT_TRUE), S_OK);
    EXPECT_EQ(Host().getPICKADD(), 1L);
    EXPECT_EQ(system->put_SingleDocumentMode(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(Host().getSDI());
}

TEST_F(PreferenceSections, NumbersPassAndRefusalsKeepTheOldValue) {
    int size = 0;
    EXPECT_EQ(display->put_CursorSize(50), S_OK);
    EXPECT_EQ(Host().getCURSORSIZE(), 50);
    // A value out of range still returns S_OK; only reading back shows that the 50 was kept. The
    // 100 below is accepted.
    EXPECT_EQ(display->put_CursorSize(0), S_OK) << "refused silently";
    EXPECT_EQ(display->get_CursorSize(&size), S_OK);
    EXPECT_EQ(size, 50);
    EXPECT_EQ(display->put_CursorSize(100), S_OK);
    EXPECT_EQ(Host().getCURSORSIZE(), 100);

    LONG fade = 0;
    EXPECT_EQ(display->put_XRefFadeIntensity(40), S_OK);
    // 91 is refused and 40 stays. 65536 further down is not refused: its low 16 bits are 0, a
    // value the variable takes.
    EXPECT_EQ(display->put_XRefFadeIntensity(91), S_OK);
    EXPECT_EQ(display->get_XRefFadeIntensity(&fade), S_OK);
    EXPECT_EQ(fade, 40);
    EXPECT_EQ(display->put_XRefFadeIntensity(65536), S_OK);
    EXPECT_EQ(Host().getXFADECTL(), 0) << "the low 16 bits";

    // The colour is stored as a signed int, so all bits set reads as -1 in the group.
    EXPECT_EQ(display->put_GraphicsWinModelBackgrndColor(0xFFFFFFFFu), S_OK);
    EXPECT_EQ(Groups().GetDisplayPreferences()->GetGraphicsWinModelBackgrndColor(), -1);
    EXPECT_EQ(display->put_TextFontStyle(static_cast<AcTextFontStyle>(7)), S_OK);
    EXPECT_EQ(Groups().GetDisplayPreferences()->GetTextFontStyle(), 7) << "no range test";
    CComBSTR font(u"Mono");
    EXPECT_EQ(display->put_TextFont(font), S_OK);
    EXPECT_EQ(Text(display.p, &IAcadPreferencesDisplay::get_TextFont), "Mono");

    int interval = 0;
    // Both ends of the accepted range, 0 and 600, are taken; 601 is refused and leaves 600.
    for (int taken : {0, 600})
        EXPECT_EQ(openSave->put_AutoSaveInterval(taken), S_OK);
    EXPECT_EQ(openSave->put_AutoSaveInterval(601), S_OK);
    EXPECT_EQ(openSave->get_AutoSaveInterval(&interval), S_OK);
    EXPECT_EQ(interval, 600);
    EXPECT_EQ(openSave->put_DemandLoadARXApp(static_cast<AcARXDemandLoad>(3)), S_OK);
    EXPECT_EQ(Host().getDEMANDLOAD(), 3);
    AcSaveAsType type{};
    // A negative type comes back unchanged, so this property neither tests the range nor drops the
    // sign.
    EXPECT_EQ(openSave->put_SaveAsType(static_cast<AcSaveAsType>(-3)), S_OK);
    EXPECT_EQ(openSave->get_SaveAsType(&type), S_OK);
    EXPECT_EQ(static_cast<int>(type), -3);
    EXPECT_EQ(output->put_PlotPolicy(static_cast<AcPlotPolicy>(2)), S_OK);
    EXPECT_EQ(Host().getPSTYLEPOLICY(), 0L) << "refused";
    CComBSTR empty(u"");
    EXPECT_EQ(output->put_DefaultPlotStyleForLayer(empty), S_OK);
    EXPECT_EQ(Text(output.p, &IAcadPreferencesOutput::get_DefaultPlotStyleForLayer), "");

    AcColor grip{};
    EXPECT_EQ(selection->put_GripColorSelected(static_cast<AcColor>(12)), S_OK);
    EXPECT_EQ(selection->put_GripColorSelected(static_cast<AcColor>(256)), S_OK);
    EXPECT_EQ(selection->get_GripColorSelected(&grip), S_OK);
    EXPECT_EQ(static_cast<int>(grip), 12) << "acByLayer refused";
    // Zero is a valid pick box size but not a valid grip size, where the earlier 7 stays.
    EXPECT_EQ(selection->put_PickBoxSize(0), S_OK);
    EXPECT_EQ(Host().getPICKBOX(), 0);
    EXPECT_EQ(selection->put_GripSize(7), S_OK);
    EXPECT_EQ(selection->put_GripSize(0), S_OK);
    EXPECT_EQ(Host().getGRIPSIZE(), 7);
    // The same 256 that the selected grip colour refuses is stored here, because this property
    // goes to a preference group and not to a host variable.
    EXPECT_EQ(drafting->put_DynaSnapMarkerColor(static_cast<AcColor>(256)), S_OK);
    EXPECT_EQ(Groups().GetDraftingPreferences()->GetDynaSnapMarkerColor(), 256) << "a group takes any value";
}

TEST_F(PreferenceSections, BitsOfDynasnapTrackpathAndShortcutmenu) {
    VARIANT_BOOL on = 7;
    // With all six low bits set, switching the magnet off removes 4 and leaves 59. The marker is
    // read afterwards to show that its neighbour bit survived.
    Host().setDYNASNAP(63);
    EXPECT_EQ(drafting->put_DynaSnapMagnet(VARIANT_FALSE), S_OK);
    EXPECT_EQ(Host().getDYNASNAP(), 59);
    drafting->get_DynaSnapMagnet(&on);
    EXPECT_EQ(on, VARIANT_FALSE);
    drafting->get_DynaSnapMarker(&on);
    EXPECT_EQ(on, VARIANT_TRUE);
    // Starting from zero shows the single bit of the tooltip, 32.
    Host().setDYNASNAP(0);
    EXPECT_EQ(drafting->put_AutoTrackTooltip(VARIANT_TRUE), S_OK);
    EXPECT_EQ(Host().getDYNASNAP(), 32);
    // The argument 1 is not VARIANT_TRUE, so it clears the lowest bit and 3 becomes 2.
    Host().setTRACKPATH(3);
    EXPECT_EQ(drafting->put_FullScreenTrackingVector(1), S_OK);
    EXPECT_EQ(Host().getTRACKPATH(), 2);

    AcDrawingAreaSCMEdit edit{};
    // 11 is 8 + 2 + 1. Edit mode 0 clears the 2 and leaves 9.
    Host().setSHORTCUTMENU(11);
    EXPECT_EQ(user->put_SCMEditMode(static_cast<AcDrawingAreaSCMEdit>(0)), S_OK);
    EXPECT_EQ(Host().getSHORTCUTMENU(), 9);
    EXPECT_EQ(user->get_SCMEditMode(&edit), S_OK);
    EXPECT_EQ(static_cast<int>(edit), 0);
    Host().setSHORTCUTMENU(0);
    EXPECT_EQ(user->put_SCMCommandMode(static_cast<AcDrawingAreaSCMCommand>(1)), S_OK);
    EXPECT_EQ(Host().getSHORTCUTMENU(), 4);
    EXPECT_EQ(user->put_SCMCommandMode(static_cast<AcDrawingAreaSCMCommand>(2)), S_OK);
    EXPECT_EQ(Host().getSHORTCUTMENU(), 0) << "only bit 0 of the argument counts";
    // Any nonzero menu value reads as displayed, even when only 16 is set. Writing 1 to the time
    // mode means false and clears that bit.
    Host().setSHORTCUTMENU(16);
    EXPECT_EQ(user->get_ShortCutMenuDisplay(&on), S_OK);
    EXPECT_EQ(on, VARIANT_TRUE);
    EXPECT_EQ(user->put_SCMTimeMode(1), S_OK);
    EXPECT_EQ(Host().getSHORTCUTMENU(), 0);
    // Unlike the single modes, this property replaces the whole variable: true writes 11 and false
    // writes 0, whatever was there.
    EXPECT_EQ(user->put_ShortCutMenuDisplay(VARIANT_TRUE), S_OK);
    EXPECT_EQ(Host().getSHORTCUTMENU(), 11);
    EXPECT_EQ(user->put_ShortCutMenuDisplay(1), S_OK);
    EXPECT_EQ(Host().getSHORTCUTMENU(), 0);

    // 3 is refused and the 1 stays. For the insert units the last accepted value is 20, and 21 is
    // refused.
    Host().setOSNAPCOORD(1);
    EXPECT_EQ(user->put_KeyboardPriority(static_cast<AcKeyboardPriority>(3)), S_OK);
    EXPECT_EQ(Host().getOSNAPCOORD(), 1L);
    EXPECT_EQ(user->put_ADCInsertUnitsDefaultTarget(static_cast<AcInsertUnits>(20)), S_OK);
    EXPECT_EQ(user->put_ADCInsertUnitsDefaultTarget(static_cast<AcInsertUnits>(21)), S_OK);
    EXPECT_EQ(Host().getINSUNITSDEFTARGET(), 20);
}

TEST_F(PreferenceSections, FilesFoldersListsAndNoOps) {
    const QString sep = QDir::separator();
    // The text is built with its explicit length from Qt's UTF-16 data. The helper expects S_OK
    // for each value, also for those silently refused, so the effect has to be checked by reading
    // back.
    const auto put = [&](HRESULT (IAcadPreferencesFiles::*setter)(BSTR), const QString& value) {
        CComBSTR text(static_cast<UINT>(value.size()), reinterpret_cast<const OLECHAR*>(value.utf16()));
        EXPECT_EQ((files.p->*setter)(text), S_OK) << value.toStdString();
    };
    // The folder is normalised when set: "t/.." is resolved and one trailing separator is added.
    put(&IAcadPreferencesFiles::put_TemplateDwgPath, Home("t/../templates"));
    EXPECT_EQ(Text(files.p, &IAcadPreferencesFiles::get_TemplateDwgPath), Home("templates") + "/");
    // Two trailing slashes are reduced to one separator.
    put(&IAcadPreferencesFiles::put_TempFilePath, Home("tmp") + "//");
    EXPECT_EQ(Text(files.p, &IAcadPreferencesFiles::get_TempFilePath), Home("tmp") + sep);

    // A path list takes and shows every folder.
    put(&IAcadPreferencesFiles::put_SupportPath, "/a;/b//");
    // Each entry of the list is closed with exactly one separator, so "/a" gains one and "/b//"
    // loses one.
    EXPECT_EQ(Text(files.p, &IAcadPreferencesFiles::get_SupportPath), "/a" + sep + ";/b" + sep);
    EXPECT_EQ(Files().GetSupportPaths().size(), 2u);
    // An empty text is stored as one empty entry and reads back as "" with S_OK. The drivers list
    // below is truly empty, and reading it fails.
    put(&IAcadPreferencesFiles::put_PrinterDescPath, "");
    EXPECT_EQ(Text(files.p, &IAcadPreferencesFiles::get_PrinterDescPath), "");
    Files().SetDriversPath({});
    CComBSTR drivers;
    EXPECT_EQ(files->get_DriversPath(&drivers.m_str), E_FAIL) << "an empty list";

    // The existing folder is taken first, so that the refusal of the missing one has a known value
    // to keep.
    put(&IAcadPreferencesFiles::put_AutoSavePath, Home("tmp"));
    put(&IAcadPreferencesFiles::put_AutoSavePath, Home("no-such-folder"));
    EXPECT_EQ(Text(files.p, &IAcadPreferencesFiles::get_AutoSavePath), Home("tmp") + sep) << "kept";

    // Writing this path succeeds but has no effect: it still reads as empty.
    put(&IAcadPreferencesFiles::put_ObjectARXPath, "/x");
    EXPECT_EQ(Text(files.p, &IAcadPreferencesFiles::get_ObjectARXPath), "");
    CComBSTR project(u"p"), path(u"/p.txt"), back;
    // The project file path behaves the same way: the setter reports success, and the getter gives
    // an empty string for the same project.
    EXPECT_EQ(files->SetProjectFilePath(project, path), S_OK);
    EXPECT_EQ(files->GetProjectFilePath(project, &back.m_str), S_OK);
    EXPECT_EQ(SysStringLen(back), 0u);
    EXPECT_EQ(files->GetProjectFilePath(project, nullptr), E_INVALIDARG);
}

TEST_F(PreferenceSections, RecentFilesCountComesFromTheManager) {
    LONG count = -1;
    EXPECT_EQ(openSave->get_MRUNumber(&count), S_OK);
    EXPECT_EQ(count, 0);
    // The files are written to disk before they are added. They go into the fixed profile's list,
    // and the count is read through the open and save section.
    for (const char* name : {"one.dwg", "two.dwg"}) {
        Write(Home(name), "x");
        m_manager.GetFixedProfile()->GetRecentFiles()->AddFile(CFxString(Home(name)));
    }
    EXPECT_EQ(openSave->get_MRUNumber(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(openSave->get_MRUNumber(nullptr), E_INVALIDARG);
}

TEST_F(PreferenceSections, ProfilesThroughTheManager) {
    const QString first = ActiveProfile();
    // The temporary string lives until the end of the full call, so it can be passed straight into
    // a method taking a BSTR.
    const auto bstr = [](const char16_t* text) { return CComBSTR(text); };
    // Activating an unknown profile returns S_OK and changes nothing, so the result has to be read
    // from the active name.
    EXPECT_EQ(profiles->put_ActiveProfile(bstr(u"nobody")), S_OK);
    EXPECT_EQ(ActiveProfile(), first);
    EXPECT_EQ(profiles->CopyProfile(bstr(u"nobody"), bstr(u"Ghost")), S_OK);
    EXPECT_FALSE(Names().contains("Ghost")) << "a missing source creates nothing";

    // A section made before a switch reads the new current profile.
    display->put_DockedVisibleLines(7);
    // QString::utf16 is zero-terminated, which this constructor needs to find the length.
    CComBSTR current(reinterpret_cast<const OLECHAR*>(first.utf16()));
    EXPECT_EQ(profiles->CopyProfile(current, bstr(u"P2")), S_OK);
    EXPECT_EQ(Names(), QStringList({first, "P2"}));
    // A name no profile can keep is a failure with words, and nothing is made.
    EXPECT_EQ(profiles->CopyProfile(current, bstr(u"two\nlines")), E_FAIL);
    EXPECT_EQ(profiles->RenameProfile(bstr(u"P2"), bstr(u"tab\there")), E_FAIL);
    EXPECT_EQ(Names(), QStringList({first, "P2"}));
    EXPECT_EQ(profiles->put_ActiveProfile(bstr(u"P2")), S_OK);
    EXPECT_EQ(ActiveProfile(), "P2");
    // This 9 goes into P2. Switching back must show the 7 written to the first profile, through
    // the same section pointer.
    display->put_DockedVisibleLines(9);
    int lines = 0;
    profiles->put_ActiveProfile(current);
    display->get_DockedVisibleLines(&lines);
    EXPECT_EQ(lines, 7);
    profiles->put_ActiveProfile(bstr(u"P2"));
    display->get_DockedVisibleLines(&lines);
    EXPECT_EQ(lines, 9);

    // Deleting the current profile reports success although the profile stays, so the test looks
    // at the names.
    EXPECT_EQ(profiles->DeleteProfile(bstr(u"P2")), S_OK);
    EXPECT_TRUE(Names().contains("P2")) << "the current profile survives";
    // The names differ only in case. The rename must not be taken for a clash with an existing
    // profile, and the case-insensitive filter below must find a single entry, not an old and a
    // new one.
    EXPECT_EQ(profiles->RenameProfile(bstr(u"P2"), bstr(u"p2")), S_OK);
    EXPECT_EQ(ActiveProfile().toLower(), "p2") << "a case-only rename keeps the profile, current";
    EXPECT_EQ(Names().filter(QRegularExpression("^p2$", QRegularExpression::CaseInsensitiveOption)).size(),
              1);

    // An import with IncludePathInfo 1 (not VARIANT_TRUE) leaves the folders out.
    CComBSTR support(u"/imported/support");
    // The folder is written to the current profile, p2, so that the export below has a
    // recognisable path to carry.
    files->put_SupportPath(support);
    const QString file = Home("export.xml");
    CComBSTR exported(reinterpret_cast<const OLECHAR*>(file.utf16()));
    EXPECT_EQ(profiles->ExportProfile(bstr(u"p2"), exported), S_OK);
    // The same file is imported twice and only the flag differs, so a difference in the support
    // folder comes from that flag.
    EXPECT_EQ(profiles->ImportProfile(bstr(u"NoPaths"), exported, 1), S_OK);
    EXPECT_EQ(profiles->ImportProfile(bstr(u"WithPaths"), exported, VARIANT_TRUE), S_OK);
    // Gives the first support folder, or an empty text when the profile, its system files or the
    // folders are absent.
    const auto supportOf = [&](const char* name) {
        CFxProfile* profile = m_manager.FindProfile(CFxString(name));
        return profile && profile->GetSystemFiles() && !profile->GetSystemFiles()->GetSupportPaths().empty()
                   ? profile->GetSystemFiles()->GetSupportPaths()[0].toQString()
                   : QString();
    };
    // Each imported profile is made current before its folders are read.
    profiles->put_ActiveProfile(bstr(u"WithPaths"));
    EXPECT_EQ(supportOf("WithPaths"), "/imported/support" + QString(QDir::separator()));
    profiles->put_ActiveProfile(bstr(u"NoPaths"));
    // The check asks only that the imported folder is not there; another folder or none at all
    // satisfies it.
    EXPECT_NE(supportOf("NoPaths"), "/imported/support" + QString(QDir::separator()));
    EXPECT_EQ(profiles->GetAllProfileNames(nullptr), E_INVALIDARG);
    EXPECT_EQ(profiles->get_ActiveProfile(nullptr), E_INVALIDARG);
}

TEST_F(PreferenceSections, RootHandsOutTheSameSectionsWhileItLives) {
    CComPtr<IAcadPreferencesFiles> again;
    ASSERT_EQ(root->get_Files(&again.p), S_OK);
    // Asking twice returns the same pointer, so the root keeps its sections instead of making one
    // for each request.
    EXPECT_EQ(again.p, files.p);
    EXPECT_EQ(root->get_Display(nullptr), E_INVALIDARG);
    EXPECT_EQ(root->get_Profiles(nullptr), E_INVALIDARG);
    CComPtr<IAcadApplication> application;
    EXPECT_EQ(display->get_Application(&application.p), E_FAIL) << "no application object";
    // With the root gone, the display section still has to reach the host variables, which the
    // cursor size confirms.
    root.Release();
    EXPECT_EQ(display->put_CursorSize(33), S_OK) << "a section outlives the root";
    EXPECT_EQ(Host().getCURSORSIZE(), 33);
}

} // namespace

namespace fxautotest {

// The application's root, once finally released, is made anew with nine new sections.
TEST_F(AutomationApplicationTest, PreferencesMadeAnewAfterTheirRelease) {
    CComPtr<IAcadPreferences> first;
    ASSERT_EQ(application()->get_Preferences(&first.p), S_OK);
    CComPtr<IAcadPreferencesFiles> oldFiles;
    ASSERT_EQ(first->get_Files(&oldFiles.p), S_OK);
    CComPtr<IAcadApplication> owner;
    EXPECT_EQ(first->get_Application(&owner.p), S_OK);
    // COM objects are compared through IUnknown, since pointers to different interfaces of one
    // object may differ.
    EXPECT_EQ(IdentityOf(owner), IdentityOf(application()->GetUnknown()));
    // A client's release too many ends the root while the application still points at it.
    IAcadPreferences* raw = first.Detach();
    raw->Release();
    raw->Release();
    // The application must notice that its root has ended and build another, not hand out the old
    // pointer.
    CComPtr<IAcadPreferences> second;
    ASSERT_EQ(application()->get_Preferences(&second.p), S_OK);
    CComPtr<IAcadPreferencesFiles> newFiles;
    ASSERT_EQ(second->get_Files(&newFiles.p), S_OK);
    // The old section is still held, so its address cannot have been reused and differing pointers
    // really mean different objects.
    EXPECT_NE(newFiles.p, oldFiles.p);
    CComBSTR text;
    EXPECT_EQ(oldFiles->get_ObjectARXPath(&text.m_str), S_OK) << "the old section still answers";
}

} // namespace fxautotest
