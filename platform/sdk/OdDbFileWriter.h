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

    // Whether the reader takes a binary group stream (a section of a drawing file, texts in
    // caret notation) as exactly the groups it was written from: each group read and written
    // again gives the same bytes. Drawing files are checked this way before they are handed
    // out, so that a save never replaces a drawing by one that does not read back.
    // utf8 and codePage: how its texts are written (OdDbGroupWriter).
    static bool readsBack(const std::string& stream, bool utf8, OdCodePageId codePage);

    // The version a file of this type is written in when the wanted one cannot be: the oldest
    // version the format carries for a version older than that (R12 DXF), the current one for
    // a version unknown here. A version the format carries comes back unchanged.
    static OdDb::DwgVersion writableVersion(OdDb::SaveType type, OdDb::DwgVersion wanted);

    // The same bytes streamed into `stream` as they are made, a chunk at a time, so that saving
    // needs no copy of the whole file in memory. A drawing file is streamed when the stream can
    // seek back to its section table and the drawing is not encrypted. On an error the stream
    // holds a part of the file: the caller writes to a temporary file and keeps it only whole.
    static void write(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType type, OdDb::DwgVersion version,
                      bool saveThumbnail, int precision);
};
