#pragma once
// Converters from the text a profile's settings hold for an SDK registry variable to a value of
// the variable's type. They validate nothing: a text that does not parse gives a fixed fallback
// (false, 0 or 0.0), and the variable's setter then decides whether the value is taken.

#include "CFxString.h"
#include "OdDbEnums.h"
#include "OdString.h"

// True only for exactly "ON" or "1"; no trimming, no other spelling.
bool StringToBool(const CFxString& text);
// A decimal 32-bit integer; its low 16 bits are kept (70000 gives 4464).
short StringToShort(const CFxString& text);
// A decimal real number, an exponent allowed.
double StringToDouble(const CFxString& text);
OdDb::LineWeight StringToLineWeight(const CFxString& text);
OdDb::ProxyImage StringToProxyImage(const CFxString& text);
// A decimal signed 32-bit integer taken as unsigned: -1 gives 4294967295.
unsigned long StringToUnsignedLong(const CFxString& text);
// The text itself, every character kept.
OdString StringToOdString(const CFxString& text);

// The converter of a value type, for code that is generic over the variables' types. Types
// without a converter have exists false.
template <class T> struct Converter { static constexpr bool exists = false; };
#define FX_VALUE_CONVERTER(Type, Function)                                                                   \
    template <> struct Converter<Type> {                                                                     \
        static constexpr bool exists = true;                                                                 \
        static Type convert(const CFxString& text) { return Function(text); }                                \
    };
FX_VALUE_CONVERTER(bool, StringToBool)
FX_VALUE_CONVERTER(short, StringToShort)
FX_VALUE_CONVERTER(double, StringToDouble)
FX_VALUE_CONVERTER(OdDb::LineWeight, StringToLineWeight)
FX_VALUE_CONVERTER(OdDb::ProxyImage, StringToProxyImage)
FX_VALUE_CONVERTER(unsigned long, StringToUnsignedLong)
FX_VALUE_CONVERTER(OdString, StringToOdString)
#undef FX_VALUE_CONVERTER
