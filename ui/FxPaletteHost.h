// What the palettes ask of the main window that hosts them; every answer is neutral before the
// main window exists.
#pragma once

#include <vector>

class CFxDockWidgetImpl;
class QMainWindow;
class QWidget;

namespace FxPaletteHost {

// The main window; null before it exists.
QMainWindow* MainWindow();
// Every palette of the main window, in its order.
std::vector<CFxDockWidgetImpl*> Palettes();
// Whether the left mouse button is held down on the main window.
bool IsMousePressed();
// Whether the main window has been shown once.
bool IsUIReady();
// Whether drawings live in top-level windows of their own.
bool IsTopLevelMode();
// The MDI area; null in top-level mode.
QWidget* MdiArea();
// The dock area of a docked palette (a Qt::DockWidgetArea); 0 for none.
int DockArea(const CFxDockWidgetImpl* palette);
// Whether drawings are open.
bool HasDocuments();

} // namespace FxPaletteHost
