#include "OdDbDimension.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbDimension, OdDbEntity)
ODDB_DEFINE_FIELD_FILING(OdDbDimension, OdDbEntity, "AcDbDimension", ODDB_DIMENSION_FIELDS)

ODDB_DEFINE_MEMBERS(OdDbAlignedDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDbAlignedDimension, OdDbDimension, "AcDbAlignedDimension",
                         ODDB_ALIGNED_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDbRotatedDimension, OdDbAlignedDimension)
ODDB_DEFINE_FIELD_FILING(OdDbRotatedDimension, OdDbAlignedDimension, "AcDbRotatedDimension",
                         ODDB_ROTATED_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDb2LineAngularDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDb2LineAngularDimension, OdDbDimension, "AcDb2LineAngularDimension",
                         ODDB_2LINE_ANGULAR_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDb3PointAngularDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDb3PointAngularDimension, OdDbDimension, "AcDb3PointAngularDimension",
                         ODDB_3POINT_ANGULAR_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDbDiametricDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDbDiametricDimension, OdDbDimension, "AcDbDiametricDimension",
                         ODDB_RADIAL_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDbRadialDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDbRadialDimension, OdDbDimension, "AcDbRadialDimension",
                         ODDB_RADIAL_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDbOrdinateDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDbOrdinateDimension, OdDbDimension, "AcDbOrdinateDimension",
                         ODDB_ORDINATE_DIMENSION_FIELDS)

void OdDbDimension::setDimBlockId(const OdDbObjectId& blockId, bool) {
    setDimBlockIdOnly(blockId);
}
