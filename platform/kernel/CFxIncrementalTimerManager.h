// The process-wide set of named performance timers.
#pragma once

#include "CFxIncrementalTimer.h"
#include "CFxString.h"

#include <functional>
#include <map>

// Timers are created on first use by name and measure from then on, so that a
// span that began before the monitor was switched on (such as the whole start-up)
// is complete. enable switches the performance monitor itself: while it is on,
// the last fxUninit writes allTimers.txt and the timers dialog may be opened.
// enableAll suspends or resumes the timers one by one. The clock returns
// milliseconds and can be replaced so that tests do not depend on wall-clock time.
class CFxIncrementalTimerManager {
public:
    using Timers = std::map<CFxString, CFxIncrementalTimer>;
    using Clock = std::function<double()>;

    static void enable(bool on);
    static bool isEnabled();
    // Resumes (true) or suspends (false) every timer.
    static void enableAll(bool on);
    static void resetAll();
    // Removes every timer.
    static void clear();

    static const Timers& getTimers();
    // The timer of that name, created when missing.
    static CFxIncrementalTimer& getTimer(const CFxString& name);
    static void startTimer(const CFxString& name, bool countVisit);
    static void pauseTimer(const CFxString& name, bool recordDetail);

    // Folder that allTimers.txt is written to; the system's temporary folder by default.
    static CFxString getFolder();
    static void setFolder(const CFxString& folder);
    static CFxString getDefaultFileName();

    // Writes every timer as tab-separated text (atomically); false when the file cannot be written.
    static bool saveAll(const CFxString& filePath);
    // Writes allTimers.txt into the folder: the file of that name when it is this user's, never
    // through a link; when anything else is there, the next free name (allTimers_1.txt ...).
    static bool saveAll();
    // The same, saying the name written or, on failure, why.
    static bool saveAllInFolder(CFxString* written, CFxString* failure);

    static void setClock(Clock clock);
    static double now();
};
