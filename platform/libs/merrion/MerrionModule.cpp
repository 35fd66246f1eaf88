// Command module for the drawing commands: its commands live in the command group "MERRION".
// HELP opens the help file; SETVAR asks for a variable's name, then for its new value; U and REDO
// take back the drawing's newest step and bring back the last one taken back.

#include "FxCommandModule.h"
#include "OdDbCommandContext.h"
#include "OdDbDatabase.h"
#include "OdEdCancel.h"
#include "OdEdUserIO.h"

// The program's kernel entry points; weak, so that the module also loads into a host without them.
extern "C" void FxModuleRunSetVar(OdEdCommandContext* context, const OdString& name) __attribute__((weak));
extern "C" void FxModuleOpenHelp(const OdString& topic) __attribute__((weak));
extern "C" void FxModuleReport(OdEdCommandContext* context, const char* message) __attribute__((weak));

namespace {

void help(OdEdCommandContext*) {
    if (FxModuleOpenHelp)
        FxModuleOpenHelp(OdString());
}

void setvar(OdEdCommandContext* context) {
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    if (!io || !FxModuleRunSetVar)
        throw OdEdCancel();
    const OdString name = io->getString(OdString(u"Enter variable name: "), OdEdUserIO::kInpThrowEmpty);
    FxModuleRunSetVar(context, name);
}

OdDbDatabase* drawingOf(OdEdCommandContext* context) {
    OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* db = dbContext ? dbContext->database() : nullptr;
    if (!db)
        throw OdEdCancel();
    return db;
}

void report(OdEdCommandContext* context, const char* message) {
    if (FxModuleReport)
        FxModuleReport(context, message);
}

// Both run without an undo group of their own: one would close the step they take back and drop
// what can be redone.
void undo(OdEdCommandContext* context) {
    OdDbDatabase* db = drawingOf(context);
    if (!db->hasUndo()) {
        report(context, "Nothing to undo");
        return;
    }
    db->undo();
}

void redo(OdEdCommandContext* context) {
    OdDbDatabase* db = drawingOf(context);
    if (!db->hasRedo()) {
        report(context, "Nothing to redo");
        return;
    }
    db->redo();
}

} // namespace

FX_DEFINE_COMMAND_MODULE(Merrion, u"MERRION", {u"HELP", u"HELP", OdEdCommand::kTransparent, help},
                         {u"SETVAR", u"SETVAR", OdEdCommand::kTransparent, setvar},
                         {u"U", u"U", OdEdCommand::kNoUndoMarker, undo},
                         {u"REDO", u"REDO", OdEdCommand::kNoUndoMarker, redo})
