// The hostile paths of FxHostilePaths.h for a test: each is refused without a wait. What a refusal
// costs is bench_refused_files' figure.
#pragma once

#include "FxHostilePaths.h"
#include "FxWaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

class FxHostileFiles : public FxHostilePaths {
public:
    explicit FxHostileFiles(qint64 oversizedCap = 64 << 20) : FxHostilePaths(oversizedCap) {
        if (!HasOversized())
            ADD_FAILURE() << "no sparse file";
    }

    // Runs the call and checks that it did not block. A call still blocked on the FIFO after the
    // wait limit is let go (a writer opens and closes it), so that the test fails instead of
    // hanging; a call that needed that did block.
    template <class Call> void WithinBound(const char* what, Call call) const {
        std::atomic<bool> done{false};
        std::atomic<bool> letGo{false};
        std::thread watchdog([&] {
            if (FxWaitFor([&] { return done.load(); }))
                return;
            letGo = true;
            while (!done) {
                const int fd = ::open(QFile::encodeName(Fifo()).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        call();
        done = true;
        watchdog.join();
        EXPECT_FALSE(letGo) << what << ": blocked until a writer let it go";
    }
};
