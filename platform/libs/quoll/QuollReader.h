// The reader of the LISP engine: turns a text into the forms it holds. It reads integers (a
// number beyond 32 bits becomes a real), reals, strings with the escapes \\ \" \n \r \t \e and
// \nnn (octal), symbols (upper-cased), 'x for (QUOTE x), lists and dotted lists such as (1 . 2),
// and skips ";" comments to the end of the line. Malformed input raises QuollError; nesting is bounded.
#pragma once

#include "QuollValue.h"

namespace quoll {
// lines, when given, receives the line (from 1) where each form begins; failedLine, when given,
// the line where the form that could not be read begins.
QuollArgs ReadForms(const std::u16string& text, std::vector<int>* lines = nullptr, int* failedLine = nullptr);
} // namespace quoll
