// Notifications to the extension libraries loaded into the document's LISP engine.

#include "CFxAPIImpl.h"
#include "CFxDocument.h"
#include "CFxString.h"
#include "CQuollEngine.h"
#include "FxModuleCode.h"
#include "FxWinProcess.h"
#include "kvt_resbufW.h"

#include <QDir>
#include <QFile>

#include <cstdint>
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
        FreeResbufChainW(chain);
    }
    return 5100;
}

int CFxAPIImpl::NotifyAppsInt(int message, int value) {
    ClearError();
    kvt_resbufW* chain = BuildListW(5003, static_cast<int>(static_cast<short>(value)), 0);
    NotifyLoadedApps(message, chain);
    if (chain)
        FreeResbufChainW(chain);
    return 5100;
}

// The entries of the listed extensions that export one, each module held loaded until the set is
// dropped.
struct FxNotifyTargets {
    struct Target {
        HMODULE module;
        NotifyAnsi ansi;
        NotifyWide wide;
    };
    const CQuollEngine* engine = nullptr;
    // Of the engine's list when it was last read (0 when it keeps none); a list read again and
    // found the same keeps the targets and takes the new number.
    mutable std::uint64_t revision = 0;
    std::vector<CFxString> paths;
    std::vector<Target> targets;

    FxNotifyTargets(const CQuollEngine* listing, std::uint64_t listRevision, std::vector<CFxString> listed)
        : engine(listing), revision(listRevision), paths(std::move(listed)) {
        for (const CFxString& path : paths) {
            const QString native = QDir::toNativeSeparators(path.toQString());
            HMODULE module = nullptr;
            if (!QFile::exists(native) ||
                !GetModuleHandleExW(0, reinterpret_cast<const char16_t*>(native.utf16()), &module))
                continue;
            const auto ansi = reinterpret_cast<NotifyAnsi>(GetProcAddress(module, "kvt_notify_app"));
            const auto wide = reinterpret_cast<NotifyWide>(GetProcAddress(module, "kvt_notify_appW"));
            if (ansi || wide)
                targets.push_back({module, ansi, wide});
            else
                FreeLibrary(module);
        }
    }
    ~FxNotifyTargets() {
        for (const Target& target : targets)
            FreeLibrary(target.module);
    }
    FxNotifyTargets(const FxNotifyTargets&) = delete;
    FxNotifyTargets& operator=(const FxNotifyTargets&) = delete;
};

int CFxAPIImpl::NotifyLoadedApps(int message, const kvt_resbufW* chain) {
    CFxDocument* document = GetDocument();
    CQuollEngine* engine = document ? document->GetLISPEngine() : nullptr;
    if (!engine) {
        m_notifyTargets.reset();
        return 5100;
    }
    // Every change of a drawing notifies: the list is read again only when its revision moved.
    const std::uint64_t revision = engine->GetLoadedApplicationsRevision();
    const bool known = m_notifyTargets && m_notifyTargets->engine == engine;
    if (!known || revision == 0 || m_notifyTargets->revision != revision) {
        std::vector<CFxString> paths;
        engine->GetLoadedApplications(&paths);
        if (!known || m_notifyTargets->paths != paths)
            m_notifyTargets = std::make_shared<const FxNotifyTargets>(engine, revision, std::move(paths));
        else
            m_notifyTargets->revision = revision;
    }
    // Most drawings have no extension listening: every change of the drawing ends here.
    if (m_notifyTargets->targets.empty())
        return 5100;
    // An entry may cause notifications itself; the set this one started with stays loaded.
    const std::shared_ptr<const FxNotifyTargets> current = m_notifyTargets;
    for (const FxNotifyTargets::Target& target : current->targets) {
        // What the entry registers belongs to its extension.
        const FxExtensionCallScope running(target.module);
        if (target.ansi) {
            kvt_resbufA* converted = chain ? ConvertToA(chain) : nullptr;
            if (chain && !converted)
                continue; // no memory for this extension's copy
            target.ansi(message, converted);
            if (converted)
                FreeResbufChainA(converted);
        } else {
            target.wide(message, chain);
        }
    }
    return 5100;
}
