/*
 * Turns recorded commands into text lines and passes them to the integration component as an array
 * of strings. EmitCommands picks and formats the lines, then SendCommands builds the array, lends
 * it to the component for one call and destroys it.
 */
#include "CCodeDomEmitterProxy.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHistoryCommand.h"
#include "CFxString.h"
#include "FxOwnedSafeArray.h"
#include "QDAR_AC_X.h"

CCodeDomEmitterProxy::CCodeDomEmitterProxy(IVstaIntegration* integration) : m_integration(integration) {}

CCodeDomEmitterProxy::~CCodeDomEmitterProxy() = default;

void CCodeDomEmitterProxy::EmitCommands(const std::vector<CFxHistoryCommand*>& commands) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    CFxUnitsFormatter* units = database ? database->GetUnitsFormatter() : nullptr;
    // AppendText takes the formatter by reference, so it must exist before any command is written
    // out.
    if (!units)
        return;
    std::vector<CFxString> lines;
    for (const CFxHistoryCommand* command : commands) {
        if (!command)
            continue;
        CFxString line;
        command->AppendText(line, *units);
        if (!line.isEmpty() && line.find(CFxString(u"VSTA")) < 0)
            lines.push_back(line);
    }
    // This runs even when every line was filtered out; the component then receives an array of
    // length zero.
    SendCommands(lines);
}

HRESULT CCodeDomEmitterProxy::SendCommands(const std::vector<CFxString>& lines) {
    SAFEARRAY* made = SafeArrayCreateVector(VT_BSTR, 0, ULONG(lines.size()));
    if (!made)
        AtlThrow(E_OUTOFMEMORY);
    FxOwnedSafeArray array(made);
    array.Lock();
    auto* cells = static_cast<BSTR*>(made->pvData);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // The array owns each string stored in it, so destroying it frees them too, also when a
        // later allocation throws.
        cells[k] = SysAllocStringLen(lines[k].c_str(), UINT(lines[k].length()));
        if (!cells[k])
            AtlThrow(E_OUTOFMEMORY);
    }
    if (m_integration)
        m_integration->EmitCommands(made);
    return array.Destroy();
}
