// The exports of the SHP reader-writer library Gorran, looked up by their names.
#pragma once

#include "OdDbDatabase.h"
#include "OdString.h"

// Reads the file at the UTF-16 path; null when the file cannot be read.
extern "C" typedef OdSmartPtr<OdDbDatabase> (*ShpReadFunc)(const OdChar* path);
// Writes the database; false when the file was not written.
extern "C" typedef bool (*ShpWriteFunc)(OdDbDatabase* database, const OdChar* path);

#define SHPIO_READ_EXPORT "SHPIO_READSHPFILE"
#define SHPIO_WRITE_EXPORT "SHPIO_WRITESHPFILE"
