/*
 * Passes text from a later start to the running instance through a hidden window that is found by
 * its title. The receiving side creates the window in the constructor, but senders can find it
 * only after initialize has set the title; received text then leaves as messageReceived. The
 * sending side looks the title up and waits for the answer up to a timeout. Both sides hold the
 * mutex named by the id while the window is titled, looked up or destroyed, but not during the
 * send.
 */
#include "CFxSingleApplication.h"

#include "FxWinMessages.h"
#include "FxWinSync.h"
#include "QtSingletonSysPrivate.h"

namespace {

// Holds the instance's named mutex for one short section. When the mutex cannot
// be opened the section runs without it, as the other instances would.
class InstanceMutexLock {
public:
    explicit InstanceMutexLock(const QString& id)
        : m_handle(CreateMutexW(nullptr, FALSE, reinterpret_cast<const char16_t*>(id.utf16()))) {
        if (!m_handle)
            return;
        // An abandoned mutex is owned all the same: its last owner ended inside a
        // section, which leaves nothing half done that this section depends on.
        const DWORD wait = WaitForSingleObject(m_handle, INFINITE);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED)
            return;
        // Clearing the handle after a failed wait keeps the destructor from releasing a mutex this
        // thread does not own.
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
    ~InstanceMutexLock() {
        if (!m_handle)
            return;
        ReleaseMutex(m_handle);
        CloseHandle(m_handle);
    }
    InstanceMutexLock(const InstanceMutexLock&) = delete;
    InstanceMutexLock& operator=(const InstanceMutexLock&) = delete;

private:
    HANDLE m_handle;
};

const QString kQuote = QStringLiteral("\"");
const QString kSeparator = QStringLiteral("\" \"");

} // namespace

CFxSingleApplication::CFxSingleApplication(const QString& id, int& argc, char** argv, bool /*guiEnabled*/)
    : CFxMFCApplication(argc, argv), m_id(id), m_window(new QtSingletonSysPrivate) {
    // Asking for the id makes Qt create the native window now; the lookup by title sees native
    // windows only.
    m_window->winId();
    m_window->SetReceiver([this](const QString& text) {
        // The flag is read as soon as emit returns, so a slot has to set it in a direct call.
        bool handled = false;
        emit messageReceived(text, handled);
        return handled;
    });
}

CFxSingleApplication::~CFxSingleApplication() {
    InstanceMutexLock lock(m_id);
    delete m_window;
    m_window = nullptr;
}

void CFxSingleApplication::initialize(bool activateOnMessage) {
    // Once registered, a later call ends here, so activateWindow is not connected a second time.
    if (m_window->IsRegistered())
        return;
    {
        InstanceMutexLock lock(m_id);
        m_window->SetRegistered(true);
        m_window->setWindowTitle(WindowTitle(m_id));
    }
    if (activateOnMessage)
        connect(this, SIGNAL(messageReceived(const QString&, bool&)), this, SLOT(activateWindow()));
}

QString CFxSingleApplication::WindowTitle(const QString& id) {
    return id + QStringLiteral("_CFxSingleApplicationWindow");
}

QString CFxSingleApplication::ComposeMessage(const QStringList& arguments) {
    QString text;
    for (const QString& argument : arguments)
        text += kQuote + argument + kQuote + QLatin1Char(' ');
    return text;
}

QStringList CFxSingleApplication::SplitMessage(const QString& text) {
    // Only the blanks around the quoted list go; those inside arguments stay.
    QString list = text.trimmed();
    if (list.isEmpty())
        return QStringList();
    // With the outer quotes gone, "a" "b c" becomes a" "b c and splits into a and b c. A lone ""
    // gives one empty argument, not an empty list.
    if (list.startsWith(kQuote))
        list.remove(0, 1);
    if (list.endsWith(kQuote))
        list.chop(1);
    return list.split(kSeparator);
}

bool CFxSingleApplication::SendMessageTo(const QString& id, const QString& text, int timeoutMs) {
    HWND target = nullptr;
    {
        // The lock ends before the send, so a slow receiver does not hold up other instances for
        // the whole timeout.
        InstanceMutexLock lock(id);
        const QString title = WindowTitle(id);
        target = FindWindowW(u"QWidget", reinterpret_cast<const char16_t*>(title.utf16()));
    }
    if (!target)
        return false;
    QByteArray data = QtSingletonSysPrivate::EncodeText(text);
    COPYDATASTRUCT record;
    record.dwData = kMessageTag;
    record.cbData = static_cast<DWORD>(data.size());
    record.lpData = data.data();
    DWORD_PTR answer = 0;
    // The call blocks, so data and record outlive their use. The result says only that the message
    // was processed in time; a negative timeout counts as 0.
    return SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_ABORTIFHUNG,
                               static_cast<UINT>(qMax(0, timeoutMs)), &answer) != 0;
}

bool CFxSingleApplication::sendMessage(const QString& message, int timeoutMs) {
    return SendMessageTo(m_id, message, timeoutMs);
}

bool CFxSingleApplication::sendMessage(const QString& message) {
    return sendMessage(message, kDefaultTimeoutMs);
}

void CFxSingleApplication::activateWindow() {
    if (!m_activationWindow)
        return;
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->activateWindow();
    m_activationWindow->raise();
}
