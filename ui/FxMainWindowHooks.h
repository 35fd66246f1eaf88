// What the main window asks of the parts above the shell: the application object (its main-window
// pointer, the start-up drawing, a second instance's arguments, the kept command result) and the
// UI-customization manager (window geometry, saved palette states). Start-up fills them in before
// it creates the window; tests replace single hooks. Unset hooks do nothing.
#pragma once

#include "OdResBuf.h"

#include <QString>

#include <functional>

class CFxDockWidgetImpl;
class CFxMainWindowImpl;
class QMainWindow;

struct FxMainWindowHooks {
    // Registers the window as the application's main window; null when it goes.
    std::function<void(CFxMainWindowImpl*)> setMainWindow;
    // The drawing named on the command line; empty for none.
    std::function<QString()> startupDrawing;
    // The drawing a second instance's argument text names; empty for none.
    std::function<QString(const QString& message)> forwardedDrawing;
    // Opens the drawing, or makes a new one when the name is empty or the drawing does not open.
    std::function<void(const QString& drawing)> createNewDocument;
    // Removes and returns the first posted command chain; null when none waits.
    std::function<OdResBufPtr()> dequeueCommand;
    // Forgets the result the command parser kept of its last token.
    std::function<void()> releaseKeptResult;
    // The UI state's copy of the window geometry.
    std::function<void(QMainWindow*)> saveMainWindowGeometry;
    std::function<void(QMainWindow*)> restoreMainWindowGeometry;
    // Applies the saved state of the palette; false when none is saved.
    std::function<bool(CFxDockWidgetImpl*)> restoreDockWidget;
    // Offers the drawings saved for recovery when the program last ended on a fault.
    std::function<void()> offerRecoveredDrawings;
};

// The hooks in force. Assign `FxMainWindowHooks()` to clear them.
FxMainWindowHooks& GetFxMainWindowHooks();
