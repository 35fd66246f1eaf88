// What the program writes through to the command window: output text of a
// document and messages that repeat the input line below them.
#pragma once

#include "CFxString.h"

class CFxDocument;
class QTextEdit;

class CFxCommandOutput {
public:
    virtual ~CFxCommandOutput() = default;

    // Appends output of the document: split at line breaks, a carriage return
    // overwrites the line.
    virtual void WriteOutput(const CFxString& text, CFxDocument* document) = 0;
    // Writes the text, then the current input line again below it.
    virtual void WriteMessage(const CFxString& text, CFxDocument* document) = 0;
    // The document whose input and output are shown, or null.
    virtual CFxDocument* GetCurrentDocument() = 0;

    // The text typed so far in the command line for the document, and putting saved (HTML-encoded)
    // text back after a transparent command.
    virtual CFxString GetInputText(CFxDocument*) { return CFxString(); }
    virtual void RestoreInputText(const CFxString&, bool, CFxDocument*) {}
    // The nesting stack of documents whose input the window shows: a document that initialises
    // inside another's command is pushed for the time of its start-up.
    virtual void PushInputState(CFxDocument*) {}
    virtual void PopInputState() {}

    // The command line keeps the text typed after the prompt as the document's input text.
    virtual void StoreInputText(const CFxString&, CFxDocument*) {}
    // A line the person has typed part of (no Enter yet), taken off the command line for the span
    // of other work (an automation client's call), whose output would close it, and given back
    // after it, before whatever was typed meanwhile. Take answers the plain text, or empty.
    virtual CFxString TakeTypedLine(CFxDocument*) { return CFxString(); }
    virtual void GiveBackTypedLine(const CFxString&, CFxDocument*) {}
    // Lays the input line and the output area out again after the input text changed.
    virtual void UpdateInputLayout() {}
    // The command line of the detached text window, or null while there is none.
    virtual QTextEdit* GetTextWindowCommandLine() { return nullptr; }
    // Takes the text font and colours from the current profile's display preferences again.
    virtual void ApplyDisplayPreferences() {}
};
