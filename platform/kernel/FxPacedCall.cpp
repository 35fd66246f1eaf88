#include "FxPacedCall.h"

#include <algorithm>
#include <vector>

namespace {

// A tenth of a second: a stream of changes shows ten times a second, and one paint of a large
// drawing costs a small part of that.
int g_interval = 100;
std::function<qint64()> g_clock;
std::vector<FxPacedCall*> g_calls; // alive now, for FlushAll

qint64 Now() {
    if (g_clock)
        return g_clock();
    static QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

} // namespace

FxPacedCall::FxPacedCall(std::function<void()> run) : m_run(std::move(run)) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Run(); });
    g_calls.push_back(this);
}

FxPacedCall::~FxPacedCall() {
    g_calls.erase(std::find(g_calls.begin(), g_calls.end(), this));
}

void FxPacedCall::FlushAll() {
    const std::vector<FxPacedCall*> calls = g_calls; // a run may make or end paced calls
    for (FxPacedCall* call : calls)
        if (std::find(g_calls.begin(), g_calls.end(), call) != g_calls.end())
            call->Flush();
}

void FxPacedCall::Request() {
    if (m_timer.isActive())
        return;
    const qint64 since = Now() - m_lastRun;
    if (!m_ran || since >= g_interval || since < 0)
        Run();
    else
        m_timer.start(static_cast<int>(std::max<qint64>(0, g_interval - since)));
}

void FxPacedCall::Flush() {
    if (m_timer.isActive())
        Run();
}

void FxPacedCall::Run() {
    m_timer.stop();
    m_lastRun = Now();
    m_ran = true;
    if (m_run)
        m_run();
}

int FxPacedCall::Interval() {
    return g_interval;
}

void FxPacedCall::SetInterval(int milliseconds) {
    g_interval = std::max(0, milliseconds);
}

void FxPacedCall::SetClock(std::function<qint64()> clock) {
    g_clock = std::move(clock);
}
