/*
 * Declares a record whose values come from one field list, expanded here into members and again in
 * the source file by the DXF reader and writer. Some rows do not travel under their own code: the
 * view mode and icon flags are packed as bits into groups 71 and 74, and drawing files carry a
 * ratio in place of the width. Two private members hold the leftover bits of those groups, so that
 * reading and writing a record gives them back.
 */
#pragma once
// A tiled viewport of model space; "*ACTIVE" is the one the drawing shows. It carries the view
// (centre, height, direction, target, clipping), the snap and grid settings and the UCS icon.

#include "OdDbFieldIo.h"
#include "OdDbSymbolTableRecord.h"

// The DXF writer follows the order of these rows and puts the packed groups 71 and 74 after them.
// Codes must be unique, as the reader makes them cases of one switch. The codes 290 to 293 only
// name flags here and are not written: perspective with UCS follow, for example, goes out as 1 + 8
// = 9 under 71. The default width 12 and height 9 go to a drawing file as 12 / 9, about 1.333,
// under 41, and the reader multiplies that ratio by the height once all groups are in.
#define ODDB_VPORT_FIELDS(X)                                                                                 \
    X(OdGePoint2d, lowerLeftCorner, setLowerLeftCorner, 10, (OdGePoint2d(0.0, 0.0)))                         \
    X(OdGePoint2d, upperRightCorner, setUpperRightCorner, 11, (OdGePoint2d(1.0, 1.0)))                       \
    X(OdGePoint2d, centerPoint, setCenterPoint, 12, (OdGePoint2d(0.0, 0.0)))                                 \
    X(OdGePoint2d, snapBase, setSnapBase, 13, (OdGePoint2d(0.0, 0.0)))                                       \
    X(OdGePoint2d, snapIncrements, setSnapIncrements, 14, (OdGePoint2d(0.5, 0.5)))                           \
    X(OdGePoint2d, gridIncrements, setGridIncrements, 15, (OdGePoint2d(0.5, 0.5)))                           \
    X(OdGeVector3d, viewDirection, setViewDirection, 16, (OdGeVector3d(0.0, 0.0, 1.0)))                      \
    X(OdGePoint3d, target, setTarget, 17, (OdGePoint3d(0.0, 0.0, 0.0)))                                      \
    X(double, height, setHeight, 40, 9.0)                                                                    \
    X(double, width, setWidth, 41, 12.0)                                                                     \
    X(double, lensLength, setLensLength, 42, 50.0)                                                           \
    X(double, frontClipDistance, setFrontClipDistance, 43, 0.0)                                              \
    X(double, backClipDistance, setBackClipDistance, 44, 0.0)                                                \
    X(double, snapAngle, setSnapAngle, 50, 0.0)                                                              \
    X(double, viewTwist, setViewTwist, 51, 0.0)                                                              \
    X(bool, ucsFollowMode, setUcsFollowMode, 71, false)                                                      \
    X(OdInt16, circleSides, setCircleSides, 72, 1000)                                                        \
    X(bool, fastZoomsEnabled, setFastZoomsEnabled, 73, true)                                                 \
    X(bool, iconEnabled, setIconEnabled, 74, true)                                                           \
    X(bool, snapEnabled, setSnapEnabled, 75, false)                                                          \
    X(bool, gridEnabled, setGridEnabled, 76, false)                                                          \
    X(bool, isometricSnapEnabled, setIsometricSnapEnabled, 77, false)                                        \
    X(OdInt16, snapPair, setSnapPair, 78, 0)                                                                 \
    X(bool, isUcsSavedWithViewport, setUcsPerViewport, 65, true)                                             \
    X(double, elevation, setElevation, 146, 0.0)                                                             \
    X(OdInt16, renderMode, setRenderMode, 281, 0)                                                            \
    X(bool, perspectiveEnabled, setPerspectiveEnabled, 290, false)                                           \
    X(bool, frontClipEnabled, setFrontClipEnabled, 291, false)                                               \
    X(bool, backClipEnabled, setBackClipEnabled, 292, false)                                                 \
    X(bool, iconAtOrigin, setIconAtOrigin, 293, false)                                                       \
    X(OdGePoint3d, ucsOrigin, setUcsOrigin, 110, (OdGePoint3d(0.0, 0.0, 0.0)))                               \
    X(OdGeVector3d, ucsXAxis, setUcsXAxis, 111, (OdGeVector3d(1.0, 0.0, 0.0)))                               \
    X(OdGeVector3d, ucsYAxis, setUcsYAxis, 112, (OdGeVector3d(0.0, 1.0, 0.0)))                               \
    X(OdDbObjectId, ucsName, setUcsName, 345, OdDbObjectId())                                                \
    X(OdInt16, ucsOrthographicType, setUcsOrthographicType, 79, 0)

class OdDbViewportTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbViewportTableRecord);
    // The DXF code uses the members directly, named m_ plus the getter, such as m_ucsFollowMode,
    // so renaming the getter of a packed flag, the width or the height means changing that code
    // too.
    ODDB_DECLARE_FIELDS(ODDB_VPORT_FIELDS)

    // Whether the viewport's UCS is one of the six orthographic ones (top, bottom, front ...).
    bool isUcsOrthographic() const { return ucsOrthographicType() != 0; }

    OdString dxfName() const override { return OdString("VPORT"); }

protected:
    // Protected, so records cannot be constructed directly from outside; a new one starts with the
    // defaults of the list and no leftover bits.
    OdDbViewportTableRecord() = default;

private:
    // The bits of the view mode (71) and UCS icon (74) groups that no flag above stands for.
    OdInt16 m_otherViewModes = 0;
    // A 74 value of 7 turns on both icon flags (1 and 2) and leaves 4 here; writing joins them to
    // 7 again. The flags' own bits are masked out on reading and on writing, so an old bit cannot
    // turn a cleared flag back on.
    OdInt16 m_otherIconModes = 0;
};

typedef OdSmartPtr<OdDbViewportTableRecord> OdDbViewportTableRecordPtr;
