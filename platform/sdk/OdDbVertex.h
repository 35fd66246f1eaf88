#pragma once
// Base of the vertices of the polylines that keep their vertices as entities of their own; the
// polyline owns them.

#include "OdDbEntity.h"

// What the polyline or mesh that owns a vertex draws from it, copied from the vertex so that the
// owner draws without opening it: its class, its position (in the owner's plane for a 2D
// vertex), the bulge and widths of the segment that starts at it and its flags; for a face
// record, its corners.
struct OdDbKeptVertex {
    const OdRxClass* kind = nullptr;
    OdGePoint3d position;
    double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
    OdInt16 flags = 0;
    OdInt16 corners[4] = {0, 0, 0, 0};
};

class OdDbVertex : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbVertex);

public:
    // The vertex as its owner draws it.
    virtual OdDbKeptVertex kept() const {
        assertReadEnabled();
        OdDbKeptVertex k;
        k.kind = isA();
        return k;
    }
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
