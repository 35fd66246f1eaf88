/*
 * Builds its own drawing, document and services instead of deriving from the other API fixture.
 * SetUp installs the services, then the database, the document and the wrapper, each needing the
 * one before, and only then adds the entities. Tests work through api with entity and set names,
 * and read the effects from the redraw counter, the sent list and EntityCount.
 */
#pragma once
// A drawing with three circles and a line in model space, whose document makes real selection
// sets, keeps a current selection and counts its redraws; the program's host services hold the
// host variables. The API object records the notifications it sends.

#include "../common/FxDatabaseTestEnvironment.h"
#include "CFxBagFilerImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CKVTWrapper.h"
#include "FxRequestTestFixture.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace fxapitest {

class SetsDocument : public fxinputtest::DrawingDocument {
public:
    using DrawingDocument::DrawingDocument;
    CFxSelectionSet* GetFxSelectionSet() override { return &main; }
    // Any flag other than 0 counts as true. The set is created with new and returned bare, so
    // whoever receives it has to delete it or hand it on.
    CFxSelectionSet* CreateSelectionSet(int flag, bool nested) override {
        auto* set = new CFxSelectionSetImplPrivate(this, flag != 0);
        set->SetNestedEntSelect(nested);
        return set;
    }
    void Redraw() override { ++redraws; }
    // The current selection is a member, so it lives exactly as long as the document it points to.
    CFxSelectionSetImplPrivate main{this, true};
    int redraws = 0;
};

// Hands the extension API the program's host services.
class HostServices : public fxinputtest::PrintingServices {
public:
    OdDbHostAppServices* GetDbHostAppServices() override { return hostServices; }
};

class RecordingWrapper : public CKVTWrapper {
public:
    using CKVTWrapper::CKVTWrapper;
    // Stores the pair instead of passing it on, and answers 5100 so the caller carries on as after
    // a success.
    int NotifyAppsInt(int message, int value) override {
        sent.emplace_back(message, value);
        return 5100;
    }
    std::vector<std::pair<int, int>> sent;
};

class SetOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The class is registered once for the process; later tests find its description and skip
        // this.
        if (!CFxBagFilerImpl::desc())
            CFxBagFilerImpl::rxInit();
        SetFxSystemServices(&services);
        services.hostServices = &variables;
        // Fixed values, so the outcome does not depend on the defaults of the host variables.
        variables.setPICKAUTO(1);
        variables.setDEVOPTIONS(0);
        OdDbDatabasePtr made = host.createDatabase();
        // The cast is unchecked: it relies on DrawingHost creating its databases as
        // CFxDatabaseImpl.
        db = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
        document = std::make_unique<SetsDocument>(db.get());
        services.manager.documents = {document.get()};
        services.manager.active = document.get();
        api = std::make_unique<RecordingWrapper>(document.get());
        document->api = api.get();
        // Circles of radius 1 centred at x 0, 10 and 20 lie well apart, and the line runs at y 50,
        // so a window can take in one entity without the others.
        for (double x : {0.0, 10.0, 20.0})
            circles.push_back(AddCircle(x));
        line = AddLine(OdGePoint3d(0, 50, 0), OdGePoint3d(30, 50, 0));
    }
    // The document lets go of the wrapper before it is destroyed, and the wrapper goes before the
    // document it was built on.
    void TearDown() override {
        document->api = nullptr;
        api.reset();
        document.reset();
        services.hostServices = nullptr;
        SetFxSystemServices(nullptr);
    }
    // How many entities model space holds.
    size_t EntityCount() {
        // Walks the iterator as newIterator() sets it up with no arguments.
        size_t count = 0;
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            ++count;
        return count;
    }
    OdDbObjectId Append(OdDbEntity* entity, OdDbObjectId space = OdDbObjectId()) {
        // A null id means model space; a test passes another block to place the entity elsewhere.
        if (space.isNull())
            space = db->getModelSpaceId();
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.openObject(OdDb::kForWrite));
        return block->appendOdDbEntity(entity);
    }
    OdDbObjectId AddCircle(double x) {
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(OdGePoint3d(x, 0, 0));
        circle->setRadius(1.0);
        return Append(circle.get());
    }
    OdDbObjectId AddLine(const OdGePoint3d& from, const OdGePoint3d& to,
                         OdDbObjectId space = OdDbObjectId()) {
        OdDbLinePtr made = OdDbLine::createObject();
        made->setStartPoint(from);
        made->setEndPoint(to);
        return Append(made.get(), space);
    }
    // A new registered set holding the entities; its name goes into name.
    void MakeSet(const std::vector<OdDbObjectId>& ids, int64_t* name) {
        // Adding with neither entity nor set creates an empty set and writes its name. Each later
        // call passes that name as both input and output, so the entities go into the same set. An
        // empty id list leaves a registered empty set.
        name[0] = name[1] = 0;
        ASSERT_EQ(api->SsAdd(nullptr, nullptr, name), 5100);
        for (const OdDbObjectId& id : ids) {
            int64_t entity[2];
            CFxAPI::GetEntityName(id, entity);
            ASSERT_EQ(api->SsAdd(entity, name, name), 5100);
        }
    }
    // Returned as a vector so that two names can be compared with ==.
    static std::vector<int64_t> Name(const OdDbObjectId& id) {
        std::vector<int64_t> name(2);
        CFxAPI::GetEntityName(id, name.data());
        return name;
    }
    short Errno() { return db->getERRNO(); }

    // Members are destroyed from the bottom up, so the host, the variables and the services
    // outlive the database that was created with them.
    OdStaticRxObject<fxinputtest::DrawingHost> host;
    OdStaticRxObject<CFxHostAppServicesImpl> variables;
    HostServices services;
    CFxDatabaseImplPtr db;
    std::unique_ptr<SetsDocument> document;
    std::unique_ptr<RecordingWrapper> api;
    std::vector<OdDbObjectId> circles;
    OdDbObjectId line;
};

} // namespace fxapitest
