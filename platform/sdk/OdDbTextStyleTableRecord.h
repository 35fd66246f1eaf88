/*
 * Declares the text style record from one table of fields. Each row gives a type, a getter, a
 * setter, a group code and a starting value, and the class body hands the table to
 * ODDB_DECLARE_FIELDS. The filing is not generated from the table but written by hand in the .cpp
 * file.
 */
#pragma once
// A text style: font files, fixed height, width factor, obliquing and generation flags.

#include "OdDbFieldIo.h"
#include "OdDbSymbolTableRecord.h"

// The filing methods write the last four rows as bits of groups 70 and 71, not under the codes 290
// to 293 given here, so a new row needs its own lines in both methods.
#define ODDB_TEXTSTYLE_FIELDS(X)                                                                             \
    X(double, textSize, setTextSize, 40, 0.0)                                                                \
    X(double, xScale, setXScale, 41, 1.0)                                                                    \
    X(double, obliquingAngle, setObliquingAngle, 50, 0.0)                                                    \
    X(double, priorSize, setPriorSize, 42, 0.2)                                                              \
    X(OdString, fileName, setFileName, 3, OdString("txt"))                                                   \
    X(OdString, bigFontFileName, setBigFontFileName, 4, OdString())                                          \
    X(bool, isShapeFile, setIsShapeFile, 290, false)                                                         \
    X(bool, isVertical, setIsVertical, 291, false)                                                           \
    X(bool, isBackwards, setIsBackwards, 292, false)                                                         \
    X(bool, isUpsideDown, setIsUpsideDown, 293, false)

class OdDbTextStyleTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbTextStyleTableRecord);
    ODDB_DECLARE_FIELDS(ODDB_TEXTSTYLE_FIELDS)

    OdString dxfName() const override { return OdString("STYLE"); }

protected:
    OdDbTextStyleTableRecord() = default;
};

typedef OdSmartPtr<OdDbTextStyleTableRecord> OdDbTextStyleTableRecordPtr;
