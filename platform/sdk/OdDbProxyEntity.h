#pragma once
// An entity of a kind this program does not know, read from a drawing file. Like a proxy object
// it keeps its kind's name and groups and writes them back; the layer, colour, line type and
// line type scale among them are also the entity's own properties, so that layer operations
// reach it.

#include "OdDbEntity.h"

#include <vector>

class OdDbProxyEntity : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbProxyEntity);

public:
    void setOriginalDxfName(const OdString& name) { m_dxfName = name; }
    OdString originalDxfName() const { return m_dxfName; }
    OdResBufPtr data() const;

    OdString dxfName() const override { return m_dxfName; }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbProxyEntity() = default;

private:
    OdString m_dxfName;
    OdResBufPtr m_data;
    std::vector<bool> m_is2d;
};

typedef OdSmartPtr<OdDbProxyEntity> OdDbProxyEntityPtr;
