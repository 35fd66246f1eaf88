/*
 * Declares a symbol table record whose stored values all come from one field list, which the class
 * expands into its members and the source file expands again for filing.
 */
#pragma once
// A named view: centre, size, direction, target, lens and clipping, and an optional UCS.

#include "OdDbFieldIo.h"
#include "OdDbSymbolTableRecord.h"

// Each row gives the type, getter, setter, group code and default of one value; the lens length,
// for example, is filed under 42 and starts at 50.0. A code must stay unique in the list, since it
// is what tells the values apart in a file.
#define ODDB_VIEW_FIELDS(X)                                                                                  \
    X(OdGePoint2d, centerPoint, setCenterPoint, 10, (OdGePoint2d(0.0, 0.0)))                                 \
    X(double, height, setHeight, 40, 1.0)                                                                    \
    X(double, width, setWidth, 41, 1.0)                                                                      \
    X(OdGeVector3d, viewDirection, setViewDirection, 11, (OdGeVector3d(0.0, 0.0, 1.0)))                      \
    X(OdGePoint3d, target, setTarget, 12, (OdGePoint3d(0.0, 0.0, 0.0)))                                      \
    X(double, lensLength, setLensLength, 42, 50.0)                                                           \
    X(double, frontClipDistance, setFrontClipDistance, 43, 0.0)                                              \
    X(double, backClipDistance, setBackClipDistance, 44, 0.0)                                                \
    X(double, viewTwist, setViewTwist, 50, 0.0)                                                              \
    X(bool, isPaperspaceView, setIsPaperspaceView, 290, false)                                               \
    X(bool, isUcsAssociatedToView, setIsUcsAssociatedToView, 72, false)                                      \
    X(OdDbObjectId, ucsName, setUcsName, 345, OdDbObjectId())

class OdDbViewTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbViewTableRecord);
    ODDB_DECLARE_FIELDS(ODDB_VIEW_FIELDS)

    OdString dxfName() const override { return OdString("VIEW"); }

protected:
    // Protected, so outside code cannot declare a record on the stack or call new on it.
    OdDbViewTableRecord() = default;
};

typedef OdSmartPtr<OdDbViewTableRecord> OdDbViewTableRecordPtr;
