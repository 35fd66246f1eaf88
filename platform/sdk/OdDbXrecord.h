#pragma once
// An object that holds any data as a chain of groups (result buffers with DXF group codes).

#include "OdDbObject.h"

class OdDbXrecord : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbXrecord);

public:
    // A copy of the data.
    OdResBufPtr rbChain() const;
    // Takes a copy of the chain as the data.
    void setFromRbChain(const OdResBuf* chain);

    OdString dxfName() const override { return OdString("XRECORD"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbXrecord() = default;

private:
    OdResBufPtr m_data;
};

typedef OdSmartPtr<OdDbXrecord> OdDbXrecordPtr;
