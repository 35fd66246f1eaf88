/*
 * Builds the sample drawing the filing tests share, turns drawings into bytes and back in memory,
 * and compares two drawings object by object. A test calls buildRichDrawing once on the fixture's
 * db, which also fills the id members, then passes db through write and read or recover. The
 * comparison reduces each object to its DXF groups, with references turned into handles so that
 * they match across databases. The PrintTo functions make a mismatch readable in the test output.
 */
#include "FilingFixture.h"

#include "OdDbAuditInfo.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbEllipse.h"
#include "OdDbFileAccess.h"
#include "OdDbGroup.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbOle2Frame.h"
#include "OdDbRasterImage.h"
#include "OdDbRasterImageDef.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbSymbolTables.h"
#include "OdDbTableStyle.h"
#include "OdDbText.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbXline.h"
#include "OdDbXrecord.h"
#include "OdRxClass.h"

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OdString.
void PrintTo(const OdString& text, std::ostream* os) {
    *os << '"' << text.toUtf8() << '"';
}

// Gives the code and then the value, as in 40:2.5 or 10:(1,2,3). Handles appear in decimal, and
// binary data by its size alone, so two chunks of equal length look the same here even when they
// differ.
void PrintTo(const OdDbDxfGroup& g, std::ostream* os) {
    *os << g.code << ":";
    switch (g.kind) {
    case OdDbDxfGroup::kString:
        *os << '"' << g.text.toUtf8() << '"';
        break;
    case OdDbDxfGroup::kInt:
    case OdDbDxfGroup::kHandle:
        *os << g.integer;
        break;
    case OdDbDxfGroup::kDouble:
        *os << g.real[0];
        break;
    case OdDbDxfGroup::kPoint:
        *os << "(" << g.real[0] << "," << g.real[1] << "," << g.real[2] << ")";
        break;
    case OdDbDxfGroup::kBinary:
        *os << "[" << g.binary.size() << " bytes]";
        break;
    // An object id prints as its bare code; canonicalGroups has turned ids into handles before
    // groups are compared.
    default:
        break;
    }
}

namespace {
// Makes a record, names and fills it, and only then adds it to its table. Since fill is a plain
// function pointer, the lambdas passed in cannot capture: whatever depends on an earlier id has to
// be set after the call. Record must be spelled out by the caller, because a generic lambda gives
// nothing to deduce it from.
template <class Record>
OdDbObjectId addRecord(const OdDbObjectId& tableId, const char* name, void (*fill)(Record*) = nullptr) {
    OdSmartPtr<Record> rec = Record::createObject();
    rec->setName(OdString(name));
    if (fill)
        fill(rec);
    return OdDbSymbolTable::cast(tableId.safeOpenObject(OdDb::kForWrite))->add(rec);
}

OdDbObjectId addLine(const OdDbObjectId& blockId, const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr line = OdDbLine::createObject();
    // The database is taken from the block's id, so this works without the fixture.
    line->setDatabaseDefaults(blockId.database());
    line->setStartPoint(a);
    line->setEndPoint(b);
    return OdDbBlockTableRecord::cast(blockId.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(line);
}
} // namespace

// Expects a fresh db, and makes things before what refers to them: linetype before layer, block
// before insertion, image definition before image. Other tests count on the result, such as the
// nine entities in model space, so an entity added here changes their numbers.
void FilingTest::buildRichDrawing() {
    OdDbObjectId dashed = addRecord<OdDbLinetypeTableRecord>(db->getLinetypeTableId(), "Dashed", [](auto* r) {
        r->setComments(OdString("__ __ __"));
        r->setNumDashes(2);
        r->setDashLengthAt(0, 0.5);
        r->setDashLengthAt(1, -0.25);
        // The sum of the lengths without their signs: 0.5 of dash and 0.25 of gap, the gap being
        // stored as negative.
        r->setPatternLength(0.75);
    });
    // The umlaut puts a non-ASCII name through every format, and the recovery test looks for this
    // very name.
    layerId = addRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "Wände", [](auto* r) {
        r->setIsFrozen(true);
        r->setIsLocked(true);
        r->setIsPlottable(false);
        r->setColorIndex(5);
        r->setDescription(OdString("outer walls"));
    });
    addRecord<OdDbLayerTableRecord>(db->getLayerTableId(), "Hidden", [](auto* r) { r->setIsOff(true); });
    {
        // Done apart from the fill above, which cannot capture dashed.
        auto layer = open<OdDbLayerTableRecord>(layerId, OdDb::kForWrite);
        layer->setLinetypeObjectId(dashed);
    }
    addRecord<OdDbTextStyleTableRecord>(db->getTextStyleTableId(), "Notes", [](auto* r) {
        r->setFileName(OdString("romans.shx"));
        r->setXScale(0.8);
        r->setObliquingAngle(0.2);
        r->setIsBackwards(true);
    });
    addRecord<OdDbViewTableRecord>(db->getViewTableId(), "North", [](auto* r) {
        r->setCenterPoint(OdGePoint2d(10, 20));
        r->setHeight(30);
        r->setViewTwist(0.5);
    });
    addRecord<OdDbUCSTableRecord>(db->getUCSTableId(), "Tilted",
                                  [](auto* r) { r->setOrigin(OdGePoint3d(1, 2, 3)); });
    // Extended data may only name a registered application, so this comes before the line's xdata.
    addRecord<OdDbRegAppTableRecord>(db->getRegAppTableId(), "FXAPP");
    addRecord<OdDbDimStyleTableRecord>(db->getDimStyleTableId(), "Metric");

    // A named block with an entity, and entities in model and paper space.
    OdDbObjectId blockId = addRecord<OdDbBlockTableRecord>(db->getBlockTableId(), "Door", [](auto* r) {
        r->setOrigin(OdGePoint3d(5, 5, 0));
        r->setComments(OdString("a door"));
    });
    blockLineId = addLine(blockId, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 2, 0));
    // 1/3 has no exact decimal form, and 1e10 beside -1e-10 spans twenty orders of magnitude, so
    // lost digits in a text file would show. The recovery test expects this end point exactly.
    modelLineId =
        addLine(db->getModelSpaceId(), OdGePoint3d(0.1, 1.0 / 3.0, -2), OdGePoint3d(1e10, -1e-10, 7));
    paperLineId = addLine(db->getPaperSpaceId(), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 2, 0));
    {
        auto line = open<OdDbLine>(modelLineId, OdDb::kForWrite);
        line->setLayer(layerId);
        line->setColorIndex(1);
        line->setLinetype(dashed);
        line->setThickness(2.5);
        // Extended data starts with the application's name under 1001. The value 123456 is beyond
        // 16 bits and needs the 32-bit group 1071.
        OdResBufPtr xdata = OdResBuf::newRb(1001, OdString("FXAPP"));
        OdResBufPtr text = OdResBuf::newRb(1000, OdString("tag ünïcode"));
        OdResBufPtr real = OdResBuf::newRb(1040, 3.25);
        OdResBufPtr num = OdResBuf::newRb(1071, OdInt32(123456));
        xdata->setNext(text);
        text->setNext(real);
        real->setNext(num);
        // The head of the chain is enough; the rest follows through the next links.
        line->setXData(xdata);
    }

    // A text, an insertion of the block and a viewport on paper.
    OdDbTextPtr text = OdDbText::createObject();
    text->setDatabaseDefaults(db);
    text->setTextString(OdString("Room 1"));
    text->setPosition(OdGePoint3d(7, 8, 0));
    text->setHorizontalMode(1);
    text->setVerticalMode(2);
    OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(text);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setDatabaseDefaults(db);
    insert->setBlockTableRecord(blockId);
    insert->setPosition(OdGePoint3d(20, 0, 0));
    insert->setRotation(1.5);
    OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(insert);
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setDatabaseDefaults(db);
    viewport->setCenterPoint(OdGePoint3d(5, 4, 0));
    viewport->setWidth(10);
    viewport->setHeight(8);
    viewport->setViewCenter(OdGePoint2d(100, 50));
    viewport->setNumber(2);
    OdDbBlockTableRecord::cast(db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(viewport);

    // An ellipse, a spline, a ray and a construction line.
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->setDatabaseDefaults(db);
    ellipse->setCenter(OdGePoint3d(30, 5, 0));
    ellipse->setMajorAxis(OdGeVector3d(4, 0, 0));
    ellipse->setRadiusRatio(0.5);
    OdDbSplinePtr spline = OdDbSpline::createObject();
    spline->setDatabaseDefaults(db);
    // Degree 3 with four control points needs 4 + 3 + 1 = 8 knots. Four equal knots at either end
    // make the curve start and end on its outer control points.
    spline->setNurbsData(3, {{0, 0, 0}, {1, 3, 0}, {4, 3, 0}, {5, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    OdDbRayPtr ray = OdDbRay::createObject();
    ray->setDatabaseDefaults(db);
    ray->setBasePoint(OdGePoint3d(-5, 0, 0));
    OdDbXlinePtr xline = OdDbXline::createObject();
    xline->setDatabaseDefaults(db);
    xline->setUnitDir(OdGeVector3d(0, 1, 0));
    // The four smart pointers differ in type, so the list names the common base; they keep the
    // objects alive during the loop.
    for (OdDbEntity* curve : std::initializer_list<OdDbEntity*>{ellipse, spline, ray, xline})
        OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
            ->appendOdDbEntity(curve);

    // An image and its definition in the image dictionary, and an OLE frame.
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
    def->setSourceFileName(OdString("C:/images/site.png"));
    def->setSize(OdGePoint2d(640, 480));
    OdDbDictionaryPtr images =
        OdDbDictionary::cast(OdDbRasterImageDef::createImageDictionary(db).safeOpenObject(OdDb::kForWrite));
    // The definition gets its id by entering the dictionary, and the image below refers to it by
    // that id.
    OdDbObjectId defId = images->setAt(OdString("SITE"), def);
    OdDbRasterImagePtr image = OdDbRasterImage::createObject();
    image->setDatabaseDefaults(db);
    image->setImageDefId(defId);
    image->setOrigin(OdGePoint3d(3, 4, 0));
    imageId = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
                  ->appendOdDbEntity(image);
    OdDbOle2FramePtr ole = OdDbOle2Frame::createObject();
    ole->setDatabaseDefaults(db);
    ole->setUserType(OdString("Sheet"));
    std::vector<OdUInt8> doc(600);
    for (size_t i = 0; i < doc.size(); ++i)
        doc[i] = static_cast<OdUInt8>(i * 13);
    OdFlatMemStreamPtr docStream = OdFlatMemStream::createNew(doc.data(), doc.size());
    ole->setCompoundDocument(static_cast<OdUInt32>(doc.size()), docStream);
    OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(ole);

    // Dictionaries, an xrecord, a group and a table style.
    OdDbDictionaryPtr nod =
        OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite));
    OdDbDictionaryPtr mine = OdDbDictionary::createObject();
    // Placed in the named objects dictionary while still empty, so the xrecord below joins a
    // dictionary that is already in the database.
    dictId = nod->setAt(OdString("FX_DATA"), mine);
    OdDbXrecordPtr xrec = OdDbXrecord::createObject();
    // Each value has the type its group code calls for: text for 1, a real for 40, a 16-bit
    // integer for 70.
    OdResBufPtr a = OdResBuf::newRb(1, OdString("first"));
    OdResBufPtr b = OdResBuf::newRb(40, 2.5);
    OdResBufPtr c = OdResBuf::newRb(70, OdInt16(7));
    a->setNext(b);
    b->setNext(c);
    xrec->setFromRbChain(a);
    mine->setAt(OdString("SETTINGS"), xrec);
    OdDbGroupPtr group = OdDbGroup::createObject();
    group->setDescription(OdString("two lines"));
    // The two members lie in different blocks, model space and "Door", so the group's references
    // reach across blocks.
    group->append(modelLineId);
    group->append(blockLineId);
    OdDbDictionary::cast(db->getGroupDictionaryId().safeOpenObject(OdDb::kForWrite))
        ->setAt(OdString("PAIR"), group);
    OdDbTableStylePtr style = OdDbTableStyle::createObject();
    style->setDatabaseDefaults(db);
    style->setTextHeight(3.5);
    db->setCTABLESTYLE(style->postTableStyleToDb(db, OdString("Standard")));

    // The damage tests search the written DXF for $LTSCALE with 2.5 and $ORTHOMODE with 1; other
    // values here would leave them nothing to replace.
    db->setLTSCALE(2.5);
    db->setLUNITS(4);
    db->setORTHOMODE(true);
    db->setUSERS1(OdString("user text"));
    db->setINSBASE(OdGePoint3d(1, 2, 3));
    db->setLIMMAX(OdGePoint2d(420, 297));
    // Set last, so the setDatabaseDefaults calls above ran before this layer became the current
    // one.
    db->setCLAYER(layerId);
}

std::string FilingTest::write(OdDbDatabase* d, OdDb::SaveType type, OdDb::DwgVersion version) {
    OdFlatMemStreamPtr out = OdFlatMemStream::createNew();
    d->writeFile(out, type, version);
    // Built from pointer and length, since the binary formats contain zero bytes.
    return std::string(reinterpret_cast<const char*>(out->data()), static_cast<size_t>(out->length()));
}

// For files that should read: a refusal is recorded as a failure with its code and text. Tests
// that expect an error call services.readFile themselves. The stream is made over the caller's
// bytes, which must stay in place during the call.
OdDbDatabasePtr FilingTest::read(const std::string& bytes, const OdString& password) {
    OdFlatMemStreamPtr in = OdFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
    try {
        return services.readFile(in.get(), false, false, password);
    } catch (const OdError& e) {
        ADD_FAILURE() << "read: " << e.code() << " " << e.description().toUtf8();
        // Thrown on because there is no drawing to return; the test ends here.
        throw;
    }
}

// Unlike read, adds no failure of its own: an OdError goes straight to the caller, and repairs are
// reported to audit.
OdDbDatabasePtr FilingTest::recover(const std::string& bytes, OdDbAuditInfo* audit) {
    OdFlatMemStreamPtr in = OdFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
    return services.recoverFile(in.get(), audit);
}

// Gives an object's DXF groups in a form that can be compared between databases. An object id
// belongs to one database, while the handle survives saving, so each id group becomes a handle
// group.
std::vector<OdDbDxfGroup> FilingTest::canonicalGroups(const OdDbObject* object) {
    OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createNew();
    object->dxfOut(filer);
    std::vector<OdDbDxfGroup> groups = filer->groups();
    for (OdDbDxfGroup& g : groups) {
        if (g.kind == OdDbDxfGroup::kObjectId) {
            g.kind = OdDbDxfGroup::kHandle;
            g.integer = static_cast<OdInt64>(static_cast<OdUInt64>(g.id.getHandle()));
            // Cleared as well, or the old id would still tell equal groups apart.
            g.id = OdDbObjectId();
        }
    }
    return groups;
}

// Walks the objects of a and looks up each one's handle in b, so the drawing taken as the standard
// goes first and b must have kept the handles.
void FilingTest::expectSameDrawing(OdDbDatabase* a, OdDbDatabase* b, const char* what) {
    int compared = 0;
    for (const OdDbObjectId& id : OdDbFileAccess::allObjects(a)) {
        OdDbObjectPtr original = id.openObject();
        // An erased object does not open and has no counterpart to look for.
        if (!original)
            continue;
        OdDbObjectPtr copy = b->getOdDbObjectId(id.getHandle()).openObject();
        // Leaves this function only; the calling test goes on with its next statement.
        ASSERT_TRUE(copy) << what << ": " << original->isA()->name().toUtf8() << " "
                          << id.getHandle().ascii().toUtf8();
        EXPECT_EQ(canonicalGroups(copy), canonicalGroups(original))
            << what << ": " << original->isA()->name().toUtf8() << " " << id.getHandle().ascii().toUtf8();
        ++compared;
    }
    // Without this, a walk that found nothing would pass as equal.
    EXPECT_GT(compared, 10) << what;
    OdDbFileDxfFilerPtr ha = OdDbFileDxfFiler::createNew(a), hb = OdDbFileDxfFiler::createNew(b);
    // Header variables belong to no object, so the walk above misses them; they are written out
    // for both drawings and compared as groups.
    OdDbFileAccess::writeHeader(a, ha);
    OdDbFileAccess::writeHeader(b, hb);
    EXPECT_EQ(hb->writtenGroups(), ha->writtenGroups()) << what << ": header";
}
