#pragma once
// The DCL library: dialogs described in dialog-definition (DCL) files, for extensions and LISP
// programs. A program loads a file (its definitions get an id), makes a dialog from one of its
// definitions (the dialog gets a handle), sets and reads tiles, fills lists and images, names the
// actions of tiles, starts the dialog (a modal window that runs until an action or a closing
// button ends it with a status) and unloads the file.
//
// Every function answers 5100 when it did its work and -5001 otherwise: an unknown id, handle,
// key or attribute, a file that cannot be read or holds no valid definitions, a list or image
// call outside its start and end. Nothing raises or crashes on bad input.
//
// Values: ids and handles are small positive numbers. The values marked "address" are pointers
// the caller passes as integers: where the library writes its answers (an int) and the action
// callbacks (dlg_action). Strings are UTF-16 and zero-terminated; a text buffer is followed by its
// size in characters, the terminating zero included, and receives at most size-1 characters
// (nothing when the size is below 1).
//
// Tiles: dialog, row, column, boxed_row, boxed_column, button, ok_cancel, ok_only, edit_box,
// toggle, text, list_box, popup_list, image and spacer; definitions of a file can serve as
// prototypes of others. Attributes read: key, label, value, is_default, is_cancel, width and
// height (of an image, in characters and lines), edit_width, edit_limit, list (items separated by
// "\n"), is_enabled, initial_focus (of the dialog) and color (of an image, a drawing colour number).
// A tile's value is its text (edit box, text), "0" or "1" (toggle), the index of the
// chosen item (list box, popup list; "" when none), or its label (button).
//
// Buttons end the dialog unless they have an action: the OK button ("accept") with status 1, the
// Cancel button ("cancel", or closing the window) with status 0.

#include "FxApiOperations.h"
#include "dlg_callback.h"

#include <string>

// X(function, argument count, argument types...), in the order of the extension API.
#define FX_DLG_FUNCTIONS(X)                                                                                  \
    X(dlg_new_dialogA, 4, const char16_t*, int, intptr_t, int*)                                              \
    X(dlg_new_dialogW, 4, const char16_t*, int, intptr_t, int*)                                              \
    X(dlg_load_dialog, 2, const char16_t*, intptr_t)                                                         \
    X(dlg_unload_dialog, 1, int)                                                                             \
    X(dlg_start_dialog, 2, int, intptr_t)                                                                    \
    X(dlg_done_dialog, 2, int, int)                                                                          \
    X(dlg_new_positioned_dialogA, 6, const char16_t*, int, intptr_t, int, int, int*)                         \
    X(dlg_new_positioned_dialogW, 6, const char16_t*, int, intptr_t, int, int, int*)                         \
    X(dlg_done_positioned_dialog, 4, int, int, intptr_t, intptr_t)                                           \
    X(dlg_term_dialog, 0)                                                                                    \
    X(dlg_start_list, 4, int, const char16_t*, int, int)                                                     \
    X(dlg_add_list, 1, const char16_t*)                                                                      \
    X(dlg_get_list_string, 5, int, const char16_t*, char16_t*, int, int)                                     \
    X(dlg_end_list, 0)                                                                                       \
    X(dlg_get_attr, 5, int, const char16_t*, const char16_t*, char16_t*, int)                                \
    X(dlg_get_attr_string, 4, int, const char16_t*, char16_t*, int)                                          \
    X(dlg_get_tile, 4, int, const char16_t*, char16_t*, int)                                                 \
    X(dlg_set_tile, 3, int, const char16_t*, const char16_t*)                                                \
    X(dlg_action_tileA, 3, int, const char16_t*, intptr_t)                                                   \
    X(dlg_action_tileW, 3, int, const char16_t*, intptr_t)                                                   \
    X(dlg_mode_tile, 3, int, const char16_t*, int)                                                           \
    X(dlg_dimensions_tile, 4, int, const char16_t*, intptr_t, intptr_t)                                      \
    X(dlg_start_image, 2, int, const char16_t*)                                                              \
    X(dlg_fill_image, 5, int, int, int, int, int)                                                            \
    X(dlg_slide_image, 5, int, int, int, int, const char16_t*)                                               \
    X(dlg_vector_image, 5, int, int, int, int, int)                                                          \
    X(dlg_end_image, 0)                                                                                      \
    X(dlg_client_data_tileA, 3, int, const char16_t*, intptr_t)                                              \
    X(dlg_client_data_tileW, 3, int, const char16_t*, intptr_t)                                              \
    X(dlg_get_tile_key, 3, int, char16_t*, int)

#define FX_DLG_DECLARE(name, n, ...) int name(FX_API_PARAMS_##n(__VA_ARGS__));
FX_DLG_FUNCTIONS(FX_DLG_DECLARE)
#undef FX_DLG_DECLARE

// What each function does, beyond the rules above:
// - dlg_load_dialog(file, address of the id): reads the file as named (relative to the working
//   folder), else as the file finder finds it.
// - dlg_unload_dialog(id): forgets the file's definitions; dialogs made from it stay usable.
// - dlg_new_dialogA/W(name, id, default action or 0, handle output): a dialog from the
//   definition; the default action serves tiles without an action of their own. With the A entry
//   the dialog's actions get ANSI packets, with the W entry wide ones.
// - dlg_new_positioned_dialogA/W(name, id, action, x, y, handle output): the same, placed at x, y
//   on the screen (-1, -1: centred over the active window).
// - dlg_start_dialog(handle, address of the status): runs the dialog until it is done; the status
//   given to dlg_done_dialog is written to the address. The dialog is gone afterwards.
// - dlg_done_dialog(handle, status): ends a running dialog with the status.
// - dlg_done_positioned_dialog(handle, status, address of x, address of y): the same, writing the
//   dialog's screen position.
// - dlg_term_dialog(): ends every running dialog with status 0 and forgets every dialog.
// - dlg_start_list(handle, key, operation, index): begins filling the list of a list box or
//   popup list: operation 1 changes the item at the index, 2 appends, 3 replaces the list.
//   dlg_add_list(item) adds an item; dlg_end_list() puts the items in.
// - dlg_get_list_string(handle, key, buffer, size, index): the item at the index.
// - dlg_get_attr(handle, key, attribute, buffer, size): the attribute as the file gave it.
// - dlg_get_attr_string(tile, attribute, buffer, size) and dlg_get_tile_key(tile, buffer, size):
//   the same by the tile number an action's packet carries, and that tile's key.
// - dlg_mode_tile(handle, key, mode): 0 enables, 1 disables, 2 gives the focus, 3 selects the
//   text of an edit box, 4 inverts an image.
// - dlg_dimensions_tile(handle, key, address of width, address of height): the tile's size in
//   pixels (an image's drawing area).
// - dlg_start_image(handle, key), dlg_fill_image(x, y, w, h, colour), dlg_vector_image(x1, y1,
//   x2, y2, colour), dlg_end_image(): draws into an image tile in drawing colours (0-255);
//   dlg_slide_image fails: slide files are not read.
// - dlg_client_data_tileA/W(handle, key, data): a value the tile's packets carry.

// Where dlg_load_dialog looks for a file it cannot find as named: the full path, or empty. The
// program installs its support-file search; without one only the name as given is tried.
typedef std::u16string (*FxDclFileFinder)(const std::u16string& name);
void dlg_set_file_finder(FxDclFileFinder finder);

// Where dlg_load_dialog tells why a file was not loaded, in a line that names the file. The program
// installs its command-line output; without one nothing is told.
typedef void (*FxDclMessagePrinter)(const std::u16string& text);
void dlg_set_message_printer(FxDclMessagePrinter printer);
