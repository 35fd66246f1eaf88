/*
 * Converts numeric LISP arguments, prints argument chains for diagnosis, builds result lists and
 * supports two system dialogs. ConvertNumericArg checks a buffer's type against a mask, reads the
 * number as a double and writes it back in the target type, so each conversion passes through one
 * common form. PrintArgType walks an argument chain and passes buffers of a known type to
 * PrintValue. ReturnWindowRect releases the chain it builds, while ColorRefToList leaves its chain
 * to the caller. No state is kept between calls.
 */
#include "TolvaneHelpers.h"

#include "FxWinMessages.h"
#include "FxWinShell.h"
#include "FxWinShellFolders.h"
#include "FxWinWindows.h"

#include <cmath>
#include <limits>

namespace tolvane {

namespace {

// Seven characters each, index i standing for type code 5000 + i.
const char* const kTypeNames[] = {"NONE   ", "REAL   ", "POINT  ", "SHORT  ", "ANG    ", "STR    ",
                                  "ENAME  ", "PICKS  ", "ORINT  ", "3DPOINT", "LONG   ", "RT11   ",
                                  "RT12   ", "RT13   ", "VOID   ", "RT15   ", "(      ", ")      ",
                                  ".      ", "NIL    ", "DXF0   ", "TRUE   ", "BINARY ", "FUNC   "};
// Taken from the array itself, so a name added at the end extends both the legend and the range
// check in PrintArgType.
constexpr int kTypeNameCount = int(sizeof(kTypeNames) / sizeof(kTypeNames[0]));

// Truncated toward zero into 32 bits; values beyond the range stop at its ends, NaN is 0.
int32_t Truncated(double value) {
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined. Inside them -2.7 becomes -2.
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(std::trunc(value));
}

// A real passes with either of the two low bits, but an angle needs bit 2: mask 3 takes reals,
// shorts and longs and refuses angles.
bool Accepted(int type, int mask) {
    switch (type) {
    case kRtReal:
        return (mask & 3) != 0;
    case kRtShort:
        return (mask & 1) != 0;
    case kRtLong:
        return (mask & 2) != 0;
    case kRtAngle:
        return (mask & 4) != 0;
    default:
        return false;
    }
}

// The default branch reads the real member, so the type must have passed Accepted first; only
// reals and angles then get there.
double RealOf(const kvt_resbufA* rb) {
    switch (rb->restype) {
    case kRtShort:
        return rb->value.shortValue;
    case kRtLong:
        return rb->value.longValue;
    default:
        return rb->value.real;
    }
}

// Types without a case, such as list marks and nil, print nothing here and show only the name
// PrintArgType has already written.
void PrintValue(const kvt_resbufA* rb) {
    switch (rb->restype) {
    case kRtReal:
    case kRtAngle:
    case kRtOrientation:
        kvt_printf(" Val: %lg", rb->value.real);
        break;
    case kRtPoint2d:
        kvt_printf(" Val: %lg,%lg", rb->value.point[0], rb->value.point[1]);
        break;
    case kRtPoint3d:
        kvt_printf(" Val: %lg,%lg,%lg", rb->value.point[0], rb->value.point[1], rb->value.point[2]);
        break;
    case kRtShort:
    case kRtLong:
        kvt_printf(" Val: %d", IntegerOf(rb));
        break;
    case kRtString:
        kvt_printf(" Val: \"%s\"", rb->value.string ? rb->value.string : "");
        break;
    case kRtEntityName:
    case kRtSelectionSet:
        kvt_printf(" Val: <%lX:%8lX>", static_cast<unsigned long>(rb->value.name[0]),
                   static_cast<unsigned long>(rb->value.name[1]));
        break;
    default:
        break;
    }
}

} // namespace

void ShowOutOfMemory() {
    MessageBoxA(GetFocus(), "Out of Memory", nullptr, MB_SYSTEMMODAL | MB_ICONERROR);
}

int ConvertNumericArg(kvt_resbufA* rb, int acceptMask, int targetType) {
    if (!rb)
        return kRtFailure;
    const int source = rb->restype;
    if (!Accepted(source, acceptMask))
        return -source;
    // Read before any member is written, so storing the result cannot disturb the source. A real
    // 3.9 with mask 1 and target 5003 is stored as the short 3, and 5001 is returned.
    const double value = RealOf(rb);
    switch (targetType) {
    case kRtReal:
    case kRtAngle:
        rb->value.real = value;
        break;
    case kRtShort:
        rb->value.shortValue = static_cast<short>(Truncated(value));
        break;
    case kRtLong:
        rb->value.longValue = Truncated(value);
        break;
    // Leaves before the type is changed, so an unsupported target leaves the buffer as it was.
    default:
        return -source;
    }
    rb->restype = static_cast<short>(targetType);
    return source;
}

// Each channel is one byte, lowest first: 0xFF8040 gives 64, 128, 255. The final 0 ends the
// variable argument list.
kvt_resbufA* ColorRefToList(uint32_t colorRef) {
    return kvt_buildlist(kRtShort, int(colorRef & 0xFF), kRtShort, int((colorRef >> 8) & 0xFF), kRtShort,
                         int((colorRef >> 16) & 0xFF), 0);
}

void PrintArgType(const kvt_resbufA* args) {
    for (int i = 0; i < kTypeNameCount; ++i)
        kvt_printf("%d:%s ", i, kTypeNames[i]);
    int index = 0;
    for (const kvt_resbufA* rb = args; rb; rb = rb->next, ++index) {
        const int code = rb->restype - 5000;
        // Checked before the name table is indexed. The loop header still advances the index on
        // continue, so later arguments keep their position.
        if (code < 0 || code >= kTypeNameCount) {
            kvt_printf("\nUnnown Type of arg%d (%d) ", index, code);
            continue;
        }
        kvt_printf("\nType(arg%d)=%s ", index, kTypeNames[code]);
        PrintValue(rb);
    }
}

void ReturnWindowRect(void* window) {
    RECT rect;
    if (!GetWindowRect(static_cast<HWND>(window), &rect)) {
        if (ErrorTextsEnabled())
            kvt_printf("\nError: unable to get the windows geometry! ");
        kvt_retnil();
        return;
    }
    kvt_resbufA* chain =
        kvt_buildlist(kRtListBegin, kRtReal, double(rect.left), kRtReal, double(rect.top), kRtListEnd,
                      kRtListBegin, kRtReal, double(rect.right), kRtReal, double(rect.bottom), kRtListEnd, 0);
    if (!chain) {
        if (ErrorTextsEnabled())
            kvt_printf("\nError: Can't build result list! ");
        kvt_retnil();
        return;
    }
    // The result is handed over before the chain is released, since the call has to read the
    // nodes.
    kvt_retlist(chain);
    kvt_relrb(chain);
}

int BrowseCallbackProc(HWND window, UINT message, LPARAM, LPARAM data) {
    // TRUE tells the dialog that the data is a path string and not an item list, so it must point
    // to narrow text that is still valid when the picker opens.
    if (message == BFFM_INITIALIZED)
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

} // namespace tolvane
