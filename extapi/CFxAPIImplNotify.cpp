// Notifications to the extension libraries loaded into the document's LISP engine.

#include "CFxAPIImpl.h"
#include "CFxDocument.h"
#include "CFxString.h"
#include "CQuollEngine.h"
#include "FxWinProcess.h"
#include "kvt_resbufW.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace {

typedef void (*NotifyAnsi)(int message, kvt_resbufA* chain);
typedef void (*NotifyWide)(int message, const kvt_resbufW* chain);

} // namespace

int CFxAPIImpl::NotifyAppsStr(int message, const char16_t* text) {
    ClearError();
    if (!text)
        return NotifyLoadedApps(message, nullptr);
    kvt_resbufW* chain = BuildListW(5005, text, 0);
    if (chain) {
        NotifyLoadedApps(message, chain);
        RelRbW(chain);
    }
    return 5100;
}

int CFxAPIImpl::NotifyAppsInt(int message, int value) {
    ClearError();
    kvt_resbufW* chain = BuildListW(5003, static_cast<int>(static_cast<short>(value)), 0);
    NotifyLoadedApps(message, chain);
    if (chain)
        RelRbW(chain);
    return 5100;
}

int CFxAPIImpl::NotifyLoadedApps(int message, const kvt_resbufW* chain) {
    CFxDocument* document = GetDocument();
    CQuollEngine* engine = document ? document->GetLISPEngine() : nullptr;
    if (!engine)
        return 5100;
    std::vector<CFxString> paths;
    engine->GetLoadedApplications(&paths);
    for (const CFxString& path : paths) {
        const QString native = QDir::toNativeSeparators(path.toQString());
        if (!QFile::exists(native))
            continue;
        HMODULE module = GetModuleHandleW(reinterpret_cast<const char16_t*>(native.utf16()));
        if (!module)
            continue;
        if (auto ansi = reinterpret_cast<NotifyAnsi>(GetProcAddress(module, "kvt_notify_app"))) {
            kvt_resbufA* converted = chain ? ConvertToA(chain) : nullptr;
            if (chain && !converted)
                continue; // no memory for this extension's copy
            ansi(message, converted);
            if (converted)
                RelRbA(converted);
        } else if (auto wide = reinterpret_cast<NotifyWide>(GetProcAddress(module, "kvt_notify_appW"))) {
            wide(message, chain);
        }
    }
    return 5100;
}
