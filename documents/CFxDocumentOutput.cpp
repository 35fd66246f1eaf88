#include "CFxDocumentOutput.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>

namespace {
CFxDocumentOutput* g_installed = nullptr;
} // namespace

void CFxDocumentOutput::Print(const CFxString& text, CFxDocument* document) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(text, document);
}

void CFxDocumentOutput::PrintLine(const CFxString& text, CFxDocument* document) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(text, document);
}

void CFxDocumentOutput::PostToMainWindow(QEvent* event) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    if (window)
        QCoreApplication::postEvent(window, event);
    else
        delete event;
}

// CMDLNTEXT of the host services; an empty value, or no host services, shows the usual
// "Command" so that the prompt never reads as a bare ": ".
CFxString CFxDocumentOutput::CommandLineText() {
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    const OdString text = host ? host->getCMDLNTEXT() : OdString();
    return text.isEmpty() ? CFxString("Command") : CFxString(text);
}

// The current profile's log-file folder; none without a profile.
QString CFxDocumentOutput::LogFilePath() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
    return files ? files->GetLogFilePath().toQString() : QString();
}

CFxDocumentOutput* CFxDocumentOutput::Get() {
    static CFxDocumentOutput program;
    return g_installed ? g_installed : &program;
}

void CFxDocumentOutput::Install(CFxDocumentOutput* output) {
    g_installed = output;
}
