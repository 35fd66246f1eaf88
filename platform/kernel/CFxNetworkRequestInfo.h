// What a caller hands to the network access manager's Get and Post.
#pragma once

#include "CFxString.h"

#include <QByteArray>
#include <QNetworkRequest>

#include <utility>
#include <vector>

class CFxNetworkReply;

struct CFxNetworkRequestInfo {
    // Told when an asynchronous request has ended; may be null. Not owned.
    CFxNetworkReply* receiver = nullptr;
    // URL and headers as the caller built them; the manager adds nothing.
    QNetworkRequest request;
    // The body of a POST, in order: name=value pairs joined by "&", unescaped.
    std::vector<std::pair<CFxString, QByteArray>> formFields;
    // True: the call returns only once the reply has finished.
    bool wait = false;
    // Set by the manager on its copy: the method of a retry.
    bool get = true;
};
