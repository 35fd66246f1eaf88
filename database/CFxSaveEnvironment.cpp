#include "CFxSaveEnvironment.h"

#include "CFxDatabase.h"
#include "CFxIO.h"
#include "CFxSystemServices.h"
#include "FxSysVarByName.h"
#include "OdDbDatabase.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

CFxSaveEnvironment g_defaultEnvironment;
CFxSaveEnvironment* g_environment = nullptr;

} // namespace

bool CFxSaveEnvironment::RasterPreview() {
    return FxSysVarInteger(OdString("RASTERPREVIEW"), 1) != 0;
}

int CFxSaveEnvironment::DxfPrecision() {
    return static_cast<short>(FxSysVarInteger(OdString("DXFPREC"), 16));
}

CFxString CFxSaveEnvironment::ProgramName() {
    return CFxString(QCoreApplication::applicationName());
}

int CFxSaveEnvironment::MessageBox(const CFxString& text, const CFxString& caption, int flags) {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->MessageBox(text, caption, flags) : 0;
}

bool CFxSaveEnvironment::CanWrite(const CFxString& fileName) {
    OdRxSystemServices* services = odSystemServices();
    if (services)
        return services->accessFile(fileName.toOdString(), Oda::kFileWrite);
    return QFileInfo(fileName.toQString()).isWritable();
}

void CFxSaveEnvironment::WriteDrawing(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType type,
                                      OdDb::DwgVersion version, bool thumbnail, int precision) {
    db->writeFile(stream, type, version, thumbnail, precision);
}

namespace {

// The loader of the optional libraries, from the system services; null without them.
CFxIO* FormatLibraries() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetIO() : nullptr;
}

} // namespace

bool CFxSaveEnvironment::WriteZvkFile(CFxDatabase* db, const CFxString& fileName,
                                      CFxFileData::ZvkVersion version) {
    CFxIO* io = FormatLibraries();
    return io && io->WriteZvkFile(OdDbDatabasePtr(db), fileName, version);
}

bool CFxSaveEnvironment::WriteDwfFile(CFxDatabase* db, const CFxString& fileName) {
    CFxIO* io = FormatLibraries();
    return io && io->WriteDwfFile(OdDbDatabasePtr(db), fileName);
}

// Saving keeps to the formats a drawing is opened for editing in; an SHP file is only read.
bool CFxSaveEnvironment::WriteShpFile(CFxDatabase*, const CFxString&) {
    return false;
}

bool CFxSaveEnvironment::IsFile(const QString& path) {
    return QFileInfo(path).isFile();
}

bool CFxSaveEnvironment::Exists(const QString& path) {
    return QFileInfo::exists(path);
}

bool CFxSaveEnvironment::Remove(const QString& path) {
    return QFile::remove(path);
}

bool CFxSaveEnvironment::Duplicate(const QString& from, const QString& to) {
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to);
}

bool CFxSaveEnvironment::Replace(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

CFxSaveEnvironment* CFxSaveEnvironment::Get() {
    return g_environment ? g_environment : &g_defaultEnvironment;
}

void CFxSaveEnvironment::Install(CFxSaveEnvironment* environment) {
    g_environment = environment;
}
