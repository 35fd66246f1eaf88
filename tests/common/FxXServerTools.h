// The tools the tests on a private X server drive the program with: xdotool for real keys and
// clicks, ImageMagick's import for grabs of the screen, and the box of a colour in a grab.
#pragma once

#include "FxWaitFor.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <memory>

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

// The environment of a program shown on the display: the X platform plugin, the display, and no
// authority file of the person's own display.
inline QProcessEnvironment OnDisplay(QProcessEnvironment env, const QString& display) {
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    env.remove("XAUTHORITY");
    return env;
}

// A program, not yet started, with that environment and folder, its output and errors read as one.
inline std::unique_ptr<QProcess> NewProgram(const QProcessEnvironment& env, const QString& folder) {
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(env);
    program->setWorkingDirectory(folder);
    program->setProcessChannelMode(QProcess::MergedChannels);
    return program;
}

// Whether the window manager the tests start (openbox) is installed.
inline bool HasWindowManager() {
    return !QStandardPaths::findExecutable("openbox").isEmpty();
}

// Starts the window manager (openbox) on the display, with its files in the home, and waits until
// it is ready: it names the current desktop on the root window once it is, and a window mapped
// before that is framed later and cannot be activated meanwhile. Empty when it runs, else why not.
inline QString StartWindowManager(QProcess& manager, const QString& display, const QString& home,
                                  const QString& xdotool, int waitMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("HOME", home);
    manager.setProcessEnvironment(env);
    manager.start(QStandardPaths::findExecutable("openbox"), QStringList());
    if (!manager.waitForStarted(10000))
        return QStringLiteral("openbox could not be started");
    if (!FxWaitFor([&] { return RunTool(xdotool, {"get_desktop"}, display); }, waitMs))
        return QStringLiteral("the window manager did not start");
    return QString();
}

// A grab of the display's whole screen with ImageMagick's import, through a file at that path; a
// null image when it cannot be taken.
inline QImage GrabScreen(const QString& import, const QString& display, const QString& path) {
    QFile::remove(path);
    if (!RunTool(import, {"-window", "root", "-display", display, path}, display))
        return QImage();
    return QImage(path).convertToFormat(QImage::Format_RGB32);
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
