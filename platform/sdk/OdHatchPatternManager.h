#pragma once
// The hatch patterns of a host: the SDK registers the class, and each host services object makes
// one manager and hands itself over, so that pattern files are found through that host.

#include "OdRxObject.h"

class OdDbBaseHostAppServices;

class OdHatchPatternManager : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdHatchPatternManager);

public:
    // The host whose findFile locates pattern files; not owned.
    virtual void setApplicationService(OdDbBaseHostAppServices* services) { m_services = services; }
    OdDbBaseHostAppServices* appServices() const { return m_services; }

private:
    OdDbBaseHostAppServices* m_services = nullptr;
};

typedef OdSmartPtr<OdHatchPatternManager> OdHatchPatternManagerPtr;
