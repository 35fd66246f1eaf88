#pragma once
// A face of a polyface mesh: three or four corners named by their vertex numbers (from 1); a
// negative number hides the edge that starts at that corner, 0 leaves the corner out.

#include "OdDbVertex.h"

class OdDbFaceRecord : public OdDbVertex {
    ODRX_DECLARE_MEMBERS(OdDbFaceRecord);

public:
    // The flags drawing files give a face record.
    enum { kFlags = 128 };

    // The vertex number of corner 0 to 3 (groups 71 to 74); eInvalidIndex for another corner.
    OdResult getVertexAt(OdUInt16 corner, OdInt16& vertexNumber) const;
    OdResult setVertexAt(OdUInt16 corner, OdInt16 vertexNumber);
    bool isEdgeVisibleAt(OdUInt16 corner) const;
    OdDbKeptVertex kept() const override;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbFaceRecord() = default;

private:
    OdInt16 m_corners[4] = {0, 0, 0, 0};
};

typedef OdSmartPtr<OdDbFaceRecord> OdDbFaceRecordPtr;
