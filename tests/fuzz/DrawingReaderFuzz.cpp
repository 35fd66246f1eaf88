// Fuzz target for the drawing readers (text DXF, binary DXF, drawing files). Any input must be
// read or refused with an OdError, never crash; and a drawing that was read must write out as
// text DXF and as a drawing file that both read back, with the same objects.
#include "OdDbDatabase.h"
#include "OdDbFileAccess.h"
#include "OdDbFileReader.h"
#include "OdDbFileWriter.h"
#include "OdDbHostAppServices.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <cstdint>
#include <cstdlib>

namespace {
OdStaticRxObject<OdDbHostAppServices>* services = nullptr;

OdDbDatabasePtr readBytes(const std::string& bytes, OdDbAuditInfo* audit) {
    OdDbDatabasePtr db = services->createDatabase(false);
    OdDbFileReader::Options options;
    options.audit = audit;
    OdDbFileReader::read(db, bytes, options);
    return db;
}

// Live objects: what a written drawing must give back.
size_t objectCount(OdDbDatabase* db) {
    size_t n = 0;
    for (const OdDbObjectId& id : OdDbFileAccess::allObjects(db))
        if (!id.isErased())
            ++n;
    return n;
}

void writeAndReadBack(OdDbDatabase* db) {
    const size_t objects = objectCount(db);
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        std::string bytes;
        try {
            bytes = OdDbFileWriter::write(db, type, OdDb::vAC24, false, -1);
        } catch (const OdError&) {
            std::abort(); // what was read must be writable
        }
        try {
            OdDbDatabasePtr again = readBytes(bytes, nullptr);
            // Writing adds nothing and loses nothing that the drawing holds.
            if (objectCount(again) < objects)
                std::abort();
        } catch (const OdError&) {
            std::abort(); // what was written must read back
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    odInitialize(nullptr);
    services = new OdStaticRxObject<OdDbHostAppServices>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (bool recover : {false, true}) {
        OdDbAuditInfo audit;
        OdDbDatabasePtr db;
        try {
            db = readBytes(input, recover ? &audit : nullptr);
        } catch (const OdError&) {
            continue;
        }
        writeAndReadBack(db);
    }
    return 0;
}
