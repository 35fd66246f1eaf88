/*
 * Gathers small helpers that turn values into text, convert angles and snap modes, find the
 * program's paths, tell font files apart and check names. ConvertToString picks a text helper by
 * the kind of the result buffer; each helper asks the units formatter first and falls back to a
 * plain text independent of the locale. The two application paths are shared state: a value set
 * beforehand takes precedence over what Qt reports. The remaining helpers work from their
 * arguments, or from the drawing or file these name.
 */
#include "CFxUtils.h"

#include "CFxDatabase.h"
#include "CFxUnitsFormatter.h"
#include "OdResBuf.h"
#include "FxRegularFileQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QLocale>
#include <cmath>

namespace {

CFxString g_applicationDirPath;
CFxString g_applicationFilePath;

// The shortest decimal text that reads back to exactly this double, without group separators.
QString ShortestReal(double value) {
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

// Without a formatter, or when it refuses the value (one that is not finite, for example), the
// full-precision text is used, so a number still gives some text.
CFxString RealText(double value, const CFxUnitsFormatter* formatter) {
    CFxString text;
    if (formatter && formatter->RealToString(text, value) == 5100)
        return text;
    return CFxString(ShortestReal(value));
}

CFxString PointText(const OdGePoint3d& point, bool is2d, const CFxUnitsFormatter* formatter) {
    CFxString text;
    if (formatter) {
        // The 2D overload is chosen so that no z is written, rather than a z of 0. The formatter's
        // text is taken whole or not at all: if it fails, all coordinates are written anew below
        // in one style.
        const int status =
            is2d ? formatter->PointToString(text, OdGePoint2d(point.x, point.y), false,
                                            CFxUnitsFormatter::kUseDrawing, CFxUnitsFormatter::kUseDrawing)
                 : formatter->PointToString(text, point, false, CFxUnitsFormatter::kUseDrawing,
                                            CFxUnitsFormatter::kUseDrawing);
        if (status == 5100)
            return text;
    }
    QString joined = ShortestReal(point.x) + QLatin1Char(',') + ShortestReal(point.y);
    if (!is2d)
        joined += QLatin1Char(',') + ShortestReal(point.z);
    return CFxString(joined);
}

CFxString IntegerText(OdInt64 value, const CFxUnitsFormatter* formatter) {
    CFxString text;
    // The formatter takes an int, so the range is tested before the cast: 3000000000 would not fit
    // and goes to QString::number instead.
    if (formatter && value >= INT32_MIN && value <= INT32_MAX &&
        formatter->IntToString(text, static_cast<int>(value)) == 5100)
        return text;
    return CFxString(QString::number(value));
}

} // namespace

void SetApplicationDirPath(const CFxString& path) {
    g_applicationDirPath = path;
}

void SetApplicationFilePath(const CFxString& path) {
    g_applicationFilePath = path;
}

CFxString CFxUtils::applicationDirPath() {
    // Qt can only tell the path once the application object exists. Before that the stored path is
    // returned even if it is empty.
    if (!g_applicationDirPath.isEmpty() || !QCoreApplication::instance())
        return g_applicationDirPath;
    return CFxString(QCoreApplication::applicationDirPath());
}

CFxString CFxUtils::applicationFilePath() {
    if (!g_applicationFilePath.isEmpty() || !QCoreApplication::instance())
        return g_applicationFilePath;
    return CFxString(QCoreApplication::applicationFilePath());
}

CFxString CFxUtils::workingDirPath() {
    return CFxString(QDir::currentPath());
}

namespace {
// A compiled shape file starts with one text line "<maker>-86 <kind> 1.0" (or 1.1) ended by CR LF
// and the end-of-text byte 0x1A; <kind> tells shape and Unicode fonts from big fonts.
QByteArray ShapeHeaderKind(const QByteArray& header) {
    // Covers both a missing end mark (-1) and one at the very start (0). Only the bytes read by
    // the caller are searched, so the mark must lie within them.
    const int end = header.indexOf("\r\n\x1a");
    if (end <= 0)
        return QByteArray();
    // Splitting keeps empty pieces, so two blanks in a row give four words and the header is
    // refused.
    const QList<QByteArray> words = header.left(end).split(' ');
    if (words.size() != 3 || !words[0].endsWith("-86") || (words[2] != "1.0" && words[2] != "1.1"))
        return QByteArray();
    return words[1].toLower();
}

bool IsTrueTypeHeader(const QByteArray& header) {
    // The explicit length is needed because the pattern starts with a zero byte; read as a C
    // string it would be empty and match every header.
    return header.startsWith(QByteArray("\x00\x01\x00\x00", 4)) || header.startsWith("true") ||
           header.startsWith("OTTO") || header.startsWith("ttcf");
}
} // namespace

int CFxUtils::ValidateFontType(int fontType, const CFxString& path) {
    QFile file(path.toQString());
    // Opening comes before the type is looked at, so an unreadable file is reported as such even
    // for an unknown type number.
    if (!FxOpenRegularFile(file, QIODevice::ReadOnly))
        return kFontUnreadable;
    const QByteArray header = file.read(64);
    bool valid = false;
    switch (fontType) {
    case 1: // shape font
    case 3: // shape file
        // The kind arrives in lower case, and an unrecognised header gives an empty kind that
        // equals none of these names.
        valid = ShapeHeaderKind(header) == "shapes" || ShapeHeaderKind(header) == "unifont";
        break;
    case 2:
        valid = IsTrueTypeHeader(header);
        break;
    case 4:
        valid = ShapeHeaderKind(header) == "bigfont";
        break;
    default:
        break;
    }
    return valid ? kFontValid : kFontOfOtherKind;
}

bool CFxUtils::IsModelModeActive(const OdDbDatabase* database) {
    if (!database)
        return false;
    // With TILEMODE on, the model tab is current and no viewport needs to be asked. Otherwise a
    // sheet is current, and the user works in the model only through one of its viewports.
    if (database->getTILEMODE())
        return true;
    CFxDatabasePtr drawing = CFxDatabase::cast(database);
    if (drawing.isNull())
        return false;
    try {
        // CVPORT 1 is the sheet itself, so only higher numbers mean an active viewport: 1 gives
        // false, 2 gives true.
        return drawing->getCVPORT() > 1;
    } catch (const OdError&) {
        return false; // a drawing whose viewport cannot be told works on its sheet
    }
}

// Despite the name no quotation marks are added; the text is either encoded for HTML or returned
// as it is.
CFxString CFxUtils::quoteString(const CFxString& text, bool escapeMarkup) {
    return escapeMarkup ? text.EncodeHTML() : text;
}

void CFxUtils::ConvertToString(CFxString& text, const OdResBuf* value, const CFxUnitsFormatter* formatter,
                               int /*format*/) {
    // Emptied first, so a null value or a kind without a case below yields an empty text instead
    // of the caller's old one.
    text = CFxString();
    if (!value)
        return;
    switch (value->kind()) {
    case OdResBuf::kString:
        text = CFxString(value->getString());
        break;
    case OdResBuf::kDouble:
        text = RealText(value->getDouble(), formatter);
        break;
    case OdResBuf::kBool:
    case OdResBuf::kInt8:
    case OdResBuf::kInt16:
    case OdResBuf::kInt32:
    case OdResBuf::kInt64:
        text = IntegerText(value->getInt64(), formatter);
        break;
    case OdResBuf::kPoint:
        // Both point types share one kind, so the restype decides whether z is written.
        text = PointText(value->getPoint3d(), value->restype() == OdResBuf::kRtPoint2d, formatter);
        break;
    case OdResBuf::kHandle:
        text = CFxString(value->getHandle().ascii());
        break;
    case OdResBuf::kObjectId:
        text = CFxString(value->getObjectId().getHandle().ascii());
        break;
    default:
        break;
    }
}

int CFxUtils::ConvertToOSMODE(int snapMode) {
    // Mode n becomes bit n - 1: 1 gives 1, 4 gives 8 and 15 gives 16384. Anything outside 1 to 15
    // gives 0, which also keeps the shift count in range.
    const int kLastMode = 15;
    return snapMode >= 1 && snapMode <= kLastMode ? 1 << (snapMode - 1) : 0;
}

int CFxUtils::ConvertAngle(double& angle, int angleUnits) {
    const double pi = 3.14159265358979323846;
    // Indexed by the angle unit, so the order must follow the unit numbers; 50 grads (unit 2)
    // become 50 * pi / 200, about 0.7854. The range test below must precede the lookup.
    const double radiansPerUnit[] = {pi / 180.0, pi / 180.0, pi / 200.0, 1.0, pi / 180.0};
    if (angleUnits < 0 || angleUnits > 4 || !std::isfinite(angle))
        return -5001;
    angle *= radiansPerUnit[angleUnits];
    return 5100;
}

double CFxUtils::getRemAngleOf(double angle, bool clockwise, double base) {
    const double turn = 2.0 * 3.14159265358979323846;
    // The difference is taken in the sense of rotation, then brought into one turn. For 30 degrees
    // and base 90, counted in degrees, counterclockwise gives -60 and so 300, while clockwise
    // gives 60.
    double result = std::fmod(clockwise ? base - angle : angle - base, turn);
    if (result < 0.0)
        result += turn;
    // A tiny negative remainder such as -1e-20 rounds to a full turn when the turn is added, so
    // that case is mapped to 0 to keep the result below one turn.
    return result >= turn ? 0.0 : result;
}

CFxString CFxUtils::getBaseString(int number) {
    // The position is the number callers pass, so new texts belong at the end: 0 is "Yes", 3 is
    // "Command failed." and 4 gives an empty text. The macro only marks the texts for translation;
    // its context must match the one used in the translate call.
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("CFxUtils", "Yes"),
        QT_TRANSLATE_NOOP("CFxUtils", "No"),
        QT_TRANSLATE_NOOP("CFxUtils", "Error"),
        QT_TRANSLATE_NOOP("CFxUtils", "Command failed."),
    };
    if (number < 0 || number >= static_cast<int>(sizeof(texts) / sizeof(texts[0])))
        return CFxString();
    return CFxString(QCoreApplication::translate("CFxUtils", texts[number]));
}

bool CFxUtils::isChineseSimplified() {
    return isChineseSimplified(QLocale::system());
}

bool CFxUtils::isChineseSimplified(const QLocale& locale) {
    switch (locale.script()) {
    case QLocale::SimplifiedHanScript:
        return true;
    case QLocale::TraditionalHanScript:
        return false;
    default:
        break;
    }
    switch (locale.country()) {
    case QLocale::Taiwan:
    case QLocale::HongKong:
    case QLocale::Macau:
        return false;
    default:
        return true;
    }
}

bool CFxUtils::IsValidBlockName(const CFxString& name) {
    if (name.isEmpty() || name.findOneOf(CFxString(InvalidNameCharacters())) >= 0)
        return false;
    // Control characters are refused as well, so a tab or line break makes the name invalid
    // wherever it stands.
    for (char16_t c : name.str())
        if (c < 0x20)
            return false;
    return true;
}

// A reference name follows the same rules as a block name, so a change to IsValidBlockName applies
// here too.
bool CFxUtils::IsValidXRefName(const CFxString& name) {
    return IsValidBlockName(name);
}
