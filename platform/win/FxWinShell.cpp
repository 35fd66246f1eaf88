/*
 * Provides Windows shell, message box, text and timing calls on top of Qt, the xdg tools and
 * /proc. Starting a program goes through Launch, and opening a document or URL through Open; each
 * uses a replaceable hook if one is set and a detached process otherwise. The association lookup
 * and the message box have hooks of the same kind. The FxSet functions at the end fill these
 * hooks, which are shared by the whole process and have no lock, so they should be set before
 * other threads use the calls. Text passed in as char is read as UTF-8.
 */
#include "FxWinShell.h"

#include "FxShellBoxGate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <cstring>
#include <ctime>
#include <string>

namespace {

// Windows callers take a result above 32 as success and lower values as error codes, so both
// success values lie above that bound.
constexpr int kShellSuccess = 42;
constexpr UINT kWinExecSuccess = 33;
constexpr int kMaxPath = 260;
// The desktop's lookup tools answer quickly; one that hangs must not hang the caller.
constexpr int kLookupTimeoutMs = 5000;

// The hooks are function-local statics, created on first use, so a setter may run even during
// static initialisation elsewhere. An empty hook means the default behaviour.
FxShellLauncher& Launcher() {
    static FxShellLauncher launcher;
    return launcher;
}
FxShellOpener& Opener() {
    static FxShellOpener opener;
    return opener;
}
FxAssociationLookup& Lookup() {
    static FxAssociationLookup lookup;
    return lookup;
}
FxMessageBoxHandler& BoxHandler() {
    static FxMessageBoxHandler handler;
    return handler;
}

// True from startDetached means that the process was started, not that it did its work. The same
// holds for Open, where xdg-open may still fail later.
bool Launch(const QString& program, const QStringList& arguments) {
    if (Launcher())
        return Launcher()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

bool Open(const QString& target) {
    if (Opener())
        return Opener()(target);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

// Blocks the caller until the tool ends or the time runs out. A tool that cannot be started, takes
// too long or exits with a non-zero code gives an empty string, which callers treat as no answer.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kLookupTimeoutMs) || process.exitCode() != 0) {
        process.kill();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The program of the desktop entry's Exec line (its first word, field codes dropped).
QString ProgramOfDesktopEntry(const QString& entryName) {
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entryName);
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(QLatin1String("Exec=")))
            continue;
        // mid(5) cuts off the text Exec=, so a line Exec=editor %U gives the words editor and %U,
        // and only the first is used. The first Exec line found settles the result, as every path
        // below it returns.
        const QStringList words = QProcess::splitCommand(line.mid(5));
        if (words.isEmpty())
            return QString();
        const QString found = QStandardPaths::findExecutable(words.first());
        // The search through PATH comes first; the word itself is returned only if that finds
        // nothing and the word names an executable file.
        return found.isEmpty() && QFileInfo(words.first()).isExecutable() ? words.first() : found;
    }
    return QString();
}

// Asks in two steps: the file's MIME type, such as text/plain, then the desktop entry that is the
// default for that type. An empty answer at either step ends the search with an empty string.
QString DesktopAssociation(const QString& file) {
    const QString type =
        RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file});
    if (type.isEmpty())
        return QString();
    const QString entry =
        RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    return entry.isEmpty() ? QString() : ProgramOfDesktopEntry(entry);
}

// The directory applies to relative names only; without one, the name stays relative to the
// process's current directory.
QString Resolve(const QString& file, const char* directory) {
    if (!directory || !*directory || QFileInfo(file).isAbsolute())
        return file;
    return QDir(QString::fromUtf8(directory)).filePath(file);
}

bool IsProgram(const QFileInfo& info) {
    return info.isFile() && info.isExecutable();
}

// A missing file: a missing folder part is "path not found", else "file not found".
int MissingCode(const QString& path, int fileCode, int pathCode) {
    const QString folder = QFileInfo(path).path();
    // For /no/such/app the path code is returned if /no/such is not a folder. A bare name has no
    // folder part to blame and gets the file code.
    return path.contains(QLatin1Char('/')) && !QFileInfo(folder).isDir() ? pathCode : fileCode;
}

// The shell calls return their status in a handle type, so the number is carried as a pointer
// value and must not be dereferenced.
HINSTANCE Code(intptr_t value) {
    return reinterpret_cast<HINSTANCE>(value);
}

// Number of bytes of the UTF-8 sequence at `text` (within `left` bytes) and its code point; 0 for
// an invalid or cut sequence.
int DecodeUtf8(const unsigned char* text, DWORD left, char32_t& code) {
    const unsigned char lead = text[0];
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
    // such as 0xA9 matches no case and gives 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || DWORD(length) > left)
        return 0;
    // The shifted mask keeps the lead's payload bits. For C3 A9 it is 0x7F >> 2 = 0x1F, leaving 3;
    // the loop then gives (3 << 6) | 0x29 = 0xE9.
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (text[i] & 0x3F);
    }
    return length;
}

// Maps case in place over `length` bytes, not characters, and needs no closing zero. Returns the
// length it was given, or 0 for null text.
DWORD MapCase(char* text, DWORD length, bool upper) {
    if (!text)
        return 0;
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    for (DWORD at = 0; at < length;) {
        char32_t code = 0;
        const int size = DecodeUtf8(bytes + at, length - at, code);
        if (size == 0) {
            // A byte that does not decode is left as it is, and decoding resumes at the next byte,
            // so one bad byte does not stop the rest from being mapped.
            ++at;
            continue;
        }
        const char32_t mapped = upper ? QChar::toUpper(uint(code)) : QChar::toLower(uint(code));
        if (mapped != code) {
            const QByteArray encoded = QString::fromUcs4(&mapped, 1).toUtf8();
            if (encoded.size() == size)
                std::memcpy(bytes + at, encoded.constData(), size_t(size));
        }
        at += DWORD(size);
    }
    return length;
}

std::string ReadCommandLine() {
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QList<QByteArray> arguments = file.readAll().split('\0');
    std::string line;
    for (int i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        // The kernel ends each argument with a zero byte, so the split leaves one empty piece
        // after the last one. That piece is not an argument; empty pieces before it are, and are
        // written as "".
        if (argument.isEmpty() && i == arguments.size() - 1)
            break;
        if (!line.empty())
            line += ' ';
        // Quotes keep the argument boundaries visible in the joined line: the arguments app and my
        // file become app "my file".
        const bool quote =
            argument.isEmpty() || argument.contains(' ') || argument.contains('\t') || argument.contains('"');
        if (!quote) {
            line += argument.toStdString();
            continue;
        }
        line += '"';
        for (char c : argument) {
            if (c == '"')
                line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

// A modal box would block for ever where no user can close it. This covers a process without a
// QApplication, which cannot show widgets at all, and the two Qt platforms that have no real
// screen.
bool NobodyCanAnswer() {
    if (!qApp || !qobject_cast<QApplication*>(qApp))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

UINT WinExec(const char* cmdLine, UINT) {
    const QStringList words = cmdLine ? QProcess::splitCommand(QString::fromUtf8(cmdLine)) : QStringList();
    if (words.isEmpty())
        return 0;
    QString program = words.first();
    // A name with a slash is used as a path and checked here, so that a missing folder, a missing
    // file and a non-executable file give different codes. A bare name is looked up in PATH
    // instead.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        if (!info.exists())
            return UINT(MissingCode(program, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND));
        if (!IsProgram(info))
            return ERROR_BAD_FORMAT;
    } else {
        program = QStandardPaths::findExecutable(program);
        if (program.isEmpty())
            return ERROR_FILE_NOT_FOUND;
    }
    return Launch(program, words.mid(1)) ? kWinExecSuccess : ERROR_BAD_FORMAT;
}

HINSTANCE ShellExecuteA(HWND, const char* verb, const char* file, const char* parameters,
                        const char* directory, int) {
    // A null verb counts as open; any other verb is refused before the file is looked at.
    if (verb && QString::fromUtf8(verb).compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return Code(SE_ERR_NOASSOC);
    if (!file || !*file)
        return Code(SE_ERR_FNF);
    const QString target = QString::fromUtf8(file);
    const QUrl url(target);
    // A scheme of one letter is taken for a drive letter, as in C:\file, and not for a URL. An
    // existing file whose name looks like a URL is treated as a file.
    if (url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(target))
        return Code(Open(target) ? kShellSuccess : SE_ERR_NOASSOC);
    QString path = Resolve(target, directory);
    // A bare name is tried in the given directory first and in PATH only if it is not there. A
    // name with a slash is not searched for.
    if (!QFileInfo::exists(path) && !target.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(target);
        if (found.isEmpty())
            return Code(SE_ERR_FNF);
        path = found;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return Code(MissingCode(path, SE_ERR_FNF, SE_ERR_PNF));
    const QStringList arguments =
        parameters ? QProcess::splitCommand(QString::fromUtf8(parameters)) : QStringList();
    // Programs are started with the split parameters; anything else goes to the opener, which
    // receives the file alone. The absolute path keeps the target independent of the current
    // directory of the process that is started.
    if (IsProgram(info))
        return Code(Launch(info.absoluteFilePath(), arguments) ? kShellSuccess : SE_ERR_ACCESSDENIED);
    return Code(Open(info.absoluteFilePath()) ? kShellSuccess : SE_ERR_NOASSOC);
}

// The result buffer must hold 260 bytes, as no size is passed in. It is emptied first, so it reads
// as an empty string after a failure.
HINSTANCE FindExecutableA(const char* file, const char* directory, char* result) {
    if (result)
        result[0] = 0;
    if (!file || !*file || !result)
        return Code(SE_ERR_FNF);
    const QFileInfo info(Resolve(QString::fromUtf8(file), directory));
    if (!info.isFile())
        return Code(SE_ERR_FNF);
    const QString path = info.absoluteFilePath();
    // An executable is its own answer. For other files the lookup hook decides if it is set, even
    // when it returns nothing; the desktop's association is asked only without a hook.
    const QString program = IsProgram(info) ? path : Lookup() ? Lookup()(path) : DesktopAssociation(path);
    if (program.isEmpty())
        return Code(SE_ERR_NOASSOC);
    // Keeps at most 259 bytes, leaving the last of the 260 for the closing zero.
    const QByteArray bytes = program.toUtf8().left(kMaxPath - 1);
    std::memcpy(result, bytes.constData(), size_t(bytes.size()));
    result[bytes.size()] = 0;
    return Code(kShellSuccess);
}

char* GetCommandLineA() {
    // Built on the first call and kept until the process ends, so the pointer stays valid and
    // callers must not free it. They all share this one buffer, so a change made through it is
    // seen by later callers.
    static std::string line = ReadCommandLine();
    return line.data();
}

DWORD GetTickCount() {
    timespec now{};
    // The monotonic clock does not jump when the system time is set, so differences between two
    // calls remain usable.
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days. Unsigned subtraction
    // still gives the right interval across the wrap: 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms.
    return DWORD(ms);
}

int lstrlenA(const char* text) {
    return text ? int(std::strlen(text)) : 0;
}

DWORD CharUpperBuffA(char* text, DWORD length) {
    return MapCase(text, length, true);
}

DWORD CharLowerBuffA(char* text, DWORD length) {
    return MapCase(text, length, false);
}

// The order of the checks matters: the box gate may answer first, then the handler, then the test
// for a missing user, and only after these is a modal box shown. A handler is therefore called
// even without a screen, and its return value goes to the caller unchanged.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    const QString body = QString::fromUtf8(text ? text : "");
    const QString title = caption ? QString::fromUtf8(caption) : QStringLiteral("Error");
    if (FxShellBoxTakesDefault(FxShellBox::kMessage, body, QStringLiteral("OK")))
        return IDOK;
    if (BoxHandler())
        return BoxHandler()(title, body, type);
    if (NobodyCanAnswer())
        return IDOK;
    // The icon is held in bits 4 to 7 of the type, so the mask removes the button and other flags
    // before the comparison.
    const UINT icon = type & 0xF0;
    const QMessageBox::Icon shown = icon == MB_ICONERROR         ? QMessageBox::Critical
                                    : icon == MB_ICONWARNING     ? QMessageBox::Warning
                                    : icon == MB_ICONINFORMATION ? QMessageBox::Information
                                                                 : QMessageBox::NoIcon;
    // QWidget::find knows only this process's widgets; for another handle it gives null, and the
    // box is shown without a parent.
    QWidget* parent = owner ? QWidget::find(WId(reinterpret_cast<uintptr_t>(owner))) : nullptr;
    QMessageBox box(shown, title, body, QMessageBox::Ok, parent);
    box.exec();
    return IDOK;
}

HWND GetFocus() {
    QWidget* focus = qobject_cast<QApplication*>(qApp) ? QApplication::focusWidget() : nullptr;
    // A widget without a native window of its own yields the handle of its nearest native parent,
    // so several widgets can share one result. Unlike winId, effectiveWinId does not create a
    // native window.
    return focus ? reinterpret_cast<HWND>(uintptr_t(focus->effectiveWinId())) : nullptr;
}

BOOL MessageBeep(UINT) {
    if (!qobject_cast<QApplication*>(qApp))
        return FALSE;
    QApplication::beep();
    return TRUE;
}

// Replaces the current launcher; an empty function brings back the detached start in Launch. The
// setters below work the same way for their own hooks.
void FxSetShellLauncher(FxShellLauncher launcher) {
    Launcher() = std::move(launcher);
}

void FxSetShellOpener(FxShellOpener opener) {
    Opener() = std::move(opener);
}

void FxSetAssociationLookup(FxAssociationLookup lookup) {
    Lookup() = std::move(lookup);
}

void FxSetMessageBoxHandler(FxMessageBoxHandler handler) {
    BoxHandler() = std::move(handler);
}
