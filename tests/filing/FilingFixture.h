#pragma once
// A host-services object, a drawing with one object of every kind the database holds, and the
// helpers that write drawings to memory and read them back.

#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdFlatMemStream.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Readable groups and texts in test messages.
void PrintTo(const OdDbDxfGroup& group, std::ostream* os);
void PrintTo(const OdString& text, std::ostream* os);

class FilingTest : public ::testing::Test {
protected:
    // Fills db with an object of every kind: entities in model space, paper space and a block,
    // each symbol table with a record of its own, dictionaries, an xrecord, a group, a table
    // style, an image and its definition, an OLE frame, extended data and changed header
    // variables.
    void buildRichDrawing();

    std::string write(OdDbDatabase* d, OdDb::SaveType type, OdDb::DwgVersion version = OdDb::vAC24);
    OdDbDatabasePtr read(const std::string& bytes, const OdString& password = OdString());
    OdDbDatabasePtr recover(const std::string& bytes, class OdDbAuditInfo* audit);

    // The object's groups with references as handles, so that drawings can be compared.
    static std::vector<OdDbDxfGroup> canonicalGroups(const OdDbObject* object);
    // Every live object of a against the object of the same handle in b.
    void expectSameDrawing(OdDbDatabase* a, OdDbDatabase* b, const char* what);

    template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
        return OdSmartPtr<T>(id.safeOpenObject(mode));
    }

    void SetUp() override { db = services.createDatabase(); }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    OdDbObjectId blockLineId, modelLineId, paperLineId, layerId, imageId, dictId;
};
