#include "CFxDocumentOutput.h"

#include "CFxHostVariableStore.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>

namespace {
CFxDocumentOutput* g_installed = nullptr;
// The id under which the host keeps CMDLNTEXT.
const OdInt16 kCMDLNTEXT = 4380;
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

// Until the host services' own getter comes, the host-variable store holds the value; a value
// never set reads as the default prompt "Command".
CFxString CFxDocumentOutput::CommandLineText() {
    const OdString text = CFxHostVariableStore::Get().Value(kCMDLNTEXT, CFxResBufVariant::kString).toString();
    return text.isEmpty() ? CFxString("Command") : CFxString(text);
}

// The profile's log-file folder is not carried yet: the system's temporary folder stands in, as it
// does for the crash report.
QString CFxDocumentOutput::LogFilePath() {
    QString folder = QDir::toNativeSeparators(QDir::tempPath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

CFxDocumentOutput* CFxDocumentOutput::Get() {
    static CFxDocumentOutput program;
    return g_installed ? g_installed : &program;
}

void CFxDocumentOutput::Install(CFxDocumentOutput* output) {
    g_installed = output;
}
