// Support files found by name and file names asked for in the file dialog.

#include "CFxAPIImpl.h"
#include "CFxDatabase.h"
#include "CFxMainFrame.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "FxApiPeriphery.h"
#include "kvt_resbufW.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include <algorithm>
#include <string>

namespace {

const int kRtNorm = 5100;
const int kRtError = -5001;
const short kFileNotFound = 57;
const short kNoResult = 52;
// The caller's buffers: 260 characters for a found path, 516 for a dialog result with bit 8.
const int kPathSize = 260;
const int kDialogPathSize = 516;
// Longer extensions are cut to this many characters before they go into the dialog filter.
const int kMaxExtension = 255;

// The dialog kind of the flags: 4 save, 2 open, 258 open with the dialog library's bit 256.
int DialogKind(int flags) {
    // Bit 1 is tested first and wins over bit 16: flags 17 give 4, flags 16 give 2 and flags 0
    // give 258.
    if (flags & 1)
        return 4;
    return (flags & 16) ? 2 : 258;
}

HWND MainWindowHandle(CFxSystemServices& services) {
    CFxMainFrame* frame = services.GetMainFrame();
    // A missing frame or window gives a null handle rather than an error, so the dialog is still
    // requested.
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    return window ? reinterpret_cast<HWND>(window->winId()) : nullptr;
}

} // namespace

// Writes an extension twice, with & after both copies, and closes the list with one more &:
// "dwg;dxf" becomes "*.dwg&*.dwg&*.dxf&*.dxf&&". An empty list gives the pattern for all files in
// the same form.
void BuildFileDialogFilter(const char16_t* extensions, CFxString& filter) {
    QString rest = CFxString(extensions).toQString();
    if (rest.isEmpty()) {
        filter = CFxString(u"*.*&*.*&&");
        return;
    }
    QString text;
    const auto add = [&text](const QString& extension) {
        text += QStringLiteral("*.%1&*.%1&").arg(extension.left(kMaxExtension));
    };
    for (;;) {
        int separator = rest.indexOf(QLatin1Char('\n'));
        if (separator < 0)
            separator = rest.indexOf(QLatin1Char(';'));
        if (separator < 0)
            separator = rest.indexOf(QLatin1Char(','));
        if (separator < 0)
            break;
        add(rest.left(separator));
        rest = rest.mid(separator + 1);
    }
    // What follows the last separator is still unwritten here; for a list of one extension this is
    // the one call that adds it.
    add(rest);
    filter = CFxString(text + QLatin1Char('&'));
}

int CFxAPIImpl::FindFileA(const char* name, char* result) {
    if (!result)
        return RefuseNull();
    // FindFileW is told that its buffer holds kPathSize characters, so this one must not be
    // smaller. The caller's buffer is written only after 5100, and the limit is applied again
    // because the text has been converted in between.
    char16_t wide[kPathSize] = {};
    const int status = FindFileW(AnsiArgToString(name).c_str(), wide);
    if (status == kRtNorm)
        FxCopyCut(CFxString(wide).ansi_str(), result, kPathSize);
    return status;
}

int CFxAPIImpl::FindFileW(const char16_t* name, char16_t* result) {
    ClearError();
    CFxSystemServices* services = GetFxSystemServices();
    if (!services || !result)
        return kRtError;
    CFxString path;
    {
        // The inner block limits the life of this object to the search itself; it is gone before
        // the result is examined.
        const FxQuietFileSearch quiet;
        path = services->FindFile(CFxString(name), false, GetDatabaseIfAny(), 0);
    }
    if (path.isEmpty()) {
        // A failed search reports through the error number and leaves the caller's buffer as it
        // was.
        SetErrno(kFileNotFound);
        return kRtError;
    }
    FxCopyCut(path, result, kPathSize);
    return kRtNorm;
}

int CFxAPIImpl::GetFiledA(const char* title, const char* defaultName, const char* extensions, int flags,
                          kvt_resbufA* result) {
    const CFxString wideTitle = AnsiArgToString(title);
    const CFxString wideDefault = AnsiArgToString(defaultName);
    const CFxString wideExtensions = AnsiArgToString(extensions);
    // Zeroed, so its type is not 5005 and GetFiledW cannot take its branch that fills an existing
    // string. It allocates one instead, even with bit 8, and this function owns that string.
    kvt_resbufW chosen{};
    // A null default name stays null because GetFiledW treats null and empty differently. A null
    // result is also passed on, so that GetFiledW refuses it with its own error number.
    const int status = GetFiledW(wideTitle.c_str(), defaultName ? wideDefault.c_str() : nullptr,
                                 wideExtensions.c_str(), flags, result ? &chosen : nullptr);
    if (status == kRtNorm)
        ConvertToA(&chosen, result);
    // GetFiledW sets the type to 5005 only on success, so after a failure there is nothing to
    // free.
    if (chosen.restype == 5005)
        StrFreeW(chosen.value.string);
    return status;
}

int CFxAPIImpl::GetFiledW(const char16_t* title, const char16_t* defaultName, const char16_t* extensions,
                          int flags, kvt_resbufW* result) {
    ClearError();
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return kRtError;
    // Without a place for the answer the user is not asked at all.
    if (!result) {
        SetErrno(kNoResult);
        return kRtError;
    }
    CFxString filter;
    BuildFileDialogFilter(extensions, filter);
    CFxString folder;
    QString defaultBase;
    QString defaultSuffix;
    if (!defaultName || !*defaultName) {
        services->GetLastLispFolder(folder);
    } else {
        folder = CFxString(defaultName);
    }
    if (defaultName) {
        // The base name and suffix are taken before trailing separators are cut: "/jobs/plan.dwg"
        // gives "plan" and "dwg". The suffix serves as the dialog's default and again in the type
        // check below.
        const QFileInfo info(folder.toQString());
        defaultBase = info.completeBaseName();
        defaultSuffix = info.suffix();
        QString path = folder.toQString();
        while (path.endsWith(QDir::separator()))
            path.chop(1);
        folder = CFxString(path);
    }
    CFxString chosen;
    const int status = services->GetFileName(
        nullptr, &chosen, MainWindowHandle(*services),
        static_cast<CFxUserIO::_FileNameType>(DialogKind(flags)), CFxString(title), CFxString(defaultSuffix),
        filter, folder, nullptr, nullptr, static_cast<CFxUserIO::_FileNameFlags>(0), nullptr);
    if (status != kRtNorm)
        return status;
    // Stored before the type check, so a file refused below still changes the remembered folder.
    services->SetLastLispFolder(chosen);
    const QString extensionList = CFxString(extensions).toQString();
    QString name = chosen.toQString();
    const QString suffix = QFileInfo(name).completeSuffix();
    // Without bit 4 the chosen type must fit the list. With the list "dwg;dxf" and the default
    // suffix "dwg", "plan" becomes "plan.dwg", "plan.dxf" matches the pattern "DWG,DXF" and
    // passes, and "plan.txt" brings up the warning and -5001.
    if (!extensionList.isEmpty() && !(flags & 4) && suffix.compare(defaultSuffix, Qt::CaseInsensitive) != 0) {
        if (suffix.isEmpty()) {
            name += QLatin1Char('.') + defaultSuffix;
        } else {
            // The list's separators become the alternatives of the wildcard pattern.
            QString pattern = extensionList.toUpper();
            pattern.replace(QLatin1Char('\n'), QLatin1Char(',')).replace(QLatin1Char(';'), QLatin1Char(','));
            if (WcMatchW(CFxString(suffix.toUpper()).c_str(), CFxString(pattern).c_str()) != kRtNorm) {
                services->MessageBox(
                    CFxString(QCoreApplication::translate("CFxAPIImpl", "%1 : Invalid file type.")
                                  .arg(defaultBase)),
                    CFxString(QCoreApplication::translate("CFxAPIImpl", "WARNING")), 0x2000);
                return kRtError;
            }
        }
    }
    // The caller's own buffer is filled only when bit 8 is set and the result already holds a
    // string pointer. Otherwise the result receives a new string from StrDupW, which the caller
    // must release with StrFreeW, as GetFiledA does.
    if ((flags & 8) && result->restype == 5005 && result->value.string) {
        const CFxString found =
            services->FindFile(CFxString(QFileInfo(name).absoluteFilePath()), false, nullptr, 0);
        FxCopyCut(found.isEmpty() ? CFxString(name) : found, result->value.string, kDialogPathSize);
    } else {
        result->value.string = StrDupW(CFxString(name).c_str());
    }
    result->restype = 5005;
    return kRtNorm;
}
