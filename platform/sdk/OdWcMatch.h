#pragma once
// Wildcard matching of names and texts:
//   #  one digit            @  one letter            .  one character that is neither
//   *  any run, even empty   ?  any one character       a letter nor a digit
//   [abc], [a-z]  one of the listed characters; [~abc] one that is not listed
//   `x  the character x itself       ,  separates alternative patterns
//   ~  at the start of an alternative: anything that the rest does not match

#include "OdString.h"

bool odutWcMatch(const OdString& string, const OdString& pattern);
bool odutWcMatchNoCase(const OdString& string, const OdString& pattern);
