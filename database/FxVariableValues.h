#pragma once
// The value rules of variables: when a new value counts as unchanged, and how a value converts to
// and from the kernel's typed value, through which it reaches result buffers and undo records.

#include "CFxResBufVariant.h"
#include "OdError.h"

// Exact equality for numbers, enumerations, ids, dates and texts (case-sensitive, code unit by
// code unit; doubles without tolerance, so NaN never counts as unchanged); points and vectors
// compare within the SDK's global tolerance.
template <class T> bool FxValuesEqual(const T& a, const T& b) {
    return a == b;
}

inline void FxConvert(const CFxResBufVariant& v, short& out) {
    out = v.toShort();
}
inline void FxConvert(const CFxResBufVariant& v, bool& out) {
    out = v.toBool();
}
inline void FxConvert(const CFxResBufVariant& v, signed char& out) {
    out = v.toInt8();
}
inline void FxConvert(const CFxResBufVariant& v, double& out) {
    out = v.toDouble();
}
inline void FxConvert(const CFxResBufVariant& v, OdString& out) {
    out = v.toString();
}
inline void FxConvert(const CFxResBufVariant& v, OdGePoint2d& out) {
    out = v.toPoint2d();
}
inline void FxConvert(const CFxResBufVariant& v, OdGePoint3d& out) {
    out = v.toPoint3d();
}
inline void FxConvert(const CFxResBufVariant& v, OdGeVector3d& out) {
    out = v.toVector3d();
}
inline void FxConvert(const CFxResBufVariant& v, OdDbObjectId& out) {
    out = v.toObjectId();
}
inline void FxConvert(const CFxResBufVariant& v, OdCodePageId& out) {
    out = v.toCodePage();
}
inline void FxConvert(const CFxResBufVariant& v, OdDbDate& out) {
    out = v.toDate();
}
inline void FxConvert(const CFxResBufVariant& v, long& out) {
    out = v.toLong();
}
inline void FxConvert(const CFxResBufVariant& v, unsigned long& out) {
    out = v.toULong();
}
// The enumerations take the value's 32 bits as they are: the variable's rule decides whether it
// is one of theirs, instead of an unknown value quietly becoming the first one.
inline void FxConvert(const CFxResBufVariant& v, OdDb::LineWeight& out) {
    out = static_cast<OdDb::LineWeight>(static_cast<OdInt32>(v.toLong()));
}
inline void FxConvert(const CFxResBufVariant& v, OdDb::ProxyImage& out) {
    out = static_cast<OdDb::ProxyImage>(static_cast<OdInt32>(v.toLong()));
}

template <class T> T FxFromVariant(const CFxResBufVariant& v) {
    T out{};
    FxConvert(v, out);
    return out;
}

// A date travels as its time stamp; every other type by its own constructor.
template <class T> CFxResBufVariant FxToVariant(const T& value) {
    return CFxResBufVariant(value);
}
inline CFxResBufVariant FxToVariant(const OdDbDate& value) {
    return CFxResBufVariant(value.timeStamp());
}

// The value of a result buffer as T; the drawing names where an id belongs.
template <class T> T FxFromResBuf(const OdResBuf* rb, const CFxDatabase* db) {
    return FxFromVariant<T>(CFxResBufVariant(rb, db));
}

// Whether a result buffer holds a value of T's kind that T can hold without loss of its integer
// part: a number for a number (an integer one within T's range, a finite one for a real), a
// text for a text or code page, a point for a point or vector, an id, handle or name for an id.
// A bool takes only 0 or 1. An unsigned long takes a 32-bit integer buffer as its bit pattern
// (so that what a read gives writes back unchanged) and other numbers only when not negative.
// A by-name set refuses any other buffer instead of converting it to zero or cutting its bits.
bool FxResBufFits(const OdResBuf* rb, CFxResBufVariant::Type type);
template <class T> bool FxResBufFits(const OdResBuf* rb) {
    return FxResBufFits(rb, FxToVariant(T{}).type());
}

// FxFromResBuf for a by-name set: a buffer that does not fit raises OdError(eInvalidInput).
template <class T> T FxFromResBufChecked(const OdResBuf* rb, const CFxDatabase* db) {
    if (!FxResBufFits<T>(rb))
        throw OdError(eInvalidInput);
    return FxFromResBuf<T>(rb, db);
}
template <class T> OdResBufPtr FxToResBuf(const T& value) {
    return FxToVariant(value).GetResBuf();
}
// The commonest kinds go straight into the buffer GetResBuf makes of them: a read by name of
// such a variable pays for the buffer alone.
inline OdResBufPtr FxToResBuf(const short& value) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<OdInt16>(value));
}
inline OdResBufPtr FxToResBuf(const bool& value) {
    return OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<OdInt16>(value ? 1 : 0));
}
inline OdResBufPtr FxToResBuf(const double& value) {
    return OdResBuf::newRb(OdResBuf::kRtDouble, value);
}
