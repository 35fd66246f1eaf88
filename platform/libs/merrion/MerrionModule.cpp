// Command module for the drawing commands: its commands live in the command group "MERRION".
// HELP opens the help file; SETVAR asks for a variable's name, then for its new value.

#include "FxCommandModule.h"
#include "OdEdCancel.h"
#include "OdEdUserIO.h"

// The program's kernel entry points; weak, so that the module also loads into a host without them.
extern "C" void FxModuleRunSetVar(OdEdCommandContext* context, const OdString& name) __attribute__((weak));
extern "C" void FxModuleOpenHelp(const OdString& topic) __attribute__((weak));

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

} // namespace

FX_DEFINE_COMMAND_MODULE(Merrion, u"MERRION", {u"HELP", u"HELP", OdEdCommand::kTransparent, help},
                         {u"SETVAR", u"SETVAR", OdEdCommand::kTransparent, setvar})
