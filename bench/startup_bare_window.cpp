// The floors of bench_startup: a bare Qt program that shows one maximized QMainWindow and prints
// "TARVEKQT: window painted" once the window system's first exposure of it has been painted and
// flushed, as TARVEKQT's test aid does, then quits. Built twice: linked against Qt Widgets only,
// and (FX_BARE_MODULES) also against the Qt modules TARVEKQT needs at start, each used before the
// window shows so that the linker keeps it and its start-up cost is paid: a connection to the
// session bus, a local server, a network access manager and a parsed XML document.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#ifdef FX_BARE_MODULES
#include <QDBusConnection>
#include <QDomDocument>
#include <QLocalServer>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#endif

namespace {

// Paints the first exposure itself so that the line is printed once the window is on the screen.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || !window || !window->isExposed())
            return false;
        window->removeEventFilter(this);
        static_cast<QObject*>(window)->event(event);
        std::puts("TARVEKQT: window painted");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return true;
    }
};

#ifdef FX_BARE_MODULES
// What TARVEKQT does with each module at start, in small.
bool UseModules(QObject* owner) {
    const bool onBus = QDBusConnection::sessionBus().isConnected();
    auto* server = new QLocalServer(owner);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    server->listen(runtime + QStringLiteral("/bare-window-%1").arg(QCoreApplication::applicationPid()));
    auto* network = new QNetworkAccessManager(owner);
    QDomDocument xml;
    const bool parsed = xml.setContent(QStringLiteral("<window><title>bare</title></window>"));
    return onBus && server->isListening() && network && parsed;
}
#endif

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
#ifdef FX_BARE_MODULES
    if (!UseModules(&window))
        std::fputs("bare window: a module did not start\n", stderr);
#endif
    FirstPaint watcher;
    window.resize(1024, 768);
    window.winId(); // makes the window, whose exposure is watched
    window.windowHandle()->installEventFilter(&watcher);
    window.showMaximized();
    return app.exec();
}
