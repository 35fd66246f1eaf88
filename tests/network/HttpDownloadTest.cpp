// Downloading one remote file: success, redirects, failures and the local file.
#include "CFxNetworkAccessManagerImpl.h"
#include "FxTestHttpServer.h"
#include "HTTPServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A manager that can issue nothing.
struct NoReplyManager : CFxNetworkAccessManager {
    int gets = 0;
    QNetworkReply* Post(const CFxNetworkRequestInfo&) override { return nullptr; }
    QNetworkReply* Get(const CFxNetworkRequestInfo&) override {
        // The count lets the test show that a null reply is not followed by another attempt.
        ++gets;
        return nullptr;
    }
    QNetworkProxy GetProxy() override { return {}; }
    void SetProxy(const QNetworkProxy&) override {}
    bool CheckConnection() override { return false; }
};

// Gives the tests a local server, a temporary folder and an environment cut off from the machine's
// proxy settings. Tests adjust env before they build a manager from it, and read the calls of the
// progress callbacks from shown and stops.
class HttpDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = CFxNetworkAccessManagerImpl::DefaultEnvironment();
        // Keeps the case of the silent route short; tests that need a longer wait raise it
        // themselves.
        env.watchdogMs = 100;
        // With no system proxy to offer, an aborted request has nowhere to be retried, so the
        // machine's own settings cannot change a result.
        env.systemProxies = [](const QNetworkProxyQuery&) { return QList<QNetworkProxy>(); };
        progress.start = [this](const QString& text) { shown.append(text); };
        progress.stop = [this] { ++stops; };
    }

    // Builds a new HTTPServices for each download, so no error text or size limit carries over
    // from one call to the next.
    HRESULT Download(CFxNetworkAccessManager& manager, const QString& url, const QString& local) {
        HTTPServices services(&manager, progress);
        return services.DownloadFile(CFxString(url), CFxString(local));
    }
    QByteArray Read(const QString& path) {
        QFile file(path);
        // The marker keeps a missing file apart from an empty one, which the test with the empty
        // body depends on.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void Write(const QString& path, const QByteArray& data) {
        QFile file(path);
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    static FxTestHttpServer::Response Body(const QByteArray& body) {
        FxTestHttpServer::Response response;
        response.body = body;
        return response;
    }

    FxTestHttpServer server;
    QTemporaryDir folder;
    CFxNetworkAccessManagerImpl::Environment env;
    HTTPServices::Progress progress;
    QStringList shown;
    int stops = 0;
};

TEST_F(HttpDownloadTest, SuccessfulTransferWritesTheBodyEvenWhenEmpty) {
    CFxNetworkAccessManagerImpl manager(env);
    // Both rounds use the same local file. The second, with an empty body, must replace "shape
    // data" by nothing, so a file that was merely left alone would show up.
    for (const QByteArray& body : {QByteArray("shape data"), QByteArray()}) {
        server.Route("/font.shx", Body(body));
        const QString local = folder.filePath("font.shx");
        EXPECT_EQ(Download(manager, server.Url("/font.shx").toString(), local), 0);
        EXPECT_EQ(Read(local), body);
    }
    EXPECT_EQ(server.Requests().front().headers.value("user-agent"), "ZOV Urevovi 1.0");
    EXPECT_EQ(shown.front(), "Downloading file: " + server.Url("/font.shx").toString());
    // One stop for each of the two downloads.
    EXPECT_EQ(stops, 2);
}

TEST_F(HttpDownloadTest, RedirectChainIsFollowedHopByHopWithRelativeTargetsResolved) {
    server.Route("/a", FxTestHttpServer::Redirect(301, server.Url("/b").toString().toLatin1()));
    server.Route("/b", FxTestHttpServer::Redirect(302, "/dir/c"));
    // A relative target is resolved against the URL of the hop that sent it: "d" from /dir/c leads
    // to /dir/d, while "/dir/c" from /b replaces the whole path.
    server.Route("/dir/c", FxTestHttpServer::Redirect(302, "d"));
    server.Route("/dir/d", Body("final"));
    CFxNetworkAccessManagerImpl manager(env);
    const QString local = folder.filePath("out");
    EXPECT_EQ(Download(manager, server.Url("/a").toString(), local), 0);
    EXPECT_EQ(Read(local), "final");
    // Each hop announces its own resolved URL, so the list also proves the order of the requests.
    EXPECT_EQ(shown, QStringList({"Downloading file: " + server.Url("/a").toString(),
                                  "Downloading file: " + server.Url("/b").toString(),
                                  "Downloading file: " + server.Url("/dir/c").toString(),
                                  "Downloading file: " + server.Url("/dir/d").toString()}));
}

TEST_F(HttpDownloadTest, FailuresGiveEFailAndLeaveTheLocalFileAlone) {
    server.Route("/loop", FxTestHttpServer::Redirect(302, "/loop"));
    // 204 is a success for HTTP, yet a download accepts nothing but 200.
    server.Route("/other", FxTestHttpServer::Response{204, "", {}, false});
    FxTestHttpServer::Response silent;
    silent.silent = true;
    server.Route("/slow", silent);
    server.Route("/ok", Body("ok"));
    struct Case {
        const char* name;
        QString url;
        QString local;
    };
    const QString local = folder.filePath("existing");
    const Case cases[] = {
        {"redirect loop", server.Url("/loop").toString(), local},
        {"not found", server.Url("/missing").toString(), local},
        {"status other than 200", server.Url("/other").toString(), local},
        {"no answer within the watchdog", server.Url("/slow").toString(), local},
        {"invalid URL", "http://exa mple.com/%zz", local},
        {"local file cannot be written", server.Url("/ok").toString(),
         folder.filePath("no/such/folder/file")},
    };
    CFxNetworkAccessManagerImpl manager(env);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that damage done by one case cannot hide in the next.
        Write(local, "old");
        EXPECT_EQ(Download(manager, c.url, c.local), E_FAIL);
        EXPECT_EQ(Read(local), "old");
    }
    // The first request plus the redirects that were followed; the redirect after the last allowed
    // one is not requested.
    EXPECT_EQ(server.CountFor("/loop"), 1 + HTTPServices::MaxRedirects);
}

// A body beyond the size limit, announced or not, ends the download with a clear error and leaves
// the local file as it was; a body at the limit is whole.
TEST_F(HttpDownloadTest, ABodyLargerThanTheLimitIsRefused) {
    // 3 * 1024 * 1024 is 3145728 bytes. The first download of each round has a limit of 3145727
    // and fails by a single byte, the second has exactly 3145728 and succeeds.
    const QByteArray big(3 * 1024 * 1024, 'x');
    FxTestHttpServer::Response unannounced = Body(big);
    // Without a Content-Length the excess can be noticed only while the body arrives, not from the
    // headers.
    unannounced.withoutLength = true;
    server.Route("/announced", Body(big));
    server.Route("/unannounced", unannounced);
    env.watchdogMs = 60000; // a busy machine may take a while over 3 MB
    CFxNetworkAccessManagerImpl manager(env);
    const QString local = folder.filePath("big");
    for (const char* path : {"/announced", "/unannounced"}) {
        SCOPED_TRACE(path);
        Write(local, "old");
        HTTPServices services(&manager, progress);
        services.SetSizeLimit(big.size() - 1);
        EXPECT_EQ(services.DownloadFile(CFxString(server.Url(path).toString()), CFxString(local)), E_FAIL);
        EXPECT_EQ(Read(local), "old");
        EXPECT_TRUE(services.ErrorString().contains(QString::number(big.size() - 1) + " bytes"))
            << services.ErrorString().toStdString();
        // The folder may hold nothing besides the old file, so data received before the refusal
        // must not stay behind under another name.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"big"})
            << "no partial file is left";

        // The same object is used again after its failure, which shows that a new download clears
        // the earlier error text.
        services.SetSizeLimit(big.size());
        EXPECT_EQ(services.DownloadFile(CFxString(server.Url(path).toString()), CFxString(local)), 0);
        EXPECT_EQ(Read(local), big);
        EXPECT_TRUE(services.ErrorString().isEmpty());
    }
}

TEST_F(HttpDownloadTest, NoReplyOrNoManagerEndsAtOnce) {
    NoReplyManager none;
    EXPECT_EQ(Download(none, server.Url("/x").toString(), folder.filePath("x")), E_FAIL);
    EXPECT_EQ(none.gets, 1);
    // Without a manager the download fails before a request could be made; the progress callbacks
    // are left out as well.
    HTTPServices withoutManager(nullptr);
    EXPECT_EQ(
        withoutManager.DownloadFile(CFxString(server.Url("/x").toString()), CFxString(folder.filePath("x"))),
        E_FAIL);
}

TEST_F(HttpDownloadTest, HopTimeoutEndsTheDownloadAndTheRequestStaysHarmless) {
    FxTestHttpServer::Response silent;
    silent.silent = true;
    server.Route("/slow", silent);
    // Set far above the hop timeout of 50 ms, so that the hop timeout and not the watchdog ends
    // the download.
    env.watchdogMs = 60000;
    CFxNetworkAccessManagerImpl manager(env);
    {
        // The inner block destroys the service while the manager lives on, so a late signal of the
        // request would still have a manager to come through.
        HTTPServices services(&manager, progress);
        services.SetHopTimeout(50);
        EXPECT_EQ(
            services.DownloadFile(CFxString(server.Url("/slow").toString()), CFxString(folder.filePath("s"))),
            E_FAIL);
    }
    // Nothing is left that could call the destroyed receiver.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(folder.filePath("s")));
}

TEST_F(HttpDownloadTest, ProgressIsAWholePercentage) {
    QList<double> values;
    progress.set = [&](double percent) { values.append(percent); };
    // ReplyProgress is called directly, so no manager is needed.
    HTTPServices services(nullptr, progress);
    // A total of 0 or -1, which Qt reports for an unknown size, allows no percentage and must not
    // reach the callback.
    services.ReplyProgress(1, 0);
    services.ReplyProgress(1, -1);
    // 1 of 3 is 33.33 percent and arrives as 33.0.
    services.ReplyProgress(1, 3);
    services.ReplyProgress(3, 3);
    EXPECT_EQ(values, QList<double>({33.0, 100.0}));
}

} // namespace
