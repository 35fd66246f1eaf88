// One named performance timer that adds up the time of its spans.
#pragma once

#include "CFxString.h"

#include <vector>

// What a timer has measured: the number of visits and their total time.
struct CFxIncrementalTimerInfo {
    unsigned long visitCount = 0;
    double totalTime = 0.0; // milliseconds

    double getAverageTime() const { return visitCount ? totalTime / double(visitCount) : 0.0; }
};

// A timer runs from start to pause; nested starts are counted so that only the
// outermost pause ends the span. A suspended timer ignores start and pause.
class CFxIncrementalTimer {
public:
    // At most this many span durations are kept as detail data per timer.
    static constexpr std::size_t kMaxDetailData = 10000;

    explicit CFxIncrementalTimer(const CFxString& name = CFxString()) : m_name(name) {}

    const CFxString& getName() const { return m_name; }
    // Starts a span at the given time (ms); counts a visit when countVisit is set.
    void start(double now, bool countVisit);
    // Ends the span at the given time (ms); keeps its duration as detail data when recordDetail is set.
    void pause(double now, bool recordDetail);
    bool isRunning() const { return m_depth > 0; }
    bool isSuspended() const { return m_suspended; }
    void setSuspended(bool suspended);
    bool isRecordingDetailData() const { return m_recordingDetail; }
    const std::vector<double>& getDetailData() const { return m_detail; }
    void reset();
    void getInfo(CFxIncrementalTimerInfo& info) const { info = m_info; }

private:
    CFxString m_name;
    CFxIncrementalTimerInfo m_info;
    std::vector<double> m_detail;
    double m_startedAt = 0.0;
    int m_depth = 0;
    bool m_suspended = false;
    bool m_recordingDetail = false;
};
