#pragma once
// An embedded OLE object: its place in the drawing and the compound document that the server
// application reads and writes.

#include "OdDbEntity.h"
#include "OdOleItemHandler.h"
#include "OdStreamBuf.h"

// The four corners of a frame; its edges need not be parallel to the axes.
struct OdRectangle3d {
    OdGePoint3d upLeft;
    OdGePoint3d upRight;
    OdGePoint3d lowLeft;
    OdGePoint3d lowRight;
};

#define ODDB_OLE_FIELDS(X) X(OdString, getUserType, setUserType, 3, OdString())

class OdDbOle2Frame : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbOle2Frame);
    ODDB_DECLARE_FIELDS(ODDB_OLE_FIELDS)

    OdUInt32 getCompoundDocumentDataSize() const;
    // Writes the compound document into the stream at its position.
    void getCompoundDocument(OdStreamBuf* stream) const;
    // Takes size bytes from the stream's position as the compound document.
    void setCompoundDocument(OdUInt32 size, OdStreamBuf* stream);
    // The object that keeps the compound document; the frame owns it.
    OdOleItemHandlerPtr getItemHandler() const;

    // The frame's corners. Setting the upper-left or lower-right corner alone makes the frame
    // parallel to the axes again.
    void position(OdRectangle3d& rectangle) const;
    void setPosition(const OdRectangle3d& rectangle);
    OdGePoint3d upperLeft() const;
    OdGePoint3d lowerRight() const;
    void setUpperLeft(const OdGePoint3d& point);
    void setLowerRight(const OdGePoint3d& point);

    // The frame's outline.
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;

    OdString dxfName() const override { return OdString("OLE2FRAME"); }

protected:
    OdDbOle2Frame();

private:
    void alignToAxes();

    OdOleItemHandlerPtr m_itemHandler;
    OdRectangle3d m_corners;
};

typedef OdSmartPtr<OdDbOle2Frame> OdDbOle2FramePtr;
