#pragma once
// The protocol extension of layouts through which a host draws the paper of a sheet. The host
// attaches its own; the views of this SDK do not call it.

#include "OdRxObject.h"

class OdDbLayoutPaperPE : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbLayoutPaperPE);
};

typedef OdSmartPtr<OdDbLayoutPaperPE> OdDbLayoutPaperPEPtr;
