#pragma once
// A host-services object and a fresh drawing for each test.

#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

class SdkDbTest : public ::testing::Test {
protected:
    void SetUp() override { db = services.createDatabase(); }

    template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
        return OdSmartPtr<T>(id.safeOpenObject(mode));
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
};
