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
};
