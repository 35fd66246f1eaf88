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
    // The version a file of this type is written in when the wanted one cannot be: the oldest
    // version the format carries for a version older than that (R12 DXF), the current one for
    // a version unknown here. A version the format carries comes back unchanged.
    static OdDb::DwgVersion writableVersion(OdDb::SaveType type, OdDb::DwgVersion wanted);
};
