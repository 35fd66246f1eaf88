// Downloads one remote file into a local file and returns once the transfer has
// ended, following up to ten redirects and showing the transfer in the status bar.
// The body goes to the file as it arrives, never whole into memory, and a body
// larger than the size limit ends the transfer with an error.
#pragma once

#include "CFxNetworkReply.h"
#include "CFxString.h"
#include "FxComTypes.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class CFxNetworkAccessManager;
class QNetworkReply;
class FxSaveFile;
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
    ~HTTPServices() override;

    // 0 on success, E_FAIL when the URL is invalid, the transfer did not end
    // with status 200, the body was larger than the size limit or the local file
    // could not be written. The local file changes only on success.
    HRESULT DownloadFile(CFxString url, CFxString localFile);
    // Why the last download failed, for the user; empty after a success or when
    // the server or the network gave no more than a failed transfer.
    QString ErrorString() const { return m_error; }

    static constexpr qint64 DefaultSizeLimit = qint64(1) << 30;
    void SetSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }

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
    void OnReadyRead(QNetworkReply* reply);
    bool WriteReceived(QNetworkReply* reply);
    void Fail(QNetworkReply* reply, const QString& error);

    CFxNetworkAccessManager* m_manager;
    Progress m_progress;
    QTimer* m_hopTimer;
    QPointer<QNetworkReply> m_current;
    int m_redirects = 0;
    int m_hopTimeoutMs = 60000;
    bool m_timedOut = false;
    bool m_dataReady = false;
    bool m_failed = false;
    QString m_localFile;
    // The local file being written, and the reply whose body it receives.
    std::unique_ptr<FxSaveFile> m_file;
    QNetworkReply* m_fileReply = nullptr;
    qint64 m_received = 0;
    qint64 m_sizeLimit = DefaultSizeLimit;
    QString m_error;
};
