/*
 * Walks one plot through nested stages, each begin step going one level in and its end step one
 * level out. The stage changes only in Advance, so a refused step leaves it as it was and the
 * caller can go on from there. Because an end step returns to the enclosing stage, a document can
 * hold several pages and a plot several documents. Release works from any stage.
 */
#include "CFxPlPlotEngine.h"

#include "CFxPlPlotFactory.h"
#include "CFxPlPlotInfo.h"
#include "FxPlotLibraryHook.h"

int CFxPlPlotEngine::Advance(const char* step, Stage from, Stage to, const std::string& detail) {
    // The recorder is called before the stage is compared, so a step out of order is recorded as
    // well.
    if (FxPlotLibraryRecord(step, detail) != 0 || m_stage != from)
        return 1;
    m_stage = to;
    return 0;
}

int CFxPlPlotEngine::beginPlot(void*) {
    return Advance("beginPlot", Stage::Idle, Stage::Plot);
}

int CFxPlPlotEngine::beginDocument(CFxPlPlotInfo& info, const OdString& documentName, void*, long copies,
                                   bool plotToFile, const OdString& fileName, int flags) {
    const std::string detail = documentName.toUtf8() + " copies=" + std::to_string(copies) +
                               " toFile=" + std::to_string(plotToFile) + " file=" + fileName.toUtf8() +
                               " flags=" + std::to_string(flags);
    // These refusals never reach Advance, so the step is recorded here. The recorder's answer is
    // not needed, as the result is 1 either way.
    if (!info.isValidated() || copies <= 0 || (plotToFile && fileName.isEmpty())) {
        FxPlotLibraryRecord("beginDocument", detail);
        return 1;
    }
    return Advance("beginDocument", Stage::Plot, Stage::Document, detail);
}

int CFxPlPlotEngine::beginPage(CFxPlPlotPageInfo&, CFxPlPlotInfo& info, bool lastPage, void*) {
    if (!info.isValidated())
        return 1;
    // The last-page mark goes only into the record; the stage moves the same way with or without
    // it.
    return Advance("beginPage", Stage::Document, Stage::Page, lastPage ? "last" : "");
}

int CFxPlPlotEngine::beginGenerateGraphics(void*) {
    return Advance("beginGenerateGraphics", Stage::Page, Stage::Graphics);
}

int CFxPlPlotEngine::endGenerateGraphics(void*) {
    return Advance("endGenerateGraphics", Stage::Graphics, Stage::Page);
}

int CFxPlPlotEngine::endPage(void*) {
    return Advance("endPage", Stage::Page, Stage::Document);
}

int CFxPlPlotEngine::endDocument(void*) {
    return Advance("endDocument", Stage::Document, Stage::Plot);
}

int CFxPlPlotEngine::endPlot(void*) {
    return Advance("endPlot", Stage::Plot, Stage::Idle);
}

void CFxPlPlotEngine::release() {
    FxPlotLibraryRecord("release");
    // The factory compares this pointer with the running engine, so it is told before the object
    // is gone. Without this call it would stay busy for good.
    CFxPlPlotFactory::EngineReleased(this);
    delete this;
}
