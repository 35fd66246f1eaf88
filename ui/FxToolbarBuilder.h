// Builds the main window's toolbars from the UI model: one CFxToolBarImpl per toolbar item of
// every group, filled with its command buttons, flyouts and separators.
#pragma once

class CFxUIToolbarItemCollection;
class QMainWindow;
class QToolBar;

// One toolbar per toolbar item that is not obsolete and has buttons, in group order: named by the
// item's alias, titled with its name, in the top area, shown when the item is visible (or its
// Tool Matrix entry, when it lives in the matrix) and entered in the model's toolbar-widget map.
void FxCreateMainWindowToolbars(QMainWindow* window);
// Adds the buttons: a flyout button for a flyout, a separator, or the button's action (refreshed
// or made from its definition) with the button's name as text. Controls are not built yet.
void FxFillToolbar(QToolBar* toolbar, CFxUIToolbarItemCollection* subItems, bool large);
// A toolbar of separators and controls only docks at the top or bottom; any other anywhere.
void FxSetToolbarAllowedAreas(QToolBar* toolbar);
