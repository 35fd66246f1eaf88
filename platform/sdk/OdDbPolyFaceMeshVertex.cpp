#include "OdDbPolyFaceMeshVertex.h"

ODDB_DEFINE_MEMBERS(OdDbPolyFaceMeshVertex, OdDbVertex)
