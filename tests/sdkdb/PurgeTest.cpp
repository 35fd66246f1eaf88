/*
 * Checks which records purge() reports as unneeded. The call takes an array of ids and leaves in
 * it those that nothing in the drawing needs. The first test runs a table of cases through it one
 * id at a time; the second passes several ids together. The helpers add named records and append
 * entities, so a case can set up a reference in a few lines.
 */
#include "SdkDbFixture.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbText.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdResBuf.h"

#include <functional>

namespace {

class PurgeTest : public SdkDbTest {
protected:
    // Sets the name before adding, because the table files the record under it. The table is
    // opened for this one statement and closed again at its end.
    template <class Record> OdDbObjectId AddRecord(const OdDbObjectId& tableId, const char* name) {
        OdSmartPtr<Record> record = Record::createObject();
        record->setName(OdString(name));
        return open<OdDbSymbolTable>(tableId, OdDb::kForWrite)->add(record);
    }
    // The caller's pointer stays usable afterwards: some cases erase the entity or attach data to
    // it once it is in model space.
    OdDbObjectId Append(OdDbEntity* entity) {
        return open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(entity);
    }
    // purge() shortens the array in place, so one id left means the record may go and an empty
    // array means it is needed.
    bool Purgeable(const OdDbObjectId& id) {
        OdDbObjectIdArray ids;
        ids.push_back(id);
        db->purge(ids);
        return ids.size() == 1;
    }
};

// Each row makes a record, and maybe something that needs it, and tells whether purge keeps it.
TEST_F(PurgeTest, KeepsWhatTheDrawingNeeds) {
    struct Case {
        const char* name;
        // Runs in the loop below and not while the table is built, so each record is made just
        // before it is checked.
        std::function<OdDbObjectId()> make;
        bool purgeable;
    };
    // The rows share one drawing, and what a row adds stays there for the later ones. That is why
    // the layers are called L1 to L5: a repeated name would be refused by the table.
    const Case cases[] = {
        {"unused layer", [this] { return AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "L1"); },
         true},
        {"layer of a line",
         [this] {
             const OdDbObjectId layer = AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "L2");
             OdDbLinePtr line = OdDbLine::createObject();
             line->setLayer(layer);
             Append(line);
             return layer;
         },
         false},
        {"layer of an erased line",
         [this] {
             const OdDbObjectId layer = AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "L3");
             OdDbLinePtr line = OdDbLine::createObject();
             line->setLayer(layer);
             Append(line);
             // Erasing comes after appending, so the line was a real user of L3 for a while; an
             // erased user no longer counts.
             line->erase(true);
             return layer;
         },
         true},
        {"line type of a layer",
         [this] {
             const OdDbObjectId dashed =
                 AddRecord<OdDbLinetypeTableRecord>(db->getLinetypeTableId(), "DASHED");
             const OdDbObjectId layer = AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "L4");
             // Nothing uses L4 itself, yet its reference is enough to keep DASHED. Purging unused
             // layers first may thus free more line types in a second pass.
             open<OdDbLayerTableRecord>(layer, OdDb::kForWrite)->setLinetypeObjectId(dashed);
             return dashed;
         },
         false},
        {"style of a text",
         [this] {
             const OdDbObjectId style = AddRecord<OdDbTextStyleTableRecord>(db->getTextStyleTableId(), "S1");
             OdDbTextPtr text = OdDbText::createObject();
             text->setTextStyle(style);
             Append(text);
             return style;
         },
         false},
        {"block of a reference",
         [this] {
             const OdDbObjectId block = AddRecord<OdDbBlockTableRecord>(db->getBlockTableId(), "B1");
             OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
             insert->setBlockTableRecord(block);
             Append(insert);
             return block;
         },
         false},
        {"unused block", [this] { return AddRecord<OdDbBlockTableRecord>(db->getBlockTableId(), "B2"); },
         true},
        {"application of extended data",
         [this] {
             const OdDbObjectId app = AddRecord<OdDbRegAppTableRecord>(db->getRegAppTableId(), "MYAPP");
             OdDbLinePtr line = OdDbLine::createObject();
             Append(line);
             // Group 1001 names the application and 1000 holds a string. The line refers to the
             // application by name here, not by id, and that must count as a use too.
             OdResBufPtr xdata = OdResBuf::newRb(1001, OdString("MYAPP"));
             xdata->setNext(OdResBuf::newRb(1000, OdString("x")));
             line->setXData(xdata);
             return app;
         },
         false},
        {"built-in layer 0",
         [this] { return open<OdDbSymbolTable>(db->getLayerTableId())->getAt(OdString("0")); }, false},
        {"Continuous", [this] { return db->getLinetypeContinuousId(); }, false},
        {"current layer",
         [this] {
             const OdDbObjectId layer = AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "L5");
             // The reference comes from the drawing's header; no entity lies on L5.
             db->setCLAYER(layer);
             return layer;
         },
         false},
        {"model space", [this] { return db->getModelSpaceId(); }, false},
    };
    for (const Case& c : cases) {
        const OdDbObjectId id = c.make();
        EXPECT_EQ(Purgeable(id), c.purgeable) << c.name;
    }
}

TEST_F(PurgeTest, FiltersManyIdsAtOnceInTheirOrder) {
    const OdDbObjectId a = AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "A");
    const OdDbObjectId used = AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "USED");
    const OdDbObjectId b = AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "B");
    OdDbLinePtr line = OdDbLine::createObject();
    line->setLayer(used);
    Append(line);
    OdDbObjectIdArray ids{a, used, b};
    // The needed layer in the middle is taken out and the rest close up, so {a, used, b} becomes
    // {a, b}.
    db->purge(ids);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], a);
    EXPECT_EQ(ids[1], b);
    OdDbObjectIdArray none;
    db->purge(none);
    EXPECT_TRUE(none.isEmpty());
}

} // namespace
