/*
 * Holds one tagged value and converts it to other kinds, to and from a result buffer, and to and
 * from a drawing filer. A constructor sets the tag in m_type and the field that goes with it:
 * m_int for whole numbers, flags and enumerations, m_real for reals and coordinates, or m_string,
 * m_id or m_date. The conversions test that tag, the integer ones through integralValue, and
 * answer zero or a default value instead of an error when the kind does not fit. Write and Read
 * must keep the same layout for each tag.
 */
#include "CFxResBufVariant.h"

#include "OdDbDwgFiler.h"

#include <cmath>

namespace {

const int kRt280Int8 = 280;

// Values of an enumeration outside its declared range are not representable; they read as zero.
template <class Enum> Enum EnumOrZero(OdInt64 value, OdInt64 low, OdInt64 high) {
    // Only the two ends are tested: as a line weight, 300 lies past kLnWt211 and becomes 0, while
    // 25 passes through.
    return value >= low && value <= high ? static_cast<Enum>(value) : static_cast<Enum>(0);
}

OdDb::LineWeight ToLineWeight(OdInt64 v) {
    return EnumOrZero<OdDb::LineWeight>(v, OdDb::kLnWtByLwDefault, OdDb::kLnWt211);
}
OdDb::ProxyImage ToProxyImage(OdInt64 v) {
    return EnumOrZero<OdDb::ProxyImage>(v, OdDb::kProxyNotShow, OdDb::kProxyBoundingBox);
}
OdCodePageId ToCodePage(OdInt64 v) {
    return EnumOrZero<OdCodePageId>(v, CP_UNDEFINED, CP_CNT - 1);
}

} // namespace

CFxResBufVariant::CFxResBufVariant(short value) : m_type(kShort), m_int(value) {}
CFxResBufVariant::CFxResBufVariant(bool value) : m_type(kBool), m_int(value ? 1 : 0) {}
CFxResBufVariant::CFxResBufVariant(signed char value) : m_type(kInt8), m_int(value) {}
CFxResBufVariant::CFxResBufVariant(double value) : m_type(kDouble) {
    m_real[0] = value;
}
CFxResBufVariant::CFxResBufVariant(const OdString& value) : m_type(kString), m_string(value) {}
CFxResBufVariant::CFxResBufVariant(const OdChar* value) : m_type(kString), m_string(value) {}
CFxResBufVariant::CFxResBufVariant(const OdGePoint2d& value)
    : m_type(kPoint2d), m_real{value.x, value.y, 0.0} {}
CFxResBufVariant::CFxResBufVariant(const OdGePoint3d& value)
    : m_type(kPoint3d), m_real{value.x, value.y, value.z} {}
CFxResBufVariant::CFxResBufVariant(const OdGeVector3d& value)
    : m_type(kVector3d), m_real{value.x, value.y, value.z} {}
CFxResBufVariant::CFxResBufVariant(const OdDbObjectId& value) : m_type(kObjectId), m_id(value) {}
CFxResBufVariant::CFxResBufVariant(OdCodePageId value) : m_type(kCodePage), m_int(value) {}
CFxResBufVariant::CFxResBufVariant(const OdTimeStamp& value) : m_type(kDate), m_date(value) {}
CFxResBufVariant::CFxResBufVariant(int value) : m_type(kLong), m_int(value) {}
// A long is cut to 32 bits even where the platform gives it 64, so 4294967297 is stored as 1.
CFxResBufVariant::CFxResBufVariant(long value) : m_type(kLong), m_int(static_cast<OdInt32>(value)) {}
CFxResBufVariant::CFxResBufVariant(unsigned int value) : m_type(kULong), m_int(value) {}
CFxResBufVariant::CFxResBufVariant(unsigned long value)
    : m_type(kULong), m_int(static_cast<OdUInt32>(value)) {}
CFxResBufVariant::CFxResBufVariant(OdDb::LineWeight value) : m_type(kLineWeight), m_int(value) {}
CFxResBufVariant::CFxResBufVariant(OdDb::ProxyImage value) : m_type(kProxyImage), m_int(value) {}

CFxResBufVariant::CFxResBufVariant(const OdResBufPtr& resBuf, const CFxDatabase* database)
    : CFxResBufVariant(resBuf.get(), database) {}

// A null buffer leaves the members at their defaults. The buffer's kind picks the constructor; its
// type code matters only for telling 2D from 3D points and for T.
CFxResBufVariant::CFxResBufVariant(const OdResBuf* rb, const CFxDatabase*) {
    if (!rb)
        return;
    switch (rb->kind()) {
    case OdResBuf::kString:
        *this = CFxResBufVariant(rb->getString());
        break;
    case OdResBuf::kDouble:
        *this = CFxResBufVariant(rb->getDouble());
        break;
    case OdResBuf::kBool:
        *this = CFxResBufVariant(rb->getBool());
        break;
    // The cast selects the signed char constructor, which sets the tag kInt8.
    case OdResBuf::kInt8:
        *this = CFxResBufVariant(static_cast<signed char>(rb->getInt8()));
        break;
    case OdResBuf::kInt16:
        *this = CFxResBufVariant(static_cast<short>(rb->getInt16()));
        break;
    case OdResBuf::kInt32:
        *this = CFxResBufVariant(static_cast<int>(rb->getInt32()));
        break;
    case OdResBuf::kInt64: {
        // No tag holds 64 bits: a value that fits 32 bits becomes kLong, any other a real.
        // 3000000000 turns into 3000000000.0; beyond 2^53 the real may be rounded.
        OdInt64 v = rb->getInt64();
        if (v >= INT32_MIN && v <= INT32_MAX)
            *this = CFxResBufVariant(static_cast<int>(v));
        else
            *this = CFxResBufVariant(static_cast<double>(v));
        break;
    }
    case OdResBuf::kPoint:
        if (rb->restype() == OdResBuf::kRtPoint2d)
            *this = CFxResBufVariant(rb->getPoint2d());
        else
            *this = CFxResBufVariant(rb->getPoint3d());
        break;
    case OdResBuf::kObjectId:
        *this = CFxResBufVariant(rb->getObjectId());
        break;
    default:
        // LISP's T is a true value; every other buffer without a usable value is empty.
        if (rb->restype() == OdResBuf::kRtT)
            *this = CFxResBufVariant(true);
        break;
    }
}

bool CFxResBufVariant::isNumeric() const {
    switch (m_type) {
    case kShort:
    case kBool:
    case kInt8:
    case kDouble:
    case kCodePage:
    case kLong:
    case kULong:
    case kLineWeight:
    case kProxyImage:
        return true;
    default:
        return false;
    }
}

bool CFxResBufVariant::isPointLike() const {
    return m_type == kPoint2d || m_type == kPoint3d || m_type == kVector3d;
}

// The value as a 64-bit integer; false when it is not a number or is a real that no integer holds.
bool CFxResBufVariant::integralValue(OdInt64& value) const {
    value = 0;
    if (!isNumeric())
        return false;
    if (m_type != kDouble) {
        value = m_int;
        return true;
    }
    double d = m_real[0];
    // 2^63 is refused because the largest OdInt64 is one less, while -2^63 fits exactly. Casting
    // NaN or a real outside this range would be undefined behaviour. The cast below truncates
    // toward zero, so -2.7 gives -2.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        return false;
    value = static_cast<OdInt64>(d);
    return true;
}

short CFxResBufVariant::toShort() const {
    OdInt64 v;
    // Values that are too large wrap instead of being clamped: 70000 becomes 4464 and 40000
    // becomes -25536. toInt8, toLong and toULong keep the low bits in the same way.
    return integralValue(v) ? static_cast<short>(static_cast<OdUInt16>(v)) : short(0);
}

bool CFxResBufVariant::toBool() const {
    // A real is tested before truncation, since integralValue would turn 0.5 into 0 and so into
    // false. NaN counts as true.
    if (m_type == kDouble)
        return m_real[0] != 0.0;
    OdInt64 v;
    return integralValue(v) && v != 0;
}

signed char CFxResBufVariant::toInt8() const {
    OdInt64 v;
    return integralValue(v) ? static_cast<signed char>(static_cast<OdUInt8>(v)) : static_cast<signed char>(0);
}

double CFxResBufVariant::toDouble() const {
    if (m_type == kDouble)
        return m_real[0];
    // integralValue rejects dates, so they are converted here, to the same Julian form that toDate
    // accepts as a real.
    if (m_type == kDate)
        return OdDbDate(m_date).julianFraction();
    OdInt64 v;
    return integralValue(v) ? static_cast<double>(v) : 0.0;
}

// Only text and code pages have a string form; a number gives an empty string, not its digits.
OdString CFxResBufVariant::toString() const {
    if (m_type == kString)
        return m_string;
    if (m_type == kCodePage)
        return odCodePageName(toCodePage());
    return OdString();
}

// The z of a 3D point is dropped. In the other direction toPoint3d gives a 2D point z 0, which its
// constructor stored.
OdGePoint2d CFxResBufVariant::toPoint2d() const {
    return isPointLike() ? OdGePoint2d(m_real[0], m_real[1]) : OdGePoint2d();
}

OdGePoint3d CFxResBufVariant::toPoint3d() const {
    return isPointLike() ? OdGePoint3d(m_real[0], m_real[1], m_real[2]) : OdGePoint3d();
}

OdGeVector3d CFxResBufVariant::toVector3d() const {
    return isPointLike() ? OdGeVector3d(m_real[0], m_real[1], m_real[2]) : OdGeVector3d();
}

OdDbObjectId CFxResBufVariant::toObjectId() const {
    return m_type == kObjectId ? m_id : OdDbObjectId();
}

OdCodePageId CFxResBufVariant::toCodePage() const {
    // Accepts a name as well as a number, because GetResBuf stores a code page as its name.
    if (m_type == kString)
        return odCodePageFromName(m_string);
    OdInt64 v;
    return integralValue(v) ? ToCodePage(v) : CP_UNDEFINED;
}

OdDbDate CFxResBufVariant::toDate() const {
    // This default date is the answer for other kinds, for NaN and infinities, and for reals of
    // 1.0e9 or more in size, which are kept from setJulianFraction.
    OdDbDate date;
    if (m_type == kDate)
        date = m_date;
    else if (m_type == kDouble && std::isfinite(m_real[0]) && std::fabs(m_real[0]) < 1.0e9)
        date.setJulianFraction(m_real[0]);
    return date;
}

long CFxResBufVariant::toLong() const {
    OdInt64 v;
    // The result is a signed 32-bit value even where long is wider: a stored 4294967295 gives -1,
    // while toULong returns it unchanged.
    return integralValue(v) ? static_cast<long>(static_cast<OdInt32>(static_cast<OdUInt32>(v))) : 0L;
}

unsigned long CFxResBufVariant::toULong() const {
    OdInt64 v;
    return integralValue(v) ? static_cast<unsigned long>(static_cast<OdUInt32>(v)) : 0UL;
}

OdDb::LineWeight CFxResBufVariant::toLineWeight() const {
    OdInt64 v;
    return integralValue(v) ? ToLineWeight(v) : OdDb::kLnWt000;
}

OdDb::ProxyImage CFxResBufVariant::toProxyImage() const {
    OdInt64 v;
    return integralValue(v) ? ToProxyImage(v) : OdDb::kProxyNotShow;
}

// The new buffer is coarser than the tag: flags, line weights and proxy images become 16-bit
// integers, vectors become 3D points and dates become reals. Code that needs the exact kind back
// must use Write and Read.
OdResBufPtr CFxResBufVariant::GetResBuf() const {
    switch (m_type) {
    case kShort:
    case kBool:
    case kLineWeight:
    case kProxyImage:
        return OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<OdInt16>(m_int));
    case kInt8: {
        OdResBufPtr rb = OdResBuf::newRb(kRt280Int8);
        rb->setInt8(static_cast<OdInt8>(m_int));
        return rb;
    }
    case kLong:
    case kULong:
        // An unsigned value above 2147483647 keeps its bits but turns negative: 4000000000 goes
        // out as -294967296.
        return OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<OdInt32>(static_cast<OdUInt32>(m_int)));
    case kDouble:
        return OdResBuf::newRb(OdResBuf::kRtDouble, m_real[0]);
    case kDate:
        return OdResBuf::newRb(OdResBuf::kRtDouble, toDouble());
    case kString:
        return OdResBuf::newRb(OdResBuf::kRtString, m_string);
    case kCodePage:
        return OdResBuf::newRb(OdResBuf::kRtString, toString());
    case kPoint2d:
        return OdResBuf::newRb(OdResBuf::kRtPoint2d, toPoint2d());
    case kPoint3d:
    case kVector3d:
        return OdResBuf::newRb(OdResBuf::kRtPoint3d, toPoint3d());
    case kObjectId: {
        OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtEntName);
        rb->setObjectId(m_id);
        return rb;
    }
    case kEmpty:
        break;
    }
    // An empty value yields a buffer of type kRtNone rather than a null pointer.
    return OdResBuf::newRb(OdResBuf::kRtNone);
}

void CFxResBufVariant::Write(OdDbDwgFiler* filer) const {
    // The tag goes first because Read needs it to know what follows. Its number is stored, so
    // renumbering the enumeration would make data written earlier read as another kind.
    filer->wrInt16(m_type);
    switch (m_type) {
    case kShort:
    case kCodePage:
    case kLineWeight:
    case kProxyImage:
        filer->wrInt16(static_cast<OdInt16>(m_int));
        break;
    case kBool:
        filer->wrBool(m_int != 0);
        break;
    case kInt8:
        filer->wrInt8(static_cast<OdInt8>(m_int));
        break;
    case kLong:
    case kULong:
        // Both kinds share a signed 32-bit record. Read casts a kULong back through OdUInt32, so
        // 4000000000 survives the round trip.
        filer->wrInt32(static_cast<OdInt32>(static_cast<OdUInt32>(m_int)));
        break;
    case kDouble:
        filer->wrDouble(m_real[0]);
        break;
    case kString:
        filer->wrString(m_string);
        break;
    case kPoint2d:
        filer->wrPoint2d(toPoint2d());
        break;
    case kPoint3d:
        filer->wrPoint3d(toPoint3d());
        break;
    case kVector3d:
        filer->wrVector3d(toVector3d());
        break;
    case kObjectId:
        filer->wrSoftPointerId(m_id);
        break;
    case kDate:
        filer->wrTimeStamp(m_date);
        break;
    case kEmpty:
        break;
    }
}

bool CFxResBufVariant::Read(OdDbDwgFiler* filer) {
    // The old value is dropped before the tag is examined, so it is gone even when Read returns
    // false.
    OdInt16 type = filer->rdInt16();
    *this = CFxResBufVariant();
    switch (type) {
    case kEmpty:
        break;
    case kShort:
        *this = CFxResBufVariant(static_cast<short>(filer->rdInt16()));
        break;
    // Enumerations pass through the range checks again, so a stored number outside the range reads
    // as 0.
    case kCodePage:
        *this = CFxResBufVariant(ToCodePage(filer->rdInt16()));
        break;
    case kLineWeight:
        *this = CFxResBufVariant(ToLineWeight(filer->rdInt16()));
        break;
    case kProxyImage:
        *this = CFxResBufVariant(ToProxyImage(filer->rdInt16()));
        break;
    case kBool:
        *this = CFxResBufVariant(filer->rdBool());
        break;
    case kInt8:
        *this = CFxResBufVariant(static_cast<signed char>(filer->rdInt8()));
        break;
    case kLong:
        *this = CFxResBufVariant(static_cast<int>(filer->rdInt32()));
        break;
    case kULong:
        *this = CFxResBufVariant(static_cast<unsigned int>(static_cast<OdUInt32>(filer->rdInt32())));
        break;
    case kDouble:
        *this = CFxResBufVariant(filer->rdDouble());
        break;
    case kString:
        *this = CFxResBufVariant(filer->rdString());
        break;
    case kPoint2d:
        *this = CFxResBufVariant(filer->rdPoint2d());
        break;
    case kPoint3d:
        *this = CFxResBufVariant(filer->rdPoint3d());
        break;
    case kVector3d:
        *this = CFxResBufVariant(filer->rdVector3d());
        break;
    case kObjectId:
        *this = CFxResBufVariant(filer->rdSoftPointerId());
        break;
    case kDate:
        *this = CFxResBufVariant(filer->rdTimeStamp());
        break;
    default:
        // The length of an unknown kind's data cannot be told, so only the tag has been consumed;
        // callers must not go on reading as if the whole value had been.
        return false;
    }
    return true;
}
