// A private Xvfb server for the tests and benchmarks that run the program on a real X server, on a
// display number drawn at random from a wide range and taken only when free (the server reports it
// through -displayfd once it accepts connections), so that servers side by side do not contend for
// the lowest free number. The server does not reset when its last client leaves (-noreset):
// without it, about one program start in eighty, beside seven other such tests, found no display.
#pragma once

#include "FxWaitFor.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>

#include <string>

class FxPrivateXServer {
public:
    FxPrivateXServer() = default;
    FxPrivateXServer(const FxPrivateXServer&) = delete;
    FxPrivateXServer& operator=(const FxPrivateXServer&) = delete;
    ~FxPrivateXServer() {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    // False, with the reason, when no server could be started.
    bool Start(QString& why) {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) {
            why = "Xvfb is not installed";
            return false;
        }
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int display = QRandomGenerator::global()->bounded(1000, 30000);
            if (StartOn(xvfb, display, why)) {
                m_display = QStringLiteral(":%1").arg(display);
                return true;
            }
        }
        return false;
    }

    // ":N", or empty before a successful start.    // ":N", or empty before a successful start.
    QString Display() const { return m_display; }
    // Whether the server still runs, and what it wrote to its error output: for a failure's message.
    std::string Diagnostics() {
        const bool running = m_server.state() == QProcess::Running && !m_server.waitForFinished(0);
        return std::string(running ? "the X server runs" : "the X server ended") + "; it said:\n" +
               m_server.readAllStandardError().toStdString();
    }

private:
    // Starts the server on that display; false (the server ended) when the display is taken.
    bool StartOn(const QString& xvfb, int display, QString& why) {
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start(xvfb, {QStringLiteral(":%1").arg(display), "-displayfd", "1", "-screen", "0",
                              "1280x900x24", "-nolisten", "tcp", "-noreset"});
        if (!m_server.waitForStarted(10000)) {
            why = "Xvfb could not be started";
            return false;
        }
        QByteArray number;
        FxWaitFor(
            [&] {
                m_server.waitForReadyRead(100);
                number += m_server.readAllStandardOutput();
                return number.contains('\n') || m_server.state() == QProcess::NotRunning;
            },
            20000);
        if (number.trimmed().toInt() == display)
            return true;
        why = "Xvfb did not report a display: " + QString::fromLocal8Bit(m_server.readAllStandardError());
        m_server.kill();
        m_server.waitForFinished(5000);
        return false;
    }

    QProcess m_server;
    QString m_display;
};
