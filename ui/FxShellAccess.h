// The program-wide services that the toolbars reach, each null when it is missing: the main
// frame, its main window, status bar and Tool Matrix, the UI model, the display preferences and
// the LOCKUI bits.
#pragma once

#include "CFxString.h"

class QMainWindow;
class QString;
class CFxMainFrame;
class CFxMatrixToolbar;
class CFxPreferencesDisplay;
class CFxStatusBar;
class CFxUI;
class QEvent;

namespace FxShell {

CFxMainFrame* Frame();
QMainWindow* MainWindow();
CFxStatusBar* StatusBar();
CFxMatrixToolbar* Matrix();
CFxUI* UI();
// The display preferences of the current profile.
CFxPreferencesDisplay* DisplayPreferences();
// LOCKUI; 0 without host services.
short LockUI();
// Whether at least one drawing is open.
bool AnyDrawingOpen();
// Sends a status-tip event's text to the status bar; ignores the event without a status bar.
void ForwardStatusTip(QEvent* e);

} // namespace FxShell

// The command-window message that echoes a switched drafting state: the state between angle
// brackets on a line of its own, below the prompt it interrupts. The output pane reads HTML, so
// the brackets and the state's own text are sent as entities.
CFxString FxStateEcho(const QString& state);
