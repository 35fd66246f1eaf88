#pragma once
// What a kind of entity needs of the chain an extension or LISP hands to entmake, checked before
// anything is made: a LINE without its two points or a CIRCLE without a radius would otherwise
// come out as a default object the caller never described. The answer is the error number the
// refusal sets (0 when the chain is whole).

#include "CFxString.h"
#include "FxKvtChains.h"
#include "kvt_resbufW.h"
#include "kvt_types.h"

#include <cmath>

// A group the kind needs is missing from the chain.
constexpr short kErrnoGroupMissing = 47;
// A group holds a value outside its range (a colour outside 0 to 256, a radius that is not
// positive).
constexpr short kErrnoGroupOutOfRange = 22;

short FxEntityChainFault(const CFxString& kind, const kvt_resbufW* chain);

// Whether the text a chain would store (its group 1, and a paragraph text's pieces in its groups
// 3 with it) is longer than a text may hold (kOdDbMaxTextLength): entmake and entmod refuse such a
// chain with ERRNO 3, as the automation bus refuses such a text.
bool FxChainTextTooLong(const kvt_resbufW* chain);

// Whether a record of the chain holds a real or a coordinate that is not finite (NaN or
// infinite): such a chain is refused with ERRNO 3 by whatever would store it (a drawing object,
// a system variable, a LISP value), as the value would come out as 0 or a shape of no size. At
// most `limit` records are looked at; a chain that loops is refused elsewhere.
template <class Record> bool FxChainHoldsNonFinite(const Record* chain, long limit = 1L << 22) {
    for (const Record* rb = chain; rb && limit > 0; rb = rb->next, --limit) {
        switch (FxRestypeValueType(rb->restype)) {
        case 5001:
        case 5004:
            if (!std::isfinite(rb->value.real))
                return true;
            break;
        case 5002:
        case 5008:
        case 5009:
            for (const double coordinate : rb->value.point)
                if (!std::isfinite(coordinate))
                    return true;
            break;
        default:
            break;
        }
    }
    return false;
}
