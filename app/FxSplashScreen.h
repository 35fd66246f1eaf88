// The start-up splash: the splash image blended over the part of the desktop it
// covers, so that it looks translucent in an opaque window.
#pragma once

#include <QImage>

class QSplashScreen;
class QWidget;

// Blends `splash` over `desktop` pixel by pixel with the splash alpha, rounding
// like an exact division by 255; the result is opaque. Pixels of the splash that
// the desktop image does not cover are left as they are.
QImage BlendSplashOverDesktop(const QImage& splash, const QImage& desktop);

// Loads ":/images/splash.png", blends it over the centre of the primary screen and
// shows it on `splash`.
void ShowSplashScreen(QSplashScreen* splash);

// Closes the splash once the main window is exposed (at most a second later), as
// QSplashScreen::finish does, but without its 10 ms sleep after each round of events: the wait
// wakes on the window system's events. A splash that is not shown is closed at once.
void FinishSplashScreen(QSplashScreen* splash, QWidget* window);
