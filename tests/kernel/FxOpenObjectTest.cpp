// Opening objects for an editing control: an entity on a locked layer reads but does not write.
#include "FxOpenObject.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

namespace {

class FxOpenObjectTest : public ::testing::Test {
protected:
    // The library must be initialized before a database is made, and the layer must be in the
    // table before AddLine can assign it by name.
    void SetUp() override {
        odInitialize(nullptr);
        db = services.createDatabase();
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString("Locked"));
        layer->setIsLocked(true);
        OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
        free = AddLine(nullptr);
        locked = AddLine("Locked");
    }
    void TearDown() override {
        // The database has to go while the library is still initialized.
        db.release();
        odUninitialize();
    }
    OdDbObjectId AddLine(const char* layer) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(db.get());
        const OdDbObjectId id =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
                ->appendOdDbEntity(line);
        // The layer is assigned once the line belongs to the database, whose layer table holds the
        // name; null leaves the line on the default layer.
        if (layer)
            OdDbEntity::cast(id.safeOpenObject(OdDb::kForWrite))->setLayer(OdString(layer));
        return id;
    }

    // Declared before db, so it is destroyed after it.
    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    OdDbObjectId free, locked;
};

} // namespace

TEST_F(FxOpenObjectTest, LockedLayersRefuseWritingOnly) {
    OdDbObjectPtr object;
    EXPECT_EQ(fxOpenObject(object, free, OdDb::kForWrite), eOk);
    ASSERT_FALSE(object.isNull());
    EXPECT_TRUE(object->isWriteEnabled());
    // Lets go of the line opened for writing before the next open.
    object = OdDbObjectPtr();

    EXPECT_EQ(fxOpenObject(object, locked, OdDb::kForRead), eOk);
    EXPECT_FALSE(object.isNull());
    // The pointer still holds the line from the read above, so the refused open must also clear
    // it, as the next check shows.
    EXPECT_EQ(fxOpenObject(object, locked, OdDb::kForWrite), eLockViolation);
    EXPECT_TRUE(object.isNull());

    EXPECT_EQ(fxOpenObject(object, OdDbObjectId(), OdDb::kForWrite), eNullObjectId);
    OdDbObjectPtr erased = free.safeOpenObject(OdDb::kForWrite);
    erased->erase();
    // Lets go of the erased line, so the open below meets its erased state and not an object still
    // in use.
    erased = OdDbObjectPtr();
    EXPECT_EQ(fxOpenObject(object, free, OdDb::kForWrite), eWasErased);
    EXPECT_TRUE(object.isNull());
}
