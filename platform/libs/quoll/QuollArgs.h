// The argument checks the built-in functions of the LISP engine share.
#pragma once

#include "QuollValue.h"

#include <cstddef>

class QuollEngine;

namespace quoll {
// Raises QuollError for fewer than `least` or more than `most` arguments.
void Arity(const QuollArgs& args, std::size_t least, std::size_t most);
// Raises the error of a value that fails the named type check ("lentityp", "numberp", ...).
[[noreturn]] void BadArgument(QuollEngine& engine, const char* check, const QuollPtr& value);
// A list of two or three numbers is a point.
bool IsPoint(const QuollPtr& value);
} // namespace quoll
