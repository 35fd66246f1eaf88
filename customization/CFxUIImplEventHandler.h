// What the UI manager asks of the user-activity monitor.
#pragma once

class CFxUIImplEventHandler {
public:
    virtual ~CFxUIImplEventHandler() = default;
    // True when input of at least one asked kind arrived since the last reset.
    virtual bool HasUserActivity(bool mouse, bool wheel, bool move, bool key) = 0;
    virtual void ResetUserActivity() = 0;
};
