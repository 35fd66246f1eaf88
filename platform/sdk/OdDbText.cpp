#include "OdDbText.h"

#include "OdDbDatabase.h"
#include "OdDbOcs.h"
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

void OdDbText::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString("AcDbText"));
    ODDB_TEXT_FIELDS(ODDB_OCS_FIELD_OUT)
    filer->wrSubclassMarker(OdString("AcDbText"));
    filer->wrInt16(73, m_verticalMode);
}

OdResult OdDbText::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString("AcDbText"));
    ODDB_READ_FIELDS(ODDB_TEXT_FIELDS)
    ODDB_TEXT_FIELDS(ODDB_OCS_POINT_IN)
    if (filer->atSubclassData(OdString("AcDbText"))) {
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

bool OdDbText::worldDraw(OdGiWorldDraw* wd) const {
    assertReadEnabled();
    wd->geometry().text(m_position, m_normal, baselineDirection(m_rotation, m_normal), m_height,
                        m_widthFactor, m_oblique, m_textString);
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
