/* The packet that the DCL library hands to a tile's action: the dialog, the tile, its value, the
 * client data given to the tile, why the action runs and, for an image, where it was clicked.
 * Plain C, so that C extensions can include it. An action may read and set tiles and end the
 * dialog; the packet is valid only during the call. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
typedef char16_t dlg_wchar;
#else
#include <uchar.h>
typedef char16_t dlg_wchar;
#endif

/* Reasons: 1 the tile was picked or changed, 2 an edit box was left, 3 a list item was
 * double-clicked, 4 an image was clicked. */
enum { DLG_CB_SELECTED = 1, DLG_CB_LOST_FOCUS = 2, DLG_CB_DOUBLE_CLICK = 3, DLG_CB_CLICKED = 4 };

typedef struct dlg_packetA {
    int dialog;
    int tile;
    const char* key;
    const char* value;
    intptr_t client_data;
    int reason;
    int x;
    int y;
} dlg_packetA;

typedef struct dlg_packetW {
    int dialog;
    int tile;
    const dlg_wchar* key;
    const dlg_wchar* value;
    intptr_t client_data;
    int reason;
    int x;
    int y;
} dlg_packetW;

typedef void (*dlg_actionA)(const dlg_packetA* packet);
typedef void (*dlg_actionW)(const dlg_packetW* packet);
