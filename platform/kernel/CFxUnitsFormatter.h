#pragma once
// Formats and parses numbers, points and angles in a drawing's units. One formatter belongs to each
// drawing database and reads the drawing's unit settings (LUNITS, LUPREC, AUNITS, AUPREC, ANGBASE,
// ANGDIR, LASTPOINT and the current UCS) when a call leaves them to it (-1). The results follow the
// command-input status codes: 5100 (RTNORM) for success, -5001 (RTERROR) for a value or text that
// cannot be converted; an output argument changes only on success, and nothing throws.
//
// Linear units: 1 scientific, 2 decimal, 3 engineering (feet and decimal inches), 4 architectural
// (feet and fractional inches), 5 fractional. Lengths in the feet forms are counted in inches. The
// precision is the number of decimals, or for the fractional forms the power of two of the smallest
// fraction (precision 3: eighths).
//
// Angle units: 0 decimal degrees, 1 degrees/minutes/seconds ("45d30'15\""), 2 grads ("50g"),
// 3 radians ("0.7854r"), 4 surveyor's bearings ("N 45d E"). Angles are radians. A direction is
// shown and typed relative to the drawing's ANGBASE, in the sense of ANGDIR; a bearing is always
// absolute.

#include "OdGePoint2d.h"
#include "OdGePoint3d.h"

class CFxString;
class OdDbDatabase;
class OdGeVector3d;
class QString;

class CFxUnitsFormatter {
public:
    // Flags of the suppress argument of RealToString and AngleToString: trailing zeros of the
    // decimals are dropped.
    enum { kSuppressTrailingZeros = 8 };
    enum { kUseDrawing = -1 };
    // Angle units of the parsers that accept every angle form.
    enum { kAnyAngleUnits = -1 };
    // Flags of StringToPoint: the text is in the current UCS and the result is converted to world.
    enum { kPointFromUCS = 1 };

    CFxUnitsFormatter() = default;
    virtual ~CFxUnitsFormatter() = default;

    void SetFxDatabase(OdDbDatabase* database) { m_database = database; }
    OdDbDatabase* GetFxDatabase() const { return m_database; }

    // The value in the units mode with the given precision (0 to 8); -1 takes the drawing's LUNITS
    // or LUPREC (decimal and 4 without a drawing). suppress -1 keeps trailing zeros; otherwise its
    // bit kSuppressTrailingZeros drops them. RTERROR for a value that is not finite or an unknown
    // mode.
    virtual int RealToString(CFxString& text, double value, int unitsMode = kUseDrawing,
                             int precision = kUseDrawing, int suppress = kUseDrawing) const;
    virtual int IntToString(CFxString& text, int value) const;
    // The coordinates, each as RealToString writes it, joined by the separator. relative writes
    // the point as a polar offset from the origin instead: "distance<angle", then ",z" for 3D.
    virtual int PointToString(CFxString& text, const OdGePoint3d& point, bool relative, int unitsMode,
                              int precision, char16_t separator = u',') const;
    virtual int PointToString(CFxString& text, const OdGePoint2d& point, bool relative, int unitsMode,
                              int precision, char16_t separator = u',') const;
    // The angle in the angle units with the precision (-1: AUNITS, AUPREC; 0 and 0 without a
    // drawing). A measure is written as it is (a negative angle keeps its sign); otherwise the
    // angle is a direction, written relative to ANGBASE in the sense of ANGDIR, within one turn.
    virtual int AngleToString(CFxString& text, double angle, int unitsMode = kUseDrawing,
                              int precision = kUseDrawing, int suppress = kUseDrawing,
                              bool measure = false) const;
    // An absolute direction as the user types it back at an orientation prompt.
    virtual int OrientToString(CFxString& text, double angle, int unitsMode = kUseDrawing,
                               int precision = kUseDrawing, int suppress = kUseDrawing) const;

    // A whole number that fits an int, blanks around it allowed.
    virtual int StringToInt(int& value, const CFxString& text) const;
    // A decimal or scientific number, blanks around it allowed. Unless plainNumber is set, the
    // fractional forms "3-1/2", "3 1/2" and "1/2" are read too; architectural adds the feet and
    // inch forms ("1'", "1'3", "1'-3 1/2\"", "3.5\"").
    virtual int StringToReal(double& value, const CFxString& text, bool plainNumber = false,
                             bool architectural = false) const;
    // The number at the start of the text, 0 when there is none; always RTNORM.
    virtual int ReadDouble(double& value, const CFxString& text) const;
    // "x,y" or "x,y,z" (z 0 when left out), or the polar "distance<angle" with an optional ",z".
    // With a leading "@" the text is an offset from the base point: from LASTPOINT when no base
    // is given, and from the origin without a drawing; "@" alone is the base point itself.
    // Coordinates take every linear form; the angle is a direction in the drawing's angle units
    // or any other angle form. With kPointFromUCS the coordinates are those of the current UCS.
    virtual int StringToPoint(OdGePoint3d& point, const CFxString& text, int flags = 0,
                              const OdGePoint3d* base = nullptr) const;
    // An angle typed in the units (kAnyAngleUnits: any form; a bare number is then degrees). A
    // measure is returned as typed; otherwise the text is a direction relative to ANGBASE in the
    // sense of ANGDIR and the result the absolute angle within one turn. bearing, when given, is
    // set to whether the text was a surveyor's bearing, which is always absolute.
    virtual int StringToAngle(double& value, const CFxString& text, int unitsMode = kAnyAngleUnits,
                              bool* bearing = nullptr, bool measure = false) const;
    // A typed direction as an absolute angle in [0, 2 pi).
    virtual int StringToOrient(double& value, const CFxString& text, int unitsMode = kAnyAngleUnits) const;
    // A colour index: a number from 0 to 256, "ByBlock" (0), "ByLayer" (256) or the name of one of
    // the seven standard colours ("red" 1 to "white" 7), in any case, blanks around it allowed.
    virtual int StringToColor(int& colorIndex, const CFxString& text) const;

    // World to the current UCS (the sheet's UCS on a sheet outside its viewports) and back.
    // RTERROR without a drawing or for UCS axes that do not span a plane.
    virtual int PointToUCS(OdGePoint3d& result, const OdGePoint3d& world) const;
    virtual int PointFromUCS(OdGePoint3d& result, const OdGePoint3d& ucs) const;

private:
    int DrawingUnits() const;
    int DrawingPrecision() const;
    int DrawingAngleUnits() const;
    int DrawingAnglePrecision() const;
    double AngleBase() const;
    bool AngleClockwise() const;
    OdGePoint3d LastPoint() const;
    int PointText(CFxString& text, const OdGePoint3d& point, bool withHeight, bool relative, int unitsMode,
                  int precision, char16_t separator) const;
    bool UcsAxes(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis, OdGeVector3d& zAxis) const;
    // A typed direction (or measure) in radians, before ANGBASE and ANGDIR are applied.
    int ParseAngle(double& value, const QString& text, int unitsMode, bool& bearing) const;

    OdDbDatabase* m_database = nullptr;
};
