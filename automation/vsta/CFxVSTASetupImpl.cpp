/*
 * Forwards the setup steps of the macro host to the integration component. Each method wraps its
 * call in a lambda for CallIntegration, which looks up the component and reduces the result to
 * true or false. The helpers below it convert the program path and Qt texts into the strings that
 * SetContext passes on.
 */
#include "CFxVSTASetupImpl.h"

#include "CFxVSTAImpl.h"
#include "CRaDuvuzarer.h"
#include "FxVSTA.h"
#include "FxWinWindows.h"
#include "QDAR_AC_X.h"

#include <QString>

#include <vector>

namespace {

// Runs one call of the integration component; false when there is none.
template <class Call> bool CallIntegration(Call call) {
    IVstaIntegration* integration = FxActiveVSTAIntegration();
    // Only S_OK counts: another success code such as S_FALSE also answers false.
    return integration && call(integration) == S_OK;
}

// The full path of the program's own file.
CComBSTR ProgramPath() {
    std::vector<char16_t> buffer(32768);
    // A failure returns length 0, which makes the path an empty string.
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    return FxVSTABstr(std::u16string(buffer.data(), length).c_str());
}

CComBSTR QtBstr(const QString& text) {
    // A null QString becomes a null BSTR, while an empty one becomes an allocated string of length
    // 0.
    return text.isNull() ? CComBSTR() : FxVSTABstr(reinterpret_cast<const char16_t*>(text.utf16()));
}

} // namespace

bool CFxVSTASetupImpl::SetContext(const QString& hostId) {
    return CallIntegration([&](IVstaIntegration* integration) {
        // The strings are built inside the lambda, so no work is done without a component, and
        // they are freed once the call returns.
        const CComBSTR host = QtBstr(hostId);
        const CComBSTR manufacturer = QtBstr(CRaDuvuzarer().getManufacturer());
        const CComBSTR rootPath = ProgramPath();
        return integration->SetContext(host, manufacturer, rootPath);
    });
}

bool CFxVSTASetupImpl::SetupHost(bool forceUpdate) {
    return CallIntegration(
        [&](IVstaIntegration* integration) { return integration->SetupHost(forceUpdate ? 1 : 0); });
}

bool CFxVSTASetupImpl::BuildShortcutPaths() {
    return CallIntegration([](IVstaIntegration* integration) { return integration->BuildShortcutPaths(); });
}

bool CFxVSTASetupImpl::CreateShortcuts() {
    return CallIntegration([](IVstaIntegration* integration) { return integration->CreateShortcuts(); });
}

bool CFxVSTASetupImpl::CleanShortcuts() {
    return CallIntegration([](IVstaIntegration* integration) { return integration->CleanShortcuts(); });
}
