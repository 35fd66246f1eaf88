// fxauto: runs automation statements against the running TARVEKQT over the
// session bus and prints one line for each.
//
//   fxauto [--new] [--events N] [statement ...]
//   fxauto [--new] -            (statements on standard input, one a line)
//
// Statements given on the command line run in order in one run; without any
// (and without --events), and with standard input not a terminal, the lines of
// standard input are the statements, so that a script pays for one process
// and one attachment only. Empty lines and lines starting with "#" are skipped.
// --new creates an application object through the class object (starting the
// registered program with "/embedding" when none runs) instead of attaching to
// the running one. --events N advises an event sink, prints "ready" and then
// one line per event until N have come. A failure prints "error 0x…: words"
// and the exit status is 1.
#include "FxAutoClient.h"
#include "FxClassObjects.h"
#include "FxComBus.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

namespace {

// The statements on standard input, read line by line as they come, so that a
// statement runs before the next line is written.
HRESULT RunStandardInput(FxAutoClient& client) {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return E_FAIL;
    constexpr qint64 kMaxLine = 1 << 20;
    while (true) {
        const QByteArray line = input.readLine(kMaxLine);
        if (line.isEmpty())
            return S_OK;
        const QString statement = QString::fromLocal8Bit(line).trimmed();
        if (statement.isEmpty() || statement.startsWith(QLatin1Char('#')))
            continue;
        const HRESULT hr = client.Run({statement});
        if (FAILED(hr))
            return hr;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    bool create = false;
    bool fromInput = false;
    int events = -1;
    QStringList statements;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--new"))
            create = true;
        else if (arguments[i] == QLatin1String("--events") && i + 1 < arguments.size())
            events = arguments[++i].toInt();
        else if (arguments[i] == QLatin1String("-"))
            fromInput = true;
        else
            statements << arguments[i];
    }
    if (statements.isEmpty() && events < 0 && !isatty(STDIN_FILENO))
        fromInput = true;
    QTextStream out(stdout);
    FxAutoClient client(out);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (!FxComBus::Start()) {
        client.PrintError(RPC_E_DISCONNECTED);
        return 1;
    }
    HRESULT hr = client.Attach(create);
    if (FAILED(hr)) {
        client.PrintError(hr);
        FxComBus::Stop();
        return 1;
    }
    if (events >= 0) {
        hr = client.Listen(events);
        if (FAILED(hr))
            client.PrintError(hr);
    }
    if (SUCCEEDED(hr))
        hr = client.Run(statements);
    if (SUCCEEDED(hr) && fromInput)
        hr = RunStandardInput(client);
    FxComBus::Stop();
    return FAILED(hr) ? 1 : 0;
}
