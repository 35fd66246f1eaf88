#pragma once
// The timer that notices a mouse button held still: started at a press, stopped at the release,
// it calls back once when the hold has lasted long enough. The input point manager makes a Qt
// timer by default; tests put in one they fire themselves.

#include <functional>
#include <memory>

class CFxHoldTimer {
public:
    virtual ~CFxHoldTimer() = default;
    virtual void Start(int milliseconds, std::function<void()> timeout) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;

    // A single-shot timer of the Qt event loop.
    static std::unique_ptr<CFxHoldTimer> CreateQtTimer();
};
