// The keyboard shortcuts that the UI-customization subsystem puts on the widgets carrying the
// program's shortcuts: the main window and, in top-level mode, each document frame.
#pragma once

class QWidget;

// Gives the widget the built-in shortcut of each function key F2 to F11 (window context, no
// member slots) unless the widget already has a shortcut object named after that key, which is
// how a user's own shortcut on the key keeps the built-in one away.
void InstallShortcuts(QWidget* host);

// Start-up registers InstallShortcuts for the document frames that the shell makes later.
void FxRegisterCustomizationParts();
