// Process entry of TARVEKQT. For now it shows an empty main window; the start-up
// sequence replaces this with the application object and the system services.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TARVEKQT"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
