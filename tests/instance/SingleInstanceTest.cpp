// The single-instance record, its window and the macro-text path, in one process.
#include "CFxMacroMessageFilter.h"
#include "CFxSingleApplication.h"
#include "FxPrivateRuntimeDir.h"
#include "FxWinMessages.h"
#include "FxWaitFor.h"
#include "FxWindowDirectory.h"
#include "QtSingletonSysPrivate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Follows a later start handing its command line to the instance already running. Arguments are
// composed into one quoted text, encoded as the bytes of a WM_COPYDATA record and sent to a window
// found by its title. The record's tag then decides whether the window's receiver gets the text or
// the macro filter does. Tests that open windows or sockets use the fixture, which points the
// private runtime directory at a fresh temporary one, so look-ups don't meet instances outside the
// test. The last test covers a sender that finds nobody, or somebody who stays silent.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        FxSetPrivateRuntimeDir(m_runtime.path());
    }
    // TearDown runs before the fixture's members are destroyed, so the setting is reset while
    // m_runtime's directory still exists.
    void TearDown() override { FxSetPrivateRuntimeDir(QString()); }

    QTemporaryDir m_runtime;
};

// Data is taken by value so that data.data() gives a writable buffer that lives until the send
// returns. The result is that of the send call itself, not the window's answer, so 1 means
// delivered even when the window ignores the tag.
LRESULT SendRecord(HWND target, ULONG_PTR tag, QByteArray data) {
    COPYDATASTRUCT record;
    record.dwData = tag;
    record.cbData = static_cast<DWORD>(data.size());
    record.lpData = data.data();
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_ABORTIFHUNG,
                               1000, &answer);
}

HWND FindTitle(const QString& title) {
    return FindWindowW(u"QWidget", reinterpret_cast<const char16_t*>(title.utf16()));
}

} // namespace

TEST(SingleInstanceMessage, ArgumentsRoundTripIntact) {
    const QStringList cases[] = {
        {"/opt/tarvek/TARVEKQT", "/home/u/a drawing.dwg"},
        {"prog", "/home/u/runs   of    blanks.dwg", "/p", "my  profile"},
        {"prog", " leading and trailing ", ""},
        {"prog", "tab\there", "ünïcødé 図面.dwg"},
    };
    for (const QStringList& arguments : cases) {
        const QString text = CFxSingleApplication::ComposeMessage(arguments);
        // Each argument, the last included, is closed by a quote and a space; SplitMessage is
        // given the text in that form.
        EXPECT_TRUE(text.endsWith(QStringLiteral("\" ")));
        EXPECT_EQ(CFxSingleApplication::SplitMessage(text), arguments) << text.toStdString();
    }
    EXPECT_EQ(CFxSingleApplication::ComposeMessage({"a", "b c"}), QStringLiteral("\"a\" \"b c\" "));
    // Empty text gives no arguments at all, not one empty argument.
    EXPECT_TRUE(CFxSingleApplication::SplitMessage(QString()).isEmpty());
}

TEST(SingleInstanceMessage, RecordDataIsUtf16WithOneZeroUnit) {
    const QString text = QStringLiteral("\"p\" \"\u56f3\" ");
    const QByteArray data = QtSingletonSysPrivate::EncodeText(text);
    // The text has 8 UTF-16 units, so 16 bytes plus 2 for the zero unit make 18. The non-ASCII
    // character is unit 5 and so starts at byte 10.
    ASSERT_EQ(data.size(), 2 * text.size() + 2);
    EXPECT_EQ(data.left(4), QByteArray("\"\0p\0", 4));
    EXPECT_EQ(data.mid(10, 2), QByteArray("\xf3\x56", 2)); // little-endian code unit
    EXPECT_EQ(data.right(2), QByteArray(2, '\0'));

    COPYDATASTRUCT record;
    QByteArray copy = data;
    record.lpData = copy.data();
    record.cbData = static_cast<DWORD>(copy.size());
    EXPECT_EQ(QtSingletonSysPrivate::DecodeText(record), text);
    // A record without its zero unit is read no further than its byte count.
    QByteArray unterminated = QByteArray("a\0b\0c\0", 6) + QByteArray("d\0e\0", 4);
    record.lpData = unterminated.data();
    record.cbData = 5; // odd counts drop the half unit
    EXPECT_EQ(QtSingletonSysPrivate::DecodeText(record), QStringLiteral("ab"));
}

TEST_F(SingleInstanceTest, WindowIsFoundOnlyOnceTitled) {
    const QString title = CFxSingleApplication::WindowTitle(QStringLiteral("Test Instance"));
    EXPECT_EQ(title, QStringLiteral("Test Instance_CFxSingleApplicationWindow"));
    QtSingletonSysPrivate window;
    // Asking for the id creates the native window, so the failed look-up below is due to the
    // missing title and not to a missing window.
    window.winId();
    EXPECT_EQ(FindTitle(title), nullptr);
    window.setWindowTitle(title);
    EXPECT_EQ(FindTitle(title), window.Handle());
    EXPECT_NE(window.Handle(), nullptr);
    window.setWindowTitle(QStringLiteral("other"));
    EXPECT_EQ(FindTitle(title), nullptr);
}

TEST_F(SingleInstanceTest, WindowTakesOnlyItsOwnTag) {
    QtSingletonSysPrivate window;
    window.winId();
    window.setWindowTitle(QStringLiteral("Tags_CFxSingleApplicationWindow"));
    QStringList received;
    window.SetReceiver([&](const QString& text) {
        received << text;
        return true;
    });
    // Both sends report delivery; only the list of received texts shows that tag 1 was passed
    // over.
    EXPECT_EQ(SendRecord(window.Handle(), 0xBAD0BAD0, QtSingletonSysPrivate::EncodeText("\"x\" ")), 1);
    EXPECT_EQ(SendRecord(window.Handle(), 1, QtSingletonSysPrivate::EncodeText("\"y\" ")), 1);
    EXPECT_EQ(received, QStringList{QStringLiteral("\"x\" ")});
}

TEST_F(SingleInstanceTest, ForeignTagRunsAsMacroText) {
    QStringList macros;
    CFxMacroMessageFilter filter([&](const QString& text) { macros << text; });
    qApp->installNativeEventFilter(&filter);
    QtSingletonSysPrivate window;
    window.winId();
    window.setWindowTitle(QStringLiteral("Macro_CFxSingleApplicationWindow"));
    QStringList forwarded;
    window.SetReceiver([&](const QString& text) {
        forwarded << text;
        return true;
    });
    // The size is given because a byte array built from the bare literal would end at the inner
    // zero. The 13 bytes are 5 for the command, the zero and 7 that must not reach the macro.
    SendRecord(window.Handle(), 1, QByteArray("_LINE\0ignored", 13));
    SendRecord(window.Handle(), 2, QByteArray("_CIRCLE")); // no zero: the last byte is cut
    SendRecord(window.Handle(), 3, QByteArray("x"));       // one byte is not macro text
    // The window's own tag has to pass the installed filter untouched and reach the receiver.
    SendRecord(window.Handle(), 0xBAD0BAD0, QtSingletonSysPrivate::EncodeText("\"p\" "));
    qApp->removeNativeEventFilter(&filter);
    EXPECT_EQ(macros, (QStringList{"_LINE", "_CIRCL"}));
    EXPECT_EQ(forwarded, QStringList{"\"p\" "});
}

TEST_F(SingleInstanceTest, NoInstanceOrHungInstanceMeansStartAsFirst) {
    const QString id = QStringLiteral("Hung Instance");
    EXPECT_FALSE(CFxSingleApplication::SendMessageTo(id, "\"p\" \"d.dwg\" ", 200));

    // A listener that takes the connection but never answers.
    const QString folder = FxWindowDirectory::SocketFolder("QWidget", CFxSingleApplication::WindowTitle(id));
    ASSERT_TRUE(FxEnsurePrivateDir(folder));
    const QByteArray path = (folder + "/1-1").toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The ending zero isn't copied; it comes from the zero-initialised address.
    std::memcpy(address.sun_path, path.constData(), path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The kernel completes connections into the backlog without an accept call, so the sender
    // connects and then waits for an answer that doesn't come.
    ASSERT_EQ(::listen(fd, 8), 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(CFxSingleApplication::SendMessageTo(id, "\"p\" \"d.dwg\" ", 300));
    // It waited for the answer, and gave up after its time-out, not after a default wait of its
    // own (the upper bound leaves a loaded machine room).
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), kFxWaitMs);
    ::close(fd);
    // The socket is left behind by a listener that is gone; the next look-up removes it.
    EXPECT_EQ(FindTitle(CFxSingleApplication::WindowTitle(id)), nullptr);
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(path)));
}
