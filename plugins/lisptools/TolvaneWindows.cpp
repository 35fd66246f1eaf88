// The main window and the active drawing's frame: show state, title and rectangle; the mouse
// position and the cursors; desktop colours and the RGB values of colour indexes; a command text sent
// to the main window; text put on the clipboard.

#include "TolvaneApi.h"
#include "TolvaneHelpers.h"

#include "FxGlobalMemory.h"
#include "FxWinClipboard.h"
#include "FxWinCursor.h"
#include "FxWinMessages.h"
#include "FxWinShell.h"
#include "FxWinWindows.h"

#include <cmath>
#include <cstring>
#include <string>

using namespace tolvane;

namespace {

// The value that stands for no show command.
constexpr int kNoMode = -1;

// The clipboard text: its buffer size, and the total (each string with its CR LF) it stays below.
constexpr size_t kClipboardBufferSize = 65536;
constexpr size_t kClipboardTextLimit = 65535;

// The drawing cursor of a drawing, as the host reads and sets it.
#pragma pack(push, 1)
struct CursorRecord {
    int16_t mode;
    double point1[3];
    double point2[3];
};
#pragma pack(pop)
static_assert(sizeof(CursorRecord) == 50, "the cursor record is 50 bytes, packed");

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

// Sends the text to the main window as WM_COPYDATA: the program runs it as a command string on the
// active document. Sets no result.
TOLVANE_EXPORT int SendMsg2QDAR() {
    TolvaneArgs args;
    const kvt_resbufA* message = args.First();
    if (!IsString(message)) {
        kvt_printf("\nWrong argument in calling (fx_SendMsg2QDAR STR:Msg)! ");
        kvt_retnil();
        return 0;
    }
    HWND main = MainWindow();
    COPYDATASTRUCT record;
    record.dwData = 1;
    record.cbData = DWORD(std::strlen(message->value.string) + 1);
    record.lpData = message->value.string;
    SendMessageA(main, WM_COPYDATA, reinterpret_cast<WPARAM>(main), reinterpret_cast<LPARAM>(&record));
    return 0;
}

namespace {

// The strings of a list argument, each followed by CR LF, until the first item that is not a string;
// stops, with the truncation box, before the string that would reach the limit.
std::string ClipboardText(const kvt_resbufA* first) {
    std::string text;
    if (!first || first->restype != kRtListBegin)
        return text;
    for (const kvt_resbufA* rb = first->next; IsString(rb); rb = rb->next) {
        const size_t length = std::strlen(rb->value.string);
        if (text.size() + length + 2 >= kClipboardTextLimit) {
            kvt_alert("Error: To much text for copying via clipboard (fx_copyclip ...) -> Truncated!");
            break;
        }
        text.append(rb->value.string, length).append("\r\n");
    }
    return text;
}

// Puts the text on the clipboard on behalf of the window; false when no memory block can be had.
bool CopyToClipboard(HWND owner, const std::string& text) {
    HGLOBAL block = GlobalAlloc(GHND, kClipboardBufferSize);
    char* memory = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!memory) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(memory, text.data(), text.size());
    GlobalUnlock(block);
    bool handedOver = false;
    if (OpenClipboard(owner)) {
        EmptyClipboard();
        handedOver = SetClipboardData(CF_TEXT, block) != nullptr;
        CloseClipboard();
    }
    if (!handedOver)
        GlobalFree(block);
    return true;
}

} // namespace

// Copies a list of strings to the clipboard as lines of text. Its messages are boxes.
TOLVANE_EXPORT int copyclip() {
    TolvaneArgs args;
    if (!args.First()) {
        kvt_alert("Error: Missing parameters calling (fx_copyclip StrList)!");
        kvt_retnil();
        return kRtError;
    }
    const std::string text = ClipboardText(args.First());
    args.Release();
    if (text.empty()) {
        kvt_alert("Warning: No data copied by (fx_copyclip ...)!");
        kvt_retnil();
        return kRtError;
    }
    HWND owner = MainWindow();
    if (!owner) {
        kvt_alert("Error in (fx_copyclip ...): Unable to get the window handle!");
        kvt_retnil();
        return 0;
    }
    if (!CopyToClipboard(owner, text)) {
        ShowOutOfMemory();
        kvt_retnil();
        return 0;
    }
    MessageBeep(0);
    return kRtNorm;
}

namespace {

// Sets x and y of the record's point from a point argument, z too from a 3D point; false for an
// argument that is not a point.
bool TakePoint(const kvt_resbufA* rb, double* point) {
    if (!IsPoint(rb))
        return false;
    point[0] = rb->value.point[0];
    point[1] = rb->value.point[1];
    if (rb->restype == kRtPoint3d)
        point[2] = rb->value.point[2];
    return true;
}

// The active drawing's number, from ACTDB; false when it cannot be read.
bool ActiveDrawingNumber(int& number) {
    kvt_resbufA value{};
    value.restype = kRtShort;
    if (kvt_getvar("ACTDB", &value) != kRtNorm || !IsInteger(&value))
        return false;
    number = IntegerOf(&value);
    return true;
}

} // namespace

// Sets the drawing cursor of the active drawing: its mode and up to two default points, the rest of
// the record as the host gives it.
TOLVANE_EXPORT int QxSetCursor() {
    TolvaneArgs args;
    const kvt_resbufA* mode = args.First();
    if (!mode) {
        kvt_retnil();
        return 0;
    }
    if (!IsInteger(mode)) {
        kvt_printf("Error: wrong argument type calling \"(fx_SetCursor mode [DefPt1 [DefPt2]])\"!");
        kvt_retnil();
        return 0;
    }
    int drawing = 0;
    CursorRecord record{};
    // The record goes by pointer, pointer-sized here where it was 32 bits wide.
    if (!ActiveDrawingNumber(drawing) || kvt_getcursor(drawing, &record) != kRtNorm) {
        kvt_retnil();
        return 0;
    }
    record.mode = int16_t(IntegerOf(mode) & 0xFFFF);
    if (TakePoint(mode->next, record.point1))
        TakePoint(mode->next->next, record.point2);
    args.Release();
    // The record goes by value as thirteen 32-bit words, the last two bytes zero.
    int words[13] = {};
    std::memcpy(words, &record, sizeof(record));
    const int status = kvt_setcursor(drawing, words[0], words[1], words[2], words[3], words[4], words[5],
                                     words[6], words[7], words[8], words[9], words[10], words[11], words[12]);
    if (status == kRtNorm)
        kvt_rett();
    else
        kvt_retnil();
    return 0;
}
