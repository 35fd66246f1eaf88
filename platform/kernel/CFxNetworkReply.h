// Receiver of an asynchronous request issued through the network access manager.
#pragma once

#include <QtGlobal>

class QNetworkReply;

class CFxNetworkReply {
public:
    virtual ~CFxNetworkReply() = default;
    // The request has ended; the reply stays readable during and after the call.
    virtual void ReplyFinished(QNetworkReply* reply) = 0;
    virtual void ReplyProgress(qint64 received, qint64 total) = 0;
};
