#pragma once
// An embedded OLE object: its place in the drawing and the compound document that the server
// application reads and writes.

#include "OdDbEntity.h"
#include "OdStreamBuf.h"

#define ODDB_OLE_FIELDS(X)                                                                                   \
    X(OdString, getUserType, setUserType, 3, OdString())                                                     \
    X(OdGePoint3d, upperLeft, setUpperLeft, 10, (OdGePoint3d(0.0, 1.0, 0.0)))                                \
    X(OdGePoint3d, lowerRight, setLowerRight, 11, (OdGePoint3d(1.0, 0.0, 0.0)))

class OdDbOle2Frame : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbOle2Frame);
    ODDB_DECLARE_FIELDS(ODDB_OLE_FIELDS)

    OdUInt32 getCompoundDocumentDataSize() const;
    // Writes the compound document into the stream at its position.
    void getCompoundDocument(OdStreamBuf* stream) const;
    // Takes size bytes from the stream's position as the compound document.
    void setCompoundDocument(OdUInt32 size, OdStreamBuf* stream);

    OdString dxfName() const override { return OdString("OLE2FRAME"); }

protected:
    OdDbOle2Frame() = default;

private:
    OdBinaryData m_document;
};

typedef OdSmartPtr<OdDbOle2Frame> OdDbOle2FramePtr;
