/*
 * Checks that classes can be found and created by name, and that xrecords and groups keep their
 * contents. The xrecord and group tests store an object in a dictionary, release the pointers that
 * made it, and read it back through its id, so what they compare comes from the drawing.
 */
#include "SdkDbFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbGroup.h"
#include "OdDbInit.h"
#include "OdDbLine.h"
#include "OdDbXrecord.h"
#include "OdRxInit.h"

TEST_F(SdkDbTest, ClassesAreMadeByNameOnceTheRuntimeRuns) {
    // The class lookups below come after this call and before odUninitialize(), since the class
    // registry is filled while the runtime is up.
    odInitialize(nullptr);
    OdRxClass* cls = odrxFindClass(OdString("OdDbLayerTableRecord"));
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(odrxCreateObject(cls)->isKindOf(OdDbSymbolTableRecord::desc()));
    EXPECT_EQ(odDbClassByDxfName(OdString("line")), OdDbLine::desc());
    EXPECT_EQ(odDbClassByDxfName(OdString("NOSUCH")), nullptr);
    odUninitialize();
}

TEST_F(SdkDbTest, XrecordKeepsItsChainThroughUndo) {
    OdDbDictionaryPtr nod = open<OdDbDictionary>(db->getNamedObjectsDictionaryId(), OdDb::kForWrite);
    OdDbXrecordPtr xrec = OdDbXrecord::createObject();
    OdResBufPtr data = OdResBuf::newRb(1, OdString("text"));
    data->setNext(OdResBuf::newRb(40, 2.5));
    xrec->setFromRbChain(data);
    OdDbObjectId id = nod->setAt(OdString("APPDATA"), xrec);
    nod.release();
    xrec.release();

    db->startUndoRecord();
    OdResBufPtr other = OdResBuf::newRb(70, OdInt16(7));
    open<OdDbXrecord>(id, OdDb::kForWrite)->setFromRbChain(other);
    // Starting a second record closes the one holding the change, so undo() takes back the
    // replacement by group 70 and the two-group chain returns.
    db->startUndoRecord();
    db->undo();
    OdResBufPtr back = open<OdDbXrecord>(id)->rbChain();
    ASSERT_TRUE(back && back->next());
    EXPECT_EQ(back->getString(), OdString("text"));
    EXPECT_EQ(back->next()->getDouble(), 2.5);
    EXPECT_FALSE(back->next()->next());
}

TEST_F(SdkDbTest, GroupsKnowTheirNameAndLiveMembers) {
    OdDbBlockTableRecordPtr ms = open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite);
    std::vector<OdDbObjectId> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(ms->appendOdDbEntity(OdDbLine::createObject()));
    ms.release();

    OdDbGroupPtr group = OdDbGroup::createObject();
    for (const OdDbObjectId& id : lines)
        group->append(id);
    group->append(lines[0]); // already a member
    OdDbObjectId groupId =
        open<OdDbDictionary>(db->getGroupDictionaryId(), OdDb::kForWrite)->setAt(OdString("Doors"), group);
    group.release();
    open<OdDbObject>(lines[1], OdDb::kForWrite)->erase();

    OdDbGroupPtr back = open<OdDbGroup>(groupId);
    EXPECT_EQ(back->name(), OdString("Doors"));
    // Four appends and one erase leave two ids: the repeated lines[0] counts once, and the erased
    // lines[1] is left out while the order stays.
    EXPECT_EQ(back->allEntityIds(), (std::vector<OdDbObjectId>{lines[0], lines[2]}));
    EXPECT_TRUE(back->isSelectable());
}
