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
    // How a copy merges with a record of the same key (280, written before the data): 1 keeps
    // the existing record.
    OdInt8 m_mergeStyle = 1;
};

typedef OdSmartPtr<OdDbXrecord> OdDbXrecordPtr;
