// Downloads one remote file into a local file and returns once the transfer has
// ended, following up to ten redirects and showing the transfer in the status bar.
#pragma once

#include "CFxNetworkReply.h"
#include "CFxString.h"
#include "FxComTypes.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class CFxNetworkAccessManager;
class QNetworkReply;
class QTimer;

class HTTPServices : public QObject, public CFxNetworkReply {
    Q_OBJECT
public:
    // The status bar's progress display; each hook may be empty.
    struct Progress {
        std::function<void(const QString& text)> start;
        std::function<void()> stop;
        std::function<void(double percent)> set;
    };

    // The main window's status bar, when there is one.
    static Progress DefaultProgress();

    // Without a manager, the system services' network access manager is used.
    explicit HTTPServices(CFxNetworkAccessManager* manager = nullptr, Progress progress = DefaultProgress());

    // 0 on success, E_FAIL when the URL is invalid, the transfer did not end
    // with status 200 or the local file could not be written.
    HRESULT DownloadFile(CFxString url, CFxString localFile);

    void ReplyFinished(QNetworkReply* reply) override;
    void ReplyProgress(qint64 received, qint64 total) override;

    // How long one hop may take before its reply is aborted; the manager's own
    // watchdog normally ends it first.
    void SetHopTimeout(int milliseconds) { m_hopTimeoutMs = milliseconds; }

    static constexpr int MaxRedirects = 10;

signals:
    void singleQueryDone();

private:
    bool Request(const QUrl& url);
    void Finish(bool success);
    void OnHopTimeout();

    CFxNetworkAccessManager* m_manager;
    Progress m_progress;
    QTimer* m_hopTimer;
    QPointer<QNetworkReply> m_current;
    int m_redirects = 0;
    int m_hopTimeoutMs = 60000;
    bool m_timedOut = false;
    bool m_dataReady = false;
    bool m_failed = false;
    QByteArray m_data;
};
