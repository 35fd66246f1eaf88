// LISP values and the extension API's wide result-buffer chains, both ways. Integers become 5003
// when they fit 16 bits, else 5010; reals 5001; strings 5005; lists of three numbers 5009
// points; other lists 5016 ... 5017, a dotted list with 5018 before its last value; nil 5019; T
// 5021; the value (princ) returns 5014; entity and selection-set names 5006 and 5007. Read back,
// 5004 angles are reals and 5002 points lists of two numbers. Chains are made with the host's
// extension-API object, so that the host and extensions can release them.
#pragma once

#include "QuollValue.h"

class CFxAPI;
struct kvt_resbufW;

namespace quoll {
// The values as one chain, in order; null for no values. Raises QuollError for a value that has
// no form in a chain (a symbol or a function) or when the host cannot make a record.
kvt_resbufW* ToChain(CFxAPI& api, const QuollArgs& values);
// The values a chain holds, in order. Raises QuollError for a record of another type, an
// unbalanced list, or a chain beyond the bounds of lists, strings and nesting.
QuollArgs FromChain(const kvt_resbufW* chain);
// A chain as one value: its only value, nil for none, the list of them for several.
QuollPtr ValueOfChain(const kvt_resbufW* chain);
} // namespace quoll
