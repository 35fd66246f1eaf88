#pragma once
// An object of a kind this program does not know, read from a drawing file. It keeps the kind's
// name and every group of the object after the owner, and writes them back as they came, so
// that saving the drawing loses nothing.

#include "OdDbObject.h"

#include <vector>

class OdDbProxyObject : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbProxyObject);

public:
    void setOriginalDxfName(const OdString& name) { m_dxfName = name; }
    OdString originalDxfName() const { return m_dxfName; }
    // A copy of the kept groups.
    OdResBufPtr data() const;

    OdString dxfName() const override { return m_dxfName; }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbProxyObject() = default;

private:
    OdString m_dxfName;
    OdResBufPtr m_data;
    std::vector<bool> m_is2d;
};

typedef OdSmartPtr<OdDbProxyObject> OdDbProxyObjectPtr;

// The groups up to the extended data or the end of the object, as a chain; and back. is2d
// marks the points that were 2D (known only from the in-memory filers), so that they are
// written back without z.
OdResBufPtr odDbReadGroupChain(OdDbDxfFiler* filer, std::vector<bool>& is2d);
void odDbWriteGroupChain(OdDbDxfFiler* filer, const OdResBuf* chain, const std::vector<bool>& is2d);
// Whether the group the filer stands on is a 2D point.
bool odDbIsPoint2dGroup(OdDbDxfFiler* filer);
// Writes one kept group, a 2D point without z.
void odDbWriteKeptGroup(OdDbDxfFiler* filer, const OdResBuf* rb, bool is2d);
OdResBufPtr odDbCopyChain(const OdResBuf* chain);
