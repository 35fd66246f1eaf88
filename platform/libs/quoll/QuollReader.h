// The reader of the LISP engine: turns a text into the forms it holds. It reads integers (a
// number beyond 32 bits becomes a real), reals, strings with the escapes \\ \" \n \r \t \e and
// \nnn (octal), symbols (upper-cased), 'x for (QUOTE x), lists and dotted lists such as (1 . 2),
// and skips ";" comments to the end of the line. Malformed input raises QuollError; nesting is bounded.
#pragma once

#include "QuollValue.h"

namespace quoll {
QuollArgs ReadForms(const std::u16string& text);
} // namespace quoll
