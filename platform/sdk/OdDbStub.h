#pragma once
// The database's record of one object, the thing an OdDbObjectId points at. A database owns the
// records of its objects; when the database goes away its records stay allocated but are
// marked dead (no database, no object), so that an id kept past the database's life opens to an
// error instead of reading freed memory.

#include "OdDbHandle.h"

class OdDbDatabase;
class OdDbObject;

class OdDbStub {
public:
    OdDbHandle handle;
    // Null once the database is gone.
    OdDbDatabase* database = nullptr;
    // The resident object; the record holds one reference on it. Null once the database is gone.
    OdDbObject* object = nullptr;

    // A new record. Records are made in blocks and never freed, so that a stale id stays
    // harmless and a large drawing costs no allocation per object.
    static OdDbStub* make();
    // Keeps the record of a database that is going away; the memory is never reused, so stale
    // ids stay harmless.
    static void retire(OdDbStub* stub);
    // Whether the pointer is a record that make handed out; the pointer is compared with the
    // blocks, never followed, so any pointer is safe to ask about.
    static bool isRecord(const void* pointer);
};
