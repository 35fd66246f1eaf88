#pragma once
// The protocol extension that gives the viewport data (number, view) of viewport entities and
// of viewport and view records.

#include "OdAbstractViewPE.h"

class OdDbAbstractViewportData : public OdAbstractViewPE {
    ODRX_DECLARE_MEMBERS(OdDbAbstractViewportData);
};

typedef OdSmartPtr<OdDbAbstractViewportData> OdDbAbstractViewportDataPtr;
