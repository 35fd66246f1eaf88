// How the system services talk to the user and start commands: text for the
// command window (with or without regard to a running command's wish to stay
// quiet), modal message boxes with Win32-style flags and results, command
// chains run at once on the active document, and chains posted to run after the
// current event.
#pragma once

#include "CFxString.h"

#include "OdResBuf.h"

#include <cstdarg>

class CFxCommandOutput;
class CFxDocument;
class CFxExpressionParserData;

class CFxMessageServices {
public:
    // Write to the command window unless the parser feeding the document's input
    // (or, without a document, that of the document the window shows) suppresses
    // command output. PrintLine starts a new line first.
    static void Print(const CFxString& text, CFxDocument* document);
    static void PrintLine(const CFxString& text, CFxDocument* document);
    // Writes the text and repeats the current input line below it; never quiet.
    static void PrintWithPrompt(const CFxString& text, CFxDocument* document);
    // Write without the quiet check.
    static void WriteToCommandWindow(const CFxString& text, CFxDocument* document);
    static void WriteLineToCommandWindow(const CFxString& text, CFxDocument* document);

    // Buttons in bits 0 to 3 and icon in bits 4 to 7 of flags; returns the Win32
    // code of the pressed button. An empty caption shows "Alert".
    static int MessageBox(const CFxString& text, const CFxString& caption, int flags);

    // Runs the chain as command input on the active document; null options stand
    // for a default record.
    static OdResBufPtr RunCommandChain(const CFxExpressionParserData* options, OdResBufPtr chain);
    // The same for (type, value) pairs ending with 5000.
    static OdResBufPtr RunCommandVa(const CFxExpressionParserData* options, int firstType, va_list args);
    // Runs the text as one line of input: through the menu-macro parser when no
    // options are given, through the command parser with the caller's options.
    static OdResBufPtr RunMacro(const CFxString& text, const CFxExpressionParserData* options);

    // Queues the chain on the application object; the first chain queued posts
    // event 1267 to the main window, which runs it. Chains run in posting order.
    static void PostCommandChain(OdResBufPtr chain);
    static void PostCommandVa(int firstType, va_list args);

    static bool PollUserBreak();

    // A chain from (type, value) pairs: 1000 and 5005 take a UTF-16 string, 5003
    // the low 16 bits of an int, 5010 an int, 5009 a pointer to three doubles,
    // 5007 a selection set, -5002 nothing; 5000 or 0 ends the list. An unknown
    // type ends it too (its value slot cannot be told). Null for an empty list.
    static OdResBufPtr BuildChain(int firstType, va_list args);

private:
    // True when the text is to be dropped because the document's input is quiet;
    // an empty document becomes the one the command window shows.
    static bool IsQuiet(CFxCommandOutput& output, CFxDocument*& document);
};
