// Two real processes: a second start with a drawing forwards to the first and ends.
#include "FxWaitFor.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <QFile>

#include <signal.h>

namespace {

// Runs two copies of a helper program as real processes in one private runtime folder and judges
// them by exit codes and by the file the first one writes. SetUp prepares both environments,
// StartFirst blocks until the first process reports "ready", RunSecond runs the other to its end,
// and Received reads what was handled. Exit code 0 means the arguments were forwarded, 3 that the
// second start went on alone. Forwarding can only be expected after StartFirst.
class InstanceProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_first.setProcessEnvironment(environment);
        m_second.setProcessEnvironment(environment);
        m_output = m_runtime.filePath("received.txt");
    }

    void StartFirst() {
        m_first.start(FX_INSTANCE_PEER, {m_id, m_output});
        ASSERT_TRUE(m_first.waitForStarted(10000));
        ASSERT_TRUE(m_first.waitForReadyRead(10000));
        ASSERT_EQ(m_first.readLine().trimmed(), QByteArray("ready"));
    }

    // Returns the exit code, or -1 for a crash or no end within 15 seconds. A positive timeoutMs
    // travels through the environment; zero removes the variable, so neither an earlier call nor
    // the outer environment leaves one behind.
    int RunSecond(const QStringList& arguments, int timeoutMs = 0) {
        QProcessEnvironment environment = m_second.processEnvironment();
        if (timeoutMs > 0)
            environment.insert("FX_PEER_SEND_TIMEOUT_MS", QString::number(timeoutMs));
        else
            environment.remove("FX_PEER_SEND_TIMEOUT_MS");
        m_second.setProcessEnvironment(environment);
        m_second.start(FX_INSTANCE_PEER, QStringList{m_id, m_output} + arguments);
        if (!m_second.waitForFinished(15000))
            return -1;
        return m_second.exitStatus() == QProcess::NormalExit ? m_second.exitCode() : -1;
    }

    QStringList Received() {
        QFile file(m_output);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QTextStream stream(&file);
        // Qt 5 streams decode with the locale's codec unless told otherwise, so this must come
        // before reading.
        stream.setCodec("UTF-8");
        return stream.readAll().split('\n', Qt::SkipEmptyParts);
    }

    // Declared before the processes and so destroyed after them: the folder outlives both.
    QTemporaryDir m_runtime;
    QString m_id = QStringLiteral("CAD Application");
    QString m_output;
    QProcess m_first;
    QProcess m_second;
};

} // namespace

TEST_F(InstanceProcessTest, SecondStartForwardsItsArgumentsAndEnds) {
    StartFirst();
    // Runs of two and three blanks would show up as a difference if the arguments were joined and
    // split on the way.
    const QString drawing = m_runtime.filePath("two  blanks   three.dwg");
    EXPECT_EQ(RunSecond({drawing, "/p", "a profile"}), 0);
    ASSERT_TRUE(m_first.waitForFinished(15000));
    EXPECT_EQ(m_first.exitCode(), 0);
    const QStringList received = Received();
    // The program's own name, then the three arguments.
    ASSERT_EQ(received.size(), 4);
    EXPECT_TRUE(received[0].endsWith("fx_instance_peer"));
    EXPECT_EQ(received.mid(1), (QStringList{drawing, "/p", "a profile"}));
}

TEST_F(InstanceProcessTest, WithoutRunningInstanceTheStartGoesOnAlone) {
    EXPECT_EQ(RunSecond({"drawing.dwg"}), 3);
    // An instance of another user name space (another id) is not this one.
    StartFirst();
    m_id = QStringLiteral("Another Application");
    EXPECT_EQ(RunSecond({"drawing.dwg"}), 3);
    // No request reached this process, so the test ends it itself.
    m_first.kill();
    m_first.waitForFinished(5000);
}

namespace {

// Waits until the kernel shows the process stopped by a signal.
bool WaitUntilStopped(qint64 pid) {
    return FxWaitFor([pid] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        // The process name stands in parentheses and may hold ')' itself, so the last one counts.
        // In "42 (peer) S" it is at 8 and the state letter at 10.
        const int end = text.lastIndexOf(')');
        return end > 0 && text.size() > end + 2 && (text[end + 2] == 'T' || text[end + 2] == 't');
    });
}

} // namespace

// The running instance is stopped past the second start's time-out: that start goes on
// alone, and the request it left behind must not be handled when the first resumes.
TEST_F(InstanceProcessTest, RequestOfASenderThatGaveUpIsNotHandled) {
    StartFirst();
    const qint64 pid = m_first.processId();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
    ASSERT_TRUE(WaitUntilStopped(pid));
    EXPECT_EQ(RunSecond({"stale.dwg"}, 100), 3);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGCONT), 0);

    EXPECT_EQ(RunSecond({"fresh.dwg"}), 0);
    ASSERT_TRUE(m_first.waitForFinished(15000));
    EXPECT_EQ(m_first.exitCode(), 0);
    const QStringList received = Received();
    // Program name and one argument: had the stale request been handled, "stale.dwg" would appear
    // here.
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[1], "fresh.dwg");
}
