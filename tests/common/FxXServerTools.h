// The tools the tests on a private X server drive the program with: xdotool for real keys and
// clicks, ImageMagick's import for grabs of the screen, and the box of a colour in a grab.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

namespace FxXTools {

// Runs a helper program on the display to its end; false when it cannot be run or fails.
inline bool RunTool(const QString& program, const QStringList& arguments, const QString& display,
                    QByteArray* output = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(30000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The box of the pixels of a colour; empty when there are none.
inline QRect ColourBox(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xffffff) == (colour & 0xffffff))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

} // namespace FxXTools
