/*
 * Checks what a newly made database holds by looking its objects up through the ids it hands out.
 * One test goes through the default records, dictionaries, layouts and current settings of the
 * fixture's database. The others make their own through a services object: with metric defaults,
 * without default objects, and with a host that supplies its own database class. Ids are compared
 * where two paths must lead to the same object.
 */
#include "SdkDbFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbViewportTableRecord.h"

TEST_F(SdkDbTest, NewDatabaseHasEveryDefaultObject) {
    struct Expect {
        OdDbObjectId tableId;
        const char* record;
    };
    // A table with several defaults takes several rows: the linetype table has three, the block
    // table two.
    const Expect records[] = {{db->getLayerTableId(), "0"},
                              {db->getLinetypeTableId(), "ByBlock"},
                              {db->getLinetypeTableId(), "ByLayer"},
                              {db->getLinetypeTableId(), "Continuous"},
                              {db->getTextStyleTableId(), "Standard"},
                              {db->getDimStyleTableId(), "Standard"},
                              {db->getRegAppTableId(), "ACAD"},
                              {db->getViewportTableId(), "*ACTIVE"},
                              {db->getBlockTableId(), "*Model_Space"},
                              {db->getBlockTableId(), "*Paper_Space"}};
    for (const Expect& e : records) {
        OdDbSymbolTablePtr table = open<OdDbSymbolTable>(e.tableId);
        EXPECT_FALSE(table->getAt(OdString(e.record)).isNull()) << e.record;
    }
    // These two tables must exist, since they are opened, yet hold no record: their iterators are
    // done at once.
    for (OdDbObjectId id : {db->getViewTableId(), db->getUCSTableId()})
        EXPECT_TRUE(open<OdDbSymbolTable>(id)->newIterator()->done());

    OdDbDictionaryPtr nod = open<OdDbDictionary>(db->getNamedObjectsDictionaryId());
    EXPECT_EQ(nod->getAt(OdString("ACAD_LAYOUT")), db->getLayoutDictionaryId());
    EXPECT_EQ(nod->getAt(OdString("ACAD_GROUP")), db->getGroupDictionaryId());

    OdDbDictionaryPtr layouts = open<OdDbDictionary>(db->getLayoutDictionaryId());
    OdDbLayoutPtr model = open<OdDbLayout>(layouts->getAt(OdString("Model")));
    OdDbLayoutPtr paper = open<OdDbLayout>(layouts->getAt(OdString("Layout1")));
    EXPECT_EQ(model->getBlockTableRecordId(), db->getModelSpaceId());
    EXPECT_EQ(paper->getBlockTableRecordId(), db->getPaperSpaceId());
    // The link is checked both ways: above, the layout names its block; here the block names its
    // layout.
    EXPECT_EQ(open<OdDbBlockTableRecord>(db->getModelSpaceId())->getLayoutId(),
              layouts->getAt(OdString("Model")));
    EXPECT_EQ(db->currentLayoutId(), layouts->getAt(OdString("Model")));

    EXPECT_EQ(open<OdDbLayerTableRecord>(db->getCLAYER())->getName(), OdString("0"));
    EXPECT_EQ(db->getCELTYPE(), db->getLinetypeByLayerId());
    EXPECT_EQ(open<OdDbTextStyleTableRecord>(db->getTEXTSTYLE())->getName(), OdString("Standard"));
    EXPECT_EQ(open<OdDbLayerTableRecord>(db->getCLAYER())->linetypeObjectId(), db->getLinetypeContinuousId());
    EXPECT_TRUE(db->getTILEMODE());
}

TEST_F(SdkDbTest, MetricDrawingsGetMetricDefaults) {
    OdDbDatabasePtr metric = services.createDatabase(true, OdDb::kMetric);
    EXPECT_EQ(metric->getMEASUREMENT(), 1);
    EXPECT_EQ(metric->getINSUNITS(), 4);
    EXPECT_EQ(metric->getLIMMAX(), OdGePoint2d(420.0, 297.0));
    // The fixture's database is the counterpart: its limits are 12 by 9, so 420 by 297 comes from
    // the metric argument and not from a default common to both.
    EXPECT_EQ(db->getLIMMAX(), OdGePoint2d(12.0, 9.0));
}

TEST_F(SdkDbTest, DatabaseWithoutDefaultObjectsIsEmpty) {
    OdDbDatabasePtr bare = services.createDatabase(false);
    EXPECT_TRUE(bare->getLayerTableId().isNull());
    EXPECT_TRUE(bare->getLayoutDictionaryId(true).isNull());
}

namespace dbtest {
class MyDatabase : public OdDbDatabase {
    ODRX_DECLARE_MEMBERS(MyDatabase);
};
ODDB_DEFINE_MEMBERS(MyDatabase, OdDbDatabase)

class MyServices : public OdDbHostAppServices {
public:
    OdRxClass* databaseClass() const override { return MyDatabase::desc(); }
};
} // namespace dbtest
using dbtest::MyDatabase;
using dbtest::MyServices;

TEST_F(SdkDbTest, HostServicesChooseTheClassOfEveryDatabase) {
    // Declared before the database so that it is destroyed after it: the database refers back to
    // this object through appServices().
    OdStaticRxObject<MyServices> mine;
    OdDbDatabasePtr made = mine.createDatabase();
    EXPECT_TRUE(made->isKindOf(MyDatabase::desc()));
    EXPECT_EQ(made->appServices(), &mine);
    // Without arguments createDatabase() adds the default objects, for the derived class as well.
    EXPECT_FALSE(made->getModelSpaceId().isNull());
}
