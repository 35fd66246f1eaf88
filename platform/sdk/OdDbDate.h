#pragma once
// A drawing's date and time value. It is a time stamp: two dates are equal when their time stamps
// are, and each converts to and from OdTimeStamp without loss.

#include "OdTimeStamp.h"

class OdDbDate : public OdTimeStamp {
public:
    OdDbDate() = default;
    explicit OdDbDate(InitialValue init) : OdTimeStamp(init) {}
    OdDbDate(const OdTimeStamp& stamp) : OdTimeStamp(stamp) {}
    OdDbDate& operator=(const OdTimeStamp& stamp) {
        OdTimeStamp::operator=(stamp);
        return *this;
    }

    const OdTimeStamp& timeStamp() const { return *this; }
    // The Julian date with fraction, the form drawing files store.
    double julianFraction() const { return packedValue(); }
    void setJulianFraction(double julianDate) { setPackedValue(julianDate); }
};
