#include "CFxUnitsFormatter.h"

#include "CFxString.h"
#include "OdDbDatabase.h"

#include <QStringList>
#include <cmath>

namespace {
const int kRTNORM = 5100;
const int kRTERROR = -5001;
const int kScientific = 1;
const int kDecimal = 2;
const int kFractional = 5;
const int kMaxPrecision = 8;

QString DropTrailingZeros(QString text) {
    const int point = text.indexOf(u'.');
    if (point < 0)
        return text;
    const int exponent = text.indexOf(u'E');
    QString mantissa = exponent < 0 ? text : text.left(exponent);
    const QString tail = exponent < 0 ? QString() : text.mid(exponent);
    while (mantissa.endsWith(u'0'))
        mantissa.chop(1);
    if (mantissa.endsWith(u'.'))
        mantissa.chop(1);
    return mantissa + tail;
}
} // namespace

int CFxUnitsFormatter::DrawingUnits() const {
    return m_database ? m_database->getLUNITS() : kDecimal;
}

int CFxUnitsFormatter::DrawingPrecision() const {
    return m_database ? m_database->getLUPREC() : 4;
}

int CFxUnitsFormatter::RealToString(CFxString& text, double value, int unitsMode, int precision,
                                    int suppress) const {
    const int mode = unitsMode == kUseDrawing ? DrawingUnits() : unitsMode;
    if (!std::isfinite(value) || mode < kScientific || mode > kFractional)
        return kRTERROR;
    int decimals = precision == kUseDrawing ? DrawingPrecision() : precision;
    decimals = decimals < 0 ? 0 : (decimals > kMaxPrecision ? kMaxPrecision : decimals);
    QString formatted = QString::number(value, mode == kScientific ? 'E' : 'f', decimals);
    if (suppress != kUseDrawing && (suppress & kSuppressTrailingZeros))
        formatted = DropTrailingZeros(formatted);
    if (formatted.startsWith(u'-') && formatted.toDouble() == 0.0)
        formatted.remove(0, 1); // a value that rounds to zero has no sign
    text = CFxString(formatted);
    return kRTNORM;
}

int CFxUnitsFormatter::IntToString(CFxString& text, int value) const {
    text = CFxString(QString::number(value));
    return kRTNORM;
}

int CFxUnitsFormatter::PointToString(CFxString& text, const OdGePoint3d& point, bool, int unitsMode,
                                     int precision, char16_t separator) const {
    QStringList parts;
    for (double coordinate : {point.x, point.y, point.z}) {
        CFxString part;
        if (RealToString(part, coordinate, unitsMode, precision) != kRTNORM)
            return kRTERROR;
        parts << part.toQString();
    }
    text = CFxString(parts.join(QChar(separator)));
    return kRTNORM;
}

int CFxUnitsFormatter::PointToString(CFxString& text, const OdGePoint2d& point, bool flag, int unitsMode,
                                     int precision, char16_t separator) const {
    CFxString full;
    if (PointToString(full, OdGePoint3d(point.x, point.y, 0.0), flag, unitsMode, precision, separator) !=
        kRTNORM)
        return kRTERROR;
    QString joined = full.toQString();
    text = CFxString(joined.left(joined.lastIndexOf(QChar(separator))));
    return kRTNORM;
}

int CFxUnitsFormatter::StringToReal(double& value, const CFxString& text, bool, bool) const {
    const QString trimmed = text.toQString().trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u' '))
        return kRTERROR;
    bool ok = false;
    const double parsed = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return kRTERROR;
    value = parsed;
    return kRTNORM;
}

int CFxUnitsFormatter::StringToPoint(OdGePoint3d& point, const CFxString& text, int,
                                     const OdGePoint3d* base) const {
    QString input = text.toQString().trimmed();
    const bool relative = input.startsWith(u'@');
    if (relative)
        input.remove(0, 1);
    const QStringList parts = input.split(u',');
    if (parts.size() < 2 || parts.size() > 3)
        return kRTERROR;
    double coordinates[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < parts.size(); ++i)
        if (StringToReal(coordinates[i], CFxString(parts[i])) != kRTNORM)
            return kRTERROR;
    OdGePoint3d result(coordinates[0], coordinates[1], coordinates[2]);
    if (relative && base)
        result = OdGePoint3d(base->x + result.x, base->y + result.y, base->z + result.z);
    point = result;
    return kRTNORM;
}
