/*
 * Builds the result-buffer chain that drives the sheet-control command, and looks up the window,
 * preferences and name that the sheet interface needs. FxSendSheetControl grows the chain through
 * Append and hands its head to the quiet runner. The lookups walk down from the system services
 * and stop at the first null pointer, so a missing link gives a null or fallback result.
 */
#include "FxSheetCommand.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxString.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace {

// Both pointers must start null. The first item becomes head and tail; later ones are linked
// behind last, so first stays the head to run.
void Append(OdResBufPtr& first, OdResBufPtr& last, OdResBufPtr item) {
    if (first.isNull())
        first = item;
    else
        last->setNext(item.get());
    last = item;
}

} // namespace

void FxSendSheetControl(CFxDocument* document, std::initializer_list<CFxString> arguments) {
    OdResBufPtr first, last;
    Append(first, last, OdResBuf::newRb(OdResBuf::kRtCancel));
    Append(first, last, OdResBuf::newRb(OdResBuf::kRtCancel));
    Append(first, last, OdResBuf::newRb(OdResBuf::kRtString, OdString(u"_.SHEET_CONTROL")));
    for (const CFxString& argument : arguments)
        Append(first, last, OdResBuf::newRb(OdResBuf::kRtString, argument.toOdString()));
    // With two arguments the chain holds six buffers: two cancels, the command name, both
    // arguments and this end.
    Append(first, last, OdResBuf::newRb(OdResBuf::kRtNone));
    // The person clicked or named a sheet: the command's one line says what happened, without
    // its internal name, prompts and answers.
    FxRunQuietShellCommand(document, first);
}

QWidget* FxShellMainWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetMainWindow() : nullptr;
}

CFxPreferencesDisplay* FxShellDisplayPreferences() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    return preferences ? preferences->GetDisplayPreferences() : nullptr;
}

CFxString FxShellProgramName() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    // Without host services the name falls back to Qt's application name.
    return host ? CFxString(host->program()) : CFxString(QCoreApplication::applicationName());
}
