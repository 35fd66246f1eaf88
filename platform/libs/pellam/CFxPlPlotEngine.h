// A plot engine: the one plot the library runs at a time, driven step by step (plot, document,
// page, graphics, and back out). Each step answers 0 for success; a step out of order answers
// 1. The library keeps the call contract and sends nothing to a device: a plot is a neutral
// result. The engine is made by CFxPlPlotFactory and freed with release, which also frees the
// library for the next plot.
#pragma once

#include "OdString.h"

class CFxPlPlotInfo;
class CFxPlPlotPageInfo;

class CFxPlPlotEngine {
public:
    int beginPlot(void* progress);
    // copies must be positive; a plot to file needs a file name. flags is passed on unchanged.
    int beginDocument(CFxPlPlotInfo& info, const OdString& documentName, void* parameters, long copies,
                      bool plotToFile, const OdString& fileName, int flags);
    int beginPage(CFxPlPlotPageInfo& pageInfo, CFxPlPlotInfo& info, bool lastPage, void* parameters);
    int beginGenerateGraphics(void* parameters = nullptr);
    int endGenerateGraphics(void* parameters = nullptr);
    int endPage(void* parameters = nullptr);
    int endDocument(void* parameters = nullptr);
    int endPlot(void* parameters = nullptr);
    // Frees the engine; it must not be used afterwards.
    void release();

    bool isPreview() const { return m_preview; }

private:
    friend class CFxPlPlotFactory;
    enum class Stage { Idle, Plot, Document, Page, Graphics };

    explicit CFxPlPlotEngine(bool preview) : m_preview(preview) {}
    ~CFxPlPlotEngine() = default;
    // Records the step and moves from one stage to the next; 1 when the engine is not in `from`
    // or the recorder scripts the step to fail.
    int Advance(const char* step, Stage from, Stage to, const std::string& detail = std::string());

    bool m_preview;
    Stage m_stage = Stage::Idle;
};
