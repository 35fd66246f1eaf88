// Helpers that run the named performance timers around a piece of work.
#pragma once

#include "CFxString.h"

// Scoped timer: starts the named timer on construction and pauses it on
// destruction. countVisit counts the span as a visit; recordDetail keeps the
// span's duration as the timer's detail data.
class CFxIncrementalTimerHelper {
public:
    explicit CFxIncrementalTimerHelper(const CFxString& label, bool countVisit = true,
                                       bool recordDetail = false);
    ~CFxIncrementalTimerHelper();
    CFxIncrementalTimerHelper(const CFxIncrementalTimerHelper&) = delete;
    CFxIncrementalTimerHelper& operator=(const CFxIncrementalTimerHelper&) = delete;

private:
    CFxString m_label;
    bool m_recordDetail;
};

// Starts the named timer, for spans that begin and end in different places.
class CFxIncrementalTimerStartHelper {
public:
    CFxIncrementalTimerStartHelper(const CFxString& name, bool countVisit = true);
};

// Pauses the named timer that a start helper started.
class CFxIncrementalTimerPauseHelper {
public:
    CFxIncrementalTimerPauseHelper(const CFxString& name, bool recordDetail = false);
};
