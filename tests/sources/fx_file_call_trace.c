/* A tracer of the removals and renames a program really makes, loaded into it with LD_PRELOAD while
 * the tests run. A call the program's own code makes while the one remover or the one writer of
 * whole files has not marked it (fx_file_call_trace_mark), directly or through a file call of Qt
 * or of std::filesystem, is written to the file FX_FILE_CALL_TRACE names, a line each with the
 * frames that made it. Work a library does of its own accord (a temporary folder of Qt's removing
 * what it made, a font cache) is not the program's call and is let be. Only a process whose
 * program is named FX_FILE_CALL_TRACE_PROGRAM (TARVEKQT when unset) is traced. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static __thread int g_marked;
static __thread int g_inside;

void fx_file_call_trace_mark(int step) {
    g_marked += step;
}

/* Whether this process is the traced program: 1, 0, or -1 not yet known. */
static int g_traced = -1;
static char g_program[PATH_MAX];

static int Traced(void) {
    if (g_traced >= 0)
        return g_traced;
    const char* wanted = getenv("FX_FILE_CALL_TRACE_PROGRAM");
    if (!wanted || !*wanted)
        wanted = "TARVEKQT";
    const ssize_t length = readlink("/proc/self/exe", g_program, sizeof g_program - 1);
    g_program[length > 0 ? length : 0] = '\0';
    const char* base = strrchr(g_program, '/');
    g_traced = getenv("FX_FILE_CALL_TRACE") && strcmp(base ? base + 1 : g_program, wanted) == 0;
    return g_traced;
}

/* The program's own code: its executable, and the libraries beside it or under the folder the
 * tracer itself lies in (the build's plug-ins and modules). */
static int IsOwnObject(const char* object) {
    if (!object)
        return 0;
    if (strcmp(object, g_program) == 0)
        return 1;
    const char* own = getenv("FX_FILE_CALL_TRACE_OWN");
    return own && *own && strncmp(object, own, strlen(own)) == 0;
}

static int Contains(const char* symbol, const char* part) {
    return symbol && strstr(symbol, part);
}

/* The library frames' work that is not a call of the program: a temporary file or folder of Qt's,
 * a lock or save file of Qt's, a local server closing the socket it made, each removing only what
 * it made. */
static int IsLibrarysOwnWork(const char* symbol) {
    return Contains(symbol, "QTemporaryDir") || Contains(symbol, "QTemporaryFile") ||
           Contains(symbol, "QLockFile") || Contains(symbol, "QSaveFile") ||
           Contains(symbol, "12QLocalServer5closeEv") || Contains(symbol, "12QLocalServerD");
}

/* The file calls a library offers the program: Qt's QFile and QDir, std::filesystem. */
static int IsFileCall(const char* symbol) {
    return Contains(symbol, "5QFile6remove") || Contains(symbol, "5QFile6rename") ||
           Contains(symbol, "5QFile11moveToTrash") || Contains(symbol, "4QDir6remove") ||
           Contains(symbol, "4QDir6rename") || Contains(symbol, "4QDir5rmdir") ||
           Contains(symbol, "4QDir6rmpath") || Contains(symbol, "4QDir17removeRecursively") ||
           Contains(symbol, "St10filesystem") || Contains(symbol, "NSt10filesystem");
}

static void Report(const char* call, const char* path, void* const* frames, int count) {
    const char* log = getenv("FX_FILE_CALL_TRACE");
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char line[PATH_MAX + 2048];
    int length = snprintf(line, sizeof line, "%s(%s) in %s:", call, path ? path : "", g_program);
    for (int i = 0; i < count && length < (int)sizeof line - 80; ++i) {
        Dl_info info;
        if (!dladdr(frames[i], &info) || !info.dli_fname)
            continue;
        const char* object = strrchr(info.dli_fname, '/') ? strrchr(info.dli_fname, '/') + 1 : info.dli_fname;
        if (info.dli_sname)
            length += snprintf(line + length, sizeof line - length, " %s(%s)", object, info.dli_sname);
        else
            length += snprintf(line + length, sizeof line - length, " %s+%#lx", object,
                               (unsigned long)((char*)frames[i] - (char*)info.dli_fbase));
    }
    if (length >= (int)sizeof line - 1)
        length = (int)sizeof line - 2;
    line[length++] = '\n';
    (void)!write(fd, line, (size_t)length);
    close(fd);
}

/* Looks at who made the call: the program's code directly (the caller of the wrapper), or through
 * a file call of a library with no work of the library's own between. */
static void Check(const char* call, const char* path) {
    if (g_marked > 0 || g_inside || Traced() != 1)
        return;
    g_inside = 1;
    void* frames[64];
    const int count = backtrace(frames, 64);
    int fileCall = 0;
    /* Frame 0 is this function, 1 the wrapper of the call, 2 its caller. */
    for (int i = 2; i < count; ++i) {
        Dl_info info;
        if (!dladdr(frames[i], &info))
            continue;
        if (IsOwnObject(info.dli_fname)) {
            if (i == 2 || fileCall)
                Report(call, path, frames + 2, count - 2);
            break;
        }
        if (IsLibrarysOwnWork(info.dli_sname))
            break;
        fileCall = fileCall || IsFileCall(info.dli_sname);
    }
    g_inside = 0;
}

#define NEXT(name, type) ((type)dlsym(RTLD_NEXT, name))

int unlink(const char* path) {
    Check("unlink", path);
    return NEXT("unlink", int (*)(const char*))(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    Check("unlinkat", path);
    return NEXT("unlinkat", int (*)(int, const char*, int))(dirfd, path, flags);
}

int rmdir(const char* path) {
    Check("rmdir", path);
    return NEXT("rmdir", int (*)(const char*))(path);
}

int remove(const char* path) {
    Check("remove", path);
    return NEXT("remove", int (*)(const char*))(path);
}

int rename(const char* from, const char* to) {
    Check("rename", from);
    return NEXT("rename", int (*)(const char*, const char*))(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    Check("renameat", from);
    return NEXT("renameat", int (*)(int, const char*, int, const char*))(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    Check("renameat2", from);
    return NEXT("renameat2", int (*)(int, const char*, int, const char*, unsigned))(fromDir, from, toDir, to,
                                                                                    flags);
}
