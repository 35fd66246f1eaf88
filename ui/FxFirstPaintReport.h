// Tells the test aid's reader when a person first sees the main window: once the window system's
// first exposure of it has been painted and put on the screen, "TARVEKQT: window painted" goes to
// standard output. Start-up benchmarks time the program to this line.
#pragma once

#include <QObject>

class QWidget;

class FxFirstPaintReport : public QObject {
public:
    // Watches the top-level widget until its first exposure is painted; call before it is shown.
    static void Watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FxFirstPaintReport(QWidget* window);
};
