/*
 * Supplies settings, messages and file checks to the code that reads drawings. The methods look up
 * the host services, system services or profile anew when called, so a changed setting is seen at
 * the next call, and they fall back to a fixed answer, another source or no action when the
 * service is absent. Callers reach them through Get, which returns the environment set by Install
 * or else the static default.
 */
#include "CFxReadEnvironment.h"
#include "FxOpenFailure.h"

#include "CFxDocumentManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

CFxReadEnvironment g_defaultEnvironment;
CFxReadEnvironment* g_environment = nullptr;

} // namespace

int CFxReadEnvironment::DebugMode() {
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    return host ? static_cast<int>(host->getDEBUGMODE()) : 0;
}

int CFxReadEnvironment::AuditCtl() {
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    return host ? host->getAUDITCTL() : 0;
}

int CFxReadEnvironment::PstylePolicy() {
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    return host ? static_cast<int>(host->getPSTYLEPOLICY()) : 1;
}

// A null at one step is passed down to the last, so a missing link anywhere gives true; only an
// existing preference can turn recovery off.
bool CFxReadEnvironment::TryRecovery() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    CFxPreferencesOpenSave* openSave = preferences ? preferences->GetOpenSavePreferences() : nullptr;
    return !openSave || openSave->GetTryRecovery();
}

CFxString CFxReadEnvironment::ProgramName() {
    if (CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current())
        return CFxString(host->program());
    return CFxString(QCoreApplication::applicationName());
}

int CFxReadEnvironment::MessageBox(const CFxString& text, const CFxString& caption, int flags) {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->MessageBox(text, caption, flags) : 0;
}

// While a drawing is read its own document is not active yet: what the read says goes to the
// active drawing, where the user asked for it, not into the history of one that may never open.
void CFxReadEnvironment::PrintLine(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(text, ACTIVE_DOCUMENT());
}

void CFxReadEnvironment::PrintLineOfDrawing(const CFxString& text) {
    FxNoteOpenNotice(text.toQString());
}

void CFxReadEnvironment::PrintEmptyLine() {
    if (CFxSystemServices* services = GetFxSystemServices()) {
        services->PrintMessage(0, CFxString());
        services->Print(CFxString(), nullptr);
    }
}

// The Qt check is the fallback while the SDK services are absent; it answers false for a file that
// does not exist.
bool CFxReadEnvironment::CanWrite(const CFxString& fileName) {
    if (OdRxSystemServices* services = odSystemServices())
        return services->accessFile(fileName.toOdString(), Oda::kFileWrite);
    return QFileInfo(fileName.toQString()).isWritable();
}

CFxIO* CFxReadEnvironment::FormatLibraries() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetIO() : nullptr;
}

// Releasing needs a meter as its argument, so one is obtained from the host and handed straight
// back.
void CFxReadEnvironment::StopProgressMeter() {
    if (CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current())
        host->releaseProgressMeter(host->newProgressMeter());
}

// The window can react during this call, so a long loop should call it only where its own state is
// consistent.
bool CFxReadEnvironment::UserBreak() {
    CFxSystemServices* services = GetFxSystemServices();
    return services && services->PollUserBreak();
}

// Ask again for each use: a pointer kept by the caller does not follow a later Install.
CFxReadEnvironment* CFxReadEnvironment::Get() {
    return g_environment ? g_environment : &g_defaultEnvironment;
}

// Only the pointer is stored and the previous environment is not deleted. Install null before an
// installed environment is destroyed, or Get returns a dangling pointer.
void CFxReadEnvironment::Install(CFxReadEnvironment* environment) {
    g_environment = environment;
}
