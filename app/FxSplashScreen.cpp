#include "FxSplashScreen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {
int BlendChannel(int alpha, int s, int d) {
    const int t = alpha * s + (255 - alpha) * d + 128;
    return (t + (t >> 8)) >> 8;
}
} // namespace

QImage BlendSplashOverDesktop(const QImage& splash, const QImage& desktop) {
    QImage result = splash.convertToFormat(QImage::Format_ARGB32);
    const QImage under = desktop.convertToFormat(QImage::Format_ARGB32);
    const int width = std::min(result.width(), under.width());
    const int height = std::min(result.height(), under.height());
    // Row by row over the raw lines: the splash is blended before the first window shows, and
    // reading and writing it pixel by pixel through QImage costs milliseconds of the start.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        const auto* below = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb s = line[x];
            const QRgb d = below[x];
            const int a = qAlpha(s);
            line[x] = qRgba(BlendChannel(a, qRed(s), qRed(d)), BlendChannel(a, qGreen(s), qGreen(d)),
                            BlendChannel(a, qBlue(s), qBlue(d)), 255);
        }
    }
    return result;
}

void ShowSplashScreen(QSplashScreen* splash) {
    // Read straight into an image: the blend works on images, and a pixmap would be converted
    // back and forth.
    const QImage image(QStringLiteral(":/images/splash.png"));
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage shown = image;
    if (screen && !image.isNull()) {
        const QRect desktop = screen->geometry();
        const int left = (desktop.width() - image.width()) / 2;
        const int top = (desktop.height() - image.height()) / 2;
        // Qt 5 grabs the screen through QScreen in place of QPixmap::grabWindow.
        const QPixmap grab = screen->grabWindow(0, left, top, image.width(), image.height());
        shown = BlendSplashOverDesktop(image, grab.toImage());
    }
    splash->setPixmap(QPixmap::fromImage(shown));
    splash->show();
}

void FinishSplashScreen(QSplashScreen* splash, QWidget* window) {
    // Only a splash on the screen waits for the window: without one (-nologo) nothing would be
    // uncovered, and the window paints with the start-up drawing in its first round of events
    // instead of once more without it.
    if (window && splash->isVisible()) {
        if (!window->windowHandle())
            window->createWinId();
        const QWindow* handle = window->windowHandle();
        QElapsedTimer clock;
        clock.start();
        // Wakes the wait below, so that the time limit holds when no event comes.
        QTimer wake;
        wake.start(10);
        while (handle && !handle->isExposed() && !clock.hasExpired(1000)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    splash->close();
}
