/*
 * Turns a universal time stamp into a broken-down local date and writes such a date into a text
 * picture. FxDieselLocalDate shifts the stamp through the toLocal part of one process-wide clock
 * and splits the result into fields. FxFormatDieselTime then walks the picture from left to right,
 * replacing the tokens of kTokens and copying other characters. The clock is the only state that
 * changes between calls, and the formatter does not read it.
 */
#include "FxDieselTime.h"

#include <QDateTime>

#include <cstdio>

namespace {

constexpr OdInt64 kMsecPerDay = 86400000;
constexpr OdInt64 kJulianDayOfUnixEpoch = 2440588;

OdTimeStamp SystemUniversalNow() {
    return OdTimeStamp(OdTimeStamp::kInitUniversalTime);
}

OdTimeStamp SystemToLocal(const OdTimeStamp& universal) {
    // Julian day 2440589 with 3600000 ms past midnight gives 86400000 + 3600000 = 90000000 ms
    // since the epoch.
    const OdInt64 msecs =
        (static_cast<OdInt64>(universal.julianDay()) - kJulianDayOfUnixEpoch) * kMsecPerDay +
        universal.msecsPastMidnight();
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    // The offset is the one in force at this instant, so a summer stamp gets daylight saving time
    // even when converted in winter. Qt gives seconds, hence the factor.
    const OdInt64 offset = static_cast<OdInt64>(utc.toLocalTime().offsetFromUtc()) * 1000;
    OdTimeStamp local(universal.julianDay(), 0);
    // The offset may carry the time into the day before or after.
    local.setMsecsPastMidnight(static_cast<OdInt32>(universal.msecsPastMidnight() + offset));
    return local;
}

// Built on first use, so static initializers elsewhere can already read the clock.
FxDieselClock& Clock() {
    static FxDieselClock clock{SystemUniversalNow, SystemToLocal};
    return clock;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// The tokens of a picture in the order they are tried at each position.
enum class Token { Month, Mon, Dddd, Ddd, AmPm, AP, Yyyy, Dd, Hh, Mm, Mo, Ss, Yy, D, H, M };
struct TokenRow {
    const char* text;
    Token token;
};
// A longer token must stand before the shorter ones it starts with, since the first match wins:
// with M ahead of MON, the picture "MON" would give the month number followed by "ON".
const TokenRow kTokens[] = {
    {"MONTH", Token::Month}, {"MON", Token::Mon}, {"DDDD", Token::Dddd}, {"DDD", Token::Ddd},
    {"AM/PM", Token::AmPm},  {"A/P", Token::AP},  {"YYYY", Token::Yyyy}, {"DD", Token::Dd},
    {"HH", Token::Hh},       {"MM", Token::Mm},   {"MO", Token::Mo},     {"SS", Token::Ss},
    {"YY", Token::Yy},       {"D", Token::D},     {"H", Token::H},       {"M", Token::M}};

char16_t UpperAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Only the picture is folded to capitals, so token must be in capitals. A token cut off by the
// picture's end does not match: "YYY" is read as YY and a literal Y.
bool MatchesAt(const std::u16string& picture, std::size_t position, const char* token) {
    for (std::size_t i = 0; token[i]; ++i) {
        if (position + i >= picture.size() ||
            UpperAscii(picture[position + i]) != static_cast<char16_t>(token[i]))
            return false;
    }
    return true;
}

void Append(std::u16string& output, const char* text) {
    for (; *text; ++text)
        output += static_cast<char16_t>(*text);
}

void AppendNumber(std::u16string& output, const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    Append(output, text);
}

// Needs a name of at least three letters; "May" is the shortest in the tables.
void AppendShortName(std::u16string& output, const char* name) {
    output.append(name, name + 3);
}

// Looks through the whole picture beforehand, because an hour token may stand ahead of the marker
// that changes it, as in "HH:MM AM/PM".
bool UsesTwelveHours(const std::u16string& picture) {
    for (const char16_t* marker : {u"AM/PM", u"A/P", u"am/pm", u"a/p"})
        if (picture.find(marker) != std::u16string::npos)
            return true;
    return false;
}

// The letter A or P in the case of the picture's own first letter.
char16_t HalfDayLetter(const FxDieselDate& date, char16_t written) {
    const char16_t upper = date.hour < 12 ? u'A' : u'P';
    return written >= u'a' && written <= u'z' ? static_cast<char16_t>(upper - u'A' + u'a') : upper;
}

} // namespace

const FxDieselClock& GetFxDieselClock() {
    return Clock();
}

void SetFxDieselClock(const FxDieselClock& clock) {
    Clock().universalNow = clock.universalNow ? clock.universalNow : SystemUniversalNow;
    Clock().toLocal = clock.toLocal ? clock.toLocal : SystemToLocal;
}

FxDieselDate FxDieselLocalDate(const OdTimeStamp& universal) {
    const OdTimeStamp local = Clock().toLocal(universal);
    FxDieselDate date;
    short month = 0, day = 0, year = 0;
    local.getDate(month, day, year);
    date.year = year;
    date.month = month;
    date.day = day;
    date.hour = local.hour();
    date.minute = local.minute();
    date.second = local.second();
    // Julian day 0 was a Monday.
    date.weekday = static_cast<int>((static_cast<OdInt64>(local.julianDay()) + 1) % 7);
    // The remainder keeps the sign of a negative day: day -3 gives -2, which becomes 5, a Friday.
    if (date.weekday < 0)
        date.weekday += 7;
    return date;
}

bool FxFormatDieselTime(const FxDieselDate& date, const std::u16string& picture, std::u16string& output,
                        std::size_t maxOutput, const std::u16string& overflowMarker) {
    int hour = date.hour;
    if (UsesTwelveHours(picture)) {
        // 15 becomes 3, while 0 and 12 both leave 0 and are shown as 12.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    // Keeps the index into kMonths within the table; an out-of-range month is written as January.
    const int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
    const int weekday = date.weekday >= 0 && date.weekday <= 6 ? date.weekday : 0;
    std::size_t position = 0;
    while (position < picture.size()) {
        const TokenRow* row = nullptr;
        for (const TokenRow& candidate : kTokens) {
            if (MatchesAt(picture, position, candidate.text)) {
                row = &candidate;
                break;
            }
        }
        if (!row) {
            output += picture[position++];
            continue;
        }
        // Text that output held on entry counts towards the limit, as nothing here clears it.
        if (output.size() > maxOutput) {
            output += overflowMarker;
            return false;
        }
        switch (row->token) {
        case Token::Month:
            Append(output, kMonths[month - 1]);
            break;
        case Token::Mon:
            AppendShortName(output, kMonths[month - 1]);
            break;
        case Token::Dddd:
            Append(output, kWeekdays[weekday]);
            break;
        case Token::Ddd:
            AppendShortName(output, kWeekdays[weekday]);
            break;
        case Token::AmPm:
            output += HalfDayLetter(date, picture[position]);
            // The M keeps the picture's own case: "am/pm" at 15 hours gives "pm".
            output += picture[position + 1];
            break;
        case Token::AP:
            output += HalfDayLetter(date, picture[position]);
            break;
        case Token::Yyyy:
            AppendNumber(output, "%02d", date.year);
            break;
        case Token::Dd:
            AppendNumber(output, "%02d", date.day);
            break;
        case Token::Hh:
            AppendNumber(output, "%02d", hour);
            break;
        case Token::Mm:
            AppendNumber(output, "%02d", date.minute);
            break;
        case Token::Mo:
            AppendNumber(output, "%02d", month);
            break;
        case Token::Ss:
            AppendNumber(output, "%02d", date.second);
            break;
        case Token::Yy:
            AppendNumber(output, "%02d", date.year % 100);
            break;
        case Token::D:
            AppendNumber(output, "%d", date.day);
            break;
        case Token::H:
            AppendNumber(output, "%d", hour);
            break;
        case Token::M:
            AppendNumber(output, "%d", month);
            break;
        }
        // Advances by the token's length, not by what was written: MONTH skips five characters
        // even for "May".
        position += std::char_traits<char>::length(row->text);
    }
    return true;
}
