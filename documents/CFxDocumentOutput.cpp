/*
 * Carries a document's text, events and queries to the program's shared services: lines go to the
 * system services, events and window lookups pass through the main frame, and the prompt text
 * comes from the host services. The pointers are fetched anew on each call and tested link by
 * link, so a link that does not exist yet gives no output or an empty value rather than a crash.
 * Callers reach it through Get, which prefers an installed replacement to the built-in object.
 */
#include "CFxDocumentOutput.h"

#include "CFxCommandOutput.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "FxSysVarByName.h"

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
    // postEvent takes ownership and returns before the event is handled, so the caller must
    // allocate it with new and must not touch it afterwards. The delete keeps the same rule when
    // there is no window.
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

namespace {
QMainWindow* MainWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetMainWindow() : nullptr;
}
} // namespace

void CFxDocumentOutput::WriteToCommandWindow(const CFxString& text, CFxDocument* document) {
    if (CFxCommandOutput* window = CommandWindow())
        window->WriteOutput(text, document);
}

// sendEvent does not take ownership, so unlike with PostToMainWindow the event still belongs to
// the caller afterwards and may live on the stack.
void CFxDocumentOutput::SendToMainWindow(QEvent* event) {
    // Without a main window the application itself receives it, so that a waiting request
    // still sees the event through the application's event filter.
    if (QMainWindow* window = MainWindow())
        QCoreApplication::sendEvent(window, event);
    else if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::sendEvent(application, event);
}

CFxCommandOutput* CFxDocumentOutput::CommandWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetCommandWindow() : nullptr;
}

bool CFxDocumentOutput::HasMainWindow() {
    return MainWindow() != nullptr;
}

OdResBufPtr CFxDocumentOutput::DequeueCommand() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->DequeueCommand() : OdResBufPtr();
}

CFxString CFxDocumentOutput::RefEditName() {
    const OdResBufPtr value = FxGetSysVarByName(OdString("REFEDITNAME"));
    // A null result or a value of another kind counts as no name; the kind is tested before
    // getString reads the value.
    return value.isNull() || value->kind() != OdResBuf::kString ? CFxString() : CFxString(value->getString());
}

CFxDocumentOutput* CFxDocumentOutput::Get() {
    // Built on the first call and kept until the program ends, so it answers again once
    // Install(nullptr) clears the replacement.
    static CFxDocumentOutput program;
    return g_installed ? g_installed : &program;
}

void CFxDocumentOutput::Install(CFxDocumentOutput* output) {
    g_installed = output;
}
