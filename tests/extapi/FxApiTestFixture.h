#pragma once
// A document with a drawing, active in its document manager, whose extension-API object is the
// real wrapper; the SDK is brought up once for the executable.

#include "../common/FxDatabaseTestEnvironment.h"
#include "CKVTWrapper.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "FxRequestTestFixture.h"

#include <memory>

namespace fxapitest {

class ApiDocumentTest : public fxinputtest::PointRequestTest {
protected:
    void SetUp() override {
        PointRequestTest::SetUp();
        api = std::make_unique<CKVTWrapper>(document.get());
        document->api = api.get();
    }
    void TearDown() override {
        document->api = nullptr;
        api.reset();
        PointRequestTest::TearDown();
    }
    // Appends a line to model space.
    OdDbObjectId AddLine() {
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        return space->appendOdDbEntity(line);
    }
    std::unique_ptr<CKVTWrapper> api;
};

} // namespace fxapitest
