#include "FxVariableValues.h"

#include <cmath>
#include <limits>

namespace {

// The number a numeric buffer holds; false for a buffer of another kind.
bool NumberOf(const OdResBuf* rb, bool& integral, long double& value) {
    integral = true;
    switch (rb->kind()) {
    case OdResBuf::kBool:
        value = rb->getBool() ? 1 : 0;
        return true;
    case OdResBuf::kInt8:
        value = rb->getInt8();
        return true;
    case OdResBuf::kInt16:
        value = rb->getInt16();
        return true;
    case OdResBuf::kInt32:
        value = rb->getInt32();
        return true;
    case OdResBuf::kInt64:
        value = static_cast<long double>(rb->getInt64());
        return true;
    case OdResBuf::kDouble:
        integral = false;
        value = rb->getDouble();
        return std::isfinite(rb->getDouble());
    default:
        // LISP's T and nil are the flags 1 and 0.
        value = rb->restype() == OdResBuf::kRtT ? 1 : 0;
        return rb->restype() == OdResBuf::kRtT || rb->restype() == OdResBuf::kRtNil;
    }
}

template <class Int> bool Within(long double value) {
    return value >= static_cast<long double>(std::numeric_limits<Int>::min()) &&
           value <= static_cast<long double>(std::numeric_limits<Int>::max());
}

// Integer variables take integers in the range of their type and reals whose integer part is in
// that range; enumerations are 32-bit codes, so that is their range. Longs are 32-bit in the
// drawing's data.
bool FitsNumber(const OdResBuf* rb, CFxResBufVariant::Type type) {
    bool integral = true;
    long double value = 0;
    if (!NumberOf(rb, integral, value))
        return false;
    const long double whole = integral ? value : std::trunc(value);
    switch (type) {
    case CFxResBufVariant::kShort:
        return Within<OdInt16>(whole);
    case CFxResBufVariant::kBool:
        return whole == 0 || whole == 1;
    case CFxResBufVariant::kInt8:
        return Within<OdInt8>(whole);
    case CFxResBufVariant::kLong:
    case CFxResBufVariant::kLineWeight:
    case CFxResBufVariant::kProxyImage:
        return Within<OdInt32>(whole);
    case CFxResBufVariant::kULong: // read back as the signed 32-bit word of the same bits
        return rb->kind() == OdResBuf::kInt32 || Within<OdUInt32>(whole);
    default: // reals and dates, which LISP's T and nil are not
        return rb->kind() != OdResBuf::kNone;
    }
}

} // namespace

bool FxResBufFits(const OdResBuf* rb, CFxResBufVariant::Type type) {
    if (!rb)
        return false;
    switch (type) {
    case CFxResBufVariant::kString:
    case CFxResBufVariant::kCodePage:
        return rb->kind() == OdResBuf::kString;
    case CFxResBufVariant::kPoint2d:
    case CFxResBufVariant::kPoint3d:
    case CFxResBufVariant::kVector3d:
        return rb->kind() == OdResBuf::kPoint;
    case CFxResBufVariant::kObjectId:
        return rb->kind() == OdResBuf::kObjectId || rb->kind() == OdResBuf::kHandle ||
               rb->kind() == OdResBuf::kString;
    case CFxResBufVariant::kEmpty:
        return false;
    default:
        return FitsNumber(rb, type);
    }
}
