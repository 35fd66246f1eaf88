// fxauto: runs automation statements against the running TARVEKQT over the
// session bus and prints one line for each.
//
//   fxauto [--new] [--events N] [statement ...]
//
// --new creates an application object through the class object (starting the
// registered program with "/embedding" when none runs) instead of attaching to
// the running one. --events N advises an event sink, prints "ready" and then
// one line per event until N have come. A failure prints "error 0x…" and the
// exit status is 1.
#include "FxAutoClient.h"
#include "FxClassObjects.h"
#include "FxComBus.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    bool create = false;
    int events = -1;
    QStringList statements;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--new"))
            create = true;
        else if (arguments[i] == QLatin1String("--events") && i + 1 < arguments.size())
            events = arguments[++i].toInt();
        else
            statements << arguments[i];
    }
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
        return 1;
    }
    if (events >= 0) {
        hr = client.Listen(events);
        if (FAILED(hr))
            client.PrintError(hr);
    }
    if (SUCCEEDED(hr))
        hr = client.Run(statements);
    FxComBus::Stop();
    return FAILED(hr) ? 1 : 0;
}
