// The stored proxy: the written file, reading it back, damaged and foreign files.
#include "CFxCryptLib.h"
#include "CFxNetworkAccessManagerImpl.h"
#include "CFxProxyConfigFile.h"
#include "../common/FxUnprivileged.h"

#include <QAbstractNetworkCache>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how proxy settings are stored, giving each test a temporary folder in place of the user's
// application data and cache folders. SetUp points the environment's callbacks at that folder, so
// a manager built from env and a direct CFxProxyConfigFile::Read work on the same file. Tests
// either plant raw bytes with WriteConfig and look at what is read, or drive a manager through
// ReadProxyConfig, SetProxy and WriteProxyConfig and look at the file. The last test covers the
// cipher behind the stored credentials on its own.
class ProxyConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = CFxNetworkAccessManagerImpl::DefaultEnvironment();
        // The lambdas capture the fixture and look at folder when called, so nothing built from
        // env may call them after the fixture is gone.
        env.userAppDataFolder = [this] { return QDir::toNativeSeparators(folder.path()); };
        env.cacheFolder = [this] { return folder.filePath("cache"); };
    }
    QString ConfigPath() const { return folder.filePath("ProxyServerConfig.xml"); }
    // Opening with WriteOnly truncates, so a loop can plant one case after another. The file is
    // closed when the helper returns, before a reader opens it. A failed ASSERT here leaves only
    // this helper, not the calling test.
    void WriteConfig(const QByteArray& text) {
        QFile file(ConfigPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Builds a credential as the reader expects it: encrypted under the same key, then base64,
    // because raw cipher bytes could not stand as XML text.
    static QByteArray Enciphered(const QByteArray& plain) {
        QByteArray cipher;
        GetCFxCryptLib()->Encrypt(CFxProxyConfigFile::CipherKey(), plain, &cipher);
        return cipher.toBase64();
    }

    // Declared before env, so it is destroyed after the callbacks that refer to it.
    QTemporaryDir folder;
    CFxNetworkAccessManagerImpl::Environment env;
};

TEST_F(ProxyConfigFileTest, WrittenProxyIsReadBackWithEscapedHostAndUnicodeUser) {
    {
        CFxNetworkAccessManagerImpl manager(env);
        EXPECT_EQ(manager.GetProxyConfigPath().toQString(), QDir::toNativeSeparators(ConfigPath()));
        // The host holds the three characters that must be escaped in XML text, and the user name
        // holds one outside ASCII.
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, "proxy<&>.local", 3128, QString::fromUtf8("Jörg"),
                            "pw");
        manager.SetProxy(proxy);
        manager.WriteProxyConfig();
    }
    QFile file(ConfigPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 14); // thirteen lines, each ended
    EXPECT_EQ(lines[0], "<proxy_config>");
    EXPECT_EQ(lines[1], "  <!-- type = 0 - Proxy is determined based on the application proxy set using "
                        "setApplicationProxy() -->");
    // The number is the QNetworkProxy::ProxyType value: HttpProxy is 3.
    EXPECT_EQ(lines[7], "  <type>3</type>");
    EXPECT_EQ(lines[8], "  <host>proxy&lt;&amp;&gt;.local</host>");
    EXPECT_EQ(lines[9], "  <port>3128</port>");
    // The user name is stored enciphered, so only the start of the line is fixed. The next check
    // makes sure that the UTF-8 bytes of the name do not appear in clear.
    EXPECT_TRUE(lines[10].startsWith("  <user>"));
    EXPECT_FALSE(lines[10].contains("J\xc3\xb6rg"));
    // The proxy was given the password "pw", yet the element is written empty: a password is not
    // saved, and the read below therefore yields none.
    EXPECT_EQ(lines[11], "  <password></password>");
    EXPECT_EQ(lines[12], "</proxy_config>");

    // A fresh manager has no memory of SetProxy, so what it reports must come from the file.
    CFxNetworkAccessManagerImpl manager(env);
    manager.ReadProxyConfig();
    const QNetworkProxy read = manager.GetProxy();
    EXPECT_EQ(read.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(read.hostName(), "proxy<&>.local");
    EXPECT_EQ(read.port(), 3128);
    EXPECT_EQ(read.user(), QString::fromUtf8("Jörg"));
    EXPECT_TRUE(read.password().isEmpty());
}

TEST_F(ProxyConfigFileTest, FieldsAreReadByTheseRules) {
    struct Case {
        const char* name;
        QByteArray text;
        QNetworkProxy::ProxyType type;
        QString host;
        quint16 port;
        QString user;
        QString password;
    };
    // Port 70000 becomes 70000 - 65536 = 4464. In the malformed case the type was complete before
    // the bare "&" stopped the parser, so HttpProxy applies while host and port stay unset. Going
    // past the depth cap is stricter: even the type read before the nesting is dropped.
    const Case cases[] = {
        {"another root, nested deeper",
         "<settings><a><b><type>1</type><host>h</host><port>1080</port></b></a></settings>",
         QNetworkProxy::Socks5Proxy, "h", 1080, "", ""},
        {"port above 65535 keeps its low 16 bits", "<p><type>3</type><port>70000</port></p>",
         QNetworkProxy::HttpProxy, "", quint16(70000 & 0xFFFF), "", ""},
        {"type outside 0 to 5 is ignored", "<p><type>9</type><host>h</host></p>", QNetworkProxy::NoProxy, "h",
         0, "", ""},
        {"numbers that do not parse keep their start", "<p><type>x</type><port>y</port></p>",
         QNetworkProxy::NoProxy, "", 0, "", ""},
        {"empty elements count as absent", "<p><host></host><user></user><password/></p>",
         QNetworkProxy::NoProxy, "", 0, "", ""},
        {"text that does not decipher is taken as it stands",
         "<p><user>bob</user><password>pw</password></p>", QNetworkProxy::NoProxy, "", 0, "bob", "pw"},
        {"an enciphered password is read like the user name",
         "<p><user>" + Enciphered("ann") + "</user><password>" + Enciphered("s3") + "</password></p>",
         QNetworkProxy::NoProxy, "", 0, "ann", "s3"},
        {"malformed file: only what was parsed before the fault applies",
         "<proxy_config><type>3</type><host>a&b</host><port>8080</port>", QNetworkProxy::HttpProxy, "", 0, "",
         ""},
        {"not XML at all", "\x01\x02garbage", QNetworkProxy::NoProxy, "", 0, "", ""},
        {"nested past the depth cap: nothing of it", "<p><type>3</type>" + QByteArray("<a>").repeated(300),
         QNetworkProxy::NoProxy, "", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig(c.text);
        // Starts with values that no case expects together, so a field left over from before shows
        // up. Read replaces the whole proxy: a file without a type gives NoProxy, not the earlier
        // HttpProxy.
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, "before", 1);
        // Read returns true for every case here, even for text that is not XML; damage does not
        // count as failure to read.
        ASSERT_TRUE(CFxProxyConfigFile::Read(ConfigPath(), proxy));
        EXPECT_EQ(proxy.type(), c.type);
        EXPECT_EQ(proxy.hostName(), c.host);
        EXPECT_EQ(proxy.port(), c.port);
        EXPECT_EQ(proxy.user(), c.user);
        EXPECT_EQ(proxy.password(), c.password);
    }
}

// A damaged proxy file (cut, emptied, flooded) is named with what is wrong and kept beside itself;
// what it still gives serves, and it is not written over at exit with less until the proxy is
// changed. A file that cannot be read is named with why and left as it is.
TEST_F(ProxyConfigFileTest, ADamagedOrUnreadableFileIsNamedAndNotWrittenOverWithLess) {
    const QByteArray whole = "<proxy_config>\n  <type>3</type>\n  <host>kept.example</host>\n  "
                             "<port>8080</port>\n</proxy_config>\n";
    const struct {
        const char* name;
        QByteArray text;
        const char* said;
    } cases[] = {
        {"cut", whole.left(whole.indexOf("<port>") + 8), "is damaged (line 4, column 11: "},
        {"empty", "", "is damaged (it is empty)"},
        {"NUL bytes in a comment", "<proxy_config><!-- a" + QByteArray(40, '\0') + " --></proxy_config>",
         "is damaged (it holds NUL bytes from byte 20 on)"},
        {"flooded", QByteArray(100000, '<'), "is damaged (it is larger than 65536 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig(c.text);
        CFxNetworkAccessManagerImpl manager(env);
        const QString said = QString::fromStdString(FxStandardErrorOf([&] { manager.ReadProxyConfig(); }));
        EXPECT_TRUE(
            said.contains("Proxy settings file " + QDir::toNativeSeparators(ConfigPath()) + " " + c.said))
            << said.toStdString();
        // Stands for the write at exit. The proxy has not been changed since the damaged file was
        // read, so both the file and its .bad copy must still hold the planted bytes.
        manager.WriteProxyConfig();
        QFile bad(ConfigPath() + ".bad");
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), c.text);
        QFile file(ConfigPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.text) << "not written over at exit";
        // Setting a proxy explicitly lifts the hold, and the next write replaces the damaged file.
        manager.SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "new.example", 3128));
        manager.WriteProxyConfig();
        QNetworkProxy written;
        ASSERT_TRUE(CFxProxyConfigFile::Read(ConfigPath(), written));
        EXPECT_EQ(written.hostName(), "new.example") << "a changed proxy is written";
        // Without this, the next case could find the copy left by this one.
        QFile::remove(ConfigPath() + ".bad");
    }
    // A folder under the file's name cannot be opened as a file. The file has to go first, because
    // mkdir fails on a name that is taken.
    QFile::remove(ConfigPath());
    ASSERT_TRUE(QDir().mkdir(ConfigPath()));
    CFxNetworkAccessManagerImpl manager(env);
    const QString said = QString::fromStdString(FxStandardErrorOf([&] { manager.ReadProxyConfig(); }));
    EXPECT_TRUE(said.contains("Proxy settings file " + QDir::toNativeSeparators(ConfigPath()) +
                              " cannot be read (it is a folder, not a file)"))
        << said.toStdString();
    manager.WriteProxyConfig();
    EXPECT_TRUE(QFileInfo(ConfigPath()).isDir());
}

TEST_F(ProxyConfigFileTest, MissingFileKeepsTheProxyAndStillInstallsTheDiskCache) {
    CFxNetworkAccessManagerImpl manager(env);
    const QNetworkProxy before(QNetworkProxy::HttpProxy, "kept", 8080);
    // Sets the proxy on Qt's manager directly, not through SetProxy; GetProxy must still report it
    // after a read that finds no file.
    manager.GetNetworkManager()->setProxy(before);
    manager.ReadProxyConfig();
    EXPECT_EQ(manager.GetProxy().hostName(), "kept");
    auto* cache = qobject_cast<QNetworkDiskCache*>(manager.GetNetworkManager()->cache());
    ASSERT_NE(cache, nullptr);
    // Comparing as QDir ignores differences in how the same path is spelled, such as a trailing
    // separator.
    EXPECT_EQ(QDir(cache->cacheDirectory()), QDir(folder.filePath("cache")));
}

// Qt's manager is made for the first request, not at start-up: the proxy read at start-up is
// reported and written back without it, and the manager made later takes it and the disk cache.
TEST_F(ProxyConfigFileTest, TheManagerMadeOnFirstUseTakesTheStoredProxyAndTheDiskCache) {
    WriteConfig("<p><type>1</type><host>stored</host><port>1080</port></p>");
    CFxNetworkAccessManagerImpl manager(env);
    manager.ReadProxyConfig();
    EXPECT_EQ(manager.GetProxy().hostName(), "stored");
    // Still before any call to GetNetworkManager. Asking for Qt's manager earlier would create it
    // and leave the start-up path untested.
    manager.WriteProxyConfig();
    QNetworkProxy written;
    ASSERT_TRUE(CFxProxyConfigFile::Read(ConfigPath(), written));
    EXPECT_EQ(written.hostName(), "stored");
    EXPECT_EQ(written.port(), 1080);
    QNetworkAccessManager* made = manager.GetNetworkManager();
    EXPECT_EQ(made->proxy().type(), QNetworkProxy::Socks5Proxy);
    EXPECT_EQ(made->proxy().hostName(), "stored");
    auto* cache = qobject_cast<QNetworkDiskCache*>(made->cache());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(QDir(cache->cacheDirectory()), QDir(folder.filePath("cache")));
}

TEST(CryptLibTest, DecryptInvertsEncryptOnlyUnderTheSameKey) {
    CFxCryptLib* crypt = GetCFxCryptLib();
    for (const QByteArray& plain : {QByteArray(), QByteArray("user"), QByteArray(100, 'x')}) {
        QByteArray cipher, back;
        ASSERT_TRUE(crypt->Encrypt("key-1", plain, &cipher));
        EXPECT_NE(cipher.indexOf(plain.isEmpty() ? QByteArray("\x01\x02\x03") : plain), 0);
        ASSERT_TRUE(crypt->Decrypt("key-1", cipher, &back));
        EXPECT_EQ(back, plain);
        // A wrong key is reported by the return value, which is how a reader can tell enciphered
        // text from plain text.
        EXPECT_FALSE(crypt->Decrypt("key-2", cipher, &back));
        // Flips the lowest bit of the middle byte. One changed bit must be enough for Decrypt to
        // refuse under the right key.
        cipher[cipher.size() / 2] = char(cipher[cipher.size() / 2] ^ 1);
        EXPECT_FALSE(crypt->Decrypt("key-1", cipher, &back));
    }
    QByteArray out;
    // Five bytes that Encrypt did not produce must be refused too.
    EXPECT_FALSE(crypt->Decrypt("key-1", "short", &out));
}

} // namespace
