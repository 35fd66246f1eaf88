// The splash blend: alpha mix rounded like a division by 255, result opaque; and the splash's end,
// which waits for the main window only when the splash is on the screen.
#include "FxPostedCounter.h"
#include "FxSplashScreen.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QSplashScreen>
#include <QWidget>

#include <gtest/gtest.h>

TEST(SplashBlend, TwoByTwo) {
    QImage splash(2, 2, QImage::Format_ARGB32);
    QImage desktop(2, 2, QImage::Format_ARGB32);
    splash.setPixel(0, 0, qRgba(10, 20, 30, 0));    // transparent: desktop shows
    splash.setPixel(1, 0, qRgba(255, 255, 0, 255)); // opaque: splash stays
    splash.setPixel(0, 1, qRgba(200, 0, 255, 128)); // half
    splash.setPixel(1, 1, qRgba(255, 0, 0, 1));     // nearly transparent rounds up
    desktop.setPixel(0, 0, qRgba(1, 2, 3, 255));
    desktop.setPixel(1, 0, qRgba(9, 9, 9, 255));
    desktop.setPixel(0, 1, qRgba(100, 255, 0, 255));
    desktop.setPixel(1, 1, qRgba(0, 0, 255, 255));

    const QImage out = BlendSplashOverDesktop(splash, desktop);
    EXPECT_EQ(out.pixel(0, 0), qRgba(1, 2, 3, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgba(255, 255, 0, 255));
    EXPECT_EQ(out.pixel(0, 1), qRgba(150, 127, 128, 255));
    EXPECT_EQ(out.pixel(1, 1), qRgba(1, 0, 254, 255));
}

TEST(SplashBlend, DesktopSmallerThanSplashLeavesTheRest) {
    QImage splash(2, 1, QImage::Format_ARGB32);
    splash.fill(qRgba(0, 0, 0, 0));
    QImage desktop(1, 1, QImage::Format_ARGB32);
    desktop.fill(qRgba(50, 60, 70, 255));
    const QImage out = BlendSplashOverDesktop(splash, desktop);
    EXPECT_EQ(out.pixel(0, 0), qRgba(50, 60, 70, 255));
    EXPECT_EQ(qAlpha(out.pixel(1, 0)), 0);
}

// Without a shown splash (-nologo) the end runs no events and does not wait for the window: its
// first round of events comes after start-up, with the start-up drawing.
TEST(SplashFinish, AHiddenSplashClosesWithoutWaitingForTheWindow) {
    QWidget window;
    window.show();
    QSplashScreen splash(QPixmap(8, 8));
    FxPostedCounter counter;
    counter.Post();
    FinishSplashScreen(&splash, &window);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(counter.count, 0);
    QCoreApplication::sendPostedEvents(&counter);
    EXPECT_EQ(counter.count, 1);
}
