/* Command input from an extension and what it answers. (kvtcmd "_LINE" "1,1") runs its arguments
 * with kvt_cmd and prints "KVTCMD status ERRNO" on a line of its own; (kvtcommand "NAME") runs one
 * command name with kvt_command and prints "KVTCOMMAND status ERRNO". A command left waiting for
 * input is the person's to finish or cancel before the call answers. */
#include "kvt.h"

#include <string.h>

#define PROBE_EXPORT __attribute__((visibility("default")))

static int errno_now(void) {
    kvt_resbufA value;
    memset(&value, 0, sizeof value);
    return kvt_getvar("ERRNO", &value) == KVT_NORM ? value.value.shortValue : -1;
}

PROBE_EXPORT int kvtprobe_cmd(void) {
    kvt_resbufA* args = kvt_getargs();
    const int status = kvt_cmd(args);
    const int number = errno_now();
    kvt_relrb(args);
    kvt_printf("\nKVTCMD %d %d", status, number);
    kvt_retvoid();
    return 0;
}

PROBE_EXPORT int kvtprobe_command(void) {
    kvt_resbufA* args = kvt_getargs();
    int status = KVT_ERROR;
    int number;
    if (args && args->restype == KVT_RT_STRING)
        status = kvt_command(KVT_RT_STRING, args->value.string, 0);
    number = errno_now();
    kvt_relrb(args);
    kvt_printf("\nKVTCOMMAND %d %d", status, number);
    kvt_retvoid();
    return 0;
}

int kvtprobe_register_commands(void) {
    return kvt_register("kvtcmd", "kvtprobe_cmd") == KVT_NORM &&
           kvt_register("kvtcommand", "kvtprobe_command") == KVT_NORM;
}
