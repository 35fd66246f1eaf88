#include "HTTPServices.h"
#include "FxSaveFile.h"

#include "CFxMainFrame.h"
#include "CFxNetworkAccessManager.h"
#include "CFxNetworkRequestInfo.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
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

HTTPServices::~HTTPServices() = default;

HRESULT HTTPServices::DownloadFile(CFxString url, CFxString localFile) {
    const QUrl target(url.toQString());
    if (!target.isValid() || !m_manager)
        return E_FAIL;
    m_dataReady = false;
    m_failed = false;
    m_timedOut = false;
    m_redirects = 0;
    m_localFile = localFile.toQString();
    m_file.reset();
    m_fileReply = nullptr;
    m_error.clear();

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

    std::unique_ptr<FxSaveFile> file = std::move(m_file);
    m_fileReply = nullptr;
    if (m_failed || !m_dataReady || !file) {
        if (file)
            file->cancelWriting();
        if (!m_error.isEmpty())
            qWarning("%s", qUtf8Printable(m_error));
        return E_FAIL;
    }
    if (!file->commit()) {
        m_error = file->Failure(); // names the file and the reason: a full disk, a refused target
        if (m_error.isEmpty())
            m_error = Tr("The downloaded file %1 could not be written.").arg(m_localFile);
        return E_FAIL;
    }
    return 0;
}

// Issues one hop; false when the manager issued nothing.
bool HTTPServices::Request(const QUrl& url) {
    CFxNetworkRequestInfo info;
    info.receiver = this;
    info.request = QNetworkRequest(url);
    info.request.setRawHeader("User-Agent", UserAgent);
    info.wait = false;
    QNetworkReply* reply = m_manager->Get(info);
    m_current = reply;
    if (!reply)
        return false;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { OnReadyRead(reply); });
    m_hopTimer->start(m_hopTimeoutMs);
    return true;
}

// Moves what has arrived of a 200 body into the local file; the body of any other answer (a
// redirect, an error page) is dropped.
void HTTPServices::OnReadyRead(QNetworkReply* reply) {
    if (reply != m_current || m_failed || m_dataReady)
        return;
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        reply->skip(reply->bytesAvailable());
        return;
    }
    WriteReceived(reply);
}

// Writes the reply's available bytes to the local file, opening it for the first bytes of a
// reply; false (with the reply aborted) when the file fails or the body grows beyond the limit.
bool HTTPServices::WriteReceived(QNetworkReply* reply) {
    if (!m_file || m_fileReply != reply) {
        // A reply that the manager sent again through another proxy starts the file afresh.
        if (m_file)
            m_file->cancelWriting();
        m_file = std::make_unique<FxSaveFile>(m_localFile);
        m_fileReply = reply;
        m_received = 0;
        if (!m_file->open(QIODevice::WriteOnly)) {
            Fail(reply, Tr("The downloaded file %1 could not be written.").arg(m_localFile));
            return false;
        }
    }
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 tooLarge = m_sizeLimit + 1;
    if ((announced.isValid() && announced.toLongLong() > m_sizeLimit) || m_received >= tooLarge) {
        Fail(reply, Tr("The download of %1 is larger than %2 bytes and was stopped.")
                        .arg(reply->url().toString())
                        .arg(m_sizeLimit));
        return false;
    }
    constexpr qint64 kChunk = 256 * 1024;
    while (reply->bytesAvailable() > 0) {
        const QByteArray chunk = reply->read(qMin(kChunk, tooLarge - m_received));
        if (chunk.isEmpty())
            break;
        m_received += chunk.size();
        if (m_received > m_sizeLimit) {
            Fail(reply, Tr("The download of %1 is larger than %2 bytes and was stopped.")
                            .arg(reply->url().toString())
                            .arg(m_sizeLimit));
            return false;
        }
        if (m_file->write(chunk) != chunk.size()) {
            Fail(reply, Tr("The downloaded file %1 could not be written.").arg(m_localFile));
            return false;
        }
    }
    return true;
}

// Ends the transfer: the reply is aborted, and its end reports the failure.
void HTTPServices::Fail(QNetworkReply* reply, const QString& error) {
    m_error = error;
    m_failed = true;
    if (reply->isRunning())
        reply->abort();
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
    if (m_failed) {
        Finish(false);
        return;
    }
    if (status == 200 && reply->error() == QNetworkReply::NoError && !m_timedOut) {
        Finish(WriteReceived(reply));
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
