#include "CFxDatabaseEnvironment.h"

namespace {
CFxDatabaseEnvironment* installed = nullptr;
} // namespace

bool CFxDatabaseEnvironment::HasDocument(const OdDbDatabase*) const {
    return false;
}

short CFxDatabaseEnvironment::CommandActivity(const OdDbDatabase*) const {
    return 0;
}

OdString CFxDatabaseEnvironment::CommandNames(const OdDbDatabase*) const {
    return OdString();
}

OdString CFxDatabaseEnvironment::LastCommandLine(const OdDbDatabase*) const {
    return OdString();
}

short CFxDatabaseEnvironment::OpenFormatVersion(const OdDbDatabase*) const {
    return 0;
}

void CFxDatabaseEnvironment::ClearCommandRepeat(const OdDbDatabase*) {}

std::vector<QString> CFxDatabaseEnvironment::DrawingsPaths() const {
    return {};
}

CFxDatabaseEnvironment* CFxDatabaseEnvironment::Get() {
    static CFxDatabaseEnvironment withoutDocuments;
    return installed ? installed : &withoutDocuments;
}

void CFxDatabaseEnvironment::Install(CFxDatabaseEnvironment* environment) {
    installed = environment;
}
