// The kernel's typed value: the form in which variable values reach result buffers and undo records.
#pragma once

#include "OdCodePageId.h"
#include "OdDbDate.h"
#include "OdDbEnums.h"
#include "OdDbObjectId.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdResBuf.h"
#include "OdString.h"

class CFxDatabase;
class OdDbDwgFiler;

// Holds one value of one of the fifteen variable value types, or nothing. It
// converts to each type: numbers convert among the numeric types (an integer
// keeps its low bits, a real is truncated; a real that no integer can hold, and
// an enumeration value outside its range, give zero), points and vectors convert
// among themselves, and every other pairing gives zero, an empty text or a null id.
//
// This is a 64-bit build of a 32-bit design: `long` and `unsigned long` values
// are 32-bit here as they are in the drawing's undo data; wider values keep their
// low 32 bits.
class CFxResBufVariant {
public:
    enum Type : OdInt16 {
        kEmpty = 0,
        kShort = 1,
        kBool = 2,
        kInt8 = 3,
        kDouble = 4,
        kString = 5,
        kPoint2d = 6,
        kPoint3d = 7,
        kVector3d = 8,
        kObjectId = 9,
        kCodePage = 10,
        kDate = 11,
        kLong = 12,
        kULong = 13,
        kLineWeight = 14,
        kProxyImage = 15
    };

    CFxResBufVariant() = default;
    CFxResBufVariant(short value);
    CFxResBufVariant(bool value);
    CFxResBufVariant(signed char value);
    CFxResBufVariant(double value);
    CFxResBufVariant(const OdString& value);
    CFxResBufVariant(const OdChar* value);
    CFxResBufVariant(const OdGePoint2d& value);
    CFxResBufVariant(const OdGePoint3d& value);
    CFxResBufVariant(const OdGeVector3d& value);
    CFxResBufVariant(const OdDbObjectId& value);
    CFxResBufVariant(OdCodePageId value);
    // A date is held as its time stamp and converts back to OdDbDate.
    CFxResBufVariant(const OdTimeStamp& value);
    CFxResBufVariant(int value); // held as a 32-bit long
    CFxResBufVariant(long value);
    CFxResBufVariant(unsigned int value); // held as a 32-bit unsigned long
    CFxResBufVariant(unsigned long value);
    CFxResBufVariant(OdDb::LineWeight value);
    CFxResBufVariant(OdDb::ProxyImage value);
    // The value of a result buffer: its value kind decides the type (see GetResBuf for the codes).
    // A null buffer or one without a usable value gives an empty variant. The drawing names
    // where an object id belongs; ids are valid across the session, so it is not needed to read them.
    CFxResBufVariant(const OdResBuf* resBuf, const CFxDatabase* database = nullptr);
    CFxResBufVariant(const OdResBufPtr& resBuf, const CFxDatabase* database = nullptr);

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == kEmpty; }

    short toShort() const;
    bool toBool() const;
    signed char toInt8() const;
    double toDouble() const;
    OdString toString() const;
    OdGePoint2d toPoint2d() const;
    OdGePoint3d toPoint3d() const;
    OdGeVector3d toVector3d() const;
    OdDbObjectId toObjectId() const;
    OdCodePageId toCodePage() const;
    OdDbDate toDate() const;
    long toLong() const;
    unsigned long toULong() const;
    OdDb::LineWeight toLineWeight() const;
    OdDb::ProxyImage toProxyImage() const;

    operator short() const { return toShort(); }
    operator bool() const { return toBool(); }
    operator signed char() const { return toInt8(); }
    operator double() const { return toDouble(); }
    operator OdString() const { return toString(); }
    operator OdGePoint2d() const { return toPoint2d(); }
    operator OdGePoint3d() const { return toPoint3d(); }
    operator OdGeVector3d() const { return toVector3d(); }
    operator OdDbObjectId() const { return toObjectId(); }
    operator OdCodePageId() const { return toCodePage(); }
    operator OdDbDate() const { return toDate(); }
    operator long() const { return toLong(); }
    operator unsigned long() const { return toULong(); }
    operator OdDb::LineWeight() const { return toLineWeight(); }
    operator OdDb::ProxyImage() const { return toProxyImage(); }

    // A new result buffer: RTNONE when empty; RTSHORT for short, bool (0 or 1), line weight and
    // proxy image; 280 for signed char; RTLONG for long and unsigned long (the 32-bit pattern);
    // RTREAL for double and for a date (its Julian date); RTSTR for a text and for a code page
    // (its name); RTPOINT for a 2D point; RT3DPOINT for a 3D point or vector; RTENAME for an id.
    OdResBufPtr GetResBuf() const;

    // Writes the type as a 16-bit integer, then the value with the filer's writer for it.
    void Write(OdDbDwgFiler* filer) const;
    // Reads exactly what Write wrote. An unknown type code leaves the variant empty and returns
    // false; the filer's own errors (such as reading past the end) propagate as OdError.
    bool Read(OdDbDwgFiler* filer);

private:
    bool isNumeric() const;
    bool isPointLike() const;
    bool integralValue(OdInt64& value) const;

    Type m_type = kEmpty;
    OdInt64 m_int = 0;
    double m_real[3] = {0.0, 0.0, 0.0};
    OdString m_string;
    OdDbObjectId m_id;
    OdTimeStamp m_date;
};
