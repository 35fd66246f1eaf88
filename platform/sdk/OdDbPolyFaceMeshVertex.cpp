/*
 * Defines the runtime class members of the polyface mesh vertex, under OdDbVertex.
 */
#include "OdDbPolyFaceMeshVertex.h"
#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbPolyFaceMeshVertex, OdDbVertex)
