/*
 * Each table applies a caller's macro X to its rows, so one row can yield both the declaration and
 * the definition of an operation. A row's count must equal the number of its types, because token
 * pasting picks the helper macros by it. An 8-bit operation takes one of two routes: the entry
 * tables name a target of their own, while the twin tables name a wide operation, whose row in a
 * forward table leads on to the library or the object. Wide operations that fill a text buffer,
 * such as GetTileW, have no 8-bit row here.
 */
#pragma once
// The dialog operations of the extension-API object as tables: which operation goes to which
// function of the DCL library or to which operation of the extension-dialogs object, with the
// operation's arguments. The wrapper's declarations and definitions are expanded from them.

#include "FxApiOperations.h"

// Wide operations of the DCL bridge that call one library function and add nothing:
// X(operation, library function, argument count, argument types...).
#define FX_DCL_FORWARDS(X)                                                                                   \
    X(LoadDialogW, dlg_load_dialog, 2, const char16_t*, intptr_t)                                            \
    X(UnloadDialog, dlg_unload_dialog, 1, int)                                                               \
    X(DoneDialog, dlg_done_dialog, 2, int, int)                                                              \
    X(DonePositionedDialog, dlg_done_positioned_dialog, 4, int, int, intptr_t, intptr_t)                     \
    X(StartListW, dlg_start_list, 4, int, const char16_t*, int, int)                                         \
    X(AddListW, dlg_add_list, 1, const char16_t*)                                                            \
    X(GetListStringW, dlg_get_list_string, 5, int, const char16_t*, char16_t*, int, int)                     \
    X(EndList, dlg_end_list, 0)                                                                              \
    X(GetAttrW, dlg_get_attr, 5, int, const char16_t*, const char16_t*, char16_t*, int)                      \
    X(GetAttrStringW, dlg_get_attr_string, 4, int, const char16_t*, char16_t*, int)                          \
    X(GetTileW, dlg_get_tile, 4, int, const char16_t*, char16_t*, int)                                       \
    X(SetTileW, dlg_set_tile, 3, int, const char16_t*, const char16_t*)                                      \
    X(ActionTileW, dlg_action_tileW, 3, int, const char16_t*, intptr_t)                                      \
    X(ModeTileW, dlg_mode_tile, 3, int, const char16_t*, int)                                                \
    X(DimensionsTileW, dlg_dimensions_tile, 4, int, const char16_t*, intptr_t, intptr_t)                     \
    X(StartImageW, dlg_start_image, 2, int, const char16_t*)                                                 \
    X(FillImage, dlg_fill_image, 5, int, int, int, int, int)                                                 \
    X(SlideImageW, dlg_slide_image, 5, int, int, int, int, const char16_t*)                                  \
    X(VectorImage, dlg_vector_image, 5, int, int, int, int, int)                                             \
    X(EndImage, dlg_end_image, 0)                                                                            \
    X(ClientDataTileW, dlg_client_data_tileW, 3, int, const char16_t*, intptr_t)                             \
    X(GetTileKeyW, dlg_get_tile_key, 3, int, char16_t*, int)

// ANSI twins of the bridge with an entry point of their own: X(operation, library function,
// argument count, argument types...).
#define FX_DCL_ANSI_ENTRIES(X)                                                                               \
    X(ActionTileA, dlg_action_tileA, 3, int, const char*, intptr_t)                                          \
    X(ClientDataTileA, dlg_client_data_tileA, 3, int, const char*, intptr_t)

// ANSI twins of the bridge that convert their strings and run the wide operation:
// X(operation, wide operation, argument count, argument types...).
#define FX_DCL_ANSI_TWINS(X)                                                                                 \
    X(LoadDialogA, LoadDialogW, 2, const char*, intptr_t)                                                    \
    X(StartListA, StartListW, 4, int, const char*, int, int)                                                 \
    X(AddListA, AddListW, 1, const char*)                                                                    \
    X(SetTileA, SetTileW, 3, int, const char*, const char*)                                                  \
    X(ModeTileA, ModeTileW, 3, int, const char*, int)                                                        \
    X(DimensionsTileA, DimensionsTileW, 4, int, const char*, intptr_t, intptr_t)                             \
    X(StartImageA, StartImageW, 2, int, const char*)                                                         \
    X(SlideImageA, SlideImageW, 5, int, int, int, int, const char*)

// Operations forwarded unchanged to the extension-dialogs object: X(operation, object operation,
// argument count, argument types...).
#define FX_KVT_DIALOGS_FORWARDS(X)                                                                           \
    X(DialogsOpFiveW, OpFive, 2, const char16_t*, int)                                                       \
    X(DialogsOpSix, OpSix, 1, int)                                                                           \
    X(DialogsOpEightW, OpEight, 4, const char16_t*, int, int, int)                                           \
    X(DialogsOpTenW, OpTen, 6, const char16_t*, int, int, int, int, int)                                     \
    X(DialogsOpEleven, OpEleven, 3, int, int, int)                                                           \
    X(DialogsOpTwelve, OpTwelve, 2, int, int)                                                                \
    X(DialogsOpThirteen, OpThirteen, 4, int, int, int, int)                                                  \
    X(DialogsOpFourteen, OpFourteen, 0)                                                                      \
    X(DialogsOpSixteenW, OpSixteen, 3, int, const char16_t*, int)                                            \
    X(DialogsOpSeventeenW, OpSeventeen, 3, int, const char16_t*, const char16_t*)                            \
    X(DialogsOpEighteenW, OpEighteen, 4, int, const char16_t*, char16_t*, int)                               \
    X(DialogsOpNineteenW, OpNineteen, 3, int, const char16_t*, int)                                          \
    X(DialogsOpTwentyW, OpTwenty, 3, int, const char16_t*, int)                                              \
    X(DialogsOpTwentyOneW, OpTwentyOne, 4, int, const char16_t*, int, int)                                   \
    X(DialogsOpTwentyTwoW, OpTwentyTwo, 3, int, const char16_t*, int)                                        \
    X(DialogsOpTwentyThreeW, OpTwentyThree, 4, int, const char16_t*, int, int)                               \
    X(DialogsOpTwentyFourW, OpTwentyFour, 1, const char16_t*)                                                \
    X(DialogsOpTwentyFiveW, OpTwentyFive, 3, int, char16_t*, int)                                            \
    X(DialogsOpTwentySix, OpTwentySix, 0)                                                                    \
    X(DialogsOpTwentySevenW, OpTwentySeven, 3, int, const char16_t*, const char16_t*)                        \
    X(DialogsOpTwentyEightW, OpTwentyEight, 3, int, const char16_t*, const char16_t*)                        \
    X(DialogsOpTwentyNineW, OpTwentyNine, 7, int, const char16_t*, int, int, int, int, int)                  \
    X(DialogsOpThirtyW, OpThirty, 7, int, const char16_t*, int, int, int, int, int)                          \
    X(DialogsOpThirtyOneW, OpThirtyOne, 2, int, const char16_t*)                                             \
    X(DialogsOpThirtyTwo, OpThirtyTwo, 0)                                                                    \
    X(DialogsOpThirtyThree, OpThirtyThree, 5, int, int, int, int, int)                                       \
    X(DialogsOpThirtyFour, OpThirtyFour, 5, int, int, int, int, int)                                         \
    X(DialogsOpThirtyFiveW, OpThirtyFive, 5, int, int, int, int, const char16_t*)                            \
    X(DialogsOpThirtySixW, OpThirtySix, 5, int, int, int, int, const char16_t*)                              \
    X(DialogsOpThirtySevenW, OpThirtySeven, 5, int, int, int, int, const char16_t*)                          \
    X(DialogsOpThirtyEightW, OpThirtyEight, 5, int, int, int, int, const char16_t*)                          \
    X(DialogsOpThirtyNineW, OpThirtyNine, 6, int, int, int, int, const char16_t*, const char16_t*)

// The three ANSI twins that call an object operation of their own with the converted string:
// X(operation, object operation, argument count, argument types...).
#define FX_KVT_DIALOGS_ANSI_ENTRIES(X)                                                                       \
    X(DialogsOpEightA, OpSeven, 4, const char*, int, int, int)                                               \
    X(DialogsOpTenA, OpNine, 6, const char*, int, int, int, int, int)                                        \
    X(DialogsOpSixteenA, OpFifteen, 3, int, const char*, int)

// The other ANSI twins without a text buffer: X(operation, wide operation, argument count,
// argument types...).
#define FX_KVT_DIALOGS_ANSI_TWINS(X)                                                                         \
    X(DialogsOpFiveA, DialogsOpFiveW, 2, const char*, int)                                                   \
    X(DialogsOpSeventeenA, DialogsOpSeventeenW, 3, int, const char*, const char*)                            \
    X(DialogsOpNineteenA, DialogsOpNineteenW, 3, int, const char*, int)                                      \
    X(DialogsOpTwentyA, DialogsOpTwentyW, 3, int, const char*, int)                                          \
    X(DialogsOpTwentyOneA, DialogsOpTwentyOneW, 4, int, const char*, int, int)                               \
    X(DialogsOpTwentyTwoA, DialogsOpTwentyTwoW, 3, int, const char*, int)                                    \
    X(DialogsOpTwentyThreeA, DialogsOpTwentyThreeW, 4, int, const char*, int, int)                           \
    X(DialogsOpTwentyFourA, DialogsOpTwentyFourW, 1, const char*)                                            \
    X(DialogsOpTwentySevenA, DialogsOpTwentySevenW, 3, int, const char*, const char*)                        \
    X(DialogsOpTwentyEightA, DialogsOpTwentyEightW, 3, int, const char*, const char*)                        \
    X(DialogsOpTwentyNineA, DialogsOpTwentyNineW, 7, int, const char*, int, int, int, int, int)              \
    X(DialogsOpThirtyA, DialogsOpThirtyW, 7, int, const char*, int, int, int, int, int)                      \
    X(DialogsOpThirtyOneA, DialogsOpThirtyOneW, 2, int, const char*)                                         \
    X(DialogsOpThirtyFiveA, DialogsOpThirtyFiveW, 5, int, int, int, int, const char*)                        \
    X(DialogsOpThirtySixA, DialogsOpThirtySixW, 5, int, int, int, int, const char*)                          \
    X(DialogsOpThirtySevenA, DialogsOpThirtySevenW, 5, int, int, int, int, const char*)                      \
    X(DialogsOpThirtyEightA, DialogsOpThirtyEightW, 5, int, int, int, int, const char*)                      \
    X(DialogsOpThirtyNineA, DialogsOpThirtyNineW, 6, int, int, int, int, const char*, const char*)

// Each argument of a call passed through a converter: FX_DIALOG_CONVERT_n(f) is f(a1), ..., f(an).
#define FX_DIALOG_CONVERT_0(f)
// The arguments are taken by the fixed names a1, a2 and so on, so these macros work only inside a
// function whose parameters carry those names. The result has no outer parentheses and no trailing
// comma, so it fits straight between the parentheses of a call. In AddListA the single argument is
// a string, and with an FxWideArgs as f the call receives the UTF-16 copy.
#define FX_DIALOG_CONVERT_1(f) f(a1)
// f is repeated for each argument, so one converter object has to be passed by name if it is to
// hold the strings of the whole call. In LoadDialogA a1 is a string and is converted, while the
// intptr_t in a2 goes through the template of FxWideArgs unchanged.
#define FX_DIALOG_CONVERT_2(f) f(a1), f(a2)
// C++ does not promise that a1 is converted before a2, so f must not depend on the order. SetTileA
// shows why this matters: a2 and a3 are both strings, and converting the second must leave the
// pointer to the first valid. FxWideArgs holds its strings in a deque for that, since adding at
// the end of a deque does not move the elements already there, as a growing vector could.
#define FX_DIALOG_CONVERT_3(f) f(a1), f(a2), f(a3)
// The converter has to outlive the call, because the pointers it answers lead into strings it
// holds; they must not be used once it is gone. In StartListA only a2 is such a pointer; in
// DimensionsTileA a3 and a4 are of type intptr_t and reach the wide operation with the values the
// caller gave.
#define FX_DIALOG_CONVERT_4(f) f(a1), f(a2), f(a3), f(a4)
// The type of a parameter decides whether it is converted, not its place: SlideImageA has four int
// values first and its string in a5. A const FxWideArgs will not do as f, because only its
// template could then be called and the const char* would come out unconverted.
#define FX_DIALOG_CONVERT_5(f) f(a1), f(a2), f(a3), f(a4), f(a5)
// DialogsOpTenA has its string in a1, DialogsOpThirtyNineA has two, in a5 and a6, and the same
// expansion serves both. The first hands its converted text to OpNine, not to the OpTen that
// DialogsOpTenW calls, so its row cannot simply move to the twin table without changing the
// target.
#define FX_DIALOG_CONVERT_6(f) f(a1), f(a2), f(a3), f(a4), f(a5), f(a6)
// Seven is the largest count in the tables, reached by DialogsOpTwentyNineW and DialogsOpThirtyW
// and their 8-bit twins. A twin with eight arguments needs both an FX_DIALOG_CONVERT_8 and an
// FX_API_PARAMS_8; without them the pasted name is no macro and the expansion does not compile.
#define FX_DIALOG_CONVERT_7(f) f(a1), f(a2), f(a3), f(a4), f(a5), f(a6), f(a7)

// Serves as X for all the tables above, inside a class: the row DoneDialog, dlg_done_dialog, 2,
// int, int becomes int DoneDialog(FX_API_PARAMS_2(int, int)) override. The target is taken only to
// fit the shape of a row and is dropped. The count must be a plain number, since an argument next
// to ## is pasted without being expanded first. Because of override, a row that matches no virtual
// function of a base class fails to compile, so a new operation needs its place in the interface
// too.
#define FX_DIALOG_DECLARE(name, target, n, ...) int name(FX_API_PARAMS_##n(__VA_ARGS__)) override;
