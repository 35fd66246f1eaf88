#pragma once
// Writes a database as a drawing file: ASCII DXF, binary DXF, or this SDK's drawing file (the
// same group stream in binary, framed by OdDbDwgFileFormat). The whole file is made in memory
// first; the stream sees nothing until it is complete.

#include "OdDbDatabase.h"

#include <string>

class OdDbFileWriter {
public:
    // The file's bytes. Raises eInvalidDwgVersion for a version the format cannot carry.
    static std::string write(OdDbDatabase* db, OdDb::SaveType type, OdDb::DwgVersion version,
                             bool saveThumbnail, int precision);
};
