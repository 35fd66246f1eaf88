/*
 * Builds the image frame as a closed outline from the stored corner and the two edge vectors,
 * replacing whatever the caller's array held before.
 */
#include "OdDbRasterImage.h"

ODDB_DEFINE_MEMBERS(OdDbRasterImage, OdDbEntity)
ODDB_DEFINE_FIELD_FILING(OdDbRasterImage, OdDbEntity, "AcDbRasterImage", ODDB_IMAGE_FIELDS)

void OdDbRasterImage::getVertices(OdGePoint3dArray& vertices) const {
    assertReadEnabled();
    vertices.clear();
    vertices.push_back(m_origin);
    vertices.push_back(m_origin + m_uVector);
    vertices.push_back(m_origin + m_uVector + m_vVector);
    vertices.push_back(m_origin + m_vVector);
    vertices.push_back(m_origin);
}
