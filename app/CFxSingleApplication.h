// The single-instance layer of the application object: a start with a drawing
// hands its arguments to an instance that is already running.
//
// The running instance owns a hidden window titled "<id>_CFxSingleApplicationWindow";
// a named mutex (the id) serialises its registration, lookup and removal across
// processes. A message is WM_COPYDATA tagged 0xBAD0BAD0 with the quoted arguments.
#pragma once

#include "CFxMFCApplication.h"
#include "FxWinTypes.h"

#include <QPointer>
#include <QWidget>
#include <QStringList>

class QtSingletonSysPrivate;

class CFxSingleApplication : public CFxMFCApplication {
    Q_OBJECT
public:
    static constexpr DWORD kMessageTag = 0xBAD0BAD0;
    static constexpr int kDefaultTimeoutMs = 5000;

    CFxSingleApplication(const QString& id, int& argc, char** argv, bool guiEnabled = true);
    ~CFxSingleApplication() override;

    // Makes the hidden window findable by later starts; with `activateOnMessage`
    // every received message also brings the activation window to the front.
    void initialize(bool activateOnMessage = true);

    QString id() const { return m_id; }
    void setActivationWindow(QWidget* window) { m_activationWindow = window; }
    QWidget* activationWindow() const { return m_activationWindow; }

    // The title of the hidden window of the instance `id`.
    static QString WindowTitle(const QString& id);
    // The forwarded text: each argument in double quotes followed by one blank.
    static QString ComposeMessage(const QStringList& arguments);
    // The arguments of a forwarded text, each exactly as it was composed. Blanks
    // inside an argument are kept; an argument that itself holds a double quote, a
    // blank and a double quote cannot be told apart from two arguments.
    static QStringList SplitMessage(const QString& text);
    // Sends `text` to the running instance `id`; true when it took the message in time.
    static bool SendMessageTo(const QString& id, const QString& text, int timeoutMs);

signals:
    void messageReceived(const QString& message, bool& handled);

public slots:
    bool sendMessage(const QString& message, int timeoutMs);
    bool sendMessage(const QString& message);
    virtual void activateWindow();

private:
    QString m_id;
    QtSingletonSysPrivate* m_window = nullptr;
    QPointer<QWidget> m_activationWindow;
};
