/*
 * Checks how symbol tables and dictionaries find, add, rename, erase and iterate their entries,
 * and how a layer's audit treats a lost line type. Names are compared without regard to case, and
 * an erased record stays in its table but gives up its name. The tests keep hold of ids while
 * records are erased, renamed or undone, then look the names up again to see that the lookup
 * followed. Layers serve as the usual example, and a new drawing already holds layer "0".
 */
#include "SdkDbFixture.h"

#include "OdDbAuditInfo.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbViewportTableRecord.h"

namespace {
// Returns the id that the table gives the new layer. A refused name leaves as an OdError from
// add(), which the duplicate test relies on.
OdDbObjectId addLayer(OdDbDatabase* db, const char* name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite));
    return table->add(layer);
}

// Lists names in table order. The flag goes to both newIterator and step, or erased records would
// be treated differently at the start and later on. getRecord is told to open erased records, so
// listing them does not fail.
std::vector<OdString> names(const OdDbSymbolTable* table, bool skipErased = true) {
    std::vector<OdString> out;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, skipErased); !it->done();
         it->step(true, skipErased))
        out.push_back(it->getRecord(OdDb::kForRead, true)->getName());
    return out;
}
} // namespace

TEST_F(SdkDbTest, TableLookupIgnoresCaseAndSkipsErasedRecords) {
    OdDbObjectId walls = addLayer(db, "Walls");
    // This read pointer stays open while layers are erased and added below, and lookups through it
    // see those changes.
    OdDbSymbolTablePtr layers = open<OdDbSymbolTable>(db->getLayerTableId());
    for (const char* spelling : {"Walls", "WALLS", "walls"})
        EXPECT_EQ(layers->getAt(OdString(spelling)), walls) << spelling;

    open<OdDbObject>(walls, OdDb::kForWrite)->erase();
    EXPECT_TRUE(layers->getAt(OdString("walls")).isNull());
    // The second argument includes erased records, which still have their old name.
    EXPECT_EQ(layers->getAt(OdString("walls"), true), walls);
    EXPECT_EQ(names(layers), std::vector<OdString>{OdString("0")});
    EXPECT_EQ(names(layers, false), (std::vector<OdString>{OdString("0"), OdString("Walls")}));

    // The name of an erased record is free again.
    OdDbObjectId again = addLayer(db, "WALLS");
    EXPECT_NE(again, walls);
    // Two records now carry this name, one erased and one live, and the lookup has to choose the
    // live one.
    EXPECT_EQ(layers->getAt(OdString("Walls")), again);

    // Letters beyond ASCII match their upper case too; a name one letter longer is another.
    OdDbObjectId doors = addLayer(db, "T\xC3\xBCren"); // "Türen"
    // The bytes C3 BC are ü in UTF-8 and C3 9C are Ü, so folding only the ASCII letters would miss
    // this match.
    EXPECT_EQ(layers->getAt(OdString("T\xC3\x9CREN")), doors);
    EXPECT_TRUE(layers->getAt(OdString("T\xC3\xBCrens")).isNull());
}

// An erased record cannot come back while a live record has taken its name; once that one is
// gone (or renamed), it can.
TEST_F(SdkDbTest, UneraseRefusesANameALiveRecordHas) {
    OdDbObjectId walls = addLayer(db, "Walls");
    open<OdDbObject>(walls, OdDb::kForWrite)->erase();
    OdDbObjectId again = addLayer(db, "WALLS");

    // The refusal comes back as a result code, not an exception, and the record stays erased. The
    // erased flag is needed to open it at all.
    EXPECT_EQ(walls.safeOpenObject(OdDb::kForWrite, true)->erase(false), eDuplicateRecordName);
    EXPECT_TRUE(walls.isErased());
    OdDbSymbolTablePtr layers = open<OdDbSymbolTable>(db->getLayerTableId());
    EXPECT_EQ(layers->getAt(OdString("walls")), again);

    // Renaming the live record to "Doors" frees "WALLS", so the same unerase call now succeeds.
    open<OdDbSymbolTableRecord>(again, OdDb::kForWrite)->setName(OdString("Doors"));
    EXPECT_EQ(walls.safeOpenObject(OdDb::kForWrite, true)->erase(false), eOk);
    EXPECT_EQ(layers->getAt(OdString("walls")), walls);
}

TEST_F(SdkDbTest, TableAddRefusesDuplicatesAndNumbersAnonymousNames) {
    addLayer(db, "Doors");
    try {
        addLayer(db, "doors");
        FAIL() << "a duplicate name was accepted";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eDuplicateKey);
    }
    EXPECT_THROW(addLayer(db, ""), OdError);

    OdDbSymbolTablePtr blocks = open<OdDbSymbolTable>(db->getBlockTableId(), OdDb::kForWrite);
    std::vector<OdString> anonymous;
    for (int i = 0; i < 3; ++i) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        // The bare prefix "*U" asks for a numbered name. The number is given on adding, so three
        // blocks with the same request become *U1, *U2 and *U3.
        block->setName(OdString("*U"));
        // Reads the name through the id that add() returned, to see what is stored in the table.
        anonymous.push_back(open<OdDbSymbolTableRecord>(blocks->add(block))->getName());
    }
    EXPECT_EQ(anonymous, (std::vector<OdString>{OdString("*U1"), OdString("*U2"), OdString("*U3")}));

    // Renaming onto a taken name is refused as well.
    OdDbLayerTableRecordPtr doors = open<OdDbLayerTableRecord>(
        open<OdDbSymbolTable>(db->getLayerTableId())->getAt(OdString("Doors")), OdDb::kForWrite);
    // Layer "0" exists from the start, so the name is taken. Here setName throws, unlike the
    // unerase above, which returns a code.
    EXPECT_THROW(doors->setName(OdString("0")), OdError);

    // Tiled viewports share the name "*ACTIVE".
    OdDbViewportTableRecordPtr tile = OdDbViewportTableRecord::createObject();
    tile->setName(OdString("*Active"));
    // The new drawing's viewport table is expected to accept this name even when a record already
    // has it, an exception to the rule checked above for layers.
    EXPECT_NO_THROW(open<OdDbSymbolTable>(db->getViewportTableId(), OdDb::kForWrite)->add(tile));
}

TEST_F(SdkDbTest, TableIteratorSeeksAndStepsBothWays) {
    OdDbObjectId a = addLayer(db, "A");
    OdDbObjectId b = addLayer(db, "B");
    OdDbObjectId c = addLayer(db, "C");
    open<OdDbObject>(b, OdDb::kForWrite)->erase();
    // The table is opened only for this statement; the iterator goes on working after that pointer
    // is gone.
    OdDbSymbolTableIteratorPtr it = open<OdDbSymbolTable>(db->getLayerTableId())->newIterator();
    it->seek(a);
    // The order is 0, A, B, C with B erased, so a default step goes from A to C, and a step back
    // returns from C to A.
    it->step();
    EXPECT_EQ(it->getRecordId(), c);
    it->step(false);
    EXPECT_EQ(it->getRecordId(), a);
    it->seek(c);
    it->step();
    EXPECT_TRUE(it->done());
    // Past the end there is no record to open, so getRecord throws. Seeking an id that is not in
    // the table throws as well, where a block's iterator returns false.
    EXPECT_THROW(it->getRecord(), OdError);
    EXPECT_THROW(it->seek(db->getModelSpaceId()), OdError);
}

TEST_F(SdkDbTest, DictionaryKeysIgnoreCaseAndIterateSorted) {
    // Works in a dictionary of its own, so entries that a new drawing already has do not show up
    // in the counts and orders below.
    OdDbDictionaryPtr dict =
        OdDbDictionary::cast(open<OdDbDictionary>(db->getNamedObjectsDictionaryId(), OdDb::kForWrite)
                                 ->setAt(OdString("MY_DICT"), OdDbDictionary::createObject())
                                 .safeOpenObject(OdDb::kForWrite));
    OdDbObjectId zeta = dict->setAt(OdString("Zeta"), OdDbDictionary::createObject());
    OdDbObjectId alpha = dict->setAt(OdString("alpha"), OdDbDictionary::createObject());
    OdDbObjectId beta = dict->setAt(OdString("Beta"), OdDbDictionary::createObject());

    EXPECT_EQ(dict->getAt(OdString("ZETA")), zeta);
    std::vector<OdDbObjectId> sorted, collated;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictSorted); !it->done(); it->next())
        sorted.push_back(it->objectId());
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
        collated.push_back(it->objectId());
    // Sorting ignores case: plain byte order would put "Beta" and "Zeta" before "alpha". The
    // default iterator gives the order of adding instead: Zeta, alpha, Beta.
    EXPECT_EQ(sorted, (std::vector<OdDbObjectId>{alpha, beta, zeta}));
    EXPECT_EQ(collated, (std::vector<OdDbObjectId>{zeta, alpha, beta}));

    OdDbDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictSorted);
    ASSERT_TRUE(it->setPosition(beta));
    // next() returns whether there is still an entry after moving: true on reaching Zeta, then
    // false at the end.
    EXPECT_TRUE(it->next());
    EXPECT_EQ(it->name(), OdString("Zeta"));
    EXPECT_FALSE(it->next());

    // A rename returns false both when the new name is taken, ignoring case, and when the old one
    // is missing; neither case throws.
    EXPECT_FALSE(dict->setName(OdString("alpha"), OdString("BETA")));
    EXPECT_FALSE(dict->setName(OdString("missing"), OdString("gamma")));
    EXPECT_TRUE(dict->setName(OdString("alpha"), OdString("Gamma")));
    EXPECT_EQ(dict->getAt(OdString("gamma")), alpha);

    // Removing gives back the id and leaves the object alive, while replacing an entry through
    // setAt, further down, erases the old object. Code that wants to keep the old object must
    // remove it first.
    EXPECT_EQ(dict->remove(OdString("GAMMA")), alpha);
    EXPECT_TRUE(dict->getAt(OdString("Gamma")).isNull());
    EXPECT_TRUE(alpha.isValid()) << "the removed object stays in the database";
    EXPECT_EQ(dict->numEntries(), 2);

    // Replacing an entry erases the object the dictionary owned.
    OdDbObjectId replacement = dict->setAt(OdString("zeta"), OdDbDictionary::createObject());
    EXPECT_EQ(dict->getAt(OdString("Zeta")), replacement);
    EXPECT_TRUE(zeta.isErased());
}

TEST_F(SdkDbTest, RenamedRecordsAreFoundByTheirNameAlsoAfterUndo) {
    OdDbObjectId walls = addLayer(db, "Walls");
    // Opens a record after the layer was added, so that undo() takes back the rename and not the
    // layer.
    db->startUndoRecord();
    open<OdDbLayerTableRecord>(walls, OdDb::kForWrite)->setName(OdString("Partitions"));
    OdDbSymbolTablePtr layers = open<OdDbSymbolTable>(db->getLayerTableId());
    EXPECT_EQ(layers->getAt(OdString("partitions")), walls);
    EXPECT_TRUE(layers->getAt(OdString("Walls")).isNull());
    db->startUndoRecord();
    db->undo();
    // The name lookup must follow undo and redo as well as the record's own name does: the old
    // spelling works again and the new one is unknown until redo().
    EXPECT_EQ(layers->getAt(OdString("WALLS")), walls);
    EXPECT_TRUE(layers->getAt(OdString("Partitions")).isNull());
    db->redo();
    EXPECT_EQ(layers->getAt(OdString("Partitions")), walls);
}

TEST_F(SdkDbTest, LayerAuditFindsALineTypeThatIsGone) {
    OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
    dashed->setName(OdString("DASHED"));
    const OdDbObjectId dashedId =
        open<OdDbSymbolTable>(db->getLinetypeTableId(), OdDb::kForWrite)->add(dashed);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString("L"));
    open<OdDbSymbolTable>(db->getLayerTableId(), OdDb::kForWrite)->add(layer);
    OdDbAuditInfo plain;
    // The layer is still open from its creation and has had no line type set, which the audit does
    // not count as an error.
    EXPECT_EQ(layer->audit(&plain), eOk);
    EXPECT_EQ(plain.numErrors(), 0) << "no line type draws continuous";
    layer->setLinetypeObjectId(dashedId);
    // The layer keeps the id of the erased line type; erasing does not clear references to it.
    dashed->erase(true);
    OdDbAuditInfo found;
    // Fixing is not turned on here, so the audit counts the error and leaves the layer unchanged.
    layer->audit(&found);
    EXPECT_EQ(found.numErrors(), 1);
    EXPECT_EQ(layer->linetypeObjectId(), dashedId) << "found, not fixed";
    OdDbAuditInfo fixing;
    fixing.setFixErrors(true);
    layer->audit(&fixing);
    EXPECT_EQ(fixing.numFixes(), 1);
    // The repair points the layer at the drawing's Continuous line type, which purge also keeps.
    EXPECT_EQ(layer->linetypeObjectId(), db->getLinetypeContinuousId());
}
