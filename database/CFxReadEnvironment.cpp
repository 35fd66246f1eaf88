#include "CFxReadEnvironment.h"

#include "CFxSystemServices.h"
#include "FxSysVarByName.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

CFxReadEnvironment g_defaultEnvironment;
CFxReadEnvironment* g_environment = nullptr;

} // namespace

int CFxReadEnvironment::DebugMode() {
    return static_cast<int>(FxSysVarInteger(OdString("DEBUGMODE"), 0));
}

int CFxReadEnvironment::AuditCtl() {
    return static_cast<int>(FxSysVarInteger(OdString("AUDITCTL"), 0));
}

int CFxReadEnvironment::PstylePolicy() {
    return static_cast<int>(FxSysVarInteger(OdString("PSTYLEPOLICY"), 1));
}

bool CFxReadEnvironment::TryRecovery() {
    return true;
}

CFxString CFxReadEnvironment::ProgramName() {
    return CFxString(QCoreApplication::applicationName());
}

int CFxReadEnvironment::MessageBox(const CFxString& text, const CFxString& caption, int flags) {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->MessageBox(text, caption, flags) : 0;
}

void CFxReadEnvironment::PrintLine(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(text, nullptr);
}

void CFxReadEnvironment::PrintEmptyLine() {
    if (CFxSystemServices* services = GetFxSystemServices()) {
        services->PrintMessage(0, CFxString());
        services->Print(CFxString(), nullptr);
    }
}

bool CFxReadEnvironment::CanWrite(const CFxString& fileName) {
    if (OdRxSystemServices* services = odSystemServices())
        return services->accessFile(fileName.toOdString(), Oda::kFileWrite);
    return QFileInfo(fileName.toQString()).isWritable();
}

CFxIO* CFxReadEnvironment::FormatLibraries() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetIO() : nullptr;
}

void CFxReadEnvironment::StopProgressMeter() {}

CFxReadEnvironment* CFxReadEnvironment::Get() {
    return g_environment ? g_environment : &g_defaultEnvironment;
}

void CFxReadEnvironment::Install(CFxReadEnvironment* environment) {
    g_environment = environment;
}
