// Drawing-related requests passed to the extension API: (Fx_Input), the drag mode, the status-bar
// progress bar, (Fx_GetBoundingBox), (Fx_Set3DView) and the polyline and spline conversions.

#include "TolvaneApi.h"
#include "TolvaneHelpers.h"

#include <cmath>
#include <cstring>

using namespace tolvane;

namespace {

constexpr int kAcceptAnyNumber = 15;

bool IsEntityName(const kvt_resbufA* rb) {
    return rb && rb->restype == kRtEntityName;
}

// A 2D or 3D point into the point buffer: x and y, and z of a 3D point (a 2D one gives z 0).
void CopyPoint(const kvt_resbufA* from, kvt_resbufA* to) {
    to->value.point[0] = from->value.point[0];
    to->value.point[1] = from->value.point[1];
    to->value.point[2] = from->restype == kRtPoint3d ? from->value.point[2] : 0.0;
}

// Checks the arguments of a curve conversion, printing the first message that applies; the entity
// name on success.
struct CurveArguments {
    // Printed when there are no arguments at all, and also for a wrong first argument when the
    // conversion takes nothing but the entity.
    const char* none;
    bool wantsInteger;
    // Set this only together with wantsInteger: the check returns before it reaches the real
    // otherwise, while RunCurveConversion would still read a third argument.
    bool wantsReal;
};

bool CheckCurveArguments(const kvt_resbufA* args, const CurveArguments& expected) {
    if (!args) {
        kvt_printf("%s", expected.none);
        return false;
    }
    if (!IsEntityName(args)) {
        kvt_printf("%s",
                   expected.wantsInteger ? "The first parameter is not an entity name.\n" : expected.none);
        return false;
    }
    if (!expected.wantsInteger)
        return true;
    const kvt_resbufA* integer = args->next;
    if (!integer) {
        kvt_printf("The second parameter is missing.");
        return false;
    }
    // A long is refused too, because RunCurveConversion reads the value as a short without looking
    // at the type again.
    if (integer->restype != kRtShort) {
        kvt_printf("The second parameter is not an integer.\n");
        return false;
    }
    if (!expected.wantsReal)
        return true;
    const kvt_resbufA* real = integer->next;
    if (!real) {
        kvt_printf("The third parameter is missing.");
        return false;
    }
    if (real->restype != kRtReal) {
        kvt_printf("The third parameter is not a real value.\n");
        return false;
    }
    return true;
}

// Only kRtError (-5001) gives nil; any other status gives T.
void ReturnConversion(int status) {
    if (status == kRtError)
        kvt_retnil();
    else
        kvt_rett();
}

// Checks a curve conversion's arguments, releases them and runs the conversion on the named entity
// with the step and tension given (0 where the conversion takes none); T unless it failed.
template <class Convert> void RunCurveConversion(const CurveArguments& expected, Convert convert) {
    TolvaneArgs args;
    if (!CheckCurveArguments(args.First(), expected)) {
        kvt_retnil();
        return;
    }
    kvt_name name;
    const kvt_resbufA* first = args.First();
    // The name is copied out of the chain, as are step and tension below, because the chain is
    // released before the conversion runs and a pointer into it would dangle.
    std::memcpy(name, first->value.name, sizeof(name));
    const int step = expected.wantsInteger ? first->next->value.shortValue : 0;
    const double tension = expected.wantsReal ? first->next->next->value.real : 0.0;
    args.Release();
    ReturnConversion(convert(name, step, tension));
}

} // namespace

// Sets no result when the prompt or the mode is missing.
TOLVANE_EXPORT int FxInput() {
    TolvaneArgs args;
    const kvt_resbufA* prompt = args.First();
    if (!IsString(prompt) || !prompt->next) {
        kvt_printf("\nError calling (Fx_input Str:Prompt Int:Mode)");
        return 0;
    }
    const kvt_resbufA* modeArg = prompt->next;
    int mode = 0;
    // Converting a real that does not fit an int is undefined in C++, so NaN, infinities and
    // magnitudes from 2^31 up are kept out and end in the error branch. The fraction is dropped
    // toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (modeArg->restype == kRtReal && std::isfinite(modeArg->value.real) &&
        std::fabs(modeArg->value.real) < 2147483648.0)
        mode = int(std::trunc(modeArg->value.real));
    else if (IsInteger(modeArg))
        mode = IntegerOf(modeArg);
    else {
        kvt_printf("\nError calling (Fx_input Str:Prompt Int:Mode)");
        kvt_retnil();
        return 0;
    }
    // The prompt points into the argument chain, so the chain can be released only after this
    // call.
    kvt_resbufA* answer = kvt_input(prompt->value.string, mode);
    args.Release();
    ReturnListAndRelease(answer);
    return 0;
}

// Starts a drag mode with up to two points, or ends it when the mode is 0 or missing. The result
// is the mode that is now on, 0 after ending it, or -1 when the host refuses to start.
TOLVANE_EXPORT int InitDrag() {
    TolvaneArgs args;
    const kvt_resbufA* modeArg = args.First();
    if (modeArg && !IsInteger(modeArg)) {
        kvt_printf("\nError calling (Fx_InitDragMode int:mode [point:p1 [point:p2]): invalid 1st argument! ");
        kvt_retnil();
        return 0;
    }
    const int mode = modeArg ? IntegerOf(modeArg) : 0;
    if (mode == 0) {
        kvt_exit_dragmode();
        State().dragModeFlags &= ~1;
        kvt_retint(0);
        return 0;
    }
    const double origin[3] = {0.0, 0.0, 0.0};
    // Both points start at the origin, so a point that the caller leaves out is passed as 0,0,0
    // and the host gets two 3D points in every case.
    kvt_resbufA* points = kvt_buildlist(kRtPoint3d, origin, kRtPoint3d, origin, 0);
    if (!points || !points->next) {
        if (points)
            kvt_relrb(points);
        kvt_retnil();
        return 0;
    }
    const char* const messages[2] = {
        "\nError calling (Zvk_InitDragMode int:mode [point:p1 [point:p2]]): invalid 2nd argumant! ",
        "\nError calling (Zvk_InitDragMode int:mode [point:p1 [point:p2]]): invalid 3rd argumant! "};
    kvt_resbufA* target = points;
    const kvt_resbufA* given = modeArg->next;
    // Both chains advance together, and the limit of two keeps target inside the two buffers built
    // above; further arguments are ignored. With one 2D point (3 4) given, the first buffer
    // becomes 3,4,0 and the second stays 0,0,0.
    for (int i = 0; i < 2 && given; ++i, given = given->next, target = target->next) {
        if (!IsPoint(given)) {
            kvt_printf("%s", messages[i]);
            // This chain belongs to the function, not to args, so each way out from here on has to
            // release it.
            kvt_relrb(points);
            kvt_retnil();
            return 0;
        }
        CopyPoint(given, target);
    }
    // Mode and points are copies by now, so nothing below reads the arguments.
    args.Release();
    if (kvt_init_dragmode(mode, points) == kRtNorm) {
        // kvt_app_exit reads this bit to decide whether a drag mode must be ended at unload, so it
        // has to follow each start and end.
        State().dragModeFlags |= 1;
        kvt_retint(mode);
    } else {
        // A refused start also ends a drag mode left from an earlier call, which keeps the cleared
        // bit true.
        kvt_exit_dragmode();
        State().dragModeFlags &= ~1;
        kvt_retint(-1);
    }
    kvt_relrb(points);
    return 0;
}

// Calls the host whatever the state bit says, so it also ends a drag mode that the bit does not
// record.
TOLVANE_EXPORT int ExitDrag() {
    kvt_exit_dragmode();
    State().dragModeFlags &= ~1;
    kvt_retnil();
    return 0;
}

TOLVANE_EXPORT int ActProgrBar() {
    TolvaneArgs args;
    const kvt_resbufA* message = args.First();
    if (message && !IsString(message)) {
        kvt_printf("\nError: wrong argument type calling (Fx_ActProgrBar [MsgStr])! ");
        kvt_retnil();
        return 0;
    }
    // The argument is optional: without a message the bar gets an empty text.
    if (kvt_activate_progress_bar(message ? message->value.string : "") == kRtNorm)
        kvt_rett();
    else
        kvt_retnil();
    return 0;
}

TOLVANE_EXPORT int SetProgrBar() {
    TolvaneArgs args;
    kvt_resbufA* value = args.First();
    // The conversion works in the argument's own buffer, from which the short is read below. A
    // missing argument arrives here as null and must give a negative result, since value is
    // dereferenced after this check.
    if (ConvertNumericArg(value, kAcceptAnyNumber, kRtShort) < 0) {
        kvt_printf("\nError: missing or wrong argument calling (Fx_SetProgrBar Val:Int|Real) ");
        kvt_retnil();
        return 0;
    }
    if (kvt_set_progress_state(value->value.shortValue) == kRtNorm)
        kvt_rett();
    else
        kvt_retnil();
    return 0;
}

// Sets no result.
TOLVANE_EXPORT int DelProgrBar() {
    kvt_hide_progress_bar();
    return 0;
}

TOLVANE_EXPORT int BoundBox() {
    TolvaneArgs args;
    const kvt_resbufA* named = args.First();
    if (named && named->restype != kRtEntityName && named->restype != kRtSelectionSet) {
        kvt_printf("Error: Wrong argument type calling \"(fx_getboundbox [selset|entity])\"!");
        kvt_retnil();
        return 0;
    }
    double minimum[3] = {0.0, 0.0, 0.0};
    double maximum[3] = {0.0, 0.0, 0.0};
    // An entity name and a selection set are both read through value.name, which is why the type
    // check above admits just these two. Without an argument the host gets a null name.
    if (kvt_boundingbox(named ? named->value.name : nullptr, minimum, maximum) != kRtNorm) {
        if (ErrorTextsEnabled())
            kvt_printf(" Warning: could not obtain the bounding box! ");
        kvt_retnil();
        return 0;
    }
    // The result is a list of two 3D points, the minimum corner first.
    ReturnListAndRelease(kvt_buildlist(kRtPoint3d, minimum, kRtPoint3d, maximum, 0));
    return 0;
}

// Exactly: two shorts, three 3D points and a real.
TOLVANE_EXPORT int Set3DView() {
    TolvaneArgs args;
    // Types must match exactly: a long in place of a short, or a 2D point in place of a 3D one, is
    // refused. This lets the call below read the values without further checks.
    const short expected[] = {kRtShort, kRtShort, kRtPoint3d, kRtPoint3d, kRtPoint3d, kRtReal};
    const kvt_resbufA* given[6] = {};
    const kvt_resbufA* rb = args.First();
    bool valid = true;
    // After six matches rb stands on whatever follows the real, so a non-null rb below means a
    // seventh argument. After a break, valid alone decides.
    for (int i = 0; i < 6; ++i, rb = rb->next) {
        if (!rb || rb->restype != expected[i]) {
            valid = false;
            break;
        }
        given[i] = rb;
    }
    if (!valid || rb) {
        kvt_printf("\nError: Invalid arguments calling (Fx_Set3DView DrwDBNo VpNo ZDir XDir Centr Hight)! ");
        kvt_retnil();
        return 0;
    }
    const int status =
        kvt_set3dview(given[0]->value.shortValue, given[1]->value.shortValue, given[2]->value.point,
                      given[3]->value.point, given[4]->value.point, given[5]->value.real);
    if (status == kRtNorm)
        kvt_rett();
    else
        kvt_retnil();
    return 0;
}

// The braces fill CurveArguments in order: the message, then whether an integer and a real are
// required. The lambda leaves its last parameter unnamed because this conversion takes no tension
// and would get 0.0.
TOLVANE_EXPORT int HVQ_poly2bspline() {
    RunCurveConversion({"Two parameters required.\n", true, false},
                       [](kvt_name name, int segments, double) { return kvt_poly2bspline(name, segments); });
    return 0;
}

// Only the entity name is checked and used; further arguments are ignored.
TOLVANE_EXPORT int HVQ_bspline2poly() {
    RunCurveConversion({"Entity name missing.\n", false, false},
                       [](kvt_name name, int, double) { return kvt_bspline2poly(name); });
    return 0;
}

// The one conversion here that needs all three arguments: an entity followed by 8 and 0.5 runs
// with step 8 and tension 0.5. An integer in third place is refused, so a tension of one must be
// written 1.0.
TOLVANE_EXPORT int HVQ_poly2catrom2d() {
    RunCurveConversion(
        {"Three parameters required.\n", true, true},
        [](kvt_name name, int step, double tension) { return kvt_poly2catrom_2d(name, step, tension); });
    return 0;
}

// As no integer is wanted, a first argument of the wrong type prints the same message as a missing
// one.
TOLVANE_EXPORT int HVQ_catrom2poly2d() {
    RunCurveConversion({"Entity name missing.\n", false, false},
                       [](kvt_name name, int, double) { return kvt_catrom2poly_2d(name); });
    return 0;
}
