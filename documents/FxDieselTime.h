#pragma once
// Dates for the DIESEL functions EDTIME and TIME: the clock they read and the picture formatting
// of EDTIME. The clock and the conversion to local time are replaceable so that tests need
// neither the real time nor the machine's time zone.

#include "OdTimeStamp.h"

#include <functional>
#include <string>

struct FxDieselClock {
    // The current universal time.
    std::function<OdTimeStamp()> universalNow;
    // The local time of a universal time stamp.
    std::function<OdTimeStamp(const OdTimeStamp&)> toLocal;
};

// The clock in use; the system clock and time zone until a test replaces them.
const FxDieselClock& GetFxDieselClock();
// Replaces the clock; an empty function part falls back to the system's.
void SetFxDieselClock(const FxDieselClock& clock);

// The broken-down local time that a picture is filled from.
struct FxDieselDate {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int weekday = 0; // 0 Sunday ... 6 Saturday
};

// The local date of a universal time stamp.
FxDieselDate FxDieselLocalDate(const OdTimeStamp& universal);

// Fills the picture from the date. False when the output grew beyond maxOutput characters; the
// output then ends with the overflow marker.
bool FxFormatDieselTime(const FxDieselDate& date, const std::u16string& picture, std::u16string& output,
                        std::size_t maxOutput, const std::u16string& overflowMarker);
