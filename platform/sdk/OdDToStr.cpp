#include "OdDToStr.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

OdString odDToStr(double value, char format, int precision) {
    if (std::isnan(value))
        return OdString("nan");
    if (std::isinf(value))
        return OdString(value < 0 ? "-inf" : "inf");
    precision = precision < 0 ? 0 : (precision > 17 ? 17 : precision);
    // A stream imbued with the classic locale keeps the decimal point a point.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision);
    if (format == 'f')
        out << std::fixed;
    else if (format == 'e')
        out << std::scientific;
    out << value;
    return OdString(out.str().c_str());
}
