// The SDK running and one host-services object, the current one, for the life of this object: the
// remembered folders read and set that object's variables, as in the running program.
#pragma once

#include "CFxHostAppServicesImpl.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <memory>

class FxRunningHost {
public:
    FxRunningHost() {
        odInitialize(nullptr);
        m_host = std::make_unique<OdStaticRxObject<CFxHostAppServicesImpl>>();
    }
    ~FxRunningHost() {
        m_host.reset();
        odUninitialize();
    }
    FxRunningHost(const FxRunningHost&) = delete;
    FxRunningHost& operator=(const FxRunningHost&) = delete;

    CFxHostAppServicesImpl& host() { return *m_host; }

private:
    std::unique_ptr<OdStaticRxObject<CFxHostAppServicesImpl>> m_host;
};
