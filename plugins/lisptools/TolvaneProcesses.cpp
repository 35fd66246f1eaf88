// Starting programs and documents and the process command line: (Fx_SysShell), (Fx_WinExec),
// (Fx_ShExec), (Fx_ShFindExtAssocExe), (Fx_GetCmdLineArgs).

#include "TolvaneApi.h"

#include "FxWinShell.h"
#include "FxWinWindows.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

using namespace tolvane;

namespace {

constexpr int kTextBufferSize = 512;
// Results below this are treated as error codes, both for starting a program and for finding the
// one associated with a document.
constexpr UINT kFirstSuccess = 32;

// The command processor's exit code; -1 when it did not end normally.
int ExitCodeOf(int status) {
    // Tested first because -1 means the command could not be run at all and is no wait status to
    // take apart. A command ended by a signal also gives -1, so callers cannot tell the two apart.
    if (status == -1)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Codes 2 and 3 are the system's file-not-found and path-not-found, hence one text for both. Codes
// without their own text, 0 included, show their number.
std::string StartFailureText(UINT code, const std::string& command) {
    switch (code) {
    case 2:
    case 3:
        return "Program <" + command + "> not found!";
    case 8:
        return "There was insufficient memory to start the application.";
    case 16:
        return "Program <" + command + "> is already running!";
    default:
        return "Program call failed (Error: " + std::to_string(code) + ")!";
    }
}

} // namespace

TOLVANE_EXPORT int sysshell() {
    TolvaneArgs args;
    const kvt_resbufA* command = args.First();
    if (!command) {
        // Without an argument LISP gets the plain answer whether a command processor exists,
        // nonzero for yes, and nothing is run.
        kvt_retint(std::system(nullptr));
        return 0;
    }
    if (!IsString(command)) {
        kvt_printf("\nError: Invalid argument in calling (Fx_SysShell CmdStr)! ");
        kvt_retnil();
        return 0;
    }
    if (*command->value.string) {
        // Waits for the command to finish, so LISP stands still until then; HVQ_WinExec starts a
        // program without waiting for its end.
        kvt_retint(ExitCodeOf(std::system(command->value.string)));
        return 0;
    }
    // The empty command names the command processor when there is one.
    char processor[kTextBufferSize] = {};
    // The size passed is one less than the zero-filled buffer, which keeps a terminator at its
    // end. If either condition fails, control goes on to the last call below.
    if (std::system(nullptr) == 1 &&
        kvt_getenv("COMSPEC", nullptr, nullptr, kTextBufferSize - 1, processor) == kRtNorm) {
        kvt_retstr(processor);
        return 0;
    }
    kvt_retint(ExitCodeOf(std::system("")));
    return 0;
}

// Reports only in message boxes and sets no result.
TOLVANE_EXPORT int HVQ_WinExec() {
    TolvaneArgs args;
    const kvt_resbufA* command = args.First();
    if (!command) {
        kvt_alert("FX_WinExec: No Parameters specified!");
        return kRtError;
    }
    if (!IsString(command)) {
        kvt_alert("Invalid program call!");
        return kRtError;
    }
    const std::string text = command->value.string;
    // Printed through a %s format so that percent signs in the command are not read as format
    // directives.
    kvt_printf("%s", ("Starting <" + text + "> ...!").c_str());
    const UINT code = WinExec(text.c_str(), SW_SHOW);
    if (code < kFirstSuccess)
        kvt_alert(StartFailureText(code, text).c_str());
    return kRtNorm;
}

TOLVANE_EXPORT int ShExec() {
    TolvaneArgs args;
    const kvt_resbufA* command = args.First();
    const char* file = IsString(command) ? command->value.string : nullptr;
    // The command is tested before its next pointer is followed, because the argument list may be
    // empty.
    const char* parameters = command && IsString(command->next) ? command->next->value.string : nullptr;
    if (!file && ErrorTextsEnabled())
        kvt_printf("\nError calling (Fx_ShExec Command [Param])! ");
    // Runs even after the message above, so the integer LISP receives comes from this call in
    // every case.
    const HINSTANCE code = ShellExecuteA(nullptr, "open", file, parameters, nullptr, SW_SHOWNORMAL);
    // The handle is really a status number, so it is narrowed by way of a pointer-sized integer.
    // Values above 32 mean success.
    kvt_retint(int(reinterpret_cast<intptr_t>(code)));
    return 0;
}

TOLVANE_EXPORT int FindExtAssocExe() {
    TolvaneArgs args;
    const kvt_resbufA* document = args.First();
    if (!IsString(document)) {
        kvt_printf("\nError calling (Fx_FindExtAssocExe DocFileName)");
        kvt_retnil();
        return 0;
    }
    char program[kTextBufferSize] = {};
    const intptr_t code =
        reinterpret_cast<intptr_t>(FindExecutableA(document->value.string, nullptr, program));
    // LISP tells the outcomes apart by type: a string is the program's path, an integer the error
    // code, such as 31 when no program is associated with the document.
    if (code < intptr_t(kFirstSuccess))
        kvt_retint(int(code));
    else
        kvt_retstr(program);
    return 0;
}

// Gives the command line as one unsplit string, program name included.
TOLVANE_EXPORT int GetCmdLineArgs() {
    kvt_retstr(GetCommandLineA());
    return 0;
}
