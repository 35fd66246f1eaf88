/*
 * Gives a reply one deadline: a single shot calls timeout, which aborts only when all its
 * conditions hold.
 */
#include "CFxNetworkReplyTimer.h"

#include <QTimer>

namespace {
bool s_proxyPromptOpen = false;
}

CFxNetworkReplyTimer::CFxNetworkReplyTimer(QNetworkReply* reply, int intervalMs) : m_reply(reply) {
    // With this object as context, the shot lapses if the watchdog is destroyed first.
    QTimer::singleShot(intervalMs, this, &CFxNetworkReplyTimer::timeout);
}

void CFxNetworkReplyTimer::SetProxyPromptOpen(bool open) {
    s_proxyPromptOpen = open;
}

bool CFxNetworkReplyTimer::IsProxyPromptOpen() {
    return s_proxyPromptOpen;
}

void CFxNetworkReplyTimer::timeout() {
    if (m_armed && m_reply && m_reply->isRunning() && !s_proxyPromptOpen)
        m_reply->abort();
}
