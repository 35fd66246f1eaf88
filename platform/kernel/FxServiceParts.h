// The parts of the one system-services object that most callers reach for, each null while the
// services or the part are missing.
#pragma once

class CFxDocumentManager;
class CFxHostAppServicesImpl;
class CFxMainFrame;
class CFxStatusBar;

CFxMainFrame* FxMainFrame();
CFxStatusBar* FxStatusBar();
CFxDocumentManager* FxDocumentManager();
CFxHostAppServicesImpl* FxHostAppServices();
