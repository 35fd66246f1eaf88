// The main window and the active drawing's frame: show state, title and rectangle; the mouse
// position; desktop colours and the RGB values of colour indexes.

#include "TolvaneApi.h"
#include "TolvaneHelpers.h"

#include "FxWinCursor.h"
#include "FxWinWindows.h"

#include <cmath>

using namespace tolvane;

namespace {

// The value that stands for no show command.
constexpr int kNoMode = -1;

HWND MainWindow() {
    kvt_hwnd main = nullptr;
    kvt_hwnd view = nullptr;
    return kvt_gethandle(&main, &view) == kRtNorm ? static_cast<HWND>(main) : nullptr;
}

// The frame that holds the active drawing's view.
HWND DrawingFrame() {
    kvt_hwnd main = nullptr;
    kvt_hwnd view = nullptr;
    if (kvt_gethandle(&main, &view) != kRtNorm || !view)
        return nullptr;
    return GetParent(static_cast<HWND>(view));
}

void ReturnShown(HWND window, int command) {
    if (window && command != kNoMode && ShowWindow(window, command) == TRUE)
        kvt_rett();
    else
        kvt_retnil();
}

// The show command of the first argument; kNoMode without one, or with a message for a wrong type.
int ModeArgument(const char* wrongType) {
    TolvaneArgs args;
    const kvt_resbufA* mode = args.First();
    if (IsInteger(mode))
        return IntegerOf(mode);
    if (mode)
        kvt_printf("%s", wrongType);
    return kNoMode;
}

void SetTitle(HWND (*window)()) {
    TolvaneArgs args;
    const kvt_resbufA* title = args.First();
    if (!IsString(title)) {
        kvt_retnil();
        return;
    }
    HWND target = window();
    if (target && SetWindowTextA(target, title->value.string) == TRUE)
        kvt_rett();
    else
        kvt_retnil();
}

} // namespace

TOLVANE_EXPORT int QXWinMin() {
    ReturnShown(MainWindow(), SW_MINIMIZE);
    return 0;
}

TOLVANE_EXPORT int QXWinMax() {
    ReturnShown(MainWindow(), SW_SHOWMAXIMIZED);
    return 0;
}

TOLVANE_EXPORT int QXWinRestore() {
    ReturnShown(MainWindow(), SW_RESTORE);
    return 0;
}

TOLVANE_EXPORT int QXWinCtrl() {
    const int mode = ModeArgument("Error: wrong argument type calling \"(fx_WinCtrl mode)\"!");
    ReturnShown(mode == kNoMode ? nullptr : MainWindow(), mode);
    return 0;
}

TOLVANE_EXPORT int QXWinSetTitle() {
    SetTitle(MainWindow);
    return 0;
}

TOLVANE_EXPORT int QXDrwWinMin() {
    ReturnShown(DrawingFrame(), SW_MINIMIZE);
    return 0;
}

TOLVANE_EXPORT int QXDrwWinMax() {
    ReturnShown(DrawingFrame(), SW_SHOWMAXIMIZED);
    return 0;
}

TOLVANE_EXPORT int QXDrwWinRestore() {
    ReturnShown(DrawingFrame(), SW_RESTORE);
    return 0;
}

TOLVANE_EXPORT int QXDrwWinCtrl() {
    const int mode = ModeArgument("Error: wrong argument type calling \"(fx_DrwWinCtrl mode)\"!");
    ReturnShown(mode == kNoMode ? nullptr : DrawingFrame(), mode);
    return 0;
}

TOLVANE_EXPORT int QXDrwWinSetTitle() {
    SetTitle(DrawingFrame);
    return 0;
}

// Without arguments the main window's rectangle; with four numbers (reals truncated, other
// types skipped) the window is moved there first.
TOLVANE_EXPORT int WinRect() {
    TolvaneArgs args;
    HWND main = MainWindow();
    if (!main) {
        if (ErrorTextsEnabled())
            kvt_printf("\nFatal Error: Can't get window handle! ");
        kvt_retnil();
        return 0;
    }
    if (!args.First()) {
        ReturnWindowRect(main);
        return 0;
    }
    int corners[4] = {};
    int found = 0;
    for (const kvt_resbufA* rb = args.First(); rb && found < 4; rb = rb->next) {
        if (IsInteger(rb))
            corners[found++] = IntegerOf(rb);
        else if (rb->restype == kRtReal && std::isfinite(rb->value.real) &&
                 std::fabs(rb->value.real) < 2147483648.0)
            corners[found++] = int(std::trunc(rb->value.real));
    }
    if (found < 4) {
        kvt_printf("\nError: Wrong argument list calling (Fx_WinRectCoords [XLeft YUpper XRight YLow]) ");
        kvt_retnil();
        return 0;
    }
    MoveWindow(main, corners[0], corners[1], corners[2] - corners[0], corners[3] - corners[1], TRUE);
    ReturnWindowRect(main);
    return 0;
}

TOLVANE_EXPORT int GetCurrMsPos() {
    double point[3] = {0.0, 0.0, 0.0};
    if (kvt_getcurr_mousepos(point) == kRtNorm)
        kvt_retpoint(point);
    else
        kvt_retnil();
    return 0;
}

TOLVANE_EXPORT int DskColor() {
    TolvaneArgs args;
    const kvt_resbufA* item = args.First();
    if (!item) {
        kvt_printf("Error calling (fx_GetDesktopColor int:DeskItem [int:ColorIdx]): Missing argument! ");
        kvt_retnil();
        return 0;
    }
    if (!IsInteger(item)) {
        kvt_printf("\nError calling (fx_GetDesktopColor int:DeskItem [int:ColorIdx]): Wrong argument type! ");
        kvt_retnil();
        return 0;
    }
    const int kind = int16_t(IntegerOf(item) & 0xFFFF);
    if (kind < 0 || kind > 5) {
        kvt_printf("Error calling (fx_GetDesktopColor int:DeskItem [int:ColorIdx]): 1st Argument out of "
                   "range [0..5]! ");
        kvt_retnil();
        return 0;
    }
    short current = 0;
    if (kvt_getdesktopcolor(kind, &current) != kRtNorm) {
        kvt_printf("\nInternal error calling (Fx_SetDesktopColor %d)! ", kind);
        kvt_retnil();
        return 0;
    }
    if (const kvt_resbufA* color = item->next) {
        if (!IsInteger(color)) {
            kvt_printf("\nError calling (Fx_SetDesktopColor int:DeskItem [int:ColorIdx]): Wrong argument "
                       "type for 2nd argument! ");
            kvt_retnil();
            return 0;
        }
        const int wanted = int16_t(IntegerOf(color) & 0xFFFF);
        if (wanted != current && kvt_setdesktopcolor(kind, wanted) != kRtNorm) {
            kvt_printf("\nInternal error calling (Fx_SetDektopColor %d %d)! ", kind, wanted);
            kvt_retnil();
            return 0;
        }
    }
    kvt_retint(current);
    return 0;
}

TOLVANE_EXPORT int RGBColor() {
    TolvaneArgs args;
    const kvt_resbufA* index = args.First();
    if (!index || index->restype != kRtShort) {
        kvt_printf("\nError: Missing or wrong type argument (fx_SetRGBColor QDARColorIdx [(r g b)])! ");
        kvt_retnil();
        return 0;
    }
    const int color = index->value.shortValue;
    if (color < 1 || color > 255) {
        kvt_printf("\nError calling (fx_SetRGBColor ...): QDAR Color index (%d) out of range 1...255! ",
                   color);
        kvt_retnil();
        return 0;
    }
    const kvt_resbufA* rgb = index->next;
    if (!rgb) {
        int colorRef = 0;
        if (kvt_getcolorref(color, &colorRef) != kRtNorm) {
            kvt_printf("Error in (fx_SetRGBColor ...): Can't retrieve the RGB value of QDAR color %d! ",
                       color);
            kvt_retnil();
            return 0;
        }
        kvt_resbufA* list = ColorRefToList(uint32_t(colorRef));
        if (!list) {
            kvt_printf("Error in (fx_SetRGBColor ...): Can'r create result buffer list for return value! ");
            kvt_retnil();
            return 0;
        }
        ReturnListAndRelease(list);
        return 0;
    }
    if (rgb->restype != kRtPoint3d) {
        kvt_printf("\nError: Wrong 2nd argument calling (fx_SetRGBColor QDARColorIdx (red green blue))! ");
        kvt_retnil();
        return 0;
    }
    static const char* const kOutOfRange[3] = {
        "\nError in (fxSetRGBColor ...): Red value out of range (0 ... 255)! ",
        "\nError in (fxSetRGBColor ...): Green value out of range (0 ... 255)! ",
        "\nError in (fxSetRGBColor ...): Blue value out of range (0 ... 255)! "};
    uint32_t colorRef = 0;
    for (int i = 0; i < 3; ++i) {
        const double value = rgb->value.point[i];
        if (!(value >= 0.0 && value < 256.0)) {
            kvt_printf("%s", kOutOfRange[i]);
            kvt_retnil();
            return 0;
        }
        colorRef |= uint32_t(value) << (8 * i);
    }
    int result = int(0xFFFFFFFFu);
    if (kvt_setcolorref(color, int(colorRef), &result) != kRtNorm) {
        kvt_printf("\nError in (fxSetRGBColor ...): Internal Error! ");
        kvt_retnil();
        return 0;
    }
    kvt_resbufA* list = ColorRefToList(uint32_t(result));
    if (!list) {
        kvt_printf("Error in (fx_SetRGBColor ...): Can't create resultbuffer list for return value! ");
        kvt_retnil();
        return 0;
    }
    ReturnListAndRelease(list);
    return 0;
}

// Shows the wait cursor and keeps the one it replaces.
TOLVANE_EXPORT int hglasson() {
    State().savedCursor = GetCursor();
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    if (wait && SetCursor(wait))
        kvt_rett();
    else
        kvt_retnil();
    return 0;
}

// Shows the kept cursor again, the arrow when none was kept; sets no result.
TOLVANE_EXPORT int hglassoff() {
    HCURSOR saved = static_cast<HCURSOR>(State().savedCursor);
    SetCursor(saved ? saved : LoadCursorA(nullptr, IDC_ARROW));
    return 0;
}
