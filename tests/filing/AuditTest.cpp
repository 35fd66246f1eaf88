#include "FilingFixture.h"

#include "OdDbAuditInfo.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"

// An audit finds an entity on an erased layer and a current layer that is gone; it repairs
// them only when asked to.
TEST_F(FilingTest, AuditReportsAndOnRequestRepairs) {
    buildRichDrawing();
    db->setCLAYER(layerId);
    open<OdDbLayerTableRecord>(layerId, OdDb::kForWrite)->erase();

    OdDbAuditInfo look;
    db->auditDatabase(&look);
    EXPECT_EQ(look.numErrors(), 2) << "the line and the current layer";
    EXPECT_EQ(look.numFixes(), 0);
    EXPECT_EQ(open<OdDbLine>(modelLineId)->layerId(), layerId);

    OdDbAuditInfo fix;
    fix.setFixErrors(true);
    db->auditDatabase(&fix);
    EXPECT_EQ(fix.numFixes(), 2);
    OdDbObjectId layer0 = OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject())->getAt(OdString("0"));
    EXPECT_EQ(open<OdDbLine>(modelLineId)->layerId(), layer0);
    EXPECT_EQ(db->getCLAYER(), layer0);

    OdDbAuditInfo again;
    db->auditDatabase(&again);
    EXPECT_EQ(again.numErrors(), 0);
}
