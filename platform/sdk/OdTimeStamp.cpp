/*
 * Keeps a moment or a duration as a day number plus milliseconds, and converts it to and from
 * calendar dates, clock time, real-valued Julian dates and the system clock. Setters and
 * arithmetic bring the milliseconds into 0 to 86399999 and carry whole days into the day number;
 * comparison and the clock getters rely on that. Days change at midnight here, not at noon as in
 * astronomical Julian dates.
 */
#include "OdTimeStamp.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

const OdInt32 kMsecPerDay = 86400000;
const OdInt32 kJulianDayOfUnixEpoch = 2440588; // 1970-01-01

// Gregorian calendar date to Julian day number (valid for all dates after 4713 BC).
OdInt32 toJulian(int year, int month, int day) {
    int a = (14 - month) / 12;
    int y = year + 4800 - a;
    int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// Inverse of toJulian: peels off centuries (b), years (d) and March-based months (m) by integer
// division. For 2440588, b = 67, d = 69 and m = 10, which gives 1 January 1970.
void fromJulian(OdInt32 jd, int& year, int& month, int& day) {
    int a = jd + 32044;
    int b = (4 * a + 3) / 146097;
    int c = a - 146097 * b / 4;
    int d = (4 * c + 3) / 1461;
    int e = c - 1461 * d / 4;
    int m = (5 * e + 2) / 153;
    day = e - (153 * m + 2) / 5 + 1;
    month = m + 3 - 12 * (m / 10);
    year = 100 * b + d - 4800 + m / 10;
}

} // namespace

OdTimeStamp::OdTimeStamp(InitialValue init) {
    if (init == kInitLocalTime)
        getLocalTime();
    else if (init == kInitUniversalTime)
        getUniversalTime();
}

OdTimeStamp::OdTimeStamp(OdInt32 julianDay, OdInt32 msecPastMidnight) : m_julianDay(julianDay) {
    // Runs after m_julianDay is set, because milliseconds outside one day are carried into it.
    setMsecsPastMidnight(msecPastMidnight);
}

void OdTimeStamp::getDate(short& month, short& day, short& year) const {
    int y, m, d;
    fromJulian(m_julianDay, y, m, d);
    month = static_cast<short>(m);
    day = static_cast<short>(d);
    year = static_cast<short>(y);
}

void OdTimeStamp::setDate(short month, short day, short year) {
    m_julianDay = toJulian(year, month, day);
}

void OdTimeStamp::getTime(short& hour, short& minute, short& second, short& millisecond) const {
    hour = this->hour();
    minute = this->minute();
    second = this->second();
    millisecond = this->millisecond();
}

void OdTimeStamp::setTime(short hour, short minute, short second, short millisecond) {
    // Widened to 64 bits before multiplying, since a large hour value in milliseconds exceeds 32
    // bits.
    setTimeOfDay(((static_cast<OdInt64>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond);
}

short OdTimeStamp::month() const {
    short m, d, y;
    getDate(m, d, y);
    return m;
}

short OdTimeStamp::day() const {
    short m, d, y;
    getDate(m, d, y);
    return d;
}

short OdTimeStamp::year() const {
    short m, d, y;
    getDate(m, d, y);
    return y;
}

void OdTimeStamp::setMsecsPastMidnight(OdInt32 msec) {
    setTimeOfDay(msec);
}

void OdTimeStamp::setTimeOfDay(OdInt64 ms) {
    OdInt64 days = ms / kMsecPerDay;
    ms %= kMsecPerDay;
    // Division truncates toward zero, so a negative remainder borrows a day: -1 ms becomes
    // 86399999 on the day before.
    if (ms < 0) {
        ms += kMsecPerDay;
        --days;
    }
    // The carry is relative to the current day, so a date has to be set before a time that
    // overflows; setDate afterwards would overwrite the carry.
    m_julianDay += static_cast<OdInt32>(days);
    m_msec = static_cast<OdInt32>(ms);
}

double OdTimeStamp::packedValue() const {
    return m_julianDay + static_cast<double>(m_msec) / kMsecPerDay;
}

void OdTimeStamp::setPackedValue(double julianDate) {
    double day = std::floor(julianDate);
    m_julianDay = static_cast<OdInt32>(day);
    OdInt64 ms = std::llround((julianDate - day) * kMsecPerDay);
    // Rounding can reach a full day when the fraction is just below 1; it then counts as midnight
    // of the next day.
    if (ms >= kMsecPerDay) {
        ++m_julianDay;
        ms -= kMsecPerDay;
    }
    m_msec = static_cast<OdInt32>(ms);
}

void OdTimeStamp::setToZero() {
    m_julianDay = 0;
    m_msec = 0;
}

void OdTimeStamp::setFromEpochMsecs(OdInt64 msecs) {
    OdInt64 days = msecs / kMsecPerDay;
    OdInt64 rest = msecs % kMsecPerDay;
    if (rest < 0) {
        rest += kMsecPerDay;
        --days;
    }
    m_julianDay = static_cast<OdInt32>(kJulianDayOfUnixEpoch + days);
    m_msec = static_cast<OdInt32>(rest);
}

void OdTimeStamp::getUniversalTime() {
    using namespace std::chrono;
    setFromEpochMsecs(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void OdTimeStamp::getLocalTime() {
    using namespace std::chrono;
    OdInt64 ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm_gmtoff is the zone's offset in seconds east of UTC, daylight saving included. Adding it
    // before the split lets the local date differ from the UTC date.
    setFromEpochMsecs(ms + static_cast<OdInt64>(local.tm_gmtoff) * 1000);
}

OdTimeStamp OdTimeStamp::operator+(const OdTimeStamp& t) const {
    OdTimeStamp r(m_julianDay + t.m_julianDay, 0);
    OdInt64 ms = static_cast<OdInt64>(m_msec) + t.m_msec;
    r.m_julianDay += static_cast<OdInt32>(ms / kMsecPerDay);
    r.m_msec = static_cast<OdInt32>(ms % kMsecPerDay);
    return r;
}

// The result is a duration whose day number counts days. A negative one keeps its milliseconds
// positive: zero minus 1 ms is day -1 with 86399999 ms.
OdTimeStamp OdTimeStamp::operator-(const OdTimeStamp& t) const {
    OdTimeStamp r(m_julianDay - t.m_julianDay, 0);
    OdInt64 ms = static_cast<OdInt64>(m_msec) - t.m_msec;
    if (ms < 0) {
        ms += kMsecPerDay;
        --r.m_julianDay;
    }
    r.m_msec = static_cast<OdInt32>(ms);
    return r;
}
