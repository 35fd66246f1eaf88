/*
 * Implements the hold timer on a single-shot QTimer: Start stores the callback, and the timeout
 * runs a copy of it.
 */
#include "CFxHoldTimer.h"

#include <QTimer>

namespace {

class QtHoldTimer : public CFxHoldTimer {
public:
    QtHoldTimer() {
        m_timer.setSingleShot(true);
        // Capturing this is sound because the timer is a member and its connection ends with it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The callback may start the timer again; it gets its own copy.
            auto timeout = m_timeout;
            if (timeout)
                timeout();
        });
    }
    void Start(int milliseconds, std::function<void()> timeout) override {
        // Starting again replaces the callback and restarts the countdown.
        m_timeout = std::move(timeout);
        m_timer.start(milliseconds);
    }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_timeout;
};

} // namespace

std::unique_ptr<CFxHoldTimer> CFxHoldTimer::CreateQtTimer() {
    return std::make_unique<QtHoldTimer>();
}
