#pragma once
// A double as text in the C locale, whatever the process's locale.

#include "OdString.h"

// format is 'f' (fixed point), 'e' (exponent) or 'g' (the shorter of the two); precision is the
// number of decimals ('f', 'e') or of significant digits ('g'), clamped to 0..17. Any other format
// counts as 'g'. Infinities and NaN give "inf", "-inf" and "nan".
OdString odDToStr(double value, char format, int precision);
