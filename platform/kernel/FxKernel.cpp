#include "FxKernel.h"

#include "CFxAlloc.h"
#include "CFxIncrementalTimerManager.h"

#include <QDir>

#include <cstdio>

namespace {
int g_initCount = 0;

// The timers are written as the program ends, with no window left to show words in: where they
// went, when that is not the usual name, and why they could not be written go to standard error.
void SaveTimers() {
    CFxString written;
    CFxString failure;
    const QString usual = QDir(CFxIncrementalTimerManager::getFolder().toQString())
                              .filePath(CFxIncrementalTimerManager::getDefaultFileName().toQString());
    QString line;
    if (!CFxIncrementalTimerManager::saveAllInFolder(&written, &failure))
        line = QStringLiteral("The performance timers could not be written: %1").arg(failure.toQString());
    else if (written.toQString() != usual)
        line = QStringLiteral("The performance timers were written to %1: %2 is not a file of yours.")
                   .arg(written.toQString(), usual);
    if (!line.isEmpty())
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

} // namespace

void fxInit() {
    if (g_initCount++ == 0)
        GetFxAlloc()->Initialize();
}

void fxUninit() {
    if (g_initCount == 0 || --g_initCount > 0)
        return;
    if (CFxIncrementalTimerManager::isEnabled() && !CFxIncrementalTimerManager::getTimers().empty())
        SaveTimers();
    GetFxAlloc()->ReleasePool();
}

bool fxIsInitialized() {
    return g_initCount > 0;
}

int fxInitCount() {
    return g_initCount;
}
