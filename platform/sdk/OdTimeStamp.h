#pragma once
// Date and time as a Julian day number and milliseconds past midnight. Also used for durations
// (days and milliseconds), as the drawing's editing-time counters are.

#include "OdaCommon.h"

class OdTimeStamp {
public:
    enum InitialValue { kInitZero = 1, kInitLocalTime = 2, kInitUniversalTime = 3 };

    OdTimeStamp() = default;
    explicit OdTimeStamp(InitialValue init);
    OdTimeStamp(OdInt32 julianDay, OdInt32 msecPastMidnight);

    void getDate(short& month, short& day, short& year) const;
    void setDate(short month, short day, short year);
    void getTime(short& hour, short& minute, short& second, short& millisecond) const;
    // Hours, minutes, seconds and milliseconds out of range carry into the day.
    void setTime(short hour, short minute, short second, short millisecond);

    short month() const;
    short day() const;
    short year() const;
    short hour() const { return static_cast<short>(m_msec / 3600000); }
    short minute() const { return static_cast<short>(m_msec / 60000 % 60); }
    short second() const { return static_cast<short>(m_msec / 1000 % 60); }
    short millisecond() const { return static_cast<short>(m_msec % 1000); }

    OdInt32 julianDay() const { return m_julianDay; }
    OdInt32 msecsPastMidnight() const { return m_msec; }
    void setJulianDay(OdInt32 day) { m_julianDay = day; }
    void setMsecsPastMidnight(OdInt32 msec);
    // Julian date as a real number: the day plus the fraction of the day.
    double packedValue() const;
    void setPackedValue(double julianDate);

    void setToZero();
    void getLocalTime();
    void getUniversalTime();

    bool operator==(const OdTimeStamp& t) const { return m_julianDay == t.m_julianDay && m_msec == t.m_msec; }
    bool operator!=(const OdTimeStamp& t) const { return !(*this == t); }
    bool operator<(const OdTimeStamp& t) const {
        return m_julianDay < t.m_julianDay || (m_julianDay == t.m_julianDay && m_msec < t.m_msec);
    }
    bool operator>(const OdTimeStamp& t) const { return t < *this; }
    OdTimeStamp operator+(const OdTimeStamp& t) const;
    OdTimeStamp operator-(const OdTimeStamp& t) const;
    OdTimeStamp& operator+=(const OdTimeStamp& t) { return *this = *this + t; }
    OdTimeStamp& operator-=(const OdTimeStamp& t) { return *this = *this - t; }

private:
    void setFromEpochMsecs(OdInt64 msecs);
    // Sets the time of day to ms past midnight; whole days over or under move the date.
    void setTimeOfDay(OdInt64 ms);

    OdInt32 m_julianDay = 0;
    OdInt32 m_msec = 0;
};
