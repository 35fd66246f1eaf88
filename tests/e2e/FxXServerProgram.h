// The fixture of the tests that run the program on a private X server and drive it as a person
// does: xdotool for real clicks and keys, ImageMagick's import for grabs of the screen, and the
// test aid's report read from the program's output. Skipped, with a message, where no X server can
// be started.
#pragma once

#include "FxPrivateXServer.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"
#include "FxXServerTools.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

class FxXServerProgramTest : public ::testing::Test {
protected:
    // How long a wait for the program on the X server lasts at most: the open of a large drawing,
    // a grab and the tools each take a while on a loaded machine.
    static constexpr int kXWaitMs = 120000;

    void SetUp() override {
        QString why;
        if (!m_server.Start(why))
            GTEST_SKIP() << "No X server could be started: " << why.toStdString();
        m_xdotool = QStandardPaths::findExecutable("xdotool");
        m_import = QStandardPaths::findExecutable("import");
        ASSERT_FALSE(m_xdotool.isEmpty()) << "xdotool is missing (make deps installs it)";
        ASSERT_FALSE(m_import.isEmpty()) << "import is missing (make deps installs imagemagick)";
    }
    void TearDown() override {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(10000);
        }
    }

    // Starts the program on the server with the arguments, the test aid playing the events, and
    // waits until the aid reports the line; the window then gets the keyboard focus, which
    // without a window manager it takes only when given it.
    void StartProgram(const QStringList& arguments, const QStringList& events, const QString& ready) {
        QProcessEnvironment env = m_home.WithTestEvents(m_home.Environment(), events);
        env = FxXTools::OnDisplay(env, m_server.Display());
        m_program = FxXTools::NewProgram(env, m_home.Path());
        m_program->start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), arguments);
        ASSERT_TRUE(m_program->waitForStarted(10000)) << m_program->errorString().toStdString();
        ASSERT_TRUE(WaitForOutput(ready)) << "the program did not get ready:\n"
                                          << m_output.toStdString() << m_server.Diagnostics();
        QByteArray windows;
        ASSERT_TRUE(Tool({"search", "--onlyvisible", "--pid", Pid()}, &windows));
        m_window = QString::fromLatin1(windows.trimmed().split('\n').first());
        ASSERT_TRUE(Tool({"windowfocus", "--sync", m_window}));
    }

    QString Pid() const { return QString::number(m_program->processId()); }
    bool Tool(const QStringList& arguments, QByteArray* output = nullptr) {
        return FxXTools::RunTool(m_xdotool, arguments, m_server.Display(), output);
    }
    QImage Grab() { return FxXTools::GrabScreen(m_import, m_server.Display(), m_home.Path("screen.png")); }
    // What the program wrote since the last read, read from its pipe (the tests run no event loop).
    void ReadOutput() {
        m_program->waitForReadyRead(20);
        m_output += QString::fromLocal8Bit(m_program->readAll());
    }
    // Whether the program's output holds the line that many times, waiting for it.
    bool WaitForOutput(const QString& line, int times = 1) {
        return FxWaitFor(
                   [&] {
                       ReadOutput();
                       return m_output.count(line) >= times || m_program->state() == QProcess::NotRunning;
                   },
                   kXWaitMs) &&
               m_output.count(line) >= times;
    }

    FxProgramHome m_home;
    FxPrivateXServer m_server;
    QString m_xdotool, m_import;
    std::unique_ptr<QProcess> m_program;
    QString m_output;
    QString m_window;
};
