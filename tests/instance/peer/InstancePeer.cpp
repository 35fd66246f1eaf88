// Starts like the program does: with arguments it forwards them to the running
// instance and ends; without, it becomes the running instance.
//
// fx_instance_peer <id> <output file> [arguments...]
//   forwarding: exit 0 when the running instance took the message, 3 otherwise; the
//   time-out is 5000 ms unless FX_PEER_SEND_TIMEOUT_MS gives another;
//   running: prints "ready", writes the arguments of the first message it gets to
//   the output file (one per line) and exits 0, or exits 2 after 20 s without one.
#include "CFxSingleApplication.h"

#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3)
        return 64;
    const QString id = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    CFxSingleApplication app(id, argc, argv);
    if (argc > 3) {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            if (i != 1 && i != 2)
                arguments << QString::fromLocal8Bit(argv[i]);
        bool customTimeout = false;
        const int timeout = qEnvironmentVariableIntValue("FX_PEER_SEND_TIMEOUT_MS", &customTimeout);
        return app.sendMessage(CFxSingleApplication::ComposeMessage(arguments),
                               customTimeout ? timeout : 5000)
                   ? 0
                   : 3;
    }
    app.initialize(false);
    QObject::connect(&app, &CFxSingleApplication::messageReceived, [&](const QString& text, bool& handled) {
        QFile file(output);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QTextStream stream(&file);
            stream.setCodec("UTF-8");
            for (const QString& argument : CFxSingleApplication::SplitMessage(text))
                stream << argument << '\n';
        }
        handled = true;
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(2); });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
