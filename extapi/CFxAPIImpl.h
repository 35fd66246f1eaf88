#pragma once
// The result-buffer chains the extension API hands to extensions: built from (type, value) pairs,
// allocated with the drawing SDK's allocator, so that either side may free them.

#include <cstdarg>

struct kvt_resbufW;

class CFxAPIImpl {
public:
    // Longer chains are refused: no answer of the program is that long.
    static constexpr int kMaxItems = 4096;

    // A chain from (type, value) pairs ended by the type 0: 5001 and 5004 take a double, 5003 an
    // int (its low 16 bits), 5010 an int, 5005 a UTF-16 string pointer (copied; null is an empty
    // text), 5002 and 5009 a pointer to three doubles (5002 keeps x and y), 5016 and 5017 (list
    // begin and end) nothing. Null for an empty list, an unknown type or a chain too long; nothing
    // is left allocated then.
    static kvt_resbufW* BuildListW(int type, ...);
    static kvt_resbufW* BuildListV(int type, va_list args);
    // A copy of the text for the extension side; null for null.
    static char16_t* StrDupW(const char16_t* text);
    // Frees a chain made here, with its strings.
    static void FreeListW(kvt_resbufW* chain);
};

// The mouse hook that LISP or an extension installed: none can be installed yet.
typedef int (*FxMouseHookCallback)(const kvt_resbufW* event, kvt_resbufW** result);
FxMouseHookCallback GetMouseHookCallback();
// The hook's event mask: bit 1 left, bit 2 right, bit 4 middle button.
int GetMouseHookFlags();
