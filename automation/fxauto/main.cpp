// fxauto: runs automation statements against the running TARVEKQT over the
// session bus and prints one line for each.
//
//   fxauto [--new] [--events N] [statement ...]
//   fxauto [--new] -            (statements on standard input, one a line)
//   fxauto --help
//
// Statements given on the command line run in order in one run; without any
// (and without --events), and with standard input not a terminal, the lines of
// standard input are the statements, so that a script pays for one process
// and one attachment only. Empty lines and lines starting with "#" are skipped.
// --new creates an application object through the class object (starting the
// registered program with "/embedding" when none runs) instead of attaching to
// the running one. --events N advises an event sink, prints "ready" and then
// one line per event until N have come. A failure prints "error 0x…: words"
// and the exit status is 1; the run stops at the first failing statement, and
// so it does, with "no value: ...", at a request answered without a value.
// Without anything to run, or with an option it does not know, it prints its
// usage and exits with 2.
#include "FxAutoClient.h"
#include "FxClassObjects.h"
#include "FxComBus.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <unistd.h>

namespace {

constexpr int kUsageStatus = 2;

const char kUsage[] =
    "usage: fxauto [--new] [--events N] STATEMENT...\n"
    "       fxauto [--new] -        (statements on standard input, one a line)\n"
    "       fxauto --help\n"
    "\n"
    "Runs statements on the application object of the TARVEKQT running on the session bus and\n"
    "prints one line for each. A statement is a path of members from the application object,\n"
    "each with optional arguments, and for the last an optional value to assign:\n"
    "  fxauto Version 'ActiveDocument.ModelSpace.AddLine([0,0,0],[10,10,0]).Handle' WindowState=3\n"
    "Values are integers, reals, \"text\" (with \\\" and \\\\), true, false and arrays of numbers\n"
    "[x,y,z]; an empty argument is left out. A failure prints \"error 0x...: words\" and ends the\n"
    "run with status 1; the statements after it do not run. So does a request the user answers\n"
    "with Enter alone, which prints \"no value: ...\".\n"
    "\n"
    "  --new       create an application object (starting TARVEKQT /embedding if none runs)\n"
    "  --events N  print \"ready\", then the next N events of the application and the active\n"
    "              document\n";

// The statements of standard input, read a line at a time as they come, so that a statement
// runs before the next line is written.
class InputStatements {
public:
    InputStatements() { m_input.open(stdin, QIODevice::ReadOnly); }
    // The next statement; false at the end of the input.
    bool Next(QString* statement) {
        constexpr qint64 kMaxLine = 1 << 20;
        while (m_input.isOpen()) {
            const QByteArray line = m_input.readLine(kMaxLine);
            if (line.isEmpty())
                return false;
            *statement = QString::fromLocal8Bit(line).trimmed();
            if (!statement->isEmpty() && !statement->startsWith(QLatin1Char('#')))
                return true;
        }
        return false;
    }

private:
    QFile m_input;
};

HRESULT RunInput(FxAutoClient& client, InputStatements& input, QString first) {
    do {
        const HRESULT hr = client.Run({first});
        if (hr != S_OK)
            return hr;
    } while (input.Next(&first));
    return S_OK;
}

int Usage(int status) {
    QTextStream(status == 0 ? stdout : stderr) << kUsage;
    return status;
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
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return Usage(0);
        if (argument == QLatin1String("--new"))
            create = true;
        else if (argument == QLatin1String("--events") && i + 1 < arguments.size())
            events = arguments[++i].toInt();
        else if (argument == QLatin1String("-"))
            fromInput = true;
        else if (argument.startsWith(QLatin1String("--")))
            return Usage(kUsageStatus);
        else
            statements << argument;
    }
    if (statements.isEmpty() && events < 0 && !fromInput && isatty(STDIN_FILENO))
        return Usage(kUsageStatus);
    fromInput = fromInput || (statements.isEmpty() && events < 0);
    // Input that holds no statement at all runs nothing: the usage says what was wanted.
    InputStatements input;
    QString first;
    const bool inputHasStatements = fromInput && input.Next(&first);
    if (fromInput && statements.isEmpty() && events < 0 && !inputHasStatements)
        return Usage(kUsageStatus);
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
    if (hr == S_OK && inputHasStatements)
        hr = RunInput(client, input, first);
    FxComBus::Stop();
    // A request that gave no value ends the run as a failure does: there is nothing to go on with.
    return hr == S_OK ? 0 : 1;
}
