#pragma once
// Attributes: texts with a tag that a block reference carries (OdDbAttribute), made from the
// attribute definitions of its block (OdDbAttributeDefinition). In drawing files the attributes
// of a reference follow it, closed by an end marker.

#include "OdDbAttributeExtras.h"
#include "OdDbText.h"

#include <vector>

// Flags of attributes and attribute definitions.
enum { kOdAttInvisible = 1, kOdAttConstant = 2, kOdAttVerify = 4, kOdAttPreset = 8 };

// What attributes and attribute definitions share besides the text: tag, flags, field length.
#define ODDB_ATTRIBUTE_FIELDS(X)                                                                             \
    X(OdString, tag, setTag, 2, OdString())                                                                  \
    X(OdInt16, attributeFlags, setAttributeFlags, 70, 0)                                                     \
    X(OdInt16, fieldLength, setFieldLength, 73, 0)

class OdDbAttribute : public OdDbText {
    ODRX_DECLARE_MEMBERS(OdDbAttribute);
    ODDB_DECLARE_FIELDS(ODDB_ATTRIBUTE_FIELDS)

    bool isInvisible() const { return (attributeFlags() & kOdAttInvisible) != 0; }
    bool isConstant() const { return (attributeFlags() & kOdAttConstant) != 0; }

    OdString dxfName() const override { return OdString("ATTRIB"); }
    // A multi-line attribute draws its paragraph, whose lines move with it.
    bool worldDraw(OdGiWorldDraw* wd) const override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;

protected:
    OdDbAttribute() = default;

private:
    OdDbAttributeExtras m_extras;
};

typedef OdSmartPtr<OdDbAttribute> OdDbAttributePtr;

class OdDbAttributeDefinition : public OdDbText {
    ODRX_DECLARE_MEMBERS(OdDbAttributeDefinition);
    ODDB_DECLARE_FIELDS(ODDB_ATTRIBUTE_FIELDS)

    OdString prompt() const {
        assertReadEnabled();
        return m_prompt;
    }
    void setPrompt(const OdString& prompt) {
        assertWriteEnabled();
        m_prompt = prompt;
    }

    OdString dxfName() const override { return OdString("ATTDEF"); }
    // A multi-line definition shows its tag where its paragraph stands, and the paragraph moves
    // with it.
    bool worldDraw(OdGiWorldDraw* wd) const override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;

protected:
    OdDbAttributeDefinition() = default;
    // A definition shows its tag where it lies outside a block (block references draw their
    // attributes in its place).
    const OdString& shownString() const override {
        assertReadEnabled();
        return m_tag;
    }

private:
    OdString m_prompt;
    OdDbAttributeExtras m_extras;
};

typedef OdSmartPtr<OdDbAttributeDefinition> OdDbAttributeDefinitionPtr;

// The entities that follow a block reference in drawing files: its live attributes, then their
// end marker. None for other entities and for references without live attributes.
std::vector<OdDbObjectId> odDbAttributeFileIds(const OdDbObject* entity);
// Makes an entity read from a file an attribute (or the closing end marker) of the block
// reference it follows; false when it is neither, or the owner is no reference.
bool odDbAdoptAttribute(OdDbObject* owner, OdDbObject* sub);
class OdDbBlockReference;
// Records the end marker (already in the reference's database, owned by it) as the reference's
// own; false when the reference has one already.
bool odDbRecordSequenceEnd(OdDbBlockReference* reference, const OdDbObjectId& seqend);
