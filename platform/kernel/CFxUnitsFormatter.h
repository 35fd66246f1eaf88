#pragma once
// Formats and parses numbers and points in a drawing's units. One formatter belongs to each
// drawing database and reads the drawing's unit settings (LUNITS, LUPREC) when a call leaves them
// to it (-1). The results follow the command-input status codes: 5100 (RTNORM) for success,
// -5001 (RTERROR) for a value or text that cannot be converted.
//
// Linear units: 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5 fractional. This
// formatter writes and reads the scientific and decimal forms; the other units are written in
// decimal form until their own forms are added here.

#include "OdGePoint2d.h"
#include "OdGePoint3d.h"

class CFxString;
class OdDbDatabase;

class CFxUnitsFormatter {
public:
    // Flags of the third argument of RealToString: trailing zeros of the decimals are dropped.
    enum { kSuppressTrailingZeros = 8 };
    enum { kUseDrawing = -1 };

    CFxUnitsFormatter() = default;
    virtual ~CFxUnitsFormatter() = default;

    void SetFxDatabase(OdDbDatabase* database) { m_database = database; }
    OdDbDatabase* GetFxDatabase() const { return m_database; }

    // The value in the units mode with the given number of decimals (0 to 8); -1 takes the
    // drawing's LUNITS or LUPREC (decimal and 4 without a drawing). suppress -1 keeps trailing
    // zeros; otherwise its bit kSuppressTrailingZeros drops them (a whole number keeps ".0" only
    // when no decimal is left). RTERROR for a value that is not finite or an unknown mode.
    virtual int RealToString(CFxString& text, double value, int unitsMode = kUseDrawing,
                             int precision = kUseDrawing, int suppress = kUseDrawing) const;
    virtual int IntToString(CFxString& text, int value) const;
    // The coordinates, each as RealToString writes it, joined by the separator. flag is kept for
    // callers that ask for a relative form; this formatter writes the absolute form.
    virtual int PointToString(CFxString& text, const OdGePoint3d& point, bool flag, int unitsMode,
                              int precision, char16_t separator = u',') const;
    virtual int PointToString(CFxString& text, const OdGePoint2d& point, bool flag, int unitsMode,
                              int precision, char16_t separator = u',') const;

    // A decimal or scientific number, blanks around it allowed. The flags are kept for the
    // architectural and fractional forms; a decimal number reads the same either way.
    virtual int StringToReal(double& value, const CFxString& text, bool flag = false,
                             bool architectural = false) const;
    // "x,y" or "x,y,z" (z 0 when left out); with a leading "@" the coordinates are taken
    // relative to the base point, or to the origin without one. The flags are kept for the
    // callers' input modes. point changes only on success.
    virtual int StringToPoint(OdGePoint3d& point, const CFxString& text, int flags = 0,
                              const OdGePoint3d* base = nullptr) const;

private:
    int DrawingUnits() const;
    int DrawingPrecision() const;

    OdDbDatabase* m_database = nullptr;
};
