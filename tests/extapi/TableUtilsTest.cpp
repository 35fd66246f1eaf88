// The table access layer: table names to ids, stepping and searching with one remembered
// position, records made by table name, dictionary entries.
#include "CFxBagFilerImpl.h"
#include "FxApiTestFixture.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbXrecord.h"

#include <gtest/gtest.h>

namespace {

using fxapitest::ApiDocumentTest;

// Checks the layer beneath the table calls: names turned into table ids, walks over records and
// dictionary entries, and records or entries made, renamed and removed. The utilities belong to
// the wrapper and need a database before any name resolves, which SetUp gives them. A walk takes
// three calls in order: GetRecordOwnerId fetches the open position, NextRecord or
// NextDictionaryEntry moves it, and GetLastRecordId tells where it stopped. Step bundles them for
// symbol tables; the dictionary test makes the calls one by one.
class TableUtilsTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        tables().SetDatabase(db.get());
    }
    CKVTTableUtils& tables() { return api->GetTableUtils(); }
    // For names that must resolve: a failure is reported here with the name, and the caller goes
    // on with a null id.
    OdDbObjectId Table(const char16_t* name) {
        OdDbObjectId id;
        EXPECT_EQ(tables().GetTableId(CFxString(name), id), 5100) << CFxString(name).ansi_str();
        return id;
    }
    OdDbObjectId AddBlock(const char* name) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name));
        return OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite))->add(block);
    }
    // One step without rewind from the remembered position; the record found or null.
    OdDbObjectId Step(const OdDbObjectId& table, int rewind = 0, int* status = nullptr) {
        OdDbObjectPtr position;
        tables().GetRecordOwnerId(table, rewind, position);
        const int result = tables().NextRecord(table, rewind, position);
        // The returned id is null both at a plain failure and at a step that succeeds without a
        // record; only the status tells them apart.
        if (status)
            *status = result;
        OdDbObjectId last;
        tables().GetLastRecordId(last);
        // The remembered id is passed on only after a successful step, so a position left from an
        // earlier one is not taken for a new find.
        return result == 5100 ? last : OdDbObjectId();
    }
};

TEST_F(TableUtilsTest, TableNamesInAnyCaseAndTheUcsTableUnderBothNames) {
    EXPECT_EQ(Table(u"layer"), db->getLayerTableId());
    EXPECT_EQ(Table(u"Layer"), db->getLayerTableId());
    EXPECT_EQ(Table(u"CCS"), Table(u"UCS"));
    EXPECT_EQ(Table(u"GROUP"), db->getGroupDictionaryId());
    OdDbObjectId id;
    EXPECT_EQ(tables().GetTableId(CFxString(u"BLOCKS"), id), -5001);
    // A failed lookup leaves the id null, so it cannot be mistaken for a table.
    EXPECT_TRUE(id.isNull());
    // Without a drawing no name is known.
    CKVTWrapper unbound;
    EXPECT_EQ(unbound.GetTableUtils().GetTableId(CFxString(u"LAYER"), id), -5001);
}

TEST_F(TableUtilsTest, AppDataDictionaryIsMadeOnceAndFoundAgain) {
    const OdDbObjectId appData = Table(u"APPDATA");
    OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
    EXPECT_EQ(named->getAt(OdString("APPDATA")), appData);
    named.release();
    // Binding the same drawing again must pick up the existing entry; a second dictionary would
    // have another id.
    tables().SetDatabase(db.get());
    EXPECT_EQ(Table(u"APPDATA"), appData);
    OdDbObjectId record;
    ASSERT_EQ(tables().CreateRecord(appData, CFxString(u"APPDATA"), CFxString(u"MINE"), record), 5100);
    EXPECT_TRUE(OdDbXrecord::cast(record.openObject()));
}

TEST_F(TableUtilsTest, AppDataEntryThatIsNoDictionaryStaysUnmapped) {
    OdDbDictionaryPtr named =
        OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    // The fixture's own binding has already made the dictionary, so it has to go before another
    // object can take its key.
    named->remove(OdString("APPDATA"));
    named->setAt(OdString("APPDATA"), OdDbXrecord::createObject());
    named.release();
    // A new wrapper is needed because the fixture's utilities mapped the name before the entry was
    // replaced.
    CKVTWrapper other(document.get());
    other.AttachDocument(document.get());
    OdDbObjectId id;
    EXPECT_EQ(other.GetTableUtils().GetTableId(CFxString(u"APPDATA"), id), -5001);
    // The unusable entry costs only its own name; the other tables are still mapped.
    EXPECT_EQ(other.GetTableUtils().GetTableId(CFxString(u"LAYER"), id), 5100);
}

TEST_F(TableUtilsTest, BlockTableStepsPassLayoutBlocks) {
    const OdDbObjectId table = Table(u"BLOCK");
    const OdDbObjectId first = AddBlock("FIRST");
    const OdDbObjectId layoutBlock = AddBlock("*PAPER_SPACE0");
    // The layout id ties this block to a layout, and the walk must pass over it.
    OdDbBlockTableRecord::cast(layoutBlock.openObject(OdDb::kForWrite))->setLayoutId(db->currentLayoutId());
    EXPECT_EQ(Step(table, 1), first);
    int status = 0;
    // Only layout blocks after it: done, with no record.
    EXPECT_TRUE(Step(table, 0, &status).isNull());
    // This differs from the layer table, where a step past the last record answers -5001.
    EXPECT_EQ(status, 5100);
    // The next step starts again at the first block.
    EXPECT_EQ(Step(table), first);
}

TEST_F(TableUtilsTest, StepsSearchesAndTheirRememberedPosition) {
    const OdDbObjectId layers = Table(u"LAYER");
    OdDbLayerTableRecordPtr second = OdDbLayerTableRecord::createObject();
    second->setName(OdString("SECOND"));
    const OdDbObjectId secondId = OdDbSymbolTable::cast(layers.openObject(OdDb::kForWrite))->add(second);
    const OdDbObjectId zero = Step(layers, 1);
    EXPECT_EQ(zero, OdDbSymbolTable::cast(layers.openObject())->getAt(OdString("0")));
    // A search that does not remember leaves the walk where it was.
    OdDbObjectId found;
    EXPECT_EQ(tables().SearchRecord(Table(u"LTYPE"), CFxString(u"continuous"), found, false), 5100);
    // The search in between looked in another table and was told not to remember, so the walk
    // continues from layer "0" to SECOND.
    EXPECT_EQ(Step(layers), secondId);
    int status = 0;
    EXPECT_TRUE(Step(layers, 0, &status).isNull());
    EXPECT_EQ(status, -5001);
    EXPECT_EQ(tables().SearchRecord(layers, CFxString(u"NONE"), found, true), -5001);
    // A UCS table without records has nothing to step to.
    Step(Table(u"UCS"), 1, &status);
    EXPECT_EQ(status, -5001);
}

TEST_F(TableUtilsTest, DictionaryStepsNeedARewindFirstAndGoInKeyOrder) {
    const OdDbObjectId named = db->getNamedObjectsDictionaryId();
    OdDbObjectPtr position;
    // With nothing remembered and no rewind there is no place to start from.
    EXPECT_EQ(tables().NextDictionaryEntry(named, 0, position), -5001);
    EXPECT_EQ(tables().NextDictionaryEntry(named, 1, position), 5100);
    OdDbObjectId last;
    tables().GetLastRecordId(last);
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(named.openObject());
    // A sorted iterator supplies the expected order, so the test does not depend on which entries
    // a new drawing has.
    OdDbDictionaryIteratorPtr sorted = dictionary->newIterator(OdRx::kDictSorted);
    EXPECT_EQ(last, sorted->objectId());
    // The position is fetched again before each further step; NextDictionaryEntry works on the
    // object handed to it.
    tables().GetRecordOwnerId(named, 0, position);
    ASSERT_TRUE(position);
    EXPECT_EQ(tables().NextDictionaryEntry(named, 0, position), 5100);
    sorted->next();
    tables().GetLastRecordId(last);
    EXPECT_EQ(last, sorted->objectId());
}

TEST_F(TableUtilsTest, DictionaryEntriesAddedRenamedAndRemoved) {
    const OdDbObjectId appData = Table(u"APPDATA");
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    // The record joins the database first, because an entry is added by object id.
    const OdDbObjectId id = db->addOdDbObject(record);
    record.release();
    EXPECT_EQ(tables().AddDictionaryEntry(appData, CFxString(u"KEY"), id), 5100);
    // A key in use is refused even when it would lead to the same object.
    EXPECT_EQ(tables().AddDictionaryEntry(appData, CFxString(u"KEY"), id), -5001);
    EXPECT_EQ(tables().RenameDictionaryEntry(appData, CFxString(u"KEY"), CFxString(u"OTHER")), 5100);
    OdDbObjectId removed;
    EXPECT_EQ(tables().RemoveDictionaryEntry(appData, CFxString(u"KEY"), removed), -5001);
    EXPECT_EQ(tables().RemoveDictionaryEntry(appData, CFxString(u"OTHER"), removed), 5100);
    EXPECT_EQ(removed, id);
    EXPECT_TRUE(id.openObject()); // the object stays in the drawing
    // A symbol table is not a dictionary, so its id is refused whatever the keys are.
    EXPECT_EQ(tables().RenameDictionaryEntry(Table(u"LAYER"), CFxString(u"A"), CFxString(u"B")), -5001);
}

TEST_F(TableUtilsTest, RecordClassesByExactTableName) {
    struct Row {
        const char16_t* name;
        OdRxClass* cls;
    } rows[] = {
        {u"UCS", OdDbUCSTableRecord::desc()},
        {u"CCS", OdDbUCSTableRecord::desc()},
        {u"APPDATA", OdDbXrecord::desc()},
        {u"layer", nullptr},
        {u" LAYER", nullptr},
    };
    // Unlike GetTableId, this lookup takes the name exactly: lower case or a leading space finds
    // no class, and cls stays null.
    for (const Row& row : rows) {
        OdRxClass* cls = nullptr;
        EXPECT_EQ(TableRecordClass(CFxString(row.name), cls), row.cls ? 5100 : -5001);
        EXPECT_EQ(cls, row.cls);
    }
    OdDbObjectId made;
    ASSERT_EQ(tables().CreateRecord(Table(u"LAYER"), CFxString(u"LAYER"), CFxString(u"NEW"), made), 5100);
    EXPECT_EQ(OdDbLayerTableRecord::cast(made.openObject())->getName(), OdString("NEW"));
}

} // namespace
