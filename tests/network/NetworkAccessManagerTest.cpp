// The network access manager against an in-process server on 127.0.0.1: plain
// requests, the watchdog and its one retry through the system proxy, credential
// prompts and the connection check.
#include "CDaZedProxyDetail.h"
#include "CFxNetworkAccessManagerImpl.h"
#include "CFxNetworkReply.h"
#include "CFxNetworkReplyTimer.h"
#include "CFxScriptedAnswers.h"
#include "FxTestHttpServer.h"
#include "FxWaitFor.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace {

// Requests that must finish are never cut short by a loaded machine; requests to a
// server that stays silent are aborted soon, which only those tests ask for.
constexpr int PatientWatchdogMs = 60000;
// Still long enough for a request to reach the silent server before the abort, since tests count
// the requests that arrived there.
constexpr int SilenceWatchdogMs = 500;

// Keeps the replies it is told about, in order, so that tests can check how often it was called
// and with which object.
struct RecordingReceiver : CFxNetworkReply {
    QList<QNetworkReply*> finished;
    QList<QByteArray> bodies;
    void ReplyFinished(QNetworkReply* reply) override {
        finished.append(reply);
        // Reading takes the data out of the reply, so the body is kept here and a test must look
        // at bodies instead of calling readAll() again.
        bodies.append(reply->readAll());
    }
    void ReplyProgress(qint64, qint64) override {}
};

// Runs a manager between two local servers: origin is the website, proxy the proxy on the way to
// it. The environment's callbacks stand in for the system proxy query and the credential dialog,
// and count or record each use. Tests change env before they build a manager from it, whereas
// systemProxies and promptAnswer are looked up at the time of the call and may change later.
class NetworkAccessManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application proxy belongs to the whole process, so it is reset before a test and
        // again in TearDown; otherwise a proxy set by one test would redirect the next.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        CFxScriptedAnswers::Clear();
        // Answers dialogs in place of a user, so that no test blocks on a modal window. Message
        // box texts are collected in warnings.
        CFxScriptedAnswers::SetHandler([this](QDialog* dialog) -> std::optional<int> {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                warnings.append(box->text());
            return QMessageBox::Ok;
        });
        env = CFxNetworkAccessManagerImpl::DefaultEnvironment();
        env.watchdogMs = PatientWatchdogMs;
        env.systemProxies = [this](const QNetworkProxyQuery&) {
            ++systemProxyQueries;
            return systemProxies;
        };
        env.credentialPrompt = [this](bool server, CFxCredentialPromptData& data, QWidget*) {
            // Recorded before the fields are filled in, so prompts holds what the manager offered
            // and not the answer.
            prompts.append({server, data});
            // Returning false stands for a cancelled dialog.
            if (!promptAnswer)
                return false;
            data.username = "anna";
            data.password = "secret";
            data.type = promptDialogType;
            return true;
        };
        // Points the connection check at the origin server.
        env.productHost = [this] { return origin.HostAndPort(); };
        env.userAppDataFolder = [] { return QString(); };
        env.cacheFolder = [] { return QString(); };
    }
    void TearDown() override {
        // The handler refers to this fixture, so it has to go before the fixture is destroyed.
        CFxScriptedAnswers::Clear();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // The test proxy as the system's proxy.
    void OfferSystemProxy() {
        // An ordinary test server will do as HTTP proxy, because it routes an absolute URL by its
        // path.
        systemProxies = {QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.Port())};
    }

    // With wait set, Get or Post returns once the reply is finished; otherwise it returns at once
    // and the receiver is told later.
    CFxNetworkRequestInfo Info(const QString& path, bool wait, CFxNetworkReply* receiver = nullptr) {
        CFxNetworkRequestInfo info;
        info.request = QNetworkRequest(origin.Url(path));
        info.wait = wait;
        info.receiver = receiver;
        return info;
    }

    static FxTestHttpServer::Response Body(const QByteArray& body) {
        FxTestHttpServer::Response response;
        response.body = body;
        return response;
    }
    // For a test whose server stays silent: the watchdog ends the wait.
    void ExpectSilence() { env.watchdogMs = SilenceWatchdogMs; }

    // The request is still recorded, so a test can wait until it has arrived.
    static FxTestHttpServer::Response Silent() {
        FxTestHttpServer::Response response;
        response.silent = true;
        return response;
    }

    FxTestHttpServer origin;
    FxTestHttpServer proxy;
    CFxNetworkAccessManagerImpl::Environment env;
    QList<QNetworkProxy> systemProxies;
    int systemProxyQueries = 0;
    bool promptAnswer = false;
    // The dialog's number for an HTTP proxy: ProxyTypeFromDialogType turns 2 into 3, which is
    // QNetworkProxy::HttpProxy.
    int promptDialogType = 2;
    QList<QPair<bool, CFxCredentialPromptData>> prompts;
    QStringList warnings;
};

TEST_F(NetworkAccessManagerTest, SynchronousGetReturnsTheFinishedReplyWithoutCallingTheReceiver) {
    origin.Route("/file", Body("payload"));
    CFxNetworkAccessManagerImpl manager(env);
    RecordingReceiver receiver;
    QNetworkReply* reply = manager.Get(Info("/file", true, &receiver));
    ASSERT_NE(reply, nullptr);
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), "payload");
    // Gives a queued notification the chance to arrive before the receiver is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(receiver.finished.isEmpty());
    EXPECT_EQ(origin.Requests().value(0).method, "GET");
}

TEST_F(NetworkAccessManagerTest, AsynchronousGetTellsTheReceiverOnce) {
    origin.Route("/file", Body("payload"));
    CFxNetworkAccessManagerImpl manager(env);
    RecordingReceiver receiver;
    QNetworkReply* reply = manager.Get(Info("/file", false, &receiver));
    ASSERT_NE(reply, nullptr);
    ASSERT_TRUE(FxWaitFor([&] { return !receiver.finished.isEmpty(); }));
    // One more round of events, so that a second notification would be counted too.
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.finished.size(), 1);
    EXPECT_EQ(receiver.finished.front(), reply);
    EXPECT_EQ(receiver.bodies.front(), "payload");
}

// Names and values are joined as they are. The value "x&y=z" therefore reads like a further field
// on the wire, an empty value keeps its "b=", and an empty list gives an empty body.
TEST_F(NetworkAccessManagerTest, PostSendsTheFormFieldsUnescapedInOrder) {
    struct Case {
        std::vector<std::pair<CFxString, QByteArray>> fields;
        QByteArray body;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"a", "1"}}, "a=1"},
        {{{"name", "x&y=z"}, {"b", ""}, {"c", "3"}}, "name=x&y=z&b=&c=3"},
    };
    CFxNetworkAccessManagerImpl manager(env);
    for (const Case& c : cases) {
        origin.Route("/form", Body("ok"));
        CFxNetworkRequestInfo info = Info("/form", true);
        info.request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        info.formFields = c.fields;
        QNetworkReply* reply = manager.Post(info);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        EXPECT_EQ(origin.Requests().back().method, "POST");
        EXPECT_EQ(origin.Requests().back().body, c.body);
    }
}

TEST_F(NetworkAccessManagerTest, HttpErrorsAreNotRetried) {
    // A proxy is on offer, so a retry would be possible. The 404 is a proper answer from the
    // server, though, and the system proxy is not even asked for.
    OfferSystemProxy();
    CFxNetworkAccessManagerImpl manager(env);
    QNetworkReply* reply = manager.Get(Info("/missing", true));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->error(), QNetworkReply::ContentNotFoundError);
    EXPECT_EQ(systemProxyQueries, 0);
    EXPECT_TRUE(proxy.Requests().isEmpty());
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(NetworkAccessManagerTest, SlowReplyIsAbortedAndRetriedOnceThroughTheSystemProxy) {
    ExpectSilence();
    // Each round has its own servers and manager, so the request counts start at zero. The servers
    // are declared ahead of the manager and so outlive it.
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "synchronous" : "asynchronous");
        FxTestHttpServer slowOrigin;
        FxTestHttpServer viaProxy;
        slowOrigin.Route("/slow", Silent());
        viaProxy.Route("/slow", Body("from proxy"));
        systemProxies = {QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", viaProxy.Port())};
        CFxNetworkAccessManagerImpl manager(env);
        RecordingReceiver receiver;
        CFxNetworkRequestInfo info;
        info.request = QNetworkRequest(slowOrigin.Url("/slow"));
        info.wait = wait;
        info.receiver = &receiver;
        QNetworkReply* reply = manager.Get(info);
        ASSERT_NE(reply, nullptr);
        if (wait) {
            // A synchronous caller receives the reply of the retry directly, in place of the
            // aborted one.
            EXPECT_EQ(reply->readAll(), "from proxy");
            EXPECT_TRUE(receiver.finished.isEmpty());
        } else {
            ASSERT_TRUE(FxWaitFor([&] { return !receiver.finished.isEmpty(); }));
            ASSERT_EQ(receiver.finished.size(), 1);
            // An asynchronous caller already holds the first reply when the retry starts. The
            // receiver gets the second reply, a different object, and hears nothing of the aborted
            // one.
            EXPECT_NE(receiver.finished.front(), reply);
            EXPECT_EQ(receiver.bodies.front(), "from proxy");
        }
        EXPECT_EQ(viaProxy.CountFor("/slow"), 1);
        // The system proxy stays in force after a successful retry.
        EXPECT_EQ(manager.GetProxy().port(), viaProxy.Port());
        EXPECT_EQ(QNetworkProxy::applicationProxy().port(), viaProxy.Port());
        EXPECT_TRUE(warnings.isEmpty());
        // The successful retry changed the proxy of the whole process. Without this reset the
        // second round would start with a proxy whose server is gone.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
}

// The form fields have to be sent a second time in full, and as a POST, since the first attempt
// has already used up its body.
TEST_F(NetworkAccessManagerTest, RetryRepeatsTheMethodAndTheBody) {
    ExpectSilence();
    FxTestHttpServer::Response silent;
    silent.silent = true;
    origin.Route("/form", silent);
    proxy.Route("/form", Body("posted"));
    OfferSystemProxy();
    CFxNetworkAccessManagerImpl manager(env);
    CFxNetworkRequestInfo info = Info("/form", true);
    info.request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    info.formFields = {{"a", "1"}, {"b", "2"}};
    QNetworkReply* reply = manager.Post(info);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->readAll(), "posted");
    // A single request at the proxy shows that the retry is not itself repeated.
    ASSERT_EQ(proxy.Requests().size(), 1);
    EXPECT_EQ(proxy.Requests().front().method, "POST");
    EXPECT_EQ(proxy.Requests().front().body, "a=1&b=2");
}

TEST_F(NetworkAccessManagerTest, FailedRetryRestoresTheEarlierProxy) {
    ExpectSilence();
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "synchronous" : "asynchronous");
        // The fixture's list spans both rounds, and the count below is meant for one.
        warnings.clear();
        FxTestHttpServer slowOrigin;
        FxTestHttpServer slowProxy;
        slowOrigin.Route("/slow", Silent());
        slowProxy.Route("/slow", Silent());
        systemProxies = {QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", slowProxy.Port())};
        CFxNetworkAccessManagerImpl manager(env);
        // Sets a known proxy first, so that the check below can tell restoring it from leaving the
        // system proxy in force.
        manager.SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        RecordingReceiver receiver;
        CFxNetworkRequestInfo info;
        info.request = QNetworkRequest(slowOrigin.Url("/slow"));
        info.wait = wait;
        info.receiver = &receiver;
        QNetworkReply* reply = manager.Get(info);
        ASSERT_NE(reply, nullptr);
        if (!wait) {
            ASSERT_TRUE(FxWaitFor([&] { return !receiver.finished.isEmpty(); }));
        }
        // Both ways lead to the reply of the last attempt: it is returned to a synchronous caller
        // and handed to the receiver of an asynchronous one.
        QNetworkReply* last = wait ? reply : receiver.finished.front();
        // The retry met a silent server as well, so the watchdog aborted it too.
        EXPECT_EQ(last->error(), QNetworkReply::OperationCanceledError);
        EXPECT_EQ(slowProxy.CountFor("/slow"), 1);
        EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::NoProxy);
        // Only a synchronous caller is warned.
        EXPECT_EQ(warnings.size(), wait ? 1 : 0);
        if (wait) {
            EXPECT_TRUE(warnings.front().startsWith("Warning: Unable to send requests to the website."));
        }
    }
}

TEST_F(NetworkAccessManagerTest, WithoutASystemProxyTheAbortedReplyGoesToTheCaller) {
    ExpectSilence();
    origin.Route("/slow", Silent());
    CFxNetworkAccessManagerImpl manager(env);
    QNetworkReply* reply = manager.Get(Info("/slow", true));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    // The system proxy was asked for, but the list was empty. With no retry made there is no
    // failed retry to warn about, and the aborted reply is returned as it is.
    EXPECT_EQ(systemProxyQueries, 1);
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(NetworkAccessManagerTest, WatchdogSparesTheReplyWhileTheProxyPromptIsOpenOrItIsDisarmed) {
    origin.Route("/slow", Silent());
    // A plain Qt manager sets no watchdog of its own, so the timers made here are the only ones
    // that can abort the reply.
    QNetworkAccessManager plain;
    QNetworkReply* reply = plain.get(QNetworkRequest(origin.Url("/slow")));
    // The request must be with the server first, so that isRunning() below speaks of a request
    // that is really waiting for its answer.
    ASSERT_TRUE(FxWaitFor([&] { return origin.CountFor("/slow") == 1; }));
    {
        CFxNetworkReplyTimer watchdog(reply, 0);
        // The flag is static and shared by all timers. It has to be cleared again, or the later
        // timeouts would spare the reply for the wrong reason.
        CFxNetworkReplyTimer::SetProxyPromptOpen(true);
        // Calls the slot by hand instead of waiting for the clock. No events are processed in
        // between, so the outcome does not depend on timing.
        watchdog.timeout();
        CFxNetworkReplyTimer::SetProxyPromptOpen(false);
        EXPECT_TRUE(reply->isRunning());
        // With the prompt closed again, only the disarming can be what protects the reply now.
        watchdog.Disarm();
        watchdog.timeout();
        EXPECT_TRUE(reply->isRunning());
    }
    // A new, armed timer on the same reply shows that the abort does work once neither condition
    // holds.
    CFxNetworkReplyTimer watchdog(reply, 0);
    watchdog.timeout();
    EXPECT_FALSE(reply->isRunning());
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
}

TEST_F(NetworkAccessManagerTest, CancelledProxyPromptEndsTheRequestAndDisablesTheFallback) {
    FxTestHttpServer::Response authenticate;
    // A 407 with a Basic challenge makes Qt ask for proxy credentials. promptAnswer is still
    // false, so the prompt counts as cancelled.
    authenticate.status = 407;
    authenticate.headers.append(
        qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\"")));
    proxy.Route("/file", authenticate);
    CFxNetworkAccessManagerImpl manager(env);
    manager.SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.Port()));
    QNetworkReply* reply = manager.Get(Info("/file", true));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->error(), QNetworkReply::ProxyAuthenticationRequiredError);
    ASSERT_EQ(prompts.size(), 1);
    // The first value tells the kind of prompt: false for a proxy, true for a server.
    EXPECT_FALSE(prompts.front().first);
    EXPECT_EQ(prompts.front().second.title, "Proxy Authentication Required");
    EXPECT_EQ(prompts.front().second.port, proxy.Port());
    EXPECT_EQ(prompts.front().second.type, 2);
    EXPECT_TRUE(manager.IsProxyPromptCancelled());
    // The watchdog spares replies while this flag is set, so it must be cleared after a cancelled
    // prompt too.
    EXPECT_FALSE(CFxNetworkReplyTimer::IsProxyPromptOpen());

    // From now on nothing falls back to the system proxy.
    OfferSystemProxy();
    // Takes the refusing proxy out of the way, so that the next request goes straight to the
    // origin server.
    manager.SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // An aborted request - what the watchdog does - is not retried: the abort is ours,
    // once the server has the request, so no timing decides the outcome.
    origin.Route("/slow", Silent());
    RecordingReceiver receiver;
    // Asynchronous, because the test needs the reply in hand while it is still running in order to
    // abort it.
    QNetworkReply* slow = manager.Get(Info("/slow", false, &receiver));
    ASSERT_NE(slow, nullptr);
    ASSERT_TRUE(FxWaitFor([&] { return origin.CountFor("/slow") == 1; }));
    slow->abort();
    ASSERT_TRUE(FxWaitFor([&] { return !receiver.finished.isEmpty(); }));
    EXPECT_EQ(receiver.finished.front()->error(), QNetworkReply::OperationCanceledError);
    // In other tests the same abort leads to a query for the system proxy; the cancelled prompt
    // has switched that off.
    EXPECT_EQ(systemProxyQueries, 0);
    // The origin has no route for "/", so the check gets a 404. That error would normally lead to
    // the system proxy, but here it ends the check.
    EXPECT_FALSE(manager.CheckConnection());
    EXPECT_EQ(systemProxyQueries, 0);
}

TEST_F(NetworkAccessManagerTest, ConfirmedProxyPromptSetsTheCredentialsAndTheProxy) {
    FxTestHttpServer::Response authenticate;
    authenticate.status = 407;
    authenticate.headers.append(
        qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\"")));
    proxy.Route("/file", authenticate);
    promptAnswer = true;
    promptDialogType = 2;
    CFxNetworkAccessManagerImpl manager(env);
    manager.SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.Port()));
    // The reply is not looked at: the proxy answers 407 to everything, so the request fails even
    // with credentials. What counts is what was sent.
    manager.Get(Info("/file", true));
    // The first request goes out without credentials and brings the challenge, the second carries
    // them.
    ASSERT_GE(proxy.Requests().size(), 2);
    EXPECT_EQ(proxy.Requests().back().headers.value("proxy-authorization"),
              "Basic " + QByteArray("anna:secret").toBase64());
    // The confirmed data goes both to the manager's own proxy and to the proxy of the whole
    // process.
    EXPECT_EQ(manager.GetProxy().user(), "anna");
    EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(QNetworkProxy::applicationProxy().user(), "anna");
    EXPECT_FALSE(manager.IsProxyPromptCancelled());
}

TEST_F(NetworkAccessManagerTest, ProxyPromptIsTheProxyDialogFilledFromTheProxy) {
    FxTestHttpServer::Response authenticate;
    authenticate.status = 407;
    authenticate.headers.append(
        qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\"")));
    proxy.Route("/file", authenticate);
    QString shownHost;
    int shownPort = 0;
    // Replaces the fixture's handler. The fields are read before new text goes in, so the shown
    // values are the ones the dialog was opened with.
    CFxScriptedAnswers::SetHandler([&](QDialog* dialog) -> std::optional<int> {
        // Other dialogs get no scripted result from this handler.
        if (!qobject_cast<CDaZedProxyDetail*>(dialog))
            return std::nullopt;
        // The widgets are found by object name. findChild returns null for a name that does not
        // exist, so renaming a field in the dialog breaks this test.
        shownHost = dialog->findChild<QLineEdit*>("host")->text();
        shownPort = dialog->findChild<QSpinBox*>("port")->value();
        dialog->findChild<QLineEdit*>("username")->setText("bert");
        dialog->findChild<QLineEdit*>("password")->setText("pw");
        return QDialog::Accepted;
    });
    // Puts the real prompt back in place of the fixture's stub, so that the actual dialog opens.
    env.credentialPrompt = CFxNetworkAccessManagerImpl::DefaultEnvironment().credentialPrompt;
    CFxNetworkAccessManagerImpl manager(env);
    manager.SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.Port()));
    manager.Get(Info("/file", true));
    EXPECT_EQ(shownHost, "127.0.0.1");
    EXPECT_EQ(shownPort, proxy.Port());
    EXPECT_EQ(manager.GetProxy().user(), "bert");
    EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxy.Requests().back().headers.value("proxy-authorization"),
              "Basic " + QByteArray("bert:pw").toBase64());
}

TEST_F(NetworkAccessManagerTest, ServerPromptAsksForTheUrlEscapedAndAnswersTheServer) {
    FxTestHttpServer::Response authenticate;
    authenticate.status = 401;
    authenticate.headers.append(
        qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"site\"")));
    origin.Route("/private", authenticate);
    promptAnswer = true;
    CFxNetworkAccessManagerImpl manager(env);
    CFxNetworkRequestInfo info = Info("/private", true);
    // The query plays no part in routing, so "/private" still matches; it is there to bring an
    // ampersand into the prompt text.
    info.request.setUrl(origin.Url("/private?a=1&b=2"));
    manager.Get(info);
    // The server refuses every attempt, so Qt asks once more before it gives up.
    ASSERT_GE(prompts.size(), 1);
    EXPECT_TRUE(prompts.front().first);
    EXPECT_EQ(prompts.front().second.title, "Authentication Required");
    // The ampersand of the URL must appear as &amp; in the description, while the address that is
    // requested keeps the plain one.
    EXPECT_EQ(prompts.front().second.description, QString("Specify username and password for \"%1\".")
                                                      .arg(origin.Url("/private?a=1&amp;b=2").toString()));
    // Index 1 is the second request, the first to carry credentials; index 0 brought the
    // challenge.
    EXPECT_EQ(origin.Requests().value(1).headers.value("authorization"),
              "Basic " + QByteArray("anna:secret").toBase64());
}

TEST_F(NetworkAccessManagerTest, ProxyAndDialogTypesConvertByTable) {
    // Pairs of proxy type and dialog type. Both 0, the default proxy, and 2, no proxy, become
    // dialog type 0; values outside the table give -1.
    const int dialogOfProxy[][2] = {{0, 0}, {1, 1}, {2, 0}, {3, 2}, {4, 3}, {5, 4}, {6, -1}, {-1, -1}};
    for (const auto& row : dialogOfProxy)
        EXPECT_EQ(CFxNetworkAccessManagerImpl::DialogTypeFromProxyType(row[0]), row[1]) << row[0];
    // The way back is not a full inverse: dialog type 0 becomes 2, so a default proxy that passes
    // through the dialog comes back as no proxy.
    const int proxyOfDialog[][2] = {{0, 2}, {1, 1}, {2, 3}, {3, 4}, {4, 5}, {5, -1}, {-1, -1}};
    for (const auto& row : proxyOfDialog)
        EXPECT_EQ(CFxNetworkAccessManagerImpl::ProxyTypeFromDialogType(row[0]), row[1]) << row[0];
}

TEST_F(NetworkAccessManagerTest, CheckConnectionFallsBackOnAnyErrorAndWarnsWhenAllFail) {
    origin.Route("/", Body("home"));
    {
        // Each block builds a new manager, so a proxy taken over in one block is not the next
        // manager's own proxy.
        CFxNetworkAccessManagerImpl manager(env);
        EXPECT_TRUE(manager.CheckConnection());
        EXPECT_EQ(systemProxyQueries, 0);
        EXPECT_EQ(origin.Requests().back().headers.value("user-agent"), "ZOV Urevovi 1.0");
    }
    // Unlike a plain Get, which leaves HTTP errors alone, the connection check treats a status of
    // 500 as a reason to try the system proxy.
    origin.Route("/", FxTestHttpServer::Response{500, "", {}, false});
    proxy.Route("/", Body("home"));
    OfferSystemProxy();
    {
        CFxNetworkAccessManagerImpl manager(env);
        EXPECT_TRUE(manager.CheckConnection());
        // The proxy that made the check succeed stays in force afterwards.
        EXPECT_EQ(manager.GetProxy().port(), proxy.Port());
        EXPECT_TRUE(warnings.isEmpty());
    }
    proxy.Route("/", Silent());
    // Has to come before the manager is built, as the watchdog time is part of the environment it
    // is given.
    ExpectSilence();
    {
        CFxNetworkAccessManagerImpl manager(env);
        EXPECT_FALSE(manager.CheckConnection());
        // SetProxy was not called on this manager, so the earlier proxy that is restored is Qt's
        // default one.
        EXPECT_EQ(manager.GetProxy().type(), QNetworkProxy::DefaultProxy);
        EXPECT_EQ(warnings.size(), 1);
    }
}

} // namespace
