#pragma once
// Writes a database as a drawing file: ASCII DXF, binary DXF, or this SDK's drawing file (the
// same group stream in binary, framed by OdDbDwgFileFormat).

#include "OdDbDatabase.h"

#include <string>

class OdStreamBuf;

class OdDbFileWriter {
public:
    // The file's bytes. Raises eInvalidDwgVersion for a version the format cannot carry.
    static std::string write(OdDbDatabase* db, OdDb::SaveType type, OdDb::DwgVersion version,
                             bool saveThumbnail, int precision);
    // The same bytes streamed into `stream` as they are made, a chunk at a time, so that saving
    // needs no copy of the whole file in memory. A drawing file is streamed when the stream can
    // seek back to its section table and the drawing is not encrypted. On an error the stream
    // holds a part of the file: the caller writes to a temporary file and keeps it only whole.
    static void write(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType type, OdDb::DwgVersion version,
                      bool saveThumbnail, int precision);
};
