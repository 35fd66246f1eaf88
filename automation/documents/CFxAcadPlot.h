// The plot object of one document: prints layouts of the document's drawing to their devices
// or to a file, and shows the plot preview, through the plot library. The document object owns
// it and binds it to its document.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxString.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

#include <vector>

class CFxDocument;
class CFxPlPlotEngine;
class OdDbLayout;

class CFxAcadPlot
    : public CComObjectRootEx<CComMultiThreadModel>,
      public IDispatchImpl<IAcadPlot, &IID_IAcadPlot, &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadPlot)
    COM_INTERFACE_ENTRY(IAcadPlot)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}

    // Null unbinds; the plot object never keeps the document alive.
    void SetDocument(CFxDocument* document) { m_document = document; }
    CFxDocument* GetDocument() const { return m_document; }
    const std::vector<CFxString>& GetLayoutsToPlot() const { return m_layouts; }

    // IAcadPlot
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT get_QuietErrorMode(VARIANT_BOOL* bErrorMode) override;
    HRESULT put_QuietErrorMode(VARIANT_BOOL bErrorMode) override;
    HRESULT get_NumberOfCopies(LONG* numCopies) override;
    HRESULT put_NumberOfCopies(LONG numCopies) override;
    HRESULT get_BatchPlotProgress(VARIANT_BOOL* bProgressBar) override;
    HRESULT put_BatchPlotProgress(VARIANT_BOOL bProgressBar) override;
    HRESULT DisplayPlotPreview(AcPreviewMode Preview) override;
    HRESULT PlotToFile(BSTR plotFile, VARIANT plotConfig, VARIANT_BOOL* success) override;
    HRESULT PlotToDevice(VARIANT plotConfig, VARIANT_BOOL* success) override;
    HRESULT SetLayoutsToPlot(VARIANT layoutList) override;
    HRESULT StartBatchMode(LONG entryCount) override;

private:
    // Where a plot goes: the arguments of the engine's begin-document step besides the plot info.
    struct Target {
        long copies;
        bool toFile;
        CFxString fileName;
    };

    // The procedure PlotToFile and PlotToDevice share.
    HRESULT PlotLayouts(const Target& target, const VARIANT& plotConfig, VARIANT_BOOL* success);
    // The layout plotConfig names for an empty list: the current layout, or the named one.
    HRESULT PickLayout(const VARIANT& plotConfig, std::vector<CFxString>& picked);
    // Plots one layout of the document's drawing.
    HRESULT PlotLayout(const CFxString& name, const Target& target);
    // Checks the layout (E_FAIL for none) and its device, makes an engine with create(engine)
    // (0 for success) and runs it; a plot library that makes none is reported busy.
    template <class Create> HRESULT PlotThrough(OdDbLayout* layout, const Target& target, Create create);
    // Runs the engine sequence over the layout's settings; the engine is released on every path.
    HRESULT RunEngine(CFxPlPlotEngine* engine, OdDbLayout* layout, const Target& target);
    // Checks the layout's settings with the validator and its device with the configuration
    // manager; E_FAIL when either is missing or unknown.
    HRESULT CheckDevice(OdDbLayout* layout);
    // Reports a busy plot library, unless quiet; always E_FAIL.
    HRESULT ReportBusy();

    CFxDocument* m_document = nullptr;
    bool m_quietErrorMode = true;
    LONG m_copies = 1;
    bool m_batchPlotProgress = false;
    std::vector<CFxString> m_layouts;
};
