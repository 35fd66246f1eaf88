// Menu-state requests, the resource-handle stack, keyboard routing for the modeless dialogs of
// extensions, and the support folders of the current profile.

#include "CFxAPIImpl.h"

#include "CFxDocumentManager.h"
#include "CFxString.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "FxApiPeriphery.h"
#include "FxModelessDialogs.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

CFxDocumentManager* DocumentManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

// A folder in the form the support list compares and stores: "/" separators, no "." or ".."
// parts, no separator at the end.
QString CleanFolder(const QString& folder) {
    return QDir::cleanPath(QDir::toNativeSeparators(folder) + QDir::separator());
}

// The list's entries keep their own form (a separator at the end); both sides are cleaned before
// they are compared, so that a folder added here is found again.
std::vector<CFxString>::iterator FindFolder(std::vector<CFxString>& list, const QString& folder) {
    const CFxString wanted(folder);
    return std::find_if(list.begin(), list.end(), [&wanted](const CFxString& entry) {
        return CFxString(QDir::cleanPath(entry.toQString())).equalNoCase(wanted);
    });
}

// Adds a folder to the support paths or removes it. 5100 without a profile; -5001 for no folder, a
// folder that is there already (adding) or one that is not there (removing).
int EditSupportPaths(const char16_t* folder, bool add) {
    CFxSystemFiles* files = FxApiSystemFiles();
    if (!files)
        return kRtNorm;
    if (!folder || !*folder)
        return kRtError;
    std::vector<CFxString> list = files->GetSupportPaths();
    const QString cleaned = CleanFolder(QString::fromStdU16String(folder));
    const auto found = FindFolder(list, cleaned);
    if ((found != list.end()) == add)
        return kRtError;
    if (add)
        list.push_back(CFxString(cleaned));
    else
        list.erase(found);
    files->SetSupportPaths(list);
    return kRtNorm;
}

} // namespace

int CFxAPIImpl::MenuCmdA(const char* request) {
    ClearError();
    if (!request || !*request)
        return kRtError;
    return MenuCmdW(CFxString::from_ansi_str(request).c_str());
}

int CFxAPIImpl::MenuCmdW(const char16_t* request) {
    ClearError();
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    if (!request || !*request || !ui)
        return kRtError;
    // Only an answered query or a DIESEL text counts as success; a request that changed a menu
    // item's state answers 5000 and is reported as a failure, although the change is made.
    CFxString answer;
    return ui->MenuStateRequest(CFxString(request), answer) == kRtNorm ? kRtNorm : kRtError;
}

void CFxAPIImpl::PushResourceHandle(kvt_hinstance module) {
    ClearError();
    if (CFxDocumentManager* manager = DocumentManager())
        manager->PushResourceHandle(module);
}

void CFxAPIImpl::PopResourceHandle() {
    ClearError();
    if (CFxDocumentManager* manager = DocumentManager())
        manager->PopResourceHandle();
}

int CFxAPIImpl::RegisterModelessDialog(kvt_hwnd window, kvt_hinstance module) {
    ClearError();
    return FxModelessDialogs::Register(static_cast<HWND>(window), module);
}

int CFxAPIImpl::UnregisterModelessDialog(kvt_hwnd window) {
    ClearError();
    return FxModelessDialogs::Unregister(static_cast<HWND>(window));
}

int CFxAPIImpl::AddSupportPathA(const char* folder) {
    ClearError();
    if (!folder)
        return kRtError;
    return AddSupportPathW(AnsiArgToString(folder).c_str());
}

int CFxAPIImpl::AddSupportPathW(const char16_t* folder) {
    ClearError();
    return EditSupportPaths(folder, true);
}

int CFxAPIImpl::RemoveSupportPathA(const char* folder) {
    ClearError();
    if (!folder)
        return kRtError;
    return RemoveSupportPathW(AnsiArgToString(folder).c_str());
}

int CFxAPIImpl::RemoveSupportPathW(const char16_t* folder) {
    ClearError();
    return EditSupportPaths(folder, false);
}
