// Watchdog of one network request: aborts the reply when it is still running
// once the interval has passed, unless it has been disarmed or a proxy
// credentials prompt is open.
#pragma once

#include <QObject>
#include <QPointer>
#include <QNetworkReply>

class CFxNetworkReplyTimer : public QObject {
    Q_OBJECT
public:
    CFxNetworkReplyTimer(QNetworkReply* reply, int intervalMs);

    void Disarm() { m_armed = false; }
    bool IsArmed() const { return m_armed; }

    // Set while the proxy credentials prompt runs; watchdogs then leave their replies alone.
    static void SetProxyPromptOpen(bool open);
    static bool IsProxyPromptOpen();

public slots:
    void timeout();

private:
    // Guarded: a receiver may delete its reply once it has finished.
    QPointer<QNetworkReply> m_reply;
    bool m_armed = true;
};
