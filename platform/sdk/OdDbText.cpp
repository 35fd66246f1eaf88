#include "OdDbText.h"

#include "OdDbDatabase.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbText, OdDbEntity)

void OdDbText::setDatabaseDefaults(OdDbDatabase* db) {
    OdDbEntity::setDatabaseDefaults(db);
    if (!db)
        db = database();
    m_textStyle = db->getTEXTSTYLE();
    m_height = db->getTEXTSIZE();
}

void OdDbText::dxfOutTextFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString("AcDbText"));
    ODDB_TEXT_FIELDS(ODDB_FIELD_OUT)
}

OdResult OdDbText::dxfInTextFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString("AcDbText"));
    ODDB_READ_FIELDS(ODDB_TEXT_FIELDS)
    return eOk;
}

void OdDbText::dxfOutFields(OdDbDxfFiler* filer) const {
    dxfOutTextFields(filer);
    filer->wrSubclassMarker(OdString("AcDbText"));
    filer->wrInt16(73, m_verticalMode);
}

OdResult OdDbText::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = dxfInTextFields(filer);
    if (res != eOk)
        return res;
    if (filer->atSubclassData(OdString("AcDbText"))) {
        while (!filer->atEndOfObject()) {
            if (filer->nextItem() == 73)
                m_verticalMode = filer->rdInt16();
        }
    }
    return eOk;
}

namespace {

// The advance of an average glyph as a part of the text height.
const double kGlyphAdvance = 0.6;
// How far the lowest glyphs reach below the baseline, as a part of the text height.
const double kDescent = 0.3;

enum HorizontalMode { kLeft = 0, kCenter = 1, kRight = 2, kAligned = 3, kMiddle = 4, kFit = 5 };
enum VerticalMode { kBaseline = 0, kBottom = 1, kVMiddle = 2, kTop = 3 };

double glyphCount(const OdString& text) {
    return text.isEmpty() ? 1.0 : static_cast<double>(text.getLength());
}

} // namespace

void OdDbText::adjustAlignment(OdDbDatabase*) {
    assertReadEnabled();
    const OdInt16 horizontal = m_horizontalMode;
    const OdInt16 vertical = m_verticalMode;
    if (horizontal == kLeft && vertical == kBaseline)
        return;
    assertWriteEnabled();
    const double glyphs = glyphCount(m_textString);
    if (horizontal == kAligned || horizontal == kFit) {
        // The two points give the baseline; an aligned text keeps its proportions by its height,
        // a fitted one by its width factor.
        const double dx = m_alignmentPoint.x - m_position.x, dy = m_alignmentPoint.y - m_position.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length <= 1e-12)
            return;
        m_rotation = std::atan2(dy, dx);
        if (horizontal == kAligned && m_widthFactor > 0.0)
            m_height = length / (glyphs * kGlyphAdvance * m_widthFactor);
        else if (m_height > 0.0)
            m_widthFactor = length / (glyphs * kGlyphAdvance * m_height);
        return;
    }
    const double width = glyphs * kGlyphAdvance * m_height * m_widthFactor;
    double along = 0.0; // from the alignment point back to the start of the baseline
    if (horizontal == kCenter || horizontal == kMiddle)
        along = -width / 2.0;
    else if (horizontal == kRight)
        along = -width;
    double across = 0.0; // from the alignment point down to the baseline
    if (horizontal == kMiddle || vertical == kVMiddle)
        across = -m_height / 2.0;
    else if (vertical == kTop)
        across = -m_height;
    else if (vertical == kBottom)
        across = m_height * kDescent;
    // Both points lie in the text's plane (its object coordinates), where the baseline turns
    // by the rotation.
    const double c = std::cos(m_rotation), s = std::sin(m_rotation);
    m_position = OdGePoint3d(m_alignmentPoint.x + along * c - across * s,
                             m_alignmentPoint.y + along * s + across * c, m_alignmentPoint.z);
}
