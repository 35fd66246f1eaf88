#pragma once
// Registers the document window with the kernel's document-part factories. Start-up calls it once.

void FxRegisterUIParts();

class CFxStatusBar;
class QMainWindow;

// Makes the main window's status bar and installs it there; the window owns it.
CFxStatusBar* FxCreateStatusBar(QMainWindow* window);
