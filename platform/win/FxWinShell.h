// Starting programs and documents, the process command line, the tick count, 8-bit text tools and
// the plain message box. Texts are UTF-8. Programs start detached: they outlive the caller and are
// not waited for. Opening a document and finding the program for it use the desktop's
// default-application lookup (the xdg tools); both are injectable, so tests neither start nor look up
// real desktop programs.
#pragma once

#include "FxWinTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

using HINSTANCE = void*;

constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_BAD_FORMAT = 11;
// ShellExecuteA / FindExecutableA codes at or below 32.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

// Starts the program of the command line ("program args...", the program optionally in double
// quotes) detached. The program is a path, or a name searched on PATH. 33 on success; 2 when it is
// not found, 3 when the folder of a path is missing, 11 when the file cannot be run; 0 for a null or
// empty command. The show command is accepted and has no further effect here.
UINT WinExec(const char* cmdLine, UINT showCmd);

// Opens the file with the verb "open" (a null verb is "open"): a program is started with the
// parameters, any other existing file or a URL is handed to the desktop's opener. The result is
// above 32 on success, else SE_ERR_FNF (no or missing file), SE_ERR_PNF, SE_ERR_ACCESSDENIED,
// SE_ERR_NOASSOC (another verb, or nothing opens it). Owner and show command are not used.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCmd);

// The program that opens the document, into result (at least 260 bytes, the path cut to fit): the
// document itself when it is a program. Above 32 on success, else SE_ERR_FNF (missing document) or
// SE_ERR_NOASSOC (no program found).
HINSTANCE FindExecutableA(const char* file, const char* directory, char* result);

// The command line of the process from /proc/self/cmdline: the arguments joined by blanks, those
// with blanks or quotes in double quotes. The text lives as long as the process.
char* GetCommandLineA();

// Milliseconds since an arbitrary start (the monotonic clock), wrapping after 2^32.
DWORD GetTickCount();

// Length in bytes; 0 for null.
int lstrlenA(const char* text);
// Case mapping in place over `length` bytes of UTF-8: each character is mapped when its mapped
// form has the same byte length (so no byte outside the range changes); the result is `length`.
DWORD CharUpperBuffA(char* text, DWORD length);
DWORD CharLowerBuffA(char* text, DWORD length);

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr int IDOK = 1;

// A modal box with an OK button; a null caption is "Error". Where no user can answer (offscreen or
// minimal platform, no application), and when a running script or a client asked it (the program's
// box gate, FxShellBoxGate.h), it shows nothing and answers IDOK at once.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
// The window that has the keyboard focus in this process, or null.
HWND GetFocus();
// Sounds the desktop's bell (every sound type is the bell here); FALSE without a GUI application.
BOOL MessageBeep(UINT type);

// Test seams. The launcher starts a program detached (false when it cannot); the opener hands a
// document or URL to the desktop; the association lookup gives the program that opens a file, or
// an empty text; the box handler sees each message box (caption, text, type) and gives its answer.
// Empty functions restore the real ones.
using FxShellLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
using FxShellOpener = std::function<bool(const QString& target)>;
using FxAssociationLookup = std::function<QString(const QString& file)>;
using FxMessageBoxHandler = std::function<int(const QString& caption, const QString& text, UINT type)>;
void FxSetShellLauncher(FxShellLauncher launcher);
void FxSetShellOpener(FxShellOpener opener);
void FxSetAssociationLookup(FxAssociationLookup lookup);
void FxSetMessageBoxHandler(FxMessageBoxHandler handler);
