#pragma once
// What a kind of entity needs of the chain an extension or LISP hands to entmake, checked before
// anything is made: a LINE without its two points or a CIRCLE without a radius would otherwise
// come out as a default object the caller never described. The answer is the error number the
// refusal sets (0 when the chain is whole).

#include "CFxString.h"

struct kvt_resbufW;

// A group the kind needs is missing from the chain.
constexpr short kErrnoGroupMissing = 47;
// A group holds a value outside its range (a colour outside 0 to 256, a radius that is not
// positive).
constexpr short kErrnoGroupOutOfRange = 22;

short FxEntityChainFault(const CFxString& kind, const kvt_resbufW* chain);
