// Transactions give objects back their state when aborted; classes answer their DXF names and
// are made by class name.
#include "SdkDbFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDimension.h"
#include "OdDbLine.h"
#include "OdDbPoint.h"
#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"

namespace {

class TransactionTest : public SdkDbTest {
protected:
    // The end points are left at their defaults, (0, 0, 0), which the tests below expect to find
    // again after an abort.
    OdDbObjectId AddLine() {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(db);
        return open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(line);
    }
    OdGePoint3d End(const OdDbObjectId& id) { return open<OdDbLine>(id)->endPoint(); }
};

TEST_F(TransactionTest, AbortGivesBackWhatChangedAndEndKeepsIt) {
    const OdDbObjectId first = AddLine();
    const OdDbObjectId second = AddLine();
    db->startTransaction();
    // The temporary pointer closes the line at the end of the statement, so nothing is still open
    // for writing when the inner transaction starts.
    open<OdDbLine>(first, OdDb::kForWrite)->setEndPoint(OdGePoint3d(5, 5, 0));
    {
        OdDbLinePtr line = open<OdDbLine>(second, OdDb::kForWrite);
        line->setEndPoint(OdGePoint3d(7, 7, 0));
        line->erase();
    }
    db->startTransaction();
    // The end point of the first line goes 0, 5, 9 over the two levels. The inner abort takes 9
    // back to 5, the outer one takes 5 back to 0.
    open<OdDbLine>(first, OdDb::kForWrite)->setEndPoint(OdGePoint3d(9, 9, 0));
    db->abortTransaction(); // the inner one: back to the state when it started
    EXPECT_EQ(End(first), OdGePoint3d(5, 5, 0));
    EXPECT_EQ(db->numActiveTransactions(), 1);
    db->abortTransaction();
    EXPECT_EQ(End(first), OdGePoint3d(0, 0, 0));
    // Two changes were made to this line in one opening, a new end point and an erase, and the
    // abort has to reverse both.
    EXPECT_FALSE(second.isErased());
    EXPECT_EQ(End(second), OdGePoint3d(0, 0, 0));

    db->startTransaction();
    open<OdDbLine>(first, OdDb::kForWrite)->setEndPoint(OdGePoint3d(2, 2, 0));
    db->endTransaction();
    EXPECT_EQ(End(first), OdGePoint3d(2, 2, 0));
    // The one transaction has just been ended, so a second end has nothing to match and must
    // throw.
    EXPECT_THROW(db->endTransaction(), OdError);
}

TEST_F(TransactionTest, ClassesAnswerTheirDxfNamesAndAreMadeByName) {
    odInitialize(nullptr);
    OdRxDictionary* classes = odrxClassDictionary();
    struct Row {
        const char* className;
        const char* dxfName;
    } rows[] = {
        {"OdDbLine", "LINE"},
        {"OdDbPoint", "POINT"},
        {"OdDbOrdinateDimension", "DIMENSION"},
        {"OdDbProxyEntity", "ACAD_PROXY_ENTITY"},
    };
    for (const Row& row : rows) {
        OdRxClass* cls = OdRxClass::cast(classes->getAt(OdString(row.className))).get();
        // The assertion stops the test on a null class, before the next line dereferences it.
        ASSERT_TRUE(cls) << row.className;
        EXPECT_EQ(cls->dxfName(), OdString(row.dxfName));
    }
    EXPECT_TRUE(OdDbOrdinateDimension::cast(odrxCreateObject(OdString("OdDbOrdinateDimension"))));
    // An unknown class name gives a null pointer, not an exception.
    EXPECT_FALSE(odrxCreateObject(OdString("NoSuchClass")));
    // The class dictionary walks in class-name order.
    OdString previous;
    for (OdRxDictionaryIteratorPtr it = classes->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
        // The comparison is strict, so a repeated key fails as well as a misplaced one.
        EXPECT_LT(previous, it->getKey());
        previous = it->getKey();
    }
    odUninitialize();
}

} // namespace
