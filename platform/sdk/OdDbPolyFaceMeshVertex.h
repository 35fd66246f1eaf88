#pragma once
// A corner point of a polyface mesh; the faces name the corners by their number (from 1).

#include "OdDbFieldIo.h"
#include "OdDbWorldVertex.h"

class OdDbPolyFaceMeshVertex : public OdDbWorldVertex {
    ODRX_DECLARE_MEMBERS(OdDbPolyFaceMeshVertex);

public:
    // The flags drawing files give a polyface mesh vertex.
    enum { kFlags = 192 };

protected:
    OdDbPolyFaceMeshVertex() : OdDbWorldVertex(ODDB_MARKER("AcDbPolyFaceMeshVertex"), kFlags, false) {}
};

typedef OdSmartPtr<OdDbPolyFaceMeshVertex> OdDbPolyFaceMeshVertexPtr;
