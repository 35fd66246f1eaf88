// The floors of bench_startup: a bare Qt program that shows one maximized QMainWindow and prints
// "TARVEKQT: window painted" once the window system's first exposure of it has been painted and
// flushed, as TARVEKQT's test aid does, then quits. Built twice: linked against Qt Widgets only,
// and (FX_BARE_MODULES) also against the Qt modules TARVEKQT needs at start, each used before the
// window shows so that the linker keeps it and its start-up cost is paid: a connection to the
// session bus, a local server, a network access manager and a parsed XML document.
//
// With "--widgets" the modules build also fills the window, in plain Qt widgets, with what
// TARVEKQT's first frame shows: a menu bar of eight menus, a toolbar of five icons and a combo box,
// a side toolbar of five icons, a dock with a line of text, a Properties-like dock (combo box, three
// icon buttons, a group box of four labelled fields), a black view over a tab bar, a command dock of
// a history and an input line in Courier, and a status bar of eight buttons. It is the floor of
// drawing those widgets, with none of the program's own work.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>

#ifdef FX_BARE_MODULES
#include <QComboBox>
#include <QDBusConnection>
#include <QDockWidget>
#include <QDomDocument>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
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

QDockWidget* AddDock(QMainWindow& window, const QString& title, QWidget* content, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(title, &window);
    dock->setWidget(content);
    window.addDockWidget(area, dock);
    return dock;
}

QToolBar* AddToolbar(QMainWindow& window, Qt::ToolBarArea area, int firstIcon) {
    auto* bar = new QToolBar(&window);
    for (int i = 0; i < 5; ++i)
        bar->addAction(window.style()->standardIcon(QStyle::StandardPixmap(firstIcon + i)), QString());
    window.addToolBar(area, bar);
    return bar;
}

QWidget* PropertiesPalette(QMainWindow& window) {
    auto* palette = new QWidget;
    auto* layout = new QVBoxLayout(palette);
    auto* top = new QHBoxLayout;
    auto* selection = new QComboBox;
    selection->addItem(QStringLiteral("No Selection"));
    top->addWidget(selection);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton;
        button->setIcon(
            window.style()->standardIcon(QStyle::StandardPixmap(QStyle::SP_FileDialogNewFolder + i)));
        top->addWidget(button);
    }
    layout->addLayout(top);
    auto* geometry = new QGroupBox(QStringLiteral("Geometry"));
    auto* fields = new QFormLayout(geometry);
    for (const char* name : {"Center X", "Center Y", "Height", "Width"})
        fields->addRow(QString::fromLatin1(name), new QLineEdit(QStringLiteral("6.0000")));
    layout->addWidget(geometry);
    layout->addStretch();
    return palette;
}

QWidget* CommandWindow() {
    auto* command = new QWidget;
    auto* layout = new QVBoxLayout(command);
    auto* history = new QTextEdit;
    history->setFont(QFont(QStringLiteral("Courier")));
    history->setPlainText(QStringLiteral("Command:\nCommand:"));
    auto* input = new QTextEdit;
    input->setFont(QFont(QStringLiteral("Courier")));
    input->setPlainText(QStringLiteral("Command: "));
    input->setFixedHeight(24);
    layout->addWidget(history);
    layout->addWidget(input);
    return command;
}

// The widgets of TARVEKQT's first frame, in plain Qt.
void FillWindow(QMainWindow& window) {
    for (const char* menu : {"File", "Edit", "View", "Draw", "Modify", "Tools", "Window", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(menu));
    QToolBar* standard = AddToolbar(window, Qt::TopToolBarArea, QStyle::SP_FileIcon);
    auto* layers = new QComboBox;
    layers->addItem(QStringLiteral("0"));
    standard->addWidget(layers);
    AddToolbar(window, Qt::LeftToolBarArea, QStyle::SP_ArrowUp);
    AddDock(window, QStringLiteral("Options Toolbar"),
            new QLabel(QStringLiteral("No command options available")), Qt::TopDockWidgetArea);
    AddDock(window, QStringLiteral("Properties"), PropertiesPalette(window), Qt::RightDockWidgetArea);
    AddDock(window, QStringLiteral("Command window"), CommandWindow(), Qt::BottomDockWidgetArea);
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    auto* view = new QWidget;
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(Qt::black));
    layout->addWidget(view, 1);
    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("Model"));
    tabs->addTab(QStringLiteral("Layout1"));
    layout->addWidget(tabs);
    window.setCentralWidget(centre);
    for (const char* button : {"Snap", "Grid", "Ortho", "Polar", "ESnap", "ETrack", "LWeight", "MODEL"})
        window.statusBar()->addPermanentWidget(new QPushButton(QString::fromLatin1(button)));
}
#endif

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
#ifdef FX_BARE_MODULES
    if (!UseModules(&window))
        std::fputs("bare window: a module did not start\n", stderr);
    if (argc > 1 && std::strcmp(argv[1], "--widgets") == 0)
        FillWindow(window);
#endif
    FirstPaint watcher;
    window.resize(1024, 768);
    window.winId(); // makes the window, whose exposure is watched
    window.windowHandle()->installEventFilter(&watcher);
    window.showMaximized();
    return app.exec();
}
