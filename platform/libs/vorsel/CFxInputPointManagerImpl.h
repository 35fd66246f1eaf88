#pragma once
// The input point manager of a document's user input: the document its hit test works in, whether
// a request waits, the parameter parser from which requests take queued answers, the drawing aids
// that point calculation applies (running snaps, object tracking, ortho) and the grips shown.

#include "CFxGripPointsImpl.h"
#include "CFxInputPointManager.h"

class CFxExpressionParser;

class CFxInputPointManagerImpl : public CFxInputPointManager {
public:
    CFxDocument* GetHitTestDocument() const override { return m_hitTestDocument; }
    void SetHitTestDocument(CFxDocument* document) override { m_hitTestDocument = document; }

    // The parser that feeds the document's requests; not owned, null when none is set.
    CFxExpressionParser* GetParameterParser() const override { return m_parameterParser; }
    void SetParameterParser(CFxExpressionParser* parser) override { m_parameterParser = parser; }

    bool IsPending() const override { return m_pending; }
    void SetPending(bool pending) { m_pending = pending; }

    // The running object-snap modes (OSMODE bits) that picked points snap to.
    void SetCurrentOSMODE(int osmode) { m_osmode = osmode; }
    int GetCurrentOSMODE() const { return m_osmode; }
    // Whether points are tracked from acquired snap points, and forced orthogonal.
    void EnableOtrackCalculation(bool enable) { m_otrack = enable; }
    bool IsOtrackCalculationEnabled() const { return m_otrack; }
    void EnableOrthoCalculation(bool enable) { m_ortho = enable; }
    bool IsOrthoCalculationEnabled() const { return m_ortho; }

    CFxGripPointsImpl* GetGripPointsImpl() { return &m_grips; }

private:
    CFxDocument* m_hitTestDocument = nullptr;
    CFxExpressionParser* m_parameterParser = nullptr;
    bool m_pending = false;
    int m_osmode = 0;
    bool m_otrack = false;
    bool m_ortho = false;
    CFxGripPointsImpl m_grips;
};
