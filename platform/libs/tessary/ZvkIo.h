// The exports of the ZVK reader-writer library Tessary, looked up by their names.
#pragma once

#include "OdDbDatabase.h"
#include "OdString.h"

// Reads the file at the UTF-16 path; stores the file's format version in the version argument.
// Null when the file cannot be read. The version carries a CFxFileData::ZvkVersion value.
extern "C" typedef OdSmartPtr<OdDbDatabase> (*ZvkReadFunc)(const OdChar* path, int& version);
// Writes the database in the given format version; false when the file was not written.
extern "C" typedef bool (*ZvkWriteFunc)(OdSmartPtr<OdDbDatabase>& database, const OdChar* path, int version);

#define ZVKIO_READ_EXPORT "ZVKIO_READZVKFILE"
#define ZVKIO_WRITE_EXPORT "ZVKIO_WRITEZVKFILE"
