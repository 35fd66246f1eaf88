#include "DocumentFixture.h"

#include "../common/FxDatabaseTestEnvironment.h"
#include "CFxDocumentDatabaseEnvironment.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

namespace {
class DocumentEnvironment : public FxDatabaseTestEnvironment {
public:
    void SetUp() override {
        FxDatabaseTestEnvironment::SetUp();
        // Class registration follows the base set-up and is undone before the base tear-down, so
        // it takes place only while that environment is up.
        CFxDocumentImpl::rxInit();
    }
    void TearDown() override {
        CFxDocumentImpl::rxUninit();
        FxDatabaseTestEnvironment::TearDown();
    }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new DocumentEnvironment);
} // namespace

void DocumentTest::SetUp() {
    CFxDocumentOutput::Install(&output);
    CFxDocumentPartFactories& f = GetFxDocumentPartFactories();
    f.userIO = [](CFxDocument*) { return std::make_unique<FakeUserIO>(); };
    f.mainTracker = [](CFxDocument*) { return std::make_unique<CFxTracker>(); };
    f.window = [](CFxDocument*) { return std::make_unique<FakeFrame>(); };
    f.api = [](CFxDocument*) { return std::make_unique<FakeAPI>(); };
    f.mainSelectionSet = [this](CFxDocument* d) -> std::unique_ptr<CFxSelectionSet> {
        // Runs when the set is asked for, before it exists.
        if (beforeMainSelectionSet)
            beforeMainSelectionSet();
        return std::make_unique<CFxSelectionSetImplPrivate>(d, true);
    };
}

void DocumentTest::TearDown() {
    for (CFxDocumentPtr& d : documents) {
        if (d->IsValid())
            d->Uninitialize();
    }
    documents.clear();
    // The selection-set factory captured this fixture, so the shared table must drop it before the
    // fixture is destroyed.
    GetFxDocumentPartFactories() = CFxDocumentPartFactories();
    CFxDocumentOutput::Install(nullptr);
}

CFxDocumentImpl* DocumentTest::NewDocument() {
    documents.push_back(CFxDocumentImpl::Create());
    CFxDocumentImpl* d = static_cast<CFxDocumentImpl*>(documents.back().get());
    d->Initialize();
    return d;
}

OdDbObjectId DocumentTest::AddLine(CFxDatabase* db) {
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    return space->appendOdDbEntity(line);
}
