/*
 * Turns lengths, angles, points, integers and colours into text and reads typed text back, in the
 * unit forms a drawing can select. Writing resolves the mode and precision first, from the
 * argument or the drawing, then formats the magnitude and puts the sign in front at the end.
 * Reading strips the sign, tries the strictest form first and falls back to looser ones. Angles
 * are held in radians counterclockwise from east, and the drawing's base angle and direction are
 * applied only at the text boundary. Points are built from the length and angle conversions, and
 * the UCS pair supplies the change of axes when typed points need it.
 */
#include "CFxUnitsFormatter.h"

#include "CFxDatabase.h"
#include "CFxString.h"
#include "CFxUtils.h"
#include "OdDbDatabase.h"
#include "OdError.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {
// The conversions report through these two codes, and an output argument is written only once the
// whole conversion has succeeded, so on kRTERROR the caller's old value survives.
const int kRTNORM = 5100;
const int kRTERROR = -5001;
// The values match the LUNITS setting, which is cast straight to int and compared with them.
// RealToString checks its range by the first and last entries, so the order matters.
enum LinearUnits { kScientific = 1, kDecimal, kEngineering, kArchitectural, kFractional };
// These match AUNITS in the same way, but start at 0. kDegrees and kSurveyor serve as the range
// limits in AngleToString.
enum AngleUnits { kDegrees = 0, kDegMinSec, kGrads, kRadians, kSurveyor };
// In the fraction forms precision is a power of two, so 8 means 256ths; in the decimal forms it is
// a count of decimals.
const int kMaxPrecision = 8;
const double kPi = 3.14159265358979323846;
const double kTwoPi = 2.0 * kPi;
// Beyond this many inches the fraction forms would overflow their counters.
const double kLargestFraction = 1e12;

// Out-of-range requests are pulled to the nearest limit instead of failing: -3 gives 0 and 12
// gives 8. The shifts by precision further down rely on this range.
int ClampPrecision(int precision) {
    return precision < 0 ? 0 : (precision > kMaxPrecision ? kMaxPrecision : precision);
}

QString DropTrailingZeros(QString text) {
    // Without a decimal point the zeros are significant, so "100" must come back unchanged.
    const int point = text.indexOf(u'.');
    if (point < 0)
        return text;
    // Only the mantissa is trimmed: "1.500E+03" becomes "1.5E+03", and the zeros of the exponent
    // stay. The search is for a capital E, which is what the 'E' format writes.
    const int exponent = text.indexOf(u'E');
    QString mantissa = exponent < 0 ? text : text.left(exponent);
    const QString tail = exponent < 0 ? QString() : text.mid(exponent);
    while (mantissa.endsWith(u'0'))
        mantissa.chop(1);
    if (mantissa.endsWith(u'.'))
        mantissa.chop(1);
    return mantissa + tail;
}

// A value that rounds to zero has no sign.
QString WithoutNegativeZero(QString text) {
    // The test runs on the finished text, since only rounding decides whether anything is left:
    // "-0.0000" loses its sign, while "-0.0001" keeps it.
    static const QRegularExpression nonZeroDigit("[1-9]");
    if (text.startsWith(u'-') && !text.contains(nonZeroDigit))
        text.remove(0, 1);
    return text;
}

QString Fixed(double value, int decimals, bool suppress) {
    const QString text = QString::number(value, 'f', decimals);
    return suppress ? DropTrailingZeros(text) : text;
}

bool Suppressing(int suppress) {
    // The sentinel is ruled out before the bit test, so kUseDrawing means "keep the zeros"
    // whatever bits its value has.
    return suppress != CFxUnitsFormatter::kUseDrawing &&
           (suppress & CFxUnitsFormatter::kSuppressTrailingZeros);
}

// "w n/d" with the fraction reduced; "0" for nothing.
QString FractionText(long long whole, long long numerator, long long denominator, QChar separator) {
    // Halving is enough to reduce the fraction because the callers pass powers of two as
    // denominator: 8/16 goes through 4/8 and 2/4 to 1/2.
    while (numerator && numerator % 2 == 0 && denominator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    if (!numerator)
        return QString::number(whole);
    const QString fraction = QString("%1/%2").arg(numerator).arg(denominator);
    return whole ? QString::number(whole) + separator + fraction : fraction;
}

QString EngineeringText(double inches, int decimals, bool suppress) {
    double feet = std::floor(inches / 12.0);
    double rest = inches - 12.0 * feet;
    // The comparison uses the rounded text, so it agrees with what Fixed prints. With 2 decimals,
    // 23.999 splits into 1 foot and 11.999, which would print as 12.00; the carry makes it
    // 2'-0.00" instead.
    if (QString::number(rest, 'f', decimals).toDouble() >= 12.0) {
        feet += 1.0; // the inches round up to a whole foot
        rest = 0.0;
    }
    const QString inchText = Fixed(rest, decimals, suppress) + u'"';
    return feet > 0.0 ? QString::number(feet, 'f', 0) + "'-" + inchText : inchText;
}

QString ArchitecturalText(double inches, int precision) {
    const long long denominator = 1LL << precision;
    // Rounding happens once, on the count of smallest fractions, so no later step can produce 12
    // inches or 16/16. For 15.53 at precision 4 the total is 248 sixteenths; 192 make a foot,
    // leaving 56, which is 3 and 8/16, giving 1'-3 1/2".
    const long long total = std::llround(inches * denominator);
    const long long perFoot = 12 * denominator;
    const long long feet = total / perFoot;
    const long long rest = total % perFoot;
    const QString inchText = FractionText(rest / denominator, rest % denominator, denominator, u' ') + u'"';
    return feet ? QString::number(feet) + "'-" + inchText : inchText;
}

QString FractionalText(double value, int precision) {
    // At precision 2 the denominator is 4, so 2.75 becomes 11 quarters and prints as "2 3/4".
    const long long denominator = 1LL << precision;
    const long long total = std::llround(value * denominator);
    return FractionText(total / denominator, total % denominator, denominator, u' ');
}

double NormalizeAngle(double angle) {
    // Brings the angle into the range from 0 up to but not including a full turn. fmod keeps the
    // sign of its argument, hence the correction for negative results.
    double result = std::fmod(angle, kTwoPi);
    if (result < 0.0)
        result += kTwoPi;
    // Adding a full turn to a tiny negative remainder can round to exactly a full turn, which has
    // to become 0 to stay in range.
    return result >= kTwoPi ? 0.0 : result;
}

// How many of the smallest shown parts make one degree in the degrees/minutes/seconds form.
double DmsPartsPerDegree(int precision) {
    // Precision 0 shows degrees, 1 and 2 add minutes, 3 and 4 add whole seconds, and from 5 on
    // each step adds a decimal of seconds. At precision 6 a degree has 3600 * 100 = 360000 parts.
    if (precision == 0)
        return 1.0;
    if (precision <= 2)
        return 60.0;
    return 3600.0 * std::pow(10.0, precision > 4 ? precision - 4 : 0);
}

QString DmsText(double degrees, int precision, bool suppress) {
    const double parts = DmsPartsPerDegree(precision);
    // The angle is rounded once to whole parts and then only split, so 60 minutes or 60 seconds
    // cannot appear. At precision 1, 29.9999 degrees becomes 1800 parts and prints as 30d0', not
    // 29d60'.
    const double total = std::round(degrees * parts);
    const double wholeDegrees = std::floor(total / parts);
    if (precision == 0)
        return QString::number(wholeDegrees, 'f', 0) + u'd';
    const double rest = total - wholeDegrees * parts;
    if (precision <= 2)
        return QString("%1d%2'").arg(wholeDegrees, 0, 'f', 0).arg(rest, 0, 'f', 0);
    // At precision 5 a degree has 36000 parts and a minute 600. For 10.5125 degrees the rest is
    // 18450 parts: 30 minutes and 450 parts, which at 10 parts a second is 45.0 seconds.
    const double perMinute = parts / 60.0;
    const double minutes = std::floor(rest / perMinute);
    const int decimals = precision > 4 ? precision - 4 : 0;
    const double seconds = (rest - minutes * perMinute) / (parts / 3600.0);
    return QString("%1d%2'%3\"")
        .arg(wholeDegrees, 0, 'f', 0)
        .arg(minutes, 0, 'f', 0)
        .arg(Fixed(seconds, decimals, suppress));
}

// A bearing: the angle from north or south towards east or west; the four main directions alone.
QString SurveyorText(double direction, int precision, bool suppress) {
    const double parts = DmsPartsPerDegree(precision);
    const double turn = 360.0 * parts;
    const double quarter = 90.0 * parts;
    // The remainder is taken after rounding, so a direction just short of a full turn wraps to 0
    // and reads "E". A negative one is lifted by a turn below: -45 degrees becomes 315. The total
    // therefore stays under a turn and the quadrant within 0 to 3.
    double total = std::fmod(std::round(direction * 180.0 / kPi * parts), turn);
    if (total < 0.0)
        total += turn;
    const int quadrant = int(total / quarter);
    const double within = total - quadrant * quarter;
    // The exact comparison works because the total and the quarter are both whole numbers of
    // parts.
    if (within == 0.0)
        return QStringList{"E", "N", "W", "S"}.at(quadrant % 4);
    static const char* const sides[4][2] = {{"N", "E"}, {"N", "W"}, {"S", "W"}, {"S", "E"}};
    // Bearings count from the north-south axis. In even quadrants that axis lies at the far end,
    // so 30 degrees gives 90 - 30 = 60, "N 60d E"; in odd ones it is the start, so 135 degrees
    // gives 45, "N 45d W".
    const double fromAxis = (quadrant % 2 == 0) ? quarter - within : within;
    return QString("%1 %2 %3")
        .arg(sides[quadrant][0])
        .arg(DmsText(fromAxis / parts, precision, suppress))
        .arg(sides[quadrant][1]);
}

// The smallest step the form shows, in radians; a direction within half a step of a full turn is
// written as 0.
double AngleStep(int mode, int precision) {
    const double decimalStep = std::pow(10.0, -precision);
    switch (mode) {
    case kDegrees:
        return decimalStep * kPi / 180.0;
    case kGrads:
        return decimalStep * kPi / 200.0;
    case kRadians:
        return decimalStep;
    default:
        return kPi / 180.0 / DmsPartsPerDegree(precision);
    }
}

// An unsigned number with digits on at least one side of the point. Its outer group does not
// capture, so the longer patterns built around it keep their own capture numbers.
const QString kNumber = R"((?:\d+(?:\.\d*)?|\.\d+))";

// Whether the text is a decimal number of ASCII digits with an optional sign ("12", "-3.5",
// ".5", "4."), the common case of typed coordinates, told without a regular expression. What it
// accepts the plain-number expression accepts too.
bool IsSimpleDecimal(const QString& text) {
    const int n = text.size();
    int i = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    // Steps over a run of digits by moving the shared index and returns the length of the run.
    auto digits = [&] {
        const int from = i;
        while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9')
            ++i;
        return i - from;
    };
    const int whole = digits();
    const int fraction = i < n && text.at(i) == u'.' ? (++i, digits()) : 0;
    // The whole text must be used up and hold at least one digit, so "4." and ".5" pass while "+",
    // "." and "1.2.3" do not.
    return i == n && whole + fraction > 0;
}

bool ReadPlainNumber(const QString& text, double& value) {
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// "3-1/2", "3 1/2", "1/2" or a plain unsigned number.
bool ReadUnsignedFraction(const QString& text, double& value) {
    static const QRegularExpression fraction(R"(^(?:(\d+)(?:\s+|-))?(\d+)/(\d+)$)");
    const QRegularExpressionMatch match = fraction.match(text);
    if (!match.hasMatch()) {
        static const QRegularExpression unsignedNumber("^" + kNumber + "(?:[eE][+-]?\\d+)?$");
        return unsignedNumber.match(text).hasMatch() && ReadPlainNumber(text, value);
    }
    // A missing whole part is an empty capture that converts to 0, so "1/2" gives 0.5 and "3-1/2"
    // gives 3.5. Very long digit runs can overflow to infinity, which the last test turns into
    // failure.
    const double denominator = match.captured(3).toDouble();
    if (denominator == 0.0)
        return false;
    value = match.captured(1).toDouble() + match.captured(2).toDouble() / denominator;
    return std::isfinite(value);
}

// "1'", "1'3", "1'-3 1/2\"", "3.5\"": a length in inches.
bool ReadFeetAndInches(const QString& text, double& inches) {
    // For 1'-3 1/2" the feet are 1, the dash after the foot mark is dropped as a separator, and
    // 3.5 is read from the rest, giving 12 + 3.5 = 15.5. The caller removes a leading sign
    // beforehand.
    const int footMark = text.indexOf(u'\'');
    QString inchPart = text;
    double feet = 0.0;
    if (footMark >= 0) {
        static const QRegularExpression unsignedNumber("^" + kNumber + "$");
        const QString feetText = text.left(footMark).trimmed();
        if (!unsignedNumber.match(feetText).hasMatch() || !ReadPlainNumber(feetText, feet))
            return false;
        inchPart = text.mid(footMark + 1).trimmed();
        if (inchPart.startsWith(u'-')) {
            inchPart = inchPart.mid(1).trimmed();
            if (inchPart.isEmpty())
                return false; // a dash with no inches after it
        }
    }
    // The inch mark is optional after feet, so 1'3 is accepted, but a text with neither mark is
    // not a length of this form.
    if (inchPart.endsWith(u'"'))
        inchPart = inchPart.left(inchPart.size() - 1).trimmed();
    else if (footMark < 0)
        return false;
    if (footMark < 0 && inchPart.isEmpty())
        return false; // an inch mark with no number
    double rest = 0.0;
    if (!inchPart.isEmpty() && !ReadUnsignedFraction(inchPart, rest))
        return false;
    inches = feet * 12.0 + rest;
    return std::isfinite(inches);
}

// Degrees with optional minutes and seconds, each with its mark ("45d30'15\""), or a bare number.
bool ReadDegrees(const QString& text, double& degrees, bool& marked) {
    // The marks are matched in capitals, so the text has to be upper-cased before it gets here;
    // ParseAngle does that for its callers.
    static const QRegularExpression dms("^(?:(" + kNumber + ")D)?\\s*(?:(" + kNumber + ")')?\\s*(?:(" +
                                        kNumber + ")\")?$");
    const QRegularExpressionMatch match = dms.match(text);
    // All three groups are optional, so the pattern also matches an empty text, which must not
    // count as marked. A missing group adds 0: 45D30' gives 45 + 30/60 = 45.5.
    marked = !text.isEmpty() && match.hasMatch();
    if (marked) {
        degrees = match.captured(1).toDouble() + match.captured(2).toDouble() / 60.0 +
                  match.captured(3).toDouble() / 3600.0;
        return true;
    }
    static const QRegularExpression unsignedNumber("^" + kNumber + "(?:E[+-]?\\d+)?$");
    return unsignedNumber.match(text).hasMatch() && ReadPlainNumber(text, degrees);
}

// Reads upper-case bearings into radians from east. With nothing between the letters, as in "NE",
// there are no degrees to read and the text is refused.
bool ReadBearing(const QString& text, double& direction) {
    static const QRegularExpression bearing(R"(^([NS])\s*(.*?)\s*([EW])$)");
    static const QString single = "ENWS";
    if (text.size() == 1 && single.contains(text)) {
        // The position in the string is the number of quarter turns from east, so "W" at position
        // 2 gives pi.
        direction = single.indexOf(text) * kPi / 2.0;
        return true;
    }
    const QRegularExpressionMatch match = bearing.match(text);
    double degrees = 0.0;
    bool marked = false;
    if (!match.hasMatch() || !ReadDegrees(match.captured(2), degrees, marked) || degrees > 90.0)
        return false;
    const bool north = match.captured(1) == "N";
    const bool east = match.captured(3) == "E";
    // The degrees are measured from north at 90 or south at 270, towards the named side: "N45E" is
    // 90 - 45 = 45 and "S30W" is 270 - 30 = 240.
    const double fromEast =
        north ? (east ? 90.0 - degrees : 90.0 + degrees) : (east ? 270.0 + degrees : 270.0 - degrees);
    direction = NormalizeAngle(fromEast * kPi / 180.0);
    return true;
}

// Tells in which unit settings an unmarked number means degrees and degree marks are allowed.
bool AcceptsDegrees(int units) {
    return units == CFxUnitsFormatter::kAnyAngleUnits || units == kDegrees || units == kDegMinSec ||
           units == kSurveyor;
}
} // namespace

// Without a database this and the getters below fall back to fixed settings: decimal lengths with
// 4 places, whole degrees, and angles counterclockwise from east.
int CFxUnitsFormatter::DrawingUnits() const {
    return m_database ? int(m_database->getLUNITS()) : int(kDecimal);
}

int CFxUnitsFormatter::DrawingPrecision() const {
    return m_database ? m_database->getLUPREC() : 4;
}

int CFxUnitsFormatter::DrawingAngleUnits() const {
    return m_database ? int(m_database->getAUNITS()) : int(kDegrees);
}

int CFxUnitsFormatter::DrawingAnglePrecision() const {
    return m_database ? m_database->getAUPREC() : 0;
}

double CFxUnitsFormatter::AngleBase() const {
    return m_database ? m_database->getANGBASE() : 0.0;
}

bool CFxUnitsFormatter::AngleClockwise() const {
    return m_database && m_database->getANGDIR();
}

OdGePoint3d CFxUnitsFormatter::LastPoint() const {
    // The cast gives null for a missing database and for one that is not a CFxDatabase; both
    // cases, and a getter that throws, yield the origin, so relative input still has a start
    // point.
    CFxDatabasePtr drawing = CFxDatabase::cast(m_database);
    if (drawing.isNull())
        return OdGePoint3d(0.0, 0.0, 0.0);
    try {
        return drawing->getLASTPOINT();
    } catch (const OdError&) {
        return OdGePoint3d(0.0, 0.0, 0.0);
    }
}

int CFxUnitsFormatter::RealToString(CFxString& text, double value, int unitsMode, int precision,
                                    int suppress) const {
    const int mode = unitsMode == kUseDrawing ? DrawingUnits() : unitsMode;
    if (!std::isfinite(value) || mode < kScientific || mode > kFractional)
        return kRTERROR;
    const int decimals = ClampPrecision(precision == kUseDrawing ? DrawingPrecision() : precision);
    const bool dropZeros = Suppressing(suppress);
    // Formatting works on the magnitude because the foot and fraction splits need a value of zero
    // or more: floor(-6 / 12) would give -1 foot.
    const double magnitude = std::fabs(value);
    // The limit applies to the count of fractions, not the length, so at precision 4 lengths
    // beyond 1e12 / 16 = 6.25e10 are refused. This keeps llround and the 64-bit counters in range.
    if ((mode == kArchitectural || mode == kFractional) && magnitude * (1LL << decimals) > kLargestFraction)
        return kRTERROR;
    QString formatted;
    switch (mode) {
    case kScientific:
        formatted = QString::number(magnitude, 'E', decimals);
        if (dropZeros)
            formatted = DropTrailingZeros(formatted);
        break;
    case kDecimal:
        formatted = Fixed(magnitude, decimals, dropZeros);
        break;
    case kEngineering:
        formatted = EngineeringText(magnitude, decimals, dropZeros);
        break;
    case kArchitectural:
        formatted = ArchitecturalText(magnitude, decimals);
        break;
    default:
        formatted = FractionalText(magnitude, decimals);
        break;
    }
    // The sign covers the whole text, so -15.5 in architectural form is -1'-3 1/2". The zero check
    // comes last because it needs the rounded digits.
    text = CFxString(WithoutNegativeZero(value < 0.0 ? u'-' + formatted : formatted));
    return kRTNORM;
}

int CFxUnitsFormatter::IntToString(CFxString& text, int value) const {
    text = CFxString(QString::number(value));
    return kRTNORM;
}

int CFxUnitsFormatter::PointText(CFxString& text, const OdGePoint3d& point, bool withHeight, bool relative,
                                 int unitsMode, int precision, char16_t separator) const {
    QStringList parts;
    CFxString part;
    if (relative) {
        // A polar offset: its length and direction in the XY plane, then the height.
        CFxString angle;
        // unitsMode and precision apply to the length only; the angle is written with the default
        // arguments of AngleToString. For the offset 3,4 the length is 5 and the angle about 53.13
        // degrees.
        if (RealToString(part, std::hypot(point.x, point.y), unitsMode, precision) != kRTNORM ||
            AngleToString(angle, std::atan2(point.y, point.x)) != kRTNORM)
            return kRTERROR;
        parts << part.toQString() + u'<' + angle.toQString();
    } else {
        for (double coordinate : {point.x, point.y}) {
            if (RealToString(part, coordinate, unitsMode, precision) != kRTNORM)
                return kRTERROR;
            parts << part.toQString();
        }
    }
    if (withHeight) {
        if (RealToString(part, point.z, unitsMode, precision) != kRTNORM)
            return kRTERROR;
        parts << part.toQString();
    }
    // The caller's text is replaced only here, after every part has been formatted.
    text = CFxString(parts.join(QChar(separator)));
    return kRTNORM;
}

int CFxUnitsFormatter::PointToString(CFxString& text, const OdGePoint3d& point, bool relative, int unitsMode,
                                     int precision, char16_t separator) const {
    return PointText(text, point, true, relative, unitsMode, precision, separator);
}

int CFxUnitsFormatter::PointToString(CFxString& text, const OdGePoint2d& point, bool relative, int unitsMode,
                                     int precision, char16_t separator) const {
    // The zero height is a filler for the 3D type; the false flag keeps it out of the text.
    return PointText(text, OdGePoint3d(point.x, point.y, 0.0), false, relative, unitsMode, precision,
                     separator);
}

int CFxUnitsFormatter::AngleToString(CFxString& text, double angle, int unitsMode, int precision,
                                     int suppress, bool measure) const {
    const int mode = unitsMode == kUseDrawing ? DrawingAngleUnits() : unitsMode;
    if (!std::isfinite(angle) || mode < kDegrees || mode > kSurveyor)
        return kRTERROR;
    const int decimals = ClampPrecision(precision == kUseDrawing ? DrawingAnglePrecision() : precision);
    const bool dropZeros = Suppressing(suppress);
    // A bearing names absolute compass directions, so it is written before the drawing's base
    // angle and direction come into play, and measure makes no difference to it.
    if (mode == kSurveyor) {
        text = CFxString(SurveyorText(angle, decimals, dropZeros));
        return kRTNORM;
    }
    double shown = angle;
    if (!measure) {
        // Gives the angle as seen from the drawing's base, in its direction. With base 90 and
        // clockwise angles, 30 degrees shows as 60; StringToAngle undoes it with 90 - 60 = 30. A
        // measured angle skips this and keeps its sign and full turns.
        shown = NormalizeAngle(AngleClockwise() ? AngleBase() - angle : angle - AngleBase());
        // With whole degrees the step is 1, so anything above 359.5 would print as 360; 359.7 is
        // set to 0 here.
        if (shown > kTwoPi - AngleStep(mode, decimals) / 2.0)
            shown = 0.0; // rounds up to a full turn
    }
    const double magnitude = std::fabs(shown);
    QString formatted;
    switch (mode) {
    case kDegrees:
        formatted = Fixed(magnitude * 180.0 / kPi, decimals, dropZeros);
        break;
    case kDegMinSec:
        formatted = DmsText(magnitude * 180.0 / kPi, decimals, dropZeros);
        break;
    case kGrads:
        formatted = Fixed(magnitude * 200.0 / kPi, decimals, dropZeros) + u'g';
        break;
    default:
        formatted = Fixed(magnitude, decimals, dropZeros) + u'r';
        break;
    }
    text = CFxString(WithoutNegativeZero(shown < 0.0 ? u'-' + formatted : formatted));
    return kRTNORM;
}

int CFxUnitsFormatter::OrientToString(CFxString& text, double angle, int unitsMode, int precision,
                                      int suppress) const {
    return AngleToString(text, angle, unitsMode, precision, suppress, false);
}

int CFxUnitsFormatter::StringToInt(int& value, const CFxString& text) const {
    bool ok = false;
    // Text with a decimal point or a number outside the int range clears ok, and value stays as it
    // was.
    const int parsed = text.toQString().trimmed().toInt(&ok, 10);
    if (!ok)
        return kRTERROR;
    value = parsed;
    return kRTNORM;
}

int CFxUnitsFormatter::StringToColor(int& colorIndex, const CFxString& text) const {
    // The position in the table is the colour index, from byblock at 0 to white at 7, so entries
    // must not be reordered.
    static const char* const kNames[] = {"byblock", "red",  "yellow",  "green",
                                         "cyan",    "blue", "magenta", "white"};
    const QString trimmed = text.toQString().trimmed().toLower();
    for (int index = 0; index < 8; ++index) {
        if (trimmed == QLatin1String(kNames[index])) {
            colorIndex = index;
            return kRTNORM;
        }
    }
    if (trimmed == QLatin1String("bylayer")) {
        colorIndex = 256;
        return kRTNORM;
    }
    int number = 0;
    // Anything that is not a name must be a whole number from 0 to 256, where the two ends are the
    // same as byblock and bylayer.
    if (StringToInt(number, text) != kRTNORM || number < 0 || number > 256)
        return kRTERROR;
    colorIndex = number;
    return kRTNORM;
}

int CFxUnitsFormatter::StringToReal(double& value, const CFxString& text, bool plainNumber,
                                    bool architectural) const {
    const QString trimmed = text.toQString().trimmed();
    if (trimmed.isEmpty())
        return kRTERROR;
    static const QRegularExpression plain("^[+-]?" + kNumber + "(?:[eE][+-]?\\d+)?$");
    double parsed = 0.0;
    // The cheap scan comes first and spares most calls the expression, which is still needed for
    // exponents such as "1e3".
    if ((IsSimpleDecimal(trimmed) || plain.match(trimmed).hasMatch()) && ReadPlainNumber(trimmed, parsed)) {
        value = parsed;
        return kRTNORM;
    }
    if (plainNumber)
        return kRTERROR;
    // The readers below take unsigned text, so the sign is removed once and applied to the
    // complete length: -1'-6" is -(12 + 6) = -18, not -12 + 6.
    const bool negative = trimmed.startsWith(u'-');
    const QString magnitude = (negative || trimmed.startsWith(u'+')) ? trimmed.mid(1).trimmed() : trimmed;
    const bool marked = magnitude.contains(u'\'') || magnitude.contains(u'"');
    // Foot or inch marks are accepted only when the caller allows architectural input; fractions
    // without marks, such as "3 1/2", are read either way.
    const bool read = marked ? architectural && ReadFeetAndInches(magnitude, parsed)
                             : ReadUnsignedFraction(magnitude, parsed);
    if (!read)
        return kRTERROR;
    value = negative ? -parsed : parsed;
    return kRTNORM;
}

int CFxUnitsFormatter::ReadDouble(double& value, const CFxString& text) const {
    // Reads the number at the start and ignores what follows, so "12.5mm" gives 12.5. Text without
    // one gives 0 and still returns kRTNORM, so the caller cannot tell it from a typed 0.
    static const QRegularExpression leading("^\\s*([+-]?" + kNumber + "(?:[eE][+-]?\\d+)?)");
    const QRegularExpressionMatch match = leading.match(text.toQString());
    double parsed = 0.0;
    value = match.hasMatch() && ReadPlainNumber(match.captured(1), parsed) ? parsed : 0.0;
    return kRTNORM;
}

int CFxUnitsFormatter::ParseAngle(double& value, const QString& text, int units, bool& bearing) const {
    const QString upper = text.trimmed().toUpper();
    if (upper.isEmpty() || units < kAnyAngleUnits || units > kSurveyor)
        return kRTERROR;
    const bool any = units == kAnyAngleUnits;
    // Bearings go first because their letters would fail every later form. They come back already
    // absolute, and the flag tells StringToAngle not to apply the base angle again.
    if ((any || units == kSurveyor) && ReadBearing(upper, value)) {
        bearing = true;
        return kRTNORM;
    }
    const bool negative = upper.startsWith(u'-');
    QString magnitude = (negative || upper.startsWith(u'+')) ? upper.mid(1).trimmed() : upper;
    double parsed = 0.0;
    double scale = 0.0; // radians per unit read
    // A suffix is removed only if the requested units allow it. Otherwise it stays in the text and
    // the degree reader refuses it, so "1.5r" fails when degrees are asked for.
    if (magnitude.endsWith(u'R') && (any || units == kRadians)) {
        magnitude.chop(1);
        scale = 1.0;
    } else if (magnitude.endsWith(u'G') && (any || units == kGrads)) {
        magnitude.chop(1);
        scale = kPi / 200.0;
    }
    magnitude = magnitude.trimmed();
    if (scale != 0.0) {
        static const QRegularExpression unsignedNumber("^" + kNumber + "(?:E[+-]?\\d+)?$");
        if (!unsignedNumber.match(magnitude).hasMatch() || !ReadPlainNumber(magnitude, parsed))
            return kRTERROR;
    } else {
        bool marked = false;
        if (!ReadDegrees(magnitude, parsed, marked))
            return kRTERROR;
        if (marked && !AcceptsDegrees(units))
            return kRTERROR; // degree marks in grads or radians
        // Marks always mean degrees. A bare number follows the units: "100" in grads is pi / 2,
        // while with any units allowed "45" is 45 degrees.
        scale = marked || AcceptsDegrees(units) ? kPi / 180.0 : (units == kGrads ? kPi / 200.0 : 1.0);
    }
    const double angle = parsed * scale;
    if (!std::isfinite(angle))
        return kRTERROR;
    bearing = false;
    value = negative ? -angle : angle;
    return kRTNORM;
}

int CFxUnitsFormatter::StringToAngle(double& value, const CFxString& text, int unitsMode, bool* bearing,
                                     bool measure) const {
    double angle = 0.0;
    bool isBearing = false;
    if (ParseAngle(angle, text.toQString(), unitsMode, isBearing) != kRTNORM)
        return kRTERROR;
    // Typed angles count from the drawing's base in its direction and are turned back to radians
    // from east. Bearings are absolute already, and a measured angle is a size without a base.
    if (!isBearing && !measure)
        angle = NormalizeAngle(AngleClockwise() ? AngleBase() - angle : AngleBase() + angle);
    if (bearing)
        *bearing = isBearing;
    value = angle;
    return kRTNORM;
}

int CFxUnitsFormatter::StringToOrient(double& value, const CFxString& text, int unitsMode) const {
    return StringToAngle(value, text, unitsMode, nullptr, false);
}

int CFxUnitsFormatter::StringToPoint(OdGePoint3d& point, const CFxString& text, int flags,
                                     const OdGePoint3d* base) const {
    QString input = text.toQString().trimmed();
    const bool relative = input.startsWith(u'@');
    if (relative)
        input = input.mid(1).trimmed();
    // A lone "@" is valid and means a zero offset, that is, the base or last point itself.
    if (input.isEmpty() && !relative)
        return kRTERROR;
    double coordinates[3] = {0.0, 0.0, 0.0};
    const int polarMark = input.indexOf(u'<');
    // For polar input only the text after the mark is split, so the first part is the angle and an
    // optional second one the height. Coordinates not typed stay 0.
    const QStringList parts = (polarMark < 0 ? input : input.mid(polarMark + 1)).split(u',');
    if (polarMark >= 0) {
        // "distance<angle[,z]": the angle in the drawing's units, else in any form.
        double distance = 0.0;
        double angle = 0.0;
        if (parts.size() > 2 ||
            StringToReal(distance, CFxString(input.left(polarMark)), false, true) != kRTNORM ||
            (StringToOrient(angle, CFxString(parts[0]), DrawingAngleUnits()) != kRTNORM &&
             StringToOrient(angle, CFxString(parts[0]), kAnyAngleUnits) != kRTNORM) ||
            (parts.size() == 2 && StringToReal(coordinates[2], CFxString(parts[1]), false, true) != kRTNORM))
            return kRTERROR;
        // The angle is already in radians from east here. With default angle settings, "@5<90"
        // gives the offset 0,5, so from 1,2 the result is 1,7.
        coordinates[0] = distance * std::cos(angle);
        coordinates[1] = distance * std::sin(angle);
    } else if (!input.isEmpty()) {
        if (parts.size() < 2 || parts.size() > 3)
            return kRTERROR;
        for (int i = 0; i < parts.size(); ++i)
            if (StringToReal(coordinates[i], CFxString(parts[i]), false, true) != kRTNORM)
                return kRTERROR;
    }
    const OdGePoint3d typed(coordinates[0], coordinates[1], coordinates[2]);
    OdGePoint3d result = typed;
    const bool fromUcs = flags & kPointFromUCS;
    if (relative) {
        OdGeVector3d offset = typed.asVector();
        if (fromUcs) {
            // The offset turns with the UCS axes but does not move with its origin.
            OdGePoint3d moved, ucsOrigin;
            if (PointFromUCS(moved, typed) != kRTNORM ||
                PointFromUCS(ucsOrigin, OdGePoint3d::kOrigin) != kRTNORM)
                return kRTERROR;
            // Subtracting the converted origin cancels the shift: with a UCS at 10,0 and unturned
            // axes, "@1,0" converts to 11,0 and leaves the offset 1,0.
            offset = moved - ucsOrigin;
        }
        // The base is added as given, without a UCS conversion, so with kPointFromUCS it has to be
        // in world coordinates.
        result = (base ? *base : LastPoint()) + offset;
    } else if (fromUcs && PointFromUCS(result, typed) != kRTNORM) {
        return kRTERROR;
    }
    point = result;
    return kRTNORM;
}

bool CFxUnitsFormatter::UcsAxes(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                                OdGeVector3d& zAxis) const {
    if (!m_database)
        return false;
    // Model space and paper space keep separate UCS settings, and the active one decides which set
    // is read. On a false return the outputs may be partly filled and must not be used.
    const bool model = CFxUtils::IsModelModeActive(m_database);
    origin = model ? m_database->getUCSORG() : m_database->getPUCSORG();
    xAxis = model ? m_database->getUCSXDIR() : m_database->getPUCSXDIR();
    const OdGeVector3d yDirection = model ? m_database->getUCSYDIR() : m_database->getPUCSYDIR();
    if (xAxis.isZeroLength() || yDirection.isZeroLength())
        return false;
    xAxis.normalize();
    // Parallel X and Y directions give a zero product and define no plane, so they are refused
    // before normalizing.
    zAxis = xAxis.crossProduct(yDirection);
    if (zAxis.isZeroLength())
        return false;
    zAxis.normalize();
    yAxis = zAxis.crossProduct(xAxis); // square to X even when the stored axis is not
    return true;
}

int CFxUnitsFormatter::PointToUCS(OdGePoint3d& result, const OdGePoint3d& world) const {
    OdGePoint3d origin;
    OdGeVector3d xAxis, yAxis, zAxis;
    if (!UcsAxes(origin, xAxis, yAxis, zAxis))
        return kRTERROR;
    const OdGeVector3d offset = world - origin;
    // Dot products give the coordinates only because UcsAxes returns unit axes square to each
    // other. With the origin at 10,0,0 and X pointing along world Y, the world point 10,5,0
    // becomes 5,0,0.
    result = OdGePoint3d(offset.dotProduct(xAxis), offset.dotProduct(yAxis), offset.dotProduct(zAxis));
    return kRTNORM;
}

int CFxUnitsFormatter::PointFromUCS(OdGePoint3d& result, const OdGePoint3d& ucs) const {
    OdGePoint3d origin;
    OdGeVector3d xAxis, yAxis, zAxis;
    if (!UcsAxes(origin, xAxis, yAxis, zAxis))
        return kRTERROR;
    // The exact inverse of PointToUCS: with those same axes, 5,0,0 goes back to 10,5,0.
    result = origin + xAxis * ucs.x + yAxis * ucs.y + zAxis * ucs.z;
    return kRTNORM;
}
