#include "OdDbText.h"
#include "OdDbFieldIo.h"

#include "OdDbDatabase.h"
#include "OdDbOcs.h"
#include "OdFontServices.h"
#include "OdGiWorldDraw.h"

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
    filer->wrSubclassMarker(ODDB_MARKER("AcDbText"));
    ODDB_TEXT_FIELDS(ODDB_OCS_FIELD_OUT)
}

OdResult OdDbText::dxfInTextFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbText"));
    ODDB_READ_FIELDS(ODDB_TEXT_FIELDS)
    ODDB_TEXT_FIELDS(ODDB_OCS_POINT_IN)
    return eOk;
}

void OdDbText::dxfOutFields(OdDbDxfFiler* filer) const {
    dxfOutTextFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbText"));
    filer->wrInt16(73, m_verticalMode);
}

OdResult OdDbText::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = dxfInTextFields(filer);
    if (res != eOk)
        return res;
    if (filer->atSubclassData(ODDB_MARKER("AcDbText"))) {
        while (!filer->atEndOfObject()) {
            if (filer->nextItem() == 73)
                m_verticalMode = filer->rdInt16();
        }
    }
    return eOk;
}

namespace {
// The baseline direction of a rotation in the plane of the normal.
OdGeVector3d baselineDirection(double rotation, const OdGeVector3d& normal) {
    return odDbOcsToWcs(OdGeVector3d(std::cos(rotation), std::sin(rotation), 0.0), normal);
}
} // namespace

bool OdDbText::isJustified() const {
    assertReadEnabled();
    return m_horizontalMode != 0 || m_verticalMode != 0;
}

const OdFont* OdDbText::font(OdDbDatabase* db) const {
    assertReadEnabled();
    return OdFontServices::instance().styleFont(db ? db : database(), m_textStyle);
}

bool OdDbText::worldDraw(OdGiWorldDraw* wd) const {
    assertReadEnabled();
    wd->subEntityTraits().setTextFont(font());
    wd->geometry().text(m_position, m_normal, baselineDirection(m_rotation, m_normal), m_height,
                        m_widthFactor, m_oblique, shownString());
    return true;
}

OdResult OdDbText::transformBy(const OdGeMatrix3d& xform) {
    assertReadEnabled();
    OdGeVector3d dir = baselineDirection(m_rotation, m_normal);
    OdGeVector3d up = m_normal.crossProduct(dir);
    OdGeVector3d wDir = xform * dir, wUp = xform * up;
    if (wDir.isZeroLength() || wUp.isZeroLength())
        return eNotApplicable;
    assertWriteEnabled();
    OdGeVector3d normal = wDir.crossProduct(wUp).normal();
    m_position.transformBy(xform);
    m_alignmentPoint.transformBy(xform);
    m_height *= wUp.length();
    m_widthFactor *= wDir.length() / wUp.length();
    m_normal = normal;
    m_rotation = OdGeMatrix3d::arbitraryXAxis(normal).angleTo(wDir, normal);
    m_thickness *= (xform * m_normal).length();
    return eOk;
}

OdResult OdDbText::getGripPoints(OdGePoint3dArray& grips) const {
    grips.append(position());
    if (isJustified())
        grips.append(alignmentPoint());
    return eOk;
}

OdResult OdDbText::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    assertWriteEnabled();
    int grips = isJustified() ? 2 : 1;
    for (unsigned i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || indices[i] >= grips)
            return eInvalidIndex;
    // The text moves as a whole: its two points stay together.
    if (!indices.isEmpty()) {
        m_position += offset;
        m_alignmentPoint += offset;
    }
    return eOk;
}

void OdDbText::getInsertionPoints(OdGePoint3dArray& points) const {
    points.append(isJustified() ? alignmentPoint() : position());
}

namespace {

// How far the lowest glyphs reach below the baseline, as a part of the text height.
const double kDescent = 0.3;

enum HorizontalMode { kLeft = 0, kCenter = 1, kRight = 2, kAligned = 3, kMiddle = 4, kFit = 5 };
enum VerticalMode { kBaseline = 0, kBottom = 1, kVMiddle = 2, kTop = 3 };

// The length of the text for a letter height and width factor of 1; an empty text counts as one
// letter, so that its two points still give it a size.
double textLength(const OdFont* font, const OdString& text) {
    return text.isEmpty() ? 1.0 : odFontTextWidth(font, text);
}

} // namespace

void OdDbText::adjustAlignment(OdDbDatabase* db) {
    assertReadEnabled();
    const OdInt16 horizontal = m_horizontalMode;
    const OdInt16 vertical = m_verticalMode;
    if (horizontal == kLeft && vertical == kBaseline)
        return;
    assertWriteEnabled();
    const double unitLength = textLength(font(db), shownString());
    if (!(unitLength > 0.0))
        return;
    if (horizontal == kAligned || horizontal == kFit) {
        // The two points give the baseline; an aligned text keeps its proportions by its height,
        // a fitted one by its width factor.
        const OdGeVector3d baseline = m_alignmentPoint - m_position;
        const double length = baseline.length();
        if (length <= 1e-12)
            return;
        m_rotation = OdGeMatrix3d::arbitraryXAxis(m_normal).angleTo(baseline, m_normal);
        if (horizontal == kAligned && m_widthFactor > 0.0)
            m_height = length / (unitLength * m_widthFactor);
        else if (m_height > 0.0)
            m_widthFactor = length / (unitLength * m_height);
        return;
    }
    const double width = unitLength * m_height * m_widthFactor;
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
    const OdGeVector3d dir = baselineDirection(m_rotation, m_normal);
    const OdGeVector3d up = m_normal.crossProduct(dir);
    m_position = m_alignmentPoint + dir * along + up * across;
}
