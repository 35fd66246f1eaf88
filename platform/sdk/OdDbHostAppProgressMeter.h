#pragma once
// Progress of a long SDK operation (loading, saving, auditing, regenerating), shown by the host.
// The SDK calls setLimit, then start, then meterProgress once per step, then stop; a meter may be
// used again for the next operation. An operation that can be cancelled asks breakRequested
// after a step and, when it answers true, ends with eUserBreak. The base shows nothing and
// never asks to stop.

#include "OdString.h"

class OdDbHostAppProgressMeter {
public:
    virtual ~OdDbHostAppProgressMeter() = default;

    virtual void start(const OdString& displayString = OdString()) { (void)displayString; }
    virtual void stop() {}
    virtual void meterProgress() {}
    virtual void setLimit(int max) { (void)max; }
    // Whether the user asked to stop the operation (pressed Escape) since it started.
    virtual bool breakRequested() { return false; }
};
