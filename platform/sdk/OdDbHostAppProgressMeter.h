#pragma once
// Progress of a long SDK operation (loading, saving, auditing, regenerating), shown by the host.
// The SDK calls setLimit, then start, then meterProgress once per step, then stop; a meter may be
// used again for the next operation. The base shows nothing.

#include "OdString.h"

class OdDbHostAppProgressMeter {
public:
    virtual ~OdDbHostAppProgressMeter() = default;

    virtual void start(const OdString& displayString = OdString()) { (void)displayString; }
    virtual void stop() {}
    virtual void meterProgress() {}
    virtual void setLimit(int max) { (void)max; }
};
