#pragma once
// Where documents send what the user sees outside their own window: command-window output,
// events for the main window, the idle prompt's text and the folder of the history file. The
// program's answers go through the system services; tests install their own to see what a
// document wrote and posted.

#include "CFxString.h"

#include <QString>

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
    // The command-line prompt text (CMDLNTEXT).
    virtual CFxString CommandLineText();
    // The log-file folder of the current profile, ending with a separator; empty for none.
    virtual QString LogFilePath();

    static CFxDocumentOutput* Get();
    // Installs an output the caller keeps alive; null restores the program's.
    static void Install(CFxDocumentOutput* output);
};
