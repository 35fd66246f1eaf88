#pragma once
// A corner point of a polyface mesh; the faces name the corners by their number (from 1).

#include "OdDbVertex.h"

class OdDbPolyFaceMeshVertex : public OdDbVertex {
    ODRX_DECLARE_MEMBERS(OdDbPolyFaceMeshVertex);

public:
    // The flags drawing files give a polyface mesh vertex.
    enum { kFlags = 192 };

    OdGePoint3d position() const;
    void setPosition(const OdGePoint3d& position);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbPolyFaceMeshVertex() = default;

private:
    OdGePoint3d m_position;
};

typedef OdSmartPtr<OdDbPolyFaceMeshVertex> OdDbPolyFaceMeshVertexPtr;
