// A ZVK library for the loader tests: it answers with the database the test hands it, reports
// version 17, and writes a one-line file naming the version it was asked for.

#include "ZvkIo.h"

#include <fstream>
#include <string>

#define FX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
OdDbDatabase* g_database = nullptr;

std::string narrow(const OdChar* path) {
    std::string out;
    for (; *path; ++path)
        out.push_back(static_cast<char>(*path));
    return out;
}
} // namespace

FX_EXPORT void FakeFormatIo_SetDatabase(OdDbDatabase* database) {
    g_database = database;
}

FX_EXPORT OdSmartPtr<OdDbDatabase> ZVKIO_READZVKFILE(const OdChar*, int& version) {
    version = 17;
    return OdSmartPtr<OdDbDatabase>(g_database);
}

FX_EXPORT bool ZVKIO_WRITEZVKFILE(OdSmartPtr<OdDbDatabase>& database, const OdChar* path, int version) {
    if (!database)
        return false;
    std::ofstream(narrow(path)) << "zvk " << version << '\n';
    return true;
}
