/* Selection sets as an extension holds them: by the names the host handed out. The entry point
 * answers 0 when every step gave what it should, or the number of the first step that did not. */
#include "kvt.h"

#define PROBE_EXPORT __attribute__((visibility("default")))

/* The set has one holder and holds the entity: a second holder keeps it through one free, the
 * entity leaves it, and the second free deletes it, after which its name is refused. */
PROBE_EXPORT int kvtprobe_selection_set(const int64_t* set, const int64_t* entity) {
    static const int64_t none[2] = {0, 0};
    if (kvt_ssaddref(set) != 5100)
        return 1;
    if (kvt_ssdelfromall(entity) != 5100)
        return 2;
    if (kvt_ssfree(set) != 5100 || kvt_ssfree(set) != 5100)
        return 3;
    if (kvt_ssfree(set) != -5001 || kvt_ssfree(none) != -5001)
        return 4;
    return 0;
}
