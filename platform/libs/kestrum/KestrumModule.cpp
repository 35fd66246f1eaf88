// Command module for additional commands: its commands live in the command group "KESTRUM".
// PREVIEW shows the plot of the current layout as it would come out of the plotter.

#include "FxCommandModule.h"
#include "OdEdCancel.h"

// The plot library's entry in the program; weak, so that the module also loads into a host
// without it.
extern "C" int FxModulePlotPreview(OdEdCommandContext* context) __attribute__((weak));

namespace {

void preview(OdEdCommandContext* context) {
    if (!FxModulePlotPreview)
        throw OdEdCancel();
    FxModulePlotPreview(context);
}

} // namespace

FX_DEFINE_COMMAND_MODULE(Kestrum, u"KESTRUM", {u"PREVIEW", u"PREVIEW", OdEdCommand::kModal, preview})
