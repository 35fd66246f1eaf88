// The plot device and media lists: the validator's devices for the active document's layout and
// the display names of a device's media, each once and in alphabetical order, after the plot
// library's configurations were brought up to date.
#include "CFxHostAppServicesImpl.h"
#include "FxApiTestFixture.h"
#include "FxPlotLibraryHook.h"
#include "OdDbLayoutManager.h"
#include "OdDbPlotSettings.h"
#include "kvt_resbufW.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;
using Names = std::vector<std::string>;

// Statuses the list calls are held to. The failing calls in these tests also have to leave the
// caller's chain pointer null.
constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

// A validator with scripted media for every device: canonical names and their locale names.
class ScriptedValidator : public OdDbPlotSettingsValidator {
public:
    // The array receives pointers into the strings of canonical, so that vector must stay
    // unchanged while a caller still reads the list. With no names scripted the answer is a status
    // other than eOk.
    OdResult canonicalMediaNameList(OdDbPlotSettings*, OdArray<const OdChar*>& media) override {
        media.clear();
        for (const auto& entry : canonical)
            media.push_back(entry.c_str());
        return canonical.empty() ? eNotApplicable : eOk;
    }
    // The map's operator[] adds an empty entry for a name that was not scripted, so an unmapped
    // name and one mapped to an empty text give the same empty result.
    OdString getLocaleMediaName(OdDbPlotSettings*, const OdString& name) override {
        return OdString(locale[name.str()]);
    }
    std::vector<std::u16string> canonical;
    std::map<std::u16string, std::u16string> locale;
};

// The program's host services, with a scripted validator when a test sets one.
class ValidatorHost : public CFxHostAppServicesImpl {
public:
    // While scripted is null the program's own validator answers, which is how the tests of the
    // built-in devices run.
    OdDbPlotSettingsValidator* plotSettingsValidator() override {
        return scripted ? scripted : CFxHostAppServicesImpl::plotSettingsValidator();
    }
    OdDbPlotSettingsValidator* scripted = nullptr;
};

class PlotListsTest : public ApiDocumentTest {
protected:
    // The base fixture comes first because it prepares the services changed here. Both pointers
    // set here refer to members of this fixture, so TearDown takes them back before the base is
    // torn down.
    void SetUp() override {
        ApiDocumentTest::SetUp();
        services.hostServices = &hostServices;
        SetPlotLibraryHook(&plotHook);
    }
    void TearDown() override {
        SetPlotLibraryHook(nullptr);
        services.hostServices = nullptr;
        ApiDocumentTest::TearDown();
    }
    // A record of restype 5005 gives its string as UTF-8, and another gives its number, such as
    // "type 5003". One comparison thus checks order, count and kind of record; a null chain gives
    // an empty list.
    Names Texts(const kvt_resbufW* chain) {
        Names names;
        for (; chain; chain = chain->next)
            names.push_back(chain->restype == 5005 ? QString::fromUtf16(chain->value.string).toStdString()
                                                   : "type " + std::to_string(chain->restype));
        return names;
    }

    OdStaticRxObject<ValidatorHost> hostServices;
    OdStaticRxObject<ScriptedValidator> scripted;
    FxPlotLibraryHook plotHook;
};

// The list passed in is not empty: its head must stay where it is and the device names must follow
// it.
TEST_F(PlotListsTest, DevicesFollowARecordTheListAlreadyHolds) {
    kvt_resbufW* list = api->BuildListW(5003, 1, 0);
    kvt_resbufW* first = list;
    ASSERT_EQ(api->GetPlotDeviceListW(&list), kRtNorm);
    EXPECT_EQ(list, first);
    EXPECT_EQ(Texts(list), (Names{"type 5003", "None", "PDF", "PNG"}));
    EXPECT_EQ(plotHook.calls, (Names{"refreshDevices 0"}));
    api->RelRbW(list);

    // The ANSI twin stores a new chain.
    kvt_resbufA* ansi = nullptr;
    ASSERT_EQ(api->GetPlotDeviceListA(&ansi), kRtNorm);
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi->value.string, "None");
    api->RelRbA(ansi);
}

TEST_F(PlotListsTest, DevicesNeedAnActiveDocumentWhateverApiObjectAsks) {
    // The API object of a document that is not the active one lists for the active one.
    CKVTWrapper other(nullptr);
    kvt_resbufW* list = nullptr;
    ASSERT_EQ(other.GetPlotDeviceListW(&list), kRtNorm);
    EXPECT_EQ(Texts(list).size(), 3u);
    other.RelRbW(list);

    services.manager.active = nullptr;
    list = nullptr;
    EXPECT_EQ(api->GetPlotDeviceListW(&list), kRtError);
    EXPECT_EQ(list, nullptr);
    // A junk address shows that the ANSI call overwrites the pointer even when it fails. The wide
    // call could not be tested this way, since it takes a pointer that is not null as a chain to
    // extend.
    kvt_resbufA* ansi = reinterpret_cast<kvt_resbufA*>(0x1);
    EXPECT_EQ(api->GetPlotDeviceListA(&ansi), kRtError);
    EXPECT_EQ(ansi, nullptr);
}

TEST_F(PlotListsTest, MediaOfTheBuiltInDevicesInAlphabeticalOrder) {
    services.manager.active = nullptr; // media need no document
    kvt_resbufW* list = nullptr;
    // The device is found whatever the case of its name: "pdf" reaches the media of PDF.
    ASSERT_EQ(api->GetPlotMediaListW(u"pdf", &list), kRtNorm);
    EXPECT_EQ(Texts(list), (Names{"ANSI A (8.50 x 11.00 Inches)", "ANSI B (11.00 x 17.00 Inches)",
                                  "ISO A2 (420.00 x 594.00 mm)", "ISO A3 (297.00 x 420.00 mm)",
                                  "ISO A4 (210.00 x 297.00 mm)"}));
    api->RelRbW(list);
    for (const char16_t* device : {u"None", u"NoSuchPlotter"}) {
        list = nullptr;
        EXPECT_EQ(api->GetPlotMediaListW(device, &list), kRtError);
        EXPECT_EQ(list, nullptr);
    }
    kvt_resbufA* ansi = nullptr;
    ASSERT_EQ(api->GetPlotMediaListA("PNG", &ansi), kRtNorm);
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi->value.string, "SVGA (800.00 x 600.00 Pixels)");
    api->RelRbA(ansi);
    EXPECT_EQ(plotHook.calls.front(), "refreshDevices 0");
}

// Names are compared without case. "A Paper" and "a PAPER" are equal, and a1 comes before a2 in
// the canonical list, so "A Paper" stays. The empty display name is dropped, and "b paper"
// precedes "C" although 'C' has the lower character code.
TEST_F(PlotListsTest, MediaDifferingInCaseAreListedOnceAsFirstSpelled) {
    hostServices.scripted = &scripted;
    scripted.canonical = {u"b", u"a1", u"a2", u"blank", u"c"};
    scripted.locale = {
        {u"b", u"b paper"}, {u"a1", u"A Paper"}, {u"a2", u"a PAPER"}, {u"blank", u""}, {u"c", u"C"}};
    kvt_resbufW* list = nullptr;
    ASSERT_EQ(api->GetPlotMediaListW(u"any", &list), kRtNorm);
    EXPECT_EQ(Texts(list), (Names{"A Paper", "b paper", "C"}));
    api->RelRbW(list);
}

TEST(PlotSettingsValidator, NamesDeviceAndMediaOfSettings) {
    OdStaticRxObject<OdDbPlotSettingsValidator> validator;
    OdDbPlotSettingsPtr settings = OdDbPlotSettings::createObject();
    // The device is matched without case and stored in its own spelling, so "png" reads back as
    // "PNG".
    EXPECT_EQ(
        validator.setPlotCfgName(settings.get(), OdString("png"), OdString("VGA_(640.00_x_480.00_Pixels)")),
        eOk);
    EXPECT_EQ(settings->getPlotCfgName(), OdString("PNG"));
    EXPECT_EQ(settings->getCanonicalMediaName(), OdString("VGA_(640.00_x_480.00_Pixels)"));
    EXPECT_EQ(validator.getLocaleMediaName(settings.get(), OdString("VGA_(640.00_x_480.00_Pixels)")),
              OdString("VGA (640.00 x 480.00 Pixels)"));
    // The settings are on PNG, so a sheet that this device does not offer has an empty display
    // name.
    EXPECT_EQ(validator.getLocaleMediaName(settings.get(), OdString("ISO_A4_(210.00_x_297.00_MM)")),
              OdString());
    EXPECT_EQ(validator.setPlotCfgName(settings.get(), OdString("Plotter 9")), eInvalidInput);
    EXPECT_EQ(settings->getPlotCfgName(), OdString("PNG")) << "an unknown device leaves the settings alone";
}

} // namespace
