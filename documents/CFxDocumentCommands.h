#pragma once
// The program's side of the document commands of the drawing-command module: initialising a
// document ("_.DOCINIT"), opening, creating, saving, closing and switching drawings, quitting,
// running script files and loading extensions.
// The module reaches them through the unmangled entry point below, by the command's global name.

#include "OdEdCommand.h"
#include "OdString.h"

#include <QString>

class CFxDocument;
class CFxDocumentManagerImpl;

class CFxDocumentCommands {
public:
    // Runs the command of that global name; false for a name it does not know.
    static bool Run(OdEdCommandContext* context, const OdString& name);
    // Whether the command of that name closes a drawing or ends the program (CLOSE, QUIT, EXIT).
    static bool IsClosingCommand(const QString& name);

    // "_.DOCINIT": reads every item the document manager handed it, then calls the manager back
    // with the record that reads or makes the drawing. Raises OdError when no drawing results.
    static void DocInit(OdEdCommandContext* context);
    static void Open(OdEdCommandContext* context);
    static void New(OdEdCommandContext* context);
    static void QSave(OdEdCommandContext* context);
    static void SaveAs(OdEdCommandContext* context);
    static void Close(OdEdCommandContext* context);
    // "_QUIT" and "_EXIT": close every drawing (asking to save changes) and end the program.
    static void Quit(OdEdCommandContext* context);
    static void SetActiveDocument(OdEdCommandContext* context);
    // "_LOADSCRIPT" and "_SCRIPT": read the named script into the active document's pending input;
    // a script that cannot be read is reported and nothing runs.
    static void LoadScript(OdEdCommandContext* context);
    static void Script(OdEdCommandContext* context);
    // "_LOADEXT": asks for a file and loads it as an add-on application of the document, which
    // for an extension library loads it into the document's LISP; says whether it loaded.
    static void LoadExt(OdEdCommandContext* context);

    // Saves the drawing under the name; the file type follows the suffix (".dxf", ".dwt", else
    // a DWG file). On success the drawing counts as unmodified.
    static bool SaveDrawingAs(CFxDocument* document, const QString& fileName);
    // Asks whether the changes of a modified drawing are saved first: false when the user cancels
    // or the save fails. An unmodified drawing needs no question.
    static bool ConfirmClose(OdEdCommandContext* context, CFxDocument* document);
    // The units flag of a new drawing: 1 English, 0 metric, from MEASUREINIT.
    static int NewDrawingUnits();
    // For a batch that ends before its script did, with nobody to ask: saves each drawing with
    // unsaved changes under its name in the folder of automatic saves and says where, on the
    // command line and standard error; a drawing whose changes cannot be saved there either says
    // that they are lost. Every drawing counts as unmodified afterwards, so that the quit that
    // follows asks nothing.
    static void KeepUnsavedChanges();
};

// Entry point for the command module. Runs the document command of that global name.
extern "C" void FxModuleRunDocumentCommand(OdEdCommandContext* context, const OdString& name);
