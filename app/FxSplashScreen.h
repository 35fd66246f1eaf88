// The start-up splash: the splash image blended over the part of the desktop it
// covers, so that it looks translucent in an opaque window.
#pragma once

#include <QImage>

class QSplashScreen;

// Blends `splash` over `desktop` pixel by pixel with the splash alpha, rounding
// like an exact division by 255; the result is opaque. Pixels of the splash that
// the desktop image does not cover are left as they are.
QImage BlendSplashOverDesktop(const QImage& splash, const QImage& desktop);

// Loads ":/images/splash.png", blends it over the centre of the primary screen and
// shows it on `splash`.
void ShowSplashScreen(QSplashScreen* splash);
