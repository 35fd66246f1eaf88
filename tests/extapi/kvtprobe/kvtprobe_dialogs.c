/* LISP functions of the test extension for DCL dialogs and plot lists, written as a third-party
 * extension writes them: through kvt_ calls and the DCL library's action packet. */
#include "dlg_callback.h"
#include "kvt.h"

#include <stdint.h>
#include <string.h>

#define PROBE_EXPORT __attribute__((visibility("default")))

/* The text of the "name" tile when the dialog was accepted. */
static char accepted[256];

/* The OK button keeps the text of "name" and ends the dialog with status 1. */
static void on_accept(const dlg_packetA* packet) {
    if (kvt_gettile(packet->dialog, "name", accepted, (int)sizeof accepted) != 5100)
        accepted[0] = '\0';
    kvt_donedialog(packet->dialog, 1);
}

static int string_arg(const kvt_resbufA* rb, const char** text) {
    if (!rb || rb->restype != 5005 || !rb->value.string)
        return 0;
    *text = rb->value.string;
    return 1;
}

/* (kvtdialog file dialog text): loads the file, makes the dialog, puts the text into its "name"
 * edit box and runs it; gives (text status) with the accepted text, or the failing status. */
PROBE_EXPORT int kvtprobe_dialog(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* file = NULL;
    const char* name = NULL;
    const char* text = NULL;
    int id = 0;
    int dialog = 0;
    int status = -1;
    int step = -5001;
    if (string_arg(args, &file) && string_arg(args->next, &name) && string_arg(args->next->next, &text) &&
        (step = kvt_loaddialog(file, (intptr_t)&id)) == 5100) {
        accepted[0] = '\0';
        if ((step = kvt_newdialog(name, id, 0, &dialog)) == 5100 &&
            (step = kvt_settile(dialog, "name", text)) == 5100 &&
            (step = kvt_actiontile(dialog, "accept", (intptr_t)on_accept)) == 5100)
            step = kvt_startdialog(dialog, (intptr_t)&status);
        kvt_unloaddialog(id);
    }
    if (step == 5100) {
        kvt_resbufA* result = kvt_buildlist(5005, status == 1 ? accepted : "", 5003, status, 0);
        kvt_retlist(result);
        kvt_relrb(result);
    } else {
        kvt_retint(step);
    }
    kvt_relrb(args);
    return 0;
}

static void return_names(int status, kvt_resbufA* names) {
    if (status != 5100)
        kvt_retint(status);
    else if (names)
        kvt_retlist(names);
    else
        kvt_retnil();
    kvt_relrb(names);
}

/* (kvtplotdevices): the plot device names. */
PROBE_EXPORT int kvtprobe_plot_devices(void) {
    kvt_resbufA* names = NULL;
    const int status = kvt_getplotdevicelist(&names);
    return_names(status, names);
    return 0;
}

/* (kvtplotmedia device): the display names of the device's paper sizes, or the failing status. */
PROBE_EXPORT int kvtprobe_plot_media(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* device = NULL;
    kvt_resbufA* names = NULL;
    if (string_arg(args, &device)) {
        const int status = kvt_getplotmedialist(device, &names);
        return_names(status, names);
    } else {
        kvt_retint(-5001);
    }
    kvt_relrb(args);
    return 0;
}

int kvtprobe_register_dialogs(void) {
    return kvt_register("kvtdialog", "kvtprobe_dialog") == 5100 &&
           kvt_register("kvtplotdevices", "kvtprobe_plot_devices") == 5100 &&
           kvt_register("kvtplotmedia", "kvtprobe_plot_media") == 5100;
}
