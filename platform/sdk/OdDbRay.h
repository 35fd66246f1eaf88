#pragma once
// A ray: a straight line from its base point along its unit direction without end.

#include "OdDbUnboundedLine.h"

class OdDbRay : public OdDbUnboundedLine {
    ODDB_DECLARE_UNBOUNDED_LINE(OdDbRay, "RAY", false)
};

typedef OdSmartPtr<OdDbRay> OdDbRayPtr;
