#include "HTTPServices.h"

#include "CFxMainFrame.h"
#include "CFxNetworkAccessManager.h"
#include "CFxNetworkRequestInfo.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

namespace {

const char* const UserAgent = "ZOV Urevovi 1.0";

QString Tr(const char* text) {
    return QCoreApplication::translate("HTTPServices", text);
}

CFxStatusBar* StatusBar() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetFxStatusBar() : nullptr;
}

} // namespace

HTTPServices::Progress HTTPServices::DefaultProgress() {
    Progress progress;
    progress.start = [](const QString& text) {
        if (CFxStatusBar* bar = StatusBar())
            bar->StartProgress(CFxString(text));
    };
    progress.stop = [] {
        if (CFxStatusBar* bar = StatusBar())
            bar->StopProgress();
    };
    progress.set = [](double percent) {
        if (CFxStatusBar* bar = StatusBar())
            bar->SetProgress(percent);
    };
    return progress;
}

HTTPServices::HTTPServices(CFxNetworkAccessManager* manager, Progress progress)
    : m_manager(manager), m_progress(std::move(progress)), m_hopTimer(new QTimer(this)) {
    m_hopTimer->setSingleShot(true);
    connect(m_hopTimer, &QTimer::timeout, this, &HTTPServices::OnHopTimeout);
    if (!m_manager && GetFxSystemServices())
        m_manager = GetFxSystemServices()->GetNetworkAccessManager();
}

HRESULT HTTPServices::DownloadFile(CFxString url, CFxString localFile) {
    const QUrl target(url.toQString());
    if (!target.isValid() || !m_manager)
        return E_FAIL;
    m_dataReady = false;
    m_failed = false;
    m_timedOut = false;
    m_redirects = 0;
    m_data.clear();

    QEventLoop loop;
    connect(this, &HTTPServices::singleQueryDone, &loop, &QEventLoop::quit);
    if (!Request(target))
        return E_FAIL;
    if (m_progress.start)
        m_progress.start(Tr("Downloading file: %1").arg(url.toQString()));
    // A reply that ends before the loop runs has already said so.
    if (!m_dataReady && !m_failed)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (m_progress.stop)
        m_progress.stop();

    if (m_failed || !m_dataReady)
        return E_FAIL;
    QSaveFile file(localFile.toQString());
    if (!file.open(QIODevice::WriteOnly) || file.write(m_data) != m_data.size() || !file.commit())
        return E_FAIL;
    return 0;
}

// Issues one hop; false when the manager issued nothing.
bool HTTPServices::Request(const QUrl& url) {
    CFxNetworkRequestInfo info;
    info.receiver = this;
    info.request = QNetworkRequest(url);
    info.request.setRawHeader("User-Agent", UserAgent);
    info.wait = false;
    m_current = m_manager->Get(info);
    if (!m_current)
        return false;
    m_hopTimer->start(m_hopTimeoutMs);
    return true;
}

// Ends the hop through the manager, so that its receiver call still arrives
// while this object is alive; from now on nothing counts as success.
void HTTPServices::OnHopTimeout() {
    m_timedOut = true;
    if (m_current && m_current->isRunning())
        m_current->abort();
}

void HTTPServices::Finish(bool success) {
    m_hopTimer->stop();
    m_dataReady = success;
    m_failed = !success;
    emit singleQueryDone();
}

void HTTPServices::ReplyFinished(QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply cut short (by the watchdog, say) may carry a 200 with half a body.
    if (status == 200 && reply->error() == QNetworkReply::NoError && !m_timedOut) {
        m_data = reply->readAll();
        Finish(true);
        return;
    }
    if ((status == 301 || status == 302) && !m_timedOut && m_redirects < MaxRedirects) {
        const QUrl next =
            reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        ++m_redirects;
        if (next.isValid() && Request(next)) {
            if (m_progress.start)
                m_progress.start(Tr("Downloading file: %1").arg(next.toString()));
            return;
        }
    }
    Finish(false);
}

void HTTPServices::ReplyProgress(qint64 received, qint64 total) {
    if (total <= 0)
        return;
    if (m_progress.set)
        m_progress.set(static_cast<double>(received * 100 / total));
}
