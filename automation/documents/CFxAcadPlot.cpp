/*
 * Runs plots and previews of a document's layouts through the plot library. PlotToFile and
 * PlotToDevice differ only in the Target they pass to PlotLayouts, which takes the names from
 * SetLayoutsToPlot or, with an empty list, one name from plotConfig. Each layout then goes through
 * PlotLayout, PlotThrough and RunEngine: settings and device are checked before an engine is made,
 * and the engine is released before the next layout starts. The preview joins at PlotThrough with
 * a different engine. The layout list outlives a failed plot and is emptied by a successful one.
 */
#include "CFxAcadPlot.h"

#include "CFxAcadApplication.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxPlPlotConfigManager.h"
#include "CFxPlPlotEngine.h"
#include "CFxPlPlotFactory.h"
#include "CFxPlPlotInfo.h"
#include "CFxPlPlotInfoValidator.h"
#include "CFxPlPlotPageInfo.h"
#include "CFxSystemServices.h"
#include "FxAcadApplicationRegistration.h"
#include "FxAcadGuarded.h"
#include "FxSafeArray.h"
#include "OdDbLayout.h"
#include "OdError.h"

#include <QCoreApplication>

namespace {

// The paper size the device lacks is matched to the nearest one it has.
constexpr int kMatchNearestMedia = 2;
// The information icon and an OK button.
constexpr int kInformationBox = 64;

// Frees the plot engine when the sequence leaves, however it leaves: a plot that stopped early
// must not keep the plot library busy.
class FxEngineRelease {
public:
    // The engine must not be null, since the destructor calls release on it without a test;
    // PlotThrough checks that before RunEngine gets it.
    explicit FxEngineRelease(CFxPlPlotEngine* engine) : m_engine(engine) {}
    ~FxEngineRelease() { m_engine->release(); }
    // A copy would release the same engine a second time.
    FxEngineRelease(const FxEngineRelease&) = delete;
    FxEngineRelease& operator=(const FxEngineRelease&) = delete;

private:
    CFxPlPlotEngine* m_engine;
};

CFxDocumentManager* DocumentManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

OdDbPlotSettingsValidator* PlotSettingsValidator() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    return host ? host->plotSettingsValidator() : nullptr;
}

// Gives an empty string when the document has no database or no file data; the engine then gets an
// empty document name and the plot still goes on.
OdString DrawingFileName(CFxDocument* document) {
    CFxDatabase* database = document->GetFxDatabase();
    CFxFileData* file = database ? database->GetFileData() : nullptr;
    return file ? file->GetFilename().toOdString() : OdString();
}

// The length comes from the BSTR's own length prefix, not from a search for a terminator. A null
// BSTR, which automation treats as an empty string, gives an empty string.
CFxString FromBstr(BSTR text) {
    return text ? CFxString(text, static_cast<int>(SysStringLen(text))) : CFxString();
}

// Just VARIANT_TRUE, which is -1, counts as on; a client that passes 1 switches the property off.
bool IsTrue(VARIANT_BOOL value) {
    return value == VARIANT_TRUE;
}

// The getter of a switch property: the switch as an automation boolean.
HRESULT GetSwitch(bool on, VARIANT_BOOL* out) {
    if (!out)
        return E_INVALIDARG;
    *out = on ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

} // namespace

HRESULT CFxAcadPlot::get_Application(IAcadApplication** pAppObj) {
    if (!pAppObj)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

HRESULT CFxAcadPlot::get_QuietErrorMode(VARIANT_BOOL* bErrorMode) {
    return GetSwitch(m_quietErrorMode, bErrorMode);
}

HRESULT CFxAcadPlot::put_QuietErrorMode(VARIANT_BOOL bErrorMode) {
    m_quietErrorMode = IsTrue(bErrorMode);
    return S_OK;
}

HRESULT CFxAcadPlot::get_NumberOfCopies(LONG* numCopies) {
    if (!numCopies)
        return E_INVALIDARG;
    *numCopies = m_copies;
    return S_OK;
}

// Zero and negative counts are refused and leave the earlier count in place, so m_copies stays at
// 1 or more.
HRESULT CFxAcadPlot::put_NumberOfCopies(LONG numCopies) {
    if (numCopies <= 0)
        return E_INVALIDARG;
    m_copies = numCopies;
    return S_OK;
}

HRESULT CFxAcadPlot::get_BatchPlotProgress(VARIANT_BOOL* bProgressBar) {
    return GetSwitch(m_batchPlotProgress, bProgressBar);
}

HRESULT CFxAcadPlot::put_BatchPlotProgress(VARIANT_BOOL bProgressBar) {
    m_batchPlotProgress = IsTrue(bProgressBar);
    return S_OK;
}

HRESULT CFxAcadPlot::StartBatchMode(LONG) {
    return S_OK;
}

HRESULT CFxAcadPlot::SetLayoutsToPlot(VARIANT layoutList) {
    // The old list goes before the argument is checked, so a refused argument leaves no list and
    // the next plot takes its layout from plotConfig.
    m_layouts.clear();
    if (layoutList.vt != (VT_ARRAY | VT_BSTR) || !layoutList.parray ||
        SafeArrayGetDim(layoutList.parray) != 1)
        return E_INVALIDARG;
    SAFEARRAY* array = layoutList.parray;
    LONG lower = 0, upper = -1;
    HRESULT hr = FxSafeArrayBounds(array, 1, &lower, &upper);
    if (FAILED(hr))
        return hr;
    // Both bounds are inclusive: 1 to 3 gives 3 names, and k = 0 reads index 1. An empty array has
    // an upper bound one below the lower, which gives 0 names and counts as no list.
    m_layouts.assign(static_cast<size_t>(upper - lower + 1), CFxString());
    for (LONG k = 0; k < static_cast<LONG>(m_layouts.size()); ++k) {
        const LONG index = lower + k;
        BSTR name = nullptr;
        hr = SafeArrayGetElement(array, &index, &name);
        if (FAILED(hr))
            return hr;
        m_layouts[static_cast<size_t>(k)] = FromBstr(name);
        // SafeArrayGetElement hands out a copy of the string that the caller must free; FromBstr
        // has taken the text by then.
        SysFreeString(name);
    }
    return S_OK;
}

HRESULT CFxAcadPlot::PlotToFile(BSTR plotFile, VARIANT plotConfig, VARIANT_BOOL* success) {
    return PlotLayouts(Target{m_copies, true, FromBstr(plotFile)}, plotConfig, success);
}

HRESULT CFxAcadPlot::PlotToDevice(VARIANT plotConfig, VARIANT_BOOL* success) {
    return PlotLayouts(Target{1, false, CFxString()}, plotConfig, success);
}

HRESULT CFxAcadPlot::PlotLayouts(const Target& target, const VARIANT& plotConfig, VARIANT_BOOL* success) {
    // The result is false from the start, so each failure return below leaves it so. A client may
    // pass null here, and then has just the HRESULT to go by.
    if (success)
        *success = VARIANT_FALSE;
    return FxAcadGuarded([&] {
        CFxDocumentManager* manager = DocumentManager();
        // A plot does not activate its document: the client must have made it the active one,
        // otherwise the call fails. DisplayPlotPreview activates it instead.
        if (!m_document || !manager || manager->GetActiveDocument() != m_document)
            return E_FAIL;
        // Once per call and before the first layout, because CheckDevice looks each layout's
        // device up in this manager.
        GetPlotConfigManager()->refreshDevices(0);
        // A layout picked from plotConfig serves this plot only: it does not stay behind in the
        // list, where a failed plot would keep it and every later plot would try it again.
        std::vector<CFxString> picked;
        if (m_layouts.empty()) {
            const HRESULT hr = PickLayout(plotConfig, picked);
            if (FAILED(hr))
                return hr;
        }
        // The conditional yields a reference to one of the two vectors, not a copy, so neither may
        // change while the loop runs. The first failure ends the plot: if the second of three
        // layouts fails, the first is already plotted, the list keeps all three names, and a
        // repeated call plots the first again.
        for (const CFxString& name : m_layouts.empty() ? picked : m_layouts) {
            const HRESULT hr = PlotLayout(name, target);
            if (FAILED(hr))
                return hr;
        }
        m_layouts.clear();
        if (success)
            *success = VARIANT_TRUE;
        return S_OK;
    });
}

HRESULT CFxAcadPlot::PickLayout(const VARIANT& plotConfig, std::vector<CFxString>& picked) {
    switch (plotConfig.vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR: { // an omitted optional argument
        CFxDatabase* database = m_document->GetFxDatabase();
        OdDbLayoutPtr layout =
            database ? OdDbLayout::cast(database->currentLayoutId().openObject()) : nullptr;
        if (layout.isNull())
            return E_FAIL;
        picked.push_back(CFxString(layout->getLayoutName()));
        return S_OK;
    }
    case VT_BSTR:
        // The name is not looked up here; PlotLayout finds out whether the drawing has such a
        // layout and fails if not.
        picked.push_back(FromBstr(plotConfig.bstrVal));
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

HRESULT CFxAcadPlot::CheckDevice(OdDbLayout* layout) {
    OdDbPlotSettingsValidator* validator = PlotSettingsValidator();
    if (!validator)
        return E_FAIL;
    validator->refreshLists(layout);
    // A result of 0 from findDevice is taken as an unknown device.
    return GetPlotConfigManager()->findDevice(layout->getPlotCfgName()) != 0 ? S_OK : E_FAIL;
}

HRESULT CFxAcadPlot::PlotLayout(const CFxString& name, const Target& target) {
    CFxDatabase* database = m_document->GetFxDatabase();
    if (!database)
        return E_FAIL;
    // A name the drawing lacks leaves the pointer null, which PlotThrough turns into E_FAIL.
    OdDbLayoutPtr layout = OdDbLayout::cast(database->findLayoutNamed(name.toOdString()).openObject());
    return PlotThrough(layout.get(), target, [](CFxPlPlotEngine*& engine) {
        return CFxPlPlotFactory::createPublishEngine(engine);
    });
}

// The way to make the engine is a parameter so that plotting and preview share the same checks and
// the same sequence. The checks come first, so a layout that cannot be plotted never takes an
// engine.
template <class Create>
HRESULT CFxAcadPlot::PlotThrough(OdDbLayout* layout, const Target& target, Create create) {
    if (!layout)
        return E_FAIL;
    const HRESULT checked = CheckDevice(layout);
    if (FAILED(checked))
        return checked;
    CFxPlPlotEngine* engine = nullptr;
    if (create(engine) != 0 || !engine)
        return ReportBusy();
    return RunEngine(engine, layout, target);
}

HRESULT CFxAcadPlot::RunEngine(CFxPlPlotEngine* engine, OdDbLayout* layout, const Target& target) {
    // Declared before the first step that can fail, so that each return below frees the engine.
    FxEngineRelease release(engine);
    if (engine->beginPlot(nullptr) != 0)
        return E_FAIL;
    CFxPlPlotPageInfo pageInfo;
    CFxPlPlotInfo plotInfo;
    plotInfo.setLayout(layout->objectId());
    plotInfo.setOverrideSettings(layout);
    CFxPlPlotInfoValidator validator;
    validator.setMediaMatchingPolicy(kMatchNearestMedia);
    // The layout and its settings must be in plotInfo by now, and beginDocument below takes the
    // validated info.
    if (validator.validate(plotInfo) != 0)
        return E_FAIL;
    // The steps nest: document, page, graphics, then the matching ends in reverse. The first one
    // that does not return 0 stops the chain, so the later ones, endPlot among them, are not
    // called and the release of the engine is what ends the plot.
    const bool ok = engine->beginDocument(plotInfo, DrawingFileName(m_document), nullptr, target.copies,
                                          target.toFile, target.fileName.toOdString(), 1) == 0 &&
                    engine->beginPage(pageInfo, plotInfo, true, nullptr) == 0 &&
                    engine->beginGenerateGraphics() == 0 && engine->endGenerateGraphics() == 0 &&
                    engine->endPage() == 0 && engine->endDocument() == 0 && engine->endPlot() == 0;
    return ok ? S_OK : E_FAIL;
}

// Quiet mode, which is on by default, suppresses just the message box; the client gets E_FAIL
// either way.
HRESULT CFxAcadPlot::ReportBusy() {
    if (!m_quietErrorMode)
        GetFxSystemServices()->MessageBox(
            CFxString(QCoreApplication::translate(
                "CFxAcadPlot", "Print engine is busy. Only one print can be procesed at time.")),
            CFxString(QCoreApplication::translate("CFxAcadPlot", "Job Already In Progress")),
            kInformationBox);
    return E_FAIL;
}

// Shows the drawing's current layout whatever SetLayoutsToPlot holds, and leaves that list alone.
// The preview mode argument is not used, and the call is refused while BatchPlotProgress is on.
HRESULT CFxAcadPlot::DisplayPlotPreview(AcPreviewMode) {
    if (m_batchPlotProgress)
        return E_FAIL;
    return FxAcadGuarded([&] {
        CFxDocumentManager* manager = DocumentManager();
        CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
        if (!manager || !database)
            return E_FAIL;
        manager->SetActiveDocument(m_document);
        GetPlotConfigManager()->refreshDevices(0);
        OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
        return PlotThrough(layout.get(), Target{1, false, CFxString()}, [](CFxPlPlotEngine*& engine) {
            return CFxPlPlotFactory::createPreviewEngine(engine, 1, false, OdString());
        });
    });
}
