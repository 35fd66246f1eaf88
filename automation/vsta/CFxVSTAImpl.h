// The macro-integration singleton: the connection to the external integration component and
// whether the macro system is loaded. Without the component every operation of the host fails
// quietly; the user is told once, when the singleton is made.
#pragma once

#include "CFxVSTA.h"
#include "FxAtlBase.h"

class IVstaIntegration;

class CFxVSTAImpl : public CFxVSTA {
public:
    // Creates the integration component; shows the failure box when there is none.
    CFxVSTAImpl();
    ~CFxVSTAImpl() override;
    CFxVSTAImpl(const CFxVSTAImpl&) = delete;
    CFxVSTAImpl& operator=(const CFxVSTAImpl&) = delete;

    bool IsLoaded() override;
    CFxVSTASetup* GetSetup() override;
    CFxVSTAHookup* GetHookup() override;

    void SetLoaded(bool loaded);
    // The integration component, or null when it could not be created.
    IVstaIntegration* GetIntegration() const;

private:
    bool m_loaded = false;
    CComPtr<IVstaIntegration> m_integration;
};

// The integration component of the singleton, or null when there is no singleton or no component.
IVstaIntegration* FxActiveVSTAIntegration();
