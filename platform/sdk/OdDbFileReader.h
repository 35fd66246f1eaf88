#pragma once
// Reads a drawing file (ASCII DXF, binary DXF, or this SDK's drawing file) into a bare database.
//
// The file is read twice. The first pass finds every object, makes an empty object of its class
// (an unknown kind becomes a proxy) and binds tables, records and entities to their owners; the
// second reads each object's groups into it, when every reference the groups make (by handle or
// by name) can be resolved. Finally the drawing gets what every drawing needs and a file of
// another program may lack (the standard tables and records, model and paper space, layouts).

#include "OdDbAuditInfo.h"
#include "OdDbDwgFileFormat.h"
#include "OdDbDatabase.h"

#include "OdDbMemoryDxfFiler.h"

#include <functional>
#include <vector>
#include <string>

class OdDbFileReader {
public:
    struct Options {
        // Tolerant reading: damage is repaired and reported to the audit instead of raised.
        OdDbAuditInfo* audit = nullptr;
        OdDbDwgFileFormat::PasswordSource password;
        // Told, on each pass through the data, of the bytes the reader has gone past.
        std::function<void(const char* upTo)> passed;
        // Told how much of the whole read is done, from 0 to 1, every few thousand objects; may
        // throw (eUserBreak) to end the read.
        std::function<void(double part)> progress;
        // Called every few thousand groups inside the work on one object (a polyline of a million
        // vertices is one object), so that the window answers there too; may throw (eUserBreak).
        std::function<void()> answer;
    };
    static void read(OdDbDatabase* db, const char* data, size_t size, const Options& options);
    static void read(OdDbDatabase* db, const std::string& bytes, const Options& options) {
        read(db, bytes.data(), bytes.size(), options);
    }

    enum FileKind { kUnknown, kDxfText, kDxfBinary, kDwg };
    // The kind of file the first bytes belong to.
    static FileKind kindOf(const char* data, size_t size);
    // The kind a file name's extension promises, without regard to case: ".dxf" text DXF,
    // ".dwg" and ".dwt" drawing files; kUnknown for any other.
    static FileKind kindOfName(const OdString& fileName);

    // The subclass markers that objects of the class write, in their order.
    static std::vector<OdString> subclassMarkers(OdRxClass* cls);
    // Puts the groups of one object given without subclass markers (g[0] is its group 0, no
    // extended data) under the markers its class reads, the common entity properties in the
    // entity section, as the readers of old drawing files do.
    static void arrangeFlatGroups(std::vector<OdDbDxfGroup>& g, OdRxClass* cls, bool isEntity);
};
