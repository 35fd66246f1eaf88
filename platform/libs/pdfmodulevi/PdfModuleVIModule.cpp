// The PDF underlay module: display support for PDF underlays, and the underlay commands in the
// group "PdfUnderlay". Attaching and clipping PDF files is not available on this platform, so the
// commands end with "Not implemented yet".

#include "FxCommandModule.h"

namespace {

void notAvailable(OdEdCommandContext*) {
    throw OdError(eNotImplementedYet);
}

} // namespace

FX_DEFINE_COMMAND_MODULE(PdfModuleVI, u"PdfUnderlay",
                         {u"PDFATTACH", u"PDFATTACH", OdEdCommand::kModal, notAvailable},
                         {u"PDFCLIP", u"PDFCLIP", OdEdCommand::kModal, notAvailable})
