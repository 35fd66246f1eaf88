#pragma once
// Hears when a document's display device starts and finishes an update of its views.

class CFxDisplayDevice;

class CFxDeviceReactor {
public:
    virtual ~CFxDeviceReactor() = default;
    virtual void UpdateStarted(CFxDisplayDevice* /*device*/) {}
    virtual void UpdateFinished(CFxDisplayDevice* /*device*/) {}
};
