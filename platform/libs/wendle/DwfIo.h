// The exports of the DWF reader-writer library Wendle, looked up by their names.
#pragma once

#include "OdDbDatabase.h"
#include "OdString.h"

// Reads the file at the UTF-16 path; null when the file cannot be read.
extern "C" typedef OdSmartPtr<OdDbDatabase> (*DwfReadFunc)(const OdChar* path);
// Writes the database; false when the file was not written.
extern "C" typedef bool (*DwfWriteFunc)(OdDbDatabase* database, const OdChar* path);

#define DWFIO_READ_EXPORT "DWFIO_READDWFFILE"
#define DWFIO_WRITE_EXPORT "DWFIO_WRITEDWFFILE"
