#pragma once
// A construction line: a straight line through its base point along its unit direction, without
// end either way.

#include "OdDbUnboundedLine.h"

class OdDbXline : public OdDbUnboundedLine {
    ODDB_DECLARE_UNBOUNDED_LINE(OdDbXline, "XLINE", true)
};

typedef OdSmartPtr<OdDbXline> OdDbXlinePtr;
