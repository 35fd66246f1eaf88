#pragma once
// The program's protocol extensions of layouts, views and viewports, embedded here for the run.
// Install puts them in place of the SDK's own; Remove takes them away again.

#include "CFxAbstractViewPE.h"
#include "CFxLayoutPaper.h"

#include "OdRxObjectImpl.h"

class CFxViewExtensions {
public:
    // The paper of layouts.
    void InstallLayoutPaper();
    void RemoveLayoutPaper();
    // Takes the SDK's view extensions off views, viewport entities and viewport and view
    // records, and puts this program's on, as abstract views and as viewport data.
    void InstallViews();
    void RemoveViews();

private:
    OdStaticRxObject<CFxLayoutPaper> m_layoutPaper;
    OdStaticRxObject<CFxAbstractViewPE> m_view;
    OdStaticRxObject<CFxAbstractViewportPE> m_viewport;
    OdStaticRxObject<CFxAbstractViewportTableRecordPE> m_viewportRecord;
    OdStaticRxObject<CFxAbstractViewTableRecordPE> m_viewRecord;
};
