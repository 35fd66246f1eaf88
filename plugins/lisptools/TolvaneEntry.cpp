// Entry points of the Tolvane plug-in. The host calls kvt_app_init when it loads the
// library and kvt_app_exit before it unloads it. The LISP functions are registered by
// the init entry once the extension API host exists.
#define TOLVANE_EXPORT extern "C" __attribute__((visibility("default")))

TOLVANE_EXPORT int kvt_app_init() {
    return 0;
}

TOLVANE_EXPORT int kvt_app_init_555() {
    return 0;
}

TOLVANE_EXPORT int kvt_app_exit() {
    return 0;
}
