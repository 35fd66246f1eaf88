#pragma once
// Where documents send what the user sees outside their own window: command-window output,
// events for the main window, the idle prompt's text and the folder of the history file. The
// program's answers go through the system services; tests install their own to see what a
// document wrote and posted.

#include "CFxString.h"

#include <QString>

#include "OdResBuf.h"

class CFxCommandOutput;
class CFxDocument;
class QEvent;

class CFxDocumentOutput {
public:
    virtual ~CFxDocumentOutput() = default;

    // The system services' Print and PrintLine; nothing before they exist.
    virtual void Print(const CFxString& text, CFxDocument* document);
    virtual void PrintLine(const CFxString& text, CFxDocument* document);
    // Posts the event to the main window, which takes ownership; deleted when there is none.
    virtual void PostToMainWindow(QEvent* event);
    // The command-line prompt text (CMDLNTEXT of the host services).
    virtual CFxString CommandLineText();
    // The log-file folder of the current profile, ending with a separator; empty for none.
    virtual QString LogFilePath();

    // Writes to the command window without the quiet check (echo of what was typed).
    virtual void WriteToCommandWindow(const CFxString& text, CFxDocument* document);
    // Sends the event to the main window (the application without one) and returns once it is
    // handled.
    virtual void SendToMainWindow(QEvent* event);
    // The main window's command window, or null (also while there is no main window).
    virtual CFxCommandOutput* CommandWindow();
    virtual bool HasMainWindow();
    // The first chain posted to the application, removed from its queue; null when none waits.
    virtual OdResBufPtr DequeueCommand();
    // The name of the reference edit open in the active drawing; empty when none is open.
    virtual CFxString RefEditName();

    static CFxDocumentOutput* Get();
    // Installs an output the caller keeps alive; null restores the program's.
    static void Install(CFxDocumentOutput* output);
};
