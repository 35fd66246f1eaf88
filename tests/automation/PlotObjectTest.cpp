// The plot object over a real drawing and a recording plot library: its settings, the layouts it
// plots and in which order the library is driven, and every way a plot is refused.

#include "AutomationDocumentFixture.h"
#include "CFxAcadPlot.h"
#include "CFxHostAppServicesImpl.h"
#include "FxPlotLibraryHook.h"
#include "FxSafeArray.h"
#include "OdDbLayout.h"

#include <gtest/gtest.h>

using namespace fxautotest;

namespace {

// COM Automation marks an omitted optional argument with VT_ERROR and DISP_E_PARAMNOTFOUND. With
// an empty layout list, a plot given this value takes the current layout.
VARIANT Missing() {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ERROR;
    value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}

// A string array whose first index is `lower`.
VARIANT Names(LONG lower, std::initializer_list<const char16_t*> names, VARTYPE type = VT_BSTR) {
    // The bound holds the element count first, then the lower index: Names(1, two names) fills
    // indexes 1 and 2.
    SAFEARRAYBOUND bound{static_cast<ULONG>(names.size()), lower};
    SAFEARRAY* array = SafeArrayCreate(type, 1, &bound);
    LONG index = lower;
    for (const char16_t* name : names) {
        VARIANT item = Bstr(name);
        // SafeArrayPutElement wants the BSTR itself for a string array, but the address of the
        // element for a VARIANT array. It stores a copy in both cases, so the item is cleared
        // right after.
        SafeArrayPutElement(array, &index, type == VT_BSTR ? static_cast<void*>(item.bstrVal) : &item);
        VariantClear(&item);
        ++index;
    }
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | type;
    value.parray = array;
    // The caller owns the array; VariantClear on the result frees it together with its strings.
    return value;
}

// The steps of one complete plot of the layout, after the factory call.
std::vector<std::string> Sequence(const std::string& layout, const std::string& document) {
    // Only the layout name and the whole beginDocument entry vary. A caller spells out that entry
    // because it carries the copies, the file flag and the file name.
    return {"beginPlot",      "validate 2 " + layout,  document,
            "beginPage last", "beginGenerateGraphics", "endGenerateGraphics",
            "endPage",        "endDocument",           "endPlot",
            "release"};
}

class PlotObjectTest : public AutomationDocumentTest {
protected:
    // The base fixture comes first because it provides the document and the services used here.
    // The hook and the host services must be in place before a plot runs, and the plot object
    // needs its document before any test calls it.
    void SetUp() override {
        AutomationDocumentTest::SetUp();
        services.hostServices = &fxHost;
        SetPlotLibraryHook(&hook);
        CComObject<CFxAcadPlot>::CreateInstance(&plot);
        // CreateInstance hands back an object with a reference count of zero, so this reference is
        // what keeps the raw plot pointer valid.
        keep = plot->GetUnknown();
        plot->SetDocument(document.get());
    }
    // The hook and the host services are members of this fixture, so the outside pointers to them
    // are cleared before they die. The plot object is released before the base fixture takes the
    // document down.
    void TearDown() override {
        SetPlotLibraryHook(nullptr);
        services.hostServices = nullptr;
        keep.Release();
        AutomationDocumentTest::TearDown();
    }
    // Calls(3) drops refreshDevices, findDevice and the engine creation, leaving the steps that
    // Sequence lists. The min keeps the start inside the record, so a plot that stopped early
    // gives an empty list instead of a bad iterator.
    std::vector<std::string> Calls(size_t from) {
        return std::vector<std::string>(
            hook.calls.begin() + static_cast<long>(std::min(from, hook.calls.size())), hook.calls.end());
    }
    // The layout is opened for write and closed again when the smart pointer goes out of scope,
    // before the plot needs to read it.
    void SetDevice(const char* layout, const char* device) {
        OdDbLayoutPtr record =
            OdDbLayout::cast(db->findLayoutNamed(OdString(layout)).openObject(OdDb::kForWrite));
        record->setPlotCfgName(OdString(device));
    }

    OdStaticRxObject<CFxHostAppServicesImpl> fxHost;
    FxPlotLibraryHook hook;
    CComObject<CFxAcadPlot>* plot = nullptr;
    CComPtr<IUnknown> keep;
};

TEST_F(PlotObjectTest, SettingsStartQuietWithOneCopyAndRefuseNoCopies) {
    // A start value that is neither VARIANT_TRUE nor VARIANT_FALSE shows that the getter really
    // writes.
    VARIANT_BOOL flag = 9;
    EXPECT_EQ(plot->get_QuietErrorMode(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    LONG copies = 0;
    EXPECT_EQ(plot->get_NumberOfCopies(&copies), S_OK);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(plot->get_BatchPlotProgress(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);

    EXPECT_EQ(plot->put_QuietErrorMode(1), S_OK);
    EXPECT_EQ(plot->get_QuietErrorMode(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE) << "only -1 is true";

    EXPECT_EQ(plot->put_NumberOfCopies(3), S_OK);
    // Zero and negative counts are refused, and the 3 set before must survive both attempts.
    for (LONG refused : {0L, -3L})
        EXPECT_EQ(plot->put_NumberOfCopies(refused), E_INVALIDARG) << refused;
    EXPECT_EQ(plot->get_NumberOfCopies(&copies), S_OK);
    EXPECT_EQ(copies, 3);

    EXPECT_EQ(plot->get_QuietErrorMode(nullptr), E_INVALIDARG);
    EXPECT_EQ(plot->get_NumberOfCopies(nullptr), E_INVALIDARG);
    EXPECT_EQ(plot->get_BatchPlotProgress(nullptr), E_INVALIDARG);
    EXPECT_EQ(plot->get_Application(nullptr), E_INVALIDARG);
    EXPECT_EQ(plot->StartBatchMode(4), S_OK);
}

TEST_F(PlotObjectTest, PlotToDeviceDrivesOneCompletePlotOfTheCurrentLayout) {
    VARIANT_BOOL success = VARIANT_FALSE;
    ASSERT_EQ(plot->PlotToDevice(Missing(), &success), S_OK);
    EXPECT_EQ(success, VARIANT_TRUE);
    // Three calls prepare the library before the plot proper: the device list, the device named by
    // the layout, then the engine. The thirteen entries are compared as a whole, so an extra or
    // swapped step fails too.
    std::vector<std::string> expected{"refreshDevices 0", "findDevice none_device", "createPublishEngine"};
    for (const std::string& step : Sequence("Model", "beginDocument  copies=1 toFile=0 file= flags=1"))
        expected.push_back(step);
    EXPECT_EQ(hook.calls, expected);
}

TEST_F(PlotObjectTest, PlotToFileTakesTheNamedLayoutAndTheCopies) {
    OdDbLayoutPtr sheet =
        OdDbLayout::cast(db->findLayoutNamed(OdString("Layout1")).openObject(OdDb::kForWrite));
    sheet->setLayoutName(OdString("Layout2"));
    // The record is let go here because a layout still open for write could not be opened by the
    // plot.
    sheet.release();
    plot->put_NumberOfCopies(2);
    VARIANT config = Bstr(u"Layout2");
    BSTR file = SysAllocString(u"/tmp/sheet.plt");
    VARIANT_BOOL success = VARIANT_FALSE;
    ASSERT_EQ(plot->PlotToFile(file, config, &success), S_OK);
    EXPECT_EQ(success, VARIANT_TRUE);
    EXPECT_EQ(Calls(3), Sequence("Layout2", "beginDocument  copies=2 toFile=1 file=/tmp/sheet.plt flags=1"));
    SysFreeString(file);
    VariantClear(&config);
}

TEST_F(PlotObjectTest, LayoutListIsReadFromItsLowerBoundAndEmptiedBySuccess) {
    VARIANT list = Names(1, {u"Layout1", u"Model"});
    ASSERT_EQ(plot->SetLayoutsToPlot(list), S_OK);
    VariantClear(&list);
    EXPECT_EQ(plot->GetLayoutsToPlot(), (std::vector<CFxString>{CFxString("Layout1"), CFxString("Model")}));

    VARIANT ignored;
    VariantInit(&ignored);
    // A VT_I4 config is refused with E_INVALIDARG when it is read, so the S_OK below proves that
    // the list took precedence. The null success pointer is accepted as well.
    ignored.vt = VT_I4; // not read while the list has names
    ASSERT_EQ(plot->PlotToDevice(ignored, nullptr), S_OK);
    int validated = 0;
    // Each plotted layout is validated once, so the entries starting with "validate" count the
    // layouts: two for this list.
    for (const std::string& call : hook.calls)
        validated += call.rfind("validate", 0) == 0;
    EXPECT_EQ(validated, 2);
    EXPECT_TRUE(plot->GetLayoutsToPlot().empty());

    // The record starts afresh so that Calls(3) skips the preparation of the next plot, not of the
    // previous one. Entry 0 is then beginPlot and entry 1 the validation.
    hook.calls.clear();
    VARIANT named = Bstr(u"Layout1");
    ASSERT_EQ(plot->PlotToDevice(named, nullptr), S_OK) << "an empty list falls back to plotConfig";
    EXPECT_EQ(Calls(3)[1], "validate 2 Layout1");
    VariantClear(&named);

    // An array of variants is refused even though its element holds a string; the list must be an
    // array of BSTR.
    VARIANT variants = Names(0, {u"Model"}, VT_VARIANT);
    EXPECT_EQ(plot->SetLayoutsToPlot(variants), E_INVALIDARG);
    EXPECT_TRUE(plot->GetLayoutsToPlot().empty());
    VariantClear(&variants);
}

TEST_F(PlotObjectTest, RefusedPlotsFailWithoutSuccess) {
    // Each case breaks one condition in arrange, on top of a setup that would otherwise plot.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        VARIANT config;
        HRESULT expected;
    };
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    const std::vector<Case> cases{
        {"not the active document", [&] { services.manager.active = nullptr; }, Missing(), E_FAIL},
        {"wrong plotConfig type", [] {}, number, E_INVALIDARG},
        {"missing layout", [] {}, Bstr(u"Nope"), E_FAIL},
        {"no validator", [&] { services.hostServices = nullptr; }, Missing(), E_FAIL},
        {"unknown device", [&] { SetDevice("Model", "nosuch.pc3"); }, Missing(), E_FAIL},
        {"failing step", [&] { hook.failingStep = "beginPage"; }, Missing(), E_FAIL},
    };
    // The loop copies the case because VariantClear needs a variant it may change. The copy shares
    // its string with the table, so the table entry must not be used afterwards.
    for (Case c : cases) {
        // Everything an earlier case may have changed is restored before arrange runs, or one
        // failure would hide the next.
        services.manager.active = document.get();
        services.hostServices = &fxHost;
        SetDevice("Model", "none_device");
        hook = FxPlotLibraryHook();
        c.arrange();
        // Starting from VARIANT_TRUE proves that a refused plot writes the failure itself.
        VARIANT_BOOL success = VARIANT_TRUE;
        EXPECT_EQ(plot->PlotToDevice(c.config, &success), c.expected) << c.name;
        EXPECT_EQ(success, VARIANT_FALSE) << c.name;
        VariantClear(&c.config);
    }
    // The engine of the failed step was released: the library is free for the next plot.
    EXPECT_EQ(hook.calls.back(), "release");
    hook = FxPlotLibraryHook();
    EXPECT_EQ(plot->PlotToDevice(Missing(), nullptr), S_OK);
    EXPECT_TRUE(plot->GetLayoutsToPlot().empty()) << "a refused plotConfig name does not stay behind";
}

TEST_F(PlotObjectTest, BusyEngineIsReportedOnlyWhenNotQuiet) {
    VARIANT list = Names(0, {u"Model"});
    plot->SetLayoutsToPlot(list);
    VariantClear(&list);
    hook.busy = true;
    VARIANT_BOOL success = VARIANT_TRUE;
    EXPECT_EQ(plot->PlotToDevice(Missing(), &success), E_FAIL);
    EXPECT_EQ(success, VARIANT_FALSE);
    // The value -1 stands as long as no message box was shown.
    EXPECT_EQ(services.boxFlags, -1) << "quiet: no box";
    EXPECT_EQ(plot->GetLayoutsToPlot().size(), 1u) << "a failed plot keeps its list";

    plot->put_QuietErrorMode(VARIANT_FALSE);
    // The list kept by the first failure is used again, so this attempt reaches the busy engine
    // too and now reports it.
    EXPECT_EQ(plot->PlotToDevice(Missing(), &success), E_FAIL);
    EXPECT_EQ(services.boxFlags, 64);
    EXPECT_EQ(services.boxText, "Print engine is busy. Only one print can be procesed at time.");
    EXPECT_EQ(plot->DisplayPlotPreview(acFullPreview), E_FAIL) << "the preview engine is busy too";
}

TEST_F(PlotObjectTest, PreviewRunsThePreviewEngineAndIsRefusedInBatchProgress) {
    EXPECT_EQ(plot->put_BatchPlotProgress(VARIANT_TRUE), S_OK);
    EXPECT_EQ(plot->DisplayPlotPreview(acPartialPreview), E_FAIL);
    EXPECT_TRUE(hook.calls.empty()) << "the plot library is not touched";

    plot->put_BatchPlotProgress(VARIANT_FALSE);
    // PlotToDevice fails when its document is not the active one, while a preview succeeds and
    // activates the document.
    services.manager.active = nullptr;
    EXPECT_EQ(plot->DisplayPlotPreview(acPartialPreview), S_OK);
    EXPECT_EQ(services.manager.active, document.get()) << "the previewed document becomes active";
    // Entry 2 is where a plot records createPublishEngine; a preview creates its own engine there
    // and releases it at the end.
    EXPECT_EQ(hook.calls[2], "createPreviewEngine");
    EXPECT_EQ(hook.calls.back(), "release");
}

} // namespace
