// A top-level widget that other processes of the user can find by its window
// class and title (FindWindowW) and send WM_COPYDATA to (SendMessageTimeoutW).
//
// Once its native window exists and it has a non-empty title, the window listens
// on a local socket inside the user's private runtime folder, named after its
// class and title. Messages it receives reach the application's native event
// filters first and then the widget's nativeEvent, as on Windows.
#pragma once

#include "FxWinTypes.h"

#include <QWidget>

class QLocalServer;
struct FxCopyDataRequest;

class FxNativeWindow : public QWidget {
    Q_OBJECT
public:
    explicit FxNativeWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~FxNativeWindow() override;

    // The class name that every top-level widget has.
    static QString ClassName();
    // The event type name under which messages reach native event filters and nativeEvent.
    static QByteArray NativeEventType();

    // The window's handle; null while it is not findable (no native window or no title).
    HWND Handle() const { return m_handle; }

    // Delivers a message to the window as its window procedure would get it: the
    // application's native event filters first, then nativeEvent. Returns the result.
    LRESULT DispatchNativeMessage(MSG& message);

protected:
    bool event(QEvent* event) override;

private:
    void UpdatePublication();
    void Publish(const QString& title);
    void Unpublish();
    void OnNewConnection();
    void DeliverCopyData(const FxCopyDataRequest& request);

    QLocalServer* m_server = nullptr;
    HWND m_handle = nullptr;
    QString m_publishedTitle;
    QString m_socketPath;
    int m_openConnections = 0;
};
