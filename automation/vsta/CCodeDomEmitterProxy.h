// The recorder that a macro recording hands to the document: it turns the recorded commands into
// lines of macro text and sends them to the integration component, of which it holds a reference
// for its whole life.
#pragma once

#include "FxAtlBase.h"
#include "IEmitter.h"

#include <vector>

class CFxString;
class IVstaIntegration;

class CCodeDomEmitterProxy : public IEmitter {
public:
    explicit CCodeDomEmitterProxy(IVstaIntegration* integration);
    virtual ~CCodeDomEmitterProxy();
    CCodeDomEmitterProxy(const CCodeDomEmitterProxy&) = delete;
    CCodeDomEmitterProxy& operator=(const CCodeDomEmitterProxy&) = delete;

    // Sends the lines of the commands, in order, that are not empty and do not name "VSTA" (the
    // commands of the macro tools themselves). Nothing is sent without an active drawing with
    // units to write them in.
    void EmitCommands(const std::vector<CFxHistoryCommand*>& commands) override;
    // Sends the lines as one array of strings counted from 0; the result of destroying it.
    // Raises CAtlException(E_OUTOFMEMORY) when the array or a string cannot be made.
    HRESULT SendCommands(const std::vector<CFxString>& lines);

private:
    CComPtr<IVstaIntegration> m_integration;
};
