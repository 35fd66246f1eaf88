// The one way a test or benchmark waits: for the condition it needs, up to a generous deadline.
// A count of event-loop turns or a fixed sleep says nothing about what happened: on a fast machine
// the turns run out before a timer fires, and on a loaded one the sleep is too short.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

// How long a wait lasts at most before the test fails. It bounds a program that never gets there;
// a working one gets there in a fraction of it, also on a loaded machine.
constexpr int kFxWaitMs = 10000;

// Looks at the condition until it holds or timeoutMs have passed; true when it holds. On the
// application's thread the events run meanwhile (timers, posted calls, window-system events), so
// the condition may depend on them; on any other thread, or without an application, the thread
// only rests between looks.
template <class Condition> bool FxWaitFor(Condition&& condition, int timeoutMs = kFxWaitMs) {
    constexpr qint64 kLookMs = 10;
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        const int rest = static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, kLookMs));
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread()) {
            QEventLoop loop;
            QTimer::singleShot(rest, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            QThread::msleep(static_cast<unsigned long>(rest));
        }
    }
    return true;
}
