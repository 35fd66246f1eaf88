#include "CFxSaveEnvironment.h"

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

// The ZVK, DWF and SHP writers come with the optional-library loader of the system services,
// which offers no writer yet, so these formats cannot be written.
bool CFxSaveEnvironment::WriteZvkFile(CFxDatabase*, const CFxString&, CFxFileData::ZvkVersion) {
    return false;
}

bool CFxSaveEnvironment::WriteDwfFile(CFxDatabase*, const CFxString&) {
    return false;
}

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
