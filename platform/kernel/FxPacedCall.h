// Paces a request that leads to costly work later (a repaint, a rebuilt panel): a request runs
// at once when the last run lies an interval back, and otherwise once at the end of that
// interval, however many requests come in between. A single change shows at once; a stream of
// changes (an automation client adding thousands of entities, one call each) is shown a few
// times a second instead of once per change, so that the stream is not slowed by painting.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class FxPacedCall {
public:
    explicit FxPacedCall(std::function<void()> run);
    ~FxPacedCall();
    FxPacedCall(const FxPacedCall&) = delete;
    FxPacedCall& operator=(const FxPacedCall&) = delete;

    // Runs now, or once at the end of the interval that the last run began.
    void Request();
    // Runs a waiting request now.
    void Flush();
    // Drops a waiting request: the work it leads to was done another way.
    void Cancel() { m_timer.stop(); }
    bool IsPending() const { return m_timer.isActive(); }

    // Runs every waiting request of the process now (before a grab of the window).
    static void FlushAll();
    // The least time between two runs, in milliseconds, for every paced call of the process.
    static int Interval();
    static void SetInterval(int milliseconds);
    // The clock the intervals are measured with (milliseconds); null restores the steady clock.
    static void SetClock(std::function<qint64()> clock);

private:
    void Run();

    std::function<void()> m_run;
    QTimer m_timer;
    qint64 m_lastRun = 0;
    bool m_ran = false;
};
