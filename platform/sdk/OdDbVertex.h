#pragma once
// Base of the vertices of the polylines that keep their vertices as entities of their own; the
// polyline owns them.

#include "OdDbEntity.h"

class OdDbVertex : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbVertex);

public:
    OdString dxfName() const override { return OdString("VERTEX"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbVertex() = default;
};

typedef OdSmartPtr<OdDbVertex> OdDbVertexPtr;

// The end marker that follows the vertices of a polyline in drawing files.
class OdDbSequenceEnd : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbSequenceEnd);

public:
    OdString dxfName() const override { return OdString("SEQEND"); }

protected:
    OdDbSequenceEnd() = default;
};

typedef OdSmartPtr<OdDbSequenceEnd> OdDbSequenceEndPtr;
