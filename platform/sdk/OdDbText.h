#pragma once
// A line of text: its insertion point, height, style and justification. Drawing files give the
// vertical justification a subclass section of its own after the others.

#include "OdDbEntity.h"

class OdFont;

// The longest text a text, an attribute or a paragraph text may be given, in UTF-16 units. Every
// interface that makes or changes one for a caller (the kit's and LISP's entmake and entmod, the
// automation bus, the command line, whose entry holds as much) refuses a longer one before
// anything changes. A drawing file's texts are read whole however long they are, and drawn as far
// as a view shows them.
constexpr int kOdDbMaxTextLength = 65536;

#define ODDB_TEXT_FIELDS(X)                                                                                  \
    X(double, thickness, setThickness, 39, 0.0)                                                              \
    X(OdGePoint3d, position, setPosition, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                                  \
    X(double, height, setHeight, 40, 0.2)                                                                    \
    X(OdString, textString, setTextString, 1, OdString())                                                    \
    X(double, rotation, setRotation, 50, 0.0)                                                                \
    X(double, widthFactor, setWidthFactor, 41, 1.0)                                                          \
    X(double, oblique, setOblique, 51, 0.0)                                                                  \
    X(OdDbObjectId, textStyle, setTextStyle, 7, OdDbObjectId())                                              \
    X(OdInt16, generationFlags, setGenerationFlags, 71, 0)                                                   \
    X(OdInt16, horizontalMode, setHorizontalMode, 72, 0)                                                     \
    X(OdGePoint3d, alignmentPoint, setAlignmentPoint, 11, (OdGePoint3d(0.0, 0.0, 0.0)))                      \
    X(OdGeVector3d, normal, setNormal, 210, (OdGeVector3d(0.0, 0.0, 1.0)))

class OdDbText : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbText);
    ODDB_DECLARE_FIELDS(ODDB_TEXT_FIELDS)

    // 0 baseline, 1 bottom, 2 middle, 3 top.
    OdInt16 verticalMode() const {
        assertReadEnabled();
        return m_verticalMode;
    }
    void setVerticalMode(OdInt16 mode) {
        assertWriteEnabled();
        m_verticalMode = mode;
    }
    // Current text style of the database besides the entity's defaults.
    void setDatabaseDefaults(OdDbDatabase* db = nullptr);

    OdString dxfName() const override { return OdString("TEXT"); }

    // Whether the text is placed by its alignment point (any justification but left).
    bool isJustified() const;
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;
    // Grips: the position, then the alignment point of a justified text.
    OdResult getGripPoints(OdGePoint3dArray& gripPoints) const override;
    OdResult moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
    void getInsertionPoints(OdGePoint3dArray& points) const override;

    // Places a justified text by its alignment point: the position (the start of the baseline)
    // is worked out from the alignment point, the justification and the text's width; aligned
    // and fitted texts take their direction and height or width factor from their two points.
    // A left-justified text on its baseline is left as it is. The width is measured with the
    // font of the text's style in the database (the text's own when none is given).
    void adjustAlignment(OdDbDatabase* db = nullptr);
    // The font of the text's style; null for the default metrics.
    const OdFont* font(OdDbDatabase* db = nullptr) const;

protected:
    OdDbText() = default;
    // The entity section and the first text section, shared with the attribute classes, whose
    // vertical justification lives in their own section.
    void dxfOutTextFields(OdDbDxfFiler* filer) const;
    OdResult dxfInTextFields(OdDbDxfFiler* filer);

    // The text drawn and measured: the text string, the tag of an attribute definition.
    virtual const OdString& shownString() const {
        assertReadEnabled();
        return m_textString;
    }

    OdInt16 m_verticalMode = 0;
};

typedef OdSmartPtr<OdDbText> OdDbTextPtr;
