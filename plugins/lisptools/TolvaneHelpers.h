// Helpers that several families of the plug-in's functions share.
#pragma once

#include "TolvaneApi.h"

#include "FxWinTypes.h"

#include <cstdint>

namespace tolvane {

// The system's out-of-memory box, owned by the window with the focus.
void ShowOutOfMemory();

// Accept-mask bits of ConvertNumericArg: bit 0 takes reals and shorts, bit 1 reals and longs, bit 2
// angles.
// Converts the numeric buffer in place to the target type (5001/5004 keep the real, 5003 and 5010
// take it truncated toward zero). Returns the type the buffer had before, or minus it when the type
// is not accepted or the target is none of these; -5000 for a null buffer.
int ConvertNumericArg(kvt_resbufA* rb, int acceptMask, int targetType);

// The chain of three shorts (red green blue) of a COLORREF (red in bits 0-7); null when it cannot be
// built.
kvt_resbufA* ColorRefToList(uint32_t colorRef);

// Prints a legend of the type names, then the type and value of each argument.
void PrintArgType(const kvt_resbufA* args);

// Hands ((left top) (right bottom)) of the window's frame to LISP as reals; nil, with a message when
// error texts are enabled, when the frame cannot be read or the list cannot be built.
void ReturnWindowRect(void* window);

// Folder-picker callback: once the picker is up, it opens it on the folder given as the data.
int BrowseCallbackProc(HWND window, UINT message, LPARAM lParam, LPARAM data);

} // namespace tolvane
