// A private Xvfb server for the tests and benchmarks that run the program on a real X server: it
// picks a free display itself and reports it (-displayfd), so that runs side by side never meet.
#pragma once

#include "FxWaitFor.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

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
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"});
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
        bool ok = false;
        const int display = number.trimmed().toInt(&ok);
        if (!ok) {
            why = "Xvfb did not report a display: " + QString::fromLocal8Bit(m_server.readAllStandardError());
            return false;
        }
        m_display = QStringLiteral(":%1").arg(display);
        return true;
    }

    // ":N", or empty before a successful start.
    QString Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};
