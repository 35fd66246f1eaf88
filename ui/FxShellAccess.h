// The program-wide services that the toolbars reach, each null when it is missing: the main
// frame, its status bar and Tool Matrix, the UI model, and the LOCKUI bits.
#pragma once

class CFxMainFrame;
class CFxMatrixToolbar;
class CFxStatusBar;
class CFxUI;
class QEvent;

namespace FxShell {

CFxMainFrame* Frame();
CFxStatusBar* StatusBar();
CFxMatrixToolbar* Matrix();
CFxUI* UI();
// LOCKUI; 0 without host services.
short LockUI();
// Whether at least one drawing is open.
bool AnyDrawingOpen();
// Sends a status-tip event's text to the status bar; ignores the event without a status bar.
void ForwardStatusTip(QEvent* e);

} // namespace FxShell
