// Attributes of block references in drawing files: they follow their reference, closed by one
// end marker, come back as the reference's attributes, and texts place themselves by their
// alignment point.

#include "FilingFixture.h"

#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbObjectIterator.h"
#include "OdDbSymbolTable.h"

#include <cmath>

namespace {

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::string entitiesOf(const std::string& dxf) {
    const size_t start = dxf.find("\nENTITIES\n");
    return start == std::string::npos ? std::string()
                                      : dxf.substr(start, dxf.find("\nENDSEC\n", start) - start);
}

std::vector<OdString> attributeValues(const OdDbObjectId& referenceId) {
    std::vector<OdString> values;
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(referenceId.safeOpenObject());
    for (OdDbObjectIteratorPtr it = ref->attributeIterator(); !it->done(); it->step()) {
        OdDbAttributePtr att = OdDbAttribute::cast(it->entity());
        values.push_back(att->tag() + OdString("=") + att->textString());
    }
    return values;
}

class AttributeFilingTest : public FilingTest {
protected:
    // Model space: a reference to "Tag" with two attributes, and one without.
    void SetUp() override {
        FilingTest::SetUp();
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString("Tag"));
        OdDbObjectId blockId =
            OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
        OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
        def->setTag(OdString("NUMBER"));
        def->setPrompt(OdString("Room number"));
        OdDbBlockTableRecord::cast(blockId.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(def);

        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
        ref->setBlockTableRecord(blockId);
        referenceId = model->appendOdDbEntity(ref);
        for (const char* tagValue : {"NUMBER", "NAME"}) {
            OdDbAttributePtr att = OdDbAttribute::createObject();
            att->setTag(OdString(tagValue));
            att->setTextString(OdString(tagValue) + OdString("-value"));
            att->setAttributeFlags(kOdAttPreset);
            ref->appendAttribute(att);
        }
        OdDbBlockReferencePtr plain = OdDbBlockReference::createObject();
        plain->setBlockTableRecord(blockId);
        plainId = model->appendOdDbEntity(plain);
    }

    OdDbObjectId referenceId, plainId;
};

TEST_F(AttributeFilingTest, AttributesFollowTheirReferenceInEveryFormat) {
    const std::string dxf = write(db, OdDb::kDxf, OdDb::vAC15);
    // One "attributes follow" flag, two attributes, one end marker; the definition in the block.
    EXPECT_EQ(count(dxf, "\n 66\n1\n"), 1u);
    EXPECT_EQ(count(dxf, "\nATTRIB\n"), 2u);
    EXPECT_EQ(count(dxf, "\nSEQEND\n"), 1u);
    EXPECT_EQ(count(dxf, "\nATTDEF\n"), 1u);
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        OdDbDatabasePtr back = read(write(db, type, OdDb::vAC15));
        const OdDbObjectId id = back->getOdDbObjectId(referenceId.getHandle());
        EXPECT_EQ(attributeValues(id),
                  (std::vector<OdString>{OdString("NUMBER=NUMBER-value"), OdString("NAME=NAME-value")}))
            << "type " << type;
        EXPECT_TRUE(attributeValues(back->getOdDbObjectId(plainId.getHandle())).empty());
        // Model space holds the two references only: attributes and marker belong to the first.
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(back->getModelSpaceId().safeOpenObject());
        EXPECT_EQ(model->entityIds().size(), 2u) << "type " << type;
        // Writing the drawing read gives the same entities again.
        EXPECT_EQ(entitiesOf(write(back, OdDb::kDxf, OdDb::vAC15)), entitiesOf(dxf)) << "type " << type;
    }
}

TEST_F(AttributeFilingTest, AttributeKeepsTagFlagsAndVerticalJustification) {
    {
        OdDbBlockReferencePtr ref = OdDbBlockReference::cast(referenceId.safeOpenObject());
        OdDbAttributePtr att = OdDbAttribute::cast(ref->attributeIterator()->entity(OdDb::kForWrite));
        att->setVerticalMode(3);
        att->setFieldLength(12);
    }
    OdDbDatabasePtr back = read(write(db, OdDb::kDxf, OdDb::vAC15));
    OdDbBlockReferencePtr ref =
        OdDbBlockReference::cast(back->getOdDbObjectId(referenceId.getHandle()).safeOpenObject());
    OdDbAttributePtr att = OdDbAttribute::cast(ref->attributeIterator()->entity());
    EXPECT_EQ(att->verticalMode(), 3);
    EXPECT_EQ(att->fieldLength(), 12);
    EXPECT_EQ(att->attributeFlags(), kOdAttPreset);
    EXPECT_EQ(att->ownerId(), ref->objectId());
}

// Erasing a reference erases its attributes and their end marker; unerasing, or undoing the
// erase, brings them all back.
TEST_F(AttributeFilingTest, AttributesAreErasedAndUnerasedWithTheirReference) {
    const std::vector<OdDbObjectId> owned = odDbAttributeFileIds(referenceId.safeOpenObject());
    ASSERT_EQ(owned.size(), 3u);
    auto erasedCount = [&] {
        size_t n = 0;
        for (const OdDbObjectId& id : owned)
            n += id.isErased() ? 1 : 0;
        return n;
    };
    db->startUndoRecord();
    EXPECT_EQ(referenceId.safeOpenObject(OdDb::kForWrite)->erase(), eOk);
    EXPECT_EQ(erasedCount(), 3u);
    EXPECT_EQ(count(write(db, OdDb::kDxf, OdDb::vAC15), "\nATTRIB\n"), 0u);
    EXPECT_EQ(referenceId.safeOpenObject(OdDb::kForWrite, true)->erase(false), eOk);
    EXPECT_EQ(erasedCount(), 0u);

    db->startUndoRecord();
    referenceId.safeOpenObject(OdDb::kForWrite)->erase();
    db->startUndoRecord();
    db->undo();
    EXPECT_FALSE(referenceId.isErased());
    EXPECT_EQ(erasedCount(), 0u);
    EXPECT_EQ(attributeValues(referenceId).size(), 2u);
}

// Attributes erased one by one: the file says attributes follow and closes them only while a
// live one is left.
TEST_F(AttributeFilingTest, ReferenceWithErasedAttributesWritesNoEmptyList) {
    const std::vector<OdDbObjectId> owned = odDbAttributeFileIds(referenceId.safeOpenObject());
    ASSERT_EQ(owned.size(), 3u);
    const struct {
        size_t erased;
        std::vector<OdString> values;
    } cases[] = {{1, {OdString("NAME=NAME-value")}}, {2, {}}};
    for (const auto& c : cases) {
        owned[c.erased - 1].safeOpenObject(OdDb::kForWrite)->erase();
        const std::string dxf = write(db, OdDb::kDxf, OdDb::vAC15);
        const size_t follow = c.values.empty() ? 0 : 1;
        EXPECT_EQ(count(dxf, "\n 66\n1\n"), follow) << c.erased << " erased";
        EXPECT_EQ(count(dxf, "\nSEQEND\n"), follow) << c.erased << " erased";
        OdDbDatabasePtr back = read(dxf);
        EXPECT_EQ(attributeValues(back->getOdDbObjectId(referenceId.getHandle())), c.values)
            << c.erased << " erased";
        EXPECT_EQ(entitiesOf(write(back, OdDb::kDxf, OdDb::vAC15)), entitiesOf(dxf)) << c.erased << " erased";
    }
}

// Undo and redo of an appended attribute restore the reference's list with it: after the undo
// the reference writes as one without attributes, and a later append gets its own end marker.
TEST_F(AttributeFilingTest, UndoRestoresTheAttributeList) {
    auto appendTo = [&](const OdDbObjectId& refId, const char* tag) {
        OdDbBlockReferencePtr ref = OdDbBlockReference::cast(refId.safeOpenObject(OdDb::kForWrite));
        OdDbAttributePtr att = OdDbAttribute::createObject();
        att->setTag(OdString(tag));
        ref->appendAttribute(att);
    };
    db->startUndoRecord();
    appendTo(plainId, "ROOM");
    db->startUndoRecord();
    db->undo();
    EXPECT_TRUE(odDbAttributeFileIds(plainId.safeOpenObject()).empty());
    std::string dxf = write(db, OdDb::kDxf, OdDb::vAC15);
    EXPECT_EQ(count(dxf, "\n 66\n1\n"), 1u) << "only the first reference says attributes follow";

    db->redo();
    EXPECT_EQ(attributeValues(plainId), (std::vector<OdString>{OdString("ROOM=")}));
    db->undo();
    appendTo(plainId, "DESK");
    dxf = write(db, OdDb::kDxf, OdDb::vAC15);
    EXPECT_EQ(count(dxf, "\nSEQEND\n"), 2u) << "each reference's attributes are closed";
    OdDbDatabasePtr back = read(dxf);
    EXPECT_EQ(attributeValues(back->getOdDbObjectId(plainId.getHandle())),
              (std::vector<OdString>{OdString("DESK=")}));
}

// Text alignment: the position follows from the alignment point and the justification.
struct AlignCase {
    const char* name;
    OdInt16 horizontal, vertical;
    OdGePoint3d position, alignment;
    double rotation;
    OdGePoint3d expected;
};

TEST_F(FilingTest, TextPlacesItselfByItsAlignmentPoint) {
    // "ABCD" at height 1 in no known font: four letters as wide as high make a width of 4, the
    // width the text is drawn with.
    const double halfPi = std::acos(0.0);
    const AlignCase cases[] = {
        {"left baseline untouched", 0, 0, {1, 2, 0}, {9, 9, 0}, 0.0, {1, 2, 0}},
        {"center", 1, 0, {0, 0, 0}, {10, 0, 0}, 0.0, {8, 0, 0}},
        {"right", 2, 0, {0, 0, 0}, {10, 0, 0}, 0.0, {6, 0, 0}},
        {"middle", 4, 0, {0, 0, 0}, {10, 0, 0}, 0.0, {8, -0.5, 0}},
        {"top left", 0, 3, {0, 0, 0}, {10, 5, 2}, 0.0, {10, 4, 2}},
        {"bottom left", 0, 1, {0, 0, 0}, {10, 5, 0}, 0.0, {10, 5.3, 0}},
        {"right turned upward", 2, 0, {0, 0, 0}, {0, 10, 0}, halfPi, {0, 6, 0}},
    };
    for (const AlignCase& c : cases) {
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(OdString("ABCD"));
        text->setHeight(1.0);
        text->setHorizontalMode(c.horizontal);
        text->setVerticalMode(c.vertical);
        text->setPosition(c.position);
        text->setAlignmentPoint(c.alignment);
        text->setRotation(c.rotation);
        text->adjustAlignment();
        EXPECT_NEAR(text->position().x, c.expected.x, 1e-9) << c.name;
        EXPECT_NEAR(text->position().y, c.expected.y, 1e-9) << c.name;
        EXPECT_NEAR(text->position().z, c.expected.z, 1e-9) << c.name;
    }
    // An aligned text takes its direction and height from its two points.
    OdDbTextPtr aligned = OdDbText::createObject();
    aligned->setTextString(OdString("ABCD"));
    aligned->setHorizontalMode(3);
    aligned->setAlignmentPoint(OdGePoint3d(0, 4.8, 0));
    aligned->adjustAlignment();
    EXPECT_NEAR(aligned->rotation(), halfPi, 1e-12);
    EXPECT_NEAR(aligned->height(), 1.2, 1e-12);
}

} // namespace
