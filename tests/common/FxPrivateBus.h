// A private session bus for one test: its own dbus-daemon, ended with the
// object, so that bus tests never touch the user's bus or each other's.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

class FxPrivateBus {
public:
    FxPrivateBus() {
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return;
        m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    }
    ~FxPrivateBus() {
        for (const QString& name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    FxPrivateBus(const FxPrivateBus&) = delete;
    FxPrivateBus& operator=(const FxPrivateBus&) = delete;

    bool IsRunning() const { return !m_address.isEmpty(); }
    QString Address() const { return m_address; }

    // A new connection to the bus under its own name.
    QDBusConnection Connect(const QString& name) {
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }
    void Disconnect(const QString& name) {
        m_connections.removeAll(name);
        QDBusConnection::disconnectFromBus(name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
